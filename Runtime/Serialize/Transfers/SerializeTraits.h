#pragma once
// How each kind of field is transferred. A class type T is serialized through its own
//     static const char* GetTypeString();
//     template <class TransferFunction> void Transfer(TransferFunction& transfer);
// which names each field in declaration order, base class first:
//     transfer.Transfer(m_Name, "m_Name");
//     transfer.Transfer(m_Enabled, "m_Enabled"); transfer.Align();
// The same Transfer body serves the four transfers (write, read, reference remap, type tree).

#include <cstddef>
#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"

template <class T>
struct SerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    // The fewest bytes one value takes in a stream; used to refuse impossible element counts.
    static constexpr size_t kMinimumSerializedSize = 0;
    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

#define CORVA_BASIC_SERIALIZE_TRAITS(type, name)                                       \
    template <>                                                                        \
    struct SerializeTraits<type>                                                       \
    {                                                                                  \
        static const char* GetTypeString() { return name; }                            \
        static constexpr bool kIsBasicType = true;                                     \
        static constexpr bool kMightContainPPtr = false;                               \
        static constexpr size_t kMinimumSerializedSize = sizeof(type);                 \
        template <class TransferFunction>                                              \
        static void Transfer(type& data, TransferFunction& transfer)                   \
        {                                                                              \
            transfer.TransferBasicData(data);                                          \
        }                                                                              \
    };

CORVA_BASIC_SERIALIZE_TRAITS(bool, "bool")
CORVA_BASIC_SERIALIZE_TRAITS(char, "char")
CORVA_BASIC_SERIALIZE_TRAITS(UInt8, "UInt8")
CORVA_BASIC_SERIALIZE_TRAITS(SInt8, "SInt8")
CORVA_BASIC_SERIALIZE_TRAITS(UInt16, "UInt16")
CORVA_BASIC_SERIALIZE_TRAITS(SInt16, "SInt16")
CORVA_BASIC_SERIALIZE_TRAITS(SInt32, "int")
CORVA_BASIC_SERIALIZE_TRAITS(UInt32, "unsigned int")
CORVA_BASIC_SERIALIZE_TRAITS(SInt64, "SInt64")
CORVA_BASIC_SERIALIZE_TRAITS(UInt64, "UInt64")
CORVA_BASIC_SERIALIZE_TRAITS(float, "float")
CORVA_BASIC_SERIALIZE_TRAITS(double, "double")

template <>
struct SerializeTraits<std::string>
{
    static const char* GetTypeString() { return "string"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 4;
    template <class TransferFunction>
    static void Transfer(std::string& data, TransferFunction& transfer)
    {
        transfer.TransferString(data);
        transfer.Align();
    }
};

// Containers of T: a count, then the elements; 1-byte elements are followed by an alignment.
template <class Container>
struct SerializeContainerTraits
{
    typedef typename Container::value_type value_type;
    static const char* GetTypeString() { return "vector"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = SerializeTraits<value_type>::kMightContainPPtr;
    static constexpr size_t kMinimumSerializedSize = 4;
    template <class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
        if (SerializeTraits<value_type>::kIsBasicType && sizeof(value_type) == 1)
            transfer.Align();
    }
};

template <class T>
struct SerializeTraits<std::vector<T>> : SerializeContainerTraits<std::vector<T>>
{
};

template <class T>
struct SerializeTraits<dynamic_array<T>> : SerializeContainerTraits<dynamic_array<T>>
{
};

template <class Container>
inline void ResizeContainer(Container& container, size_t count)
{
    container.resize(count);
}

template <class T>
inline void ResizeContainer(dynamic_array<T>& container, size_t count)
{
    container.resize_initialized(count);
}

// The head of the traits of a plain record (no object references, not a basic type): its node
// type name, the fewest stream bytes it takes, and the Transfer of its fields from `data` (the
// record's type last, as it may hold commas).
#define CORVA_RECORD_SERIALIZE_TRAITS(typeName, minimumBytes, ...)     \
    static const char* GetTypeString() { return typeName; }            \
    static constexpr bool kIsBasicType = false;                        \
    static constexpr bool kMightContainPPtr = false;                   \
    static constexpr size_t kMinimumSerializedSize = minimumBytes;     \
    template <class TransferFunction>                                  \
    static void Transfer(__VA_ARGS__& data, TransferFunction& transfer)
