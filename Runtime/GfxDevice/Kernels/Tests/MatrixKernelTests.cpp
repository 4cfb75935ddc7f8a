/*
 * Checks the kernels that compute a * M[i] * N[i] for an array of matrices. The plain C++ kernel
 * is first held against a double-precision product; the NEON kernel is then held against the plain
 * one, so an error in the reference shows up in the first test. Both kernels are also run with the
 * output written over M.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/Kernels/MatrixKernels.h"
#include "Runtime/GfxDevice/Kernels/Tests/KernelTestData.h"

using namespace KernelTesting;

namespace
{
// Row-by-column product in double.
void ProductDouble(const double* a, const double* b, double* out)
{
    // Matrices are column-major, with row r of column c at r + 4 * c: out[9] is row 1 of column 2
    // and sums a[1]*b[8], a[5]*b[9], a[9]*b[10] and a[13]*b[11]. The output must not overlap a or
    // b, since it is written while both are still read.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a[r + 4 * k] * b[k + 4 * c];
            out[r + 4 * c] = s;
        }
}

struct MatrixArrayCase
{
    std::vector<Matrix4x4f> M, N;
    Matrix4x4f a;
    MatrixArrayCase(int count, unsigned seed) : M(count), N(count)
    {
        std::mt19937 rng(seed);
        a = RandomAffineMatrix(rng);
        for (int i = 0; i < count; ++i)
        {
            M[i] = RandomAffineMatrix(rng);
            N[i] = RandomAffineMatrix(rng);
        }
    }
};
}  // namespace

TEST(MultiplyMatrixArray, ReferenceIsTheTextbookTripleProduct)
{
    MatrixArrayCase data(7, 11);
    std::vector<Matrix4x4f> out(7);
    MultiplyMatrixArrayScalar(&data.a, data.M.data(), data.N.data(), out.data(), 7);
    for (int i = 0; i < 7; ++i)
    {
        double a[16], m[16], n[16], am[16], expected[16];
        for (int e = 0; e < 16; ++e)
        {
            a[e] = data.a[e];
            m[e] = data.M[i][e];
            n[e] = data.N[i][e];
        }
        ProductDouble(a, m, am);
        ProductDouble(am, n, expected);
        float expectedFloats[16];
        for (int e = 0; e < 16; ++e)
            expectedFloats[e] = float(expected[e]);
        EXPECT_TRUE(FloatsNear(expectedFloats, out[i].m_Data, 16, 1e-4)) << "matrix " << i;
    }
}

TEST(MultiplyMatrixArray, VectorKernelMatchesReferenceSeparateAndInPlace)
{
    for (int count : kVertexCounts)
    {
        MatrixArrayCase data(count, 100 + count);
        std::vector<Matrix4x4f> expected(count);
        MultiplyMatrixArrayScalar(&data.a, data.M.data(), data.N.data(), expected.data(), count);

        // A separate destination with a guard after it: exactly count matrices are written.
        GuardedBuffer out(sizeof(Matrix4x4f) * count, 0);
        MultiplyMatrixArrayNEON(&data.a, data.M.data(), data.N.data(), reinterpret_cast<Matrix4x4f*>(out.data()),
                                count);
        // The array is compared as one run of 16 * count floats, so a reported index of 37 means
        // element 5 of matrix 2.
        EXPECT_TRUE(FloatsNear(expected[0].m_Data, out.floats(), 16 * count)) << count << " matrices";
        EXPECT_TRUE(out.GuardIntact()) << count << " matrices";

        // out == M, as the skinned-mesh update calls it.
        std::vector<Matrix4x4f> inPlace = data.M;
        // Each column of the product mixes columns of M[i], so a kernel has to finish reading M[i]
        // before it stores the result there. Working on a copy leaves data.M intact for the scalar
        // run below.
        MultiplyMatrixArrayNEON(&data.a, inPlace.data(), data.N.data(), inPlace.data(), count);
        EXPECT_TRUE(FloatsNear(expected[0].m_Data, inPlace[0].m_Data, 16 * count)) << count << " in place";

        std::vector<Matrix4x4f> scalarInPlace = data.M;
        MultiplyMatrixArrayScalar(&data.a, scalarInPlace.data(), data.N.data(), scalarInPlace.data(), count);
        EXPECT_TRUE(FloatsNear(expected[0].m_Data, scalarInPlace[0].m_Data, 16 * count)) << count << " scalar";
    }
}
