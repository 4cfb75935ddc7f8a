#pragma once
// Small helpers the machine tests share: reading played sounds and memory bytes through a machine's entry
// points, and comparing a rendered texture with the colours a test works out pixel by pixel.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The entries a machine's _GetPlayedSounds reports (64 slots asked), without the empty (-1) slots.
inline std::vector<int32_t> CollectPlayedSounds(void (*getPlayedSounds)(int32_t* out, int max))
{
    std::vector<int32_t> out(64);
    getPlayedSounds(out.data(), 64);
    std::vector<int32_t> entries;
    for (int32_t e : out)
        if (e != -1)
            entries.push_back(e);
    return entries;
}

// A played-sound entry as the entry points report it.
inline int32_t SoundEntry(int kind, int command)
{
    return kind << 16 | command;
}

// One byte of emulated memory through a machine's _ReadMemBlock.
inline uint8_t ReadMemByte(void (*readMemBlock)(uint8_t* out, int address, int length), int address)
{
    uint8_t b = 0;
    readMemBlock(&b, address, 1);
    return b;
}

// Checks each pixel of an RGBA read-back (width x height) against expected(x, y), anything indexable by
// 0..2 for red, green and blue; stops after five mismatches, each reported with its position.
template <class Expected>
void ExpectRgbPixels(const std::vector<uint8_t>& rgba, int width, int height, Expected expected)
{
    ASSERT_EQ(rgba.size(), size_t(width) * height * 4) << "no frame of " << width << " x " << height << " to check";
    int mismatches = 0;
    for (int y = 0; y < height && mismatches < 5; ++y)
        for (int x = 0; x < width && mismatches < 5; ++x)
        {
            const auto e = expected(x, y);
            const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            if (p[0] != e[0] || p[1] != e[1] || p[2] != e[2])
            {
                ++mismatches;
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(p[0]) << "," << int(p[1]) << ","
                              << int(p[2]) << ", expected " << int(e[0]) << "," << int(e[1]) << "," << int(e[2]);
            }
        }
}
