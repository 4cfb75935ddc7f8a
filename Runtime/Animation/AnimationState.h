#pragma once
// The playback record of one clip inside one Animation component: time (unwrapped and wrapped),
// speed, weight and its fade, wrap mode, layer and event cursor. A plain engine record owned by its
// component, not an engine class. Main thread.

#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"

class Animation;
class AnimationClip;
struct AnimationEvent;

// Wrap modes of states, components, clips and scripts.
enum AnimationWrapMode
{
    kWrapDefault = 0,
    kWrapOnce = 1,
    kWrapLoop = 2,
    kWrapPingPong = 4,
    kWrapClampForever = 8,
};

// t inside [start, end) as it is; outside, clamped (modes 1 and 8), repeated (2) or reflected (4);
// other modes keep t. A range of length 0 gives its start under loop and ping-pong, as does a NaN
// time.
float WrapAnimationTime(float t, float start, float end, int wrapMode);

class AnimationState
{
public:
    enum Flags
    {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kDeleteWhenStopped = 0x8,
        kOwnsCurves = 0x10,
        kFadeOutStarted = 0x20,
        kPendingDeletion = 0x40,
        kHasEvents = 0x80,
        kIsClone = 0x100,
        kEventSearch = 0x200,
        kEventEnd = 0x400,
        kEventCursorMask = kEventSearch | kEventEnd,
    };
    enum DirtyMask
    {
        kRebindCurves = 1,
        kStatesChanged = 2,
    };

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone);

    void SetTime(float t);
    void SetNormalizedTime(float n) { SetTime(n * m_RangeEnd); }
    // Enabling a disabled state starts its clock now: no time elapses for it at the next update.
    void SetEnabled(bool enabled);
    void SetWeight(float weight) { m_Weight = weight; }
    void SetSpeed(float speed);
    void SetWrapMode(int wrapMode);
    void SetLayer(int layer) { m_Layer = layer; }
    void Stop();
    // Fades the weight to target over length seconds (length 0.001 or less: at once).
    void SetWeightTarget(float target, float length, bool stopWhenFaded);
    // True when the fade reached its target and stopped the state.
    bool UpdateFading(float dt, bool snap);
    // Advances the state to the global time, firing the clip's events on the scripts of the
    // component's game object (none without a component); true when it stopped by itself.
    bool Update(double globalTime, Animation* component = nullptr);
    // Fires the events from the cursor up to end time; false when a callback changed the time.
    bool FireEvents(float endTime, bool forward, Animation& component, float passStart, double passBaseTime,
                    bool reversedPass);
    // The end-of-clip fade-out of modes 0 and 1; true when it stopped the state.
    bool UpdateFadeOut(float dt);

    // The final sample of a state that ran out: its last pose at a weight just above the
    // activity threshold, then the state as it was.
    void BeginFinalSample();
    void EndFinalSample();

    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetSourceName() const { return m_SourceName; }
    void SetSourceName(const std::string& name) { m_SourceName = name; }
    AnimationClip* GetClip() const { return m_Clip; }
    float GetWeight() const { return m_Weight; }
    float GetTargetWeight() const { return m_TargetWeight; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    float GetWrappedTime() const { return m_WrappedTime; }
    double GetTime() const { return m_Time; }
    float GetNormalizedTime() const { return float(m_Time / m_RangeEnd); }
    float GetSpeed() const { return m_Speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    float GetStopTime() const { return m_StopTime; }
    int GetLayer() const { return m_Layer; }
    int GetWrapMode() const { return m_WrapMode; }
    float GetFadeOutLength() const { return m_FadeOutLength; }
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    float GetRangeStart() const { return m_RangeStart; }
    float GetRangeEnd() const { return m_RangeEnd; }
    float GetLength() const { return m_RangeEnd; }
    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    bool HasFlag(int flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(int flag, bool on) { m_Flags = on ? UInt16(m_Flags | flag) : UInt16(m_Flags & ~flag); }
    int GetEventCursor() const { return m_Flags & kEventCursorMask; }
    int GetEventIndex() const { return m_EventIndex; }
    void SetEventIndex(int index) { m_EventIndex = index; }
    UInt32 GetDirtyMask() const { return m_DirtyMask; }
    void SetDirtyMask(UInt32 mask) { m_DirtyMask = mask; }
    // The half cycle of the time in ping-pong: floor((time - start) / length).
    double GetHalfCycle() const;

    // One entry per bound curve of the component: the clip curve animating it, or null. Shared
    // with queued clones unless the state owns it.
    typedef std::vector<const void*> CurveArray;
    CurveArray* GetCurves() const { return m_Curves; }
    void SetCurves(CurveArray* curves, bool owned);
    void FreeCurves();
    // The clip-changed hook: a new range and event flag, or no clip at all.
    void OnClipChanged(AnimationClip* clip);
    // Destroyed while the component's update walks its states: deleted when the pass ends.
    bool IsMarkedForDestroy() const { return m_MarkedForDestroy; }
    void MarkForDestroy() { m_MarkedForDestroy = true; }
    // The managed companion (made on first request); its native pointer is cleared when the state
    // goes.
    ScriptingObjectWithHandle& GetScriptingHandle() { return m_Handle; }

private:
    void UpdateStopTime();
    // The traversed intervals of one advance by wrap mode (W0 the wrapped time before); false when
    // a callback changed the state's time.
    bool FireTraversedEvents(Animation& component, float before, float newWrapped, double timeBefore, float d);
    void SetEventCursor(int cursor) { m_Flags = UInt16((m_Flags & ~kEventCursorMask) | cursor); }

    // First, so that the companion's record pointer is the state's address.
    ScriptingObjectWithHandle m_Handle;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    int m_Layer = 0;
    float m_Speed = 1.0f;
    float m_EffectiveSpeed = 1.0f;
    float m_StopTime = 0.0f;
    float m_FadeOutLength = 0.0f;
    float m_TargetWeight = 0.0f;
    UInt16 m_Flags = 0;
    int m_EventIndex = -1;
    UInt32 m_DirtyMask = 0;
    int m_WrapMode = kWrapDefault;
    float m_FadeSpeed = 0.0f;
    float m_StoppedWrappedTime = 0.0f;
    float m_SavedWeight = 0.0f;
    float m_RangeStart = 0.0f;
    float m_RangeEnd = 0.0f;
    AnimationClip* m_Clip = nullptr;
    ListNode<AnimationState> m_ClipListener;
    std::string m_Name;
    std::string m_SourceName;
    CurveArray* m_Curves = nullptr;
    bool m_MarkedForDestroy = false;
};
