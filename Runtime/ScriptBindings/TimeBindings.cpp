// CorvaEngine.Time: the frame clock of the time manager.
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
// Before the global managers load there is no clock: every getter answers 0.
float Time_get_time()
{
    TimeManager* time = GetTimeManager();
    // The cast narrows the clock's value to the float a script receives. Float steps widen as time
    // grows: from 16384 seconds on, neighbouring values are about 2 ms apart, so short intervals
    // should come from deltaTime and not from subtracting two times.
    return time ? (float)time->GetCurTime() : 0.0f;
}

float Time_get_deltaTime()
{
    TimeManager* time = GetTimeManager();
    return time ? time->GetDeltaTime() : 0.0f;
}

float Time_get_fixedDeltaTime()
{
    TimeManager* time = GetTimeManager();
    return time ? time->GetFixedDeltaTime() : 0.0f;
}

float Time_get_smoothDeltaTime()
{
    TimeManager* time = GetTimeManager();
    return time ? time->GetSmoothDeltaTime() : 0.0f;
}

float Time_get_timeScale()
{
    TimeManager* time = GetTimeManager();
    // Without a manager the scale reads 0, not 1, so a script cannot tell a missing clock from a
    // scale of zero.
    return time ? time->GetTimeScale() : 0.0f;
}

int Time_get_frameCount()
{
    TimeManager* time = GetTimeManager();
    return time ? time->GetFrameCount() : 0;
}

float Time_get_realtimeSinceStartup()
{
    TimeManager* time = GetTimeManager();
    // Narrowed to float as in get_time, with the same loss of precision in long runs.
    return time ? (float)time->GetRealtime() : 0.0f;
}

// These functions take no self argument, as the managed members are static.
const InternalCallEntry kTimeCalls[] = {
    {"CorvaEngine.Time::get_time", (const void*)&Time_get_time},
    {"CorvaEngine.Time::get_deltaTime", (const void*)&Time_get_deltaTime},
    {"CorvaEngine.Time::get_fixedDeltaTime", (const void*)&Time_get_fixedDeltaTime},
    {"CorvaEngine.Time::get_smoothDeltaTime", (const void*)&Time_get_smoothDeltaTime},
    {"CorvaEngine.Time::get_timeScale", (const void*)&Time_get_timeScale},
    {"CorvaEngine.Time::get_frameCount", (const void*)&Time_get_frameCount},
    {"CorvaEngine.Time::get_realtimeSinceStartup", (const void*)&Time_get_realtimeSinceStartup},
};
} // namespace

void AddTimeBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kTimeCalls));
}
