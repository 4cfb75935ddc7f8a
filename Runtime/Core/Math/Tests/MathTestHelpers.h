/*
 * Compares vectors, quaternions and matrices component by component within a tolerance, and builds
 * reference rotations from sine and cosine alone. The Euler reference chains the single-axis
 * matrices, so it can check rotation code without relying on it.
 */
#pragma once
// Comparison helpers shared by the math tests.

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

// Each argument is evaluated once, into a local. Being a macro, it reports failures at the
// caller's line, and the do/while lets it stand as a loop body without braces. Arguments must not
// use the names e_ or a_.
#define EXPECT_VEC3_NEAR(expected, actual, tolerance)                \
    do                                                               \
    {                                                                \
        const Vector3f e_ = (expected);                              \
        const Vector3f a_ = (actual);                                \
        EXPECT_NEAR(e_.x, a_.x, tolerance);                          \
        EXPECT_NEAR(e_.y, a_.y, tolerance);                          \
        EXPECT_NEAR(e_.z, a_.z, tolerance);                          \
    } while (0)

// Compares signs too, so q and -q differ here; use ExpectSameRotation where either will do.
#define EXPECT_QUAT_NEAR(expected, actual, tolerance)                \
    do                                                               \
    {                                                                \
        const Quaternionf e_ = (expected);                           \
        const Quaternionf a_ = (actual);                             \
        EXPECT_NEAR(e_.x, a_.x, tolerance);                          \
        EXPECT_NEAR(e_.y, a_.y, tolerance);                          \
        EXPECT_NEAR(e_.z, a_.z, tolerance);                          \
        EXPECT_NEAR(e_.w, a_.w, tolerance);                          \
    } while (0)

// Rotation matrix about one axis by angle (radians), built from the textbook definition.
inline Matrix3x3f AxisRotation(int axis, float angle)
{
    Matrix3x3f m;
    m.SetIdentity();
    float c = std::cos(angle), s = std::sin(angle);
    // The other two axes in cyclic order. Axis 1 gives i = 2 and j = 0, so -s lands at row 2,
    // column 0.
    int i = (axis + 1) % 3, j = (axis + 2) % 3;
    m.Get(i, i) = c;
    m.Get(i, j) = -s;
    m.Get(j, i) = s;
    m.Get(j, j) = c;
    return m;
}

// R = Ry * Rx * Rz for Euler angles in radians.
inline Matrix3x3f EulerMatrixReference(const Vector3f& e)
{
    Matrix3x3f r = AxisRotation(1, e.y);
    // Multiplies on the right, so the z rotation, added last, is the first to act on a vector.
    r.MultiplyAssign(AxisRotation(0, e.x));
    r.MultiplyAssign(AxisRotation(2, e.z));
    return r;
}

inline void ExpectMatrix3Near(const Matrix3x3f& expected, const Matrix3x3f& actual, float tolerance)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "element " << i;
}

// The reported element is a storage index: row + 4 * column.
inline void ExpectMatrix4Near(const Matrix4x4f& expected, const Matrix4x4f& actual, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "element " << i;
}

// The same rotation: q or -q.
inline void ExpectSameRotation(const Quaternionf& expected, const Quaternionf& actual, float tolerance)
{
    // A negative dot product means the two lie in opposite halves. Expected (0, 0, 0, 1) against
    // (0, 0, 0, -1) gives -1, so the actual value is negated before comparing.
    Quaternionf a = Dot(expected, actual) < 0.0f ? -actual : actual;
    EXPECT_QUAT_NEAR(expected, a, tolerance);
}
