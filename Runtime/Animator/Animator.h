#pragma once
// The component that plays an animator controller on its game object, optionally through an
// avatar. It owns the runtime records its evaluation needs (built lazily from its references and
// dropped when the avatar, the controller or a clip changes), the renderers that decide its
// visibility, and its place in the animator manager's lists.

#include <vector>

#include "Runtime/Animator/AvatarPlayback.h"
#include "Runtime/Animator/Tarvolo/MathTypes.h"
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Objects/ObjectLink.h"
#include "Runtime/Core/Objects/PPtr.h"

class Avatar;
class Transform;
class Renderer;
class RuntimeAnimatorController;
struct AnimationSetBindings;
struct AvatarTransformBindings;
struct ControllerBindingSet;
namespace tarvolo
{
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct ControllerConstant;
struct ControllerWorkspace;
struct AnimationSetMemory;
struct SkeletonPose;
} // namespace tarvolo

// Everything one evaluation reads and writes; all null when unbound.
struct AnimatorEvaluationSet
{
    const tarvolo::AvatarConstant* avatarConstant = nullptr;
    tarvolo::AvatarInput* avatarInput = nullptr;
    tarvolo::AvatarOutput* avatarOutput = nullptr;
    tarvolo::AvatarMemory* avatarMemory = nullptr;
    tarvolo::AvatarWorkspace* avatarWorkspace = nullptr;
    const tarvolo::ControllerConstant* controllerConstant = nullptr;
    tarvolo::AnimationSetMemory* animationSetMemory = nullptr;
    // What the evaluation is written into (transforms, fields) and the value layout it uses.
    ControllerBindingSet* genericBindings = nullptr;
    AvatarTransformBindings* avatarBindings = nullptr;
    AnimationSetBindings* animationSetBindings = nullptr;
    UInt32 sharedControllerMemory = 0;
    bool ownsAvatarConstant = false;
    // Read from the avatar constant when the set is bound (constants never change after load),
    // so the passes need not follow the constant for them: a human avatar, and one whose root
    // moves by the clips' motion (human or with a root-motion bone).
    bool humanoid = false;
    bool movesRoot = false;
};

// The clip list of the controller met last in a pass, and whether any of its clips has events.
struct AnimatorClipCache
{
    RuntimeAnimatorController* controller = nullptr;
    int controllerID = 0;
    std::vector<PPtr<class AnimationClip>> clips;
    bool anyEvents = false;
};

class Animator : public Behaviour
{
    CORVA_OBJECT_CLASS(Animator, Behaviour, 95)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    enum CullingMode
    {
        kAlwaysAnimate = 0,
        kCullBasedOnRenderers = 1,
    };
    enum UpdateMode
    {
        kNormal = 0,
        kAnimatePhysics = 1,
        kUnscaledTime = 2,
    };
    // Event kind raised on the Animator itself when its bindings go.
    static constexpr int kBindingsReleasedEvent = 3;
    static constexpr size_t kSamplingBlockSize = 262144;

    Animator(int memoryLabel, ObjectCreationMode mode);
    ~Animator() override;

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override {}
    void ResetToDefaults() override;
    void Deactivate(int operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    virtual void OnTransformChanged(int mask);

    // The batched update of the evaluation (delta, run first pass, run second pass, unscaled delta):
    // the evaluation, IK and write-back jobs on the job scheduler, the events, root motion and
    // messages on the calling (main) thread between the job groups.
    static void UpdateAnimators(Animator** animators, int count, float deltaTime, int firstPass, int secondPass,
                                float unscaledDeltaTime);

    void InitializeBindings();
    void ClearBindings();
    // The clip posed onto the object through a throw-away one-layer controller in the sampling
    // set, at time unchanged; 0 when the caller must sample the clip's curves itself (a legacy
    // clip, or one without muscle data, which leaves a humanoid in its neutral pose first).
    int SampleClipWithBindings(class AnimationClip& clip, float time);
    const AnimatorEvaluationSet& GetSamplingSet() const { return m_SamplingSet; }
    // Bound, or bound now; an attempt that failed is not repeated until a reference changes, a
    // modification message arrives or the Animator is activated again.
    bool IsInitialized();
    bool IsHuman() const;
    Avatar* GetAvatar() const;
    const tarvolo::AvatarConstant* GetAvatarConstant();
    const tarvolo::SkeletonPose* GetGlobalSkeletonPose() const;
    Transform& GetAvatarRoot();
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    // The visibility set-up: renderers of the hierarchy when culling by renderers.
    void SetupVisibility();

    void SetAvatar(Avatar* avatar);
    void SetController(RuntimeAnimatorController* controller);
    const PPtr<RuntimeAnimatorController>& GetControllerReference() const { return m_Controller; }
    int GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int mode) { m_CullingMode = mode; }
    int GetUpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(int mode) { m_UpdateMode = mode; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetHasTransformHierarchy(bool value) { m_HasTransformHierarchy = value; }
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantClipSamplingOptimization; }
    const AnimatorEvaluationSet& GetEvaluationSet() const { return m_EvaluationSet; }
    const std::vector<Renderer*>& GetRenderers() const { return m_Renderers; }
    tarvolo::memory::ChainedAllocator& GetSamplingAllocator() { return m_SamplingAllocator; }
    int GetNormalListIndex() const { return m_NormalListIndex; }
    AvatarPlayback& GetRecorder() { return m_Recorder; }
    // The root motion of the latest first pass: world delta position (w 0) and delta rotation.
    const tarvolo::float4& GetDeltaPosition() const { return m_DeltaPosition; }
    const tarvolo::float4& GetDeltaRotation() const { return m_DeltaRotation; }
    void SetApplyRootMotion(bool value) { m_ApplyRootMotion = value; }
    int GetPhysicsListIndex() const { return m_PhysicsListIndex; }

    static void InitializeClass();
    static void CleanupClass();

private:
    friend class AnimatorManager;
    friend struct AnimatorPass;
    // Still this Animator's evaluation set with a controller (a message may have cleared it).
    bool IsBoundForEvaluation() const;
    // Counts every ClearBindings of any Animator (the destructor's too). While it stands still, no
    // Animator was destroyed or unbound, so the update pass need not look its entries up again.
    static UInt32 s_BindingsGeneration;
    void FireAnimationEvents(AnimatorClipCache& cache);
    // Whether a clip of the controller has events (filling the cache for the controller).
    bool ControllerHasEvents(AnimatorClipCache& cache);
    // The Animator's own Transform, taken by the pass before its groups.
    void ApplyRootMotion(Transform* transform);
    // Root motion that is only the copy of where the object is (no message to send, no root
    // curve to write).
    bool RootMotionIsCopyOnly(const Corva::GameObject& gameObject) const;
    // The next evaluation starts from where the object is.
    void CopyRootIntoAvatar(const Vector3f& position, const Quaternionf& rotation);
    void ApplyBuiltinRootMotion(Transform& transform);
    static void RendererEvent(void* userData, Object* object, int eventKind);
    void ClearRenderers();
    void RecomputeVisibility();
    void ReleaseBindingAllocator();
    // The two halves of a set's binding, into the given allocator: the avatar side (false when
    // a record could not be made) and the controller side (all or nothing).
    bool BuildAvatarSide(AnimatorEvaluationSet& set, tarvolo::memory::Allocator& allocator, bool link);
    bool BuildControllerSide(AnimatorEvaluationSet& set, tarvolo::memory::Allocator& allocator,
                             const tarvolo::ControllerConstant* controllerConstant, AnimationSetBindings* bindings,
                             bool allowConstantTrimming);
    bool IsActiveInHierarchy();
    bool InWrongList() const;

    int m_NormalListIndex = -1;
    int m_PhysicsListIndex = -1;
    bool m_Visible = false;
    int m_CullingMode = kAlwaysAnimate;
    int m_UpdateMode = kNormal;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    // The evaluation set's records, carved one after another from a few blocks: an evaluation
    // walks them all every frame, and scattered over the heap each would cost a cache miss of its
    // own. Freed all at once when the set goes (ClearBindings).
    tarvolo::memory::ChainedAllocator m_EvaluationAllocator;
    AnimatorEvaluationSet m_EvaluationSet;
    tarvolo::memory::ChainedAllocator m_SamplingAllocator;
    AnimatorEvaluationSet m_SamplingSet;
    bool m_ApplyRootMotion = true;
    std::vector<Renderer*> m_Renderers;
    ObjectLink m_AvatarLink;
    ObjectLink m_ControllerLink;
    AvatarPlayback m_Recorder;
    bool m_AllowConstantClipSamplingOptimization = true;
    bool m_HasTransformHierarchy = true;
    // A binding attempt failed; cleared by what can make the next one succeed.
    bool m_BindingFailed = false;
    // Written by this Animator's evaluation job only.
    tarvolo::float4 m_DeltaPosition{0.0f, 0.0f, 0.0f, 0.0f};
    tarvolo::float4 m_DeltaRotation{0.0f, 0.0f, 0.0f, 1.0f};
};

void RegisterAnimatorClass();
