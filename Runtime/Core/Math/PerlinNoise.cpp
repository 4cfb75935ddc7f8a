/*
 * Evaluates plane gradient noise for one point or for eight at a time. A coordinate is made
 * non-negative and split into a lattice cell and a fraction; the cell is hashed through the
 * doubled permutation table to give each of the four corners a gradient, and the corner values are
 * blended with faded weights. The lane functions mirror the scalar ones step by step, so a change
 * to the arithmetic on one side must be made on the other or their results stop matching bit for
 * bit.
 */
#include "Runtime/Core/Math/PerlinNoise.h"

#include <cmath>

#include <cstdint>

#include <immintrin.h>

#include "Runtime/Core/Math/VectorLanes.h"

#define CORVA_PERLIN_PERMUTATION                                                                                     \
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142, 8, 99, 37, 240, \
        21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32, 57, 177, 33,  \
        88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, \
        231, 83, 111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63,  \
        161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100,    \
        109, 198, 173, 186, 3, 64, 52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206, \
        59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221, 153,   \
        101, 155, 167, 43, 172, 9, 129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218,    \
        246, 97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107,  \
        49, 192, 214, 31, 181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205,   \
        93, 222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180

// Two copies let the hash add a coordinate without wrapping. The largest index used is p[X] + Y +
// 1 = 255 + 255 + 1 = 511, the last entry.
const int kPerlinPermutation[512] = {CORVA_PERLIN_PERMUTATION, CORVA_PERLIN_PERMUTATION};

#undef CORVA_PERLIN_PERMUTATION

namespace
{
// The curve 6t^5 - 15t^4 + 10t^3 runs from 0 to 1 with zero slope and curvature at both ends, so
// neighbouring cells join without a crease. At t = 0.5 it gives 0.125 * (0.5 * -12 + 10) = 0.5.
inline float Fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

inline float Lerp(float t, float a, float b)
{
    return a + t * (b - a);
}

// The gradient function of improved noise with z = 0.
inline float Grad(int hash, float a, float b)
{
    // Only the low four bits pick the gradient. Hash 14 takes b first and a second, and its bit of
    // value 2 negates the second, giving b - a; hash 5 gives -a, as its second term is 0.
    const int h = hash & 15;
    float first = h < 8 ? a : b;
    float second = h < 4 ? b : (h == 12 || h == 14 ? a : 0.0f);
    if (h & 1)
        first = -first;
    if (h & 2)
        second = -second;
    return first + second;
}

// The lattice cell of a coordinate that is not negative: its integer part mod 256 and its
// fraction. Floats from 2^31 up are whole multiples of 256, so they lie on cell 0 with no
// fraction, exactly; NaN and infinity have no cell and are taken as that same point, so the
// noise stays finite whatever the input.
inline void LatticeCell(float x, int& cell, float& fraction)
{
    // The bound keeps the cast to int32_t defined, and NaN fails the comparison too. For example,
    // 300.25 gives cell 300 & 255 = 44 and fraction 0.25.
    if (x < 2147483648.0f)
    {
        const int32_t whole = int32_t(x);
        cell = whole & 255;
        fraction = x - float(whole);
        return;
    }
    cell = 0;
    fraction = 0.0f;
}
}  // namespace

float PerlinNoise2D(float x, float y)
{
    int X, Y;
    float fx, fy;
    // The cast in LatticeCell truncates toward zero, which equals rounding down only for
    // non-negative values, hence the fabs.
    LatticeCell(std::fabs(x), X, fx);
    LatticeCell(std::fabs(y), Y, fy);
    const float u = Fade(fx < 1.0f ? fx : 1.0f);
    const float v = Fade(fy < 1.0f ? fy : 1.0f);

    const int* p = kPerlinPermutation;
    // A and B hash the left and right columns of the cell; adding 1 to either steps to the corner
    // at Y + 1. X + 1 may be 256, which reads the second copy of the table and so wraps to entry
    // 0.
    const int A = p[X] + Y;
    const int B = p[X + 1] + Y;
    const int AA = p[A], AB = p[A + 1], BA = p[B], BB = p[B + 1];

    // Each corner's gradient takes the offset from that corner to the point, so 1 is subtracted on
    // the far sides. The blend runs along x first, then y.
    return Lerp(v, Lerp(u, Grad(p[AA], fx, fy), Grad(p[BA], fx - 1.0f, fy)),
                Lerp(u, Grad(p[AB], fx, fy - 1.0f), Grad(p[BB], fx - 1.0f, fy - 1.0f)));
}

namespace
{
// Products and sums stay separate and in Fade's order. A fused multiply-add would round once
// instead of twice and could change the last bits.
__attribute__((target("avx2"))) inline __m256 FadeLanes(__m256 t)
{
    const __m256 cube = _mm256_mul_ps(_mm256_mul_ps(t, t), t);
    const __m256 inner = _mm256_sub_ps(_mm256_mul_ps(t, _mm256_set1_ps(6.0f)), _mm256_set1_ps(15.0f));
    return _mm256_mul_ps(cube, _mm256_add_ps(_mm256_mul_ps(t, inner), _mm256_set1_ps(10.0f)));
}

__attribute__((target("avx2"))) inline __m256 LerpLanes(__m256 t, __m256 a, __m256 b)
{
    return _mm256_add_ps(a, _mm256_mul_ps(t, _mm256_sub_ps(b, a)));
}

// Reinterprets the bits without converting them, so integer comparison results can drive float
// blends.
__attribute__((target("avx2"))) inline __m256 AsMask(__m256i m)
{
    return _mm256_castsi256_ps(m);
}

// The table's entries at eight indices.
__attribute__((target("avx2"))) inline __m256i Permuted(__m256i index)
{
    // The scale of 4 is the byte size of an entry. The gather checks no bounds, so indices must
    // lie in 0 to 511.
    return _mm256_i32gather_epi32(kPerlinPermutation, index, 4);
}

__attribute__((target("avx2"))) inline __m256 GradLanes(__m256i hash, __m256 a, __m256 b)
{
    const __m256i h = _mm256_and_si256(hash, _mm256_set1_epi32(15));
    // AVX2 integer comparison offers greater-than and equality, so h < 8 is written as 8 > h.
    const __m256 below8 = AsMask(_mm256_cmpgt_epi32(_mm256_set1_epi32(8), h));
    const __m256 below4 = AsMask(_mm256_cmpgt_epi32(_mm256_set1_epi32(4), h));
    const __m256 twelveOrFourteen =
        AsMask(_mm256_or_si256(_mm256_cmpeq_epi32(h, _mm256_set1_epi32(12)), _mm256_cmpeq_epi32(h, _mm256_set1_epi32(14))));
    __m256 first = _mm256_blendv_ps(b, a, below8);
    // The AND yields a for 12 and 14 and zero elsewhere; the blend then puts b in the lanes where
    // h is below 4.
    __m256 second = _mm256_blendv_ps(_mm256_and_ps(a, twelveOrFourteen), b, below4);
    const __m256i sign = _mm256_set1_epi32((int)0x80000000u);
    // -first where bit 1 is set, -second where bit 2 is: the sign bit flipped, as negation does.
    first = _mm256_xor_ps(first, AsMask(_mm256_and_si256(_mm256_slli_epi32(h, 31), sign)));
    // Shifting by 30 moves the bit of value 2 into the sign position; the shift by 31 above does
    // so for the bit of value 1.
    second = _mm256_xor_ps(second, AsMask(_mm256_and_si256(_mm256_slli_epi32(h, 30), sign)));
    return _mm256_add_ps(first, second);
}

// LatticeCell in lanes: below 2^31 the truncation and its fraction, else (and for NaN) cell 0 with
// no fraction.
__attribute__((target("avx2"))) inline void LatticeCellLanes(__m256 x, __m256i& cell, __m256& fraction)
{
    // The ordered comparison is false for NaN, so those lanes are cleared along with the ones that
    // are too large.
    const __m256 inRange = _mm256_cmp_ps(x, _mm256_set1_ps(2147483648.0f), _CMP_LT_OQ);
    // Out-of-range lanes convert to 0x80000000 here. The masks below must also cover the fraction,
    // which would otherwise be huge or NaN.
    const __m256i whole = _mm256_cvttps_epi32(x);
    cell = _mm256_and_si256(_mm256_and_si256(whole, _mm256_set1_epi32(255)), _mm256_castps_si256(inRange));
    fraction = _mm256_and_ps(_mm256_sub_ps(x, _mm256_cvtepi32_ps(whole)), inRange);
}

__attribute__((target("avx2"))) void PerlinNoise2DInLanes(const float* xs, const float* ys, float* out)
{
    // Clearing the sign bit is fabs in lanes.
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    __m256i X, Y;
    __m256 fx, fy;
    LatticeCellLanes(_mm256_and_ps(_mm256_loadu_ps(xs), magnitude), X, fx);
    LatticeCellLanes(_mm256_and_ps(_mm256_loadu_ps(ys), magnitude), Y, fy);
    const __m256 one = _mm256_set1_ps(1.0f);
    // fx < 1 ? fx : 1, as _mm256_min_ps picks.
    const __m256 u = FadeLanes(_mm256_min_ps(fx, one));
    const __m256 v = FadeLanes(_mm256_min_ps(fy, one));
    const __m256i next = _mm256_set1_epi32(1);
    const __m256i A = _mm256_add_epi32(Permuted(X), Y);
    const __m256i B = _mm256_add_epi32(Permuted(_mm256_add_epi32(X, next)), Y);
    const __m256i AA = Permuted(A), AB = Permuted(_mm256_add_epi32(A, next)), BA = Permuted(B),
                  BB = Permuted(_mm256_add_epi32(B, next));
    const __m256 fx1 = _mm256_sub_ps(fx, one), fy1 = _mm256_sub_ps(fy, one);
    _mm256_storeu_ps(out, LerpLanes(v, LerpLanes(u, GradLanes(Permuted(AA), fx, fy), GradLanes(Permuted(BA), fx1, fy)),
                                    LerpLanes(u, GradLanes(Permuted(AB), fx, fy1), GradLanes(Permuted(BB), fx1, fy1))));
}
}  // namespace

void PerlinNoise2DEight(const float* x, const float* y, float* out, bool lanes)
{
    // The processor test must guard the call, as AVX2 instructions fault where they are
    // unsupported. The arrays need no alignment, and out may be exactly x or y: the lanes load all
    // inputs before storing, and the loop reads pair i before writing out[i].
    if (lanes && ProcessorHasAVX2())
    {
        PerlinNoise2DInLanes(x, y, out);
        return;
    }
    for (int i = 0; i < 8; ++i)
        out[i] = PerlinNoise2D(x[i], y[i]);
}
