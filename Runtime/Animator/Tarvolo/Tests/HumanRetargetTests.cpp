// A human pose retargeted onto the tests' humanoid: the body frame of the result on the pose's root
// for seeded roots and transforms, the human's scale, the feet goals moved back along the foot, a
// second pose equal to the first or with other muscles, and folded muscles of missing bones.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animator/Tarvolo/Tests/HumanoidTestRig.h"

using namespace tarvolo;
using namespace tarvolo::reference;
using namespace tarvolo::testdata;

namespace
{
void SeedPose(Random& random, HumanPose& pose, float spread)
{
    pose.m_RootX = random.Xform(2.0f);
    pose.m_RootX.s = float4(1, 1, 1, 1);
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_X = random.Xform(1.0f);
        goal.m_X.s = float4(1, 1, 1, 1);
        goal.m_WeightT = random.Uniform(0, 1);
    }
    for (float& m : pose.m_DoFArray)
        m = random.Uniform(-spread, spread);
}

// The global pose of L with node 0's local replaced, in single precision as the kernels compute it.
std::vector<xform> GlobalsOf(HumanoidRig& rig)
{
    std::vector<xform> g(rig.localX.size());
    SkeletonPose pose;
    pose.m_Count = (UInt32)g.size();
    pose.m_X.Set(g.data());
    SkeletonPoseLocalToGlobal(rig.skeleton, rig.local, pose);
    return g;
}
} // namespace

TEST(TarvoloHumanRetarget, TheBodyFrameLandsOnTheRoot)
{
    Random random(51);
    for (int trial = 0; trial < 50; ++trial)
    {
        HumanoidRig rig(trial % 2 ? kNoChest | kNoShoulders : 0u, 1000 + trial);
        HumanPose a, out;
        SeedPose(random, a, 0.7f);
        // The frame of hips and upper arms stays orthogonal (spine, chest and shoulders at rest),
        // where the body rotation is exactly the frame's.
        for (int m : {0, 1, 2, 3, 4, 5, 34, 35, 43, 44})
            a.m_DoFArray[m] = 0.0f;
        xform x = random.Xform(1.0f);
        x.s = float4(1, 1, 1, 1);
        if (trial == 0)
            x = xform();
        HumanPoseToSkeletonPose(rig.human, a, nullptr, x, out, rig.local, rig.global);
        const DX root = XMul(FromX(x), FromX(a.m_RootX));
        ASSERT_TRUE(NearX(out.m_RootX, root, 1e-5)) << trial;
        ASSERT_EQ(rig.localX[0], out.m_RootX);
        if (trial == 0)
        {
            ASSERT_EQ(rig.localX[0], a.m_RootX) << "identity X, scale 1: L[0] is A's root";
        }
        std::vector<xform> g = GlobalsOf(rig);
        SkeletonPose gp;
        gp.m_Count = (UInt32)g.size();
        gp.m_X.Set(g.data());
        alignas(16) float4 c, r;
        ComputeCenterOfMass(c, rig.human, gp);
        ComputeBodyRotation(r, rig.human, gp);
        ASSERT_TRUE(Near4(float4(c.x, c.y, c.z, 0), D4{root.t.x, root.t.y, root.t.z, 0}, 1e-5)) << trial;
        ASSERT_TRUE(NearRotation(r, root.q, 1e-5)) << trial;
        // The bones below the hips carry A's muscles.
        HumanPose folded = a;
        FoldMissingBoneMuscles(rig.human, folded);
        std::vector<xform> expected = rig.reference;
        SkeletonPose ep;
        ep.m_Count = (UInt32)expected.size();
        ep.m_X.Set(expected.data());
        HumanMusclesToSkeletonPose(rig.human, folded, ep);
        for (int bone = 1; bone < kHumanBoneCount; ++bone)
            if (rig.BoneNode(bone) >= 0)
            {
                ASSERT_EQ(rig.localX[(size_t)rig.BoneNode(bone)].q, expected[(size_t)rig.BoneNode(bone)].q) << bone;
            }
        // The goals: transformed; the feet moved back by the foot length along the goal's X axis.
        for (int k = 0; k < kHumanGoalCount; ++k)
        {
            DX goal = XMul(FromX(x), FromX(a.m_GoalArray[k].m_X));
            if (k < 2)
            {
                const double length = rig.AxesOf(rig.BoneNode(k == 0 ? 5 : 6)).m_Length;
                goal.t = goal.t - length * Rotate(goal.q, D4{1, 0, 0, 0});
            }
            ASSERT_TRUE(NearX(out.m_GoalArray[k].m_X, goal, 1e-5)) << "goal " << k << " trial " << trial;
            ASSERT_EQ(out.m_GoalArray[k].m_WeightT, 0.0f) << "weights are not written";
        }
    }
}

TEST(TarvoloHumanRetarget, ScaleFeetAndSecondPose)
{
    Random random(52);
    HumanoidRig rig(0, 3);
    rig.human.m_Scale = 2.0f;
    rig.axes[(size_t)rig.nodes[(size_t)rig.BoneNode(5)].m_AxesId].m_Length = 0.1f;
    HumanPose a, out;
    SeedPose(random, a, 0.5f);
    a.m_GoalArray[0].m_X.q = float4(0, 0, 0, 1);
    xform x = random.Xform(1.0f);
    x.s = float4(1, 1, 1, 1);
    HumanPoseToSkeletonPose(rig.human, a, nullptr, x, out, rig.local, rig.global);
    DX root = FromX(a.m_RootX);
    root.t = 2.0 * root.t;
    EXPECT_TRUE(NearX(out.m_RootX, XMul(FromX(x), root), 1e-5)) << "the root's translation doubles before X";
    DX foot = FromX(a.m_GoalArray[0].m_X);
    foot.t = 2.0 * foot.t;
    foot = XMul(FromX(x), foot);
    foot.t = foot.t - 0.1 * Rotate(foot.q, D4{1, 0, 0, 0});
    EXPECT_TRUE(NearX(out.m_GoalArray[0].m_X, foot, 1e-5));
    DX hand = FromX(a.m_GoalArray[3].m_X);
    hand.t = 2.0 * hand.t;
    EXPECT_TRUE(NearX(out.m_GoalArray[3].m_X, XMul(FromX(x), hand), 1e-5)) << "hands are only transformed";

    // B equal to A gives what A alone gives.
    const std::vector<xform> alone = rig.localX;
    HumanPose outB;
    HumanPoseToSkeletonPose(rig.human, a, &a, x, outB, rig.local, rig.global);
    EXPECT_EQ(std::memcmp(rig.localX.data(), alone.data(), alone.size() * sizeof(xform)), 0);

    // B with other muscles and goals: the bones and goals from B, the hips from A.
    HumanPose b;
    SeedPose(random, b, 0.5f);
    HumanPoseToSkeletonPose(rig.human, a, &b, x, outB, rig.local, rig.global);
    const SInt32 hips = rig.BoneNode(0);
    EXPECT_EQ(rig.localX[(size_t)hips], alone[(size_t)hips]);
    std::vector<xform> expected = rig.reference;
    SkeletonPose ep;
    ep.m_Count = (UInt32)expected.size();
    ep.m_X.Set(expected.data());
    HumanMusclesToSkeletonPose(rig.human, b, ep);
    for (int bone = 1; bone < kHumanBoneCount; ++bone)
        if (rig.BoneNode(bone) >= 0)
        {
            EXPECT_EQ(rig.localX[(size_t)rig.BoneNode(bone)].q, expected[(size_t)rig.BoneNode(bone)].q) << bone;
        }
    for (int i = 0; i < kHumanMuscleCount; ++i)
    {
        EXPECT_EQ(outB.m_DoFArray[i], b.m_DoFArray[i]);
    }
    DX handB = FromX(b.m_GoalArray[3].m_X);
    handB.t = 2.0 * handB.t;
    EXPECT_TRUE(NearX(outB.m_GoalArray[3].m_X, XMul(FromX(x), handB), 1e-5));
    EXPECT_TRUE(NearX(outB.m_RootX, XMul(FromX(x), root), 1e-5)) << "the root stays A's";
}

TEST(TarvoloHumanRetarget, MissingBonesFoldTheirMusclesIntoTheParents)
{
    HumanoidRig rig(kNoChest | kNoNeck | kNoShoulders);
    HumanPose a, out;
    a.m_DoFArray[3] = 0.4f;   // chest front-back, into the spine's
    a.m_DoFArray[0] = 0.1f;
    a.m_DoFArray[6] = -0.3f;  // neck nod, into the head's
    a.m_DoFArray[34] = 1.0f;  // left shoulder down-up, 0.15 of it into the arm's
    HumanPoseToSkeletonPose(rig.human, a, nullptr, xform(), out, rig.local, rig.global);
    const SInt32 spine = rig.BoneNode(7), head = rig.BoneNode(10), arm = rig.BoneNode(13);
    std::vector<xform> expected = rig.reference;
    SkeletonPose ep;
    ep.m_Count = (UInt32)expected.size();
    ep.m_X.Set(expected.data());
    SkeletonSetDoF(rig.skeleton, ep, float4(0, 0, 0.5f, 0), spine);
    SkeletonSetDoF(rig.skeleton, ep, float4(0, 0, -0.3f, 0), head);
    SkeletonSetDoF(rig.skeleton, ep, float4(0, 0, 0.15f, 0), arm);
    EXPECT_EQ(rig.localX[(size_t)spine].q, expected[(size_t)spine].q);
    EXPECT_EQ(rig.localX[(size_t)head].q, expected[(size_t)head].q);
    EXPECT_EQ(rig.localX[(size_t)arm].q, expected[(size_t)arm].q);
    EXPECT_EQ(out.m_DoFArray[3], 0.0f);
    EXPECT_EQ(out.m_DoFArray[34], 0.0f);
}
