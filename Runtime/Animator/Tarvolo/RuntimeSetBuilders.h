#pragma once
// Create and destroy functions of an Animator's runtime records: the avatar side (constant when
// the Animator has none, memory, input, workspace, output), the controller side (controller
// memory, animation set memory, controller workspace with its leaf buffers) and the animation set
// shared by a controller's Animators. Every create takes the allocator its destroy is given; every
// destroy accepts null and frees sub-records first. Creators answer null when the allocator refuses
// and leave nothing behind.

#include "Runtime/Animator/Tarvolo/AnimationSet.h"
#include "Runtime/Animator/Tarvolo/AvatarConstant.h"
#include "Runtime/Animator/Tarvolo/Controller.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"

namespace tarvolo
{
namespace memory
{
class Allocator;
}

// Humanoid: a human whose skeleton has a node. Root motion: a root-motion bone index.
bool AvatarIsHumanoid(const AvatarConstant& avatar);
bool AvatarHasRootMotion(const AvatarConstant& avatar);

AvatarConstant* CreateAvatarConstant(Skeleton* skeleton, SkeletonPose* skeletonPose, SkeletonPose* defaultPose,
                                     Human* human, Skeleton* rootMotionSkeleton, SInt32 rootMotionBoneIndex,
                                     const xform& rootMotionBoneX, memory::Allocator& allocator);
// Frees the index arrays and the record; the linked skeletons and poses belong to their creator.
void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator);

AvatarMemory* CreateAvatarMemory(const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator);
AvatarInput* CreateAvatarInput(const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator);
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);
AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                 memory::Allocator& allocator);
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);

// Twice the most leaves any blend tree of a used state machine evaluates at once, 2 for none.
UInt32 ComputeBlendStateCapacity(const ControllerConstant& controller);
AnimationSet* CreateAnimationSet(const ControllerConstant& controller, UInt32 clipCount,
                                 memory::Allocator& allocator);
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator);

ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const AnimationSet& set, const ValueArrayConstant* values,
                                         memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);

// Mode 1 sizes each clip memory by the curves its binding entry needs, any other mode by all of
// the clip's curves.
AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, UInt32 mode, memory::Allocator& allocator);
void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator);

// The pointer arrays and weights only; the controller workspace fills the slots.
LeafBuffers* CreateLeafBuffers(UInt32 capacity, bool motion, bool humanoid, memory::Allocator& allocator);
void DestroyLeafBuffers(LeafBuffers* buffers, memory::Allocator& allocator);

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                               const AnimationSet& set, const ValueArrayConstant* values,
                                               memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);
} // namespace tarvolo
