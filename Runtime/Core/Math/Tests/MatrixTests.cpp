/*
 * Tests matrix storage, products, builders, projections, inverses and batch transforms. Optimised
 * routines are mostly checked against a plain reference product summed in double, or against
 * another builder that must reach the same matrix by a different path. A zero tolerance marks
 * places where two routes must give equal values, not just close ones. Several tests also pin down
 * behaviour that callers can depend on, such as output written over an input and zeros written on
 * failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Math/Tests/MathTestHelpers.h"

namespace
{
Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// Textbook product, row by column.
Matrix4x4f NaiveProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            // Summing in double keeps the reference's own rounding well below the tolerances used
            // against it.
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += double(a.Get(row, k)) * b.Get(k, col);
            r.Get(row, col) = float(s);
        }
    return r;
}

// An affine matrix with rotation, translation and uneven scale, so that mixing up rows, columns or
// order shows in the results. Its scales multiply to 2 * 0.5 * 3 = 3.
Matrix4x4f SampleTRS()
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1.5f, -2.0f, 7.25f), EulerToQuaternion(Vector3f(0.3f, 1.1f, -0.6f)), Vector3f(2.0f, 0.5f, 3.0f));
    return m;
}

TEST(Matrix4x4, StorageIsColumnMajorWithTranslationAt12)
{
    Matrix4x4f t;
    t.SetTranslate(Vector3f(4, 5, 6));
    // The index is row + 4 * column, so row 0 of column 3 is element 12.
    EXPECT_EQ(4.0f, t[12]);
    EXPECT_EQ(5.0f, t[13]);
    EXPECT_EQ(6.0f, t[14]);
    EXPECT_EQ(&t.m_Data[12], &t.Get(0, 3));
    EXPECT_VEC3_NEAR(Vector3f(5, 7, 9), t.MultiplyPoint3(Vector3f(1, 2, 3)), 0.0f);

    // A * B applies B first: translate after scaling moves by the unscaled offset.
    Matrix4x4f s;
    s.SetScale(Vector3f(2, 2, 2));
    Matrix4x4f ts;
    MultiplyMatrices4x4(&t, &s, &ts);
    // (1, 1, 1) scales to (2, 2, 2) and then moves by (4, 5, 6). The opposite order would give
    // (10, 12, 14).
    EXPECT_VEC3_NEAR(Vector3f(6, 7, 8), ts.MultiplyPoint3(Vector3f(1, 1, 1)), 0.0f);
}

TEST(Matrix4x4, ProductKernelMatchesTextbookProduct)
{
    Matrix4x4f a = SampleTRS(), b;
    // Fills the bottom row with values other than 0, 0, 0, 1, so a product that assumed affine
    // input would fail here.
    for (int i = 0; i < 16; ++i)
        b[i] = float(i % 5) - 1.5f + 0.25f * i;
    Matrix4x4f r;
    MultiplyMatrices4x4(&a, &b, &r);
    ExpectMatrix4Near(NaiveProduct(a, b), r, 1e-5f);

    Matrix4x4f c = a;
    // Computes c = c * b, and must match the kernel exactly.
    c.MultiplyAssign(b);
    ExpectMatrix4Near(r, c, 0.0f);

    // The affine product equals the full product for affine inputs.
    Matrix4x4f d, affineProduct;
    d.SetTR(Vector3f(-3, 2, 1), EulerToQuaternion(Vector3f(1, 2, 3)));
    // Takes references with the output last, where the 4x4 kernel takes pointers. Both inputs need
    // 0, 0, 0, 1 as their bottom row for this shortcut to hold.
    MultiplyMatrices3x4(a, d, affineProduct);
    ExpectMatrix4Near(NaiveProduct(a, d), affineProduct, 1e-5f);
}

TEST(Matrix4x4, ProductMayWriteOverEitherInput)
{
    Matrix4x4f a = SampleTRS(), b;
    for (int i = 0; i < 16; ++i)
        b[i] = 0.5f * float(i) - 3.0f;
    // Worked out before any in-place call, from inputs that are still intact.
    const Matrix4x4f expected = NaiveProduct(a, b);

    Matrix4x4f intoA = a;
    // The kernel has to load whatever it still needs before storing over it. Storing the first
    // output column too early would corrupt the later ones, which read all columns of the left
    // input.
    MultiplyMatrices4x4(&intoA, &b, &intoA);
    ExpectMatrix4Near(expected, intoA, 1e-4f);

    Matrix4x4f intoB = b;
    MultiplyMatrices4x4(&a, &intoB, &intoB);
    ExpectMatrix4Near(expected, intoB, 1e-4f);

    // Squaring in place: both inputs and the output are one matrix.
    Matrix4x4f square = a;
    MultiplyMatrices4x4(&square, &square, &square);
    ExpectMatrix4Near(NaiveProduct(a, a), square, 1e-4f);
}

TEST(Matrix4x4, CopyAndTransposeIncludingInPlace)
{
    Matrix4x4f source;
    // Sixteen different values, 1 to 46 in steps of 3, so an element in the wrong place cannot go
    // unnoticed.
    for (int i = 0; i < 16; ++i)
        source[i] = float(i * 3 + 1);
    Matrix4x4f copy;
    // No source value is zero, so an element the copy missed would show up.
    copy.SetZero();
    CopyMatrix4x4(source.m_Data, copy.m_Data);
    ExpectMatrix4Near(source, copy, 0.0f);

    Matrix4x4f transposed;
    TransposeMatrix4x4(source.m_Data, transposed.m_Data);
    Matrix4x4f inPlace = source;
    // In place, each pair across the diagonal has to be swapped; a plain element-by-element copy
    // would lose half of the values.
    TransposeMatrix4x4(inPlace.m_Data, inPlace.m_Data);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_EQ(source.Get(c, r), transposed.Get(r, c));
            EXPECT_EQ(source.Get(c, r), inPlace.Get(r, c));
        }
}

TEST(Matrix4x4, BuildersAgreeWithEachOther)
{
    Vector3f pos(1, 2, 3), scale(2, 3, 4);
    Quaternionf rot = EulerToQuaternion(Vector3f(0.4f, -0.8f, 1.2f));

    Matrix4x4f trs, composed, s;
    trs.SetTRS(pos, rot, scale);
    composed.SetTR(pos, rot);
    s.SetScale(scale);
    // T * R times S, the order that SetTRS is expected to follow: scale first, then rotate, then
    // move.
    composed.MultiplyAssign(s);
    ExpectMatrix4Near(composed, trs, 1e-6f);

    Matrix4x4f scaled;
    scaled.SetTR(pos, rot);
    // Scales on the right as well, so it stretches the matrix's own axes and leaves the
    // translation alone.
    scaled.Scale(scale);
    ExpectMatrix4Near(composed, scaled, 1e-6f);

    // Translate is this * T.
    Matrix4x4f translated = trs, t, expected;
    translated.Translate(Vector3f(-1, 5, 0.5f));
    t.SetTranslate(Vector3f(-1, 5, 0.5f));
    MultiplyMatrices4x4(&trs, &t, &expected);
    ExpectMatrix4Near(expected, translated, 1e-5f);

    // SetTRInverse undoes SetTR.
    Matrix4x4f tr, inv, product;
    tr.SetTR(pos, rot);
    inv.SetTRInverse(pos, rot);
    MultiplyMatrices4x4(&inv, &tr, &product);
    ExpectMatrix4Near(Identity(), product, 1e-6f);

    Matrix4x4f basis;
    // The three vectors become the columns. The x axis is (0, 1, 0), so the point (1, 0, 0) lands
    // on pos + (0, 1, 0) = (1, 3, 3).
    basis.SetPositionAndOrthoNormalBasis(pos, Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1));
    EXPECT_VEC3_NEAR(Vector3f(1, 3, 3), basis.MultiplyPoint3(Vector3f(1, 0, 0)), 0.0f);
    Matrix4x4f transposedBasis;
    transposedBasis.SetBasisTransposed(Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1));
    transposedBasis.Transpose();
    // The other matrix was built from axes alone, so the translation has to go before the two can
    // be compared.
    basis[12] = basis[13] = basis[14] = 0.0f;
    ExpectMatrix4Near(basis, transposedBasis, 0.0f);
}

TEST(Matrix4x4, ProjectionMatrices)
{
    // 90 degrees: cotangent 1.
    Matrix4x4f p;
    p.SetPerspective(90.0f, 2.0f, 1.0f, 3.0f);
    // The cotangent divided by the aspect ratio: 1 / 2. The vertical entry p[5] keeps the
    // cotangent itself.
    EXPECT_NEAR(0.5f, p[0], 1e-6f);
    EXPECT_NEAR(1.0f, p[5], 1e-6f);
    EXPECT_EQ(-2.0f, p[10]);  // (1 + 3) / (1 - 3)
    EXPECT_EQ(-1.0f, p[11]);
    EXPECT_EQ(-3.0f, p[14]);  // 2 * 1 * 3 / (1 - 3)
    EXPECT_EQ(0.0f, p[15]);
    // Near and far planes land on -1 and +1 of the clip cube.
    EXPECT_NEAR(-1.0f, p.PerspectiveMultiplyPoint3(Vector3f(0, 0, -1)).z, 1e-6f);
    // The view looks down -z. At z = -3, clip z is -2 * -3 - 3 = 3 and w is 3, giving 1.
    EXPECT_NEAR(1.0f, p.PerspectiveMultiplyPoint3(Vector3f(0, 0, -3)).z, 1e-6f);
    // At depth 1 the half height is 1 and the half width 2, so x = 2 is the right edge.
    EXPECT_NEAR(1.0f, p.PerspectiveMultiplyPoint3(Vector3f(2, 1, -1)).x, 1e-6f);

    Matrix4x4f o;
    // Left, right, bottom, top, near, far. Near and far are distances, so they match z = -0.5 and
    // z = -10.5 in the points below.
    o.SetOrtho(-2, 6, -1, 3, 0.5f, 10.5f);
    EXPECT_VEC3_NEAR(Vector3f(-1, -1, -1), o.MultiplyPoint3(Vector3f(-2, -1, -0.5f)), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3f(1, 1, 1), o.MultiplyPoint3(Vector3f(6, 3, -10.5f)), 1e-6f);

    Matrix4x4f f;
    f.SetFrustum(-1, 3, 2, -2, 1, 5);  // top before bottom
    EXPECT_NEAR(-1.0f, f.PerspectiveMultiplyPoint3(Vector3f(-1, -2, -1)).x, 1e-6f);
    EXPECT_NEAR(-1.0f, f.PerspectiveMultiplyPoint3(Vector3f(-1, -2, -1)).y, 1e-6f);
    EXPECT_NEAR(1.0f, f.PerspectiveMultiplyPoint3(Vector3f(3, 2, -1)).y, 1e-6f);
    EXPECT_NEAR(1.0f, f.PerspectiveMultiplyPoint3(Vector3f(0, 0, -5)).z, 1e-5f);
}

TEST(MatrixInverse, InverseTimesMatrixIsIdentity)
{
    std::vector<Matrix4x4f> matrices;
    matrices.push_back(SampleTRS());
    Matrix4x4f p;
    p.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    matrices.push_back(p);
    Matrix4x4f g;
    // Listed in storage order, so each group of four is a column. The bottom row is 3, 1, 0.25,
    // -4, which only the full inverse can handle.
    const float general[16] = {2, -1, 0.5f, 3, 4, 0, -2, 1, -3, 5, 1, 0.25f, 1, 2, -1, -4};  // non-affine
    for (int i = 0; i < 16; ++i)
        g[i] = general[i];
    // Guards the sample itself: a determinant near zero would make the tolerance below
    // meaningless.
    ASSERT_GT(std::fabs(g.GetDeterminant()), 1.0);
    matrices.push_back(g);
    Matrix4x4f swap = Identity();
    swap[0] = 0.0f;  // pivoting needed: zero on the diagonal
    swap[5] = 0.0f;
    swap[1] = 1.0f;
    swap[4] = 1.0f;
    matrices.push_back(swap);

    for (const Matrix4x4f& m : matrices)
    {
        Matrix4x4f inv;
        // ASSERT leaves the test at the first matrix that fails, so inv is not compared after a
        // failed inversion.
        ASSERT_TRUE(InvertMatrix4x4Full(m.m_Data, inv.m_Data));
        ExpectMatrix4Near(Identity(), NaiveProduct(inv, m), 1e-4f);
    }

    Matrix4x4f affine = SampleTRS(), inv;
    ASSERT_TRUE(InvertMatrix3x4(affine.m_Data, inv.m_Data));
    ExpectMatrix4Near(Identity(), NaiveProduct(inv, affine), 1e-5f);
    // Checked from both sides, because rounding can favour one order of multiplication.
    ExpectMatrix4Near(Identity(), NaiveProduct(affine, inv), 1e-5f);
}

TEST(MatrixInverse, SingularMatricesGiveZeros)
{
    Matrix4x4f singular = SampleTRS();
    for (int r = 0; r < 4; ++r)
        singular.Get(r, 2) = singular.Get(r, 0) * 2.0f;  // column 2 = 2 x column 0
    singular.Get(3, 3) = 1.0f;
    // Starts as identity so that the zeros found later must have been written by the failing call.
    Matrix4x4f out = Identity();
    Matrix4x4f zero;
    zero.SetZero();
    Matrix4x4f zeroIn;
    zeroIn.SetZero();
    EXPECT_FALSE(InvertMatrix4x4Full(zeroIn.m_Data, out.m_Data));
    ExpectMatrix4Near(zero, out, 0.0f);

    out = Identity();
    // The affine version keeps the same contract: false, and all 16 elements zero, including the
    // last one, which is 1 after a success.
    EXPECT_FALSE(InvertMatrix3x4(singular.m_Data, out.m_Data));
    ExpectMatrix4Near(zero, out, 0.0f);

    Matrix3x3f m3;
    m3.SetScale(Vector3f(1, 0, 1));
    // Works in place, so on failure the original values are lost; a caller that still needs them
    // must keep a copy.
    EXPECT_FALSE(m3.Invert());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(0.0f, m3[i]);
}

TEST(MatrixInverse, AffineDeterminantThreshold)
{
    // det^2 = (3e-5 * 1e-4 * 1e-4)^2 = 9e-26 < 1e-25: refused.
    Matrix4x4f m, out;
    m.SetScale(Vector3f(3e-5f, 1e-4f, 1e-4f));
    EXPECT_FALSE(InvertMatrix3x4(m.m_Data, out.m_Data));
    // det^2 = 1e-24: accepted.
    m.SetScale(Vector3f(1e-4f, 1e-4f, 1e-4f));
    // The inverse moves by -2e-4 / 1e-4 = -2, which shows that the translation is divided by the
    // scale.
    m[12] = 2e-4f;
    ASSERT_TRUE(InvertMatrix3x4(m.m_Data, out.m_Data));
    // 1 / 1e-4 is 10000; the tolerance of 1 is one part in ten thousand.
    EXPECT_NEAR(1e4f, out[0], 1.0f);
    EXPECT_NEAR(1e4f, out[10], 1.0f);
    EXPECT_NEAR(-2.0f, out[12], 1e-4f);
    EXPECT_EQ(1.0f, out[15]);
}

TEST(Matrix3x3, InvertAndInvertTranspose)
{
    Matrix3x3f m;
    // Keeps the rotation and scale part and drops the translation.
    m.FromMatrix4x4(SampleTRS());
    Matrix3x3f inv = m;
    ASSERT_TRUE(inv.Invert());
    Matrix3x3f product = inv;
    product.MultiplyAssign(m);
    Matrix3x3f identity;
    identity.SetIdentity();
    ExpectMatrix3Near(identity, product, 1e-5f);

    Matrix3x3f it = m;
    ASSERT_TRUE(it.InvertTranspose());
    inv.Transpose();
    // Zero tolerance: the combined call must give exactly what Invert followed by Transpose gives.
    ExpectMatrix3Near(inv, it, 0.0f);
}

TEST(Matrix4x4, DeterminantInDouble)
{
    Matrix4x4f s;
    s.SetScale(Vector3f(2, 3, 4));
    EXPECT_DOUBLE_EQ(24.0, s.GetDeterminant());
    Matrix4x4f swap = Identity();
    swap[0] = swap[5] = 0.0f;
    swap[1] = swap[4] = 1.0f;
    // Exchanging two axes mirrors space, which turns the sign of the determinant.
    EXPECT_DOUBLE_EQ(-1.0, swap.GetDeterminant());
    // A rotation keeps volume; scaling the sample by (2, 0.5, 3) gives 3.
    EXPECT_NEAR(3.0, SampleTRS().GetDeterminant(), 1e-5);
}

TEST(Matrix4x4, ClassifyScale)
{
    Quaternionf r = EulerToQuaternion(Vector3f(0.3f, 0.2f, 0.1f));
    struct Case
    {
        Vector3f scale;
        int kind;
        float outScale;
    };
    // The output scale is the common factor only in the uniform case; otherwise it is 1. A zero
    // scale counts as non-uniform, so callers cannot end up dividing by a uniform scale of 0.
    const Case cases[] = {
        {{1, 1, 1}, kNoScale, 1.0f},
        {{1.000001f, 1, 1}, kNoScale, 1.0f},
        {{2, 2, 2}, kUniformScale, 2.0f},
        {{1, 1, 1.5f}, kNonUniformScale, 1.0f},
        {{-1, 1, 1}, kNoScale, 1.0f},  // lengths only: a mirror is not a scale here
        {{0, 0, 0}, kNonUniformScale, 1.0f},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(5, 6, 7), r, c.scale);
        // No case expects -1, so a path that forgot to write the output would fail.
        float outScale = -1.0f;
        EXPECT_EQ(c.kind, ClassifyMatrixScale(m, outScale, 1e-5f)) << c.scale.x << " " << c.scale.z;
        EXPECT_NEAR(c.outScale, outScale, 1e-5f);
    }
}

TEST(Matrix4x4, NearlyEqualIsStrict)
{
    Matrix4x4f a = Identity(), b = Identity();
    // The single difference is 0.5, exact in float, so the two calls fall on either side of the
    // limit.
    b[7] = 0.5f;
    EXPECT_FALSE(MatricesNearlyEqual(a, b, 0.5f));
    EXPECT_TRUE(MatricesNearlyEqual(a, b, 0.5001f));
}

TEST(Matrix4x4, BatchTransformsWithStrides)
{
    Matrix4x4f m = SampleTRS();
    const Vector3f points[3] = {{1, 0, 0}, {0, 2, 0}, {-1, 3, 5}};
    Vector3f out[3];
    TransformPoints3x4(m, points, out, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_VEC3_NEAR(m.MultiplyPoint3(points[i]), out[i], 1e-5f);
    // Leaves out the translation, as for directions, and so is compared with MultiplyVector3.
    TransformPoints3x3(m, points, out, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_VEC3_NEAR(m.MultiplyVector3(points[i]), out[i], 1e-5f);

    // Interleaved vertices: position then a 4-byte tag that must not be touched.
    struct Vertex
    {
        Vector3f p;
        int tag;
    };
    Vertex verts[3] = {{{1, 0, 0}, 11}, {{0, 2, 0}, 22}, {{-1, 3, 5}, 33}};
    // Strides are in bytes and step over the tag. Source and destination are the same memory, so
    // each position must be read in full before it is written.
    TransformPoints3x4(m, &verts[0].p, sizeof(Vertex), &verts[0].p, sizeof(Vertex), 3);
    for (int i = 0; i < 3; ++i)
    {
        // Expected values come from the separate points array, since the positions in verts have
        // been overwritten.
        EXPECT_VEC3_NEAR(m.MultiplyPoint3(points[i]), verts[i].p, 1e-5f);
        EXPECT_EQ(11 * (i + 1), verts[i].tag);
    }
}
}  // namespace
