#pragma once
// MD5 digests, computed incrementally: the device identifier and the hardware report name their
// data with it. Not for security.

#include <cstddef>
#include <cstdint>
#include <string>

class MD5
{
public:
    static constexpr size_t kDigestSize = 16;

    MD5() { Reset(); }
    void Reset();
    void Update(const void* data, size_t length);
    // Writes the 16-byte digest; the object must be Reset before it is used again.
    void Finish(uint8_t digest[kDigestSize]);

private:
    void ProcessBlock(const uint8_t block[64]);

    uint32_t m_State[4];
    uint64_t m_Length; // bytes hashed so far
    uint8_t m_Buffer[64];
    size_t m_BufferFill;
};

void ComputeMD5(const void* data, size_t length, uint8_t digest[MD5::kDigestSize]);
// 32 lower-case hex digits.
std::string MD5HexDigest(const void* data, size_t length);
