#pragma once
// The animation asset: keyframed curves for transform rotation, position and scale by path, float
// and object-reference curves for other properties, events sorted by time and, for clips made for
// the animator, a precompiled muscle clip in a chained allocator of its own with its binding table.
// Every change tells the users ("OnDidModifyMotion") and the clip-changed hook; curve changes also
// drop the muscle data, which no longer matches the curves. Main thread.

#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/AnimationClipCurves.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Math/AABB.h"

class AnimationState;

class AnimationClip : public Motion
{
    CORVA_OBJECT_CLASS(AnimationClip, Motion, 74)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    enum AnimationType
    {
        kLegacy = 1,
        kGeneric = 2,
        kHumanoid = 3,
    };

    typedef std::vector<QuaternionCurve> QuaternionCurves;
    typedef std::vector<Vector3Curve> Vector3Curves;
    typedef std::vector<FloatCurve> FloatCurves;
    typedef std::vector<PPtrCurve> PPtrCurves;
    typedef std::vector<AnimationEvent> Events;
    // The nodes belong to the legacy animation states that play the clip.
    typedef List<AnimationState> ListenerList;
    // Called with the clip (or null while it is destroyed) and its listeners after every change.
    typedef void (*ClipChangedCallback)(AnimationClip* clip, ListenerList& listeners);

    AnimationClip(int memoryLabel, ObjectCreationMode mode);
    ~AnimationClip() override;

    // Tells the users, forgets the cached range and calls the clip-changed hook.
    void OnAfterLoad(int mode) override;
    // A stored animation type outside 1..3 becomes legacy, without muscle data.
    void CheckConsistency() override;
    bool IsAnimatorClip() const { return m_AnimationType == kGeneric || m_AnimationType == kHumanoid; }

    // Adds, replaces or (with a null curve) removes one curve; misuse is logged and changes nothing.
    void SetCurve(const std::string& path, int classID, MonoScript* script, const std::string& attribute,
                  const AnimationCurve* curve);
    void ClearCurves();
    // The continuity pass over every rotation curve; the hook is called, the users are not told.
    void EnsureQuaternionContinuity();
    // Inserted before the events of the same or a later time.
    void AddEvent(const AnimationEvent& event);
    bool HasEvents() const { return !m_Events.empty(); }
    const Events& GetEvents() const { return m_Events; }

    // (start, stop) over every curve's keys, object-reference keys lasting one frame, and the
    // events; (0, 1) for a clip without any. Cached until the next change.
    std::pair<float, float> GetRange();
    // The muscle clip's length for an animator clip with one, else the stop time of the range.
    float GetLength();
    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode) { m_WrapMode = mode; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }
    int GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int type) { m_AnimationType = type; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    bool GetUseHighQualityCurve() const { return m_UseHighQualityCurve; }
    void SetUseHighQualityCurve(bool value) { m_UseHighQualityCurve = value; }

    // Null without a muscle clip or with a stored size of 0.
    const tarvolo::ClipMuscleConstant* GetRuntimeMuscleClip() const
    {
        return m_MuscleClip && m_MuscleClipSize ? m_MuscleClip : nullptr;
    }
    tarvolo::ClipMuscleConstant* GetMuscleClip() { return m_MuscleClip; }
    UInt32 GetMuscleClipSize() const { return m_MuscleClipSize; }
    // For builders that fill a constant in the clip's muscle-clip memory.
    tarvolo::memory::ChainedAllocator& GetMuscleClipAllocator() { return m_MuscleClipAllocator; }
    void SetMuscleClip(tarvolo::ClipMuscleConstant* clip, UInt32 size)
    {
        m_MuscleClip = clip;
        m_MuscleClipSize = size;
    }
    AnimationClipBindingConstant& GetBindingConstant() { return m_ClipBindingConstant; }

    // Drops the muscle data when asked, then always tells the users, forgets the cached range and
    // calls the hook.
    void ClipWasModified(bool dropMuscleData = true);
    void NotifyObjectUsers(const MessageIdentifier& message);

    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    PPtrCurves& GetPPtrCurves() { return m_PPtrCurves; }
    ListenerList& GetListeners() { return m_Listeners; }

    static void SetAnimationClipChangedCallback(ClipChangedCallback callback);

private:
    template <class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferMuscleClip(TransferFunction& transfer);
    void DropMuscleData();
    void CallClipChanged(AnimationClip* clip);
    // Writes the rotation curves compressed, with the negative-time notice once per write.
    void CompressRotationCurves(std::vector<CompressedAnimationCurve>& out);

    tarvolo::memory::ChainedAllocator m_MuscleClipAllocator;
    ListenerList m_Listeners;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    SInt32 m_WrapMode = 0;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    PPtrCurves m_PPtrCurves;
    Events m_Events;
    SInt32 m_AnimationType = kLegacy;
    tarvolo::ClipMuscleConstant* m_MuscleClip = nullptr;
    UInt32 m_MuscleClipSize = 0;
    AnimationClipBindingConstant m_ClipBindingConstant;
    // (+inf, -inf): not computed.
    float m_CachedStart = 0.0f;
    float m_CachedStop = 0.0f;
    AABB m_Bounds = AABB::zero;
};

// How clip events are fired (with no animation state and the given target); the legacy animation
// module installs it. Until then nothing fires.
typedef void (*AnimationEventFireFunction)(AnimationEvent& event, AnimationState* state, Object* target);
void SetAnimationEventFireFunction(AnimationEventFireFunction fire);

// Fires the events crossed from previous to current time: forward (previous < current) the events
// in (previous, current], and one at 0 when previous is 0 and it is the first; backward or wrapped
// the events after previous, then those before current.
void FireAnimationEventsInRange(AnimationClip& clip, float previousTime, float currentTime, Object* target);

// Registers the classes (AnimationClip and Motion) unless registered; before the classes initialise.
void RegisterAnimationClipClass();
