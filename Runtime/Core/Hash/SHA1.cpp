/*
 * Hashes input in 64-byte blocks, carrying a five-word state from one block to the next. Update
 * passes whole blocks straight to ProcessBlock and keeps any remainder in m_Buffer, so the digest
 * depends on the bytes and not on how calls split them. Finish pads the remainder, appends the
 * length and writes out the state; ComputeSHA1 runs that sequence for data held in one piece.
 */
#include "Runtime/Core/Hash/SHA1.h"

#include <cstring>

#include "Runtime/Core/Containers/ByteOrder.h"

namespace
{
// The count must be 1 to 31: with 0 the right shift would be by 32, which is undefined for a
// 32-bit value.
inline uint32_t RotateLeft(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}
} // namespace

void SHA1::Reset()
{
    m_State[0] = 0x67452301u;
    m_State[1] = 0xEFCDAB89u;
    m_State[2] = 0x98BADCFEu;
    m_State[3] = 0x10325476u;
    m_State[4] = 0xC3D2E1F0u;
    m_Length = 0;
    m_BufferFill = 0;
}

void SHA1::ProcessBlock(const uint8_t block[64])
{
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = ReadBigEndian32(block + i * 4);
    for (int i = 16; i < 80; ++i)
        w[i] = RotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    uint32_t a = m_State[0], b = m_State[1], c = m_State[2], d = m_State[3], e = m_State[4];
    for (int i = 0; i < 80; ++i)
    {
        uint32_t f, k;
        if (i < 20)
        {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        }
        else if (i < 40)
        {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        }
        else if (i < 60)
        {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        }
        else
        {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const uint32_t next = RotateLeft(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = next;
    }
    // Adding to the old state, not replacing it, chains this block to the ones before.
    m_State[0] += a;
    m_State[1] += b;
    m_State[2] += c;
    m_State[3] += d;
    m_State[4] += e;
}

void SHA1::Update(const void* data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_Length += length;
    while (length > 0)
    {
        // Whole blocks skip the copy, but only while nothing is buffered; otherwise they would be
        // hashed ahead of earlier bytes.
        if (m_BufferFill == 0 && length >= 64)
        {
            ProcessBlock(bytes);
            bytes += 64;
            length -= 64;
            continue;
        }
        // With 60 bytes buffered and 10 to add, this takes 4, and the next pass buffers the other
        // 6.
        const size_t take = length < 64 - m_BufferFill ? length : 64 - m_BufferFill;
        memcpy(m_Buffer + m_BufferFill, bytes, take);
        m_BufferFill += take;
        bytes += take;
        length -= take;
        if (m_BufferFill == 64)
        {
            ProcessBlock(m_Buffer);
            m_BufferFill = 0;
        }
    }
}

void SHA1::Finish(uint8_t digest[kDigestSize])
{
    const uint64_t bitLength = m_Length * 8;
    // There is room for this byte because Update empties a full buffer at once.
    m_Buffer[m_BufferFill++] = 0x80;
    // The last 8 bytes of the final block hold the length. A 55-byte message reaches 56 here and
    // fits; 56 bytes reach 57 and need another block.
    if (m_BufferFill > 56)
    {
        memset(m_Buffer + m_BufferFill, 0, 64 - m_BufferFill);
        ProcessBlock(m_Buffer);
        m_BufferFill = 0;
    }
    memset(m_Buffer + m_BufferFill, 0, 56 - m_BufferFill);
    for (int i = 0; i < 8; ++i)
        m_Buffer[56 + i] = uint8_t(bitLength >> (56 - 8 * i));
    ProcessBlock(m_Buffer);
    for (int i = 0; i < 5; ++i)
    {
        digest[i * 4] = uint8_t(m_State[i] >> 24);
        digest[i * 4 + 1] = uint8_t(m_State[i] >> 16);
        digest[i * 4 + 2] = uint8_t(m_State[i] >> 8);
        digest[i * 4 + 3] = uint8_t(m_State[i]);
    }
}

void ComputeSHA1(const void* data, size_t length, uint8_t digest[SHA1::kDigestSize])
{
    SHA1 sha;
    sha.Update(data, length);
    sha.Finish(digest);
}
