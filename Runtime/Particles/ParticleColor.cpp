/*
 * Chooses a particle's colour by mode and blends or tints 8-bit channels with integer arithmetic.
 */
#include "Runtime/Particles/ParticleColor.h"

#include "Runtime/Particles/BakedGradient.h"

ParticleColor::ParticleColor()
{
    colorMin = ColorRGBA32(255, 255, 255, 255);
    colorMax = ColorRGBA32(255, 255, 255, 255);
}

ColorRGBA32 BlendColor(const ColorRGBA32& a, const ColorRGBA32& b, int f)
{
    // Signed difference times the factor, shifted arithmetically: the floor of the division.
    auto channel = [f](UInt8 from, UInt8 to) {
        // From 200 to 100 with f = 128: -12800 >> 8 = -50, giving 150.
        const int difference = (int)to - (int)from;
        return (UInt8)((from + ((difference * f) >> 8)) & 0xFF);
    };
    return ColorRGBA32(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

ColorRGBA32 TintColor(const ColorRGBA32& p, const ColorRGBA32& g)
{
    // The + 1 makes a tint of 255 exact: 200 x 256 >> 8 = 200. A tint of 127 gives 100.
    auto channel = [](UInt8 value, UInt8 tint) { return (UInt8)(((UInt32)value * ((UInt32)tint + 1u)) >> 8); };
    return ColorRGBA32(channel(p.r, g.r), channel(p.g, g.g), channel(p.b, g.b), channel(p.a, g.a));
}

// A byte factor stops at 255, so a blend from 0 to 255 ends at 254.
ColorRGBA32 ParticleColor::Evaluate(float t, UInt8 f8) const
{
    switch (mode)
    {
        case 2: return BlendColor(colorMin, colorMax, f8);
        case 1: return gradientMax.Evaluate(t);
        case 3: return BlendColor(gradientMin.Evaluate(t), gradientMax.Evaluate(t), f8);
        default: return colorMax;
    }
}

void ParticleColor::Bake(BakedGradient& outMax, BakedGradient& outMin) const
{
    BakedGradient::Bake(gradientMax, outMax);
    // In other modes outMin is left untouched.
    if (mode == 3)
        BakedGradient::Bake(gradientMin, outMin);
}
