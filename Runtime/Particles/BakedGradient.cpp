#include "Runtime/Particles/BakedGradient.h"

#include <algorithm>

#include "Runtime/Core/Math/Gradient.h"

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
        out.inverseSpans[i] = 16777216u / (span == 0 ? 1u : span) + 1u;
    }
}
