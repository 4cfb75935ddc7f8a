// Hand-written row converters for the six common layouts. The masks are compile-time
// constants, so every channel is a fixed shift and mask; alpha widens by bit replication.
#include <array>
#include <utility>

#include "Runtime/GfxDevice/BlitConverters.h"

namespace BlitDetail
{
namespace
{
// Entries are picked by the index FindSpecialisedBlitFormat returns, so the order must stay the
// same as in BuildSpecialisedFormats. A zero alpha mask means the layout has no alpha.
struct FormatInfo
{
    int bytes;
    uint32_t r, g, b, a;
};

// RGB332, RGB565, RGB888, ARGB1555, ARGB4444, ARGB8888.
constexpr FormatInfo kFormats[6] = {
    {1, 0xE0, 0x1C, 0x03, 0},
    {2, 0xF800, 0x07E0, 0x001F, 0},
    {3, 0xFF0000, 0xFF00, 0xFF, 0},
    {2, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {2, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {4, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
};

// The mask must not be zero here or in Low, because the count builtins are undefined for 0. For
// 0x07E0, Top is 10, Low is 5 and Width is 6.
constexpr int Top(uint32_t m) { return 31 - __builtin_clz(m); }
constexpr int Low(uint32_t m) { return __builtin_ctz(m); }
constexpr int Width(uint32_t m) { return Top(m) - Low(m) + 1; }

// Red, green and blue: align the top bits, truncate or fill with zeros.
template <uint32_t S, uint32_t D>
inline uint32_t Channel(uint32_t p)
{
    // RGB565 red to ARGB8888 red: tops 15 and 23 give d = 8 and a mask of 0xF80000, so a full 31
    // becomes 0xF8 and the low three bits stay zero.
    constexpr int d = Top(D) - Top(S);
    if constexpr (d >= 0)
        return (p << d) & (D & (S << d));
    else
        return (p >> -d) & (D & (S >> -d));
}

template <int From, int To>
constexpr uint32_t Replicate(uint32_t v)
{
    // Narrowing keeps the top bits: from 8 bits to 1, 0x80 gives 1 and 0x7F gives 0.
    if constexpr (From >= To)
        return v >> (From - To);
    else
    {
        // Widening repeats the value until at least To bits are filled, then drops the surplus: 4
        // to 8 bits turns 0xA into 0xAA, and 1 to 8 bits turns 1 into 0xFF.
        uint32_t out = 0;
        int filled = 0;
        while (filled < To)
        {
            out = (out << From) | v;
            filled += From;
        }
        return out >> (filled - To);
    }
}

template <uint32_t S, uint32_t D>
inline uint32_t Alpha(uint32_t p)
{
    // Both empty-mask cases must be settled at compile time before Width and Low see the masks. A
    // source without alpha yields every destination alpha bit, which is opaque.
    if constexpr (D == 0)
        return 0;
    else if constexpr (S == 0)
        return D;
    else
        return Replicate<Width(S), Width(D)>((p & S) >> Low(S)) << Low(D);
}

template <int Src, int Dst>
inline uint32_t ConvertPixel(uint32_t p)
{
    constexpr FormatInfo s = kFormats[Src], d = kFormats[Dst];
    return Channel<s.r, d.r>(p) | Channel<s.g, d.g>(p) | Channel<s.b, d.b>(p) | Alpha<s.a, d.a>(p);
}

template <int Src, int Dst, bool Nearest>
void SpecialisedConvert(const Blitter&, const BlitRowJob& job)
{
    constexpr int SB = kFormats[Src].bytes, DB = kFormats[Dst].bytes;
    uint8_t* d = job.dst;
    const uint8_t* s = job.src;
    int count = job.count;
    // Nearest sampling is left out because its source pixels need not be neighbours.
    if constexpr (!Nearest && SB == 2 && DB == 2)
    {
        // Two pixels per 32-bit load and store when both rows share their 4-byte phase.
        if ((((uintptr_t)d ^ (uintptr_t)s) & 3) == 0)
        {
            // One single pixel moves both pointers from phase 2 to a 4-byte boundary. An odd pixel
            // left after the pairs falls to the last loop.
            if (((uintptr_t)s & 2) && count > 0)
            {
                WritePixel<2>(d, ConvertPixel<Src, Dst>(ReadPixel<2>(s)));
                d += 2, s += 2, --count;
            }
            for (; count >= 2; count -= 2, d += 4, s += 4)
            {
                uint32_t pair;
                std::memcpy(&pair, s, 4);
                // Each half converts on its own. The 16-bit layouts' masks stay below bit 16, so
                // the two results cannot overlap.
                pair = ConvertPixel<Src, Dst>(pair & 0xFFFF) | (ConvertPixel<Src, Dst>(pair >> 16) << 16);
                std::memcpy(d, &pair, 4);
            }
        }
    }
    if constexpr (!Nearest && SB == 3)
    {
        // A 4-byte load for every pixel but the last, which may end the row's memory.
        for (; count > 1; --count, d += DB, s += 3)
        {
            uint32_t p;
            std::memcpy(&p, s, 4);
            WritePixel<DB>(d, ConvertPixel<Src, Dst>(p & 0xFFFFFF));
        }
    }
    // In the nearest case the blocks above compile to nothing, so count is still the whole row.
    // Shrinking 4 columns to 2 gives xStep 0x20000 and xStart 0x10000, which reads columns 1 and
    // 3.
    uint32_t x = job.xStart;
    for (int k = 0; k < count; ++k, d += DB)
    {
        const uint8_t* p = Nearest ? job.src + (size_t)(x >> 16) * SB : s + (size_t)k * SB;
        x += job.xStep;
        WritePixel<DB>(d, ConvertPixel<Src, Dst>(ReadPixel<SB>(p)));
    }
}

template <uint32_t M, int WeightBits>
inline uint32_t LerpChannel(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy)
{
    constexpr int low = Low(M);
    constexpr uint32_t one = 1u << WeightBits;
    const uint32_t a = (p00 & M) >> low, b = (p01 & M) >> low, c = (p10 & M) >> low, e = (p11 & M) >> low;
    // The two weights add up to one, so a result cannot exceed the channel's maximum and spill
    // into its neighbour. Each stage truncates: 31 and 0 at wx = 16 of 32 give 496 >> 5 = 15.
    const uint32_t top = (a * (one - wx) + b * wx) >> WeightBits;
    const uint32_t bottom = (c * (one - wx) + e * wx) >> WeightBits;
    return ((top * (one - wy) + bottom * wy) >> WeightBits) << low;
}

template <int F>
void SpecialisedBilinear(const Blitter&, const BlitRowJob& job)
{
    constexpr FormatInfo f = kFormats[F];
    constexpr int B = f.bytes;
    // ARGB4444 weighs in 16ths, the 5-bit layouts in 32nds, the 8-bit ones in 256ths.
    constexpr int WB = F == 4 ? 4 : (F == 1 || F == 3) ? 5 : 8;
    // Only the top WB bits of the fraction count: 0x8000 becomes 16 when weighing in 32nds.
    const uint32_t wy = (job.yFraction & 0xFFFF) >> (16 - WB);
    uint8_t* d = job.dst;
    uint32_t x = job.xStart;
    for (int k = 0; k < job.count; ++k, d += B, x += job.xStep)
    {
        const int ix = (int)(x >> 16);
        // At the last column the right neighbour is the column itself, so the row is never read
        // past its end.
        const int ix1 = ix < job.srcLastColumn ? ix + 1 : job.srcLastColumn;
        const uint32_t wx = (x & 0xFFFF) >> (16 - WB);
        const uint32_t p00 = ReadPixel<B>(job.src + (size_t)ix * B), p01 = ReadPixel<B>(job.src + (size_t)ix1 * B);
        const uint32_t p10 = ReadPixel<B>(job.srcNext + (size_t)ix * B);
        const uint32_t p11 = ReadPixel<B>(job.srcNext + (size_t)ix1 * B);
        uint32_t out = LerpChannel<f.r, WB>(p00, p01, p10, p11, wx, wy) |
                       LerpChannel<f.g, WB>(p00, p01, p10, p11, wx, wy) |
                       LerpChannel<f.b, WB>(p00, p01, p10, p11, wx, wy);
        if constexpr (F == 3)
            out |= p00 & f.a;  // one alpha bit: the top-left sample's
        else if constexpr (f.a != 0)
            out |= LerpChannel<f.a, WB>(p00, p01, p10, p11, wx, wy);
        WritePixel<B>(d, out);
    }
}

template <bool Nearest, size_t... I>
constexpr auto MakeConvertTable(std::index_sequence<I...>)
{
    // The row is the source and the column the destination, matching srcIndex * 6 + dstIndex
    // below. The diagonal is null, so callers must not ask for a conversion between equal indices.
    return std::array<BlitRowConverter, 36>{
        {(I / 6 == I % 6 ? nullptr : &SpecialisedConvert<(int)(I / 6), (int)(I % 6), Nearest>)...}};
}
const auto kConvert = MakeConvertTable<false>(std::make_index_sequence<36>());
const auto kConvertNearest = MakeConvertTable<true>(std::make_index_sequence<36>());
// RGB332 has no bilinear converter; the Blitter constructor asks only for indices above 0.
const BlitRowConverter kBilinear[6] = {nullptr, &SpecialisedBilinear<1>, &SpecialisedBilinear<2>,
                                       &SpecialisedBilinear<3>, &SpecialisedBilinear<4>, &SpecialisedBilinear<5>};
}

BlitRowConverter GetSpecialisedConvert(int srcIndex, int dstIndex, bool nearest)
{
    return (nearest ? kConvertNearest : kConvert)[srcIndex * 6 + dstIndex];
}

BlitRowConverter GetSpecialisedBilinear(int index) { return kBilinear[index]; }
}
