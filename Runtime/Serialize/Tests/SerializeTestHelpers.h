#pragma once
// Writing and reading test objects through memory streams, and capturing the log.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"

namespace SerializeTesting
{
using ScopedLogCapture = CoreTesting::LogCapture;

template <class T>
std::vector<UInt8> WriteToBytes(T& object, UInt32 flags = 0)
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter writer(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.GetStream().Init(writer);
    object.Transfer(transfer);
    EXPECT_TRUE(transfer.GetStream().Finish());
    return std::vector<UInt8>(buffer.begin(), buffer.end());
}

// Reads the object from all of bytes; true when the read stayed in range and consumed them all.
template <class T>
bool ReadFromBytes(T& object, const std::vector<UInt8>& bytes, UInt32 flags = 0)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(flags);
    transfer.GetStream().Init(reader, 0, bytes.size());
    object.Transfer(transfer);
    const size_t end = transfer.GetStream().End();
    return !transfer.HasFailed() && end == bytes.size();
}

// The value of the type at the byte offset of written bytes, in the order they were written in; a
// failure of the test, and T{}, where the bytes end before it.
template <class T>
T ValueAt(const std::vector<UInt8>& bytes, size_t offset)
{
    T value{};
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
    {
        ADD_FAILURE() << "no " << sizeof(T) << " bytes at offset " << offset << " of " << bytes.size();
        return value;
    }
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// An object's own serialized fields, written through its virtual write as a file would hold them.
inline std::vector<UInt8> WriteObjectToBytes(Object& object)
{
    dynamic_array<UInt8> written;
    MemoryCacheWriter writer(written);
    BinaryWriteTransfer transfer(0);
    transfer.GetStream().Init(writer);
    object.SerializeWrite(transfer);
    EXPECT_TRUE(transfer.GetStream().Finish());
    return std::vector<UInt8>(written.begin(), written.end());
}

// True when the read stayed in range; with requireAllRead also only when it consumed every byte.
inline bool ReadObjectFromBytes(Object& object, const std::vector<UInt8>& bytes, bool requireAllRead = false)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(0);
    transfer.GetStream().Init(reader, 0, bytes.size());
    object.SerializeRead(transfer);
    const bool ok = !transfer.HasFailed();
    const size_t end = transfer.GetStream().End();
    return ok && (!requireAllRead || end == bytes.size());
}

// Hand-made fixture bytes, little-endian, field by field.
struct FixtureBytes
{
    std::vector<UInt8> out;
    FixtureBytes& u8(UInt8 v)
    {
        out.push_back(v);
        return *this;
    }
    FixtureBytes& u16(UInt16 v) { return u8(UInt8(v)).u8(UInt8(v >> 8)); }
    FixtureBytes& u32(UInt32 v) { return u16(UInt16(v)).u16(UInt16(v >> 16)); }
    FixtureBytes& f32(float f)
    {
        UInt32 v;
        std::memcpy(&v, &f, 4);
        return u32(v);
    }
    // To the next multiple of four, as the stream aligns after byte-sized fields.
    FixtureBytes& align()
    {
        while (out.size() % 4)
            out.push_back(0);
        return *this;
    }
};
} // namespace SerializeTesting
