/*
 * Keeps one clip's playback clock, weight fade and end-of-clip stop. Update adds the elapsed
 * global time, scaled by the effective speed, to the unwrapped time, derives the wrapped time from
 * it, fires the events passed on the way and then lets UpdateFadeOut move the weight. A fade that
 * reaches its target may call Stop, which rewinds the state, so the last wrapped time is saved
 * first for BeginFinalSample and EndFinalSample. Changes of time, speed, wrap mode or clip go
 * through the setters, which keep the wrapped time, stop time, event cursor or dirty mask in step.
 */
#include "Runtime/Animation/AnimationState.h"

#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

int Sign(float value)
{
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}
} // namespace

float WrapAnimationTime(float t, float start, float end, int wrapMode)
{
    if (std::isnan(t))
        return start;
    if (start <= t && t < end)
        return t;
    // The time is outside the range here, so it is either at or past the end, or before the start.
    if (wrapMode == kWrapOnce || wrapMode == kWrapClampForever)
        return t >= end ? end : start;
    if (wrapMode != kWrapLoop && wrapMode != kWrapPingPong)
        return t;
    const float length = end - start;
    // An empty range (and a time no division brings back) has nowhere to go but its start.
    if (!(length > 0.0f) || !std::isfinite(t))
        return start;
    const float a = t - start;
    // With a range of 0 to 2, looping turns -0.5 into 1.5, because floor rounds the cycle down to
    // -1. Ping-pong turns 3 into 1: it is one second into the way back.
    float result;
    if (wrapMode == kWrapLoop)
        result = start + (a - length * std::floor(a / length));
    else
        result = start + (length - std::fabs(a - 2.0f * length * std::floor(a / (2.0f * length)) - length));
    return std::isfinite(result) ? result : start;
}

AnimationState::AnimationState() : m_ClipListener(this)
{
}

AnimationState::~AnimationState()
{
    m_Clip = nullptr;
    FreeCurves();
    m_ClipListener.RemoveFromList();
    if (m_Handle.handle != 0)
    {
        // A script keeping the companion gets "GetRef" instead of a freed state.
        SetHandleObjectRecord(ScriptingGCHandleGetTarget(m_Handle.handle), nullptr);
        m_Handle.ReleaseHandle();
    }
}

void AnimationState::SetCurves(CurveArray* curves, bool owned)
{
    // The old array goes first, so an array this state already owns must not be passed in again.
    FreeCurves();
    m_Curves = curves;
    SetFlag(kOwnsCurves, owned && curves != nullptr);
}

void AnimationState::FreeCurves()
{
    if (HasFlag(kOwnsCurves))
        delete m_Curves;
    m_Curves = nullptr;
    SetFlag(kOwnsCurves, false);
}

void AnimationState::OnClipChanged(AnimationClip* clip)
{
    if (clip)
    {
        const std::pair<float, float> range = clip->GetRange();
        m_RangeStart = range.first;
        m_RangeEnd = range.second;
        SetFlag(kHasEvents, clip->HasEvents());
    }
    else
    {
        m_Clip = nullptr;
        SetFlag(kHasEvents, false);
    }
    m_DirtyMask |= kRebindCurves;
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone)
{
    m_Clip = clip;
    SetFlag(kIsClone, isClone);
    SetFlag(kHasEvents, false);
    if (clip)
    {
        const std::pair<float, float> range = clip->GetRange();
        m_RangeStart = range.first;
        m_RangeEnd = range.second;
        clip->GetListeners().push_back(m_ClipListener);
        m_Name = name;
        SetFlag(kHasEvents, clip->HasEvents());
    }
    m_Weight = 0.0f;
    m_WrappedTime = 0.0f;
    m_FadeOutLength = 0.0f;
    m_EventIndex = -1;
    m_Time = 0.0;
    m_LastGlobalTime = globalTime;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_EffectiveSpeed = 1.0f;
    // Ownership of the curves, the clone mark and the event flag set above survive this reset.
    m_Flags = UInt16(m_Flags & ~(kFading | kEnabled | kStopWhenFaded | kDeleteWhenStopped | kFadeOutStarted |
                                 kPendingDeletion | kEventCursorMask));
    SetEventCursor(kEventSearch);
    // Needs the range, time and speed set above, since it computes both the wrapped time and the
    // stop time from them.
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = WrapAnimationTime(0.0f, m_RangeStart, m_RangeEnd, m_WrapMode);
    SetEventCursor(kEventSearch);
    m_DirtyMask = kRebindCurves | kStatesChanged;
}

void AnimationState::SetTime(float t)
{
    m_Time = t;
    m_WrappedTime = WrapAnimationTime(t, m_RangeStart, m_RangeEnd, m_WrapMode);
    SetEventCursor(kEventSearch);
}

void AnimationState::SetEnabled(bool enabled)
{
    // Only the change from off to on restarts the clock; enabling a running state must not drop
    // the time elapsed since its last update.
    if (enabled && !IsEnabled())
    {
        if (TimeManager* time = GetTimeManager())
            m_LastGlobalTime = time->GetCurTime();
    }
    SetFlag(kEnabled, enabled);
}

double AnimationState::GetHalfCycle() const
{
    const double length = double(m_RangeEnd) - m_RangeStart;
    return length > 0.0 ? std::floor((m_Time - m_RangeStart) / length) : 0.0;
}

void AnimationState::SetSpeed(float speed)
{
    if (GetEventCursor() == kEventCursorMask && speed != 0.0f)
    {
        // The index steps in the direction the clip is really traversed. In ping-pong an odd half
        // cycle runs backwards: with a range of 0 to 2 and time 3 the half cycle is 1, so a
        // positive speed steps the index by -1. The absolute value makes half cycle -1 count as
        // odd too.
        int direction = speed > 0 ? 1 : -1;
        if (m_WrapMode == kWrapPingPong && std::fmod(std::fabs(GetHalfCycle()), 2.0) == 1.0)
            direction = -direction;
        SetEventCursor(0);
        m_EventIndex += direction;
    }
    else if (Sign(m_Speed) != Sign(speed))
        SetEventCursor(kEventSearch);
    m_Speed = speed;
    m_EffectiveSpeed = speed;
    UpdateStopTime();
}

void AnimationState::UpdateStopTime()
{
    // Only these two modes run out, at the end the speed heads for; the infinite stop time of the
    // others is never reached.
    if (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce)
        m_StopTime = m_Speed >= 0 ? m_RangeEnd : m_RangeStart;
    else
        m_StopTime = m_Speed >= 0 ? kInfinity : -kInfinity;
}

void AnimationState::SetWrapMode(int wrapMode)
{
    m_WrapMode = wrapMode;
    m_WrappedTime = WrapAnimationTime(float(m_Time), m_RangeStart, m_RangeEnd, wrapMode);
    UpdateStopTime();
}

void AnimationState::Stop()
{
    // Must be tested before the enabled flag is cleared below: a state that was already disabled
    // is not marked for deletion.
    if (HasFlag(kEnabled) && HasFlag(kDeleteWhenStopped))
        SetFlag(kPendingDeletion, true);
    SetFlag(kEnabled, false);
    m_Time = 0.0;
    m_WrappedTime = WrapAnimationTime(0.0f, m_RangeStart, m_RangeEnd, m_WrapMode);
    SetFlag(kFading, false);
    SetFlag(kStopWhenFaded, false);
    SetEventCursor(kEventSearch);
}

void AnimationState::SetWeightTarget(float target, float length, bool stopWhenFaded)
{
    float speed = double(length) > 0.001 ? (target - m_Weight) / length : (target - m_Weight) * 100000.0f;
    // A faster fade already heading for the same target keeps its speed. Otherwise repeating the
    // request every frame would recompute the speed from the shrinking remainder and the fade
    // would never arrive.
    if (IsFading() && std::fabs(m_TargetWeight - target) < 0.0001f && std::fabs(m_FadeSpeed) > std::fabs(speed))
        speed = m_FadeSpeed;
    // A fade that would not move (or a NaN one) finishes at once instead of never.
    if (!(std::fabs(speed) >= 0.0001f))
        speed = 100000.0f;
    m_FadeSpeed = speed;
    m_TargetWeight = target;
    SetFlag(kFading, true);
    SetFlag(kStopWhenFaded, stopWhenFaded);
    SetFlag(kFadeOutStarted, false);
}

bool AnimationState::UpdateFading(float dt, bool snap)
{
    m_Weight += m_FadeSpeed * dt;
    // The comparisons are strict, so a weight landing exactly on its target finishes at the next
    // step.
    const bool reached = snap || (m_FadeSpeed > 0 && m_Weight > m_TargetWeight) ||
                         (!(m_FadeSpeed > 0) && m_Weight < m_TargetWeight);
    if (!reached)
        return false;
    m_Weight = m_TargetWeight;
    SetFlag(kFading, false);
    SetFlag(kFadeOutStarted, false);
    if (!HasFlag(kStopWhenFaded))
        return false;
    // Saved before Stop rewinds the wrapped time; the final sample needs the pose the state ended
    // on.
    m_StoppedWrappedTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::Update(double globalTime, Animation* component)
{
    const float dt = float(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float d = dt * m_EffectiveSpeed;
    if (d != 0.0f)
    {
        // The unwrapped time moves before the events fire while the wrapped time still holds its
        // old value, so the event pass is handed the earlier time.
        const double timeBefore = m_Time;
        m_Time += d;
        const float before = m_WrappedTime;
        const float advanced = before + d;
        float wrapped = advanced;
        const double start = m_RangeStart, end = m_RangeEnd, length = end - start;
        switch (m_WrapMode)
        {
        case kWrapDefault:
            break;
        case kWrapOnce:
        case kWrapClampForever:
            wrapped = float(m_Time < start ? start : m_Time > end ? end : m_Time);
            break;
        case kWrapLoop:
            // Inside the range the step is simply added. On leaving it the value is taken afresh
            // from the double time: with a range of 0 to 2, time 2.25 gives 0.25.
            if (advanced >= m_RangeEnd || advanced < m_RangeStart)
            {
                const double a = m_Time - start;
                const double value = length > 0.0 ? start + (a - length * std::floor(a / length)) : start;
                wrapped = std::isfinite(value) ? float(value) : m_RangeStart;
            }
            break;
        case kWrapPingPong:
            wrapped = WrapAnimationTime(float(m_Time), m_RangeStart, m_RangeEnd, kWrapPingPong);
            break;
        default:
            ErrorString("Unknown wrapMode");
            break;
        }
        // The events of the traversed interval fire here, before the new time is taken; a callback
        // that moved the state leaves its own time in place.
        // A callback that set the time back to where it was (a rewind from the start) changed it all
        // the same: the callback's result tells, not the value alone.
        bool timeLeftAlone = true;
        if (component && HasFlag(kHasEvents) && m_Clip)
            timeLeftAlone = FireTraversedEvents(*component, before, wrapped, timeBefore, d);
        if (timeLeftAlone && m_WrappedTime == before)
            m_WrappedTime = wrapped;
    }
    // Runs even when the time did not move, so a state at speed 0 still fades.
    return UpdateFadeOut(dt);
}

bool AnimationState::UpdateFadeOut(float dt)
{
    bool stopped = false;
    if (!HasFlag(kFadeOutStarted) && (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce))
    {
        // How far the time is into the closing fade window. With stop time 3, fade length 0.5 and
        // time 2.75 it is 0.25, and the catch-up call below takes a weight of 1 down to 0.5. A
        // zero length snaps to 0 and stops at once.
        const double overshoot = m_Speed >= 0 ? m_Time - (double(m_StopTime) - m_FadeOutLength)
                                              : (double(m_StopTime) + m_FadeOutLength) - m_Time;
        if (overshoot > 0)
        {
            SetWeightTarget(0.0f, m_FadeOutLength, true);
            // Set after SetWeightTarget, which clears this flag.
            SetFlag(kFadeOutStarted, true);
            stopped = UpdateFading(float(overshoot), m_FadeOutLength == 0.0f);
        }
    }
    if (IsFading())
        stopped = UpdateFading(dt, false) || stopped;
    return stopped;
}

void AnimationState::BeginFinalSample()
{
    // The swap parks the rewound time in the saved slot, and the swap in EndFinalSample puts both
    // back, so the two calls must be paired.
    std::swap(m_WrappedTime, m_StoppedWrappedTime);
    m_SavedWeight = m_Weight;
    m_Weight = 0.0001001f;
    // Sets the flag directly, because SetEnabled would also restart the clock.
    SetFlag(kEnabled, true);
}

void AnimationState::EndFinalSample()
{
    std::swap(m_WrappedTime, m_StoppedWrappedTime);
    m_Weight = m_SavedWeight;
    SetFlag(kEnabled, false);
}
