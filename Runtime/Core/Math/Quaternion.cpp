/*
 * Converts rotations between quaternions, matrices and Euler angles, and interpolates and measures
 * between quaternions. The 3x3 matrix is the common middle step: rotating a vector, extracting
 * Euler angles, and building look and from-to rotations all pass through it. The conversion
 * formulas assume unit quaternions and pure rotation matrices. Since q and -q are the same
 * rotation, Slerp and QuaternionAngle both allow for the sign.
 */
#include "Runtime/Core/Math/Quaternion.h"

#include <cmath>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"

// Builds a whole matrix on each call, so for many vectors it is cheaper to convert once and reuse
// the matrix.
Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    return m.MultiplyVector3(v);
}

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    // Angles are in radians and halved, as a quaternion stores half the turn. A y angle of pi/2
    // alone gives about (0, 0.7071, 0, 0.7071).
    float hx = euler.x * 0.5f, hy = euler.y * 0.5f, hz = euler.z * 0.5f;
    Quaternionf qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    Quaternionf qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    Quaternionf qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    // R = Ry * Rx * Rz: Z applies first.
    return (qy * qx) * qz;
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    Vector3f euler(0.0f, 0.0f, 0.0f);
    MatrixToEuler(m, euler);
    return euler;
}

// Needs a unit q; any other length skews the result, as nothing here divides by it. For (0,
// 0.7071, 0, 0.7071), yy and wy are both about 1, so column 2 becomes (1, 0, 0): +Z turns to +X.
void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m)
{
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;

    m.Get(0, 0) = 1.0f - (yy + zz);
    m.Get(1, 0) = xy + wz;
    m.Get(2, 0) = xz - wy;
    m.Get(0, 1) = xy - wz;
    m.Get(1, 1) = 1.0f - (xx + zz);
    m.Get(2, 1) = yz + wx;
    m.Get(0, 2) = xz + wy;
    m.Get(1, 2) = yz - wx;
    m.Get(2, 2) = 1.0f - (xx + yy);
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m)
{
    Matrix3x3f r;
    QuaternionToMatrix(q, r);
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            m.Get(row, c) = r.Get(row, c);
    m[3] = m[7] = m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q)
{
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        // For a rotation, trace + 1 is 4w², so s is 2w and above 1 here, which keeps the division
        // well conditioned.
        float s = std::sqrt(trace + 1.0f);
        q.w = 0.5f * s;
        float k = 0.5f / s;
        q.x = k * (m.Get(2, 1) - m.Get(1, 2));
        q.y = k * (m.Get(0, 2) - m.Get(2, 0));
        q.z = k * (m.Get(1, 0) - m.Get(0, 1));
    }
    else
    {
        // With w small, the largest diagonal element picks the largest of x, y and z to divide by,
        // so s is at least about 1. A half turn about y has diagonal (-1, 1, -1): i = 1, s = 2, y
        // = 1 and w = 0. The cyclic order keeps the signs right for each i.
        static const int kNext[3] = {1, 2, 0};
        int i = 0;
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        int j = kNext[i];
        int k = kNext[j];
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        float v[3];
        v[i] = 0.5f * s;
        float sInv = 0.5f / s;
        q.w = sInv * (m.Get(k, j) - m.Get(j, k));
        v[j] = sInv * (m.Get(j, i) + m.Get(i, j));
        v[k] = sInv * (m.Get(k, i) + m.Get(i, k));
        q.x = v[0];
        q.y = v[1];
        q.z = v[2];
    }
    q = Normalize(q);
}

// On failure, out is left untouched.
bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf* out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(forward, up, &m))
        return false;
    MatrixToQuaternion(m, *out);
    return true;
}

Quaternionf FromToRotation(const Vector3f& from, const Vector3f& to)
{
    float fromLength = Magnitude(from);
    float toLength = Magnitude(to);
    // Too short a vector has no usable direction, and dividing by its length could give infinity
    // or NaN.
    if (fromLength < kVectorEpsilon || toLength < kVectorEpsilon)
        return Quaternionf::identity();
    Matrix3x3f m;
    m.SetFromToRotation(from / fromLength, to / toLength);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}

Quaternionf Slerp(const Quaternionf& q1, const Quaternionf& q2In, float t)
{
    Quaternionf q2 = q2In;
    float d = Dot(q1, q2);
    // Negating one end keeps its rotation but makes the blend take the shorter arc.
    if (d < 0.0f)
    {
        q2 = -q2;
        d = -d;
    }
    // Here d lies in [0, 0.95), so sinAngle stays above 0.31 and the division is stable. t is not
    // clamped.
    if (d < 0.95f)
    {
        float angle = std::acos(d);
        float sinAngle = std::sin(angle);
        return (q1 * std::sin((1.0f - t) * angle) + q2 * std::sin(t * angle)) / sinAngle;
    }
    // Nearly parallel: the sine ratio loses precision, so interpolate and renormalise.
    return Normalize(q1 + (q2 - q1) * t);
}

float QuaternionAngle(const Quaternionf& q1, const Quaternionf& q2)
{
    // The absolute value keeps the angle within 0 to pi radians. Rounding can push the dot of
    // equal unit quaternions just past 1, where acos gives NaN, hence the cap.
    float d = std::fabs(Dot(q1, q2));
    return 2.0f * std::acos(d < 1.0f ? d : 1.0f);
}
