#pragma once
// The legacy animation component: a list of clips, one playback state per clip plus queued clones,
// the advance of the states from the legacy animation manager and the blend of their curves into
// the transforms and properties of the game object's hierarchy. Optionally updated only while a
// renderer of the hierarchy is visible. Main thread.

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/BoundCurve.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Objects/PPtr.h"

class AnimationClip;
class Renderer;

class Animation : public Behaviour
{
    CORVA_OBJECT_CLASS(Animation, Behaviour, 111)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    enum
    {
        kMaxActiveStates = 32,
        // The play mode bit that reaches the states of every layer.
        kPlayModeStopAll = 4,
        kPlayModeQueue = 1,
        kCullAlways = 0,
        kCullBasedOnRenderers = 1,
        kDirtyRebind = 1,
        kDirtyResort = 2,
        // Frame arguments of AddClip that mean the whole clip.
        kWholeClipFirst = -2147483647 - 1,
        kWholeClipLast = 2147483647,
    };
    struct QueuedAnimation
    {
        int playMode;
        float fadeLength;
        AnimationState* state;
    };
    typedef std::vector<AnimationState*> States;
    typedef std::vector<PPtr<AnimationClip>> Clips;

    Animation(int memoryLabel, ObjectCreationMode mode);
    ~Animation() override;

    void OnAfterLoad(int mode) override;
    void Deactivate(int operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    static void InitializeClass();
    static void CleanupClass();

    // Clips.
    void SetClip(AnimationClip* clip);
    AnimationClip* GetClip() const;
    Clips& GetClips() { return m_Animations; }
    int GetClipCount() const { return int(m_Animations.size()); }
    void AddClip(AnimationClip& clip, const std::string& newName, int firstFrame, int lastFrame, bool addLoopFrame);
    // The clip under its own name, whole.
    void AddClip(AnimationClip& clip);
    void RemoveClip(AnimationClip& clip);
    void RemoveClip(const std::string& name);
    // The clip when it is marked for legacy animation; otherwise a warning and null.
    AnimationClip* IsLegacyClip(AnimationClip* clip);

    // States.
    void BuildAnimationStates();
    AnimationState* GetState(const std::string& name);
    int GetStateCount();
    AnimationState* GetStateAtIndex(int index);
    bool HasState(const AnimationState* state) const;
    const States& GetStatesRaw() const { return m_States; }

    // Settings.
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode);
    bool GetPlayAutomatically() const { return m_PlayAutomatically != 0; }
    void SetPlayAutomatically(bool value) { m_PlayAutomatically = value; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics != 0; }
    void SetAnimatePhysics(bool value);
    int GetCullingType() const { return m_CullingType; }
    void SetCullingType(int type);
    bool IsVisible() const { return m_Visible != 0; }
    void SetVisible(bool visible);
    const std::vector<Renderer*>& GetContainedRenderers() const { return m_ContainedRenderers; }
    ListNode<Animation>& GetManagerNode() { return m_ManagerNode; }

    // Playback. Play by name returns false when no state has the name (the error is logged).
    bool Play(const std::string& name, int playMode);
    void Play(AnimationState& state, int playMode);
    bool PlayDefaultAnimation(int playMode);
    void CrossFade(const std::string& name, float fadeLength, int playMode);
    void CrossFade(AnimationState& state, float fadeLength, int playMode, bool clearQueue);
    void Blend(const std::string& name, float targetWeight, float fadeLength);
    void Blend(AnimationState& state, float targetWeight, float fadeLength);
    AnimationState* CrossFadeQueued(const std::string& name, float fadeLength, int queueMode, int playMode);
    AnimationState* PlayQueued(const std::string& name, int queueMode, int playMode)
    {
        return CrossFadeQueued(name, 0.0f, queueMode, playMode);
    }
    AnimationState* QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode);
    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    void Rewind(const std::string& name);
    bool IsPlaying();
    bool IsPlaying(const std::string& name);
    void SyncLayer(int layer);
    const std::vector<int>& GetSyncedLayers() const { return m_SyncedLayers; }
    const std::vector<QueuedAnimation>& GetQueue() const { return m_Queued; }

    // The per-update pass, from the manager and when the component comes into view.
    void UpdateAnimation(double globalTime);
    // The script entry: a sample when any state takes part.
    void Sample();
    void SampleInternal();
    void SortAnimationStates();

    const dynamic_array<BoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    int GetActiveStateCount() const { return m_ActiveStateCount; }
    // True while UpdateAnimation walks the states: destroyed states wait for the end of the pass.
    bool IsInUpdatePass() const { return m_UpdatePassDepth > 0; }

private:
    template <class TransferFunction>
    void TransferClips(TransferFunction& transfer);
    AnimationState* NewState(AnimationClip* clip, const std::string& name);
    void DestroyState(AnimationState* state);
    void DeleteMarkedStates();
    void RemoveQueueEntriesOf(const AnimationState* state);
    AnimationState* CloneAnimationStateForQueue(AnimationState& state);
    void ReportNotFound(const std::string& name, int line);
    void ReportNotAttached(const AnimationState& state, int line);
    void SyncLayerTimes(int layer);
    void ProcessQueue(bool& started);
    void RebuildStateCurves();
    bool ValidateBoundCurves();
    // The active-state list; false when more than 32 states take part.
    bool UpdateActiveStates();
    void BlendFast();
    void BlendGeneral();
    void ClearContainedRenderers();
    void CollectContainedRenderers();
    void RecomputeVisibility();
    static void RendererEvent(void* userData, Object* object, int eventKind);
    double CurrentTime() const;

    int m_WrapMode = 0;
    UInt8 m_PlayAutomatically = 1;
    UInt8 m_AnimatePhysics = 0;
    UInt8 m_Visible = 0;
    int m_CullingType = kCullAlways;
    AnimationBinder::AffectedTransforms m_AffectedTransforms;
    int m_TransformChangeMask = 0;
    std::vector<Renderer*> m_ContainedRenderers;
    dynamic_array<BoundCurve> m_BoundCurves;
    // The distinct targets of the bound curves, checked before each sample.
    std::vector<std::pair<int, Object*>> m_BoundTargets;
    States m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int m_ActiveStateCount = 0;
    UInt32 m_DirtyMask = 0;
    ListNode<Animation> m_ManagerNode;
    std::vector<int> m_SyncedLayers;
    PPtr<AnimationClip> m_Animation;
    Clips m_Animations;
    std::vector<QueuedAnimation> m_Queued;
    int m_UpdatePassDepth = 0;
};
