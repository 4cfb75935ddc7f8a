/*
 * Answers seconds from the installed source if there is one, otherwise from the monotonic clock.
 */
#include "Platform/System/TimeSinceStartup.h"

#include <time.h>

namespace
{
TimeSinceStartupSource g_Source = nullptr;

double MonotonicSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}
} // namespace

double GetTimeSinceStartup()
{
    if (g_Source)
        return g_Source();
    // Set on the first call made without a source; calls answered by a source do not start the
    // clock.
    static const double start = MonotonicSeconds();
    return MonotonicSeconds() - start;
}

void SetTimeSinceStartupSource(TimeSinceStartupSource source)
{
    g_Source = source;
}
