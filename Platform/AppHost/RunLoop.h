#pragma once
// The main thread's run loop: calls deferred to a later turn, timers on the host's clock,
// display links fired every so many refreshes of the 60 Hz display, and pump hooks run each turn
// (input events, the HTTP client). One mode only: everything runs in every turn.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DisplayLink
{
public:
    explicit DisplayLink(std::function<void()> target) : m_Target(std::move(target)) {}
    // At least 1; takes effect from the next refresh.
    void SetFrameInterval(int interval) { m_FrameInterval = interval < 1 ? 1 : interval; }
    int GetFrameInterval() const { return m_FrameInterval; }
    // One refresh of the display; fires the target on every interval-th one.
    void Refresh();

private:
    std::function<void()> m_Target;
    int m_FrameInterval = 1;
    int m_RefreshesSinceFire = 0;
};

class RunLoop
{
public:
    // Runs on a later turn than the one that queued it, in queueing order.
    void PerformAfterDelay(std::function<void()> call);
    // Fires on the first turn at or after now + seconds on the loop's clock; repeats each
    // interval when asked to. Answers an identifier for CancelTimer.
    int AddTimer(double seconds, bool repeats, std::function<void()> call);
    void CancelTimer(int identifier);
    // The loop keeps the link until the process ends; links are never removed.
    DisplayLink& AddDisplayLink(std::function<void()> target);
    void AddPumpHook(std::function<void()> hook);

    // One turn: pump hooks, then the calls queued before the turn began, then due timers.
    void RunTurn(double now);
    // One display refresh: every display link sees it.
    void Refresh();

    size_t GetPendingCallCount() const { return m_Deferred.size(); }

private:
    struct Timer
    {
        int identifier;
        double due;
        double interval;
        bool repeats;
        std::function<void()> call;
    };
    std::vector<std::function<void()>> m_Deferred;
    std::vector<Timer> m_Timers;
    std::vector<std::unique_ptr<DisplayLink>> m_DisplayLinks;
    std::vector<std::function<void()>> m_PumpHooks;
    double m_Now = 0.0;
    int m_NextTimer = 1;
};
