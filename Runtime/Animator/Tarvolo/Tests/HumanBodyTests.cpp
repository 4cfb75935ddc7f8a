// Human muscles to the skeleton and the body frame: the fold of missing optional bones' muscles, the
// muscles each bone and phalange passes on, bone centres, the mass centre and the body rotation of
// seeded and turned T-poses, the post-rotation products and the constant rotations.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animator/Tarvolo/Tests/HumanoidTestRig.h"

using namespace tarvolo;
using namespace tarvolo::reference;
using namespace tarvolo::testdata;

namespace
{
// The draw order is part of the result: body muscles first, then left and right hand alternating
// per index. Changing it changes the poses a given seed produces.
void SeedMuscles(Random& random, HumanPose& pose)
{
    for (float& m : pose.m_DoFArray)
        m = random.Uniform(-1.0f, 1.0f);
    for (int i = 0; i < kHandMuscleCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = random.Uniform(-1.0f, 1.0f);
        pose.m_RightHandPose.m_DoFArray[i] = random.Uniform(-1.0f, 1.0f);
    }
}

// Returns the stored bit pattern of a float, so that +0 and -0 compare as different; a float
// comparison would call them equal. The copy through memcpy avoids reading the float through a
// pointer of another type.
UInt32 Bits(float f)
{
    UInt32 u;
    std::memcpy(&u, &f, 4);
    return u;
}

// The node is used as an index unchecked, and a missing bone's -1 would become a huge size_t, so
// callers test for the bone first.
D4 T(const std::vector<xform>& g, SInt32 node)
{
    return FromF(g[(size_t)node].t);
}
} // namespace

TEST(TarvoloHumanBody, FoldsMissingBonesForEveryCombination)
{
    Random random(21);
    // One bit per optional bone: 1 neck, 2 chest, 4 left shoulder, 8 right shoulder. Combination
    // 5, for example, is a body without neck and left shoulder.
    for (unsigned combination = 0; combination < 16; ++combination)
    {
        Human human;
        // Start with each bone present at the node of its own number; -1 then marks a bone as
        // missing.
        for (int b = 0; b < kHumanBoneCount; ++b)
            human.m_HumanBoneIndex[b] = b;
        const bool noNeck = combination & 1, noChest = combination & 2, noLeft = combination & 4, noRight = combination & 8;
        if (noNeck)
            human.m_HumanBoneIndex[9] = -1;
        if (noChest)
            human.m_HumanBoneIndex[8] = -1;
        if (noLeft)
            human.m_HumanBoneIndex[11] = -1;
        if (noRight)
            human.m_HumanBoneIndex[12] = -1;
        HumanPose pose;
        SeedMuscles(random, pose);
        // The fold works in place, so the input is kept to build the expected values from.
        const HumanPose before = pose;
        float expected[kHumanMuscleCount];
        std::memcpy(expected, before.m_DoFArray, sizeof expected);
        // The missing neck's three muscles (6 to 8) move onto 9 to 11 at full weight and are
        // cleared. With 0.4 in muscle 6 and 0.5 in muscle 9, the result is 0 and 0.9.
        if (noNeck)
            for (int i = 0; i < 3; ++i)
                expected[9 + i] += expected[6 + i], expected[6 + i] = 0;
        if (noChest)
            for (int i = 0; i < 3; ++i)
                expected[i] += expected[3 + i], expected[3 + i] = 0;
        // A shoulder has just two muscles to fold, and they arrive scaled, not whole. The right
        // side uses the same factors, nine indices further on.
        if (noLeft)
            expected[36] += 0.15f * expected[34], expected[37] += 0.28125f * expected[35], expected[34] = expected[35] = 0;
        if (noRight)
            expected[45] += 0.15f * expected[43], expected[46] += 0.28125f * expected[44], expected[43] = expected[44] = 0;
        FoldMissingBoneMuscles(human, pose);
        // Compared exactly, since the expected values are worked in float too. Running over the
        // whole array also shows that muscles outside the folds keep their values.
        for (int i = 0; i < kHumanMuscleCount; ++i)
            ASSERT_EQ(pose.m_DoFArray[i], expected[i]) << "muscle " << i << " combination " << combination;
        EXPECT_EQ(std::memcmp(&pose.m_LeftHandPose, &before.m_LeftHandPose, sizeof(HandPose)), 0);
    }
    // The worked values: 1.0 of "Left Shoulder Down-Up" adds 0.15, front-back folds by exactly 0.28125.
    Human human;
    for (int b = 0; b < kHumanBoneCount; ++b)
        human.m_HumanBoneIndex[b] = b == 11 ? -1 : b;
    HumanPose pose;
    // Muscles 36 and 37 have to start at zero here, so that the sums below are the bare factors.
    pose.m_DoFArray[34] = 1.0f;
    pose.m_DoFArray[35] = 1.0f;
    FoldMissingBoneMuscles(human, pose);
    EXPECT_EQ(pose.m_DoFArray[36], 0.15f);
    EXPECT_EQ(pose.m_DoFArray[37], 0.28125f);
}

TEST(TarvoloHumanBody, EachBonePassesItsThreeMuscles)
{
    // A negative entry in the table means that the bone has no muscle for that lane.
    const int(&table)[kHumanBoneCount][3] = kBoneMuscleLanes;
    // A skeleton of 24 nodes without joint frames: the values come back as normalize(x, y, z, 1).
    std::vector<Node> nodes(24);
    std::vector<UInt32> ids(24, 0);
    std::vector<xform> xs(24);
    Skeleton skeleton;
    skeleton.m_Count = 24;
    skeleton.m_Node.Set(nodes.data());
    skeleton.m_ID.Set(ids.data());
    SkeletonPose pose;
    pose.m_Count = 24;
    pose.m_X.Set(xs.data());
    Human human;
    human.m_Skeleton.Set(&skeleton);
    // Bones map to nodes in reverse, bone 0 to node 23, so code that took the bone number for the
    // node number would write to the wrong place and fail.
    for (int b = 0; b < kHumanBoneCount; ++b)
        human.m_HumanBoneIndex[b] = 23 - b;
    HumanPose muscles;
    // Each muscle gets a value of its own, so a swapped or shifted lane shows up in the result.
    for (int i = 0; i < kHumanMuscleCount; ++i)
        muscles.m_DoFArray[i] = 0.01f * (float)(i + 1);
    for (int b = 0; b < kHumanBoneCount; ++b)
    {
        double lanes[3];
        for (int k = 0; k < 3; ++k)
            lanes[k] = table[b][k] < 0 ? 0.0 : muscles.m_DoFArray[table[b][k]];
        BoneMusclesToSkeletonPose(human, muscles, pose, b);
        // For lanes (0.1, 0, 0) the length of (0.1, 0, 0, 1) is about 1.005, giving roughly
        // (0.0995, 0, 0, 0.995).
        EXPECT_TRUE(Near4(xs[(size_t)(23 - b)].q, Normalize(D4{lanes[0], lanes[1], lanes[2], 1}), 1e-6)) << "bone " << b;
    }
    // A missing bone changes nothing.
    human.m_HumanBoneIndex[12] = -1;
    // Every node is filled with one recognisable value, so a stray write to any of them is caught.
    // The finger checks below rely on the same marks still being in place.
    const xform marked{float4(1, 2, 3, 4), float4(0.5f, 0.5f, 0.5f, 0.5f), float4(2, 2, 2, 2)};
    for (xform& x : xs)
        x = marked;
    BoneMusclesToSkeletonPose(human, muscles, pose, 12);
    for (const xform& x : xs)
        EXPECT_EQ(x, marked);

    // The fingers: proximal (0, spread, 1 stretched), then each later phalange its own stretch; a
    // missing phalange is skipped alone.
    Hand hand;
    // Hand bones sit two nodes up, so that a hand bone number differs from its node and nodes 0
    // and 1 lie outside the hand.
    for (int i = 0; i < kHandBoneCount; ++i)
        hand.m_HandBoneIndex[i] = i + 2;
    // Bone 7 is 3 * 2 + 1, the middle phalange of finger 2; its neighbours 6 and 8 must still be
    // written.
    hand.m_HandBoneIndex[7] = -1;
    HandPose handPose;
    for (int i = 0; i < kHandMuscleCount; ++i)
        handPose.m_DoFArray[i] = 0.02f * (float)(i + 1);
    FingerMusclesToSkeletonPose(hand, skeleton, handPose, pose);
    for (int finger = 0; finger < 5; ++finger)
        for (int phalange = 0; phalange < 3; ++phalange)
        {
            const int bone = 3 * finger + phalange;
            const xform& x = xs[(size_t)(bone + 2)];
            if (bone == 7)
            {
                EXPECT_EQ(x, marked);
                continue;
            }
            const double* m = nullptr;
            double lanes[3] = {0, 0, 0};
            (void)m;
            // Four muscles per finger: the first phalange takes two of them, the later ones one
            // each. Finger 2, phalange 2 is bone 8 at node 10 and reads muscle 4 * 2 + 1 + 2 = 11,
            // whose value is 0.24.
            if (phalange == 0)
            {
                lanes[1] = handPose.m_DoFArray[4 * finger + 1];
                lanes[2] = handPose.m_DoFArray[4 * finger];
            }
            else
                lanes[2] = handPose.m_DoFArray[4 * finger + 1 + phalange];
            EXPECT_TRUE(Near4(x.q, Normalize(D4{lanes[0], lanes[1], lanes[2], 1}), 1e-6)) << "finger bone " << bone;
        }
    EXPECT_EQ(xs[0], marked) << "nodes outside the hand are not written";
}

TEST(TarvoloHumanBody, BoneCentresWithAndWithoutOptionalBones)
{
    // Each optional group is left out alone first, then all together with eyes and toes, so that
    // the fallbacks are met both singly and combined.
    for (unsigned flags : {0u, (unsigned)kNoChest, (unsigned)kNoNeck, (unsigned)kNoShoulders,
                           (unsigned)(kNoChest | kNoNeck | kNoShoulders | kNoEyes | kNoToes)})
    {
        HumanoidRig rig(flags);
        Random random(22 + flags);
        // Scattered positions instead of a body shape: a wrong neighbour or weight can't hide
        // behind symmetry.
        for (xform& x : rig.globalX)
            x.t = random.Vector(-2.0f, 2.0f);
        const Human& h = rig.human;
        // Valid only for bones that are present, which is why the cases below ask has() before
        // naming an optional one.
        auto P = [&](int bone) { return T(rig.globalX, h.m_HumanBoneIndex[bone]); };
        auto has = [&](int bone) { return h.m_HumanBoneIndex[bone] >= 0; };
        for (int bone = 0; bone < kHumanBoneCount; ++bone)
        {
            if (!has(bone))
                continue;
            D4 expected;
            switch (bone)
            {
            case 0: expected = 0.33333334 * (P(1) + P(2) + P(7)); break;
            case 1: case 2: case 3: case 4: expected = 0.5 * (P(bone) + P(bone + 2)); break;
            // Without a chest the spine reaches for bones 13 and 14 instead; the weights 0.1 +
            // 0.45 + 0.45 still add up to 1.
            case 7:
                expected = has(8) ? 0.5 * (P(7) + P(8)) : 0.1 * P(7) + 0.45 * (P(13) + P(14));
                break;
            // The four-point mean needs the neck and both shoulders. If just one of them is
            // missing, the chest falls back to the mean of itself and bones 13 and 14.
            case 8:
                expected = has(9) && has(11) && has(12) ? 0.25 * (P(8) + P(9) + P(11) + P(12))
                                                        : 0.33333334 * (P(8) + P(13) + P(14));
                break;
            case 9: expected = 0.5 * (P(9) + P(10)); break;
            // Along the arms the next joint on the same side is two numbers on: 11, 13, 15, 17 on
            // one side and 12, 14, 16, 18 on the other.
            case 11: case 12: case 13: case 14: case 15: case 16: expected = 0.5 * (P(bone) + P(bone + 2)); break;
            default: expected = P(bone); break;
            }
            alignas(16) float4 center;
            ComputeBoneCenter(center, h, rig.global, bone);
            ASSERT_TRUE(Near4(center, expected, 1e-6)) << "bone " << bone << " flags " << flags;
        }
        // The mass centre is the mass-weighted mean over the bones present.
        D4 sum;
        double mass = 0;
        // Missing bones are left out of both the sum and the divisor. Masses 2 at x = 1 and 1 at x
        // = 4 give (2 + 4) / 3 = 2. The centres come from the function checked above, so this part
        // tests the weighting.
        for (int bone = 0; bone < kHumanBoneCount; ++bone)
            if (has(bone))
            {
                alignas(16) float4 center;
                ComputeBoneCenter(center, h, rig.global, bone);
                sum = sum + (double)h.m_HumanBoneMass[bone] * FromF(center);
                mass += h.m_HumanBoneMass[bone];
            }
        alignas(16) float4 com;
        ComputeCenterOfMass(com, h, rig.global);
        EXPECT_TRUE(Near4(com, (1.0 / mass) * sum, 1e-6)) << flags;
    }
    // The worked hips: legs at (+-1, 0, 0) and the spine at (0, 1, 0).
    HumanoidRig rig;
    rig.globalX[(size_t)rig.BoneNode(1)].t = float4(-1, 0, 0, 0);
    rig.globalX[(size_t)rig.BoneNode(2)].t = float4(1, 0, 0, 0);
    rig.globalX[(size_t)rig.BoneNode(7)].t = float4(0, 1, 0, 0);
    alignas(16) float4 hips;
    // In x the legs cancel, (-1 + 1 + 0) / 3 = 0; in y only the spine counts, (0 + 0 + 1) / 3.
    ComputeBoneCenter(hips, rig.human, rig.global, 0);
    EXPECT_TRUE(Near4(hips, D4{0, 1.0 / 3, 0, 0}, 1e-7));
}

TEST(TarvoloHumanBody, BodyRotationFollowsTheTurnedBody)
{
    HumanoidRig rig;
    // The body rotation is read from the global pose, so that has to be filled first.
    SkeletonPoseLocalToGlobal(rig.skeleton, rig.local, rig.global);
    alignas(16) float4 q;
    ComputeBodyRotation(q, rig.human, rig.global);
    EXPECT_TRUE(NearRotation(q, D4{0, 0, 0, 1}, 1e-6)) << "a T-pose facing +z";
    const std::vector<xform> upright = rig.globalX;

    // Turning the whole pose by r turns the body by r.
    Random random(23);
    for (int trial = 0; trial < 50; ++trial)
    {
        const D4 r = FromF(random.UnitQuaternion());
        // Each trial turns the upright copy, so turns don't pile up. Only the positions are turned
        // while the joint rotations stay as they were: the body rotation has to follow from where
        // the joints are.
        for (size_t i = 0; i < upright.size(); ++i)
            rig.globalX[i].t = ToF(Rotate(r, FromF(upright[i].t)));
        ComputeBodyRotation(q, rig.human, rig.global);
        ASSERT_TRUE(NearRotation(q, r, 1e-5)) << trial;
        // Relative to a reference rotation m: r (x) conj(m).
        const D4 m = FromF(random.UnitQuaternion());
        rig.human.m_RootX.q = ToF(m);
        ComputeBodyRotation(q, rig.human, rig.global);
        // With m equal to r this would be the identity: the reference rotation is taken out on the
        // right, and the order of the product matters.
        ASSERT_TRUE(NearRotation(q, Normalize(QMul(r, Conj(m))), 1e-5)) << trial;
        // Put back before the next trial, whose first check expects the plain r.
        rig.human.m_RootX.q = float4(0, 0, 0, 1);
    }

    // Tilted shoulders, their midpoint still above the hips': up is kept, side made perpendicular.
    rig.globalX = upright;
    const SInt32 left = rig.BoneNode(13), right = rig.BoneNode(14);
    // Equal and opposite shifts leave the shoulders' midpoint where it was, while the line between
    // them gains 0.4 in height. That part must drop out, leaving the upright result.
    rig.globalX[(size_t)right].t.y += 0.2f;
    rig.globalX[(size_t)left].t.y -= 0.2f;
    ComputeBodyRotation(q, rig.human, rig.global);
    EXPECT_TRUE(NearRotation(q, D4{0, 0, 0, 1}, 1e-6));
}

TEST(TarvoloHumanBody, PostRotationsAndConstants)
{
    HumanoidRig rig(0, 5);
    Random random(24);
    // Runs over all nodes, with or without joint axes; a node without them counts as having the
    // identity as its post-rotation.
    for (SInt32 node = 0; node < (SInt32)rig.nodes.size(); ++node)
    {
        const float4 r = random.UnitQuaternion();
        alignas(16) float4 f, back;
        MultiplyPostRotation(f, rig.human, node, r);
        const Axes* axes = GetNodeAxes(rig.skeleton, node);
        const D4 post = axes ? FromF(axes->m_PostQ) : D4{0, 0, 0, 1};
        EXPECT_TRUE(Near4(f, Normalize(QMul(FromF(r), post)), 1e-6)) << node;
        // Undoing the product must give r back component by component, since (r * post) *
        // conj(post) = r for unit quaternions.
        MultiplyInversePostRotation(back, rig.human, node, f);
        EXPECT_TRUE(Near4(back, FromF(r), 1e-6)) << node;
    }
    // One row per constant, its columns x, y, z, w as raw float bits. The comparison is exact,
    // down to the sign of a zero. Rows 0 and 1 are meant to be equal.
    const UInt32 expected[4][4] = {{0x3F000000, 0xBF000000, 0x3F000000, 0x3F000000},
                                   {0x3F000000, 0xBF000000, 0x3F000000, 0x3F000000},
                                   {0x3F3504F7, 0, 0x3F3504F7, 0},
                                   {0, 0x3F3504F7, 0, 0x3F3504F7}};
    for (int i = 0; i < 4; ++i)
    {
        alignas(16) float4 c;
        GetConstantRotation(c, i);
        EXPECT_EQ(Bits(c.x), expected[i][0]) << i;
        EXPECT_EQ(Bits(c.y), expected[i][1]) << i;
        EXPECT_EQ(Bits(c.z), expected[i][2]) << i;
        EXPECT_EQ(Bits(c.w), expected[i][3]) << i;
    }
}
