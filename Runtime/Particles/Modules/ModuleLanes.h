#pragma once
// The step modules' kernels eight particles at a time, in the lanes of AVX2 registers. Each lane
// does the very operations of the plain per-particle kernel (the same products, sums, quotients
// and square roots in the same order, each rounded once and never fused; masks picking as the
// plain code's comparisons do), so the particles come out the same to the bit. A group of eight
// whose age is not finite, the tail of a range and a processor without AVX2 take the plain
// kernel. Included only by the kernels' own files: the intrinsics header is heavy.

#include <immintrin.h>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/VectorLanes.h"
#include "Runtime/Particles/Modules/ModuleKernels.h"
#include "Runtime/Particles/TwoSegmentCubic.h"

// Every function of the lanes is compiled for AVX2 and inlined into the loop that calls it.
#define PARTICLE_LANES __attribute__((target("avx2"), always_inline)) inline

// A keyframe curve's segment table (AnimationCurveSegments) laid out for lanes: entry 0 is the
// value held before the first key, 1 to n the segments, n + 1 the value held from the last key.
struct SegmentLanes
{
    static constexpr int kEntries = 24;
    int segments = 0;
    alignas(32) float keys[kEntries];
    alignas(32) float time[kEntries];
    alignas(32) float coeff[4][kEntries];
};

// A keyframe ParticleCurve as KeyframeCurves evaluates it. False (nothing to use) when a curve
// the kernel reads is one the segment table does not cover.
struct CurveLanes
{
    SegmentLanes max, min;
    float scalar = 1.0f;
    bool random = false;
    static constexpr bool kDraws = true;
};
bool BuildCurveLanes(CurveLanes& out, const KeyframeCurves& curves);

// polyMax alone (mode 1 with polynomials); no draw.
struct CubicLanes
{
    const TwoSegmentCubic* max;
    static constexpr bool kDraws = false;
};
// polyMax blended with polyMin by the draw.
struct TwoCubicsLanes
{
    const TwoSegmentCubic* max;
    const TwoSegmentCubic* min;
    static constexpr bool kDraws = true;
};
// One value for every particle; no draw.
struct ConstantLanes
{
    float value;
    static constexpr bool kDraws = false;
};

namespace ParticleLanes
{
struct Vec3
{
    __m256 x, y, z;
};

PARTICLE_LANES __m256 Splat(float v)
{
    return _mm256_set1_ps(v);
}

// Eight Vector3f from p: the three components' lanes.
PARTICLE_LANES Vec3 Load(const Vector3f* v)
{
    const float* p = &v->x;
    __m256 m03 = _mm256_castps128_ps256(_mm_loadu_ps(p));
    __m256 m14 = _mm256_castps128_ps256(_mm_loadu_ps(p + 4));
    __m256 m25 = _mm256_castps128_ps256(_mm_loadu_ps(p + 8));
    m03 = _mm256_insertf128_ps(m03, _mm_loadu_ps(p + 12), 1);
    m14 = _mm256_insertf128_ps(m14, _mm_loadu_ps(p + 16), 1);
    m25 = _mm256_insertf128_ps(m25, _mm_loadu_ps(p + 20), 1);
    const __m256 xy = _mm256_shuffle_ps(m14, m25, _MM_SHUFFLE(2, 1, 3, 2));
    const __m256 yz = _mm256_shuffle_ps(m03, m14, _MM_SHUFFLE(1, 0, 2, 1));
    return Vec3{_mm256_shuffle_ps(m03, xy, _MM_SHUFFLE(2, 0, 3, 0)), _mm256_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0)),
                _mm256_shuffle_ps(yz, m25, _MM_SHUFFLE(3, 0, 3, 1))};
}

PARTICLE_LANES void Store(Vector3f* v, const Vec3& a)
{
    float* p = &v->x;
    const __m256 xy = _mm256_shuffle_ps(a.x, a.y, _MM_SHUFFLE(2, 0, 2, 0));
    const __m256 yz = _mm256_shuffle_ps(a.y, a.z, _MM_SHUFFLE(3, 1, 3, 1));
    const __m256 zx = _mm256_shuffle_ps(a.z, a.x, _MM_SHUFFLE(3, 1, 2, 0));
    const __m256 r03 = _mm256_shuffle_ps(xy, zx, _MM_SHUFFLE(2, 0, 2, 0));
    const __m256 r14 = _mm256_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0));
    const __m256 r25 = _mm256_shuffle_ps(zx, yz, _MM_SHUFFLE(3, 1, 3, 1));
    _mm_storeu_ps(p, _mm256_castps256_ps128(r03));
    _mm_storeu_ps(p + 4, _mm256_castps256_ps128(r14));
    _mm_storeu_ps(p + 8, _mm256_castps256_ps128(r25));
    _mm_storeu_ps(p + 12, _mm256_extractf128_ps(r03, 1));
    _mm_storeu_ps(p + 16, _mm256_extractf128_ps(r14, 1));
    _mm_storeu_ps(p + 20, _mm256_extractf128_ps(r25, 1));
}

PARTICLE_LANES Vec3 Add(const Vec3& a, const Vec3& b)
{
    return Vec3{_mm256_add_ps(a.x, b.x), _mm256_add_ps(a.y, b.y), _mm256_add_ps(a.z, b.z)};
}

PARTICLE_LANES Vec3 Scale(const Vec3& a, __m256 s)
{
    return Vec3{_mm256_mul_ps(a.x, s), _mm256_mul_ps(a.y, s), _mm256_mul_ps(a.z, s)};
}

// Matrix4x4f::MultiplyVector3.
PARTICLE_LANES Vec3 MultiplyVector3(const Matrix4x4f& m, const Vec3& v)
{
    const auto row = [&](int r) __attribute__((target("avx2"), always_inline)) {
        return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(Splat(m[r]), v.x), _mm256_mul_ps(Splat(m[r + 4]), v.y)),
                             _mm256_mul_ps(Splat(m[r + 8]), v.z));
    };
    return Vec3{row(0), row(1), row(2)};
}

// Magnitude: the square root of x x + y y + z z.
PARTICLE_LANES __m256 Magnitude(const Vec3& v)
{
    return _mm256_sqrt_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(v.x, v.x), _mm256_mul_ps(v.y, v.y)), _mm256_mul_ps(v.z, v.z)));
}

// NormalizedAge of particles i to i + 7.
PARTICLE_LANES __m256 Age(const ParticleBuffer& p, int i)
{
    const __m256 start = _mm256_loadu_ps(p.startLifetime.data() + i);
    const __m256 life = _mm256_loadu_ps(p.lifetime.data() + i);
    return _mm256_div_ps(_mm256_sub_ps(start, life), start);
}

// Whether every lane is finite: a keyframe curve answers other times through its own Evaluate.
PARTICLE_LANES bool AllFinite(__m256 t)
{
    const __m256 magnitude = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), t);
    return _mm256_movemask_ps(_mm256_cmp_ps(magnitude, _mm256_set1_ps(INFINITY), _CMP_LT_OQ)) == 0xFF;
}

// ParticleRandom in lanes: the seeds plus the module's offset, and the xorshift words from them.
struct Random
{
    __m256i x, y, z, w;
};

PARTICLE_LANES Random Seed(const UInt32* seeds, int i, UInt32 offset)
{
    const __m256i k = _mm256_set1_epi32((int)1812433253u), one = _mm256_set1_epi32(1);
    Random r;
    r.x = _mm256_add_epi32(_mm256_loadu_si256((const __m256i*)(seeds + i)), _mm256_set1_epi32((int)offset));
    r.y = _mm256_add_epi32(_mm256_mullo_epi32(r.x, k), one);
    r.z = _mm256_add_epi32(_mm256_mullo_epi32(r.y, k), one);
    r.w = _mm256_add_epi32(_mm256_mullo_epi32(r.z, k), one);
    return r;
}

// Rand::GetFloat.
PARTICLE_LANES __m256 Draw(Random& r)
{
    const __m256i t = _mm256_xor_si256(r.x, _mm256_slli_epi32(r.x, 11));
    r.x = r.y;
    r.y = r.z;
    r.z = r.w;
    r.w = _mm256_xor_si256(_mm256_xor_si256(_mm256_xor_si256(r.w, _mm256_srli_epi32(r.w, 19)), t),
                           _mm256_srli_epi32(t, 8));
    const __m256 mantissa = _mm256_cvtepi32_ps(_mm256_and_si256(r.w, _mm256_set1_epi32(0x7FFFFF)));
    return _mm256_mul_ps(mantissa, _mm256_castsi256_ps(_mm256_set1_epi32(0x34000001)));
}

// d + u (c + u (b + u a)), as the curve caches and the cubics evaluate.
PARTICLE_LANES __m256 Horner(__m256 a, __m256 b, __m256 c, __m256 d, __m256 u)
{
    const __m256 inner = _mm256_add_ps(b, _mm256_mul_ps(u, a));
    return _mm256_add_ps(d, _mm256_mul_ps(u, _mm256_add_ps(c, _mm256_mul_ps(u, inner))));
}

// r a + (1 - r) b.
PARTICLE_LANES __m256 Blend(__m256 r, __m256 a, __m256 b)
{
    return _mm256_add_ps(_mm256_mul_ps(r, a), _mm256_mul_ps(_mm256_sub_ps(_mm256_set1_ps(1.0f), r), b));
}

// TwoSegmentCubic::Evaluate: the segment beyond the split where t > split, at t - split x 1.
PARTICLE_LANES __m256 Evaluate(const TwoSegmentCubic& c, __m256 t)
{
    const __m256 split = Splat(c.split);
    const __m256 second = _mm256_cmp_ps(t, split, _CMP_GT_OQ);
    const __m256 u = _mm256_sub_ps(t, _mm256_mul_ps(split, _mm256_and_ps(second, _mm256_set1_ps(1.0f))));
    const auto k = [&](int j) __attribute__((target("avx2"), always_inline)) {
        return _mm256_blendv_ps(Splat(c.segment0[j]), Splat(c.segment1[j]), second);
    };
    return Horner(k(0), k(1), k(2), k(3), u);
}

// AnimationCurveSegments::Evaluate at finite times: the entry is the count of keys at or before t
// (none: before the first key; all: from the last on), its cache evaluated at t - its time.
PARTICLE_LANES __m256 Evaluate(const SegmentLanes& s, __m256 t)
{
    __m256i entry = _mm256_setzero_si256();
    for (int j = 0; j <= s.segments; ++j)
        entry = _mm256_sub_epi32(entry, _mm256_castps_si256(_mm256_cmp_ps(Splat(s.keys[j]), t, _CMP_LE_OQ)));
    __m256 time, a, b, c, d;
    if (s.segments + 2 <= 8)
    {
        time = _mm256_permutevar8x32_ps(_mm256_load_ps(s.time), entry);
        a = _mm256_permutevar8x32_ps(_mm256_load_ps(s.coeff[0]), entry);
        b = _mm256_permutevar8x32_ps(_mm256_load_ps(s.coeff[1]), entry);
        c = _mm256_permutevar8x32_ps(_mm256_load_ps(s.coeff[2]), entry);
        d = _mm256_permutevar8x32_ps(_mm256_load_ps(s.coeff[3]), entry);
    }
    else
    {
        time = _mm256_i32gather_ps(s.time, entry, 4);
        a = _mm256_i32gather_ps(s.coeff[0], entry, 4);
        b = _mm256_i32gather_ps(s.coeff[1], entry, 4);
        c = _mm256_i32gather_ps(s.coeff[2], entry, 4);
        d = _mm256_i32gather_ps(s.coeff[3], entry, 4);
    }
    // Before the first key the curve's cache starts 1000 before t.
    const __m256 before = _mm256_cmp_ps(t, Splat(s.keys[0]), _CMP_LT_OQ);
    time = _mm256_blendv_ps(time, _mm256_sub_ps(t, _mm256_set1_ps(1000.0f)), before);
    return Horner(a, b, c, d, _mm256_sub_ps(t, time));
}

// The value of each form at t with the draw r, as the plain kernels compute it.
PARTICLE_LANES __m256 Evaluate(const CurveLanes& c, __m256 t, __m256 r)
{
    const __m256 scalar = Splat(c.scalar);
    const __m256 value = _mm256_mul_ps(Evaluate(c.max, t), scalar);
    if (!c.random)
        return value;
    return Blend(r, value, _mm256_mul_ps(Evaluate(c.min, t), scalar));
}
PARTICLE_LANES __m256 Evaluate(const CubicLanes& c, __m256 t, __m256)
{
    return Evaluate(*c.max, t);
}
PARTICLE_LANES __m256 Evaluate(const TwoCubicsLanes& c, __m256 t, __m256 r)
{
    return Blend(r, Evaluate(*c.max, t), Evaluate(*c.min, t));
}
PARTICLE_LANES __m256 Evaluate(const ConstantLanes& c, __m256, __m256)
{
    return Splat(c.value);
}

// One curve at t, with the first draw of the particles' sequences for the module when it draws.
template <class Curve>
PARTICLE_LANES __m256 EvaluateOne(const Curve& curve, __m256 t, const UInt32* seeds, int i, UInt32 offset)
{
    if (!Curve::kDraws)
        return Evaluate(curve, t, t);
    Random random = Seed(seeds, i, offset);
    return Evaluate(curve, t, Draw(random));
}

// Three curves (x, y, z) at t, with the first three draws when they draw.
template <class Curve>
PARTICLE_LANES Vec3 EvaluateThree(const Curve& x, const Curve& y, const Curve& z, __m256 t, const UInt32* seeds, int i,
                                  UInt32 offset)
{
    if (!Curve::kDraws)
        return Vec3{Evaluate(x, t, t), Evaluate(y, t, t), Evaluate(z, t, t)};
    Random random = Seed(seeds, i, offset);
    const __m256 r0 = Draw(random);
    const __m256 r1 = Draw(random);
    const __m256 r2 = Draw(random);
    return Vec3{Evaluate(x, t, r0), Evaluate(y, t, r1), Evaluate(z, t, r2)};
}

// The vector of three curves at the ages of particles i to i + 7, turned by m's rotation part when
// transform is set: the velocity and force modules' curve vector. False when an age is not finite.
template <class Curve>
PARTICLE_LANES bool CurveVector(Vec3& out, const Curve& x, const Curve& y, const Curve& z, const ParticleBuffer& p,
                                int i, UInt32 offset, bool transform, const Matrix4x4f& m)
{
    const __m256 t = Age(p, i);
    if (!AllFinite(t))
        return false;
    out = EvaluateThree(x, y, z, t, p.randomSeed.data(), i, offset);
    if (transform)
        out = MultiplyVector3(m, out);
    return true;
}

// group(i) for each whole eight from first on, plain(i, i + 8) where group refuses its eight.
// Returns the first particle left for the plain kernel.
template <class Group, class Plain>
__attribute__((target("avx2"))) int EightAtATime(int first, int end, const Group& group, const Plain& plain)
{
    int i = first;
    for (; end - i >= 8; i += 8)
        if (!group(i))
            plain(i, i + 8);
    return i;
}
} // namespace ParticleLanes

// Whether [first, end) holds a group of eight for the lanes: a range of fewer (one delayed
// emission's particle at a time) is not worth a curve's lane tables.
inline bool ParticleLanesRun(int first, int end)
{
    // The draws are integer lanes: AVX2.
    return end - first >= 8 && ProcessorHasAVX2() && VectorLanesEnabled();
}

// [first, end) through group's lanes where they run, the rest through plain.
template <class Group, class Plain>
void RunInLanes(int first, int end, const Group& group, const Plain& plain)
{
    const int i = ParticleLanesRun(first, end) ? ParticleLanes::EightAtATime(first, end, group, plain) : first;
    plain(i, end);
}
