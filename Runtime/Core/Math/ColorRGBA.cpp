/*
 * Converts colours channel by channel between floats and bytes, where 1.0 corresponds to 255.
 */
#include "Runtime/Core/Math/ColorRGBA.h"

#include "Runtime/Core/Math/FloatConversion.h"

uint8_t NormalizedFloatToByte(float x)
{
    float c = x > 0.0f ? x : 0.0f;  // NaN fails the test and becomes 0
    if (c > 1.0f)
        return 255;
    // Adding 0.5 makes the truncation round to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(FloatToIntSaturated(c * 255.0f + 0.5f));
}

ColorRGBA32 ColorRGBAfToRGBA32(const ColorRGBAf& c)
{
    return ColorRGBA32(NormalizedFloatToByte(c.r), NormalizedFloatToByte(c.g), NormalizedFloatToByte(c.b),
                       NormalizedFloatToByte(c.a));
}

ColorRGBAf ColorRGBA32ToRGBAf(const ColorRGBA32& c)
{
    const float k = 1.0f / 255.0f;
    return ColorRGBAf(c.r * k, c.g * k, c.b * k, c.a * k);
}
