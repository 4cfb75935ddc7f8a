#pragma once
// Writing and reading test objects through memory streams, and capturing the log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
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
} // namespace SerializeTesting
