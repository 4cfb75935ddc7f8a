#pragma once
// The engine's small random generator: xorshift-128 over four 32-bit words. Cheap, reproducible
// from one 32-bit seed, and the same sequence wherever the engine draws per-sample or per-particle
// values, so a seed always gives the same values again.

#include <cstdint>
#include <cstring>

class Rand
{
public:
    explicit Rand(uint32_t seed = 0) { SetSeed(seed); }

    // The four words from one seed, each the previous times 1812433253 plus 1 (mod 2^32).
    void SetSeed(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }

    // The next word of the sequence.
    uint32_t Get()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    // 0 to 1 inclusive: the low 23 bits times one unit above 2^-23, in single precision, so that
    // 0x7FFFFF gives exactly 1.
    static float ToFloat(uint32_t value)
    {
        const uint32_t bits = 0x34000001u;
        float scale;
        memcpy(&scale, &bits, sizeof(scale));
        return (float)(value & 0x7FFFFFu) * scale;
    }
    // Bits 15 to 22.
    static uint8_t ToByte(uint32_t value) { return (uint8_t)((value >> 15) & 0xFFu); }

    float GetFloat() { return ToFloat(Get()); }
    uint8_t GetByte() { return ToByte(Get()); }

    uint32_t x, y, z, w;
};
