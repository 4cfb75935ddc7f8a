/*
 * Computes MD5 digests of data fed in pieces or all at once. Update gathers bytes in a 64-byte
 * buffer and hands each full one to ProcessBlock, which mixes it into the four state words. Finish
 * pads the message through Update as well, then writes the state out as the digest. After Finish
 * the state includes the padding, so Reset must come before another message.
 */
#include "Runtime/Core/Hash/MD5.h"

#include <algorithm>
#include <cstring>

namespace
{
// Per-round shift amounts and the sine-derived constants: floor(abs(sin(i + 1)) * 2^32).
constexpr uint8_t kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// The count must be from 1 to 31, since shifting a 32-bit value by 32 is undefined; the shift
// table stays within 4 to 23.
uint32_t RotateLeft(uint32_t value, int count)
{
    return (value << count) | (value >> (32 - count));
}
} // namespace

void MD5::Reset()
{
    m_State[0] = 0x67452301;
    m_State[1] = 0xefcdab89;
    m_State[2] = 0x98badcfe;
    m_State[3] = 0x10325476;
    m_Length = 0;
    m_BufferFill = 0;
}

void MD5::ProcessBlock(const uint8_t block[64])
{
    uint32_t words[16];
    // Words are put together byte by byte as little-endian, so the host's byte order and the
    // block's alignment do not matter.
    for (int index = 0; index < 16; ++index)
        words[index] = uint32_t(block[index * 4]) | uint32_t(block[index * 4 + 1]) << 8 |
                       uint32_t(block[index * 4 + 2]) << 16 | uint32_t(block[index * 4 + 3]) << 24;
    uint32_t a = m_State[0], b = m_State[1], c = m_State[2], d = m_State[3];
    for (int step = 0; step < 64; ++step)
    {
        uint32_t mixed;
        int word;
        // Each group of 16 steps reads all 16 words in its own order: step 16 takes word 1 and
        // step 17 word 6, as (5 * 17 + 1) % 16 is 6.
        if (step < 16)
            mixed = (b & c) | (~b & d), word = step;
        else if (step < 32)
            mixed = (d & b) | (~d & c), word = (5 * step + 1) % 16;
        else if (step < 48)
            mixed = b ^ c ^ d, word = (3 * step + 5) % 16;
        else
            mixed = c ^ (b | ~d), word = (7 * step) % 16;
        const uint32_t rotated = RotateLeft(a + mixed + kSines[step] + words[word], kShifts[step]);
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    m_State[0] += a;
    m_State[1] += b;
    m_State[2] += c;
    m_State[3] += d;
}

void MD5::Update(const void* data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_Length += length;
    while (length > 0)
    {
        const size_t take = std::min(length, sizeof(m_Buffer) - m_BufferFill);
        std::memcpy(m_Buffer + m_BufferFill, bytes, take);
        m_BufferFill += take;
        bytes += take;
        length -= take;
        // A full buffer is processed at once, so the fill is below 64 between calls; the padding
        // loop in Finish relies on this.
        if (m_BufferFill == sizeof(m_Buffer))
        {
            ProcessBlock(m_Buffer);
            m_BufferFill = 0;
        }
    }
}

void MD5::Finish(uint8_t digest[kDigestSize])
{
    // Taken before the padding, because Update adds the padding bytes to m_Length too.
    const uint64_t bitLength = m_Length * 8;
    const uint8_t one = 0x80;
    Update(&one, 1);
    const uint8_t zero = 0;
    // Leaves exactly 8 bytes for the length. A 3-byte message has a fill of 4 here and gets 52
    // zeros; a 60-byte one has 61, so 3 zeros complete that block and 56 more start the next.
    while (m_BufferFill != 56)
        Update(&zero, 1);
    uint8_t lengthBytes[8];
    for (int index = 0; index < 8; ++index)
        lengthBytes[index] = uint8_t(bitLength >> (8 * index));
    // These 8 bytes fill the buffer, which makes Update process the last block before the state is
    // read.
    Update(lengthBytes, 8);
    for (int index = 0; index < 16; ++index)
        digest[index] = uint8_t(m_State[index / 4] >> (8 * (index % 4)));
}

void ComputeMD5(const void* data, size_t length, uint8_t digest[MD5::kDigestSize])
{
    MD5 md5;
    md5.Update(data, length);
    md5.Finish(digest);
}

std::string MD5HexDigest(const void* data, size_t length)
{
    uint8_t digest[MD5::kDigestSize];
    ComputeMD5(data, length, digest);
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest)
    {
        // High half first, so the byte 0x0a becomes "0a" and leading zeros are kept.
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}
