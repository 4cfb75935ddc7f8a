/*
 * Computes a x M[i] x N[i] over arrays of column-major 4x4 matrices, once with SSE2 registers and
 * once in plain C++. Both form a x M[i] first and then multiply by N[i], adding the four terms of
 * an element in the same order. The vector path loads a once before its loop, while the scalar
 * path reads it again for each item.
 */
#include "Runtime/GfxDevice/Kernels/MatrixKernels.h"

#include <cstring>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Kernels/KernelVectorOps.h"

namespace
{
// Gives a x column as a sum of a's columns, each scaled by one lane: (5, 6, 7, 1) yields 5 x c0 +
// 6 x c1 + 7 x c2 + c3.
inline __m128 Combine(const KernelOps::Columns& a, __m128 column)
{
    __m128 r = _mm_mul_ps(a.c0, _mm_shuffle_ps(column, column, _MM_SHUFFLE(0, 0, 0, 0)));
    r = _mm_add_ps(r, _mm_mul_ps(a.c1, _mm_shuffle_ps(column, column, _MM_SHUFFLE(1, 1, 1, 1))));
    r = _mm_add_ps(r, _mm_mul_ps(a.c2, _mm_shuffle_ps(column, column, _MM_SHUFFLE(2, 2, 2, 2))));
    return _mm_add_ps(r, _mm_mul_ps(a.c3, _mm_shuffle_ps(column, column, _MM_SHUFFLE(3, 3, 3, 3))));
}

inline void ProductScalar(const float* a, const float* b, float* out)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            float s = a[r] * b[c * 4] + a[r + 4] * b[c * 4 + 1];
            s += a[r + 8] * b[c * 4 + 2];
            out[r + c * 4] = s + a[r + 12] * b[c * 4 + 3];
        }
}
}  // namespace

void MultiplyMatrixArrayNEON(const Matrix4x4f* a, const Matrix4x4f* M, const Matrix4x4f* N, Matrix4x4f* out,
                             int count)
{
    using namespace KernelOps;
    const Columns left = LoadColumns(a->m_Data);
    for (int i = 0; i < count; ++i)
    {
        // a x M[i] stays in registers; M[i] and N[i] are read whole before out[i] is stored.
        const Columns m = LoadColumns(M[i].m_Data);
        const Columns am = {Combine(left, m.c0), Combine(left, m.c1), Combine(left, m.c2), Combine(left, m.c3)};
        const Columns n = LoadColumns(N[i].m_Data);
        float* o = out[i].m_Data;
        _mm_storeu_ps(o, Combine(am, n.c0));
        _mm_storeu_ps(o + 4, Combine(am, n.c1));
        _mm_storeu_ps(o + 8, Combine(am, n.c2));
        _mm_storeu_ps(o + 12, Combine(am, n.c3));
    }
}

void MultiplyMatrixArrayScalar(const Matrix4x4f* a, const Matrix4x4f* M, const Matrix4x4f* N, Matrix4x4f* out,
                               int count)
{
    for (int i = 0; i < count; ++i)
    {
        // ProductScalar stores elements while its inputs are still being read, so both products go
        // to locals and out[i] is written only afterwards.
        float am[16], result[16];
        ProductScalar(a->m_Data, M[i].m_Data, am);
        ProductScalar(am, N[i].m_Data, result);
        std::memcpy(out[i].m_Data, result, sizeof(result));
    }
}
