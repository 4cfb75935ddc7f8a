#pragma once
// The context the crowd update is handed: logging and timers switched on and every call doing
// nothing, so the crowd's timer brackets (labels 6 and 4 around path requests and the proximity
// grid) cost one virtual call. This Detour's crowd takes no context of its own, so the class
// stands alone rather than deriving from one.

class CrowdProfiler
{
public:
    enum TimerLabel
    {
        kTimerProximityGrid = 4,
        kTimerPathRequests = 6,
    };

    virtual ~CrowdProfiler() = default;
    virtual void ResetLog() {}
    virtual void Log(int, const char*) {}
    virtual void ResetTimers() {}
    virtual void StartTimer(int) {}
    virtual void StopTimer(int) {}
    virtual int GetAccumulatedTime(int) const { return -1; }

    bool logEnabled = true;
    bool timersEnabled = true;
};
