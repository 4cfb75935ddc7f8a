#pragma once
// A gradient flattened to its key times (colour and alpha merged, ascending) with the colour at
// each and the reciprocal of each span, for per-particle colour lookups without division.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Math/ColorRGBA.h"

class Gradient;

struct BakedGradient
{
    ColorRGBA32 colors[16];
    UInt32 times[16];         // 0..65535
    UInt32 inverseSpans[16];  // 16777216 / span + 1; a zero span counts as 1
    int count;

    static void Bake(const Gradient& gradient, BakedGradient& out);
};
