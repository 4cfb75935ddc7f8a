#pragma once
// An Animator's per-frame evaluation, first half: the controller's state machines advanced once, every
// layer evaluated and blended into the Animator's output values, motion and human poses, and for
// humanoids the feet pivot and the predicted avatar root. Runs in the Animator's evaluation job: it
// writes only that Animator's records and allocates nothing.

#include "Runtime/Animator/Tarvolo/AnimationSet.h"
#include "Runtime/Animator/Tarvolo/AvatarConstant.h"
#include "Runtime/Animator/Tarvolo/Controller.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"

namespace tarvolo
{
// Nothing for a null controller constant.
void ControllerStep(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller,
                    const AnimationSet* set);
void EvaluateLayers(const ControllerBindingData& binding, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& setMemory);
// One layer's motion and human pose over the avatar's (layer 0 copies).
void BlendLayerMotion(const MotionOutput& layerMotion, UInt32 layerIndex, float weight, bool additive,
                      MotionOutput& avatarMotion, bool layerRootMotion, bool humanoid, const HumanPoseMask& bodyMask);
void BlendLayerHumanPose(const Human& human, const HumanPose& layerPose, const HumanPoseMask& bodyMask,
                         UInt32 layerIndex, float weight, bool additive, HumanPose& pose, HumanPose& basePose);
// m_AvatarX = m_AvatarX x the motion's m_DX (its translation scaled by the human's scale); nothing
// for an avatar neither humanoid nor with a root-motion bone.
void AccumulateAvatarRoot(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                          AvatarMemory& memory, AvatarWorkspace& workspace);
} // namespace tarvolo
