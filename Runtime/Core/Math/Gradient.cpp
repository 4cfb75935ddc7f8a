/*
 * Stores colour and alpha keys over a quantised time axis and blends between them with integers.
 * The setters convert the floats, sort the keys and leave at least two of each kind, since
 * FindSegment and SegmentWeight need a pair to form a segment. Evaluate runs those two helpers
 * once on the colour times and once on the alpha times, because both lists share the entries of
 * m_Keys but have separate times. BuildOptimizedTable merges the two time lists and samples
 * Evaluate at each distinct time.
 */
#include "Runtime/Core/Math/Gradient.h"

#include "Runtime/Core/Math/FloatConversion.h"

uint16_t NormalizedFloatToUInt16(float x)
{
    float c = x > 0.0f ? x : 0.0f;  // NaN fails the test and becomes 0
    if (c > 1.0f)
        return 65535;
    return static_cast<uint16_t>(FloatToIntSaturated(c * 65535.0f + 0.5f));
}

Gradient::Gradient()
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = ColorRGBA32(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_Keys[0] = m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    m_ColorTimes[1] = m_AlphaTimes[1] = 65535;
    m_NumColorKeys = m_NumAlphaKeys = 2;
}

void Gradient::SetKeys(const GradientColorKey* colorKeys, int colorCount, const GradientAlphaKey* alphaKeys,
                       int alphaCount)
{
    SetColorKeys(colorKeys, colorCount);
    SetAlphaKeys(alphaKeys, alphaCount);
}

namespace
{
int ClampKeyCount(int count)
{
    if (count < 0)
        return 0;
    return count > Gradient::kMaxKeys ? int(Gradient::kMaxKeys) : count;
}

// Gnome sort by time: stable, and tiny for eight keys.
template <class Swap>
void SortByTime(const uint16_t* times, int n, Swap swap)
{
    // swap must also exchange the entries of times, since the loop reads them again after each
    // step. Times 5, 3, 1 become 3, 5, 1, then 3, 1, 5, and the step back gives 1, 3, 5.
    int i = 0;
    while (i + 1 < n)
    {
        if (times[i] > times[i + 1])
        {
            swap(i, i + 1);
            if (i > 0)
                --i;
        }
        else
        {
            ++i;
        }
    }
}

// Alpha stays put, because the a byte of an entry belongs to an alpha key with its own time and
// order.
void SwapColor(ColorRGBA32& a, ColorRGBA32& b)
{
    ColorRGBA32 t = a;
    a.r = b.r;
    a.g = b.g;
    a.b = b.b;
    b.r = t.r;
    b.g = t.g;
    b.b = t.b;
}

void SwapTime(uint16_t& a, uint16_t& b)
{
    uint16_t t = a;
    a = b;
    b = t;
}

// Index of the segment's right key for x, with the times clamped to the keys in use.
int FindSegment(const uint16_t* times, int n, uint32_t& x)
{
    // x is clamped in place for the caller, so a time before the first key takes that key's value.
    if (x < times[0])
        x = times[0];
    if (x > times[n - 1])
        x = times[n - 1];
    int i = 1;
    while (i < n - 1 && times[i] < x)
        ++i;
    // Only out-of-order data read from a file can leave x before the segment.
    if (x < times[i - 1])
        x = times[i - 1];
    return i;
}

// Blend weight 0 ... 256 of x within the segment ending at key i.
uint32_t SegmentWeight(const uint16_t* times, int i, uint32_t x)
{
    // Equal times would divide by zero, so their distance counts as 1. The offset is at most
    // 65535, so the shift by 16 fits 32 bits. For times 0 and 65535 and x = 32768, frac is 32768
    // and the weight 128.
    uint32_t d = times[i] > times[i - 1] ? uint32_t(times[i] - times[i - 1]) : 1u;
    uint32_t frac = ((x - times[i - 1]) << 16) / d;
    uint32_t f = frac >> 8;
    return f > 256 ? 256 : f;
}
}  // namespace

void Gradient::SetColorKeys(const GradientColorKey* keys, int count)
{
    int n = ClampKeyCount(count);
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].r = NormalizedFloatToByte(keys[i].color.r);
        m_Keys[i].g = NormalizedFloatToByte(keys[i].color.g);
        m_Keys[i].b = NormalizedFloatToByte(keys[i].color.b);
        m_ColorTimes[i] = NormalizedFloatToUInt16(keys[i].time);
    }
    m_NumColorKeys = static_cast<uint8_t>(n);
    SortByTime(m_ColorTimes, n, [this](int a, int b) {
        SwapColor(m_Keys[a], m_Keys[b]);
        SwapTime(m_ColorTimes[a], m_ColorTimes[b]);
    });
    // A single key is copied to the second entry and the pair spans the whole axis. With a count
    // of zero nothing was written above, so the constant is the colour that entry 0 already held.
    if (n <= 1)
    {
        m_NumColorKeys = 2;
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = 65535;
    }
}

void Gradient::SetAlphaKeys(const GradientAlphaKey* keys, int count)
{
    int n = ClampKeyCount(count);
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].a = NormalizedFloatToByte(keys[i].alpha);
        m_AlphaTimes[i] = NormalizedFloatToUInt16(keys[i].time);
    }
    m_NumAlphaKeys = static_cast<uint8_t>(n);
    SortByTime(m_AlphaTimes, n, [this](int a, int b) {
        uint8_t t = m_Keys[a].a;
        m_Keys[a].a = m_Keys[b].a;
        m_Keys[b].a = t;
        SwapTime(m_AlphaTimes[a], m_AlphaTimes[b]);
    });
    if (n <= 1)
    {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = 65535;
    }
}

void Gradient::RepairKeyCountsAfterRead()
{
    // The times keep the order in which they were read; FindSegment copes with unsorted ones.
    if (m_NumColorKeys > kMaxKeys)
        m_NumColorKeys = kMaxKeys;
    if (m_NumAlphaKeys > kMaxKeys)
        m_NumAlphaKeys = kMaxKeys;
    if (m_NumColorKeys < 2)
    {
        m_NumColorKeys = 2;
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = 65535;
    }
    if (m_NumAlphaKeys < 2)
    {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = 65535;
    }
}

ColorRGBA32 Gradient::Evaluate(float time) const
{
    const uint32_t t = NormalizedFloatToUInt16(time);

    // Colour: two channels per multiply with 32-bit wrap-around (this also blends the alpha bytes,
    // which the alpha step below replaces).
    uint32_t x = t;
    int i = FindSegment(m_ColorTimes, m_NumColorKeys, x);
    uint32_t f = SegmentWeight(m_ColorTimes, i, x);
    uint32_t k0 = m_Keys[i - 1].GetUInt32();
    uint32_t k1 = m_Keys[i].GetUInt32();
    // Masking leaves an empty byte above each channel for the product. A negative difference
    // borrows from its neighbour, but the sum wraps back, and at weight 256 the result is exactly
    // k1.
    uint32_t lo = k0 & 0x00FF00FFu;
    uint32_t rb = (lo + ((((k1 & 0x00FF00FFu) - lo) * f) >> 8)) & 0x00FF00FFu;
    uint32_t hi = k0 & 0xFF00FF00u;
    uint32_t ga = (hi + (((k1 >> 8) & 0x00FF00FFu) - (hi >> 8)) * f) & 0xFF00FF00u;
    ColorRGBA32 c = ColorRGBA32::FromUInt32(rb | ga);

    // FindSegment may have clamped x to the colour keys, so the alpha pass starts again from t.
    x = t;
    i = FindSegment(m_AlphaTimes, m_NumAlphaKeys, x);
    f = SegmentWeight(m_AlphaTimes, i, x);
    int a0 = m_Keys[i - 1].a, a1 = m_Keys[i].a;
    c.a = static_cast<uint8_t>(a0 + (((a1 - a0) * int(f)) >> 8));
    return c;
}

void Gradient::BuildOptimizedTable(GradientOptimizedTable& table) const
{
    uint32_t times[16];
    int m = 0;
    for (int i = 0; i < m_NumColorKeys && i < kMaxKeys; ++i)
        times[m++] = m_ColorTimes[i];
    for (int i = 0; i < m_NumAlphaKeys && i < kMaxKeys; ++i)
        times[m++] = m_AlphaTimes[i];

    // Duplicates are replaced by the last value and the list shrinks.
    for (int j = 0; j < m - 1; ++j)
        for (int k = j + 1; k < m;)
        {
            // k stays put after a replacement, because the value moved in from the end has not
            // been compared yet. Times 0, 65535, 0, 65535 shrink to 0, 65535.
            if (times[k] == times[j])
                times[k] = times[--m];
            else
                ++k;
        }

    int i = 0;
    while (i + 1 < m)
    {
        if (times[i] > times[i + 1])
        {
            uint32_t tmp = times[i];
            times[i] = times[i + 1];
            times[i + 1] = tmp;
            if (i > 0)
                --i;
        }
        else
        {
            ++i;
        }
    }

    for (int k = 0; k < m; ++k)
    {
        table.times[k] = times[k];
        table.colors[k] = Evaluate(static_cast<float>(times[k] / 65535.0));
    }
    for (int k = 1; k < m; ++k)
    {
        uint32_t d = times[k] - times[k - 1];
        // 0x1000000 is 256 << 16, so a full segment gives weight 256. The added 1 makes up for the
        // truncated division: with d = 3, 5592405 * 3 >> 16 would be 255, while 5592406 * 3 >> 16
        // is 256.
        table.reciprocals[k] = 0x1000000u / (d == 0 ? 1u : d) + 1u;
    }
    table.count = static_cast<uint32_t>(m);
}
