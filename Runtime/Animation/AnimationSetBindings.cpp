/*
 * Turns a controller and its clips into one shared table of animated values, in which each usable
 * clip maps slots to its own curves. The clips' bindings are merged into an ordered set and
 * numbered by kind; those numbers then fill the per-clip index maps, the value array, a mask per
 * layer and the output lists. Transform curves that hold the same constant in the clips that have
 * them are listed last, with their values stored apart. Memory comes from the caller's allocator,
 * and the matching destroy function must be given the same one.
 */
#include "Runtime/Animation/AnimationSetBindings.h"

#include <set>
#include <string>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Tarvolo/AnimationSet.h"
#include "Runtime/Animator/Tarvolo/Controller.h"
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
constexpr UInt16 kTransformClassID = 4;
constexpr UInt16 kAnimatorClassID = 95;
constexpr UInt8 kMuscleCustomType = 8;
// Curve indices are stored in 16 signed bits.
constexpr UInt32 kMaxCurveIndexCount = 0x8000;

// The values index the counters and maps arrays below, which have 11 entries, so no kind may
// exceed 10.
enum BindingKind
{
    kKindFloat = 1,
    kKindInteger = 3,
    kKindPosition = 6,
    kKindRotation = 7,
    kKindScale = 8,
    kKindNone = 10,
};

// An entry only moves forward through these: once it is varying, it does not become constant
// again.
enum MergeState
{
    kNotSeen = 0,
    kConstantSoFar = 2,
    kVarying = 3,
};

static_assert(sizeof(PPtr<Object>) == 4, "object-reference curve mappings are arrays of 32-bit instance IDs");

// An entry of the merged set. Elements of a std::set are const, so the fields that later steps
// fill in are mutable; changing them cannot disturb the order, which reads binding alone.
struct MergedBinding
{
    GenericBinding binding;
    // Not part of the order.
    mutable int kind = kKindNone;
    mutable SInt32 index = -1;
    mutable int state = kNotSeen;
    mutable float constant[4] = {0, 0, 0, 0};
};

bool IsTransform(const GenericBinding& b)
{
    return b.classID == kTransformClassID;
}

// Two bindings that compare equal share one slot. Transform bindings come first and are equal by
// attribute and path alone, so two clips that move the same transform meet in one entry; other
// bindings must agree in all six fields compared.
struct MergedOrder
{
    bool operator()(const MergedBinding& left, const MergedBinding& right) const
    {
        const GenericBinding& a = left.binding;
        const GenericBinding& b = right.binding;
        const bool aTransform = IsTransform(a), bTransform = IsTransform(b);
        if (aTransform != bTransform)
            return aTransform;
        if (aTransform)
        {
            if (a.attribute != b.attribute)
                return a.attribute < b.attribute;
            return a.path < b.path;
        }
        // Class IDs are ordered as signed 16-bit values: 40000 reads as -25536 and sorts before 1.
        if (a.classID != b.classID)
            return (SInt16)a.classID < (SInt16)b.classID;
        if (a.isPPtrCurve != b.isPPtrCurve)
            return a.isPPtrCurve < b.isPPtrCurve;
        if (a.customType != b.customType)
            return a.customType < b.customType;
        if (a.path != b.path)
            return a.path < b.path;
        if (a.script.GetInstanceID() != b.script.GetInstanceID())
            return a.script.GetInstanceID() < b.script.GetInstanceID();
        return a.attribute < b.attribute;
    }
};

int KindOf(const GenericBinding& b)
{
    if (IsTransform(b))
    {
        switch (b.attribute)
        {
        case 1: return kKindPosition;
        case 2: return kKindRotation;
        case 3: return kKindScale;
        default: return kKindNone;
        }
    }
    if (b.isPPtrCurve)
        return kKindInteger;
    // Muscle curves get no slot here, but they still take their place in the clip's curve
    // numbering.
    if (IsAnimatorMuscleBinding(b))
        return kKindNone;
    return kKindFloat;
}

UInt32 ComponentCount(const GenericBinding& b)
{
    return IsTransform(b) ? GetBindingComponentCount(b.attribute) : 1;
}

// What the later steps need from one clip, borrowed from the clip's own data. bindings stays null
// for a clip that is left out, which is how those steps know to skip it.
struct ClipSource
{
    const tarvolo::ClipMuscleConstant* muscle = nullptr;
    const dynamic_array<GenericBinding>* bindings = nullptr;
    // Curve numbering puts the streamed and dense curves first, so an index from this count on
    // belongs to the constants.
    UInt32 nonConstantCount = 0;
    const float* constants = nullptr;
    UInt32 constantCount = 0;
};

// Makes a map from slot to the clip's curve index, with -1 for slots the clip does not animate. A
// count of 0 gives null without clearing made, so null alone is no sign of failure.
SInt16* NewCurveMap(UInt32 count, tarvolo::memory::Allocator& allocator, bool& made)
{
    if (count == 0)
        return nullptr;
    SInt16* map = allocator.ConstructArray<SInt16>(count);
    if (!map)
    {
        made = false;
        return nullptr;
    }
    for (UInt32 i = 0; i < count; ++i)
        map[i] = -1;
    return map;
}

// made is only cleared here and not set, so several copies can run in a row and be tested once. An
// empty list gives null and counts as success.
template <class T>
T* CopyOut(const std::vector<T>& values, tarvolo::memory::Allocator& allocator, bool& made)
{
    if (values.empty())
        return nullptr;
    T* array = allocator.ConstructArray<T>(values.size());
    if (!array)
    {
        made = false;
        return nullptr;
    }
    for (size_t i = 0; i < values.size(); ++i)
        array[i] = values[i];
    return array;
}
} // namespace

bool IsAnimatorMuscleBinding(const GenericBinding& binding)
{
    return binding.classID == kAnimatorClassID && binding.customType == kMuscleCustomType;
}

UInt32 GetBindingComponentCount(UInt32 channel)
{
    if (channel == 2)
        return 4;
    if (channel == 1 || channel == 3)
        return 3;
    return 1;
}

// Returns null without a controller or when an allocation fails. The result keeps pointers into
// the clips' muscle data and reference mappings, so it must not be used once those clips are gone
// or their data has been rebuilt.
AnimationSetBindings* CreateAnimationSetBindings(const tarvolo::ControllerConstant* controller,
                                                 const std::vector<PPtr<AnimationClip>>& clips,
                                                 tarvolo::memory::Allocator& allocator)
{
    if (!controller)
        return nullptr;
    const UInt32 clipCount = (UInt32)clips.size();
    tarvolo::AnimationSet* set = tarvolo::CreateAnimationSet(*controller, clipCount, allocator);
    if (!set)
        return nullptr;

    // 1. The clips that have muscle data.
    std::vector<ClipSource> sources(clipCount);
    for (UInt32 j = 0; j < clipCount; ++j)
    {
        AnimationClip* clip = clips[j].Resolve();
        const tarvolo::ClipMuscleConstant* muscle = clip ? clip->GetRuntimeMuscleClip() : nullptr;
        if (!muscle || muscle->m_Clip.IsNull())
            continue;
        const tarvolo::Clip& data = *muscle->m_Clip;
        const dynamic_array<GenericBinding>& bindings = clip->GetBindingConstant().genericBindings;
        UInt64 curves = 0;
        for (const GenericBinding& b : bindings)
            curves += ComponentCount(b);
        const UInt64 stored = (UInt64)data.m_StreamedClip.curveCount + data.m_DenseClip.m_CurveCount +
                              data.m_ConstantClip.m_DataCount;
        // The highest index is one below the count: 32768 curves end at 32767, the largest value
        // that 16 signed bits hold. A clip over the limit keeps its place in the set but gets no
        // data.
        if (curves > kMaxCurveIndexCount || stored > kMaxCurveIndexCount)
        {
            // Wrapped 16-bit indices would make the clip drive the wrong values.
            LogEngineMessage("The AnimationClip '" + std::string(clip->GetName()) + "' has " +
                                 std::to_string(curves > stored ? curves : stored) +
                                 " curves, more than an animator controller can index (32768); it animates nothing.",
                             0, "", __LINE__, kLogModeWarning, clip->GetInstanceID(), 0);
            continue;
        }
        tarvolo::AnimationSetClip& entry = set->m_ClipConstant[j];
        entry.m_Clip = muscle;
        entry.m_ClipIndex = (SInt32)j;
        entry.m_PPtrCurveMapping = clip->GetBindingConstant().pptrCurveMapping.data();
        entry.m_PPtrCurveMappingCount = (UInt32)clip->GetBindingConstant().pptrCurveMapping.size();
        ClipSource& source = sources[j];
        source.muscle = muscle;
        source.bindings = &bindings;
        source.nonConstantCount = data.m_StreamedClip.curveCount + data.m_DenseClip.m_CurveCount;
        source.constants = data.m_ConstantClip.m_Data.Get();
        source.constantCount = data.m_ConstantClip.m_DataCount;
    }

    // 2. Merge, telling constant transform curves from varying ones.
    std::set<MergedBinding, MergedOrder> merged;
    for (const ClipSource& source : sources)
    {
        if (!source.bindings)
            continue;
        // Index of the binding's first curve. A position, a rotation and a float in a row start at
        // 0, 3 and 7, and the next binding at 8.
        UInt32 curve = 0;
        for (const GenericBinding& b : *source.bindings)
        {
            MergedBinding key;
            key.binding = b;
            const MergedBinding& entry = *merged.insert(key).first;
            const UInt32 components = ComponentCount(b);
            // The first test keeps the unsigned subtraction from wrapping. With 10 non-constant
            // curves and 7 constants, a position at 10 gives 0 + 3 and a rotation at 13 gives 3 +
            // 4, both within 7; a binding at 17 is not constant.
            const bool constantPart = curve >= source.nonConstantCount &&
                                      curve - source.nonConstantCount + components <= source.constantCount;
            if (!IsTransform(b) || !constantPart)
                entry.state = kVarying;
            else
            {
                const float* values = source.constants + (curve - source.nonConstantCount);
                if (entry.state == kNotSeen)
                {
                    for (UInt32 k = 0; k < components && k < 4; ++k)
                        entry.constant[k] = values[k];
                    entry.state = kConstantSoFar;
                }
                else if (entry.state == kConstantSoFar)
                {
                    for (UInt32 k = 0; k < components && k < 4; ++k)
                        if (entry.constant[k] != values[k])
                            entry.state = kVarying;
                }
            }
            // Advanced also for bindings that get no slot, or the indices of all bindings after
            // them would be wrong.
            curve += components;
        }
    }

    // 3. Varying entries first, then the constant ones, each in merged order, with their slots.
    std::vector<const MergedBinding*> listed;
    // The pointers to set elements stay valid, because nothing is erased from merged while listed
    // is in use.
    listed.reserve(merged.size());
    for (int pass : {kVarying, kConstantSoFar})
        for (const MergedBinding& entry : merged)
            if (entry.state == pass)
                listed.push_back(&entry);
    SInt32 counters[11] = {};
    for (const MergedBinding* entry : listed)
    {
        entry->kind = KindOf(entry->binding);
        // Slots count separately per kind and run on through both groups: with two varying
        // positions at 0 and 1, the first constant position gets 2.
        entry->index = entry->kind == kKindNone ? -1 : counters[entry->kind]++;
    }

    // 4. The output arrays.
    std::vector<GenericBinding> floats, references;
    std::vector<AnimationSetTransformBinding> transforms;
    std::vector<float> constants;
    UInt32 animatedTransforms = 0;
    for (const MergedBinding* entry : listed)
    {
        switch (entry->kind)
        {
        case kKindFloat: floats.push_back(entry->binding); break;
        case kKindInteger: references.push_back(entry->binding); break;
        case kKindPosition:
        case kKindRotation:
        case kKindScale:
        {
            AnimationSetTransformBinding t;
            t.path = entry->binding.path;
            t.bindType = entry->binding.attribute;
            transforms.push_back(t);
            // Varying transforms come first, so the last of them leaves the count here, and the
            // entries from that count on are constant. Constants are packed without gaps, three or
            // four floats each, in the order of transforms.
            if (entry->state == kVarying)
                animatedTransforms = (UInt32)transforms.size();
            else
                for (UInt32 k = 0; k < GetBindingComponentCount(t.bindType); ++k)
                    constants.push_back(entry->constant[k]);
            break;
        }
        default: break;
        }
    }

    bool made = true;
    // 5. Per clip, its curve for every slot.
    for (UInt32 j = 0; made && j < clipCount; ++j)
    {
        const ClipSource& source = sources[j];
        if (!source.bindings || source.bindings->empty())
            continue;
        tarvolo::AnimationSetClip& entry = set->m_ClipConstant[j];
        entry.m_PositionIndices = NewCurveMap((UInt32)counters[kKindPosition], allocator, made);
        entry.m_RotationIndices = NewCurveMap((UInt32)counters[kKindRotation], allocator, made);
        entry.m_ScaleIndices = NewCurveMap((UInt32)counters[kKindScale], allocator, made);
        entry.m_FloatIndices = NewCurveMap((UInt32)counters[kKindFloat], allocator, made);
        entry.m_IntIndices = NewCurveMap((UInt32)counters[kKindInteger], allocator, made);
        if (!made)
            break;
        UInt32 curve = 0, needed = 0;
        for (const GenericBinding& b : *source.bindings)
        {
            MergedBinding key;
            key.binding = b;
            // find cannot miss, since step 2 inserted each binding of this clip.
            const MergedBinding& found = *merged.find(key);
            SInt16* maps[11] = {};
            maps[kKindPosition] = entry.m_PositionIndices;
            maps[kKindRotation] = entry.m_RotationIndices;
            maps[kKindScale] = entry.m_ScaleIndices;
            maps[kKindFloat] = entry.m_FloatIndices;
            maps[kKindInteger] = entry.m_IntIndices;
            // An entry of kKindNone has index -1 and is passed over. The cast loses nothing, as
            // step 1 left out clips with more than 32768 curves.
            if (found.index >= 0 && maps[found.kind])
                maps[found.kind][found.index] = (SInt16)curve;
            curve += ComponentCount(b);
            // One past the last curve that feeds a varying entry. With a varying position at 0 to
            // 2 and a constant rotation at 3 to 6 this ends at 3, since the constant values are
            // stored apart.
            if (found.state == kVarying)
                needed = curve;
        }
        SInt32 largestMuscle = -1;
        for (int i = 0; i < tarvolo::kClipMuscleIndexCount; ++i)
            largestMuscle = source.muscle->m_IndexArray[i] > largestMuscle ? source.muscle->m_IndexArray[i] : largestMuscle;
        // With no muscle index in use, -1 + 1 gives 0; with 7 as the largest, 8 curves are needed.
        const UInt32 muscles = (UInt32)(largestMuscle + 1);
        entry.m_TotalUsedOptimizedCurveCount = needed > muscles ? needed : muscles;
    }

    // 6. The value-array constant: floats, integers, then the transform values.
    const UInt32 valueCount = (UInt32)(floats.size() + references.size() + transforms.size());
    if (made && valueCount)
    {
        set->m_DynamicFullValuesConstant = tarvolo::CreateValueArrayConstant(tarvolo::kFloatType, valueCount, allocator);
        made = set->m_DynamicFullValuesConstant != nullptr;
    }
    if (made && valueCount)
    {
        tarvolo::ValueConstant* values = set->m_DynamicFullValuesConstant->m_ValueArray.Get();
        UInt32 v = 0;
        // v runs over the whole array, while m_Index restarts for each type. Floats, references
        // and transforms all follow the order of step 3, so m_Index equals the slot used in the
        // per-clip maps.
        for (UInt32 i = 0; i < floats.size(); ++i, ++v)
            values[v].m_ID = floats[i].attribute, values[v].m_Type = tarvolo::kFloatType, values[v].m_Index = i;
        for (UInt32 i = 0; i < references.size(); ++i, ++v)
            values[v].m_ID = references[i].attribute, values[v].m_Type = tarvolo::kInt32Type, values[v].m_Index = i;
        UInt32 typed[4] = {};
        for (const AnimationSetTransformBinding& t : transforms)
        {
            const UInt32 type = t.bindType == 3 ? tarvolo::kScaleType
                                : t.bindType == 2 ? tarvolo::kQuaternionType
                                                  : tarvolo::kPositionType;
            // Transform values are identified by path, because step 7 compares this ID with the
            // path hashes of the skeleton mask.
            values[v].m_ID = t.path;
            values[v].m_Type = type;
            values[v].m_Index = typed[t.bindType]++;
            ++v;
        }
    }

    // 7. A value mask per layer.
    for (UInt32 l = 0; made && l < controller->m_LayerCount; ++l)
    {
        tarvolo::ValueArrayMask* mask = tarvolo::CreateValueArrayMask(set->m_DynamicFullValuesConstant, allocator);
        set->m_DynamicValuesMaskArray[l] = mask;
        if (!(made = mask != nullptr))
            break;
        const tarvolo::SkeletonMask* skeletonMask = controller->m_LayerArray[l]->m_SkeletonMask.Get();
        // A file cannot hold a null link (a missing mask is read as an empty one): a mask without
        // entries lets everything through, as no mask does.
        if (!skeletonMask || skeletonMask->m_Count == 0)
        {
            tarvolo::SetValueArrayMask(mask, true);
            continue;
        }
        for (UInt32 v = 0; v < valueCount; ++v)
        {
            const tarvolo::ValueConstant& value = set->m_DynamicFullValuesConstant->m_ValueArray[v];
            // Floats pass whatever the mask holds; a transform value needs a mask entry with its
            // path hash and a weight above 0.
            bool on = value.m_Type == tarvolo::kFloatType;
            for (UInt32 e = 0; !on && e < skeletonMask->m_Count; ++e)
                on = skeletonMask->m_Data[e].m_Weight > 0.0f && skeletonMask->m_Data[e].m_PathHash == value.m_ID;
            switch (value.m_Type)
            {
            case tarvolo::kFloatType: mask->m_FloatValues[value.m_Index] = on; break;
            case tarvolo::kInt32Type: mask->m_IntValues[value.m_Index] = on; break;
            case tarvolo::kPositionType: mask->m_PositionValues[value.m_Index] = on; break;
            case tarvolo::kQuaternionType: mask->m_QuaternionValues[value.m_Index] = on; break;
            case tarvolo::kScaleType: mask->m_ScaleValues[value.m_Index] = on; break;
            default: break;
            }
        }
    }

    if (made)
    {
        // 8. Controller values driven by curves on the Animator itself.
        for (UInt32 i = 0; i < floats.size(); ++i)
        {
            if (floats[i].classID != kAnimatorClassID)
                continue;
            // Links the controller value whose ID equals the curve's attribute to the curve's
            // float slot. A curve without such a value, or with one beyond m_AdditionalCount, is
            // passed over.
            const SInt32 position = tarvolo::FindValueIndex(controller->m_Values.Get(), floats[i].attribute);
            if (position >= 0 && (UInt32)position < set->m_AdditionalCount)
                set->m_AdditionalIndexArray[position] = (SInt32)i;
        }
        // 9. The gravity weight's slot.
        const UInt32 gravity = tarvolo::GetBuiltinValueNames()[tarvolo::kGravityWeightValueName].id;
        const SInt32 found = tarvolo::FindValueIndex(set->m_DynamicFullValuesConstant, gravity);
        // found is a position in the whole array, while the number stored is the index within the
        // value's type; -1 means that no curve drives it.
        set->m_GravityWeightIndex = found >= 0 ? (SInt32)set->m_DynamicFullValuesConstant->m_ValueArray[found].m_Index : -1;
        set->m_ClipPPtrElementSize = (SInt32)sizeof(PPtr<Object>);
    }

    // 10. The record.
    AnimationSetBindings* bindings = made ? allocator.Construct<AnimationSetBindings>() : nullptr;
    if (bindings)
    {
        bindings->animationSet = set;
        bindings->floatBindingCount = (UInt32)floats.size();
        bindings->floatBindings = CopyOut(floats, allocator, made);
        bindings->referenceBindingCount = (UInt32)references.size();
        bindings->referenceBindings = CopyOut(references, allocator, made);
        bindings->animatedTransformCount = animatedTransforms;
        bindings->transformBindingCount = (UInt32)transforms.size();
        bindings->transformBindings = CopyOut(transforms, allocator, made);
        bindings->constantValueCount = (UInt32)constants.size();
        bindings->constantValues = CopyOut(constants, allocator, made);
        if (!made)
        {
            // The record already holds the set and the arrays copied so far, so this call releases
            // the set too and the one at the end must not be reached.
            DestroyAnimationSetBindings(bindings, allocator);
            return nullptr;
        }
        return bindings;
    }
    tarvolo::DestroyAnimationSet(set, allocator);
    return nullptr;
}

// Accepts null. The record itself goes last, because its fields are read until then, and the set
// it holds is destroyed with it.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, tarvolo::memory::Allocator& allocator)
{
    if (!bindings)
        return;
    allocator.Deallocate(bindings->floatBindings);
    allocator.Deallocate(bindings->referenceBindings);
    allocator.Deallocate(bindings->transformBindings);
    allocator.Deallocate(bindings->constantValues);
    tarvolo::DestroyAnimationSet(bindings->animationSet, allocator);
    allocator.Deallocate(bindings);
}
