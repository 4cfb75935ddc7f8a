#pragma once
// SSE2 helpers shared by the kernel files (internal to Kernels/; not for other headers).

#include <emmintrin.h>

#include <cstring>

namespace KernelOps
{
struct Columns
{
    __m128 c0, c1, c2, c3;
};

inline Columns LoadColumns(const float* m)
{
    return {_mm_loadu_ps(m), _mm_loadu_ps(m + 4), _mm_loadu_ps(m + 8), _mm_loadu_ps(m + 12)};
}

inline void Accumulate(Columns& sum, const float* m, __m128 w)
{
    sum.c0 = _mm_add_ps(sum.c0, _mm_mul_ps(_mm_loadu_ps(m), w));
    sum.c1 = _mm_add_ps(sum.c1, _mm_mul_ps(_mm_loadu_ps(m + 4), w));
    sum.c2 = _mm_add_ps(sum.c2, _mm_mul_ps(_mm_loadu_ps(m + 8), w));
    sum.c3 = _mm_add_ps(sum.c3, _mm_mul_ps(_mm_loadu_ps(m + 12), w));
}

inline Columns Scaled(const float* m, __m128 w)
{
    return {_mm_mul_ps(_mm_loadu_ps(m), w), _mm_mul_ps(_mm_loadu_ps(m + 4), w), _mm_mul_ps(_mm_loadu_ps(m + 8), w),
            _mm_mul_ps(_mm_loadu_ps(m + 12), w)};
}

// 3x3 part times v.xyz (the three floats at v; never reads past them).
inline __m128 TransformVector(const Columns& m, const float* v)
{
    __m128 r = _mm_mul_ps(m.c0, _mm_set1_ps(v[0]));
    r = _mm_add_ps(r, _mm_mul_ps(m.c1, _mm_set1_ps(v[1])));
    return _mm_add_ps(r, _mm_mul_ps(m.c2, _mm_set1_ps(v[2])));
}

inline __m128 TransformPoint(const Columns& m, const float* p) { return _mm_add_ps(TransformVector(m, p), m.c3); }

// Writes exactly lanes x, y, z.
inline void Store3(float* out, __m128 v)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(out), v);
    _mm_store_ss(out + 2, _mm_movehl_ps(v, v));
}

// xyz from v, w the float at sourceW.
inline void Store3WithW(float* out, __m128 v, const float* sourceW)
{
    __m128 w = _mm_set1_ps(*sourceW);
    // (z, z, w, w) then (x, y, z, w).
    __m128 zw = _mm_shuffle_ps(v, w, _MM_SHUFFLE(0, 0, 2, 2));
    _mm_storeu_ps(out, _mm_shuffle_ps(v, zw, _MM_SHUFFLE(2, 0, 1, 0)));
}
}  // namespace KernelOps
