/*
 * Runs all work on the caller's thread, driven by two separate calls: RunTurn for hooks, deferred
 * calls and timers, and Refresh for display links. Time comes only from the value given to
 * RunTurn. Callbacks may queue calls and add or cancel timers while a turn runs, so the turn works
 * from lists taken beforehand.
 */
#include "Platform/AppHost/RunLoop.h"

#include <algorithm>

void DisplayLink::Refresh()
{
    // With an interval of 3 the count reaches 1 and 2 and returns, then 3 resets it and fires.
    if (++m_RefreshesSinceFire < m_FrameInterval)
        return;
    m_RefreshesSinceFire = 0;
    if (m_Target)
        m_Target();
}

void RunLoop::PerformAfterDelay(std::function<void()> call)
{
    m_Deferred.push_back(std::move(call));
}

int RunLoop::AddTimer(double seconds, bool repeats, std::function<void()> call)
{
    const int identifier = m_NextTimer++;
    m_Timers.push_back(Timer{identifier, m_Now + seconds, seconds, repeats, std::move(call)});
    return identifier;
}

void RunLoop::CancelTimer(int identifier)
{
    m_Timers.erase(std::remove_if(m_Timers.begin(), m_Timers.end(),
                                  [identifier](const Timer& timer) { return timer.identifier == identifier; }),
                   m_Timers.end());
}

DisplayLink& RunLoop::AddDisplayLink(std::function<void()> target)
{
    // Each link has its own allocation, so the returned reference stays valid when the vector
    // grows.
    m_DisplayLinks.push_back(std::make_unique<DisplayLink>(std::move(target)));
    return *m_DisplayLinks.back();
}

void RunLoop::AddPumpHook(std::function<void()> hook)
{
    m_PumpHooks.push_back(std::move(hook));
}

void RunLoop::RunTurn(double now)
{
    m_Now = now;
    for (size_t index = 0; index < m_PumpHooks.size(); ++index)
        m_PumpHooks[index]();
    // Calls queued during this turn wait for the next one.
    std::vector<std::function<void()>> due;
    // Hooks have already run, so a call queued by a hook is in this batch.
    due.swap(m_Deferred);
    for (std::function<void()>& call : due)
        call();

    std::vector<int> fired;
    for (const Timer& timer : m_Timers)
        if (timer.due <= now)
            fired.push_back(timer.identifier);
    for (int identifier : fired)
    {
        // Looked up again by identifier, since an earlier callback may have moved or erased
        // entries.
        auto found = std::find_if(m_Timers.begin(), m_Timers.end(),
                                  [identifier](const Timer& timer) { return timer.identifier == identifier; });
        if (found == m_Timers.end())
            continue; // cancelled by an earlier timer of this turn
        // Copied out because the call may cancel its own timer or grow the vector.
        std::function<void()> call = found->call;
        if (found->repeats)
            found->due = now + std::max(found->interval, 1e-9);
        else
            m_Timers.erase(found);
        call();
    }
}

void RunLoop::Refresh()
{
    for (size_t index = 0; index < m_DisplayLinks.size(); ++index)
        m_DisplayLinks[index]->Refresh();
}
