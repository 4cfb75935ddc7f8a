// One clip posed onto an Animator's object outside its playback: the clip plays as the only state
// of a one-layer controller built for it in the sampling allocator, so that humanoid clips are
// retargeted onto the object's own avatar. The regular evaluation set is never touched.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/Tarvolo/AnimationSet.h"
#include "Runtime/Animator/Tarvolo/BodyOutput.h"
#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/HumanSkeleton.h"
#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/OneLayerController.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Animator/Tarvolo/StateLeafEvaluation.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"

namespace
{
// Every change bit but the sign bit.
constexpr UInt32 kAllChanges = 0x7FFFFFFFu;

// A humanoid's neutral pose (identity root, every muscle 0, goals unweighted) on its skeleton.
void WriteNeutralPose(const AnimatorEvaluationSet& set, Transform& root)
{
    // The pose passes through three stages: human pose to body skeleton, body skeleton to the
    // avatar's skeleton, and that skeleton to the transforms. Each stage reads what the one before
    // left in the output or workspace, so their order is fixed.
    const tarvolo::AvatarConstant& avatar = *set.avatarConstant;
    tarvolo::AvatarWorkspace& workspace = *set.avatarWorkspace;
    tarvolo::AvatarOutput& output = *set.avatarOutput;
    // Without these buffers the skeleton cannot be solved, and the object is left as it is.
    if (!output.m_HumanPoseOutput || !workspace.m_BodySkeletonPoseWs || !workspace.m_BodySkeletonPoseWsA)
        return;
    tarvolo::HumanPose neutral;
    tarvolo::HumanPoseToSkeletonPose(*avatar.m_Human, neutral, nullptr, tarvolo::xform(), *output.m_HumanPoseOutput,
                                     *workspace.m_BodySkeletonPoseWs, *workspace.m_BodySkeletonPoseWsA);
    tarvolo::WriteHumanSkeletonToAvatar(avatar, *set.avatarInput, output, *set.avatarMemory, workspace, nullptr);
    if (output.m_SkeletonPoseOutput)
        AnimatorBindings::WriteSkeletonPose(set.avatarBindings, *output.m_SkeletonPoseOutput);
    // The notification follows the writes, so that listeners see the new transforms.
    AnimatorBindings::SendTransformChanged(root, set.avatarBindings, false, kAllChanges);
}
} // namespace

// Poses the object with the clip at the given time. The result is 1 when the clip's values were
// written and 0 otherwise, including the case where a humanoid was given its neutral pose in place
// of a clip without data. The sampling set is filled in two steps, the avatar side first and the
// controller side once a controller exists for the clip.
int Animator::SampleClipWithBindings(AnimationClip& clip, float time)
{
    if (!clip.IsAnimatorClip())
        return 0;
    ReleaseBindingAllocator();
    tarvolo::memory::Allocator& allocator = m_SamplingAllocator;
    AnimatorEvaluationSet& set = m_SamplingSet;
    Corva::GameObject* gameObject = GetGameObject();
    Transform* root = gameObject ? gameObject->GetTransform() : nullptr;
    if (!root || !BuildAvatarSide(set, allocator, false))
        return 0;
    const bool human = tarvolo::AvatarIsHumanoid(*set.avatarConstant);

    const tarvolo::ClipMuscleConstant* muscle = clip.GetRuntimeMuscleClip();
    // A clip can be of the animator kind and still hold no muscle data. A humanoid then shows its
    // neutral pose, while another object keeps its present one. This is decided before a
    // controller is built, as there would be nothing for it to play.
    if (!muscle || muscle->m_Clip.IsNull())
    {
        if (human)
            WriteNeutralPose(set, *root);
        return 0;
    }

    // The single clip sits at index 0, which is where the one state of the controller looks for it
    // and where its record is read below.
    std::vector<PPtr<AnimationClip>> clips = {PPtr<AnimationClip>(&clip)};
    const UInt32 id = tarvolo::CRC32String(clip.GetName());
    const tarvolo::ControllerConstant* controller =
        tarvolo::CreateOneLayerController(&id, 1, nullptr, nullptr, allocator);
    // A controller that could not be made leaves the bindings null, so one test below covers both
    // failures.
    AnimationSetBindings* bindings = controller ? CreateAnimationSetBindings(controller, clips, allocator) : nullptr;
    // Every curve of the clip is written, constant or not: the scene need not show its values.
    if (!bindings || !BuildControllerSide(set, allocator, controller, bindings, false))
        return 0;

    // These references are taken after both sides of the set were built, since they reach into
    // data that the controller side needs to have in place.
    const tarvolo::AnimationSet& animationSet = *bindings->animationSet;
    tarvolo::AnimationSetMemory& setMemory = *set.animationSetMemory;
    tarvolo::ControllerWorkspace& workspace = *set.avatarWorkspace->m_ControllerWorkspace;
    tarvolo::AvatarOutput& output = *set.avatarOutput;
    const tarvolo::AnimationSetClip& record = animationSet.m_ClipConstant[0];
    tarvolo::ClipMemory* clipMemory = setMemory.m_ClipCount ? setMemory.m_ClipMemory[0] : nullptr;
    // A record without a clip, or an output buffer that is absent, ends the call before a
    // transform or property has been written.
    if (!record.m_Clip || !clipMemory || !setMemory.m_ClipOutput || !output.m_DynamicValuesOutput)
        return 0;

    // The clip's curves at the time as given, then its values in the output.
    tarvolo::ClipInput sampleInput;
    // This time is in the clip's own seconds and is neither wrapped nor clamped here, unlike the
    // normalised time the muscle evaluation takes further down.
    sampleInput.time = time;
    tarvolo::ClipOutput sampleOutput;
    sampleOutput.values = setMemory.m_ClipOutput;
    tarvolo::SampleClip(*record.m_Clip->m_Clip, sampleInput, *clipMemory, sampleOutput);
    // The leaf mask is zeroed before the scatter that takes it, so that no bit from earlier use
    // carries into this clip's values.
    tarvolo::SetValueArrayMask(workspace.m_LeafMask, 0);
    tarvolo::ScatterClipValues(*set.genericBindings->bindingData->defaultValues, record, setMemory.m_ClipOutput,
                               animationSet.m_ClipPPtrElementSize, *output.m_DynamicValuesOutput, *workspace.m_LeafMask);

    // Human curves need a further path: the sampled values become a human pose, and that pose is
    // solved on this object's avatar. It reads the clip output filled above, so the sampling has
    // to come first.
    if (human && output.m_HumanPoseOutput && output.m_HumanPoseBaseOutput && output.m_MotionOutput)
    {
        const float length = record.m_Clip->m_StopTime - record.m_Clip->m_StartTime;
        tarvolo::ClipMuscleInput input;
        // Muscle evaluation takes time as a fraction of the clip. With a start of 1, a stop of 3
        // and a time of 2, the input is (2 - 1) / 2 = 0.5. A clip of no length uses 0 and so
        // avoids dividing by zero.
        input.time = length > 0.0f ? (time - record.m_Clip->m_StartTime) / length : 0.0f;
        // Equal times mean that no time passes between the previous and the current sample: this
        // is a single pose, not a playback step.
        input.previousTime = input.time;
        input.targetIndex = 0;
        input.targetTime = 1.0f;
        tarvolo::EvaluateMuscleClip(*record.m_Clip, input, setMemory.m_ClipOutput, *output.m_MotionOutput,
                                    *output.m_HumanPoseOutput, *clipMemory);
        // The retargeting gets the whole output, base pose included, so the base is set to the
        // pose just evaluated before the call. Otherwise it would hold something other than this
        // sample.
        tarvolo::CopyHumanPose(*output.m_HumanPoseBaseOutput, *output.m_HumanPoseOutput, false);
        tarvolo::RetargetHumanPose(*set.avatarConstant, *set.avatarInput, output, *set.avatarMemory,
                                   *set.avatarWorkspace, controller);
        tarvolo::WriteHumanSkeletonToAvatar(*set.avatarConstant, *set.avatarInput, output, *set.avatarMemory,
                                            *set.avatarWorkspace, controller);
    }

    // The skeleton goes out before the bound transforms. Where a generic curve drives a transform
    // that the skeleton also covers, the curve's value is written last and stands.
    if (human && output.m_SkeletonPoseOutput)
        AnimatorBindings::WriteSkeletonPose(set.avatarBindings, *output.m_SkeletonPoseOutput);
    AnimatorBindings::WriteBoundTransforms(set.genericBindings, *output.m_DynamicValuesOutput, nullptr);
    // One notification covers both binding sets, which is why it waits until the skeleton and the
    // bound transforms are written. Float and object reference properties follow from the same
    // dynamic values.
    AnimatorBindings::NotifyTransformChanges(*root, set.genericBindings, set.avatarBindings, false);
    AnimatorBindings::SetGenericFloatValues(set.genericBindings, *output.m_DynamicValuesOutput);
    AnimatorBindings::SetGenericPPtrValues(set.genericBindings, *output.m_DynamicValuesOutput);
    return 1;
}
