#include "Runtime/GfxDevice/PVRTCDecompression.h"

#include <cstring>

namespace
{
// Modulation weights in eighths of the way from colour A to colour B, by 2-bit value.
constexpr int kWeightsStandard[4] = {0, 3, 5, 8};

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
// Eight 16-bit lanes: colour A's R, G, B, alpha then colour B's, or two pixels of one colour. Every
// intermediate of the decode fits: interpolated 5-bit channels stay below 1024 before their shift,
// and the blend below 2048.
typedef int16_t Lanes __attribute__((vector_size(16)));
typedef uint8_t Bytes8 __attribute__((vector_size(8)));

// One block's colours A and B as lanes, alpha doubled: the shift after interpolation is then the
// same for every lane (2 bpp shifts colours by 2 and alpha by 1, 4 bpp colours by 1 and alpha by 0),
// and since the interpolated alpha is a sum of products it stays exact.
struct BlockData
{
    Lanes colours;
    uint32_t modulation;
    int mode;
};

inline __attribute__((always_inline)) BlockData LoadBlock(const uint8_t* block)
{
    int colours[2][4];
    PVRTCUnpackColors(block, colours);
    BlockData data;
    data.colours = Lanes{static_cast<int16_t>(colours[0][0]), static_cast<int16_t>(colours[0][1]),
                         static_cast<int16_t>(colours[0][2]), static_cast<int16_t>(2 * colours[0][3]),
                         static_cast<int16_t>(colours[1][0]), static_cast<int16_t>(colours[1][1]),
                         static_cast<int16_t>(colours[1][2]), static_cast<int16_t>(2 * colours[1][3])};
    data.modulation = ReadLittleEndian32(block);
    data.mode = block[4] & 1;
    return data;
}

// Weight and alpha mask of every pixel of one run, four lanes a pixel, so that two pixels' lanes
// load as one vector.
struct RunWeights
{
    alignas(16) int16_t weight[8][4];
    alignas(16) int16_t keep[8][4];
};

inline void SetWeight(RunWeights& run, int i, int weight, bool punchThrough)
{
    for (int c = 0; c < 4; ++c)
    {
        run.weight[i][c] = static_cast<int16_t>(weight);
        run.keep[i][c] = static_cast<int16_t>(c == 3 && punchThrough ? 0 : -1);
    }
}

// Modulation of 4 bpp blocks: cell (row, column) of the 8 x 8 grid over the four blocks P, Q, R, S.
// The weight tables of both modes side by side, indexed by mode * 4 + value; punch-through is 6.
constexpr int16_t kWeights4bpp[8] = {0, 3, 5, 8, 0, 4, 4, 8};

inline void Weights4bpp(const BlockData* quad, int row, int u0, int count, RunWeights& run)
{
    const BlockData* upper = quad + (row >> 2) * 2;
    const int rowShift = 8 * (row & 3);
    for (int i = 0; i < count; ++i)
    {
        const int column = u0 + i + 2;
        const BlockData& block = upper[column >> 2];
        const int index = block.mode * 4 + static_cast<int>((block.modulation >> (rowShift + 2 * (column & 3))) & 3);
        SetWeight(run, i, kWeights4bpp[index], index == 6);
    }
}

// Modulation of 2 bpp blocks over the 8 x 16 grid: a cell's standard weight, as the cell's block
// stores it (one bit in mode 0; in mode 1 two bits, only for cells whose row and column add up even).
inline int CellWeight2bpp(const BlockData* quad, int row, int column)
{
    const BlockData& block = quad[(row >> 2) * 2 + (column >> 3)];
    const int localRow = row & 3, localColumn = column & 7;
    if (block.mode == 0)
        return ((block.modulation >> (8 * localRow + localColumn)) & 1) ? 8 : 0;
    return kWeightsStandard[(block.modulation >> (8 * localRow + 2 * (localColumn >> 1))) & 3];
}

inline void Weights2bpp(const BlockData* quad, int row, int u0, int count, RunWeights& run)
{
    for (int i = 0; i < count; ++i)
    {
        const int column = u0 + i + 4;
        int weight = CellWeight2bpp(quad, row, column);
        // A mode-1 cell whose row and column add up odd holds nothing: it takes the rounded mean of
        // its four neighbours, which may lie in the neighbouring blocks.
        if (quad[(row >> 2) * 2 + (column >> 3)].mode == 1 && ((row + column) & 1) == 1)
            weight = (CellWeight2bpp(quad, row - 1, column) + CellWeight2bpp(quad, row + 1, column) +
                      CellWeight2bpp(quad, row, column - 1) + CellWeight2bpp(quad, row, column + 1) + 2) /
                     4;
        SetWeight(run, i, weight, false);
    }
}

// Lanes (A of the pixel, A of the next) from one colour's four lanes.
inline Lanes Twice(Lanes v, bool colourB)
{
    return colourB ? __builtin_shufflevector(v, v, 4, 5, 6, 7, 4, 5, 6, 7)
                   : __builtin_shufflevector(v, v, 0, 1, 2, 3, 0, 1, 2, 3);
}

// The decode works block column by block column ("runs": the pixels that share the left block and
// whose local u counts up without a break), four rows at a time (the rows that share the upper
// block row), in the order that makes the block rows and columns advance one by one. Each pixel gets
// exactly the value the per-pixel rules give: with VL = 4 P + v (R - P) and VR = 4 Q + v (S - Q),
// the rules' 4 t1 + v (t2 - t1) equals bw VL + u (VR - VL), all in integers, and the vertical part
// is worked out once per row and run instead of once per pixel.
template <bool TwoBitsPerPixel>
void DecompressLevel(const uint8_t* src, int width, int height, int dstWidth, uint8_t* dst)
{
    constexpr int bw = TwoBitsPerPixel ? 8 : 4;
    constexpr int kShift = TwoBitsPerPixel ? 2 : 1;
    const int blocksWide = PVRTCBlocksWide(width, TwoBitsPerPixel);
    const int blocksHigh = PVRTCBlocksHigh(height);
    const size_t pitch = static_cast<size_t>(dstWidth) * 4;
    const int runLength = width < bw ? width : bw;
    // Widening to 8 bits adds r >> 5 to colours and r >> 4 to alpha: (2 r) >> 5 for alpha.
    const Lanes widen = {1, 1, 1, 2, 1, 1, 1, 2};

    for (int band = 0; band * 4 < height; ++band)
    {
        // Rows k = 4 band .. 4 band + 3 (those below the height) in the order y = k + 2, wrapping:
        // they share the upper block row, and v counts 0 to 3 along them.
        int rows[4], vs[4], rowCount = 0;
        for (int k = band * 4; k < band * 4 + 4 && k < height; ++k, ++rowCount)
        {
            rows[rowCount] = (k + 2) & (height - 1);
            vs[rowCount] = (rows[rowCount] + 2) & 3;
        }
        const int by = ((rows[0] - 2) & (height - 1)) / 4;
        const int by1 = (by + 1) & (blocksHigh - 1);
        const uint64_t rowIndex = PVRTCTwiddleRow(blocksHigh, blocksWide, by);
        const uint64_t rowIndex1 = PVRTCTwiddleRow(blocksHigh, blocksWide, by1);

        // P, Q, R, S; Q and S of one run become P and R of the next.
        BlockData quad[4];
        int quadColumn = -1, quadColumn1 = -1;
        for (int run = 0; run * runLength < width; ++run)
        {
            const int x0 = (run * runLength + bw / 2) & (width - 1);
            const int bx = ((x0 - bw / 2) & (width - 1)) / bw;
            const int bx1 = (bx + 1) & (blocksWide - 1);
            const int u0 = (x0 + bw / 2) & (bw - 1);
            if (bx != quadColumn || bx1 != quadColumn1)
            {
                const uint64_t column1 = PVRTCTwiddleColumn(blocksHigh, blocksWide, bx1);
                if (bx == quadColumn1)
                {
                    quad[0] = quad[1];
                    quad[2] = quad[3];
                }
                else
                {
                    const uint64_t column = PVRTCTwiddleColumn(blocksHigh, blocksWide, bx);
                    quad[0] = LoadBlock(src + 8 * (rowIndex + column));
                    quad[2] = LoadBlock(src + 8 * (rowIndex1 + column));
                }
                quad[1] = LoadBlock(src + 8 * (rowIndex + column1));
                quad[3] = LoadBlock(src + 8 * (rowIndex1 + column1));
                quadColumn = bx;
                quadColumn1 = bx1;
            }
            const Lanes rDelta = quad[2].colours - quad[0].colours;
            const Lanes sDelta = quad[3].colours - quad[1].colours;

            for (int r = 0; r < rowCount; ++r)
            {
                const int16_t v = static_cast<int16_t>(vs[r]);
                const Lanes left = quad[0].colours * 4 + rDelta * v;
                const Lanes right = quad[1].colours * 4 + sDelta * v;
                const Lanes delta = right - left;
                RunWeights weights;
                if (TwoBitsPerPixel)
                    Weights2bpp(quad, v + 2, u0, runLength, weights);
                else
                    Weights4bpp(quad, v + 2, u0, runLength, weights);
                if (runLength & 1)
                    SetWeight(weights, runLength, 0, false); // the unwritten second pixel of a 1-pixel run

                // Two pixels at a time, u and u + 1: colour A's lanes then colour B's, each as
                // (pixel, next pixel), stepped by two u along the run.
                const Lanes u01 = {0, 0, 0, 0, 1, 1, 1, 1};
                const Lanes deltaA = Twice(delta, false), deltaB = Twice(delta, true);
                Lanes a = Twice(left, false) * static_cast<int16_t>(bw) + (u01 + static_cast<int16_t>(u0)) * deltaA;
                Lanes b = Twice(left, true) * static_cast<int16_t>(bw) + (u01 + static_cast<int16_t>(u0)) * deltaB;
                const Lanes stepA = deltaA * 2, stepB = deltaB * 2;
                uint8_t* out = dst + pitch * static_cast<size_t>(rows[r]);
                for (int i = 0; i < runLength; i += 2, a += stepA, b += stepB)
                {
                    Lanes ca = a >> kShift, cb = b >> kShift;
                    ca += (ca * widen) >> 5;
                    cb += (cb * widen) >> 5;
                    Lanes weight, keep;
                    std::memcpy(&weight, weights.weight[i], sizeof(weight));
                    std::memcpy(&keep, weights.keep[i], sizeof(keep));
                    const Lanes blend = ((ca * 8 + weight * (cb - ca)) >> 3) & keep;
                    const Bytes8 bytes = __builtin_convertvector(blend, Bytes8);
                    // Pixels i and i + 1 of a run are neighbours in the row (the wrap to x = 0 falls
                    // between pairs); a one-pixel level writes only the first.
                    const int x = (run * runLength + i + bw / 2) & (width - 1);
                    std::memcpy(out + 4 * static_cast<size_t>(x), &bytes, i + 1 < runLength ? 8 : 4);
                }
            }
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
