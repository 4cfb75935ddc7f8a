#pragma once
// The default contents of the evaluation records, shared by the runtime set builders, the
// controller constant builders and the default-value reader, and the move of an avatar's pose into
// a value array through the skeleton value map.

#include <cstddef>

#include "Runtime/Animator/Tarvolo/Controller.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"
#include "Runtime/Animator/Tarvolo/Skeleton.h"

namespace tarvolo
{
namespace memory
{
class Allocator;
}

// Each answers null when the allocator refuses.
AvatarInput* NewAvatarInput(memory::Allocator& allocator, size_t alignment);
AvatarMemory* NewAvatarMemory(memory::Allocator& allocator, size_t alignment);
// Everything zero but m_IKPass; the layer builder sets the indices afterwards.
LayerConstant* NewLayerConstant(memory::Allocator& allocator, size_t alignment);
// Null for count 0 without asking the allocator.
EvaluatedClip* NewEvaluatedClips(memory::Allocator& allocator, UInt32 count, size_t alignment);
MotionOutput* InitMotionOutput(MotionOutput* output);

// Per node of the skeleton, three indices (position, rotation, scale) into the value array's
// typed arrays; -1 skips that component.
void SkeletonPoseToValues(const Skeleton& skeleton, const SkeletonPose& pose, const SInt32* skeletonValueMap,
                          ValueArray& values);
} // namespace tarvolo
