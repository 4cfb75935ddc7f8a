// The events a state fires while it advances: the traversed intervals of each wrap mode and the
// cursor that a callback may move, reverse or park.
#include <cmath>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationState.h"

namespace
{
int Sign(float value)
{
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

bool IsOdd(double halfCycle)
{
    return std::fmod(std::fabs(halfCycle), 2.0) == 1.0;
}
} // namespace

bool AnimationState::FireEvents(float endTime, bool forward, Animation& component, float passStart,
                                double passBaseTime, bool reversedPass)
{
    if (!m_Clip)
        return true;
    const float entryWrapped = m_WrappedTime;
    if (GetEventCursor() == kEventSearch)
    {
        const AnimationClip::Events& events = m_Clip->GetEvents();
        int found = -1;
        if (forward)
        {
            for (int i = 0; i < int(events.size()); ++i)
                if (!(events[size_t(i)].time < entryWrapped))
                {
                    found = i;
                    break;
                }
        }
        else
        {
            for (int i = int(events.size()) - 1; i >= 0; --i)
                if (!(events[size_t(i)].time > entryWrapped))
                {
                    found = i;
                    break;
                }
        }
        m_EventIndex = found;
        SetEventCursor(found >= 0 ? 0 : kEventEnd);
        if (found < 0)
            return true;
    }
    // Callbacks may add or remove events of the clip: the list is read afresh at every step.
    while (m_EventIndex >= 0 && m_Clip && m_EventIndex < int(m_Clip->GetEvents().size()))
    {
        const float eventTime = m_Clip->GetEvents()[size_t(m_EventIndex)].time;
        if (forward ? eventTime > endTime : eventTime < endTime)
            return true;
        const float speedBefore = m_EffectiveSpeed;
        // The record may move when a callback changes the event list: fire a copy that keeps the
        // firing state, so the callee never reads a freed record.
        AnimationEvent event = m_Clip->GetEvents()[size_t(m_EventIndex)];
        AnimationEvent::Fire(event, *this, component);
        // A callback removed this state's clip: it fires nothing more and goes after the pass.
        if (m_MarkedForDestroy)
            return false;
        if (GetEventCursor() != kEventSearch)
        {
            m_EventIndex += forward ? 1 : -1;
            continue;
        }
        if (Sign(m_EffectiveSpeed) == Sign(speedBefore) || m_WrappedTime != entryWrapped)
            return false;
        // The callback turned the state around and left its time alone: resume from this event.
        m_WrappedTime = eventTime;
        const double offset = double(eventTime) - passStart;
        m_Time = reversedPass ? passBaseTime - offset : passBaseTime + offset;
        if (m_EffectiveSpeed != 0.0f)
        {
            m_EventIndex += forward ? -1 : 1;
            SetEventCursor(0);
        }
        else
            SetEventCursor(kEventCursorMask);
        return false;
    }
    return true;
}

bool AnimationState::FireTraversedEvents(Animation& component, float before, float newWrapped, double timeBefore,
                                         float d)
{
    // A NaN or infinite advance crosses nothing that can be named.
    if (!std::isfinite(d) || !std::isfinite(m_Time))
        return true;
    const float start = m_RangeStart, end = m_RangeEnd;
    const float advanced = before + d;
    const bool forward = m_EffectiveSpeed >= 0;
    switch (m_WrapMode)
    {
    case kWrapOnce:
    case kWrapClampForever:
        return FireEvents(float(m_Time), forward, component, before, timeBefore, false);
    case kWrapLoop:
    {
        const int count = int(m_Clip->GetEvents().size());
        if (advanced >= end)
        {
            if (!FireEvents(end, true, component, before, timeBefore, false))
                return false;
            m_EventIndex = 0;
            SetEventCursor(0);
            return FireEvents(newWrapped, true, component, start, m_Time - (double(newWrapped) - start), false);
        }
        else if (advanced < start)
        {
            if (!FireEvents(start, false, component, before, timeBefore, false))
                return false;
            m_EventIndex = count - 1;
            SetEventCursor(0);
            return FireEvents(newWrapped, false, component, end, m_Time - (double(newWrapped) - end), false);
        }
        return FireEvents(advanced, forward, component, before, timeBefore, false);
    }
    case kWrapPingPong:
    {
        const double length = double(end) - start;
        if (!(length > 0.0))
            return true;
        const double h0 = std::floor((timeBefore - start) / length);
        const double h1 = std::floor((m_Time - start) / length);
        const bool timeForward = d > 0;
        const bool wrappedForward0 = forward != IsOdd(h0);
        if (h0 == h1)
        {
            return FireEvents(newWrapped, wrappedForward0, component, before, timeBefore,
                              wrappedForward0 != timeForward);
        }
        const int count = int(m_Clip->GetEvents().size());
        const double turnTime = start + length * std::max(h0, h1);
        if (wrappedForward0)
        {
            if (!FireEvents(end, true, component, before, timeBefore, !timeForward))
                return false;
            // An event exactly at the turn fired on the way up; it does not fire again going down.
            m_EventIndex = count > 0 && m_Clip->GetEvents().back().time == end ? count - 2 : count - 1;
            SetEventCursor(0);
            return FireEvents(newWrapped, false, component, end, turnTime, timeForward);
        }
        else
        {
            if (!FireEvents(start, false, component, before, timeBefore, timeForward))
                return false;
            m_EventIndex = count > 0 && m_Clip->GetEvents().front().time == start ? 1 : 0;
            SetEventCursor(0);
            return FireEvents(newWrapped, true, component, start, turnTime, !timeForward);
        }
    }
    default:
        return FireEvents(advanced, forward, component, before, timeBefore, false);
    }
}
