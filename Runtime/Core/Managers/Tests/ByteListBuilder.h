#pragma once
// Expected serialized bytes written out by hand in tests: little-endian values, engine strings
// (length, bytes, padding to 4) and alignments, in the order of a class's field table.

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"

namespace ManagerTesting
{
struct ByteListBuilder
{
    std::vector<UInt8> bytes;

    ByteListBuilder& Byte(UInt8 value)
    {
        bytes.push_back(value);
        return *this;
    }
    ByteListBuilder& Bool(bool value) { return Byte(value ? 1 : 0); }
    ByteListBuilder& Int(SInt32 value)
    {
        const UInt32 word = (UInt32)value;
        for (int i = 0; i < 4; ++i)
            bytes.push_back((UInt8)(word >> (8 * i)));
        return *this;
    }
    ByteListBuilder& Float(float value)
    {
        UInt32 word;
        std::memcpy(&word, &value, 4);
        return Int((SInt32)word);
    }
    ByteListBuilder& Align()
    {
        while (bytes.size() % 4)
            bytes.push_back(0);
        return *this;
    }
    ByteListBuilder& String(const std::string& text)
    {
        Int((SInt32)text.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
        return Align();
    }
    // A reference written without file references: the instance ID, then 0.
    ByteListBuilder& Reference(SInt32 instanceID) { return Int(instanceID).Int(0); }
};
} // namespace ManagerTesting
