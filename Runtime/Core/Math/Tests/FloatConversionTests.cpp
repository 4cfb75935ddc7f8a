/*
 * Checks float to integer conversion at the edges of the 32-bit range, and float to colour byte
 * conversion with rounding and clamping. Both must give defined results for infinity and NaN,
 * where a plain C++ cast is undefined.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/FloatConversion.h"

namespace
{
TEST(FloatConversion, SaturatesLikeTheOriginalTarget)
{
    struct Case
    {
        float in;
        int32_t truncated;
        // Truncation and flooring differ for negative fractions: -1.7 gives -1 and -2.
        int32_t floored;
    };
    // NaN is expected to become 0, while the infinities clamp to the nearest end of the range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.0f, 0, 0},
        {-0.0f, 0, 0},
        {1.7f, 1, 1},
        {-1.7f, -1, -2},
        {-0.5f, 0, -1},
        {2147483520.0f, 2147483520, 2147483520},  // largest float below 2^31
        {2147483648.0f, INT32_MAX, INT32_MAX},
        {3e9f, INT32_MAX, INT32_MAX},
        {-2147483648.0f, INT32_MIN, INT32_MIN},
        {-3e9f, INT32_MIN, INT32_MIN},
        {inf, INT32_MAX, INT32_MAX},
        {-inf, INT32_MIN, INT32_MIN},
        {nan, 0, 0},
        {-nan, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.truncated, FloatToIntSaturated(c.in)) << c.in;
        EXPECT_EQ(c.floored, FloorfToIntSaturated(c.in)) << c.in;
    }
}

TEST(FloatConversion, ColourBytesRoundAndClamp)
{
    EXPECT_EQ(0, NormalizedFloatToByte(0.0f));
    EXPECT_EQ(255, NormalizedFloatToByte(1.0f));
    EXPECT_EQ(128, NormalizedFloatToByte(0.5f));  // 127.5 + 0.5 truncates to 128
    EXPECT_EQ(64, NormalizedFloatToByte(0.25f));  // 63.75 + 0.5
    EXPECT_EQ(0, NormalizedFloatToByte(-3.0f));
    EXPECT_EQ(255, NormalizedFloatToByte(1.0001f));
    EXPECT_EQ(255, NormalizedFloatToByte(std::numeric_limits<float>::infinity()));
    // NaN ends up as 0, the same as the lower clamp.
    EXPECT_EQ(0, NormalizedFloatToByte(std::numeric_limits<float>::quiet_NaN()));

    ColorRGBA32 c(0x11, 0x22, 0x33, 0x44);
    // Red takes the lowest byte and alpha the highest.
    EXPECT_EQ(0x44332211u, c.GetUInt32());
    EXPECT_EQ(c, ColorRGBA32::FromUInt32(0x44332211u));
}
}  // namespace
