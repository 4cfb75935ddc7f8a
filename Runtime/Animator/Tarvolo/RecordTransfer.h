#pragma once
// How the records of the animator runtime travel through the engine's four transfers (write, read,
// reference remap, type tree). A record names its fields in a Transfer body as engine classes do;
// links and arrays go through the helpers here:
// - an OffsetPtr field is the record it points to, inline ("OffsetPtr" with a "data" child); a
//   null link is written as a default record and reading allocates the record;
// - an array (a count and an OffsetPtr to the first element) is a "vector": an int32 count and the
//   elements; reading checks the count against the bytes left before it allocates;
// - a static array ("staticvector") keeps at most its capacity and consumes what the stream holds.
// Reading allocates from the ReadContext the read transfer carries. A refused count, a failed
// allocation or a bad index marks the read failed and keeps the first reason, naming the field;
// the failed array is left with count 0 and a null link. The constants hold no object references:
// the remapping transfer visits nothing.

#include <cstring>
#include <string>
#include <type_traits>

#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/OffsetPtr.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

namespace tarvolo
{
// What a read of records needs beyond the stream: where records go and the first refusal.
struct ReadContext
{
    memory::Allocator* allocator = nullptr;
    std::string failure;
};

inline ReadContext* GetReadContext(BinaryReadTransfer& transfer)
{
    return static_cast<ReadContext*>(transfer.GetAllocator());
}

// Marks the read failed; the first reason is kept (the one the others follow from).
inline void RefuseRecordField(BinaryReadTransfer& transfer, const char* field, const std::string& why)
{
    ReadContext* context = GetReadContext(transfer);
    if (context && context->failure.empty())
        context->failure = std::string("'") + field + "': " + why;
    transfer.MarkFailed();
}

// The fewest stream bytes an element takes, to refuse counts the stream cannot hold.
template <class T>
constexpr size_t MinimumRecordBytes()
{
    if constexpr (std::is_arithmetic_v<T>)
        return sizeof(T);
    else if constexpr (requires { T::kMinimumSerializedSize; })
        return T::kMinimumSerializedSize;
    else if constexpr (SerializeTraits<T>::kMinimumSerializedSize > 0)
        return SerializeTraits<T>::kMinimumSerializedSize;
    else
        return 4;
}

// The allocation alignment of an array of T: 16 for records with vector lanes, the element's own
// otherwise.
template <class T>
constexpr size_t ArrayAlignment()
{
    return alignof(T);
}

template <class T, class TransferFunction>
void TransferRecord(T& data, TransferFunction& transfer)
{
    SerializeTraits<T>::Transfer(data, transfer);
}

template <class T, size_t Capacity>
struct StaticArray
{
    T data[Capacity];
    static constexpr size_t kCapacity = Capacity;
    T& operator[](size_t i) { return data[i]; }
    const T& operator[](size_t i) const { return data[i]; }
};

namespace detail
{
template <class T>
bool ReadArrayCount(BinaryReadTransfer& transfer, const char* name, UInt32& count)
{
    SInt32 stored = 0;
    transfer.GetStream().Read(stored);
    if (transfer.HasFailed())
        return false;
    const UInt64 bytes = (UInt64)(UInt32)stored * MinimumRecordBytes<T>();
    if (stored < 0 || bytes > transfer.GetStream().GetRemaining())
    {
        RefuseRecordField(transfer, name,
                          "element count " + std::to_string(stored) + " does not fit in the " +
                              std::to_string(transfer.GetStream().GetRemaining()) + " bytes left");
        return false;
    }
    count = (UInt32)stored;
    return true;
}

template <class T, class TransferFunction>
void TransferElement(T& element, TransferFunction& transfer)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        UInt8 byte = (UInt8)element;
        transfer.TransferBasicData(byte);
        element = byte != 0;
    }
    else
        SerializeTraits<T>::Transfer(element, transfer);
}

// The type-tree node of one element, built from a default one.
template <class T, class TransferFunction>
void DescribeElement(TransferFunction& transfer, UInt32 elementFlags)
{
    T element{};
    transfer.Transfer(element, "data", elementFlags);
}
} // namespace detail

// An array field: count (u32) and link to the first element.
template <class T, class TransferFunction>
void TransferArray(UInt32& count, OffsetPtr<T>& data, const char* name, TransferFunction& transfer,
                   UInt32 elementFlags = 0, const char* typeName = "vector")
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        transfer.BeginField(name, typeName, &data, 0);
        transfer.BeginArray("Array", "Array", &data, 0);
        detail::DescribeElement<T>(transfer, elementFlags);
        transfer.EndArray();
        if constexpr (std::is_same_v<T, bool>)
            transfer.Align();
        transfer.EndField();
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        T* elements = data.Get();
        SInt32 stored = elements ? (SInt32)count : 0;
        transfer.TransferBasicData(stored);
        for (SInt32 i = 0; i < stored; ++i)
            detail::TransferElement(elements[i], transfer);
        if constexpr (sizeof(T) == 1)
            transfer.Align();
    }
    else if constexpr (TransferFunction::IsReading())
    {
        UInt32 stored = 0;
        count = 0;
        data.Set(nullptr);
        if (!detail::ReadArrayCount<T>(transfer, name, stored))
            return;
        if (stored > 0)
        {
            ReadContext* context = GetReadContext(transfer);
            T* elements = context && context->allocator ? context->allocator->ConstructArray<T>(stored) : nullptr;
            if (!elements)
            {
                RefuseRecordField(transfer, name, "no memory for " + std::to_string(stored) + " elements");
                return;
            }
            if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
                transfer.ReadDirect(elements, (size_t)stored * sizeof(T));
            else
                for (UInt32 i = 0; i < stored && !transfer.HasFailed(); ++i)
                    detail::TransferElement(elements[i], transfer);
            // A read that failed inside the elements leaves them unfinished: the array promises
            // none of them.
            if (transfer.HasFailed())
                return;
            data.Set(elements);
            count = stored;
        }
        if constexpr (sizeof(T) == 1)
            transfer.Align();
    }
}

// A fixed-capacity inline array: the stream holds a count and that many elements; more than the
// capacity are consumed and dropped, fewer leave the rest as it was.
template <class T, size_t Capacity, class TransferFunction>
void TransferStaticArray(StaticArray<T, Capacity>& array, const char* name, TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        transfer.BeginField(name, "staticvector", &array, 0);
        transfer.BeginArray("Array", "Array", &array, 0);
        T element{};
        transfer.Transfer(element, "data");
        transfer.EndArray();
        transfer.EndField();
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        SInt32 stored = (SInt32)Capacity;
        transfer.TransferBasicData(stored);
        for (size_t i = 0; i < Capacity; ++i)
            transfer.TransferBasicData(array.data[i]);
    }
    else if constexpr (TransferFunction::IsReading())
    {
        UInt32 stored = 0;
        if (!detail::ReadArrayCount<T>(transfer, name, stored))
            return;
        for (UInt32 i = 0; i < stored && !transfer.HasFailed(); ++i)
        {
            T value{};
            transfer.TransferBasicData(value);
            if (i < Capacity)
                array.data[i] = value;
        }
    }
}
// A fixed inline array of values or records in the static-array form: the stream holds a count
// and the elements; more than N are consumed and dropped.
template <class T, size_t N, class TransferFunction>
void TransferInlineArray(T (&array)[N], const char* name, TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        transfer.BeginField(name, "staticvector", &array, 0);
        transfer.BeginArray("Array", "Array", &array, 0);
        T element{};
        transfer.Transfer(element, "data");
        transfer.EndArray();
        transfer.EndField();
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        SInt32 stored = (SInt32)N;
        transfer.TransferBasicData(stored);
        for (size_t i = 0; i < N; ++i)
            SerializeTraits<T>::Transfer(array[i], transfer);
    }
    else if constexpr (TransferFunction::IsReading())
    {
        UInt32 stored = 0;
        if (!detail::ReadArrayCount<T>(transfer, name, stored))
            return;
        for (UInt32 i = 0; i < stored && !transfer.HasFailed(); ++i)
        {
            if (i < N)
                SerializeTraits<T>::Transfer(array[i], transfer);
            else
            {
                T dropped{};
                SerializeTraits<T>::Transfer(dropped, transfer);
            }
        }
    }
}
} // namespace tarvolo

// A link is the record it points to, inline.
template <class T>
struct SerializeTraits<OffsetPtr<T>>
{
    static const char* GetTypeString() { return "OffsetPtr"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = tarvolo::MinimumRecordBytes<T>();
    template <class TransferFunction>
    static void Transfer(OffsetPtr<T>& link, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
        {
            T element{};
            transfer.Transfer(element, "data");
        }
        else if constexpr (TransferFunction::IsWriting())
        {
            // A null link is written as a default record; the constant itself stays as it is.
            if (T* target = link.Get())
                SerializeTraits<T>::Transfer(*target, transfer);
            else
            {
                T fresh{};
                SerializeTraits<T>::Transfer(fresh, transfer);
            }
        }
        else if constexpr (TransferFunction::IsReading())
        {
            T* target = link.Get();
            if (!target)
            {
                tarvolo::ReadContext* context = tarvolo::GetReadContext(transfer);
                target = context && context->allocator ? context->allocator->template Construct<T>() : nullptr;
                if (!target)
                {
                    tarvolo::RefuseRecordField(transfer, T::GetTypeString(), "no memory for the record");
                    return;
                }
                link.Set(target);
            }
            SerializeTraits<T>::Transfer(*target, transfer);
        }
    }
};

// What a record declares for the transfers: the fewest stream bytes it takes (see
// MinimumRecordBytes), its type name, and the head of its Transfer; the field list follows.
#define TARVOLO_RECORD_TRANSFER(Type, minimumBytes)                  \
    static constexpr size_t kMinimumSerializedSize = minimumBytes; \
    static const char* GetTypeString() { return #Type; }           \
    template <class TransferFunction>                              \
    void Transfer(TransferFunction& transfer)
