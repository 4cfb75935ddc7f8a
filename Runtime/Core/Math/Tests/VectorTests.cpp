/*
 * Checks the vector normalisation helpers against hand-computed results, with emphasis on the
 * inputs that leave the ordinary path: zero, tiny, huge and parallel vectors. A tolerance of 0
 * marks results that must be exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Math/Tests/MathTestHelpers.h"

namespace
{
TEST(NormalizeRobust, Cases)
{
    // The size of both components of a unit vector on a 45 degree diagonal.
    const float h = std::sqrt(0.5f);
    struct Case
    {
        Vector3f in, out;
        float invLength;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}, 0.0f},
        {{1e-6f, 3, 0}, {0, 1, 0}, 1.0f / 3.0f},  // the tiny x is flushed
        {{3, -4, 0}, {0.6f, -0.8f, 0}, 0.2f},
        {{0, 0, -2}, {0, 0, -1}, 0.5f},
        {{2, -2, 0}, {h, -h, 0}, 0.5f * h},               // tie keeps x as the largest
        {{1e30f, 1e30f, 0}, {h, h, 0}, h * 1e-30f},       // would overflow when squared
        {{3e-5f, 0, 4e-5f}, {0.6f, 0, 0.8f}, 1.0f / 5e-5f},  // would lose precision when squared
        {{1e-20f, -1e-20f, 0}, {0, 1, 0}, 0.0f},
    };
    for (const Case& c : cases)
    {
        // Starts at a value no case expects, so a missing write shows up.
        float inv = -1.0f;
        Vector3f r = NormalizeRobust(c.in, inv);
        EXPECT_VEC3_NEAR(c.out, r, 1e-6f);
        // Compared as a ratio, because an absolute tolerance would accept anything near 1e-30. An
        // expected 0 cannot be divided by and gets the exact check below instead.
        EXPECT_NEAR(1.0f, c.invLength == 0.0f ? 1.0f : inv / c.invLength, 1e-5f);
        if (c.invLength == 0.0f)
        {
            EXPECT_EQ(0.0f, inv);
        }
    }
    float inv, largest;
    NormalizeRobust(Vector3f(0, 0, 0), inv, largest);
    EXPECT_EQ(1.0f, largest);
    NormalizeRobust(Vector3f(1, -7, 2), inv, largest);
    // The largest component is reported by absolute value, so -7 gives 7.
    EXPECT_EQ(7.0f, largest);
}

TEST(OrthoNormalize, MakesAnOrthonormalPair)
{
    Vector3f u(2, 0, 0), v(1, 1, 0);
    OrthoNormalize(&u, &v);
    EXPECT_VEC3_NEAR(Vector3f(1, 0, 0), u, 0.0f);
    // Removing the part of (1, 1, 0) along X leaves (0, 1, 0).
    EXPECT_VEC3_NEAR(Vector3f(0, 1, 0), v, 1e-6f);

    // Zero u falls back to X; v parallel to u falls back to an orthogonal vector.
    u = Vector3f(0, 0, 0);
    v = Vector3f(5, 0, 0);
    OrthoNormalize(&u, &v);
    EXPECT_VEC3_NEAR(Vector3f(1, 0, 0), u, 0.0f);
    EXPECT_VEC3_NEAR(Vector3f(0, 1, 0), v, 0.0f);

    u = Vector3f(1, 2, 3);
    v = Vector3f(-2, 0.5f, 1);
    OrthoNormalize(&u, &v);
    EXPECT_NEAR(1.0f, Magnitude(u), 1e-6f);
    EXPECT_NEAR(1.0f, Magnitude(v), 1e-6f);
    EXPECT_NEAR(0.0f, Dot(u, v), 1e-6f);
}

TEST(OrthoNormalVector, PicksThePlaneByTheLargeComponent)
{
    EXPECT_VEC3_NEAR(Vector3f(0, -1, 0), OrthoNormalVector(Vector3f(0, 0, 1)), 0.0f);
    EXPECT_VEC3_NEAR(Vector3f(0, 1, 0), OrthoNormalVector(Vector3f(1, 0, 0)), 0.0f);
    EXPECT_VEC3_NEAR(Vector3f(-1, 0, 0), OrthoNormalVector(Vector3f(0, 1, 0)), 0.0f);
    // Normalised, z is about 0.85, above the 0.707 limit, so this takes the branch that works in
    // the YZ plane.
    Vector3f n = Normalize(Vector3f(0.3f, -0.4f, 0.8f));
    Vector3f o = OrthoNormalVector(n);
    EXPECT_NEAR(0.0f, Dot(n, o), 1e-6f);
    EXPECT_NEAR(1.0f, Magnitude(o), 1e-6f);
}
}  // namespace
