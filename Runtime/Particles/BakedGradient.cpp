/*
 * Turns a gradient into a table of at most 16 distinct key times and looks colours up in it with
 * integer arithmetic. Bake merges the colour and alpha times and samples the gradient at each. A
 * lookup converts its time to 16 bits, clamps it to the table's range and blends the two
 * neighbouring keys.
 */
#include "Runtime/Particles/BakedGradient.h"

#include <algorithm>

#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Particles/ParticleColor.h"

void BakedGradient::Bake(const Gradient& gradient, BakedGradient& out)
{
    UInt32 times[16];
    int n = 0;
    const int colorKeys = std::min<int>(gradient.m_NumColorKeys, Gradient::kMaxKeys);
    const int alphaKeys = std::min<int>(gradient.m_NumAlphaKeys, Gradient::kMaxKeys);
    for (int i = 0; i < colorKeys; ++i)
        times[n++] = gradient.m_ColorTimes[i];
    for (int i = 0; i < alphaKeys; ++i)
        times[n++] = gradient.m_AlphaTimes[i];
    std::sort(times, times + n);
    n = (int)(std::unique(times, times + n) - times);
    out.count = n;
    for (int i = 0; i < 16; ++i)
    {
        out.times[i] = i < n ? times[i] : 0;
        out.colors[i] = i < n ? gradient.Evaluate((float)times[i] / 65535.0f) : ColorRGBA32(0, 0, 0, 0);
        out.inverseSpans[i] = 0;
    }
    for (int i = 0; i + 1 < n; ++i)
    {
        const UInt32 span = times[i + 1] - times[i];
        // The added 1 lets a segment's end reach the full weight of 256: for span 3, 3 * 5592406
        // >> 16 is 256, but 3 * 5592405 >> 16 is 255.
        out.inverseSpans[i] = 16777216u / (span == 0 ? 1u : span) + 1u;
    }
}

UInt32 BakedGradientTime(float t)
{
    // NaN fails this comparison and becomes 0.
    const float x = t > 0.0f ? t : 0.0f;
    const float u = x > 1.0f ? 65535.0f : 65535.0f * x;
    return (UInt32)(u + 0.5f);
}

ColorRGBA32 EvaluateBakedGradientAt(const BakedGradient& table, UInt32 u)
{
    if (table.count <= 0)
        return ColorRGBA32(255, 255, 255, 255);
    const int last = std::min(table.count, 16) - 1;
    u = std::min(std::max(u, table.times[0]), table.times[last]);
    // Keys that all share one time leave one colour: the gradient is that colour everywhere.
    if (last == 0)
        return table.colors[0];
    // A time equal to a key stays in the segment ending there, with weight 256.
    int k = 1;
    while (k < last && table.times[k] < u)
        ++k;
    const UInt32 f = ((u - table.times[k - 1]) * table.inverseSpans[k - 1]) >> 16;
    return BlendColor(table.colors[k - 1], table.colors[k], (int)f);
}

ColorRGBA32 EvaluateBakedGradient(const BakedGradient& table, float t)
{
    return EvaluateBakedGradientAt(table, BakedGradientTime(t));
}
