#pragma once
// The player's game clock: scaled frame time and delta, the fixed-step clock that drives the
// fixed updates, a smoothed delta, frame counters and the real time since start-up.

#include "Runtime/Core/Managers/GameManager.h"

// One clock state.
struct TimeRecord
{
    double curTime = 0.0;
    double lastTime = 0.0;
    float deltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float smoothingWeight = 0.0f;
    float invDeltaTime = 0.0f;
};

// 1/x, or 1 when x is too small (or not a number) to divide by.
inline float SafeReciprocal(float x)
{
    return x > 0.00001f ? 1.0f / x : 1.0f;
}

class TimeManager : public GlobalGameManager
{
    CORVA_OBJECT_CLASS(TimeManager, GlobalGameManager, 5)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    TimeManager(int memoryLabel, ObjectCreationMode mode);

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;

    // Once per frame, before input and scripts.
    virtual void Update();
    void ResetTime();
    // True while one more fixed step is due; the active record is the fixed one during the step.
    bool StepFixedTime();
    void SetTime(double time);
    void OnLevelLoaded();
    void OnPauseChanged();
    double GetRealtime() const;

    double GetCurTime() const { return m_ActiveTime.curTime; }
    float GetDeltaTime() const { return m_ActiveTime.deltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.smoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.invDeltaTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    double GetFixedTime() const { return m_FixedTime.curTime; }
    float GetTimeScale() const { return m_TimeScale; }
    void SetTimeScale(float scale) { m_TimeScale = scale; }
    float GetMaximumTimestep() const { return m_MaximumTimestep; }
    void SetFixedDeltaTime(float delta) { m_FixedTime.deltaTime = delta; }
    void SetMaximumTimestep(float maximum) { m_MaximumTimestep = maximum; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderFrameCount() const { return m_RenderFrameCount; }
    bool IsUsingFixedTimeStep() const { return m_IsInFixedStep != 0; }
    double GetUnscaledRealDelta() const { return m_UnscaledRealDelta; }
    double GetRealtimeThisFrame() const { return m_RealtimeThisFrame; }
    // Active time plus this is the time since the last level load.
    double GetLevelLoadOffset() const { return m_LevelLoadOffset; }
    const TimeRecord& GetDynamicRecord() const { return m_DynamicTime; }
    const TimeRecord& GetActiveRecord() const { return m_ActiveTime; }

private:
    // Step, inverse and smoothing of the dynamic record for a new delta.
    void ApplyDynamicDelta(float delta);

    TimeRecord m_FixedTime;
    TimeRecord m_DynamicTime;
    TimeRecord m_ActiveTime;
    UInt8 m_FirstFrame = 1;
    UInt8 m_Resync = 1;
    UInt8 m_FirstFixedStep = 1;
    int m_FrameCount = 0;
    int m_RenderFrameCount = 0;
    double m_ZeroTime = 0.0;
    double m_StartTime = 0.0;
    double m_LevelLoadOffset = 0.0;
    double m_RealtimeThisFrame = 0.0;
    double m_UnscaledRealDelta = 0.0;
    UInt8 m_IsInFixedStep = 0;
    float m_TimeScale = 1.0f;
    float m_MaximumTimestep = 0.33333334f;
};

// The manager of global slot 7, or null.
TimeManager* GetTimeManager();
