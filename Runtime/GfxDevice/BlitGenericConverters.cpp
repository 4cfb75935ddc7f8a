// The mask-driven converters: any packed layout of 1-4 bytes to any other.
#include "Runtime/GfxDevice/BlitConverters.h"

namespace BlitDetail
{
namespace
{
inline uint32_t Apply(const BlitChannelShift& c, uint32_t p) { return ((p >> c.right) << c.left) & c.mask; }

inline uint32_t ConvertAlpha(const Blitter& b, uint32_t p)
{
    if (b.replicateAlpha)
        return b.alphaTable[(p >> b.srcAlphaLow) & b.srcAlphaValues];
    return Apply(b.alpha, p);
}

template <int SB, int DB, bool Nearest>
void GenericConvert(const Blitter& b, const BlitRowJob& job)
{
    // Locals: stores through the byte pointer could alias the blitter, which would reload every
    // parameter per pixel.
    const BlitChannelShift red = b.red, green = b.green, blue = b.blue, alpha = b.alpha;
    const uint32_t orValue = b.orValue;
    uint8_t* __restrict d = job.dst;
    const uint8_t* __restrict const src = job.src;
    const int count = job.count;
    const uint32_t xStep = job.xStep;
    uint32_t x = job.xStart;
    if (b.replicateAlpha)
    {
        for (int k = 0; k < count; ++k, d += DB)
        {
            const uint8_t* s = Nearest ? src + (size_t)(x >> 16) * SB : src + (size_t)k * SB;
            x += xStep;
            const uint32_t p = ReadPixel<SB>(s);
            WritePixel<DB>(d, Apply(red, p) | Apply(green, p) | Apply(blue, p) | ConvertAlpha(b, p) | orValue);
        }
        return;
    }
    if (SB == 4 && DB == 4 && !Nearest)
    {
        // When every channel moves by the same amount, the masked shifts are one masked rotation.
        uint32_t rotation = 0, keep = 0;
        bool single = true, any = false;
        const BlitChannelShift* const shifts[4] = {&red, &green, &blue, &alpha};
        for (const BlitChannelShift* c : shifts)
        {
            if (!c->mask)
                continue;
            const uint32_t r = (uint32_t)(c->left - c->right) & 31;
            single = single && (!any || r == rotation);
            rotation = r;
            any = true;
            keep |= c->mask;
        }
        if (single)
        {
            for (int k = 0; k < count; ++k, d += 4)
            {
                const uint32_t p = ReadPixel<4>(src + (size_t)k * 4);
                const uint32_t rotated = rotation ? (p << rotation) | (p >> (32 - rotation)) : p;
                WritePixel<4>(d, (rotated & keep) | orValue);
            }
            return;
        }
    }
    for (int k = 0; k < count; ++k, d += DB)
    {
        const uint8_t* s = Nearest ? src + (size_t)(x >> 16) * SB : src + (size_t)k * SB;
        x += xStep;
        const uint32_t p = ReadPixel<SB>(s);
        WritePixel<DB>(d, Apply(red, p) | Apply(green, p) | Apply(blue, p) | Apply(alpha, p) | orValue);
    }
}

template <int SB, int DB, bool Nearest>
void GenericConvertToLuminance(const Blitter& b, const BlitRowJob& job)
{
    const LuminanceWeight* table = GetLuminanceWeightTable();
    uint8_t* d = job.dst;
    uint32_t x = job.xStart;
    for (int k = 0; k < job.count; ++k, d += DB)
    {
        const uint8_t* s = Nearest ? job.src + (size_t)(x >> 16) * SB : job.src + (size_t)k * SB;
        x += job.xStep;
        const uint32_t p = ReadPixel<SB>(s);
        const uint32_t r = Apply(b.red, p), g = Apply(b.green, p), bl = Apply(b.blue, p);
        const uint32_t lum = (uint32_t)table[r].third + table[g].second + table[bl].first;
        WritePixel<DB>(d, Apply(b.luminance, lum) | ConvertAlpha(b, p) | b.orValue);
    }
}

template <int B>
void GenericNearestCopy(const Blitter&, const BlitRowJob& job)
{
    uint8_t* d = job.dst;
    uint32_t x = job.xStart;
    for (int k = 0; k < job.count; ++k, d += B, x += job.xStep)
        std::memcpy(d, job.src + (size_t)(x >> 16) * B, B);
}

// A channel brought to 8 bits with its top bit at bit 7, and back.
struct Channel8
{
    int shift;  // positive: left to 8 bits
    uint32_t mask;
};

inline Channel8 MakeChannel8(uint32_t mask)
{
    if (!mask)
        return {0, 0};
    const int top = 31 - __builtin_clz(mask);
    return {7 - top, mask};
}
inline uint32_t To8(const Channel8& c, uint32_t p)
{
    const uint32_t v = p & c.mask;
    return (c.shift >= 0 ? v << c.shift : v >> -c.shift) & 0xFF;
}
inline uint32_t From8(const Channel8& c, uint32_t v)
{
    return (c.shift >= 0 ? v >> c.shift : v << -c.shift) & c.mask;
}
inline uint32_t Lerp16(uint32_t a, uint32_t b, uint32_t w) { return (a * (65536 - w) + b * w) >> 16; }

// Each of the four channels empty or one whole byte of a little-endian pixel.
inline bool BytesOnly(const Channel8 (&channels)[4])
{
    for (const Channel8& ch : channels)
        if (ch.mask != 0 && ch.mask != 0xFFu && ch.mask != 0xFF00u && ch.mask != 0xFF0000u && ch.mask != 0xFF000000u)
            return false;
    return true;
}

template <int B, bool Luminance>
void GenericBilinear(const Blitter& bl, const BlitRowJob& job)
{
    Channel8 channels[4];
    int channelCount = 0;
    if (!Luminance)
    {
        channels[channelCount++] = MakeChannel8(bl.src.redMask);
        channels[channelCount++] = MakeChannel8(bl.src.greenMask);
    }
    channels[channelCount++] = MakeChannel8(bl.src.blueMask);
    channels[channelCount++] = MakeChannel8(bl.src.alphaMask);
    uint8_t* d = job.dst;
    uint32_t x = job.xStart;
    const uint32_t wy = job.yFraction & 0xFFFF;
    if (B == 4 && !Luminance && BytesOnly(channels))
    {
        // Every channel is a whole byte: the same arithmetic byte by byte, without the shifts.
        uint32_t keep = 0;
        for (const Channel8& ch : channels)
            keep |= ch.mask;
        const uint8_t* const src = job.src;
        const uint8_t* const next = job.srcNext;
        const int last = job.srcLastColumn, count = job.count;
        const uint32_t xStep = job.xStep;
        int k = 0;
        if ((xStep & 0xFFFF) == 0)
        {
            // A whole-pixel step keeps one horizontal weight for the row: a plain strided loop over
            // the pixels whose right neighbour is inside the row, the rest below.
            const int stepPixels = (int)(xStep >> 16), first = (int)(x >> 16);
            const uint32_t wx = x & 0xFFFF;
            int simple = count;
            while (simple > 0 && first + (simple - 1) * stepPixels + 1 > last)
                --simple;
            uint8_t keepBytes[4];
            for (int i = 0; i < 4; ++i)
                keepBytes[i] = (uint8_t)(keep >> (8 * i));
            const uint8_t* __restrict top = src + (size_t)first * 4;
            const uint8_t* __restrict bottom = next + (size_t)first * 4;
            uint8_t* __restrict out = d;
            const size_t stride = (size_t)stepPixels * 4;
            for (int p = 0; p < simple; ++p)
                for (int i = 0; i < 4; ++i)
                {
                    const size_t at = p * stride + i;
                    const uint32_t upper = Lerp16(top[at], top[at + 4], wx);
                    const uint32_t lower = Lerp16(bottom[at], bottom[at + 4], wx);
                    out[p * 4 + i] = (uint8_t)Lerp16(upper, lower, wy) & keepBytes[i];
                }
            k = simple;
            d += (size_t)simple * 4;
            x += (uint32_t)simple * xStep;
        }
        for (; k < count; ++k, d += 4, x += xStep)
        {
            const int ix = (int)(x >> 16);
            const int ix1 = ix < last ? ix + 1 : last;
            const uint32_t wx = x & 0xFFFF;
            const uint8_t *a = src + (size_t)ix * 4, *b = src + (size_t)ix1 * 4;
            const uint8_t *c = next + (size_t)ix * 4, *e = next + (size_t)ix1 * 4;
            uint32_t out = 0;
            for (int i = 0; i < 4; ++i)
            {
                const uint32_t top = Lerp16(a[i], b[i], wx), bottom = Lerp16(c[i], e[i], wx);
                out |= Lerp16(top, bottom, wy) << (8 * i);
            }
            WritePixel<4>(d, out & keep);
        }
        return;
    }
    for (int k = 0; k < job.count; ++k, d += B, x += job.xStep)
    {
        const int ix = (int)(x >> 16);
        const int ix1 = ix < job.srcLastColumn ? ix + 1 : job.srcLastColumn;
        const uint32_t wx = x & 0xFFFF;
        const uint32_t p00 = ReadPixel<B>(job.src + (size_t)ix * B), p01 = ReadPixel<B>(job.src + (size_t)ix1 * B);
        const uint32_t p10 = ReadPixel<B>(job.srcNext + (size_t)ix * B);
        const uint32_t p11 = ReadPixel<B>(job.srcNext + (size_t)ix1 * B);
        uint32_t out = 0;
        for (int c = 0; c < channelCount; ++c)
        {
            const Channel8& ch = channels[c];
            if (!ch.mask)
                continue;
            const uint32_t top = Lerp16(To8(ch, p00), To8(ch, p01), wx);
            const uint32_t bottom = Lerp16(To8(ch, p10), To8(ch, p11), wx);
            out |= From8(ch, Lerp16(top, bottom, wy));
        }
        WritePixel<B>(d, out);
    }
}

template <bool Lum, bool Nearest>
constexpr BlitRowConverter kConvertTable[4][4] = {
    {Lum ? &GenericConvertToLuminance<1, 1, Nearest> : &GenericConvert<1, 1, Nearest>,
     Lum ? &GenericConvertToLuminance<1, 2, Nearest> : &GenericConvert<1, 2, Nearest>,
     Lum ? &GenericConvertToLuminance<1, 3, Nearest> : &GenericConvert<1, 3, Nearest>,
     Lum ? &GenericConvertToLuminance<1, 4, Nearest> : &GenericConvert<1, 4, Nearest>},
    {Lum ? &GenericConvertToLuminance<2, 1, Nearest> : &GenericConvert<2, 1, Nearest>,
     Lum ? &GenericConvertToLuminance<2, 2, Nearest> : &GenericConvert<2, 2, Nearest>,
     Lum ? &GenericConvertToLuminance<2, 3, Nearest> : &GenericConvert<2, 3, Nearest>,
     Lum ? &GenericConvertToLuminance<2, 4, Nearest> : &GenericConvert<2, 4, Nearest>},
    {Lum ? &GenericConvertToLuminance<3, 1, Nearest> : &GenericConvert<3, 1, Nearest>,
     Lum ? &GenericConvertToLuminance<3, 2, Nearest> : &GenericConvert<3, 2, Nearest>,
     Lum ? &GenericConvertToLuminance<3, 3, Nearest> : &GenericConvert<3, 3, Nearest>,
     Lum ? &GenericConvertToLuminance<3, 4, Nearest> : &GenericConvert<3, 4, Nearest>},
    {Lum ? &GenericConvertToLuminance<4, 1, Nearest> : &GenericConvert<4, 1, Nearest>,
     Lum ? &GenericConvertToLuminance<4, 2, Nearest> : &GenericConvert<4, 2, Nearest>,
     Lum ? &GenericConvertToLuminance<4, 3, Nearest> : &GenericConvert<4, 3, Nearest>,
     Lum ? &GenericConvertToLuminance<4, 4, Nearest> : &GenericConvert<4, 4, Nearest>},
};

constexpr BlitRowConverter kNearestCopyTable[4] = {&GenericNearestCopy<1>, &GenericNearestCopy<2>,
                                                   &GenericNearestCopy<3>, &GenericNearestCopy<4>};
constexpr BlitRowConverter kBilinearTable[2][4] = {
    {&GenericBilinear<1, false>, &GenericBilinear<2, false>, &GenericBilinear<3, false>, &GenericBilinear<4, false>},
    {&GenericBilinear<1, true>, &GenericBilinear<2, true>, &GenericBilinear<3, true>, &GenericBilinear<4, true>},
};

inline bool ValidBytes(int bytes) { return bytes >= 1 && bytes <= 4; }
}

BlitRowConverter GetGenericConvert(int srcBytes, int dstBytes, bool luminanceDst, bool nearest)
{
    if (!ValidBytes(srcBytes) || !ValidBytes(dstBytes))
        return nullptr;
    if (luminanceDst)
        return nearest ? kConvertTable<true, true>[srcBytes - 1][dstBytes - 1]
                       : kConvertTable<true, false>[srcBytes - 1][dstBytes - 1];
    return nearest ? kConvertTable<false, true>[srcBytes - 1][dstBytes - 1]
                   : kConvertTable<false, false>[srcBytes - 1][dstBytes - 1];
}

// Whole pixels are copied: the luminance layouts need nothing of their own here.
BlitRowConverter GetGenericNearestCopy(int bytes, bool) { return ValidBytes(bytes) ? kNearestCopyTable[bytes - 1] : nullptr; }

BlitRowConverter GetGenericBilinear(int bytes, bool luminance)
{
    return ValidBytes(bytes) ? kBilinearTable[luminance ? 1 : 0][bytes - 1] : nullptr;
}
}
