/*
 * Binds the value slots of an animation set and the nodes of an avatar skeleton to the transforms
 * and component fields under a root, then writes evaluated values through those bindings.
 * CreateSet lists the hierarchy by path hash, resolves each binding against that list, builds the
 * value layout and defaults, and registers destroy callbacks. Slots are positional, so an entry
 * whose object dies is cleared in place and never removed. The writers that store through field
 * addresses send no change message, apart from WriteRootTransform; NotifyTransformChanges or
 * SendTransformChanged has to follow them.
 */
#include "Runtime/Animation/AnimatorBindings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animator/Tarvolo/AnimationSet.h"
#include "Runtime/Animator/Tarvolo/AvatarConstant.h"
#include "Runtime/Animator/Tarvolo/Controller.h"
#include "Runtime/Animator/Tarvolo/EvaluationRecords.h"
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/Values.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
// Constant curves within this of the scene need no writing.
constexpr float kTrimTolerance = 1e-5f;

// One transform as BuildPathList saw it. The list is a snapshot that lives only while a set is
// being created, so a later rename or reparenting does not reach a finished set.
struct PathRecord
{
    UInt32 hash;
    Transform* transform;
    // Index in the table chosen by IndexSource, or -1 when that table has no entry for the path.
    SInt32 skeletonIndex;
};

// Selects the avatar table a path hash is looked up in. Both results are used as skeleton node
// numbers: CreateSet compares an index from the name array with one from the skeleton, so entry n
// of the name array has to describe node n.
enum class IndexSource
{
    kSkeletonIDs,
    kNameIDs,
};

// Linear scan in which the first match wins. A missing ID array ends the loop at once and gives
// -1, the same answer as an unknown hash.
SInt32 FindNameIndex(const tarvolo::AvatarConstant& avatar, UInt32 hash)
{
    const UInt32* ids = avatar.m_SkeletonNameIDArray.Get();
    for (UInt32 i = 0; ids && i < avatar.m_SkeletonNameIDCount; ++i)
        if (ids[i] == hash)
            return (SInt32)i;
    return -1;
}

SInt32 FindSkeletonIndex(const tarvolo::AvatarConstant& avatar, UInt32 hash)
{
    const tarvolo::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    return skeleton ? tarvolo::FindIndexByID(*skeleton, hash) : -1;
}

// Every transform at and below the root, depth first, with its path hash and skeleton index.
std::vector<PathRecord> BuildPathList(Transform& root, const tarvolo::AvatarConstant& avatar, IndexSource source)
{
    std::vector<PathRecord> list;
    struct Pending
    {
        Transform* transform;
        UInt32 state;
    };
    // A child's hash continues from its parent's unfinished CRC state, so the stack carries that
    // state and only the record gets the finished value. No path string is ever built.
    std::vector<Pending> pending{{&root, tarvolo::kCRC32EmptyState}};
    while (!pending.empty())
    {
        const Pending next = pending.back();
        pending.pop_back();
        const UInt32 hash = tarvolo::FinishCRC32(next.state);
        const SInt32 index =
            source == IndexSource::kSkeletonIDs ? FindSkeletonIndex(avatar, hash) : FindNameIndex(avatar, hash);
        list.push_back({hash, next.transform, index});
        // Children are pushed last to first so that child 0 is popped next. With children A and B
        // the list reads A, everything below A, then B; the first-match lookups depend on this
        // order when paths repeat.
        for (int i = next.transform->GetChildCount() - 1; i >= 0; --i)
            if (Transform* child = next.transform->GetChild(i))
            {
                const char* name = child->GetName();
                const size_t length = name ? std::strlen(name) : 0;
                pending.push_back({child, tarvolo::CRC32AppendString(next.state, name ? name : "", length)});
            }
    }
    return list;
}

// Returns the first record with the hash. Of two siblings with the same name, the earlier child
// therefore takes every binding of that path and the later one gets none.
const PathRecord* FindByHash(const std::vector<PathRecord>& list, UInt32 hash)
{
    for (const PathRecord& record : list)
        if (record.hash == hash)
            return &record;
    return nullptr;
}

const PathRecord* FindBySkeletonIndex(const std::vector<PathRecord>& list, SInt32 index)
{
    // Records the avatar does not know carry -1, so a failed lookup passed in as -1 would
    // otherwise match the first of them.
    if (index < 0)
        return nullptr;
    for (const PathRecord& record : list)
        if (record.skeletonIndex == index)
            return &record;
    return nullptr;
}

// A zero rotation has no direction: it stays the identity rather than becoming NaN.
Quaternionf NormalizedRotation(const tarvolo::float4& q)
{
    const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // The negated comparison also sends a NaN length to the identity, which a plain test for zero
    // would let through to the division.
    if (!(lengthSquared > 0.0f))
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    tarvolo::float4 out;
    tarvolo::math::Store(out, tarvolo::math::Normalize4(tarvolo::math::Load(q)));
    return Quaternionf(out.x, out.y, out.z, out.w);
}

// Serves scales as well as positions. The fourth component is dropped, so callers may leave
// anything in it.
Vector3f Position(const tarvolo::float4& v)
{
    return Vector3f(v.x, v.y, v.z);
}

// Channel by channel over the targets by value slot: each field of a transform is written once
// whatever the order, and the short arrays read far fewer cache lines than the records. value(c, k)
// gives slot k of channel c (0 position, 1 rotation, 2 scale); layout gives the slot counts.
template <class Value>
void WriteTransformChannels(const ControllerBindingSet& set, const tarvolo::ValueArray& layout, Transform* excluded,
                            Value&& value)
{
    // Both limits hold: 10 target slots against a layout of 8 positions write slots 0 to 7. A null
    // target is a binding that found no transform or lost it, and it still uses up its slot. A
    // null excluded transform excludes nothing.
    const UInt32 positions = std::min(set.channelTargetCount[0], layout.m_PositionCount);
    Transform* const* targets = set.channelTargets[0];
    for (UInt32 k = 0; k < positions; ++k)
        if (Transform* transform = targets[k]; transform && transform != excluded)
            *transform->GetLocalPositionAddress() = Position(value(0, k));
    const UInt32 rotations = std::min(set.channelTargetCount[1], layout.m_QuaternionCount);
    targets = set.channelTargets[1];
    for (UInt32 k = 0; k < rotations; ++k)
        if (Transform* transform = targets[k]; transform && transform != excluded)
            *transform->GetLocalRotationAddress() = NormalizedRotation(value(1, k));
    const UInt32 scales = std::min(set.channelTargetCount[2], layout.m_ScaleCount);
    targets = set.channelTargets[2];
    for (UInt32 k = 0; k < scales; ++k)
        if (Transform* transform = targets[k]; transform && transform != excluded)
        {
            *transform->GetLocalScaleAddress() = Position(value(2, k));
            // The scale was stored through its address, so the kind that depends on it has to be
            // refreshed here.
            transform->UpdateScaleKind();
        }
}

void AvatarSetEvent(void* userData, Object* object, int eventKind)
{
    if (eventKind != kObjectEventDestroyed)
        return;
    AvatarTransformBindings& set = *static_cast<AvatarTransformBindings*>(userData);
    // The position in this array is the skeleton node number, so the entry is nulled in place;
    // WriteSkeletonPose passes over null entries.
    for (UInt32 i = 0; i < set.nodeCount; ++i)
        if (set.transformPerNode[i] == object)
            set.transformPerNode[i] = nullptr;
    for (UInt32 i = 0; i < set.exposedCount; ++i)
        if (set.exposed[i].transform == object)
            set.exposed[i].transform = nullptr;
}

// Puts the whole record back to its default instead of clearing only the target, because the kind
// decides whether the value setters touch it. The array keeps its length, so the records behind it
// stay on their value slots.
void ZeroRecordsOf(BoundGenericValue* records, UInt32 count, Object* object)
{
    for (UInt32 i = 0; i < count; ++i)
        if (records[i].targetObject == object)
            records[i] = BoundGenericValue();
}

void ControllerSetEvent(void* userData, Object* object, int eventKind)
{
    if (eventKind != kObjectEventDestroyed)
        return;
    ControllerBindingSet& set = *static_cast<ControllerBindingSet*>(userData);
    // A transform record keeps its channel: the writers count every binding of a channel to find
    // the value slots of the ones after it.
    for (UInt32 i = 0; i < set.transformCount; ++i)
        if (set.transforms[i].targetObject == object)
            set.transforms[i].targetObject = nullptr;
    // The channel arrays hold the same pointers a second time. WriteTransformChannels reads these
    // and not the records, so clearing the records alone would leave it writing to a destroyed
    // transform.
    for (int c = 0; c < 3; ++c)
        for (UInt32 k = 0; k < set.channelTargetCount[c]; ++k)
            if (set.channelTargets[c][k] == object)
                set.channelTargets[c][k] = nullptr;
    ZeroRecordsOf(set.floats, set.floatCount, object);
    ZeroRecordsOf(set.references, set.referenceCount, object);
}

// One object often has several bindings, such as position, rotation and scale of one transform.
// The check keeps it to one callback per set, and that one call clears every entry of the object.
void Register(Object* object, ObjectEventCallback callback, void* set)
{
    if (object && !HasEventCallback(*object, callback, set))
        AddEventCallback(*object, callback, set);
}

// Called once per binding, so it can run again for an object whose callback the first call already
// removed.
void Unregister(Object* object, ObjectEventCallback callback, void* set)
{
    if (object)
        RemoveEventCallback(*object, callback, set);
}

void RegisterControllerCallbacks(ControllerBindingSet& set)
{
    for (UInt32 i = 0; i < set.transformCount; ++i)
        Register(set.transforms[i].targetObject, &ControllerSetEvent, &set);
    for (UInt32 i = 0; i < set.floatCount; ++i)
        Register(set.floats[i].targetObject, &ControllerSetEvent, &set);
    for (UInt32 i = 0; i < set.referenceCount; ++i)
        Register(set.references[i].targetObject, &ControllerSetEvent, &set);
}

// The current value of one component of a constant transform binding, or false when there is
// nothing to compare with.
struct CurrentTransformValue
{
    // Components in x, y, z, w order. TrimmedTransformCount compares only as many as the binding
    // type has, so the fourth one counts for rotations alone.
    float values[4];
};

// The channel here is the bind type: 1 position, 2 rotation, 3 scale. That is one more than the
// channel number in WriteTransformChannels and channelTargets, which start at 0. Other bind types
// return false and leave out unset.
bool CurrentFromTransform(const Transform& transform, UInt32 channel, CurrentTransformValue& out)
{
    switch (channel)
    {
    case 1:
    {
        const Vector3f& p = transform.GetLocalPosition();
        out = {{p.x, p.y, p.z, 0.0f}};
        return true;
    }
    case 2:
    {
        const Quaternionf& q = transform.GetLocalRotation();
        out = {{q.x, q.y, q.z, q.w}};
        return true;
    }
    case 3:
    {
        const Vector3f& s = transform.GetLocalScale();
        out = {{s.x, s.y, s.z, 0.0f}};
        return true;
    }
    default: return false;
    }
}

// The counterpart for a set built without a hierarchy: the avatar's stored pose stands in for the
// scene, and the path is resolved to a skeleton node instead of a transform.
bool CurrentFromPose(const tarvolo::AvatarConstant& avatar, UInt32 path, UInt32 channel, CurrentTransformValue& out)
{
    const tarvolo::SkeletonPose* pose = avatar.m_AvatarSkeletonPose.Get();
    const SInt32 node = FindSkeletonIndex(avatar, path);
    if (!pose || node < 0 || (UInt32)node >= pose->m_Count || pose->m_X.IsNull())
        return false;
    const tarvolo::xform& x = pose->m_X[(UInt32)node];
    // A channel other than 1 or 2 picks the scale here. Only the return value below rejects those
    // outside 1 to 3, so out means nothing after a false.
    const tarvolo::float4& v = channel == 1 ? x.t : channel == 2 ? x.q : x.s;
    out = {{v.x, v.y, v.z, v.w}};
    return channel >= 1 && channel <= 3;
}

// One past the last constant transform binding that differs from the scene, or the number of
// varying ones when none differs.
UInt32 TrimmedTransformCount(const AnimationSetBindings& bindings, const std::vector<const PathRecord*>& found,
                             const tarvolo::AvatarConstant& avatar, bool hierarchy)
{
    // Only a tail can be dropped, because slots are counted from the front. With 4 varying
    // bindings out of 10 and differences at 5 and 7, the result is 8: binding 6 stays although it
    // matches, and 8 and 9 go.
    UInt32 result = bindings.animatedTransformCount;
    UInt32 offset = 0;
    for (UInt32 i = bindings.animatedTransformCount; i < bindings.transformBindingCount; ++i)
    {
        const AnimationSetTransformBinding& binding = bindings.transformBindings[i];
        const UInt32 components = GetBindingComponentCount(binding.bindType);
        CurrentTransformValue current;
        // A binding whose transform or node is not found is not known and does not count as a
        // difference, so it can be trimmed with the tail.
        const bool known = hierarchy ? (found[i] && CurrentFromTransform(*found[i]->transform, binding.bindType, current))
                                     : CurrentFromPose(avatar, binding.path, binding.bindType, current);
        if (known && offset + components <= bindings.constantValueCount)
            for (UInt32 k = 0; k < components && k < 4; ++k)
                if (std::fabs(bindings.constantValues[offset + k] - current.values[k]) >= kTrimTolerance)
                {
                    result = i + 1;
                    break;
                }
        // The constant values are packed one binding after another, so the offset has to advance
        // for unknown bindings too. A position followed by a rotation puts the next binding at 3 +
        // 4 = 7.
        offset += components;
    }
    return result;
}

// True when the layer's mask gives the root motion node a weight above zero. A layer without a
// mask gives false.
bool LayerPassesRootMotion(const tarvolo::LayerConstant* layer, UInt32 rootMotionID)
{
    const tarvolo::SkeletonMask* mask = layer ? layer->m_SkeletonMask.Get() : nullptr;
    for (UInt32 e = 0; mask && e < mask->m_Count; ++e)
        if (mask->m_Data[e].m_Weight > 0.0f && mask->m_Data[e].m_PathHash == rootMotionID)
            return true;
    return false;
}

// Also runs on data that CreateSet filled only in part. The avatar, controller and animation set
// pointers are borrowed and are not released here.
void DestroyBindingData(ControllerBindingData* data, tarvolo::memory::Allocator& allocator)
{
    if (!data)
        return;
    tarvolo::DestroyValueArray(data->defaultValues, allocator);
    tarvolo::DestroyValueArrayConstant(data->valueConstant, allocator);
    allocator.Deallocate(data->skeletonValueMap);
    allocator.Deallocate(data->rootMotionLayerFlags);
    allocator.Deallocate(data);
}

// Fills the default of each slot with what the target holds now, so a slot that no clip drives
// writes back the existing value. Needs the bindings resolved, the value arrays created and,
// without a hierarchy, the skeleton value map filled.
void ReadDefaultValues(ControllerBindingSet& set, const AnimationSetBindings& bindings,
                       const tarvolo::ControllerConstant& controller, bool hierarchy)
{
    ControllerBindingData& data = *set.bindingData;
    tarvolo::ValueArray& defaults = *data.defaultValues;
    if (hierarchy)
    {
        UInt32 running[4] = {};
        for (UInt32 i = 0; i < set.transformCount; ++i)
        {
            const BoundGenericValue& bound = set.transforms[i];
            const UInt32 channel = bindings.transformBindings[i].bindType;
            if (channel < 1 || channel > 3)
                continue;
            // The slot is taken before the transform is checked. If the first position binding has
            // no transform, the second still reads into slot 1, which is where the writers look
            // for it.
            const UInt32 index = running[channel]++;
            const Transform* transform = static_cast<const Transform*>(bound.targetObject);
            CurrentTransformValue current;
            if (!transform || !CurrentFromTransform(*transform, channel, current))
                continue;
            const tarvolo::float4 value(current.values[0], current.values[1], current.values[2], current.values[3]);
            if (channel == 1 && index < defaults.m_PositionCount)
                defaults.m_PositionValues[index] = value;
            else if (channel == 2 && index < defaults.m_QuaternionCount)
                defaults.m_QuaternionValues[index] = value;
            else if (channel == 3 && index < defaults.m_ScaleCount)
                defaults.m_ScaleValues[index] = value;
        }
    }
    else if (const tarvolo::Skeleton* skeleton = data.avatarConstant->m_AvatarSkeleton.Get())
    {
        // The pose reaches the value slots through the skeleton value map; nodes whose entries are
        // -1 have no slot.
        if (const tarvolo::SkeletonPose* pose = data.avatarConstant->m_AvatarSkeletonPose.Get())
            tarvolo::SkeletonPoseToValues(*skeleton, *pose, data.skeletonValueMap, defaults);
    }
    // Float binding i owns float slot i. An unbound one keeps the value the array was created
    // with.
    for (UInt32 i = 0; i < set.floatCount && i < defaults.m_FloatCount; ++i)
        if (set.floats[i].kind != kUnboundGenericValue)
            defaults.m_FloatValues[i] = AnimationBinding::GetGenericFloatValue(set.floats[i]);
    for (UInt32 i = 0; i < set.referenceCount && i < defaults.m_IntCount; ++i)
        if (set.references[i].kind != kUnboundGenericValue)
            defaults.m_IntValues[i] = AnimationBinding::GetGenericPPtrValue(set.references[i]);
    // Controller parameters are copied after the bindings, through an index array that says where
    // each one goes. That array needs at least one entry per controller value, hence the count
    // check.
    const tarvolo::AnimationSet* animationSet = bindings.animationSet;
    // A set without values (no clip binds anything) has nothing for the parameters to go to.
    if (animationSet && animationSet->m_AdditionalIndexArray && data.valueConstant && !controller.m_Values.IsNull() &&
        !controller.m_DefaultValues.IsNull() && animationSet->m_AdditionalCount >= controller.m_Values->m_Count)
        tarvolo::CopyValueArrayByIndex(controller.m_Values.Get(), controller.m_DefaultValues.Get(), data.valueConstant,
                                       &defaults, animationSet->m_AdditionalIndexArray);
}

// Builds the whole set or returns null; each failure after the first allocation destroys what was
// made so far. With a hierarchy the transforms themselves are bound. Without one the transform
// targets stay empty, and only floats and references get objects, through the exposed children.
ControllerBindingSet* CreateSet(const AnimationSetBindings& bindings, Transform& root,
                                const tarvolo::AvatarConstant& avatar, const tarvolo::ControllerConstant& controller,
                                bool allowTrimming, tarvolo::memory::Allocator& allocator, bool hierarchy)
{
    const std::vector<PathRecord> list =
        BuildPathList(root, avatar, hierarchy ? IndexSource::kSkeletonIDs : IndexSource::kNameIDs);
    // With a hierarchy a binding's transform is found by its path; without one the binding's path
    // names a skeleton node and the exposed child named as that node takes it.
    auto findRecord = [&](UInt32 path) -> const PathRecord* {
        return hierarchy ? FindByHash(list, path) : FindBySkeletonIndex(list, FindSkeletonIndex(avatar, path));
    };
    // Resolved once, before anything is allocated, because trimming, binding and the skeleton
    // value map all use the result. The pointers refer into list, which must not change from here
    // on.
    std::vector<const PathRecord*> found(bindings.transformBindingCount, nullptr);
    for (UInt32 i = 0; i < bindings.transformBindingCount; ++i)
        found[i] = findRecord(bindings.transformBindings[i].path);

    ControllerBindingSet* set = allocator.Construct<ControllerBindingSet>();
    if (!set)
        return nullptr;
    set->transformCount = allowTrimming ? TrimmedTransformCount(bindings, found, avatar, hierarchy)
                                        : bindings.transformBindingCount;
    // Set when trimming left no constant binding, so only the varying ones remain in the set.
    set->defaultsOnly = allowTrimming && set->transformCount == bindings.animatedTransformCount ? 1 : 0;
    set->floatCount = bindings.floatBindingCount;
    set->referenceCount = bindings.referenceBindingCount;
    set->transforms = allocator.ConstructArray<BoundGenericValue>(set->transformCount);
    set->floats = allocator.ConstructArray<BoundGenericValue>(set->floatCount);
    set->references = allocator.ConstructArray<BoundGenericValue>(set->referenceCount);
    set->bindingData = allocator.Construct<ControllerBindingData>();
    // A null array is a failure only when its count is not zero; an empty set may have no arrays
    // at all.
    if ((set->transformCount && !set->transforms) || (set->floatCount && !set->floats) ||
        (set->referenceCount && !set->references) || !set->bindingData)
    {
        AnimatorBindings::DestroyControllerBindingSet(set, allocator);
        return nullptr;
    }

    // Transforms: every binding keeps its slot in its channel, found or not.
    SInt32 running[4] = {0, 0, 0, 0};
    // The running count per channel gives each binding its value slot. For rotation bindings on A,
    // the root and B, the root gets slot 1, and it does so even when A is not found, because the
    // count moves before the lookup result is tested.
    for (UInt32 i = 0; i < set->transformCount; ++i)
    {
        const UInt32 channel = bindings.transformBindings[i].bindType;
        BoundGenericValue& bound = set->transforms[i];
        bound.kind = (int)channel;
        const SInt32 index = channel <= 3 ? running[channel]++ : -1;
        if (!hierarchy || !found[i])
            continue;
        Transform* transform = found[i]->transform;
        bound.targetObject = transform;
        // The root's slots are remembered on their own so that WriteRootTransform can reach them
        // without a search.
        if (transform == &root)
        {
            if (channel == 1)
                set->rootPositionIndex = index;
            else if (channel == 2)
                set->rootRotationIndex = index;
            else if (channel == 3)
                set->rootScaleIndex = index;
        }
        // Only a binding with a transform adds to the mask, so a set that found none of its
        // transforms causes no change message from here.
        set->changeMask |= channel == 3 ? 11u : 3u;
    }
    // The writers' view: each channel's targets by value slot, in one block.
    const UInt32 slots = (UInt32)(running[1] + running[2] + running[3]);
    // One block for all three channels. With 5 positions, 4 rotations and 2 scales it has 11
    // pointers, and the channels start at 0, 5 and 9. Channel 0 points at the start even when it
    // is empty, which is what the release relies on.
    Transform** targets = allocator.ConstructArray<Transform*>(slots);
    if (slots && !targets)
    {
        AnimatorBindings::DestroyControllerBindingSet(set, allocator);
        return nullptr;
    }
    for (int c = 0; c < 3; ++c)
    {
        set->channelTargets[c] = targets;
        set->channelTargetCount[c] = (UInt32)running[c + 1];
        if (targets)
            targets += running[c + 1];
    }
    {
        SInt32 slot[4] = {0, 0, 0, 0};
        // Walks the records in the same order as the count above, so both passes give a binding
        // the same slot. Missing targets are stored as null to keep the later slots in place.
        for (UInt32 i = 0; i < set->transformCount; ++i)
        {
            const int channel = set->transforms[i].kind;
            if (channel >= 1 && channel <= 3)
                set->channelTargets[channel - 1][slot[channel]++] =
                    static_cast<Transform*>(set->transforms[i].targetObject);
        }
    }

    AnimationBindingRegistry* registry = GetAnimationBindingRegistry();
    for (UInt32 i = 0; registry && i < set->floatCount; ++i)
    {
        // The record is reset first, so a path without a transform leaves it at its default.
        set->floats[i] = BoundGenericValue();
        if (const PathRecord* record = findRecord(bindings.floatBindings[i].path))
            registry->BindGenericFloat(bindings.floatBindings[i], *record->transform, set->floats[i]);
    }
    for (UInt32 i = 0; registry && i < set->referenceCount; ++i)
    {
        set->references[i] = BoundGenericValue();
        if (const PathRecord* record = findRecord(bindings.referenceBindings[i].path))
            registry->BindGenericPPtr(bindings.referenceBindings[i], *record->transform, set->references[i]);
    }

    // The binding data.
    ControllerBindingData& data = *set->bindingData;
    // These three are borrowed: the avatar, the controller and the animation set have to outlive
    // the set.
    data.avatarConstant = &avatar;
    data.controllerConstant = &controller;
    data.animationSet = bindings.animationSet;
    const tarvolo::ValueArrayConstant* full =
        bindings.animationSet ? bindings.animationSet->m_DynamicFullValuesConstant : nullptr;
    const UInt32 fullCount = full ? full->m_Count : 0;
    // The layout shrinks by one value for each trimmed binding: 40 values with 6 trimmed leave 34.
    // The comparison keeps the unsigned subtraction from wrapping when the full layout is smaller
    // than that, and then nothing is kept.
    const UInt32 dropped = bindings.transformBindingCount - set->transformCount;
    const UInt32 kept = fullCount >= dropped ? fullCount - dropped : 0;
    bool made = true;
    if (kept)
    {
        data.valueConstant = tarvolo::CopyValueArrayConstant(full, kept, allocator);
        made = data.valueConstant != nullptr;
    }
    // Also runs when no values are kept and there is no layout. A default array is required even
    // then, since ReadDefaultValues dereferences it without a check.
    data.defaultValues = made ? tarvolo::CreateValueArray(data.valueConstant, allocator) : nullptr;
    made = made && data.defaultValues;
    const tarvolo::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (made && skeleton && skeleton->m_Count)
    {
        data.skeletonNodeCount = skeleton->m_Count;
        // Three entries per node, for position, rotation and scale, with -1 where the node has no
        // value. Node 5's rotation is entry 3 * 5 + 2 - 1 = 16.
        data.skeletonValueMap = allocator.ConstructArray<SInt32>(3 * (size_t)skeleton->m_Count);
        made = data.skeletonValueMap != nullptr;
        for (UInt32 i = 0; made && i < 3 * skeleton->m_Count; ++i)
            data.skeletonValueMap[i] = -1;
    }
    if (made && controller.m_LayerCount)
    {
        data.layerCount = controller.m_LayerCount;
        data.rootMotionLayerFlags = allocator.ConstructArray<UInt8>(controller.m_LayerCount);
        made = data.rootMotionLayerFlags != nullptr;
        const SInt32 rootMotionNode = avatar.m_RootMotionBoneIndex;
        // The node index is checked against the skeleton before its ID is read, since an avatar
        // may have no root motion bone.
        const UInt32 rootMotionID = skeleton && rootMotionNode >= 0 && (UInt32)rootMotionNode < skeleton->m_Count
                                        ? skeleton->m_ID[(UInt32)rootMotionNode]
                                        : 0;
        for (UInt32 l = 0; made && l < controller.m_LayerCount; ++l)
            data.rootMotionLayerFlags[l] = LayerPassesRootMotion(controller.m_LayerArray[l].Get(), rootMotionID) ? 1 : 0;
    }
    if (!made)
    {
        AnimatorBindings::DestroyControllerBindingSet(set, allocator);
        return nullptr;
    }

    // The skeleton value map: the node of each kept transform binding gets its value index.
    if (data.skeletonValueMap)
    {
        // Counters start at -1 and step before use, so the first binding of a channel gets 0. They
        // step for bindings without a node as well, which keeps these numbers equal to the slots
        // assigned above.
        SInt32 counters[4] = {-1, -1, -1, -1};
        for (UInt32 i = 0; i < set->transformCount; ++i)
        {
            const UInt32 channel = bindings.transformBindings[i].bindType;
            if (channel < 1 || channel > 3)
                continue;
            const SInt32 counter = ++counters[channel];
            const SInt32 node = hierarchy ? (found[i] ? found[i]->skeletonIndex : -1)
                                          : FindSkeletonIndex(avatar, bindings.transformBindings[i].path);
            if (node >= 0 && (UInt32)node < data.skeletonNodeCount)
                data.skeletonValueMap[3 * (UInt32)node + channel - 1] = counter;
        }
    }

    // Callbacks take the set's address, so they are registered only after the last failure exit,
    // when the arrays are final. A half-built set therefore never receives an event.
    RegisterControllerCallbacks(*set);
    ReadDefaultValues(*set, bindings, controller, hierarchy);
    return set;
}

// With perChild the message goes out through the root's children and the root's own
// SendTransformChanged is not called.
void Notify(Transform& root, bool perChild, int mask)
{
    if (!perChild)
    {
        root.SendTransformChanged(mask);
        return;
    }
    root.SendTransformChangedToChildren(mask);
}
} // namespace

namespace AnimatorBindings
{
AvatarTransformBindings* CreateAvatarTransformBindings(Transform& root, const tarvolo::AvatarConstant& avatar,
                                                       tarvolo::memory::Allocator& allocator)
{
    const std::vector<PathRecord> list = BuildPathList(root, avatar, IndexSource::kSkeletonIDs);
    AvatarTransformBindings* set = allocator.Construct<AvatarTransformBindings>();
    if (!set)
        return nullptr;
    const tarvolo::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    set->nodeCount = skeleton ? skeleton->m_Count : 0;
    if (set->nodeCount)
    {
        set->transformPerNode = allocator.ConstructArray<Transform*>(set->nodeCount);
        if (!set->transformPerNode)
        {
            DestroyAvatarTransformBindings(set, allocator);
            return nullptr;
        }
    }
    // The nodes that need a transform: the first human bone and its ancestors, and every other
    // human bone itself.
    std::vector<bool> marked(set->nodeCount, false);
    // Entry 0 of the human bone array is treated apart from the rest. An index outside the
    // skeleton is passed over, and if that is entry 0, no chain of ancestors is marked.
    const SInt32* human = avatar.m_HumanSkeletonIndexArray.Get();
    for (UInt32 b = 0; human && b < avatar.m_HumanSkeletonIndexCount; ++b)
    {
        SInt32 node = human[b];
        if (node < 0 || (UInt32)node >= set->nodeCount)
            continue;
        if (b != 0)
        {
            marked[(UInt32)node] = true;
            continue;
        }
        // Parents come before their children, so the chain ends.
        for (UInt32 steps = 0; node >= 0 && (UInt32)node < set->nodeCount && steps <= set->nodeCount; ++steps)
        {
            marked[(UInt32)node] = true;
            node = skeleton->m_Node[(UInt32)node].m_ParentId;
        }
    }
    for (const PathRecord& record : list)
    {
        const SInt32 node = record.skeletonIndex;
        // Transforms that repeat a path share a node; the first in depth-first order keeps it.
        // Unmarked nodes stay null, so the pose writer leaves their transforms alone.
        if (node < 0 || (UInt32)node >= set->nodeCount || !marked[(UInt32)node] || set->transformPerNode[(UInt32)node])
            continue;
        set->transformPerNode[(UInt32)node] = record.transform;
        set->changeMask = 3;
    }
    for (UInt32 i = 0; i < set->nodeCount; ++i)
        Register(set->transformPerNode[i], &AvatarSetEvent, set);
    return set;
}

// Collects the direct children of the root that can follow a skeleton node. Deeper transforms are
// in the list as well but are dropped by the parent test, as is the root itself.
AvatarTransformBindings* CreateExposedTransformBindings(Transform& root, const tarvolo::AvatarConstant& avatar,
                                                        tarvolo::memory::Allocator& allocator)
{
    const std::vector<PathRecord> list = BuildPathList(root, avatar, IndexSource::kNameIDs);
    const tarvolo::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    std::vector<ExposedTransform> exposed;
    for (const PathRecord& record : list)
    {
        if (record.transform->GetParent() != &root)
            continue;
        ExposedTransform entry;
        entry.transform = record.transform;
        entry.skeletonIndex = record.skeletonIndex;
        // The pose normally comes from the child's own node. The two indices part only when a
        // skinned mesh below names another node as its root bone.
        entry.poseIndex = record.skeletonIndex;
        // A skinned mesh under the root takes the pose of its mesh's root bone.
        Corva::GameObject* owner = record.transform->GetGameObject();
        auto* skinned = owner ? static_cast<SkinnedMeshRenderer*>(
                                    owner->GetComponentDerivedFrom(SkinnedMeshRenderer::ClassID))
                              : nullptr;
        const Mesh* mesh = skinned ? skinned->GetMesh() : nullptr;
        if (mesh && mesh->GetRootBoneNameHash() != 0 && skeleton)
        {
            const SInt32 node = tarvolo::FindIndexByID(*skeleton, mesh->GetRootBoneNameHash());
            if (node != -1)
                entry.poseIndex = node;
        }
        // Tested after the mesh had its say: a child whose own name is unknown to the avatar is
        // still exposed if its mesh's root bone is found.
        if (entry.poseIndex != -1)
            exposed.push_back(entry);
    }
    AvatarTransformBindings* set = allocator.Construct<AvatarTransformBindings>();
    if (!set)
        return nullptr;
    if (!exposed.empty())
    {
        set->exposed = allocator.ConstructArray<ExposedTransform>(exposed.size());
        if (!set->exposed)
        {
            DestroyAvatarTransformBindings(set, allocator);
            return nullptr;
        }
        // Set only once the array exists, because the cleanup walks this many entries.
        set->exposedCount = (UInt32)exposed.size();
        for (size_t i = 0; i < exposed.size(); ++i)
            set->exposed[i] = exposed[i];
    }
    for (UInt32 i = 0; i < set->exposedCount; ++i)
        Register(set->exposed[i].transform, &AvatarSetEvent, set);
    return set;
}

// Reads the targets out of the set's arrays, so it has to run before those are released. Entries
// already nulled by a destroy event are passed over.
void UnregisterAvatarCallbacks(AvatarTransformBindings* set)
{
    if (!set)
        return;
    for (UInt32 i = 0; i < set->nodeCount; ++i)
        Unregister(set->transformPerNode[i], &AvatarSetEvent, set);
    for (UInt32 i = 0; i < set->exposedCount; ++i)
        Unregister(set->exposed[i].transform, &AvatarSetEvent, set);
}

void DestroyAvatarTransformBindings(AvatarTransformBindings* set, tarvolo::memory::Allocator& allocator)
{
    if (!set)
        return;
    UnregisterAvatarCallbacks(set);
    allocator.Deallocate(set->transformPerNode);
    allocator.Deallocate(set->exposed);
    allocator.Deallocate(set);
}

ControllerBindingSet* CreateControllerBindingSet(const AnimationSetBindings& bindings, Transform& root,
                                                 const tarvolo::AvatarConstant& avatar,
                                                 const tarvolo::ControllerConstant& controller,
                                                 bool allowConstantTrimming, tarvolo::memory::Allocator& allocator)
{
    return CreateSet(bindings, root, avatar, controller, allowConstantTrimming, allocator, true);
}

ControllerBindingSet* CreateOptimizedControllerBindingSet(const AnimationSetBindings& bindings, Transform& root,
                                                          const tarvolo::AvatarConstant& avatar,
                                                          const tarvolo::ControllerConstant& controller,
                                                          bool allowConstantTrimming,
                                                          tarvolo::memory::Allocator& allocator)
{
    return CreateSet(bindings, root, avatar, controller, allowConstantTrimming, allocator, false);
}

// The counts are set before the arrays are allocated, so a set that failed halfway can have a
// count without an array. The extra pointer tests in the loops cover that case.
void UnregisterControllerCallbacks(ControllerBindingSet* set)
{
    if (!set)
        return;
    for (UInt32 i = 0; i < set->transformCount && set->transforms; ++i)
        Unregister(set->transforms[i].targetObject, &ControllerSetEvent, set);
    for (UInt32 i = 0; i < set->floatCount && set->floats; ++i)
        Unregister(set->floats[i].targetObject, &ControllerSetEvent, set);
    for (UInt32 i = 0; i < set->referenceCount && set->references; ++i)
        Unregister(set->references[i].targetObject, &ControllerSetEvent, set);
}

void DestroyControllerBindingSet(ControllerBindingSet* set, tarvolo::memory::Allocator& allocator)
{
    if (!set)
        return;
    // Comes first because it reads the records released below, and because a callback left behind
    // would later be called with the address of a freed set.
    UnregisterControllerCallbacks(set);
    DestroyBindingData(set->bindingData, allocator);
    allocator.Deallocate(set->transforms);
    // The three channels share the first one's block.
    allocator.Deallocate(set->channelTargets[0]);
    allocator.Deallocate(set->floats);
    allocator.Deallocate(set->references);
    allocator.Deallocate(set);
}

// Writes local positions and rotations straight into the fields; the scale of the pose is not
// used. It sends no message, so SendTransformChanged has to follow once the pose is written.
void WriteSkeletonPose(const AvatarTransformBindings* set, const tarvolo::SkeletonPose& pose)
{
    if (!set || pose.m_X.IsNull())
        return;
    const UInt32 count = set->nodeCount < pose.m_Count ? set->nodeCount : pose.m_Count;
    // Starts at 1, so the transform of node 0 is never moved by the pose, even when it is bound.
    for (UInt32 n = 1; n < count; ++n)
    {
        Transform* transform = set->transformPerNode[n];
        if (!transform)
            continue;
        const tarvolo::xform& x = pose.m_X[n];
        *transform->GetLocalPositionAddress() = Position(x.t);
        *transform->GetLocalRotationAddress() = NormalizedRotation(x.q);
    }
}

// Expects a pose in global space, unlike WriteSkeletonPose, and goes through the transform's
// setter rather than its field addresses.
void WriteExposedTransforms(const AvatarTransformBindings* set, const tarvolo::SkeletonPose& globalPose)
{
    if (!set || globalPose.m_X.IsNull())
        return;
    for (UInt32 i = 0; i < set->exposedCount; ++i)
    {
        const ExposedTransform& entry = set->exposed[i];
        // The transform is null once its object was destroyed, and the pose may have fewer nodes
        // than the avatar the index came from.
        if (!entry.transform || entry.poseIndex < 0 || (UInt32)entry.poseIndex >= globalPose.m_Count)
            continue;
        const tarvolo::xform& x = globalPose.m_X[(UInt32)entry.poseIndex];
        entry.transform->SetPositionAndRotation(Position(x.t), NormalizedRotation(x.q));
    }
}

void WriteBoundTransforms(const ControllerBindingSet* set, const tarvolo::ValueArray& values, Transform* excluded)
{
    if (set)
        WriteTransformChannels(*set, values, excluded, [&values](int channel, UInt32 k) -> const tarvolo::float4& {
            return channel == 0 ? values.m_PositionValues[k]
                                : (channel == 1 ? values.m_QuaternionValues[k] : values.m_ScaleValues[k]);
        });
}

// Writes one clip's sampled curves straight to the transforms, without first scattering them into
// a value array. The index arrays are read up to the slot counts of the defaults, so clip and
// defaults must share one layout.
void WriteBoundTransformsFromClip(const ControllerBindingSet* set, const tarvolo::ValueArray& defaults,
                                  const tarvolo::AnimationSetClip& clip, const float* curves,
                                  const tarvolo::ValueArrayMask* mask, Transform* excluded)
{
    if (!set || !curves)
        return;
    // The value slot k would hold after the scatter and the layer's mask: the curves from the
    // slot's index on, or the slot's default where the clip has no curve or the mask stops it.
    const SInt16* indices[3] = {clip.m_PositionIndices, clip.m_RotationIndices, clip.m_ScaleIndices};
    const bool* passes[3] = {mask ? mask->m_PositionValues.Get() : nullptr,
                             mask ? mask->m_QuaternionValues.Get() : nullptr,
                             mask ? mask->m_ScaleValues.Get() : nullptr};
    // Holds the one value being handed over. The lambda returns a reference to it and the next
    // call overwrites it, so the writer has to use each value before asking for another.
    tarvolo::float4 sampled;
    WriteTransformChannels(*set, defaults, excluded, [&](int channel, UInt32 k) -> const tarvolo::float4& {
        const SInt32 c = indices[channel] ? indices[channel][k] : -1;
        if (c < 0 || (mask && !passes[channel][k]))
            return channel == 0 ? defaults.m_PositionValues[k]
                                : (channel == 1 ? defaults.m_QuaternionValues[k] : defaults.m_ScaleValues[k]);
        // The index names the first of consecutive curves: 12 reads curves 12 to 14 for a position
        // or scale, and 12 to 15 for a rotation. The filler in the fourth place is never read,
        // since Position drops it.
        sampled = tarvolo::float4(curves[c], curves[c + 1], curves[c + 2],
                                  channel == 1 ? curves[c + 3] : (channel == 0 ? 0.0f : 1.0f));
        return sampled;
    });
}

// Writes only the root and, unlike the other direct writers, sends the change message itself, with
// just the channels it wrote. An index of -1 means the root has no binding for that channel.
void WriteRootTransform(const ControllerBindingSet* set, const tarvolo::ValueArray& values, Transform& root)
{
    if (!set)
        return;
    int mask = 0;
    const SInt32 position = set->rootPositionIndex, rotation = set->rootRotationIndex, scale = set->rootScaleIndex;
    if (position >= 0 && (UInt32)position < values.m_PositionCount)
    {
        *root.GetLocalPositionAddress() = Position(values.m_PositionValues[(UInt32)position]);
        mask |= kPositionChanged;
    }
    if (rotation >= 0 && (UInt32)rotation < values.m_QuaternionCount)
    {
        *root.GetLocalRotationAddress() = NormalizedRotation(values.m_QuaternionValues[(UInt32)rotation]);
        mask |= kRotationChanged;
    }
    if (scale >= 0 && (UInt32)scale < values.m_ScaleCount)
    {
        *root.GetLocalScaleAddress() = Position(values.m_ScaleValues[(UInt32)scale]);
        root.UpdateScaleKind();
        mask |= kScaleChanged;
    }
    if (mask)
        root.SendTransformChanged(mask);
}

void SetGenericFloatValues(const ControllerBindingSet* set, const tarvolo::ValueArray& values)
{
    if (!set)
        return;
    // The object whose fields were written but which has not been told yet. Neighbouring bindings
    // of one object share a notification: targets A, A, B notify A once, just before B's first
    // write, and B after the loop. The order A, B, A would notify A twice.
    Object* pending = nullptr;
    for (UInt32 i = 0; i < set->floatCount && i < values.m_FloatCount; ++i)
    {
        const BoundGenericValue& bound = set->floats[i];
        if (bound.kind == kUnboundGenericValue)
            continue;
        if (AnimationBinding::IsDirectFieldBinding(bound) && bound.targetObject != pending)
        {
            if (pending)
                AnimationBinding::NotifyAnimatedObject(*pending);
            pending = bound.targetObject;
        }
        AnimationBinding::SetGenericFloatValue(bound, values.m_FloatValues[i]);
    }
    // The loop notifies an object only when the next one appears, so the last one is still waiting
    // here.
    if (pending)
        AnimationBinding::NotifyAnimatedObject(*pending);
}

void SetGenericPPtrValues(const ControllerBindingSet* set, const tarvolo::ValueArray& values)
{
    if (!set)
        return;
    // References travel in the integer slots, with reference i in slot i; unbound ones keep their
    // place and are passed over.
    for (UInt32 i = 0; i < set->referenceCount && i < values.m_IntCount; ++i)
        if (set->references[i].kind != kUnboundGenericValue)
            AnimationBinding::SetGenericPPtrValue(set->references[i], values.m_IntValues[i]);
}

void SendTransformChanged(Transform& root, const AvatarTransformBindings* set, bool perChild, UInt32 mask)
{
    if (!set)
        return;
    // Limits the request to what the set can have changed; a set that bound no transform sends
    // nothing.
    mask &= set->changeMask;
    if (mask)
        Notify(root, perChild, (int)mask);
}

void NotifyTransformChanges(Transform& root, const ControllerBindingSet* controllerSet,
                            const AvatarTransformBindings* avatarSet, bool perChild)
{
    // Bits the controller set has sent are taken out of the avatar's message. With 3 in both masks
    // the second call is left with 3 & ~3 = 0 and sends nothing; without a controller set, ~0 lets
    // the avatar's whole mask through.
    const UInt32 sent = controllerSet ? controllerSet->changeMask : 0;
    if (sent)
        Notify(root, perChild, (int)sent);
    SendTransformChanged(root, avatarSet, perChild, ~sent);
}
} // namespace AnimatorBindings

namespace TransformBinding
{
// Asks about the root transform only: curves on its children do not count. CreateSet fills these
// indices only when it builds with a hierarchy.
bool HasAnyCurve(const ControllerBindingSet& set)
{
    return set.rootPositionIndex != -1 || set.rootRotationIndex != -1 || set.rootScaleIndex != -1;
}
} // namespace TransformBinding
