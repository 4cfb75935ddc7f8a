/*
 * Builds, combines and inverts 3x3 matrices, and converts between rotations and direction pairs or
 * Euler angles. Multiplication and transposition work on a temporary and copy it back, so an
 * operand may be the matrix itself. Inversion borrows the 4x4 routine by way of a widened copy.
 */
#include "Runtime/Core/Math/Matrix3x3.h"

#include <cmath>

#include "Runtime/Core/Math/Matrix4x4.h"

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[4] = m_Data[8] = 1.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    for (float& f : m_Data)
        f = 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::FromMatrix4x4(const Matrix4x4f& m)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    for (int i = 0; i < 3; ++i)
    {
        Get(0, i) = a[i];
        Get(1, i) = b[i];
        Get(2, i) = c[i];
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& s)
{
    SetZero();
    m_Data[0] = s.x;
    m_Data[4] = s.y;
    m_Data[8] = s.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::MultiplyAssign(const Matrix3x3f& other)
{
    Matrix3x3f result;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            result.Get(r, c) = Get(r, 0) * other.Get(0, c) + Get(r, 1) * other.Get(1, c) + Get(r, 2) * other.Get(2, c);
    *this = result;
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    Matrix3x3f t;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            t.Get(c, r) = Get(r, c);
    *this = t;
    return *this;
}

bool Matrix3x3f::Invert()
{
    Matrix4x4f expanded;
    // The widened matrix has an identity fourth row and column, so the upper 3x3 of its inverse is
    // the inverse wanted here.
    expanded.FromMatrix3x3(*this);
    Matrix4x4f inverse;
    bool ok = InvertMatrix4x4Full(expanded.m_Data, inverse.m_Data);
    // A failed inversion leaves inverse all zeros, which is what we hand back.
    FromMatrix4x4(inverse);
    return ok;
}

bool Matrix3x3f::InvertTranspose()
{
    bool ok = Invert();
    Transpose();
    return ok;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    // For unit vectors e is the cosine of the angle. Within about 0.08 degrees of parallel or
    // opposite, the cross product below is too short to divide by its square, so both ends are
    // handled apart.
    float e = Dot(from, to);
    if (static_cast<double>(e) > 0.999999)
        return SetIdentity();

    if (static_cast<double>(e) < -0.999999)
    {
        // Opposite directions: a half turn about an axis orthogonal to from.
        Vector3f u(0.0f, from.z, -from.y);
        // The first candidate vanishes when from lies along X; the second is then long enough.
        if (Dot(u, u) < 1e-6f)
            u = Vector3f(-from.z, 0.0f, from.x);
        u = Normalize(u);
        // u, w and from are mutually orthogonal unit vectors, and the sum below keeps w and
        // negates the other two. For from = (1, 0, 0) it is the diagonal -1, 1, -1.
        Vector3f w = Cross(u, from);
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                Get(r, c) = w[r] * w[c] - from[r] * from[c] - u[r] * u[c];
        return *this;
    }

    Vector3f v = Cross(from, to);
    // As the squared length of v is 1 - e * e, h equals 1 / (1 + e). Turning X into Y gives e = 0,
    // v = (0, 0, 1) and h = 1, so column 0 becomes (0, 1, 0).
    float h = (1.0f - e) / Dot(v, v);
    float hvx = h * v.x, hvz = h * v.z;
    float hvxy = hvx * v.y, hvxz = hvx * v.z, hvyz = hvz * v.y;
    Get(0, 0) = e + hvx * v.x;
    Get(0, 1) = hvxy - v.z;
    Get(0, 2) = hvxz + v.y;
    Get(1, 0) = hvxy + v.z;
    Get(1, 1) = e + h * v.y * v.y;
    Get(1, 2) = hvyz - v.x;
    Get(2, 0) = hvxz - v.y;
    Get(2, 1) = hvyz + v.x;
    Get(2, 2) = e + hvz * v.z;
    return *this;
}

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f* out)
{
    float forwardLength = Magnitude(forward);
    if (forwardLength < kVectorEpsilon)
    {
        out->SetIdentity();
        return false;
    }
    Vector3f z = forward / forwardLength;
    Vector3f x = Cross(up, z);
    // up need not be unit length or perpendicular to forward; a zero up fails here just like a
    // parallel one.
    float xLength = Magnitude(x);
    if (xLength < kVectorEpsilon)
    {
        out->SetIdentity();
        return false;
    }
    x /= xLength;
    Vector3f y = Cross(z, x);
    if (std::fabs(SqrMagnitude(y) - 1.0f) >= 1e-6f)
        return false;
    for (int i = 0; i < 3; ++i)
    {
        out->Get(i, 0) = x[i];
        out->Get(i, 1) = y[i];
        out->Get(i, 2) = z[i];
    }
    return true;
}

namespace
{
const float kTwoPi = 6.2831855f;

// Adding or removing one turn is enough, because asin and atan2 stay within half a turn of zero:
// -1.5707964 becomes 4.712389. The small tolerance stops rounding noise below zero from jumping to
// almost a full turn.
float WrapEulerAngle(float angle)
{
    if (angle < -0.0001f)
        return angle + kTwoPi;
    if (angle > 6.2830853f)
        return angle - kTwoPi;
    return angle;
}
}  // namespace

bool MatrixToEuler(const Matrix3x3f& m, Vector3f& v)
{
    // R = Ry * Rx * Rz makes element (1, 2) equal to -sin(x).
    float m12 = m.Get(1, 2);
    if (m12 < 0.999f)
    {
        if (m12 > -0.999f)
        {
            v.x = WrapEulerAngle(std::asin(-m12));
            // Both arguments carry the same factor cos(x), which is positive here and so cancels
            // in atan2.
            v.y = WrapEulerAngle(std::atan2(m.Get(0, 2), m.Get(2, 2)));
            v.z = WrapEulerAngle(std::atan2(m.Get(1, 0), m.Get(1, 1)));
            return true;
        }
        // Looking straight down the Y axis: only the sum of the Y and Z angles is defined.
        v.x = 1.5707964f;
        // With sin(x) = 1, elements (0, 1) and (0, 0) are the sine and cosine of Y minus Z, so Z
        // can be set to 0.
        v.y = WrapEulerAngle(std::atan2(m.Get(0, 1), m.Get(0, 0)));
        v.z = 0.0f;
        return false;
    }
    v.x = 4.712389f;
    v.y = WrapEulerAngle(std::atan2(-m.Get(0, 1), m.Get(0, 0)));
    v.z = 0.0f;
    return false;
}
