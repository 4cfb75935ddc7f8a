#include "Classes/EnginePlatform/FixedStepClock.h"

#include "Platform/System/TimeSinceStartup.h"

namespace
{
double g_Step = 0.0;
// Counted, not summed, so that frame n reads n * step exactly rather than an accumulated rounding.
unsigned long long g_Frames = 0;

double FixedStepTime()
{
    return double(g_Frames) * g_Step;
}
} // namespace

void InstallFixedStepClock(double step)
{
    g_Step = step;
    g_Frames = 0;
    SetTimeSinceStartupSource(&FixedStepTime);
}

void AdvanceFixedStepClock()
{
    if (g_Step > 0.0)
        ++g_Frames;
}
