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

    static constexpr size_t kMinimumSerializedSize = 16;
    static const char* GetTypeString() { return "ValueConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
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

    static constexpr size_t kMinimumSerializedSize = 4;
    static const char* GetTypeString() { return "ValueArrayConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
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

// Empty when every entry's index lies inside the group of its type in values (codes without
// storage are not checked); otherwise what is wrong.
std::string CheckValueIndices(const ValueArrayConstant& constant, const ValueArray& values);

static_assert(sizeof(ValueConstant) == 16, "four words");
static_assert(sizeof(ValueArray) == 6 * 24, "six counts and links");
} // namespace tarvolo
