/*
 * Applies the sRGB transfer curve in both directions: linear near zero, an offset power up to 1
 * and a plain power above. The colour overloads apply the scalar ones per channel.
 */
#include "Runtime/Core/Math/ColorSpaceConversion.h"

#include "Runtime/Core/Math/ColorRGBA.h"

#include <cmath>

float GammaToLinearSpace(float value)
{
    // Negative input also takes this branch and stays negative, while LinearToGammaSpace returns 0
    // for it.
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    // Over-bright values (HDR colours) keep the plain power curve, without the offset.
    return std::pow(value, 2.4f);
}

float LinearToGammaSpace(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value <= 1.0f)
        return 1.055f * std::pow(value, 0.41666f) - 0.055f;
    return std::pow(value, 0.41666f);
}

ColorRGBAf GammaToLinearSpace(const ColorRGBAf& color)
{
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

ColorRGBAf LinearToGammaSpace(const ColorRGBAf& color)
{
    return ColorRGBAf(LinearToGammaSpace(color.r), LinearToGammaSpace(color.g), LinearToGammaSpace(color.b), color.a);
}
