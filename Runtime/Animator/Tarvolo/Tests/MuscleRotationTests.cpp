// Muscle values and joint rotations: SkeletonSetDoF against the tests' double-precision reference of
// the limits, signs, tangent approximation and compositions, SkeletonGetDoF as its inverse, the edge
// cases of the conversions, and the bone-axis alignment (opposite axes included).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animator/Tarvolo/Skeleton.h"
#include "Runtime/Animator/Tarvolo/Tests/HumanoidTestRig.h"

using namespace tarvolo;
using namespace tarvolo::reference;
using namespace tarvolo::testdata;

namespace
{
// One node with a joint frame (or none) in a one-node skeleton.
struct Joint
{
    Node node;
    UInt32 id = 1;
    Axes axes;
    xform x;
    Skeleton skeleton;
    SkeletonPose pose;

    explicit Joint(bool withFrame = true)
    {
        node.m_AxesId = withFrame ? 0 : -1;
        skeleton.m_Count = 1;
        skeleton.m_Node.Set(&node);
        skeleton.m_ID.Set(&id);
        skeleton.m_AxesCount = 1;
        skeleton.m_AxesArray.Set(&axes);
        pose.m_Count = 1;
        pose.m_X.Set(&x);
    }
    Joint(const Joint&) = delete;

    float4 Set(float4 values)
    {
        SkeletonSetDoF(skeleton, pose, values, 0);
        return x.q;
    }
    float4 Get()
    {
        alignas(16) float4 out;
        SkeletonGetDoF(out, skeleton, pose, 0);
        return out;
    }
};

void SeedAxes(Random& random, Axes& axes, UInt32 type)
{
    axes.m_PreQ = random.UnitQuaternion();
    axes.m_PostQ = random.UnitQuaternion();
    axes.m_Sgn = float4(random.Int(0, 1) ? 1.0f : -1.0f, random.Int(0, 1) ? 1.0f : -1.0f,
                        random.Int(0, 1) ? 1.0f : -1.0f, 1.0f);
    axes.m_Limit.m_Min = float4(random.Uniform(-1.5f, -0.2f), random.Uniform(-1.5f, -0.2f), random.Uniform(-1.5f, -0.2f), 0);
    axes.m_Limit.m_Max = float4(random.Uniform(0.2f, 1.5f), random.Uniform(0.2f, 1.5f), random.Uniform(0.2f, 1.5f), 0);
    axes.m_Type = type;
}

D4 Rest(const Axes& axes)
{
    return Normalize(QMul(FromF(axes.m_PreQ), Conj(FromF(axes.m_PostQ))));
}

D4 XAxisOf(D4 q)
{
    return Rotate(Normalize(q), D4{1, 0, 0, 0});
}
} // namespace

TEST(TarvoloMuscleRotation, SetDoFMatchesTheReferenceForEveryType)
{
    Random random(11);
    for (UInt32 type : {0u, 1u, 2u, 3u, 7u})
        for (int trial = 0; trial < 200; ++trial)
        {
            Joint joint;
            SeedAxes(random, joint.axes, type);
            const float4 m = type == 3 ? random.Vector(-1.5f, 1.5f) : random.Vector(-1.2f, 1.2f);
            const double v[3] = {m.x, m.y, m.z};
            ASSERT_TRUE(Near4(joint.Set(m), RefSetDoF(&joint.axes, v), 1e-6)) << "type " << type << " trial " << trial;
        }
}

TEST(TarvoloMuscleRotation, GetDoFInvertsSetDoF)
{
    Random random(12);
    for (UInt32 type : {0u, 1u, 2u})
        for (int trial = 0; trial < 200; ++trial)
        {
            Joint joint;
            SeedAxes(random, joint.axes, type);
            const float4 m = random.Vector(-1.0f, 1.0f);
            joint.Set(m);
            ASSERT_TRUE(Near4(joint.Get(), D4{m.x, m.y, m.z, 0}, 1e-5)) << "type " << type << " trial " << trial;
        }
    // Type 3 takes radians and gives back the ZYX angles scaled by the limits.
    for (int trial = 0; trial < 200; ++trial)
    {
        Joint joint;
        SeedAxes(random, joint.axes, 3);
        const float4 a(random.Uniform(-2.5f, 2.5f), random.Uniform(-1.4f, 1.4f), random.Uniform(-2.5f, 2.5f), 0);
        joint.Set(a);
        const double angles[3] = {a.x, a.y, a.z};
        double expected[3];
        for (int i = 0; i < 3; ++i)
            expected[i] = RefAngleToMuscle(angles[i], Comp(joint.axes.m_Limit.m_Min, i), Comp(joint.axes.m_Limit.m_Max, i));
        ASSERT_TRUE(Near4(joint.Get(), D4{expected[0], expected[1], expected[2], 0}, 1e-5)) << trial;
    }
}

TEST(TarvoloMuscleRotation, EdgeCasesOfTheConversions)
{
    Random random(13);
    // All-zero values give the rest rotation for every type, and read back as zeros.
    for (UInt32 type : {0u, 1u, 2u, 3u})
    {
        Joint joint;
        SeedAxes(random, joint.axes, type);
        EXPECT_TRUE(Near4(joint.Set(float4(0, 0, 0, 0)), Rest(joint.axes), 1e-6)) << type;
        if (type != 3)
        {
            EXPECT_TRUE(Near4(joint.Get(), D4{0, 0, 0, 0}, 1e-6)) << type;
        }
    }

    // Identity frames and limits, so that the rotation is the composition's own.
    Joint joint;
    joint.axes.m_PreQ = joint.axes.m_PostQ = float4(0, 0, 0, 1);
    joint.axes.m_Sgn = float4(1, 1, 1, 1);
    joint.axes.m_Type = 0;
    joint.axes.m_Limit.m_Min = float4(-1, -1, -1, 0);
    struct LimitCase
    {
        float max;
        float value;
        double angle;
    };
    // Max 0: angle 0. Max negative: the value passes unscaled. Max 4: the half angle saturates.
    const LimitCase limits[] = {{0.0f, 1.0f, 0.0}, {-0.5f, 1.0f, 1.0}, {2.0f, 0.25f, 0.5}};
    for (const LimitCase& c : limits)
    {
        joint.axes.m_Limit.m_Max = float4(c.max, 1, 1, 0);
        const double t = RefHalfAngleTangent(c.angle);
        EXPECT_TRUE(Near4(joint.Set(float4(c.value, 0, 0, 0)), Normalize(D4{t, 0, 0, 1}), 1e-6)) << c.max;
    }
    joint.axes.m_Limit.m_Max = float4(4, 1, 1, 0);
    const float4 saturated = joint.Set(float4(1, 0, 0, 0));
    EXPECT_EQ(joint.Set(float4(0.8f, 0, 0, 0)), saturated) << "half angle 1.6 clamps to the same bound";
    EXPECT_TRUE(Near4(saturated, Normalize(D4{RefHalfAngleTangent(2 * 1.5707973), 0, 0, 1}), 1e-6));
    EXPECT_NE(joint.Set(float4(0.7f, 0, 0, 0)), saturated) << "half angle 1.4 is inside the bounds";

    // Type 3 round trips with limits -1..1 and scales by the limits otherwise.
    joint.axes.m_Type = 3;
    joint.axes.m_Limit.m_Min = float4(-1, -1, -1, 0);
    joint.axes.m_Limit.m_Max = float4(1, 1, 1, 0);
    joint.Set(float4(0.3f, -0.4f, 0.5f, 0));
    EXPECT_TRUE(Near4(joint.Get(), D4{0.3, -0.4, 0.5, 0}, 1e-6));
    joint.axes.m_Limit.m_Max = float4(0.9f, 1, 0.6f, 0);
    joint.axes.m_Limit.m_Min = float4(-1, -0.6f, -1, 0);
    EXPECT_TRUE(Near4(joint.Get(), D4{0.3 / 0.9, -0.4 / 0.6, 0.5 / 0.6, 0}, 1e-6));
    // At the poles the twist and the outer angle fold together.
    joint.axes.m_Limit.m_Min = float4(-1, -1, -1, 0);
    joint.axes.m_Limit.m_Max = float4(1, 1, 1, 0);
    const double halfPi = 1.5707963267948966;
    joint.Set(float4(0.3f, -1.5707964f, 0.2f, 0));
    EXPECT_TRUE(Near4(joint.Get(), D4{0.5, -halfPi, 0, 0}, 1e-5));
    joint.Set(float4(0.3f, 1.5707964f, 0.2f, 0));
    EXPECT_TRUE(Near4(joint.Get(), D4{0.1, halfPi, 0, 0}, 1e-5));

    // Without a joint frame the values are an axis-times-tangent vector.
    Joint bare(false);
    EXPECT_TRUE(Near4(bare.Set(float4(0.2f, -0.3f, 0.4f, 9)), Normalize(D4{0.2, -0.3, 0.4, 1}), 1e-6));
    EXPECT_TRUE(Near4(bare.Get(), D4{0.2, -0.3, 0.4, 0}, 1e-6));
    bare.x.q = float4(0.6f, 0.8f, 0, 0);
    EXPECT_TRUE(Near4(bare.Get(), D4{0.6e6, 0.8e6, 0, 0}, 1e-5)) << "a zero w is read as 0.000001";
}

TEST(TarvoloMuscleRotation, AlignBoneAxisPutsTheBoneOnTheReferenceAndKeepsItsTwist)
{
    Random random(14);
    for (int trial = 0; trial < 200; ++trial)
    {
        Joint joint;
        SeedAxes(random, joint.axes, (UInt32)(trial % 4));
        const float4 r = random.UnitQuaternion();
        float4 b = random.UnitQuaternion();
        const D4 post = FromF(joint.axes.m_PostQ);
        const D4 u = XAxisOf(QMul(FromF(r), post)), v = XAxisOf(QMul(FromF(b), post));
        // The shortest turn from v to u, applied on the left.
        const D4 expected = Normalize(QMul(DFromTo(v, u), FromF(b)));
        SkeletonAlignBoneAxis(joint.skeleton, r, b, 0);
        ASSERT_TRUE(NearRotation(b, expected, 1e-5)) << trial;
        ASSERT_TRUE(Near4(ToF(XAxisOf(QMul(FromF(b), post))), u, 1e-5)) << trial;
    }
    // Opposite axes: a half turn about the frame's Y axis, finite.
    for (int trial = 0; trial < 50; ++trial)
    {
        Joint joint;
        SeedAxes(random, joint.axes, 1);
        const D4 post = FromF(joint.axes.m_PostQ);
        const float4 r = random.UnitQuaternion();
        // b's frame is r's turned half round about its own Z: its X axis points the other way.
        const D4 frameR = QMul(FromF(r), post);
        const D4 b0 = Normalize(QMul(QMul(frameR, D4{0, 0, 1, 0}), Conj(post)));
        float4 b = ToF(b0);
        SkeletonAlignBoneAxis(joint.skeleton, r, b, 0);
        ASSERT_TRUE(std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.z) && std::isfinite(b.w)) << trial;
        const D4 yAxis = Rotate(Normalize(QMul(b0, post)), D4{0, 1, 0, 0});
        ASSERT_TRUE(NearRotation(b, Normalize(QMul(D4{yAxis.x, yAxis.y, yAxis.z, 0}, b0)), 1e-5)) << trial;
        ASSERT_TRUE(Near4(ToF(XAxisOf(QMul(FromF(b), post))), XAxisOf(frameR), 1e-5)) << trial;
    }
    // A node without a joint frame is left alone.
    Joint bare(false);
    float4 b(0.1f, 0.2f, 0.3f, 0.9f);
    SkeletonAlignBoneAxis(bare.skeleton, float4(0, 0, 0, 1), b, 0);
    EXPECT_EQ(b, float4(0.1f, 0.2f, 0.3f, 0.9f));
}
