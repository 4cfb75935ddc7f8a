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

// The colour at t (0..1, clamped) by integer lookup: white for an empty table, the one colour of a
// table whose keys share one time.
ColorRGBA32 EvaluateBakedGradient(const BakedGradient& table, float t);
// t as the 16-bit time the tables use: 0 below 0, 65535 above 1.
UInt32 BakedGradientTime(float t);
// The colour at a 16-bit time already computed by BakedGradientTime.
ColorRGBA32 EvaluateBakedGradientAt(const BakedGradient& table, UInt32 u);
