// Particle colours: integer blends and gradient bakes as exact tables, and evaluation in every mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Particles/BakedGradient.h"
#include "Runtime/Particles/ParticleColor.h"

namespace
{
// a + floor((b - a) f / 256) per channel, in real arithmetic.
uint8_t ExpectedChannel(int a, int b, int f)
{
    // Rounding down matters for channels that fall: from 255 to 0 at 128 the change is -127.5,
    // floored to -128, which gives 127. Truncating towards zero would give 128. As the divisor is
    // 256, a factor of 255 stops short of b: from 0 to 255 it gives 254.
    return (uint8_t)(a + (int)std::floor((b - a) * f / 256.0));
}

TEST(ParticleColorBlend, ExactIntegerTable)
{
    const ColorRGBA32 colours[] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(0, 0, 0, 0),
                                   ColorRGBA32(10, 200, 128, 77), ColorRGBA32(250, 3, 127, 255),
                                   ColorRGBA32(1, 254, 0, 129)};
    // Runs each pair in both orders, so each channel is tested rising and falling, and also with a
    // colour blended into itself.
    for (const ColorRGBA32& a : colours)
        for (const ColorRGBA32& b : colours)
            for (int f : {0, 1, 64, 127, 128, 129, 200, 254, 255})
            {
                const ColorRGBA32 c = BlendColor(a, b, (uint8_t)f);
                EXPECT_EQ(c.r, ExpectedChannel(a.r, b.r, f));
                EXPECT_EQ(c.g, ExpectedChannel(a.g, b.g, f));
                EXPECT_EQ(c.b, ExpectedChannel(a.b, b.b, f));
                EXPECT_EQ(c.a, ExpectedChannel(a.a, b.a, f)) << "f8 " << f;
            }
    const ColorRGBA32 grey = BlendColor(ColorRGBA32(255, 255, 255, 255), ColorRGBA32(0, 0, 0, 0), 128);
    EXPECT_EQ(grey.GetUInt32(), 0x7F7F7F7Fu) << "white towards black at 128";
    const ColorRGBA32 first(10, 200, 128, 77);
    EXPECT_EQ(BlendColor(first, ColorRGBA32(250, 3, 127, 255), 0).GetUInt32(), first.GetUInt32());
}

// The alpha key at 0.25 has no colour key beside it, while 0, 0.5 and 1 occur in both lists. A
// bake therefore has to merge duplicates and also add a time.
Gradient RedToBlue()
{
    Gradient g;
    const GradientColorKey colours[] = {{ColorRGBAf(1, 0, 0, 1), 0.0f}, {ColorRGBAf(0, 1, 0, 1), 0.5f},
                                        {ColorRGBAf(0, 0, 1, 1), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {0.2f, 0.25f}, {1.0f, 0.5f}, {0.0f, 1.0f}};
    g.SetKeys(colours, 3, alphas, 4);
    return g;
}

TEST(ParticleColorBake, MergesKeyTimesAndStoresReciprocalSpans)
{
    const Gradient g = RedToBlue();
    BakedGradient baked;
    BakedGradient::Bake(g, baked);
    // Colour times 0, 0.5, 1 and alpha times 0, 0.25, 0.5, 1 merge to four distinct times.
    std::vector<UInt32> times = {g.m_ColorTimes[0], g.m_ColorTimes[1], g.m_ColorTimes[2], g.m_AlphaTimes[1]};
    // The time at 0.25 was appended last, so the list is in order only after sorting.
    std::sort(times.begin(), times.end());
    // ASSERT, as the loops below index up to the fourth entry.
    ASSERT_EQ(baked.count, 4);
    EXPECT_EQ(times.front(), 0u);
    EXPECT_EQ(times.back(), 65535u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(baked.times[i], times[(size_t)i]);
        EXPECT_EQ(baked.colors[i].GetUInt32(), g.Evaluate(times[(size_t)i] / 65535.0f).GetUInt32());
    }
    // Four times have three spans. Each is stored as a fixed-point reciprocal, with 1 added
    // because the division truncates: a span of 32768 gives 512 + 1 = 513. Two equal times would
    // divide by zero, so the merge has to leave them distinct.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(baked.inverseSpans[i], 16777216u / (times[(size_t)i + 1] - times[(size_t)i]) + 1u);
    EXPECT_EQ(baked.colors[0].GetUInt32(), ColorRGBA32(255, 0, 0, 255).GetUInt32());
    EXPECT_EQ(baked.colors[3].GetUInt32(), ColorRGBA32(0, 0, 255, 0).GetUInt32());
}

TEST(ParticleColorEvaluate, AllFourModes)
{
    ParticleColor colour;
    colour.colorMin = ColorRGBA32(0, 0, 0, 0);
    colour.colorMax = ColorRGBA32(200, 100, 50, 255);
    colour.gradientMax = RedToBlue();
    Gradient flat;
    const GradientColorKey white[] = {{ColorRGBAf(1, 1, 1, 1), 0.0f}, {ColorRGBAf(1, 1, 1, 1), 1.0f}};
    const GradientAlphaKey opaque[] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    flat.SetKeys(white, 2, opaque, 2);
    colour.gradientMin = flat;

    // Mode 0 returns colorMax whatever the time and the random byte are.
    colour.mode = 0;
    EXPECT_EQ(colour.Evaluate(0.3f, 17).GetUInt32(), ColorRGBA32(200, 100, 50, 255).GetUInt32());
    colour.mode = 1;
    EXPECT_EQ(colour.Evaluate(0.75f, 17).GetUInt32(), colour.gradientMax.Evaluate(0.75f).GetUInt32());
    EXPECT_EQ(colour.Evaluate(0.0f, 17).GetUInt32(), ColorRGBA32(255, 0, 0, 255).GetUInt32());
    // Blends from colorMin to colorMax by the random byte and ignores the time. At 128 the alpha
    // is 127.5, rounded down to 127.
    colour.mode = 2;
    EXPECT_EQ(colour.Evaluate(0.3f, 128).GetUInt32(), ColorRGBA32(100, 50, 25, 127).GetUInt32());
    colour.mode = 3;
    // White at t = 0 blended towards red by 64: the channels that fall lose a quarter, rounded down.
    EXPECT_EQ(colour.Evaluate(0.0f, 64).GetUInt32(), ColorRGBA32(255, 191, 191, 255).GetUInt32());
    BakedGradient bakedMax, bakedMin;
    // A count no bake can produce, so the 2 expected below must have been written by Bake.
    bakedMin.count = -1;
    colour.Bake(bakedMax, bakedMin);
    EXPECT_EQ(bakedMin.count, 2) << "mode 3 bakes both gradients";
}
} // namespace
