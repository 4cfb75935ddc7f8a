#pragma once
// SHA-1 digests, computed incrementally. Used to name cache folders, not for security.

#include <cstddef>
#include <cstdint>

class SHA1
{
public:
    static constexpr size_t kDigestSize = 20;

    SHA1() { Reset(); }
    void Reset();
    void Update(const void* data, size_t length);
    // Writes the 20-byte digest; the object must be Reset before it is used again.
    void Finish(uint8_t digest[kDigestSize]);

private:
    void ProcessBlock(const uint8_t block[64]);

    uint32_t m_State[5];
    uint64_t m_Length;  // bytes hashed so far
    uint8_t m_Buffer[64];
    size_t m_BufferFill;
};

void ComputeSHA1(const void* data, size_t length, uint8_t digest[SHA1::kDigestSize]);
