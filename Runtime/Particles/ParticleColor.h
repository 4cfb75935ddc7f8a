#pragma once
// A particle colour: a constant, a gradient, a per-particle blend of two colours or of two
// gradients. Blends are integer operations on 8-bit channels with a byte blend factor.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Gradient.h"

struct BakedGradient;

struct ParticleColor
{
    Gradient gradientMax;
    Gradient gradientMin;
    ColorRGBA32 colorMin;
    ColorRGBA32 colorMax;
    UInt16 mode = 0;  // 0 constant (colorMax), 1 gradient, 2 random colours, 3 random gradients

    ParticleColor();

    ColorRGBA32 Evaluate(float t, UInt8 f8) const;
    // Bakes gradientMax into outMax, and gradientMin into outMin in mode 3.
    void Bake(BakedGradient& outMax, BakedGradient& outMin) const;
};

// a + floor((b - a) f / 256) per channel; f is 0..256 (a byte draw, or a baked-gradient factor
// that reaches 256 at the end of a span).
ColorRGBA32 BlendColor(const ColorRGBA32& a, const ColorRGBA32& b, int f);
// (p (g + 1)) >> 8 per channel: a white g leaves p unchanged.
ColorRGBA32 TintColor(const ColorRGBA32& p, const ColorRGBA32& g);
