#pragma once
// An Animator's per-frame evaluation, second half (body output): the human pose retargeted onto the
// human skeleton, the feet stabilisation (a planted foot follows its goal no faster than the foot
// and the root move), the human IK, and the human skeleton and the generically animated nodes
// written into the avatar's output pose. Each step writes only its own Animator's records.

#include "Runtime/Animator/Tarvolo/AvatarConstant.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"

namespace tarvolo
{
// The output human pose (with the base pose, and the layered pose when the controller has two or
// more layers) retargeted into the workspace's human skeleton pose 0, then the feet stabilised when
// some active state asks for IK on the feet. Nothing without a controller constant or for a generic
// avatar.
void RetargetHumanPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                       AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);

// One foot (left or right) of a humanoid: its stored transform moves towards its goal of the output
// human pose by the allowed speeds, then the goal takes the stored transform and the feet spacing.
// A delta time of 0 leaves the stored foot as it is.
void StabilizeFoot(bool left, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                   AvatarWorkspace& workspace, AvatarOutput& output);

// After the scripts' IK callbacks: the human IK solved on the retargeted pose when any goal or the
// look-at is weighted; the feet goals become the stored feet and every IK weight is consumed.
// Nothing without a controller constant or for a generic avatar.
void SolveHumanIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                  AvatarWorkspace& workspace, const ControllerConstant* controller);

// The retargeted human skeleton (pose 0) with the limbs' twist distributed, placed into the avatar's
// output skeleton pose: the output starts at the rest pose with node 0 at m_AvatarX, the hips are
// re-expressed under the avatar node carrying the human root, and every mapped human node takes its
// transform. Humanoid avatars only; the controller constant may be null (the neutral pose road).
void WriteHumanSkeletonToAvatar(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                                AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);

// Every node from firstNode on takes its bound position, rotation and scale values (the map's three
// indices per node) or, unbound, the rest pose's; nodes the human reverse map gives a human node
// (entry not -1) are left to the human skeleton. humanReverseMap may be null.
void WriteGenericValuesToSkeleton(const Skeleton& skeleton, const SkeletonPose& restPose, const ValueArray& values,
                                  const SInt32* skeletonValueMap, SkeletonPose& output, const SInt32* humanReverseMap,
                                  UInt32 firstNode);
} // namespace tarvolo
