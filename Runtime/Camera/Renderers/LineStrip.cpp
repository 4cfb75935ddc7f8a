#include "Runtime/Camera/Renderers/LineStrip.h"

#include <cmath>

#include <immintrin.h>

#include "Runtime/Core/Math/VectorLanes.h"

namespace
{
// ColorRGBA32's float packing: clamped to [0, 1], times 255, plus 0.5, truncated. Inlined here
// because it runs four times for every point of every line drawn.
inline uint8_t PackChannel(float value)
{
    const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; // NaN gives 0
    return (uint8_t)(int)(clamped * 255.0f + 0.5f);
}

// What the strip's walk carries from one point to the next: the point transformed, the next one
// transformed, and the segment that leaves it (or, at the last point, the one that arrives).
struct StripWalk
{
    Vector3f q, next, d;
};

struct StripInputs
{
    Matrix4x4f m;
    float c0[4], c1[4];
    float w0, w1, last;
};

// The four-by-four transposes within each half of eight lanes.
__attribute__((target("avx"))) inline void TransposeHalves(__m256& r0, __m256& r1, __m256& r2, __m256& r3)
{
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpacklo_ps(r2, r3);
    const __m256 t2 = _mm256_unpackhi_ps(r0, r1), t3 = _mm256_unpackhi_ps(r2, r3);
    r0 = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
    r1 = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
    r2 = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
    r3 = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));
}

// Lanes 7 of before and 0 to 6 of now: each point's predecessor.
__attribute__((target("avx"))) inline __m256 Previous(__m256 before, __m256 now)
{
    const __m256 shifted = _mm256_permute2f128_ps(before, now, 0x21);
    return _mm256_shuffle_ps(_mm256_shuffle_ps(shifted, now, _MM_SHUFFLE(0, 0, 3, 3)), now, _MM_SHUFFLE(2, 1, 2, 0));
}

// Four points' colours as their bytes: the channels' int lanes interleaved and narrowed.
__attribute__((target("avx"))) inline __m128 PackColors(__m128i r, __m128i g, __m128i b, __m128i a)
{
    const __m128i rg = _mm_packs_epi32(r, g), ba = _mm_packs_epi32(b, a);
    const __m128i rb = _mm_unpacklo_epi16(rg, ba), ga = _mm_unpackhi_epi16(rg, ba);
    return _mm_castsi128_ps(_mm_packus_epi16(_mm_unpacklo_epi16(rb, ga), _mm_unpackhi_epi16(rb, ga)));
}

// Eight points at a time while each has a point after it, in the lanes of AVX registers: each lane
// does the very operations of the walk in BuildLineStrip (the same products, sums, quotients and
// square root in the same order, each rounded once, never fused, and min and max of the clamp
// picking as its comparisons do), so the vertices are the same to the bit. The point's index is
// exact as a float below 2^24. Returns the first point the walk still has to do.
__attribute__((target("avx"))) size_t BuildEightAtATime(const StripInputs& in, const Vector3f* points, size_t count,
                                                        LineStripVertex* out, StripWalk& walk)
{
    const Matrix4x4f& m = in.m;
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), half = _mm256_set1_ps(0.5f);
    const __m256 full = _mm256_set1_ps(255.0f), lastLane = _mm256_set1_ps(in.last), eight = _mm256_set1_ps(8.0f);
    const __m256 startWidth = _mm256_set1_ps(in.w0), endWidth = _mm256_set1_ps(in.w1);
    const __m256 m0 = _mm256_set1_ps(m[0]), m1 = _mm256_set1_ps(m[1]), m2 = _mm256_set1_ps(m[2]);
    const __m256 m4 = _mm256_set1_ps(m[4]), m5 = _mm256_set1_ps(m[5]), m6 = _mm256_set1_ps(m[6]);
    const __m256 m8 = _mm256_set1_ps(m[8]), m9 = _mm256_set1_ps(m[9]), m10 = _mm256_set1_ps(m[10]);
    const __m256 m12 = _mm256_set1_ps(m[12]), m13 = _mm256_set1_ps(m[13]), m14 = _mm256_set1_ps(m[14]);
    // The transformed point before the block, in lane 7 (the block's first point).
    __m256 lastX = _mm256_set1_ps(walk.q.x), lastY = _mm256_set1_ps(walk.q.y), lastZ = _mm256_set1_ps(walk.q.z);
    __m256 DX = zero, DY = zero, DZ = zero;
    __m256 index = _mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f);
    static_assert(sizeof(LineStripVertex) == 6 * sizeof(float), "a vertex is six words");
    static_assert(sizeof(Vector3f) == 3 * sizeof(float), "points lie packed, three words each");
    float* o = reinterpret_cast<float*>(out);
    size_t i = 0;
    // In runs of up to 64 points, two passes: the transforms and sides, whose square roots and
    // quotients are long chains, then the widths, colours and vertices. Short independent
    // iterations let the processor overlap the chains of several blocks.
    constexpr size_t kRun = 64;
    alignas(32) float qx[kRun], qy[kRun], qz[kRun], sx[kRun], sy[kRun];
    while (i + 8 < count)
    {
        size_t j = 0;
        for (; j < kRun && i + 8 < count; j += 8, i += 8)
        {
            // Points i + 1 to i + 8: four to a half, each half's twelve floats sorted into x, y and z.
            const float* p = &points[i + 1].x;
            const __m256 A = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p)), _mm_loadu_ps(p + 12), 1);
            const __m256 B = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p + 4)), _mm_loadu_ps(p + 16), 1);
            const __m256 C = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p + 8)), _mm_loadu_ps(p + 20), 1);
            const __m256 X = _mm256_shuffle_ps(_mm256_shuffle_ps(A, A, _MM_SHUFFLE(0, 0, 3, 0)),
                                               _mm256_shuffle_ps(B, C, _MM_SHUFFLE(1, 1, 2, 2)), _MM_SHUFFLE(2, 0, 1, 0));
            const __m256 Y = _mm256_shuffle_ps(_mm256_shuffle_ps(A, B, _MM_SHUFFLE(0, 0, 1, 1)),
                                               _mm256_shuffle_ps(B, C, _MM_SHUFFLE(2, 2, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
            const __m256 Z = _mm256_shuffle_ps(_mm256_shuffle_ps(A, B, _MM_SHUFFLE(1, 1, 2, 2)),
                                               _mm256_shuffle_ps(C, C, _MM_SHUFFLE(3, 3, 0, 0)), _MM_SHUFFLE(2, 0, 2, 0));
            // MultiplyPoint3, summed left to right as it does.
            const __m256 NX = _mm256_add_ps(
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m0, X), _mm256_mul_ps(m4, Y)), _mm256_mul_ps(m8, Z)), m12);
            const __m256 NY = _mm256_add_ps(
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m1, X), _mm256_mul_ps(m5, Y)), _mm256_mul_ps(m9, Z)), m13);
            const __m256 NZ = _mm256_add_ps(
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m2, X), _mm256_mul_ps(m6, Y)), _mm256_mul_ps(m10, Z)), m14);
            // Points i to i + 7: the one before the block, then the first seven of these.
            const __m256 QX = Previous(lastX, NX), QY = Previous(lastY, NY), QZ = Previous(lastZ, NZ);
            lastX = NX;
            lastY = NY;
            lastZ = NZ;
            DX = _mm256_sub_ps(QX, NX);
            DY = _mm256_sub_ps(QY, NY);
            DZ = _mm256_sub_ps(QZ, NZ);
            __m256 SX = _mm256_sub_ps(_mm256_mul_ps(QY, DZ), _mm256_mul_ps(QZ, DY));
            __m256 SY = _mm256_sub_ps(_mm256_mul_ps(QZ, DX), _mm256_mul_ps(QX, DZ));
            const __m256 lengthSquared = _mm256_add_ps(_mm256_mul_ps(SX, SX), _mm256_mul_ps(SY, SY));
            const __m256 nonZero = _mm256_cmp_ps(lengthSquared, zero, _CMP_NEQ_UQ);
            const __m256 inverse = _mm256_div_ps(one, _mm256_sqrt_ps(lengthSquared));
            SX = _mm256_or_ps(_mm256_and_ps(nonZero, _mm256_mul_ps(SX, inverse)), _mm256_andnot_ps(nonZero, SX));
            SY = _mm256_or_ps(_mm256_and_ps(nonZero, _mm256_mul_ps(SY, inverse)), _mm256_andnot_ps(nonZero, SY));
            _mm256_store_ps(qx + j, QX);
            _mm256_store_ps(qy + j, QY);
            _mm256_store_ps(qz + j, QZ);
            _mm256_store_ps(sx + j, SX);
            _mm256_store_ps(sy + j, SY);
        }
        for (size_t k = 0; k < j; k += 8, index = _mm256_add_ps(index, eight), o += 96)
        {
            const __m256 QX = _mm256_load_ps(qx + k), QY = _mm256_load_ps(qy + k), QZ = _mm256_load_ps(qz + k);
            const __m256 SX = _mm256_load_ps(sx + k), SY = _mm256_load_ps(sy + k);
            const __m256 T = _mm256_div_ps(index, lastLane);
            const __m256 S = _mm256_sub_ps(one, T);
            const __m256 H =
                _mm256_mul_ps(half, _mm256_add_ps(_mm256_mul_ps(S, startWidth), _mm256_mul_ps(T, endWidth)));
            const __m256 AX = _mm256_sub_ps(QX, _mm256_mul_ps(H, SX)), AY = _mm256_sub_ps(QY, _mm256_mul_ps(H, SY));
            const __m256 BX = _mm256_add_ps(QX, _mm256_mul_ps(H, SX)), BY = _mm256_add_ps(QY, _mm256_mul_ps(H, SY));
            // Each channel of the eight points: mixed, clamped (NaN to 0), scaled, rounded, then
            // the channels interleaved into each point's four bytes.
            const auto channel = [&](int c) __attribute__((target("avx"), always_inline)) {
                const __m256 mixed = _mm256_add_ps(_mm256_mul_ps(S, _mm256_set1_ps(in.c0[c])),
                                                   _mm256_mul_ps(T, _mm256_set1_ps(in.c1[c])));
                const __m256 clamped = _mm256_min_ps(_mm256_max_ps(mixed, zero), one);
                return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(clamped, full), half));
            };
            const __m256i r = channel(0), g = channel(1), b = channel(2), a = channel(3);
            const __m256 colors = _mm256_insertf128_ps(
                _mm256_castps128_ps256(PackColors(_mm256_castsi256_si128(r), _mm256_castsi256_si128(g),
                                                  _mm256_castsi256_si128(b), _mm256_castsi256_si128(a))),
                PackColors(_mm256_extractf128_si256(r, 1), _mm256_extractf128_si256(g, 1),
                           _mm256_extractf128_si256(b, 1), _mm256_extractf128_si256(a, 1)),
                1);
            // Each point's two vertices are twelve words: (ax ay qz colour) (t 1 bx by) (qz colour t 0).
            __m256 r0 = AX, r1 = AY, r2 = QZ, r3 = colors;
            TransposeHalves(r0, r1, r2, r3);
            __m256 s0 = T, s1 = one, s2 = BX, s3 = BY;
            TransposeHalves(s0, s1, s2, s3);
            __m256 u0 = QZ, u1 = colors, u2 = T, u3 = zero;
            TransposeHalves(u0, u1, u2, u3);
            // Rows of points k to k + 3 in the low halves, then k + 4 to k + 7 in the high ones.
            _mm256_storeu_ps(o + 0, _mm256_permute2f128_ps(r0, s0, 0x20));
            _mm256_storeu_ps(o + 8, _mm256_permute2f128_ps(u0, r1, 0x20));
            _mm256_storeu_ps(o + 16, _mm256_permute2f128_ps(s1, u1, 0x20));
            _mm256_storeu_ps(o + 24, _mm256_permute2f128_ps(r2, s2, 0x20));
            _mm256_storeu_ps(o + 32, _mm256_permute2f128_ps(u2, r3, 0x20));
            _mm256_storeu_ps(o + 40, _mm256_permute2f128_ps(s3, u3, 0x20));
            _mm256_storeu_ps(o + 48, _mm256_permute2f128_ps(r0, s0, 0x31));
            _mm256_storeu_ps(o + 56, _mm256_permute2f128_ps(u0, r1, 0x31));
            _mm256_storeu_ps(o + 64, _mm256_permute2f128_ps(s1, u1, 0x31));
            _mm256_storeu_ps(o + 72, _mm256_permute2f128_ps(r2, s2, 0x31));
            _mm256_storeu_ps(o + 80, _mm256_permute2f128_ps(u2, r3, 0x31));
            _mm256_storeu_ps(o + 88, _mm256_permute2f128_ps(s3, u3, 0x31));
        }
    }
    if (i > 0)
    {
        // Where the walk takes over: point i transformed, and the segment that arrives at it.
        alignas(32) float x[8], y[8], z[8], dx[8], dy[8], dz[8];
        _mm256_store_ps(x, lastX);
        _mm256_store_ps(y, lastY);
        _mm256_store_ps(z, lastZ);
        _mm256_store_ps(dx, DX);
        _mm256_store_ps(dy, DY);
        _mm256_store_ps(dz, DZ);
        walk.q = walk.next = Vector3f(x[7], y[7], z[7]);
        walk.d = Vector3f(dx[7], dy[7], dz[7]);
    }
    return i;
}

} // namespace

void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, size_t count)
{
    const StripInputs in = {parameters.viewMatrix,
                            {parameters.startColor.r / 255.0f, parameters.startColor.g / 255.0f,
                             parameters.startColor.b / 255.0f, parameters.startColor.a / 255.0f},
                            {parameters.endColor.r / 255.0f, parameters.endColor.g / 255.0f,
                             parameters.endColor.b / 255.0f, parameters.endColor.a / 255.0f},
                            parameters.startWidth,
                            parameters.endWidth,
                            (float)(count - 1)};
    const Matrix4x4f& m = in.m;
    const float* c0 = in.c0;
    const float* c1 = in.c1;
    const float w0 = in.w0, w1 = in.w1, last = in.last;
    LineStripVertex* out = parameters.outVertices;
    StripWalk walk;
    walk.q = m.MultiplyPoint3(points[0]);
    walk.next = m.MultiplyPoint3(points[1]);
    walk.d = walk.q - walk.next;
    size_t i = 0;
    if (count - 1 < ((size_t)1 << 24) && ProcessorHasAVX())
        i = BuildEightAtATime(in, points, count, out, walk);
    Vector3f q = walk.q, next = walk.next, d = walk.d;
    for (; i < count; ++i)
    {
        const float t = (float)i / last;
        const float s = 1.0f - t;
        if (i + 1 < count)
        {
            if (i > 0)
                next = m.MultiplyPoint3(points[i + 1]);
            d = q - next;
        }
        float sx = q.y * d.z - q.z * d.y;
        float sy = q.z * d.x - q.x * d.z;
        const float lengthSquared = sx * sx + sy * sy;
        if (lengthSquared != 0.0f)
        {
            const float inverse = 1.0f / std::sqrt(lengthSquared);
            sx *= inverse;
            sy *= inverse;
        }
        const float h = 0.5f * (s * w0 + t * w1);
        const ColorRGBA32 color(PackChannel(s * c0[0] + t * c1[0]), PackChannel(s * c0[1] + t * c1[1]),
                                PackChannel(s * c0[2] + t * c1[2]), PackChannel(s * c0[3] + t * c1[3]));
        LineStripVertex& a = out[2 * i];
        LineStripVertex& b = out[2 * i + 1];
        a.position = Vector3f(q.x - h * sx, q.y - h * sy, q.z);
        a.color = color;
        a.uv = Vector2f(t, 1.0f);
        b.position = Vector3f(q.x + h * sx, q.y + h * sy, q.z);
        b.color = color;
        b.uv = Vector2f(t, 0.0f);
        q = next;
    }
}
