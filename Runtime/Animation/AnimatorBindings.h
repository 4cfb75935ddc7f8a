#pragma once
// What an Animator's evaluation is written into: the avatar transform bindings (the Transform of
// each skeleton node, or the root's direct children that take world poses when the hierarchy is
// optimised away) and the controller binding set (a bound target per transform, float and
// object-reference binding of the controller's animation set bindings, the default values read
// from the scene and the map from skeleton nodes to value slots). Both live in the Animator's
// allocator; every bound object carries a destroy callback that zeroes what refers to it, so a
// destroyed child is skipped by every writer.
//
// Sets are built and destroyed on the main thread. WriteSkeletonPose and WriteBoundTransforms
// write local values in place and send nothing, so they touch only the set's own transforms; the
// others send messages or write script fields and belong to the main thread.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Modules/AnimationBindingRegistry.h"

class Transform;
struct AnimationSetBindings;
namespace tarvolo
{
struct AnimationSet;
struct AnimationSetClip;
struct AvatarConstant;
struct ControllerConstant;
struct SkeletonPose;
struct ValueArray;
struct ValueArrayConstant;
struct ValueArrayMask;
namespace memory
{
class Allocator;
}
} // namespace tarvolo

// A direct child of the avatar root that takes the world pose of a skeleton node.
struct ExposedTransform
{
    Transform* transform = nullptr;
    SInt32 skeletonIndex = -1;
    SInt32 poseIndex = -1;
};

struct AvatarTransformBindings
{
    // Skeleton nodes (0 without a skeleton), each with its Transform or null.
    UInt32 nodeCount = 0;
    Transform** transformPerNode = nullptr;
    // 3 (position and rotation) when some node has a transform.
    UInt32 changeMask = 0;
    UInt32 exposedCount = 0;
    ExposedTransform* exposed = nullptr;
};

struct ControllerBindingData
{
    // The animation set's value constant without the trimmed constant transform values.
    tarvolo::ValueArrayConstant* valueConstant = nullptr;
    tarvolo::ValueArray* defaultValues = nullptr;
    // Three value indices (position, rotation, scale) per avatar skeleton node, -1 when unbound;
    // null without a skeleton.
    UInt32 skeletonNodeCount = 0;
    SInt32* skeletonValueMap = nullptr;
    // Per controller layer: its mask lets through the avatar's root-motion node.
    UInt32 layerCount = 0;
    UInt8* rootMotionLayerFlags = nullptr;
    const tarvolo::AvatarConstant* avatarConstant = nullptr;
    const tarvolo::ControllerConstant* controllerConstant = nullptr;
    const tarvolo::AnimationSet* animationSet = nullptr;
};

struct ControllerBindingSet
{
    // Transform bindings kept after trimming: kind = channel (1 position, 2 rotation, 3 scale),
    // targetObject = the Transform or null.
    UInt32 transformCount = 0;
    BoundGenericValue* transforms = nullptr;
    // Unbound entries have kind 0.
    UInt32 floatCount = 0;
    BoundGenericValue* floats = nullptr;
    UInt32 referenceCount = 0;
    BoundGenericValue* references = nullptr;
    // The same targets by channel and value slot, for the writers: positionTargets[k] takes
    // position value k (then the rotations and the scales, one array in that order); null where
    // the binding found nothing or its target was destroyed.
    Transform** channelTargets[3] = {nullptr, nullptr, nullptr};
    UInt32 channelTargetCount[3] = {0, 0, 0};
    // The change flags to send after writing (0 without a transform hierarchy).
    UInt32 changeMask = 0;
    ControllerBindingData* bindingData = nullptr;
    // Every constant transform curve already shows in the scene: only the varying ones are kept.
    UInt8 defaultsOnly = 0;
    // The root's own bindings among those of their channel, -1 when none.
    SInt32 rootPositionIndex = -1;
    SInt32 rootRotationIndex = -1;
    SInt32 rootScaleIndex = -1;
};

namespace AnimatorBindings
{
// With a transform hierarchy: the Transforms of the human bones and of the first bone's ancestors.
AvatarTransformBindings* CreateAvatarTransformBindings(Transform& root, const tarvolo::AvatarConstant& avatar,
                                                       tarvolo::memory::Allocator& allocator);
// Without one: the root's direct children named in the avatar, with the pose they take.
AvatarTransformBindings* CreateExposedTransformBindings(Transform& root, const tarvolo::AvatarConstant& avatar,
                                                        tarvolo::memory::Allocator& allocator);
void DestroyAvatarTransformBindings(AvatarTransformBindings* set, tarvolo::memory::Allocator& allocator);

// Null when the allocator refuses.
ControllerBindingSet* CreateControllerBindingSet(const AnimationSetBindings& bindings, Transform& root,
                                                 const tarvolo::AvatarConstant& avatar,
                                                 const tarvolo::ControllerConstant& controller,
                                                 bool allowConstantTrimming, tarvolo::memory::Allocator& allocator);
// Transform values keep their slots (the skeleton pose is made of them) but bind no Transform;
// floats and references are found through the skeleton nodes.
ControllerBindingSet* CreateOptimizedControllerBindingSet(const AnimationSetBindings& bindings, Transform& root,
                                                          const tarvolo::AvatarConstant& avatar,
                                                          const tarvolo::ControllerConstant& controller,
                                                          bool allowConstantTrimming,
                                                          tarvolo::memory::Allocator& allocator);
void DestroyControllerBindingSet(ControllerBindingSet* set, tarvolo::memory::Allocator& allocator);

// The destroy callbacks off every bound object (before the allocator holding the set is reset).
void UnregisterAvatarCallbacks(AvatarTransformBindings* set);
void UnregisterControllerCallbacks(ControllerBindingSet* set);

// Nodes 1 on (the root is never written): local position and normalised rotation.
void WriteSkeletonPose(const AvatarTransformBindings* set, const tarvolo::SkeletonPose& pose);
// World position and rotation of each exposed transform (sends its change).
void WriteExposedTransforms(const AvatarTransformBindings* set, const tarvolo::SkeletonPose& globalPose);
// Every bound transform but the excluded one, from the values; nothing is sent.
void WriteBoundTransforms(const ControllerBindingSet* set, const tarvolo::ValueArray& values, Transform* excluded);
// The same from the samples of a clip playing alone (curves, by curve index), as the output's
// values would have been scattered from them: the default (defaults has the output's layout) where
// the clip has no curve or the layer's mask (null: none) stops it.
void WriteBoundTransformsFromClip(const ControllerBindingSet* set, const tarvolo::ValueArray& defaults,
                                  const tarvolo::AnimationSetClip& clip, const float* curves,
                                  const tarvolo::ValueArrayMask* mask, Transform* excluded);
// The root's own channels, then its change.
void WriteRootTransform(const ControllerBindingSet* set, const tarvolo::ValueArray& values, Transform& root);
// Bound floats in order, each direct-field object told once after its run of fields.
void SetGenericFloatValues(const ControllerBindingSet* set, const tarvolo::ValueArray& values);
void SetGenericPPtrValues(const ControllerBindingSet* set, const tarvolo::ValueArray& values);
// mask & the set's mask, to the root or (perChild) to each of its direct children.
void SendTransformChanged(Transform& root, const AvatarTransformBindings* set, bool perChild, UInt32 mask);
// The controller set's flags, then the avatar set's remaining ones: no flag twice.
void NotifyTransformChanges(Transform& root, const ControllerBindingSet* controllerSet,
                            const AvatarTransformBindings* avatarSet, bool perChild);
} // namespace AnimatorBindings

namespace TransformBinding
{
// The root has a position, rotation or scale binding of its own.
bool HasAnyCurve(const ControllerBindingSet& set);
} // namespace TransformBinding
