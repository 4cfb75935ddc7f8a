#pragma once
// A controller's bindings merged over all of its clips: one value slot per animated property,
// per clip the maps from those slots to the clip's curves, and the transform curves that hold one
// constant value in every clip listed after the varying ones with their values. Built once per
// controller from its allocator and shared by every Animator that plays it.

#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Modules/AnimationBindingRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"

class AnimationClip;
namespace tarvolo
{
struct AnimationSet;
struct ControllerConstant;
namespace memory
{
class Allocator;
}
} // namespace tarvolo

// A transform binding of the set: the path hash and the channel (1 position, 2 rotation, 3 scale).
struct AnimationSetTransformBinding
{
    UInt32 path = 0;
    UInt32 bindType = 0;
};

struct AnimationSetBindings
{
    UInt32 floatBindingCount = 0;
    GenericBinding* floatBindings = nullptr;
    UInt32 referenceBindingCount = 0;
    GenericBinding* referenceBindings = nullptr;
    // The leading transform bindings whose curves vary in some clip.
    UInt32 animatedTransformCount = 0;
    UInt32 transformBindingCount = 0;
    AnimationSetTransformBinding* transformBindings = nullptr;
    // Three floats per constant position or scale, four per rotation, in binding order.
    UInt32 constantValueCount = 0;
    float* constantValues = nullptr;
    tarvolo::AnimationSet* animationSet = nullptr;
};

// Null when the controller constant is null or the allocator refuses.
AnimationSetBindings* CreateAnimationSetBindings(const tarvolo::ControllerConstant* controller,
                                                 const std::vector<PPtr<AnimationClip>>& clips,
                                                 tarvolo::memory::Allocator& allocator);
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, tarvolo::memory::Allocator& allocator);

// Humanoid muscle values on the Animator: read by the human pose, never given a slot.
bool IsAnimatorMuscleBinding(const GenericBinding& binding);
// Floats per curve of a transform channel: 4 for rotations, 3 for positions and scales, else 1.
UInt32 GetBindingComponentCount(UInt32 channel);
