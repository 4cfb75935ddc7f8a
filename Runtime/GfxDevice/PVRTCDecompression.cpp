#include "Runtime/GfxDevice/PVRTCDecompression.h"

#include <cstring>

namespace
{
// Modulation weights in eighths of the way from colour A to colour B, by 2-bit value.
constexpr int kWeightsStandard[4] = {0, 3, 5, 8};
constexpr int kWeightsPunchThrough[4] = {0, 4, 4, 8};

// Bit positions i with 2^i below the smaller block count: the interleaved low bits of the index.
int InterleavedBits(int blocksHigh, int blocksWide)
{
    const int smaller = blocksHigh < blocksWide ? blocksHigh : blocksWide;
    int bits = 0;
    while ((1 << bits) < smaller)
        ++bits;
    return bits;
}

uint32_t ReadLittleEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

inline __attribute__((always_inline)) void UnpackColour(uint32_t raw, bool colourA, int out[4])
{
    if (raw & 0x8000)
    {
        out[0] = static_cast<int>((raw >> 10) & 31);
        out[1] = static_cast<int>((raw >> 5) & 31);
        out[2] = static_cast<int>(raw & 31);
        if (colourA)
            out[2] |= out[2] >> 4;
        out[3] = 15;
        return;
    }
    out[0] = static_cast<int>((raw >> 7) & 30);
    out[0] |= out[0] >> 4;
    out[1] = static_cast<int>((raw >> 3) & 30);
    out[1] |= out[1] >> 4;
    out[2] = static_cast<int>((raw << 1) & 30);
    out[2] |= out[2] >> (colourA ? 3 : 4);
    out[3] = static_cast<int>((raw >> 11) & 14);
}

// Colours widen from 5 (alpha 4) bits plus fraction to 8 bits by repeating their top bits.
inline __attribute__((always_inline)) void Widen(int out[4])
{
    for (int c = 0; c < 3; ++c)
        out[c] += out[c] >> 5;
    out[3] += out[3] >> 4;
}

// 2 bpp blends over 8 x 4 pixels (weights in 32nds), 4 bpp over 4 x 4 (16ths).
template <bool TwoBitsPerPixel>
inline __attribute__((always_inline)) void Interpolate(const int p[4], const int qDelta[4], const int r[4],
                                                       const int sDelta[4], int u, int v, int out[4])
{
    constexpr int kScale = TwoBitsPerPixel ? 8 : 4;
    constexpr int kColourShift = TwoBitsPerPixel ? 2 : 1;
    constexpr int kAlphaShift = TwoBitsPerPixel ? 1 : 0;
    for (int c = 0; c < 4; ++c)
    {
        const int t1 = kScale * p[c] + u * qDelta[c];
        const int t2 = kScale * r[c] + u * sDelta[c];
        const int value = 4 * t1 + v * (t2 - t1);
        out[c] = value >> (c < 3 ? kColourShift : kAlphaShift);
    }
    Widen(out);
}

// The four blocks around the current pixel, unpacked: their colours as stored (raw) and with Q and
// S replaced by their differences to P and R (colours), and the modulation values and modes laid out
// as the blocks lie.
struct Neighbourhood
{
    uint64_t address[4] = {~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}};
    int raw[4][2][4] = {};
    int colours[4][2][4] = {};
    int value[8][16] = {};
    int mode[8][16] = {};
};

void UnpackModulation(const uint8_t* block, bool twoBitsPerPixel, int row0, int column0, Neighbourhood& n)
{
    uint32_t word = ReadLittleEndian32(block);
    const int mode = block[4] & 1;
    if (!twoBitsPerPixel)
    {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x, word >>= 2)
            {
                n.value[row0 + y][column0 + x] = static_cast<int>(word & 3);
                n.mode[row0 + y][column0 + x] = mode;
            }
        return;
    }
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
        {
            n.mode[row0 + y][column0 + x] = mode;
            if (mode == 0)
            {
                n.value[row0 + y][column0 + x] = (word & 1) ? 3 : 0;
                word >>= 1;
            }
            else if (((x + y) & 1) == 0)
            {
                n.value[row0 + y][column0 + x] = static_cast<int>(word & 3);
                word >>= 2;
            }
        }
}
} // namespace

uint64_t PVRTCTwiddleRow(int blocksHigh, int blocksWide, int row)
{
    const int bits = InterleavedBits(blocksHigh, blocksWide);
    const uint64_t value = static_cast<uint32_t>(row);
    uint64_t index = 0;
    for (int i = 0; i < bits; ++i)
        index |= ((value >> i) & 1) << (2 * i);
    if (blocksHigh >= blocksWide)
        index |= (value >> bits) << (2 * bits);
    return index;
}

uint64_t PVRTCTwiddleColumn(int blocksHigh, int blocksWide, int column)
{
    const int bits = InterleavedBits(blocksHigh, blocksWide);
    const uint64_t value = static_cast<uint32_t>(column);
    uint64_t index = 0;
    for (int i = 0; i < bits; ++i)
        index |= ((value >> i) & 1) << (2 * i + 1);
    if (blocksHigh < blocksWide)
        index |= (value >> bits) << (2 * bits);
    return index;
}

void PVRTCUnpackColors(const uint8_t* block, int colours[2][4])
{
    const uint32_t word = ReadLittleEndian32(block + 4);
    UnpackColour(word & 0xFFFE, true, colours[0]);
    UnpackColour(word >> 16, false, colours[1]);
}

void PVRTCInterpolate2bpp(const int p[4], const int qDelta[4], const int r[4], const int sDelta[4], int u, int v,
                          int out[4])
{
    Interpolate<true>(p, qDelta, r, sDelta, u, v, out);
}

void PVRTCInterpolate4bpp(const int p[4], const int qDelta[4], const int r[4], const int sDelta[4], int u, int v,
                          int out[4])
{
    Interpolate<false>(p, qDelta, r, sDelta, u, v, out);
}

int PVRTCBlocksWide(int width, bool twoBitsPerPixel)
{
    const int blocks = width / (twoBitsPerPixel ? 8 : 4);
    return blocks < 2 ? 2 : blocks;
}

int PVRTCBlocksHigh(int height)
{
    const int blocks = height / 4;
    return blocks < 2 ? 2 : blocks;
}

namespace
{
// One loop per bit rate, so the block width is a constant and its divisions are shifts.
template <bool TwoBitsPerPixel>
void DecompressLevel(const uint8_t* src, int width, int height, int dstWidth, uint8_t* dst)
{
    constexpr bool twoBitsPerPixel = TwoBitsPerPixel;
    constexpr int bw = twoBitsPerPixel ? 8 : 4;
    const int blocksWide = PVRTCBlocksWide(width, twoBitsPerPixel);
    const int blocksHigh = PVRTCBlocksHigh(height);
    const size_t pitch = static_cast<size_t>(dstWidth) * 4;
    Neighbourhood n;

    for (int y = 0; y < height; ++y)
    {
        const int by = ((y - 2) & (height - 1)) / 4;
        const int by1 = (by + 1) & (blocksHigh - 1);
        const uint64_t rowIndex[2] = {PVRTCTwiddleRow(blocksHigh, blocksWide, by),
                                      PVRTCTwiddleRow(blocksHigh, blocksWide, by1)};
        const int v = (y + 2) & 3;
        uint8_t* out = dst + pitch * static_cast<size_t>(y);
        int lastBx = -1;
        for (int x = 0; x < width; ++x, out += 4)
        {
            // The block column changes every bw pixels at most: look its Morton halves up only then.
            const int bx = ((x - bw / 2) & (width - 1)) / bw;
            if (bx != lastBx)
            {
                lastBx = bx;
                const int bx1 = (bx + 1) & (blocksWide - 1);
                const uint64_t column = PVRTCTwiddleColumn(blocksHigh, blocksWide, bx);
                const uint64_t column1 = PVRTCTwiddleColumn(blocksHigh, blocksWide, bx1);
                // P, Q, R, S: top-left, top-right, bottom-left, bottom-right.
                const uint64_t address[4] = {rowIndex[0] + column, rowIndex[0] + column1, rowIndex[1] + column,
                                             rowIndex[1] + column1};
                if (std::memcmp(address, n.address, sizeof(address)) != 0)
                {
                    // One block to the right, the old right-hand blocks become the left-hand ones:
                    // only the two new blocks need unpacking.
                    const bool slid = address[0] == n.address[1] && address[2] == n.address[3];
                    if (slid)
                    {
                        std::memcpy(n.raw[0], n.raw[1], sizeof(n.raw[0]));
                        std::memcpy(n.raw[2], n.raw[3], sizeof(n.raw[2]));
                        for (int row = 0; row < 8; ++row)
                        {
                            std::memcpy(n.value[row], n.value[row] + bw, sizeof(int) * bw);
                            std::memcpy(n.mode[row], n.mode[row] + bw, sizeof(int) * bw);
                        }
                    }
                    std::memcpy(n.address, address, sizeof(address));
                    for (int b = slid ? 1 : 0; b < 4; b += slid ? 2 : 1)
                    {
                        const uint8_t* block = src + 8 * address[b];
                        PVRTCUnpackColors(block, n.raw[b]);
                        UnpackModulation(block, twoBitsPerPixel, (b >> 1) * 4, (b & 1) * bw, n);
                    }
                    for (int k = 0; k < 2; ++k)
                        for (int c = 0; c < 4; ++c)
                        {
                            n.colours[0][k][c] = n.raw[0][k][c];
                            n.colours[1][k][c] = n.raw[1][k][c] - n.raw[0][k][c];
                            n.colours[2][k][c] = n.raw[2][k][c];
                            n.colours[3][k][c] = n.raw[3][k][c] - n.raw[2][k][c];
                        }
                }
            }

            const int u = (x + bw / 2) & (bw - 1);
            int colour[2][4];
            for (int k = 0; k < 2; ++k)
            {
                if (twoBitsPerPixel)
                    Interpolate<true>(n.colours[0][k], n.colours[1][k], n.colours[2][k], n.colours[3][k], u, v,
                                      colour[k]);
                else
                    Interpolate<false>(n.colours[0][k], n.colours[1][k], n.colours[2][k], n.colours[3][k], u, v,
                                       colour[k]);
            }

            const int row = v + 2;
            const int col = u + bw / 2;
            const int value = n.value[row][col];
            int weight;
            bool punchThrough = false;
            if (n.mode[row][col] == 0)
                weight = kWeightsStandard[value];
            else if (!twoBitsPerPixel)
            {
                weight = kWeightsPunchThrough[value];
                punchThrough = value == 2;
            }
            else if (((x + y) & 1) == 0)
                weight = kWeightsStandard[value];
            else
                weight = (kWeightsStandard[n.value[row - 1][col]] + kWeightsStandard[n.value[row + 1][col]] +
                          kWeightsStandard[n.value[row][col - 1]] + kWeightsStandard[n.value[row][col + 1]] + 2) /
                         4;

            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<uint8_t>((8 * colour[0][c] + weight * (colour[1][c] - colour[0][c])) >> 3);
            if (punchThrough)
                out[3] = 0;
        }
    }
}
} // namespace

void DecompressPVRTC(const uint8_t* src, int width, int height, bool twoBitsPerPixel, int dstWidth, uint8_t* dst)
{
    if (twoBitsPerPixel)
        DecompressLevel<true>(src, width, height, dstWidth, dst);
    else
        DecompressLevel<false>(src, width, height, dstWidth, dst);
}
