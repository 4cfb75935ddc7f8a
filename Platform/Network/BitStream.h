#pragma once
// A stream of bits as the master-server protocol lays them out: most significant bit first,
// fields back to back without padding, integers wider than 8 bits big-endian. Reading checks
// the bits left before every field and fails, leaving the read position where it was, instead of
// reading past the end: everything read comes from the network.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Network/SystemAddress.h"

class BitStream
{
public:
    BitStream() = default;
    // A copy of the bytes, ready to be read from the first bit.
    BitStream(const uint8_t* data, size_t byteCount);

    // Writing.
    void WriteBit(bool bit);
    // The low `bits` bits of value (at most 64), most significant first.
    void WriteBits(uint64_t value, int bits);
    void WriteBytes(const void* data, size_t count);
    void WriteUInt8(uint8_t value) { WriteBits(value, 8); }
    void WriteUInt16(uint16_t value) { WriteBits(value, 16); }
    void WriteUInt32(uint32_t value) { WriteBits(value, 32); }
    void WriteInt32(int32_t value) { WriteBits((uint32_t)value, 32); }
    void WriteUInt64(uint64_t value) { WriteBits(value, 64); }
    void WriteDouble(double value);
    // The complemented IPv4 address in network order, then the 16-bit port.
    void WriteSystemAddress(const SystemAddress& address);

    // Reading: false, with nothing consumed, when the stream holds fewer bits than the field.
    bool ReadBit(bool& bit);
    bool ReadBits(uint64_t& value, int bits);
    bool ReadBytes(void* out, size_t count);
    bool ReadUInt8(uint8_t& value);
    bool ReadUInt16(uint16_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadUInt64(uint64_t& value);
    bool ReadDouble(double& value);
    bool ReadSystemAddress(SystemAddress& address);
    bool IgnoreBits(size_t bits);

    size_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
    size_t GetNumberOfBytesUsed() const { return (m_BitsUsed + 7) / 8; }
    size_t GetReadOffset() const { return m_ReadOffset; }
    size_t GetNumberOfUnreadBits() const { return m_BitsUsed - m_ReadOffset; }
    const uint8_t* GetData() const { return m_Data.data(); }
    void ResetReadPointer() { m_ReadOffset = 0; }

private:
    std::vector<uint8_t> m_Data;
    size_t m_BitsUsed = 0;
    size_t m_ReadOffset = 0;
};
