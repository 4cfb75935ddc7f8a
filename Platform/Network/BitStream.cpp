/*
 * Packs fields into a byte vector and takes them out again at any bit position. Writers append at
 * m_BitsUsed and readers advance m_ReadOffset, so the two positions move independently over the
 * same data. Most typed fields go through WriteBits and ReadBits, which work in pieces of at most
 * one byte, and byte runs take a shortcut when aligned. The vector holds exactly the bytes that
 * the used bits need, and unused low bits of the last byte are zero.
 */
#include "Platform/Network/BitStream.h"

#include <cstring>

// Every bit of the bytes counts as used, including any padding: 10 bits sent as two bytes are read
// here as a stream of 16.
BitStream::BitStream(const uint8_t* data, size_t byteCount) : m_Data(data, data + byteCount), m_BitsUsed(byteCount * 8)
{
}

void BitStream::WriteBit(bool bit)
{
    // A new byte is added as zero only when the last one is full. The writers merely OR bits in,
    // so they depend on that zero.
    if (m_BitsUsed % 8 == 0)
        m_Data.push_back(0);
    // Bit 10, for example, goes to byte 1 under the mask 0x80 >> 2 = 0x20.
    if (bit)
        m_Data[m_BitsUsed / 8] |= (uint8_t)(0x80u >> (m_BitsUsed % 8));
    ++m_BitsUsed;
}

void BitStream::WriteBits(uint64_t value, int bits)
{
    int left = bits;
    while (left > 0)
    {
        if (m_BitsUsed % 8 == 0)
            m_Data.push_back(0);
        const int free = 8 - (int)(m_BitsUsed % 8);
        const int take = free < left ? free : left;
        // Takes the highest bits not yet written; the mask drops those already written and any
        // above the requested width. With 3 bits used, writing 0x2AB in 10 bits puts 10101 in the
        // 5 free bits, then 01011 at the top of a new byte, which becomes 0x58.
        const unsigned chunk = (unsigned)(value >> (left - take)) & ((1u << take) - 1u);
        m_Data[m_BitsUsed / 8] |= (uint8_t)(chunk << (free - take));
        m_BitsUsed += (size_t)take;
        left -= take;
    }
}

void BitStream::WriteBytes(const void* data, size_t count)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // On a byte boundary the end of the vector is the write position, so the bytes can be appended
    // whole. Otherwise each one is split across two stored bytes by WriteBits.
    if (m_BitsUsed % 8 == 0)
    {
        m_Data.insert(m_Data.end(), bytes, bytes + count);
        m_BitsUsed += count * 8;
        return;
    }
    for (size_t i = 0; i < count; ++i)
        WriteBits(bytes[i], 8);
}

void BitStream::WriteDouble(double value)
{
    // The bit pattern is copied, not converted, and then sent as an integer, high byte first: 1.0
    // goes out as 3F F0 and six zero bytes.
    uint64_t bits;
    static_assert(sizeof(bits) == sizeof(value), "64-bit doubles");
    std::memcpy(&bits, &value, sizeof(bits));
    WriteUInt64(bits);
}

void BitStream::WriteSystemAddress(const SystemAddress& address)
{
    // The address's bytes in memory order are already network order.
    const uint32_t complemented = ~address.binaryAddress;
    WriteBytes(&complemented, 4);
    WriteUInt16(address.port);
}

bool BitStream::ReadBit(bool& bit)
{
    if (m_ReadOffset >= m_BitsUsed)
        return false;
    bit = (m_Data[m_ReadOffset / 8] & (0x80u >> (m_ReadOffset % 8))) != 0;
    ++m_ReadOffset;
    return true;
}

bool BitStream::ReadBits(uint64_t& value, int bits)
{
    // The sign is tested before the cast to size_t, which would turn a negative width into a huge
    // one. Zero bits succeed and give 0.
    if (bits < 0 || bits > 64 || GetNumberOfUnreadBits() < (size_t)bits)
        return false;
    // A byte's worth of bits at a time: the part of the current byte that is left, or less.
    uint64_t result = 0;
    int left = bits;
    while (left > 0)
    {
        const int bitInByte = (int)(m_ReadOffset % 8);
        const int available = 8 - bitInByte;
        const int take = available < left ? available : left;
        // Mirrors WriteBits: the piece is moved down to the low end, and the mask removes bits of
        // this byte that were read before.
        const unsigned chunk = ((unsigned)m_Data[m_ReadOffset / 8] >> (available - take)) & ((1u << take) - 1u);
        result = (result << take) | chunk;
        m_ReadOffset += (size_t)take;
        left -= take;
    }
    value = result;
    return true;
}

bool BitStream::ReadBytes(void* out, size_t count)
{
    // Dividing the bits left avoids count * 8, which could overflow for a huge count.
    if (count > GetNumberOfUnreadBits() / 8)
        return false;
    uint8_t* bytes = static_cast<uint8_t*>(out);
    // Unaligned bytes are joined from two neighbours: with a shift of 3, the low 5 bits of one and
    // the top 3 of the next.
    const size_t shift = m_ReadOffset % 8;
    const uint8_t* source = m_Data.data() + m_ReadOffset / 8;
    if (shift == 0)
    {
        if (count)
            std::memcpy(bytes, source, count);
    }
    else
    {
        // Each byte spans two stored bytes; the second one exists because count bytes are left.
        for (size_t i = 0; i < count; ++i)
            bytes[i] = (uint8_t)((source[i] << shift) | (source[i + 1] >> (8 - shift)));
    }
    m_ReadOffset += count * 8;
    return true;
}

// Like the other integer readers, goes through a local so that value is unchanged when the read
// fails.
bool BitStream::ReadUInt8(uint8_t& value)
{
    uint64_t v;
    if (!ReadBits(v, 8))
        return false;
    value = (uint8_t)v;
    return true;
}

bool BitStream::ReadUInt16(uint16_t& value)
{
    uint64_t v;
    if (!ReadBits(v, 16))
        return false;
    value = (uint16_t)v;
    return true;
}

bool BitStream::ReadUInt32(uint32_t& value)
{
    uint64_t v;
    if (!ReadBits(v, 32))
        return false;
    value = (uint32_t)v;
    return true;
}

bool BitStream::ReadInt32(int32_t& value)
{
    uint32_t v;
    if (!ReadUInt32(v))
        return false;
    value = (int32_t)v;
    return true;
}

bool BitStream::ReadUInt64(uint64_t& value)
{
    return ReadBits(value, 64);
}

bool BitStream::ReadDouble(double& value)
{
    uint64_t bits;
    if (!ReadUInt64(bits))
        return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool BitStream::ReadSystemAddress(SystemAddress& address)
{
    // Testing all 48 bits first means neither read below can fail, so an address cut off in its
    // port consumes nothing.
    if (GetNumberOfUnreadBits() < 48)
        return false;
    uint32_t complemented = 0;
    uint16_t port = 0;
    ReadBytes(&complemented, 4);
    ReadUInt16(port);
    address.binaryAddress = ~complemented;
    address.port = port;
    return true;
}

bool BitStream::IgnoreBits(size_t bits)
{
    if (GetNumberOfUnreadBits() < bits)
        return false;
    m_ReadOffset += bits;
    return true;
}
