// Value array constants, value arrays and masks: creation through the runtime allocator, the copies
// (whole, masked, through index maps), the mask operations and the lookup by identifier.
#include <cstring>

#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/Values.h"

namespace tarvolo
{
namespace
{
// The values are array slots: the counts and next-index arrays below are sized by kGroupCount and
// indexed by the others. kNoGroup is -1 and must be tested for before a group is used as an index.
enum Group
{
    kBoolGroup,
    kIntGroup,
    kFloatGroup,
    kPositionGroup,
    kQuaternionGroup,
    kScaleGroup,
    kGroupCount,
    kNoGroup = -1
};

// Two codes share one group here: bools and triggers both live in the bool storage, so they are
// counted and numbered in a single sequence.
int GroupOf(UInt32 type)
{
    switch (type)
    {
    case kFloatType: return kFloatGroup;
    case kInt32Type: return kIntGroup;
    case kBoolType:
    case kTriggerType: return kBoolGroup;
    case kPositionType: return kPositionGroup;
    case kQuaternionType: return kQuaternionGroup;
    case kScaleType: return kScaleGroup;
    default: return kNoGroup;
    }
}

// Entries of types bool, trigger, float give 2 in the bool slot, 1 in the float slot and 0
// elsewhere. An entry whose type has no group adds to no count, so no storage is reserved for it.
void CountGroups(const ValueArrayConstant* constant, UInt32 counts[kGroupCount])
{
    for (int g = 0; g < kGroupCount; ++g)
        counts[g] = 0;
    // A null constant and a constant without entries both end up as a null pointer here. The loop
    // condition tests it before m_Count is read, so either one leaves the counts at zero.
    const ValueConstant* entries = constant ? constant->m_ValueArray.Get() : nullptr;
    for (UInt32 i = 0; entries && i < constant->m_Count; ++i)
    {
        const int group = GroupOf(entries[i].m_Type);
        if (group != kNoGroup)
            ++counts[group];
    }
}

// Gives the record and its entry array as one unit: both exist on return, or null comes back. A
// count of 0 is no failure and yields the bare record without an array, which is why callers test
// the entries separately before filling them.
ValueArrayConstant* AllocateConstant(UInt32 count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = allocator.Construct<ValueArrayConstant>();
    if (!constant || count == 0)
        return constant;
    ValueConstant* entries = allocator.ConstructArray<ValueConstant>(count);
    if (!entries)
    {
        // The record was already obtained, so it goes back before the failure is reported; the
        // caller receives only null and could not release it.
        allocator.Deallocate(constant);
        return nullptr;
    }
    // The count is written only once the entries exist, so a record never announces entries it
    // failed to get.
    constant->m_Count = count;
    constant->m_ValueArray.Set(entries);
    return constant;
}

// Allocates count elements of T at alignment and fills them with value; false when refused.
template <class T>
bool AllocateGroup(UInt32& countField, OffsetPtr<T>& link, UInt32 count, const T& value, memory::Allocator& allocator)
{
    // Count and link are cleared before anything can fail. A refused group then reads as empty,
    // and the caller can hand the half-built record to DestroyGroups without a stale link in it.
    countField = 0;
    link.Set(nullptr);
    if (count == 0)
        return true;
    T* elements = static_cast<T*>(allocator.Allocate(sizeof(T) * (size_t)count, alignof(T)));
    if (!elements)
        return false;
    // The allocator call gives plain storage, so each element is constructed in place from value.
    for (UInt32 i = 0; i < count; ++i)
        new (elements + i) T(value);
    countField = count;
    link.Set(elements);
    return true;
}

// Serves both value arrays and masks, since the two records name their six groups alike. The
// groups must go before the record, because their links are read out of it.
template <class Record>
void DestroyGroups(Record* record, memory::Allocator& allocator)
{
    if (!record)
        return;
    allocator.Deallocate(record->m_BoolValues.Get());
    allocator.Deallocate(record->m_IntValues.Get());
    allocator.Deallocate(record->m_FloatValues.Get());
    allocator.Deallocate(record->m_PositionValues.Get());
    allocator.Deallocate(record->m_QuaternionValues.Get());
    allocator.Deallocate(record->m_ScaleValues.Get());
    allocator.Deallocate(record);
}

// Copies only as many elements as both sides hold: 5 into 3 copies the first 3, and 3 into 5
// leaves the last 2 of the destination as they were. Neither count is changed.
template <class T>
void CopyPrefix(UInt32 sourceCount, const OffsetPtr<T>& source, UInt32 destinationCount, const OffsetPtr<T>& destination)
{
    const UInt32 n = sourceCount < destinationCount ? sourceCount : destinationCount;
    if (n)
        std::memcpy(destination.Get(), source.Get(), sizeof(T) * n);
}

// Both source and flags must hold at least count elements; nothing is checked here. Elements with
// a clear flag keep the destination's value.
template <class T>
void CopyFlagged(const T* source, T* destination, UInt32 count, const bool* flags)
{
    for (UInt32 i = 0; i < count; ++i)
        if (flags[i])
            destination[i] = source[i];
}

// The address of entry's value in values, with its size; null for codes without storage.
void* ValueAddress(const ValueConstant& entry, const ValueArray& values, size_t& size)
{
    // m_Index counts elements inside the group, not bytes: a float entry with index 3 lies 12
    // bytes past the start of the floats. The index is not compared with the group's count here.
    // The sizes are written as literals and must stay equal to the element sizes of the arrays.
    switch (GroupOf(entry.m_Type))
    {
    case kBoolGroup: size = 1; return values.m_BoolValues.Get() + entry.m_Index;
    case kIntGroup: size = 4; return values.m_IntValues.Get() + entry.m_Index;
    case kFloatGroup: size = 4; return values.m_FloatValues.Get() + entry.m_Index;
    case kPositionGroup: size = 16; return values.m_PositionValues.Get() + entry.m_Index;
    case kQuaternionGroup: size = 16; return values.m_QuaternionValues.Get() + entry.m_Index;
    case kScaleGroup: size = 16; return values.m_ScaleValues.Get() + entry.m_Index;
    default: size = 0; return nullptr;
    }
}

// Copies one value between two arrays whose layouts may differ, each side located through its own
// entry.
void CopyEntry(const ValueConstant& from, const ValueArray& fromValues, const ValueConstant& to, ValueArray& toValues)
{
    // The codes must be identical, not merely stored alike: a bool entry is not copied to a
    // trigger entry although both use the bool group. Equal codes also mean that the two
    // ValueAddress calls below give the same size.
    if (from.m_Type != to.m_Type)
        return;
    size_t size = 0;
    const void* source = ValueAddress(from, fromValues, size);
    void* destination = ValueAddress(to, toValues, size);
    if (source && destination)
        std::memcpy(destination, source, size);
}

// Applies op(destination flags, source flags, count) to the five flagged groups, in the order
// positions, quaternions, scales, floats, ints, with the destination's counts.
template <class Op>
void ForEachMaskGroup(ValueArrayMask* destination, const ValueArrayMask* source, Op op)
{
    // A null source reaches op as null flags, which the set and invert operations ignore. With a
    // source, its groups must be at least as long as the destination's, since only the
    // destination's counts are passed on.
    op(destination->m_PositionValues.Get(), source ? source->m_PositionValues.Get() : nullptr,
       destination->m_PositionCount);
    op(destination->m_QuaternionValues.Get(), source ? source->m_QuaternionValues.Get() : nullptr,
       destination->m_QuaternionCount);
    op(destination->m_ScaleValues.Get(), source ? source->m_ScaleValues.Get() : nullptr, destination->m_ScaleCount);
    op(destination->m_FloatValues.Get(), source ? source->m_FloatValues.Get() : nullptr, destination->m_FloatCount);
    op(destination->m_IntValues.Get(), source ? source->m_IntValues.Get() : nullptr, destination->m_IntCount);
}
} // namespace

// Builds a constant of a single type, so an entry's position is also its index in the group: a
// count of 3 gives indices 0, 1, 2. Null when the allocation is refused.
ValueArrayConstant* CreateValueArrayConstant(UInt32 type, UInt32 count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = AllocateConstant(count, allocator);
    ValueConstant* entries = constant ? constant->m_ValueArray.Get() : nullptr;
    for (UInt32 i = 0; entries && i < count; ++i)
    {
        entries[i].m_Type = type;
        entries[i].m_Index = i;
    }
    return constant;
}

// Numbers the entries per group, in order of appearance: quaternion, float, quaternion gives
// indices 0, 0, 1, and bool, trigger, bool gives 0, 1, 2. CountGroups groups types the same way,
// so an array made from this constant has a slot for each index handed out.
ValueArrayConstant* CreateValueArrayConstantFromTypes(const UInt32* types, UInt32 count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = AllocateConstant(count, allocator);
    ValueConstant* entries = constant ? constant->m_ValueArray.Get() : nullptr;
    UInt32 next[kGroupCount] = {};
    for (UInt32 i = 0; entries && i < count; ++i)
    {
        entries[i].m_Type = types[i];
        const int group = GroupOf(types[i]);
        // A type without a group gets index 0 and advances no counter. The index is never
        // followed, as ValueAddress returns null for such a type.
        entries[i].m_Index = group == kNoGroup ? 0 : next[group]++;
    }
    return constant;
}

// Copies the first count entries, which source must hold. Identifiers, types and indices are taken
// over as they are, without renumbering. With a count of 0 source is not read at all.
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant* source, UInt32 count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = AllocateConstant(count, allocator);
    if (constant && count)
        std::memcpy(constant->m_ValueArray.Get(), source->m_ValueArray.Get(), sizeof(ValueConstant) * count);
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (!constant)
        return;
    // The entries are released first, while the record that links to them is still there.
    allocator.Deallocate(constant->m_ValueArray.Get());
    allocator.Deallocate(constant);
}

// A linear search that returns the entry's position in the constant, not its m_Index within the
// group. Among duplicate identifiers the first wins; -1 stands for an absent one as well as for a
// null or empty constant.
SInt32 FindValueIndex(const ValueArrayConstant* constant, UInt32 id)
{
    const ValueConstant* entries = constant ? constant->m_ValueArray.Get() : nullptr;
    for (UInt32 i = 0; entries && i < constant->m_Count; ++i)
        if (entries[i].m_ID == id)
            return (SInt32)i;
    return -1;
}

// Sizes each group by the number of entries of its types, not by the largest index they carry, and
// starts it at neutral values: false, 0, the zero position, the identity rotation and scale 1.
// Returns null when any allocation is refused.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    UInt32 counts[kGroupCount];
    CountGroups(constant, counts);
    ValueArray* values = allocator.Construct<ValueArray>();
    if (!values)
        return nullptr;
    // The chain stops at the first refused group, and the groups after it are never attempted.
    const bool made = AllocateGroup(values->m_BoolCount, values->m_BoolValues, counts[kBoolGroup], false, allocator) &&
                      AllocateGroup(values->m_IntCount, values->m_IntValues, counts[kIntGroup], SInt32(0), allocator) &&
                      AllocateGroup(values->m_FloatCount, values->m_FloatValues, counts[kFloatGroup], 0.0f, allocator) &&
                      AllocateGroup(values->m_PositionCount, values->m_PositionValues, counts[kPositionGroup],
                                    float4(0.0f, 0.0f, 0.0f, 0.0f), allocator) &&
                      AllocateGroup(values->m_QuaternionCount, values->m_QuaternionValues, counts[kQuaternionGroup],
                                    float4(0.0f, 0.0f, 0.0f, 1.0f), allocator) &&
                      AllocateGroup(values->m_ScaleCount, values->m_ScaleValues, counts[kScaleGroup],
                                    float4(1.0f, 1.0f, 1.0f, 1.0f), allocator);
    if (!made)
    {
        // Gives back the record together with the groups that were obtained before the refusal.
        DestroyValueArray(values, allocator);
        return nullptr;
    }
    return values;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    DestroyGroups(values, allocator);
}

// Elements are paired by their position within a group; identifiers play no part. Groups of
// different lengths are allowed, and the destination keeps its counts.
void CopyValueArray(const ValueArray* source, ValueArray* destination)
{
    CopyPrefix(source->m_BoolCount, source->m_BoolValues, destination->m_BoolCount, destination->m_BoolValues);
    CopyPrefix(source->m_IntCount, source->m_IntValues, destination->m_IntCount, destination->m_IntValues);
    CopyPrefix(source->m_FloatCount, source->m_FloatValues, destination->m_FloatCount, destination->m_FloatValues);
    CopyPrefix(source->m_PositionCount, source->m_PositionValues, destination->m_PositionCount,
               destination->m_PositionValues);
    CopyPrefix(source->m_QuaternionCount, source->m_QuaternionValues, destination->m_QuaternionCount,
               destination->m_QuaternionValues);
    CopyPrefix(source->m_ScaleCount, source->m_ScaleValues, destination->m_ScaleCount, destination->m_ScaleValues);
}

// Unlike the whole copy, the five flagged groups run over the destination's counts, so source and
// mask must be at least that long. Arrays and a mask created from one constant meet this.
void CopyValueArrayMasked(const ValueArray* source, ValueArray* destination, const ValueArrayMask* mask)
{
    CopyFlagged(source->m_PositionValues.Get(), destination->m_PositionValues.Get(), destination->m_PositionCount,
                mask->m_PositionValues.Get());
    CopyFlagged(source->m_QuaternionValues.Get(), destination->m_QuaternionValues.Get(),
                destination->m_QuaternionCount, mask->m_QuaternionValues.Get());
    CopyFlagged(source->m_ScaleValues.Get(), destination->m_ScaleValues.Get(), destination->m_ScaleCount,
                mask->m_ScaleValues.Get());
    CopyFlagged(source->m_FloatValues.Get(), destination->m_FloatValues.Get(), destination->m_FloatCount,
                mask->m_FloatValues.Get());
    CopyFlagged(source->m_IntValues.Get(), destination->m_IntValues.Get(), destination->m_IntCount,
                mask->m_IntValues.Get());
    // A mask's bool group is empty: the bools of a masked copy never change.
    const UInt32 bools = destination->m_BoolCount < mask->m_BoolCount ? destination->m_BoolCount : mask->m_BoolCount;
    CopyFlagged(source->m_BoolValues.Get(), destination->m_BoolValues.Get(), bools, mask->m_BoolValues.Get());
}

// The map has one element per source entry and names the destination entry that receives it. With
// {2, -1, 0}, source 0 goes to destination 2, source 1 is dropped and source 2 goes to destination
// 0. If two sources name one destination, the later one stays.
void CopyValueArrayByIndex(const ValueArrayConstant* sourceConstant, const ValueArray* sourceValues,
                           const ValueArrayConstant* destinationConstant, ValueArray* destinationValues,
                           const SInt32* map)
{
    const ValueConstant* from = sourceConstant->m_ValueArray.Get();
    const ValueConstant* to = destinationConstant->m_ValueArray.Get();
    for (UInt32 i = 0; i < sourceConstant->m_Count; ++i)
        if (map[i] != -1)
            CopyEntry(from[i], *sourceValues, to[map[i]], *destinationValues);
}

// The reverse direction: the map has one element per destination entry and names the source entry
// to read. One source may therefore feed several destinations, and a destination mapped to -1
// keeps its value.
void GatherValueArrayByIndex(const ValueArrayConstant* sourceConstant, const ValueArray* sourceValues,
                             const ValueArrayConstant* destinationConstant, ValueArray* destinationValues,
                             const SInt32* map)
{
    const ValueConstant* from = sourceConstant->m_ValueArray.Get();
    const ValueConstant* to = destinationConstant->m_ValueArray.Get();
    for (UInt32 i = 0; i < destinationConstant->m_Count; ++i)
        if (map[i] != -1)
            CopyEntry(from[map[i]], *sourceValues, to[i], *destinationValues);
}

// Counts entries as CreateValueArray does, so the five flagged groups match an array made from the
// same constant element for element. All flags start false, so a fresh mask selects nothing.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    UInt32 counts[kGroupCount];
    CountGroups(constant, counts);
    ValueArrayMask* mask = allocator.Construct<ValueArrayMask>();
    if (!mask)
        return nullptr;
    // The bool count is passed over on purpose in this chain: no bool flags are allocated.
    const bool made = AllocateGroup(mask->m_IntCount, mask->m_IntValues, counts[kIntGroup], false, allocator) &&
                      AllocateGroup(mask->m_FloatCount, mask->m_FloatValues, counts[kFloatGroup], false, allocator) &&
                      AllocateGroup(mask->m_PositionCount, mask->m_PositionValues, counts[kPositionGroup], false,
                                    allocator) &&
                      AllocateGroup(mask->m_QuaternionCount, mask->m_QuaternionValues, counts[kQuaternionGroup], false,
                                    allocator) &&
                      AllocateGroup(mask->m_ScaleCount, mask->m_ScaleValues, counts[kScaleGroup], false, allocator);
    if (!made)
    {
        DestroyValueArrayMask(mask, allocator);
        return nullptr;
    }
    return mask;
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    DestroyGroups(mask, allocator);
}

// Sets all five groups to one value, which makes the mask select everything or nothing in them.
void SetValueArrayMask(ValueArrayMask* mask, bool value)
{
    ForEachMaskGroup(mask, nullptr, [value](bool* flags, const bool*, UInt32 count) {
        for (UInt32 i = 0; i < count; ++i)
            flags[i] = value;
    });
}

// Overwrites the flags one by one and leaves the counts alone; source needs at least as many flags
// per group as destination.
void CopyValueArrayMask(ValueArrayMask* destination, const ValueArrayMask* source)
{
    ForEachMaskGroup(destination, source, [](bool* flags, const bool* other, UInt32 count) {
        for (UInt32 i = 0; i < count; ++i)
            flags[i] = other[i];
    });
}

// Union in place: a flag already set stays set, so several masks can be gathered into one by
// repeated calls.
void OrValueArrayMask(ValueArrayMask* destination, const ValueArrayMask* source)
{
    ForEachMaskGroup(destination, source, [](bool* flags, const bool* other, UInt32 count) {
        for (UInt32 i = 0; i < count; ++i)
            flags[i] = flags[i] || other[i];
    });
}

// Intersection in place: a flag survives only when both masks have it, and a clear flag is never
// set.
void AndValueArrayMask(ValueArrayMask* destination, const ValueArrayMask* source)
{
    ForEachMaskGroup(destination, source, [](bool* flags, const bool* other, UInt32 count) {
        for (UInt32 i = 0; i < count; ++i)
            flags[i] = flags[i] && other[i];
    });
}

// Turns the selection into its complement within the five groups; a second call restores it.
void InvertValueArrayMask(ValueArrayMask* mask)
{
    ForEachMaskGroup(mask, nullptr, [](bool* flags, const bool*, UInt32 count) {
        for (UInt32 i = 0; i < count; ++i)
            flags[i] = !flags[i];
    });
}
} // namespace tarvolo
