#pragma once
// The descriptions and stores of animated values: a ValueConstant names one value (identifier,
// type identifier, type code, index in the typed array of its code), a ValueArrayConstant lists
// them, a ValueArray holds the values in six typed arrays and a ValueArrayMask marks which are set.
// The operations on them belong to the value-array code; these are fields, defaults, transfers.

#include <string>

#include "Runtime/Animator/Tarvolo/MathTypes.h"
#include "Runtime/Animator/Tarvolo/RecordTransfer.h"

namespace tarvolo
{
// Type codes of ValueConstant::m_Type; other codes have no storage.
enum ValueType
{
    kFloatType = 1,
    kInt32Type = 3,
    kBoolType = 4,
    kPositionType = 6,
    kQuaternionType = 7,
    kScaleType = 8,
    kTriggerType = 9,
    kLastType = 10,
};

struct ValueConstant
{
    UInt32 m_ID = 0;
    UInt32 m_TypeID = 0;
    UInt32 m_Type = kLastType;
    UInt32 m_Index = 0;

    TARVOLO_RECORD_TRANSFER(ValueConstant, 16)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_TypeID, "m_TypeID");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Index, "m_Index");
    }
};

struct ValueArrayConstant
{
    UInt32 m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;

    TARVOLO_RECORD_TRANSFER(ValueArrayConstant, 4)
    {
        TransferArray(m_Count, m_ValueArray, "m_ValueArray", transfer);
    }
};

// Six typed arrays, each a count and a link; Element is the value (ValueArray) or a set flag
// (ValueArrayMask) per typed group.
template <class BoolElement, class IntElement, class FloatElement, class VectorElement>
struct ValueArrayTpl
{
    UInt32 m_BoolCount = 0;
    OffsetPtr<BoolElement> m_BoolValues;
    UInt32 m_IntCount = 0;
    OffsetPtr<IntElement> m_IntValues;
    UInt32 m_FloatCount = 0;
    OffsetPtr<FloatElement> m_FloatValues;
    UInt32 m_PositionCount = 0;
    OffsetPtr<VectorElement> m_PositionValues;
    UInt32 m_QuaternionCount = 0;
    OffsetPtr<VectorElement> m_QuaternionValues;
    UInt32 m_ScaleCount = 0;
    OffsetPtr<VectorElement> m_ScaleValues;

    static constexpr size_t kMinimumSerializedSize = 24;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferArray(m_BoolCount, m_BoolValues, "m_BoolValues", transfer);
        TransferArray(m_IntCount, m_IntValues, "m_IntValues", transfer);
        TransferArray(m_FloatCount, m_FloatValues, "m_FloatValues", transfer);
        TransferArray(m_PositionCount, m_PositionValues, "m_PositionValues", transfer);
        TransferArray(m_QuaternionCount, m_QuaternionValues, "m_QuaternionValues", transfer);
        TransferArray(m_ScaleCount, m_ScaleValues, "m_ScaleValues", transfer);
    }
    // The number of values a type code's group holds; -1 for codes without storage.
    long long GroupCount(UInt32 type) const
    {
        switch (type)
        {
        case kFloatType: return m_FloatCount;
        case kInt32Type: return m_IntCount;
        case kBoolType:
        case kTriggerType: return m_BoolCount;
        case kPositionType: return m_PositionCount;
        case kQuaternionType: return m_QuaternionCount;
        case kScaleType: return m_ScaleCount;
        default: return -1;
        }
    }
};

struct ValueArray : ValueArrayTpl<bool, SInt32, float, float4>
{
    static const char* GetTypeString() { return "ValueArray"; }
};

struct ValueArrayMask : ValueArrayTpl<bool, bool, bool, bool>
{
    static const char* GetTypeString() { return "ValueArrayMask"; }
};

namespace memory
{
class Allocator;
}

// Creators answer null when the allocator refuses (freeing what they took); destroyers accept null
// and records left half built. Entries of codes without storage (0, 2, 5, 10) are skipped by all.

// count entries of one type, m_Index 0 .. count - 1, identifiers left 0.
ValueArrayConstant* CreateValueArrayConstant(UInt32 type, UInt32 count, memory::Allocator& allocator);
// Entry i of type types[i], numbered inside its group in entry order (bools and triggers together).
ValueArrayConstant* CreateValueArrayConstantFromTypes(const UInt32* types, UInt32 count, memory::Allocator& allocator);
// The first count entries of source, byte for byte.
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant* source, UInt32 count, memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);
// The first entry whose identifier is id; -1 when none or for a null constant.
SInt32 FindValueIndex(const ValueArrayConstant* constant, UInt32 id);

// One element per entry of each group, at its creation value: 0, (0, 0, 0, 0), (0, 0, 0, 1), 1.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);
// The common prefix of each group.
void CopyValueArray(const ValueArray* source, ValueArray* destination);
// The flagged elements below the destination's counts; bools never (masks carry no bool flags).
void CopyValueArrayMasked(const ValueArray* source, ValueArray* destination, const ValueArrayMask* mask);
// For each source entry i with map[i] != -1, into destination entry map[i] when the types agree.
void CopyValueArrayByIndex(const ValueArrayConstant* sourceConstant, const ValueArray* sourceValues,
                           const ValueArrayConstant* destinationConstant, ValueArray* destinationValues,
                           const SInt32* map);
// For each destination entry i with map[i] != -1, from source entry map[i] when the types agree.
void GatherValueArrayByIndex(const ValueArrayConstant* sourceConstant, const ValueArray* sourceValues,
                             const ValueArrayConstant* destinationConstant, ValueArray* destinationValues,
                             const SInt32* map);

// Flags for the int, float, position, quaternion and scale groups, all clear; the bool group is empty.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
// The two-operand operations take their counts from the destination, whose constant the source shares.
void SetValueArrayMask(ValueArrayMask* mask, bool value);
void CopyValueArrayMask(ValueArrayMask* destination, const ValueArrayMask* source);
void OrValueArrayMask(ValueArrayMask* destination, const ValueArrayMask* source);
void AndValueArrayMask(ValueArrayMask* destination, const ValueArrayMask* source);
void InvertValueArrayMask(ValueArrayMask* mask);

// Blending under a mask (the value-side counterpart of the human pose blend). Positions and floats
// blend linearly, quaternions as rotations, scales multiplicatively, ints by the strongest input;
// bools are never touched.
// A weighted sum of count inputs (count >= 1) over the output's counts; the defaults (may be null)
// fill the weight the inputs leave below 1.
void BlendValueArrays(const ValueArray* defaults, ValueArray* output, const ValueArray* const* inputs,
                      const float* weights, UInt32 count, const ValueArrayMask* mask);
// One layer over the output (additive when additive is 1, else override); elements still pending
// blend against the defaults and are then marked done.
void BlendValueArrayLayer(const ValueArray* defaults, const ValueArray* layer, const ValueArrayMask* layerMask,
                          float weight, UInt32 additive, ValueArray* output, ValueArrayMask* pending);
// values become their deltas from reference.
void MakeValueArrayRelative(const ValueArray* reference, ValueArray* values, const ValueArrayMask* mask);
// output receives weight times the difference a - b.
void AddValueArrayDelta(const ValueArray* a, const ValueArray* b, ValueArray* output, float weight,
                        const ValueArrayMask* mask);

// The built-in value names: identifier (CRC-32 of the name) and name.
struct ValueName
{
    UInt32 id;
    const char* name;
};
constexpr int kBuiltinValueNameCount = 103;
enum
{
    kGravityWeightValueName = 43,
};
// The table of 103 entries, built on the first call (safe against concurrent first calls).
const ValueName* GetBuiltinValueNames();
// The identifier of entry index (0-102).
UInt32 GetBuiltinValueID(int index);

// Empty when every entry's index lies inside the group of its type in values (codes without
// storage are not checked); otherwise what is wrong.
std::string CheckValueIndices(const ValueArrayConstant& constant, const ValueArray& values);

static_assert(sizeof(ValueConstant) == 16, "four words");
static_assert(sizeof(ValueArray) == 6 * 24, "six counts and links");
} // namespace tarvolo
