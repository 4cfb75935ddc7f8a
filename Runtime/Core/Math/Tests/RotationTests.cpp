#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Math/Tests/MathTestHelpers.h"

namespace
{
const float kPi = 3.14159265f;

TEST(EulerConversion, KnownQuaternionAndBack)
{
    Quaternionf q = EulerToQuaternion(Vector3f(0.3f, 0.5f, 0.7f));
    EXPECT_QUAT_NEAR(Quaternionf(0.2199f, 0.1801f, 0.2938f, 0.9126f), q, 1e-4f);
    EXPECT_VEC3_NEAR(Vector3f(0.3f, 0.5f, 0.7f), QuaternionToEuler(q), 1e-5f);

    // Negative angles come back wrapped into [0, 2 pi).
    Vector3f back = QuaternionToEuler(EulerToQuaternion(Vector3f(-0.3f, -0.5f, -0.7f)));
    EXPECT_VEC3_NEAR(Vector3f(5.9832f, 5.7832f, 5.5832f), back, 1e-4f);
}

TEST(EulerConversion, OrderIsZThenXThenY)
{
    // Each rotation is worked by hand on a unit axis.
    struct Case
    {
        Vector3f euler, in, out;
    };
    const Case cases[] = {
        {{0, kPi / 2, 0}, {1, 0, 0}, {0, 0, -1}},         // Y quarter turn takes X to -Z
        {{kPi / 2, 0, 0}, {0, 1, 0}, {0, 0, 1}},          // X quarter turn takes Y to Z
        {{0, 0, kPi / 2}, {1, 0, 0}, {0, 1, 0}},          // Z quarter turn takes X to Y
        {{kPi / 2, kPi / 2, 0}, {0, 1, 0}, {1, 0, 0}},    // Y -> Z (X turn), then Z -> X (Y turn)
        {{kPi / 2, 0, kPi / 2}, {1, 0, 0}, {0, 0, 1}},    // X -> Y (Z turn first), then Y -> Z
    };
    for (const Case& c : cases)
    {
        Quaternionf q = EulerToQuaternion(c.euler);
        EXPECT_VEC3_NEAR(c.out, RotateVectorByQuat(q, c.in), 1e-6f);
    }
}

TEST(EulerConversion, MatrixMatchesAxisProduct)
{
    const Vector3f angles[] = {{0.3f, 0.5f, 0.7f}, {-1.2f, 2.5f, 0.1f}, {3.0f, -0.4f, -2.9f}, {0, 0, 0}};
    for (const Vector3f& e : angles)
    {
        Matrix3x3f m;
        QuaternionToMatrix(EulerToQuaternion(e), m);
        ExpectMatrix3Near(EulerMatrixReference(e), m, 1e-5f);
    }
}

TEST(EulerConversion, RoundTripAwayFromGimbalLock)
{
    // x in (-pi/2, pi/2) keeps the decomposition unique; the result is the same angle mod 2 pi.
    for (float x = -1.4f; x <= 1.4f; x += 0.35f)
        for (float y = -3.0f; y <= 3.0f; y += 0.75f)
            for (float z = -3.0f; z <= 3.0f; z += 0.75f)
            {
                Vector3f e(x, y, z);
                Vector3f back = QuaternionToEuler(EulerToQuaternion(e));
                for (int i = 0; i < 3; ++i)
                {
                    // Wrapping leaves angles within 0.0001 of the ends alone.
                    EXPECT_GE(back[i], -0.0001f);
                    EXPECT_LE(back[i], 6.2830853f);
                    float diff = std::remainder(back[i] - e[i], 2.0f * kPi);
                    EXPECT_NEAR(0.0f, diff, 2e-4f) << x << " " << y << " " << z << " axis " << i;
                }
            }
}

TEST(EulerConversion, GimbalLockFoldsZIntoY)
{
    Vector3f back = QuaternionToEuler(EulerToQuaternion(Vector3f(-kPi / 2, 0.2f, 0.1f)));
    EXPECT_VEC3_NEAR(Vector3f(4.7124f, 0.3f, 0.0f), back, 1e-3f);

    Matrix3x3f m = EulerMatrixReference(Vector3f(-kPi / 2, 0.2f, 0.1f));
    Vector3f e;
    EXPECT_FALSE(MatrixToEuler(m, e));
    EXPECT_EQ(4.712389f, e.x);
    EXPECT_EQ(0.0f, e.z);

    // Looking the other way: x = pi/2 and the Z angle subtracts from Y.
    m = EulerMatrixReference(Vector3f(kPi / 2, 0.5f, 0.2f));
    EXPECT_FALSE(MatrixToEuler(m, e));
    EXPECT_EQ(1.5707964f, e.x);
    EXPECT_NEAR(0.3f, e.y, 1e-3f);
    EXPECT_EQ(0.0f, e.z);

    EXPECT_TRUE(MatrixToEuler(EulerMatrixReference(Vector3f(0.3f, 0.5f, 0.7f)), e));
}

TEST(MatrixToQuaternion, EveryBranchGivesTheSameRotation)
{
    const float h = std::sqrt(0.5f);
    const Quaternionf rotations[] = {
        {0, 0, 0, 1},           // trace 3
        {1, 0, 0, 0},           // half turn about X: trace -1, largest diagonal X
        {0, 1, 0, 0},           // about Y
        {0, 0, 1, 0},           // about Z
        {h, h, 0, 0},           // half turn about a diagonal: tie between X and Y keeps X
        EulerToQuaternion(Vector3f(0.3f, 0.5f, 0.7f)),
        Normalize(Quaternionf(0.9f, -0.3f, 0.2f, 0.1f)),
        Normalize(Quaternionf(-0.1f, 0.2f, -0.95f, 0.05f)),
    };
    for (const Quaternionf& q : rotations)
    {
        Matrix3x3f m;
        QuaternionToMatrix(q, m);
        Quaternionf back;
        MatrixToQuaternion(m, back);
        ExpectSameRotation(q, back, 1e-5f);
        EXPECT_NEAR(1.0f, Magnitude(back), 1e-6f);
    }
}

TEST(FromToRotation, HalfTurnsAreDiagonal)
{
    Matrix3x3f m;
    m.SetFromToRotation(Vector3f(1, 0, 0), Vector3f(-1, 0, 0));
    Matrix3x3f expected;
    expected.SetScale(Vector3f(-1, 1, -1));
    ExpectMatrix3Near(expected, m, 0.0f);

    m.SetFromToRotation(Vector3f(0, 1, 0), Vector3f(0, -1, 0));
    expected.SetScale(Vector3f(1, -1, -1));
    ExpectMatrix3Near(expected, m, 0.0f);

    // As a quaternion: a half turn about Y.
    Quaternionf q = FromToRotation(Vector3f(3, 0, 0), Vector3f(-2, 0, 0));
    ExpectSameRotation(Quaternionf(0, 1, 0, 0), q, 1e-6f);
}

TEST(FromToRotation, MapsFromOntoTo)
{
    const Vector3f pairs[][2] = {
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, {1, 1, 1}},
        {{1, 2, 3}, {-3, 0.5f, 2}},
        {{0.3f, -0.2f, 0.9f}, {-0.3f, 0.2f, -0.9f}},  // opposite, off-axis
    };
    for (const auto& p : pairs)
    {
        Quaternionf q = FromToRotation(p[0], p[1]);
        EXPECT_VEC3_NEAR(Normalize(p[1]), RotateVectorByQuat(q, Normalize(p[0])), 1e-5f);
    }
    // A 90-degree turn about Z, worked by hand.
    ExpectSameRotation(Quaternionf(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)),
                       FromToRotation(Vector3f(1, 0, 0), Vector3f(0, 1, 0)), 1e-6f);
    // Same direction, and degenerate input, give identity.
    EXPECT_EQ(Quaternionf::identity(), FromToRotation(Vector3f(0, 2, 0), Vector3f(0, 5, 0)));
    EXPECT_EQ(Quaternionf::identity(), FromToRotation(Vector3f(0, 0, 0), Vector3f(0, 1, 0)));
    EXPECT_EQ(Quaternionf::identity(), FromToRotation(Vector3f(1, 0, 0), Vector3f(0, 1e-6f, 0)));
}

TEST(LookRotation, BasisAndDegenerateInput)
{
    Matrix3x3f m;
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(0, 0, 5), Vector3f(0, 1, 0), &m));
    Matrix3x3f identity;
    identity.SetIdentity();
    ExpectMatrix3Near(identity, m, 1e-6f);

    // Looking along +X with Y up: right = up x forward = -Z.
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(1, 0, 0), Vector3f(0, 1, 0), &m));
    EXPECT_VEC3_NEAR(Vector3f(0, 0, -1), Vector3f(m[0], m[1], m[2]), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3f(0, 1, 0), Vector3f(m[3], m[4], m[5]), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3f(1, 0, 0), Vector3f(m[6], m[7], m[8]), 1e-6f);

    Quaternionf q(9, 9, 9, 9);
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 1, 0), &q));
    ExpectSameRotation(Quaternionf(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)), q, 1e-6f);

    m.SetScale(Vector3f(7, 7, 7));
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 0, 0), Vector3f(0, 1, 0), &m));
    ExpectMatrix3Near(identity, m, 0.0f);
    m.SetScale(Vector3f(7, 7, 7));
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 3, 0), Vector3f(0, 1, 0), &m));
    ExpectMatrix3Near(identity, m, 0.0f);

    q = Quaternionf(9, 9, 9, 9);
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 3, 0), Vector3f(0, 1, 0), &q));
    EXPECT_EQ(Quaternionf(9, 9, 9, 9), q);
}

TEST(Slerp, BranchesAndShortestPath)
{
    const Quaternionf a = Quaternionf::identity();
    // 90 degrees about Z: halfway is 45 degrees.
    const Quaternionf b(0, 0, std::sqrt(0.5f), std::sqrt(0.5f));
    ExpectSameRotation(Quaternionf(0, 0, std::sin(kPi / 8), std::cos(kPi / 8)), Slerp(a, b, 0.5f), 1e-6f);
    // A quarter of the way follows the arc, not the chord.
    EXPECT_QUAT_NEAR(Quaternionf(0, 0, std::sin(kPi / 16), std::cos(kPi / 16)), Slerp(a, b, 0.25f), 1e-6f);

    // The opposite sign of the same rotation takes the short way.
    EXPECT_QUAT_NEAR(a, Slerp(a, -a, 0.7f), 1e-6f);

    // d exactly 0.95 takes the normalised linear branch.
    const Quaternionf c(std::sqrt(1.0f - 0.95f * 0.95f), 0, 0, 0.95f);
    ASSERT_EQ(0.95f, Dot(a, c));
    Quaternionf lin = a + (c - a) * 0.25f;
    lin = lin / std::sqrt(lin.x * lin.x + lin.w * lin.w);
    EXPECT_QUAT_NEAR(lin, Slerp(a, c, 0.25f), 1e-6f);
}

TEST(QuaternionAngle, Radians)
{
    const Quaternionf a = Quaternionf::identity();
    EXPECT_NEAR(kPi / 2, QuaternionAngle(a, Quaternionf(0, 0, std::sqrt(0.5f), std::sqrt(0.5f))), 1e-5f);
    EXPECT_NEAR(0.0f, QuaternionAngle(a, -a), 1e-6f);
    // A dot product a hair above 1 from rounding must not give NaN.
    EXPECT_EQ(0.0f, QuaternionAngle(Quaternionf(0, 0, 0, 1.0000001f), a));
}
}  // namespace
