#pragma once
// The tests' own double-precision reference of the kernels' quaternion and xform arithmetic, written
// from the formulas (Hamilton products with the parent on the left, exact square roots and
// divisions), and the seeded generators of their inputs.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Runtime/Animator/Tarvolo/MathTypes.h"

namespace tarvolo
{
namespace reference
{
struct D4
{
    double x = 0, y = 0, z = 0, w = 0;
};

inline D4 FromF(const float4& f)
{
    return {f.x, f.y, f.z, f.w};
}
inline D4 operator+(D4 a, D4 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline D4 operator-(D4 a, D4 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline D4 operator*(double s, D4 a)
{
    return {s * a.x, s * a.y, s * a.z, s * a.w};
}
inline D4 Mul(D4 a, D4 b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
inline double Dot(D4 a, D4 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline D4 Normalize(D4 q)
{
    return (1.0 / std::sqrt(Dot(q, q))) * q;
}
inline D4 Conj(D4 q)
{
    return {-q.x, -q.y, -q.z, q.w};
}
inline D4 QMul(D4 a, D4 b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// The rotation of v's x, y, z by q as q v conj(q) for a unit q; v's fourth lane passes through.
inline D4 Rotate(D4 q, D4 v)
{
    const D4 p{v.x, v.y, v.z, 0};
    const D4 r = QMul(QMul(q, p), Conj(q));
    return {r.x, r.y, r.z, v.w};
}

struct DX
{
    D4 t, q{0, 0, 0, 1}, s{1, 1, 1, 1};
};

inline DX FromX(const xform& x)
{
    return {FromF(x.t), FromF(x.q), FromF(x.s)};
}
// a * b.
inline DX XMul(const DX& a, const DX& b)
{
    return {a.t + Rotate(a.q, Mul(a.s, b.t)), Normalize(QMul(a.q, b.q)), Mul(a.s, b.s)};
}
inline D4 Reciprocal(D4 v)
{
    return {1.0 / v.x, 1.0 / v.y, 1.0 / v.z, 1.0 / v.w};
}
// a \ b: b seen from a.
inline DX XInvMul(const DX& a, const DX& b)
{
    const D4 inverse = Reciprocal(a.s);
    return {Mul(Rotate(Conj(a.q), b.t - a.t), inverse), Normalize(QMul(Conj(a.q), b.q)), Mul(b.s, inverse)};
}

inline float4 ToF(D4 d)
{
    return float4((float)d.x, (float)d.y, (float)d.z, (float)d.w);
}

// Every lane within tolerance relative to max(1, |expected|).
inline ::testing::AssertionResult Near4(const float4& actual, D4 expected, double tolerance)
{
    const double a[4] = {actual.x, actual.y, actual.z, actual.w};
    const double e[4] = {expected.x, expected.y, expected.z, expected.w};
    for (int i = 0; i < 4; ++i)
    {
        const double scale = std::fabs(e[i]) > 1.0 ? std::fabs(e[i]) : 1.0;
        if (!(std::fabs(a[i] - e[i]) <= tolerance * scale))
            return ::testing::AssertionFailure() << "lane " << i << ": " << a[i] << " vs " << e[i] << " (("
                                                 << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                                 << actual.w << ") vs (" << e[0] << ", " << e[1] << ", " << e[2]
                                                 << ", " << e[3] << "))";
    }
    return ::testing::AssertionSuccess();
}

// A rotation equal up to sign.
inline ::testing::AssertionResult NearRotation(const float4& actual, D4 expected, double tolerance)
{
    if (Dot(FromF(actual), expected) < 0)
        expected = -1.0 * expected;
    return Near4(actual, expected, tolerance);
}

inline ::testing::AssertionResult NearX(const xform& actual, const DX& expected, double tolerance)
{
    ::testing::AssertionResult t = Near4(actual.t, expected.t, tolerance);
    if (!t)
        return t << " in t";
    ::testing::AssertionResult q = Near4(actual.q, expected.q, tolerance);
    if (!q)
        return q << " in q";
    ::testing::AssertionResult s = Near4(actual.s, expected.s, tolerance);
    if (!s)
        return s << " in s";
    return ::testing::AssertionSuccess();
}

struct Random
{
    std::mt19937 engine;
    explicit Random(unsigned seed) : engine(seed) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); }
    float4 Vector(float lo, float hi) { return float4(Uniform(lo, hi), Uniform(lo, hi), Uniform(lo, hi), Uniform(lo, hi)); }
    float4 UnitQuaternion()
    {
        const D4 q = Normalize(FromF(Vector(-1.0f, 1.0f)));
        return ToF(q);
    }
    // Scales of either sign, away from 0.
    float4 Scale()
    {
        float4 s = Vector(0.25f, 3.0f);
        if (Int(0, 3) == 0)
            s.y = -s.y;
        if (Int(0, 3) == 0)
            s.w = -s.w;
        return s;
    }
    xform Xform(float reach)
    {
        xform x;
        x.t = Vector(-reach, reach);
        x.t.w = 0.0f;
        x.q = UnitQuaternion();
        x.s = Vector(0.5f, 1.5f);
        x.s.w = 1.0f;
        return x;
    }
};
} // namespace reference
} // namespace tarvolo
