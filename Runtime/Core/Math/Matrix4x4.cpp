/*
 * Builds, multiplies and inverts column-major 4x4 matrices and applies them to arrays of points.
 * Element (r, c) sits at index r + 4c, so the translation occupies entries 12 to 14. Scale and
 * Translate multiply on the right, which means that they act on a point before the existing
 * transform does. The 3x4 routines take the bottom row to be 0, 0, 0, 1 and do not read it, while
 * the full ones handle projections too. Both inversions report a singular matrix by returning
 * false and filling the output with zeros.
 */
#include "Runtime/Core/Math/Matrix4x4.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Quaternion.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define CORVA_MATH_SSE 1
#endif

Vector3f Matrix4x4f::PerspectiveMultiplyPoint3(const Vector3f& v) const
{
    Vector3f p = MultiplyPoint3(v);
    // w is the bottom row applied to the point. It is 1 for an affine matrix and -z for those from
    // SetPerspectiveCotan, where a point at z = -4 is divided by 4.
    float w = m_Data[3] * v.x + m_Data[7] * v.y + m_Data[11] * v.z + m_Data[15];
    return p / w;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    for (float& f : m_Data)
        f = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& t)
{
    SetIdentity();
    m_Data[12] = t.x;
    m_Data[13] = t.y;
    m_Data[14] = t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& s)
{
    SetZero();
    m_Data[0] = s.x;
    m_Data[5] = s.y;
    m_Data[10] = s.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& pos, const Quaternionf& rot)
{
    QuaternionToMatrix(rot, *this);
    // The position is written after the conversion, so it holds whatever the conversion leaves in
    // the last column.
    m_Data[12] = pos.x;
    m_Data[13] = pos.y;
    m_Data[14] = pos.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& pos, const Quaternionf& rot, const Vector3f& scale)
{
    SetTR(pos, rot);
    // Scaling whole columns applies the scale before the rotation, along the object's own axes.
    // The translation column is left alone, so the position is not scaled.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) *= scale[c];
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& pos, const Quaternionf& rot)
{
    // The inverse of translate-after-rotate is the opposite rotation applied after the opposite
    // translation, and Translate multiplies on the right to give that order. The conjugate stands
    // for the inverse rotation only if rot has unit length.
    QuaternionToMatrix(Conjugate(rot), *this);
    Translate(-pos);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    // With the vectors as rows, each output component is a dot product with one of them. For an
    // orthonormal basis this is the inverse of the matrix that has them as columns.
    SetZero();
    for (int i = 0; i < 3; ++i)
    {
        Get(0, i) = a[i];
        Get(1, i) = b[i];
        Get(2, i) = c[i];
    }
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndOrthoNormalBasis(const Vector3f& pos, const Vector3f& x, const Vector3f& y,
                                                       const Vector3f& z)
{
    for (int i = 0; i < 3; ++i)
    {
        Get(i, 0) = x[i];
        Get(i, 1) = y[i];
        Get(i, 2) = z[i];
        Get(i, 3) = pos[i];
    }
    // The loop fills only the upper three rows, so the bottom one is set here to keep the matrix
    // affine.
    m_Data[3] = m_Data[7] = m_Data[11] = 0.0f;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::FromMatrix3x3(const Matrix3x3f& m)
{
    SetIdentity();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero();
    m_Data[0] = 2.0f / (right - left);
    m_Data[5] = 2.0f / (top - bottom);
    // The view looks down negative z, and depth ends up in -1 ... 1. With zNear 1 and zFar 11,
    // entries 10 and 14 are -0.2 and -1.2, so z = -1 maps to -1 and z = -11 to 1.
    m_Data[10] = -2.0f / (zFar - zNear);
    m_Data[12] = -(right + left) / (right - left);
    m_Data[13] = -(top + bottom) / (top - bottom);
    m_Data[14] = -(zFar + zNear) / (zFar - zNear);
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovY, float aspect, float zNear, float zFar)
{
    // fovY is the full vertical angle in degrees, and this turns half of it into radians. An angle
    // of 90 gives a cotangent of 1.
    float halfAngle = fovY * 0.5f / 360.0f * 2.0f * 3.1415927f;
    float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // This must follow the call, which writes the same cotangent to both axes. An aspect of 2
    // halves the horizontal scale.
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    SetZero();
    m_Data[0] = cotangent;
    m_Data[5] = cotangent;
    // Depth maps to -1 at zNear and 1 at zFar after the division by w = -z. With planes 1 and 3
    // the entries are -2 and -3: z = -1 gives -1 / 1 and z = -3 gives 3 / 3.
    m_Data[10] = (zNear + zFar) / (zNear - zFar);
    m_Data[11] = -1.0f;
    m_Data[14] = 2.0f * zNear * zFar / (zNear - zFar);
    m_Data[15] = 0.0f;
    return *this;
}

// top comes before bottom here, unlike in SetOrtho; swapping them flips the picture vertically.
Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    SetZero();
    m_Data[0] = 2.0f * zNear / (right - left);
    // Entries 8 and 9 shift an off-centre window to the middle and are 0 when the window is
    // symmetric.
    m_Data[8] = (right + left) / (right - left);
    m_Data[5] = 2.0f * zNear / (top - bottom);
    m_Data[9] = (top + bottom) / (top - bottom);
    m_Data[10] = -(zFar + zNear) / (zFar - zNear);
    m_Data[14] = -2.0f * zFar * zNear / (zFar - zNear);
    m_Data[11] = -1.0f;
    m_Data[15] = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::MultiplyAssign(const Matrix4x4f& other)
{
    Matrix4x4f result;
    MultiplyMatrices4x4(this, &other, &result);
    *this = result;
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s)
{
    // Row 3 is scaled as well, which keeps this equal to a product with a scale matrix even for a
    // projection.
    for (int r = 0; r < 4; ++r)
    {
        Get(r, 0) *= s.x;
        Get(r, 1) *= s.y;
        Get(r, 2) *= s.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    // Only the last column changes, and it reads columns 0 to 2, so the matrix can be updated in
    // place.
    for (int r = 0; r < 4; ++r)
        Get(r, 3) += Get(r, 0) * t.x + Get(r, 1) * t.y + Get(r, 2) * t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    // Starting c at r + 1 visits each pair once; a full loop would swap everything back.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
        {
            float tmp = Get(r, c);
            Get(r, c) = Get(c, r);
            Get(c, r) = tmp;
        }
    return *this;
}

namespace
{
double Det3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}
}  // namespace

double Matrix4x4f::GetDeterminant() const
{
    // Expansion along row 0.
    double m[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = Get(r, c);
    double det = 0.0;
    for (int c = 0; c < 4; ++c)
    {
        double minor[9];
        int n = 0;
        // The minor for column c leaves out row 0 and column c, and its sign alternates, starting
        // with plus.
        for (int r = 1; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                if (k != c)
                    minor[n++] = m[r][k];
        double cofactor = Det3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6], minor[7], minor[8]);
        det += (c % 2 == 0 ? 1.0 : -1.0) * m[0][c] * cofactor;
    }
    return det;
}

void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    const float* A = a->m_Data;
    const float* B = b->m_Data;
    float* R = out->m_Data;
#if CORVA_MATH_SSE
    // Each output column is A's columns weighted by the four elements of B's column. All of A and
    // B sit in registers before the first store, which is what lets out be a or b.
    __m128 a0 = _mm_loadu_ps(A + 0);
    __m128 a1 = _mm_loadu_ps(A + 4);
    __m128 a2 = _mm_loadu_ps(A + 8);
    __m128 a3 = _mm_loadu_ps(A + 12);
    __m128 bColumns[4];
    for (int c = 0; c < 4; ++c)
        bColumns[c] = _mm_loadu_ps(B + c * 4);
    __m128 result[4];
    for (int c = 0; c < 4; ++c)
    {
        __m128 bc = bColumns[c];
        // Each shuffle copies one element of B's column into all four lanes, so it weights a whole
        // column of A.
        __m128 col = _mm_mul_ps(a0, _mm_shuffle_ps(bc, bc, _MM_SHUFFLE(0, 0, 0, 0)));
        col = _mm_add_ps(col, _mm_mul_ps(a1, _mm_shuffle_ps(bc, bc, _MM_SHUFFLE(1, 1, 1, 1))));
        col = _mm_add_ps(col, _mm_mul_ps(a2, _mm_shuffle_ps(bc, bc, _MM_SHUFFLE(2, 2, 2, 2))));
        col = _mm_add_ps(col, _mm_mul_ps(a3, _mm_shuffle_ps(bc, bc, _MM_SHUFFLE(3, 3, 3, 3))));
        result[c] = col;
    }
    for (int c = 0; c < 4; ++c)
        _mm_storeu_ps(R + c * 4, result[c]);
#else
    // The product is completed in a temporary because R may be the same memory as A or B.
    float product[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            product[r + c * 4] =
                A[r] * B[c * 4] + A[r + 4] * B[c * 4 + 1] + A[r + 8] * B[c * 4 + 2] + A[r + 12] * B[c * 4 + 3];
    std::memcpy(R, product, sizeof(product));
#endif
}

void CopyMatrix4x4(const float* source, float* destination) { std::memmove(destination, source, 16 * sizeof(float)); }

void TransposeMatrix4x4(const float* source, float* destination)
{
    // The temporary lets source and destination be the same array.
    float transposed[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            transposed[c + r * 4] = source[r + c * 4];
    std::memcpy(destination, transposed, sizeof(transposed));
}

void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    Matrix4x4f result;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
        {
            float sum = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
            // b's element (3, 3) is taken as 1, so a's translation enters only the last column.
            // With identity rotations, translations 5 and 2 along X add up to 7.
            if (c == 3)
                sum += a.Get(r, 3);
            result.Get(r, c) = sum;
        }
    result[3] = result[7] = result[11] = 0.0f;
    result[15] = 1.0f;
    out = result;
}

bool InvertMatrix4x4Full(const float* in, float* out)
{
    // Gauss-Jordan on [M | I], rows of the augmented matrix held explicitly.
    float rows[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            rows[r][c] = in[r + c * 4];
            rows[r][c + 4] = r == c ? 1.0f : 0.0f;
        }

    for (int step = 0; step < 4; ++step)
    {
        // The largest remaining entry in the column becomes the pivot, which limits rounding error
        // and also gets past a zero on the diagonal.
        int pivotRow = step;
        float best = std::fabs(rows[step][step]);
        for (int r = step + 1; r < 4; ++r)
            if (std::fabs(rows[r][step]) > best)
            {
                best = std::fabs(rows[r][step]);
                pivotRow = r;
            }
        // Only an exact zero counts as singular, meaning that no row is left with a value in this
        // column. A nearly singular matrix is still inverted.
        if (rows[pivotRow][step] == 0.0f)
        {
            std::memset(out, 0, 16 * sizeof(float));
            return false;
        }
        if (pivotRow != step)
            for (int c = 0; c < 8; ++c)
            {
                float tmp = rows[step][c];
                rows[step][c] = rows[pivotRow][c];
                rows[pivotRow][c] = tmp;
            }

        float inv = 1.0f / rows[step][step];
        for (int c = 0; c < 8; ++c)
            rows[step][c] *= inv;
        for (int r = 0; r < 4; ++r)
        {
            if (r == step)
                continue;
            // factor is saved first, because the loop below turns rows[r][step] to zero at c =
            // step and the later columns still need the old value.
            float factor = rows[r][step];
            if (factor == 0.0f)
                continue;
            for (int c = 0; c < 8; ++c)
                rows[r][c] -= factor * rows[step][c];
        }
    }

    // The left half is now the identity, and the right half holds the inverse.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r + c * 4] = rows[r][c + 4];
    return true;
}

bool InvertMatrix3x4(const float* in, float* out)
{
    auto m = [in](int r, int c) { return in[r + c * 4]; };

    // The determinant's three positive and three negative products summed apart, then added.
    float pos = m(0, 0) * m(1, 1) * m(2, 2) + m(1, 0) * m(2, 1) * m(0, 2) + m(2, 0) * m(0, 1) * m(1, 2);
    float neg = -m(2, 0) * m(1, 1) * m(0, 2) - m(1, 0) * m(0, 1) * m(2, 2) - m(0, 0) * m(2, 1) * m(1, 2);
    float det = pos + neg;

    float detSquared = det * det;
    // The squared test treats both signs alike and rejects a determinant below about 3.2e-13 in
    // size. A uniform scale of 0.0001 has determinant 1e-12 and passes; 0.00005 gives 1.25e-13 and
    // fails.
    if (static_cast<double>(detSquared) < 1e-25)
    {
        std::memset(out, 0, 16 * sizeof(float));
        return false;
    }

    float invDet = 1.0f / det;
    float r[9];  // column-major 3x3 inverse
    // These are the signed 2x2 cofactors, stored transposed and divided by the determinant.
    r[0] = (m(1, 1) * m(2, 2) - m(2, 1) * m(1, 2)) * invDet;
    r[1] = -(m(1, 0) * m(2, 2) - m(2, 0) * m(1, 2)) * invDet;
    r[2] = (m(1, 0) * m(2, 1) - m(2, 0) * m(1, 1)) * invDet;
    r[3] = -(m(0, 1) * m(2, 2) - m(2, 1) * m(0, 2)) * invDet;
    r[4] = (m(0, 0) * m(2, 2) - m(2, 0) * m(0, 2)) * invDet;
    r[5] = -(m(0, 0) * m(2, 1) - m(2, 0) * m(0, 1)) * invDet;
    r[6] = (m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2)) * invDet;
    r[7] = -(m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2)) * invDet;
    r[8] = (m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1)) * invDet;

    // The translation is read before the first write to out, so inverting in place works.
    float tx = m(0, 3), ty = m(1, 3), tz = m(2, 3);
    for (int c = 0; c < 3; ++c)
    {
        out[c * 4 + 0] = r[c * 3 + 0];
        out[c * 4 + 1] = r[c * 3 + 1];
        out[c * 4 + 2] = r[c * 3 + 2];
        out[c * 4 + 3] = 0.0f;
    }
    // The new translation is the old one passed through the inverse 3x3 and negated. With a scale
    // of 2 and tx = 6, r[0] is 0.5 and the result -3.
    out[12] = -(r[0] * tx + r[3] * ty + r[6] * tz);
    out[13] = -(r[1] * tx + r[4] * ty + r[7] * tz);
    out[14] = -(r[2] * tx + r[5] * ty + r[8] * tz);
    out[15] = 1.0f;
    return true;
}

bool MatricesNearlyEqual(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a[i] - b[i]) < epsilon))
            return false;
    return true;
}

int ClassifyMatrixScale(const Matrix4x4f& m, float& outScale, float epsilon)
{
    // outScale stays 1 unless the scale turns out to be uniform.
    outScale = 1.0f;
    float l0 = Magnitude(m.GetAxisX());
    float l1 = Magnitude(m.GetAxisY());
    float l2 = Magnitude(m.GetAxisZ());
    float lmin = l0 < l1 ? l0 : l1;
    lmin = lmin < l2 ? lmin : l2;
    float lmax = l0 > l1 ? l0 : l1;
    lmax = lmax > l2 ? lmax : l2;

    double eps = epsilon;
    if (lmin >= 1.0 - eps && lmax <= 1.0 + eps)
        return kNoScale;
    // Uniformity is judged by the ratio of the longest axis to the shortest, so it does not depend
    // on the size. Lengths 2, 2, 2 give a scale of 2, while 1, 1, 2 give ratio 2 and are
    // non-uniform. A zero axis skips the division and also counts as non-uniform.
    if (lmin != 0.0f && static_cast<double>(lmax) / static_cast<double>(lmin) < 1.0 + eps)
    {
        outScale = lmin;
        return kUniformScale;
    }
    return kNonUniformScale;
}

namespace
{
inline const Vector3f& StridedPoint(const Vector3f* base, int stride, int i)
{
    // The stride counts bytes, not points, so points can be picked out of larger vertex records.
    return *reinterpret_cast<const Vector3f*>(reinterpret_cast<const char*>(base) + static_cast<long>(stride) * i);
}
inline Vector3f& StridedPoint(Vector3f* base, int stride, int i)
{
    return *reinterpret_cast<Vector3f*>(reinterpret_cast<char*>(base) + static_cast<long>(stride) * i);
}
}  // namespace

void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    // Tightly packed points are a stride of one Vector3f. The 3x3 version leaves out the
    // translation, as directions need.
    TransformPoints3x3(m, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, int inStride, Vector3f* out, int outStride,
                        int count)
{
    for (int i = 0; i < count; ++i)
        StridedPoint(out, outStride, i) = m.MultiplyVector3(StridedPoint(in, inStride, i));
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    TransformPoints3x4(m, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, int inStride, Vector3f* out, int outStride,
                        int count)
{
#if CORVA_MATH_SSE
    // Columns held in registers; each point is three broadcasts and three multiply-adds.
    __m128 c0 = _mm_setr_ps(m[0], m[1], m[2], 0.0f);
    __m128 c1 = _mm_setr_ps(m[4], m[5], m[6], 0.0f);
    __m128 c2 = _mm_setr_ps(m[8], m[9], m[10], 0.0f);
    __m128 c3 = _mm_setr_ps(m[12], m[13], m[14], 0.0f);
    for (int i = 0; i < count; ++i)
    {
        const Vector3f& p = StridedPoint(in, inStride, i);
        __m128 r = _mm_mul_ps(c0, _mm_set1_ps(p.x));
        r = _mm_add_ps(r, _mm_mul_ps(c1, _mm_set1_ps(p.y)));
        r = _mm_add_ps(r, _mm_mul_ps(c2, _mm_set1_ps(p.z)));
        r = _mm_add_ps(r, c3);
        alignas(16) float v[4];
        _mm_store_ps(v, r);
        // The point was read in full before this, so in and out may be the same array with equal
        // strides. Only three floats are written, which leaves the other bytes of an output record
        // intact.
        Vector3f& o = StridedPoint(out, outStride, i);
        o.x = v[0];
        o.y = v[1];
        o.z = v[2];
    }
#else
    for (int i = 0; i < count; ++i)
        StridedPoint(out, outStride, i) = m.MultiplyPoint3(StridedPoint(in, inStride, i));
#endif
}
