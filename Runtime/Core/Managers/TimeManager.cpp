/*
 * Advances game time from the system clock and paces the fixed steps against it. Update moves the
 * dynamic record once per frame; StepFixedTime is then called until it returns false, bringing the
 * fixed record up to the dynamic one. Callers read a third, active record, a copy of whichever
 * clock is running. Game time follows the system clock through m_ZeroTime, the clock reading at
 * which game time would have been 0.
 */
#include "Runtime/Core/Managers/TimeManager.h"

#include <algorithm>
#include <cmath>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(TimeManager, false)

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTime.deltaTime, "Fixed Timestep", 2048);
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep", 2048);
    transfer.Transfer(m_TimeScale, "m_TimeScale", 2048);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

TimeManager* GetTimeManager()
{
    return static_cast<TimeManager*>(GetGlobalManager(kTimeManagerSlot));
}

TimeManager::TimeManager(int memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode)
{
    // Set before ResetTime, which divides by it: 0.02 gives an inverse of 50.
    m_FixedTime.deltaTime = 0.02f;
    ResetTime();
}

void TimeManager::ResetTime()
{
    m_DynamicTime.curTime = 0.0;
    m_DynamicTime.lastTime = 0.0;
    m_DynamicTime.deltaTime = 0.02f;
    m_DynamicTime.invDeltaTime = 50.0f;
    m_DynamicTime.smoothDeltaTime = 0.0f;
    m_DynamicTime.smoothingWeight = 0.0f;
    m_FixedTime.curTime = 0.0;
    m_FixedTime.lastTime = 0.0;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
    m_ActiveTime = m_DynamicTime;
    m_FirstFrame = 1;
    m_Resync = 1;
    m_FirstFixedStep = 1;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;
    const double now = GetTimeSinceStartup();
    m_ZeroTime = now;
    m_StartTime = now;
    m_LevelLoadOffset = 0.0;
    m_RealtimeThisFrame = 0.0;
    m_UnscaledRealDelta = 0.0;
}

void TimeManager::OnAfterLoad(int)
{
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
}

void TimeManager::CheckConsistency()
{
    float& fixedDelta = m_FixedTime.deltaTime;
    // Written so that a value that is not a number also ends at the lower bound.
    if (!(fixedDelta >= 0.0001f))
        fixedDelta = 0.0001f;
    else if (fixedDelta > 10.0f)
        fixedDelta = 10.0f;
    // Runs after the clamp, so one whole fixed step fits in the largest frame: a step of 0.5
    // raises a maximum of 0.333 to 0.5.
    m_MaximumTimestep = std::max(m_MaximumTimestep, fixedDelta);
}

void TimeManager::ApplyDynamicDelta(float delta)
{
    TimeRecord& record = m_DynamicTime;
    record.deltaTime = delta;
    record.invDeltaTime = SafeReciprocal(delta);
    // The weight starts at 0, so the first smoothed value is the delta itself; then k tends to 0.2.
    record.smoothingWeight = record.smoothingWeight * 0.8f + 0.2f;
    // With deltas 0.02 and then 0.04 the weight goes 0.2, 0.36 and k goes 1, 0.556, so the
    // smoothed value goes 0.02, 0.031.
    const float k = 0.2f / record.smoothingWeight;
    record.smoothDeltaTime = delta * k + (1.0f - k) * record.smoothDeltaTime;
    m_ActiveTime = record;
}

void TimeManager::SetTime(double time)
{
    const float delta = (float)(time - m_DynamicTime.curTime);
    m_DynamicTime.lastTime = m_DynamicTime.curTime;
    m_DynamicTime.curTime = time;
    ApplyDynamicDelta(delta);
    // Keeps the clock and the scaled time in step from here on.
    m_ZeroTime = GetTimeSinceStartup() - m_DynamicTime.curTime;
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;
    if (m_FirstFrame)
    {
        // After a reset or level load this frame only counts; m_Resync is still set, so the next
        // one takes the nominal step below.
        m_FirstFrame = 0;
        return;
    }
    if (m_Resync)
    {
        m_Resync = 0;
        // Steps a nominal 0.02 instead of the measured gap, and SetTime moves m_ZeroTime, so time
        // spent loading or paused does not enter game time.
        SetTime(m_DynamicTime.curTime + (double)(m_TimeScale * 0.02f));
        m_DynamicTime.smoothingWeight = 0.0f;
        m_ActiveTime.smoothingWeight = 0.0f;
        return;
    }

    const double now = GetTimeSinceStartup();
    const double realtime = now - m_StartTime;
    m_UnscaledRealDelta = realtime - m_RealtimeThisFrame;
    m_RealtimeThisFrame = realtime;

    const double elapsed = now - m_ZeroTime;
    // Real seconds since time last moved, whatever the scale, because SetTime re-anchors the clock
    // after each scaled step. A 2 s hitch with a maximum of 0.333 advances 0.333 times the scale,
    // and the rest is dropped.
    const double step = elapsed - m_DynamicTime.curTime;
    if (step > (double)m_MaximumTimestep)
        SetTime(m_DynamicTime.curTime + (double)(m_MaximumTimestep * m_TimeScale));
    else if (step < (double)0.00001f)
        SetTime(m_DynamicTime.curTime + (double)(0.00001f * m_TimeScale));
    else if (std::fabs(m_TimeScale - 1.0f) < 0.000001f)
    {
        // Unscaled: follow the clock exactly, so no error accumulates.
        m_DynamicTime.lastTime = m_DynamicTime.curTime;
        m_DynamicTime.curTime = elapsed;
        ApplyDynamicDelta((float)step);
    }
    else
        SetTime(m_DynamicTime.curTime + (double)((float)step * m_TimeScale));
}

bool TimeManager::StepFixedTime()
{
    // With a step of 0.02 and dynamic time 0.05, the calls after a reset run steps at 0, 0.02 and
    // 0.04, then return false. The first step runs at the current fixed time without advancing it,
    // even when no step is due yet.
    const double next = m_FixedTime.curTime + (double)m_FixedTime.deltaTime;
    if (next <= m_DynamicTime.curTime)
    {
        m_FixedTime.lastTime = m_FixedTime.curTime;
        if (!m_FirstFixedStep)
            m_FixedTime.curTime = next;
    }
    else if (m_FirstFixedStep)
        m_FixedTime.lastTime = m_FixedTime.curTime;
    else
    {
        // Of the exits here, this one puts the frame's own time back in the active record, so a
        // caller has to loop until false.
        m_ActiveTime = m_DynamicTime;
        m_IsInFixedStep = 0;
        return false;
    }
    m_ActiveTime = m_FixedTime;
    m_IsInFixedStep = 1;
    m_FirstFixedStep = 0;
    return true;
}

void TimeManager::OnLevelLoaded()
{
    // Stored negated so that it can be added: loaded at 12.5, an active time of 15 gives 2.5.
    m_LevelLoadOffset = -m_DynamicTime.curTime;
    m_FirstFrame = 1;
    m_Resync = 1;
}

void TimeManager::OnPauseChanged()
{
    m_Resync = 1;
}

double TimeManager::GetRealtime() const
{
    return GetTimeSinceStartup() - m_StartTime;
}
