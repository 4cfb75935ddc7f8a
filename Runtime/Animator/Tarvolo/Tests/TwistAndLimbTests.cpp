// Twist distribution and the limb goal solvers on seeded poses of the tests' humanoid: the
// invariants the solvers keep, the pass's order, the stretch table, the two-bone solver's reach,
// weights, out-of-reach and straight limbs, and the goal rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animator/Tarvolo/Tests/HumanoidTestRig.h"

using namespace tarvolo;
using namespace tarvolo::reference;
using namespace tarvolo::testdata;

namespace
{
// Works through SkeletonSetDoF, so the axes must have their final type and limits before this
// runs. It writes locals only: tests that hand globals to a solver call SkeletonPoseLocalToGlobal
// afterwards.
void SeedLimbs(Random& random, HumanoidRig& rig, float spread)
{
    // Bone 0 is left as the rig built it, and bones without a node (a negative index) are skipped.
    for (int bone = 1; bone < kHumanBoneCount; ++bone)
        if (rig.BoneNode(bone) >= 0)
            SkeletonSetDoF(rig.skeleton, rig.local, random.Vector(-spread, spread), rig.BoneNode(bone));
}

// The rotation of node relative to the parent of top, from the locals.
D4 RelativeRotation(const HumanoidRig& rig, SInt32 node, SInt32 top)
{
    // Starts at identity and climbs from node up to and including top, putting each ancestor's
    // local rotation on the left: for a chain top, mid, node the result is top * mid * node. The
    // loop ends only at top's parent, so top must be node itself or one of its ancestors.
    D4 q{0, 0, 0, 1};
    const SInt32 stop = rig.nodes[(size_t)top].m_ParentId;
    for (SInt32 n = node; n != stop; n = rig.nodes[(size_t)n].m_ParentId)
        q = Normalize(QMul(FromF(rig.localX[(size_t)n].q), q));
    return q;
}

// Where the bone's x axis points in its parent's space when its local rotation is q. A turn about
// that axis leaves the result unchanged and a swing moves it, so comparing it before and after a
// call shows that only twist was altered.
D4 BoneAxis(const HumanoidRig& rig, SInt32 node, const float4& q)
{
    return Rotate(Normalize(QMul(FromF(q), FromF(rig.AxesOf(node).m_PostQ))), D4{1, 0, 0, 0});
}

// Angle in radians between the xyz parts, w being ignored. Neither vector may have zero length,
// because the dot product is divided by both lengths.
double Angle(D4 a, D4 b)
{
    const double d = (a.x * b.x + a.y * b.y + a.z * b.z) /
                     std::sqrt((a.x * a.x + a.y * a.y + a.z * a.z) * (b.x * b.x + b.y * b.y + b.z * b.z));
    // Rounding can push the cosine of nearly parallel vectors just past 1 or -1, where acos
    // returns NaN, so it is clamped first.
    return std::acos(d > 1 ? 1 : (d < -1 ? -1 : d));
}

double Length(D4 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
} // namespace

TEST(TarvoloTwist, ScaleBoneTwistKeepsTheChildAndTheBoneDirection)
{
    Random random(31);
    for (UInt32 type : {0u, 1u, 2u, 3u})
        for (float factor : {0.0f, 0.5f, 1.0f})
            for (int trial = 0; trial < 20; ++trial)
            {
                HumanoidRig rig(0, 40 + trial);
                // The type is set on every axes entry before seeding, since the same degrees of
                // freedom give different rotations under different types.
                for (Axes& a : rig.axes)
                    a.m_Type = type;
                SeedLimbs(random, rig, 0.8f);
                // Odd trials take bone 15 with child 17, even ones bone 1 with child 3, so an arm
                // and a leg are covered.
                const int bone = trial % 2 ? 15 : 1, child = trial % 2 ? 17 : 3;
                const SInt32 b = rig.BoneNode(bone), c = rig.BoneNode(child);
                const D4 childBefore = RelativeRotation(rig, c, b);
                const D4 axisBefore = BoneAxis(rig, b, rig.localX[(size_t)b].q);
                const float4 rotationBefore = rig.localX[(size_t)b].q;
                alignas(16) float4 dofBefore, dofAfter;
                SkeletonGetDoF(dofBefore, rig.skeleton, rig.local, b);
                // The factor goes in x alone. The nines in the other lanes would upset the
                // expected values if the function read its factor from one of them.
                ScaleBoneTwist(rig.human, rig.local, rig.scratch, bone, child, float4(factor, 9, 9, 9));
                SkeletonGetDoF(dofAfter, rig.skeleton, rig.local, b);
                const std::string where = "type " + std::to_string(type) + " factor " + std::to_string(factor);
                // The child's rotation is measured from the bone's parent. When the bone loses
                // twist, the child's own local rotation has to take up the difference for this to
                // hold.
                ASSERT_TRUE(NearRotation(ToF(RelativeRotation(rig, c, b)), childBefore, 1e-5)) << where;
                ASSERT_TRUE(Near4(ToF(BoneAxis(rig, b, rig.localX[(size_t)b].q)), axisBefore, 1e-5)) << where;
                // A factor of 1 must give back the starting rotation. Type 3 is left out of this
                // check, though the two checks above still apply to it.
                if (factor == 1.0f && type != 3)
                {
                    ASSERT_TRUE(NearRotation(rig.localX[(size_t)b].q, FromF(rotationBefore), 1e-5)) << where;
                }
                // Swing then twist: the twist is scaled exactly, the swing kept.
                if (type == 1)
                {
                    // With factor 0.5, a twist of 0.4 in x must read back as 0.2 while y and z
                    // stay as they were.
                    ASSERT_TRUE(Near4(dofAfter, D4{factor * dofBefore.x, dofBefore.y, dofBefore.z, 0}, 2e-5)) << where;
                }
            }
}

TEST(TarvoloTwist, TransferEndTwistKeepsTheEndAndTheMiddleBoneAxis)
{
    Random random(32);
    for (int trial = 0; trial < 50; ++trial)
    {
        HumanoidRig rig(0, 60 + trial);
        SeedLimbs(random, rig, 0.9f);
        // Each trial uses one whole limb: 14, 16, 18 on odd trials and 2, 4, 6 on even ones,
        // ordered upper, middle, end.
        const int middle = trial % 2 ? 16 : 4, end = trial % 2 ? 18 : 6, upper = trial % 2 ? 14 : 2;
        const SInt32 m = rig.BoneNode(middle), e = rig.BoneNode(end), a = rig.BoneNode(upper);
        const D4 endBefore = RelativeRotation(rig, e, m);
        const D4 axisBefore = BoneAxis(rig, m, rig.localX[(size_t)m].q);
        const xform upperBefore = rig.localX[(size_t)a];
        TransferEndTwist(rig.human, rig.local, rig.scratch, middle, end);
        ASSERT_TRUE(NearRotation(ToF(RelativeRotation(rig, e, m)), endBefore, 1e-5)) << trial;
        ASSERT_TRUE(Near4(ToF(BoneAxis(rig, m, rig.localX[(size_t)m].q)), axisBefore, 1e-5)) << trial;
        // Compared exactly rather than within a tolerance: the transfer happens between the middle
        // bone and the end, so the upper bone's transform must not be rewritten at all.
        ASSERT_EQ(rig.localX[(size_t)a], upperBefore) << trial;
    }
    // An end whose rotation relative to the middle bone's parent is its rest one: the middle bone
    // takes its rest rotation, turned back onto its former bone axis.
    HumanoidRig rig(0, 7);
    const SInt32 m = rig.BoneNode(15), e = rig.BoneNode(17);
    SkeletonSetDoF(rig.skeleton, rig.local, float4(0.4f, 0.3f, -0.5f, 0), m);
    const float4 before = rig.localX[(size_t)m].q;
    // The rig's rest rotations are the identity: the end at rest undoes the middle bone's turn.
    rig.localX[(size_t)e].q = ToF(Conj(FromF(before)));
    TransferEndTwist(rig.human, rig.local, rig.scratch, 15, 17);
    const Axes& axes = rig.AxesOf(m);
    // The local rotation at zero degrees of freedom, built from the axes as m_PreQ times the
    // conjugate of m_PostQ.
    const D4 rest = Normalize(QMul(FromF(axes.m_PreQ), Conj(FromF(axes.m_PostQ))));
    // The expected result is the rest rotation followed by the turn that carries its bone axis
    // onto the axis held before the call. The swing is therefore kept while the old twist about
    // the axis is dropped.
    const D4 expected = Normalize(QMul(DFromTo(BoneAxis(rig, m, ToF(rest)), BoneAxis(rig, m, before)), rest));
    EXPECT_TRUE(NearRotation(rig.localX[(size_t)m].q, expected, 1e-5));
    EXPECT_TRUE(NearRotation(ToF(RelativeRotation(rig, e, m)), D4{0, 0, 0, 1}, 1e-5)) << "the end stays at rest";
}

TEST(TarvoloTwist, ThePassRunsTheEightRowsLowerBonesFirst)
{
    Random random(33);
    // The three rigs share seed 3, so they have the same skeleton and axes. Only the order in
    // which the rows are applied may tell their results apart.
    HumanoidRig rig(0, 3), byHand(0, 3), upperFirst(0, 3);
    rig.human.m_ArmTwist = 0.3f;
    rig.human.m_ForeArmTwist = 0.6f;
    rig.human.m_UpperLegTwist = 0.2f;
    rig.human.m_LegTwist = 0.7f;
    SeedLimbs(random, rig, 0.9f);
    for (HumanoidRig* other : {&byHand, &upperFirst})
    {
        other->human.m_ArmTwist = rig.human.m_ArmTwist;
        other->human.m_ForeArmTwist = rig.human.m_ForeArmTwist;
        other->human.m_UpperLegTwist = rig.human.m_UpperLegTwist;
        other->human.m_LegTwist = rig.human.m_LegTwist;
        // The pose is copied after seeding and before any pass runs, so all three start from
        // identical locals.
        other->localX = rig.localX;
    }
    HumanTwistPass(rig.human, rig.local, rig.scratch);
    const Human& h = byHand.human;
    struct Row
    {
        int bone, child;
        float factor;
    };
    // Within each limb the row of the lower bone precedes that of the upper one, for example 15 to
    // 17 before 13 to 15. Bone 15 is the child of the second row, so its local rotation is changed
    // by both rows and the order shows in the result.
    const Row rows[8] = {{15, 17, h.m_ForeArmTwist}, {13, 15, h.m_ArmTwist},      {16, 18, h.m_ForeArmTwist},
                         {14, 16, h.m_ArmTwist},     {3, 5, h.m_LegTwist},        {1, 3, h.m_UpperLegTwist},
                         {4, 6, h.m_LegTwist},       {2, 4, h.m_UpperLegTwist}};
    for (const Row& row : rows)
        ScaleBoneTwist(h, byHand.local, byHand.scratch, row.bone, row.child, float4(row.factor, row.factor, row.factor, row.factor));
    // Swaps the two rows of every limb, running 1 before 0, 3 before 2 and so on, with the same
    // factors.
    for (int i : {1, 0, 3, 2, 5, 4, 7, 6})
        ScaleBoneTwist(h, upperFirst.local, upperFirst.scratch, rows[i].bone, rows[i].child,
                       float4(rows[i].factor, rows[i].factor, rows[i].factor, rows[i].factor));
    // Guards the test itself: if both orders gave the same pose, the equality with byHand would
    // say nothing about the order.
    bool differs = false;
    for (size_t i = 0; i < rig.localX.size(); ++i)
    {
        // Exact equality is expected because the pass and the hand-written rows make the same
        // calls on the same input in the same order.
        EXPECT_EQ(rig.localX[i], byHand.localX[i]) << "node " << i;
        differs = differs || !NearRotation(upperFirst.localX[i].q, FromF(rig.localX[i].q), 1e-5);
    }
    EXPECT_TRUE(differs) << "upper bones first gives another pose";

    // Rows whose bone or child is missing are skipped.
    Human missing = rig.human;
    // Without bone 17 the row 15 to 17 drops out, and without bone 3 so do 3 to 5 and 1 to 3.
    // Bones 1, 3 and 5 must then keep the rotations left by the first pass. Row 13 to 15 still
    // runs, so that arm is not compared.
    missing.m_HumanBoneIndex[17] = -1;
    missing.m_HumanBoneIndex[3] = -1;
    const std::vector<xform> before = rig.localX;
    HumanTwistPass(missing, rig.local, rig.scratch);
    for (int bone : {1, 3, 5})
    {
        EXPECT_EQ(rig.localX[(size_t)rig.BoneNode(bone)].q, before[(size_t)rig.BoneNode(bone)].q) << bone;
    }
}

TEST(TarvoloLimb, StretchLimbOverATableOfRatios)
{
    struct Case
    {
        float stretch, ratio;
        double factor;
    };
    // The factors fit 1 + s * t * t, where t = (ratio - (1 - s)) / (2 * s) is held between 0 and
    // 1. For stretch 0.05 and ratio 1, t is 0.5 and the factor 1.0125; at ratio 0.96, t is 0.1 and
    // the factor 1.0005. From ratio 1.05 upward it stays at 1.05, and a stretch of 0 always gives
    // 1.
    const Case cases[] = {{0.0f, 1.2f, 1.0},   {0.0f, 0.5f, 1.0},   {0.05f, 0.9f, 1.0},   {0.05f, 0.96f, 1.0005},
                          {0.05f, 1.0f, 1.0125}, {0.05f, 1.05f, 1.05}, {0.05f, 2.0f, 1.05}, {0.2f, 0.9f, 1.0125}};
    for (const Case& c : cases)
    {
        HumanoidRig rig;
        // Upper at the origin, middle 0.6 below, end 0.4 further: full length 1.
        rig.globalX[0].t = float4(0, 0, 0, 0);
        rig.globalX[1].t = float4(0, -0.6f, 0, 0);
        rig.globalX[2].t = float4(0, -1.0f, 0, 0);
        // The local translations deliberately disagree with the global positions. The ratio has to
        // come from the globals, while the locals are merely multiplied by the factor.
        rig.localX[1].t = float4(0.1f, -0.6f, 0.2f, 0.5f);
        rig.localX[2].t = float4(-0.3f, 0.4f, 0.0f, 1.0f);
        const std::vector<xform> before = rig.localX;
        // The upper joint is at the origin and the limb's full length is 1, so a goal at z = ratio
        // lies at exactly that multiple of the length.
        StretchLimb(nullptr, 0, 1, 2, float4(0, 0, c.ratio, 0), float4(c.stretch, 0, 0, 0), rig.local, rig.global);
        for (int n : {1, 2})
        {
            EXPECT_TRUE(Near4(rig.localX[(size_t)n].t, c.factor * FromF(before[(size_t)n].t), 1e-6))
                << "stretch " << c.stretch << " ratio " << c.ratio;
        }
        EXPECT_EQ(rig.localX[0], before[0]);
    }
}

TEST(TarvoloLimb, SolveLimbIKReachesSeededGoals)
{
    Random random(34);
    for (int trial = 0; trial < 200; ++trial)
    {
        HumanoidRig rig(0, 100 + trial);
        SeedLimbs(random, rig, 0.6f);
        const bool arm = trial % 2;
        const SInt32 a = rig.BoneNode(arm ? 14 : 1), b = rig.BoneNode(arm ? 16 : 3), c = rig.BoneNode(arm ? 18 : 5);
        SkeletonPoseLocalToGlobal(rig.skeleton, rig.local, rig.global);
        // The bone lengths come from the local translations of the middle and end nodes, which
        // solving leaves alone.
        const double la = Length(FromF(rig.localX[(size_t)b].t)), lb = Length(FromF(rig.localX[(size_t)c].t));
        // A reachable goal: between |la - lb| and la + lb from the upper joint.
        D4 dir = FromF(random.Vector(-1, 1));
        dir = (1.0 / Length(dir)) * D4{dir.x, dir.y, dir.z, 0};
        // With lengths 0.4 and 0.3 and a fraction of 0.5, the distance is 0.1 + 0.5 * 0.6 = 0.4.
        // Fractions from 0.1 to 0.95 keep the goal away from the fully folded and fully straight
        // limb.
        const double ld = std::fabs(la - lb) + random.Uniform(0.1f, 0.95f) * (la + lb - std::fabs(la - lb));
        xform goal;
        goal.t = ToF(FromF(rig.globalX[(size_t)a].t) + ld * dir);
        goal.t.w = 0;
        SolveLimbIK(rig.skeleton, a, b, c, goal, 1.0f, rig.local, rig.global);
        // The globals are rebuilt from the solved locals, so the checks do not depend on what the
        // solver left in rig.globalX.
        const std::vector<DX> g = rig.Globals(rig.localX);
        // The w lane is taken from the result itself, so only the position is compared.
        ASSERT_TRUE(Near4(ToF(g[(size_t)c].t), D4{goal.t.x, goal.t.y, goal.t.z, g[(size_t)c].t.w}, 1e-4)) << trial;
        const D4 u = g[(size_t)b].t - g[(size_t)a].t, v = g[(size_t)c].t - g[(size_t)b].t;
        // The law of cosines gives the angle at the middle joint; lengths 3 and 4 with a goal 5
        // away would give a right angle. Angle(u, v) measures the bend away from straight, hence
        // the subtraction from pi below.
        const double interior = std::acos((la * la + lb * lb - ld * ld) / (2 * la * lb));
        ASSERT_NEAR(M_PI - Angle(u, v), interior, 1e-4) << trial;
    }
}

TEST(TarvoloLimb, SolveLimbIKWeightsAndFarGoals)
{
    Random random(35);
    for (int trial = 0; trial < 50; ++trial)
    {
        // Trial 0 pins the weight at exactly 0, where the solver has to leave both joints as they
        // were.
        const float w = trial == 0 ? 0.0f : random.Uniform(0.05f, 0.95f);
        HumanoidRig rig(0, 200 + trial), full(0, 200 + trial);
        SeedLimbs(random, rig, 0.6f);
        full.localX = rig.localX;
        const SInt32 a = rig.BoneNode(13), b = rig.BoneNode(15), c = rig.BoneNode(17);
        SkeletonPoseLocalToGlobal(rig.skeleton, rig.local, rig.global);
        full.globalX = rig.globalX;
        xform goal;
        goal.t = ToF(FromF(rig.globalX[(size_t)a].t) + D4{-0.2, -0.3, 0.15, 0});
        const float4 a0 = rig.localX[(size_t)a].q, b0 = rig.localX[(size_t)b].q;
        // The twin rig starts from the same pose and is solved at weight 1, which supplies the
        // full middle rotation that the partial result is blended toward.
        SolveLimbIK(full.skeleton, a, b, c, goal, 1.0f, full.local, full.global);
        SolveLimbIK(rig.skeleton, a, b, c, goal, w, rig.local, rig.global);
        if (w == 0.0f)
        {
            EXPECT_TRUE(NearRotation(rig.localX[(size_t)a].q, FromF(a0), 1e-5));
            EXPECT_TRUE(NearRotation(rig.localX[(size_t)b].q, FromF(b0), 1e-5));
            continue;
        }
        // The middle bone: B0 + w (B - B0), B the full solution's (aligned with B0 at weight 1).
        const D4 middle = Normalize(FromF(b0) + w * (FromF(full.localX[(size_t)b].q) - FromF(b0)));
        ASSERT_TRUE(Near4(rig.localX[(size_t)b].q, middle, 1e-5)) << trial;
        // The upper bone: aimed with that middle bone, then blended back by (1 - w)^4.
        std::vector<xform> aimed = rig.localX;
        // Puts the original upper rotation back beside the blended middle one, which is the pose
        // from which the upper bone's aim is worked out.
        aimed[(size_t)a].q = a0;
        const std::vector<DX> g = rig.Globals(aimed);
        // The turn that brings the end's direction from the upper joint onto the goal's. It is
        // applied to the upper bone's global rotation and then taken back into the parent's space.
        const D4 r2 = DFromTo(g[(size_t)c].t - g[(size_t)a].t, FromF(goal.t) - g[(size_t)a].t);
        const D4 upperGlobal = Normalize(QMul(r2, g[(size_t)a].q));
        const D4 aim = Normalize(QMul(Conj(g[(size_t)rig.nodes[(size_t)a].m_ParentId].q), upperGlobal));
        // At weight 0.5 this is 0.0625, so little of the original upper rotation is left.
        const double f = std::pow(1.0 - w, 4);
        // q and -q are the same rotation, so the start is negated when its dot product with the
        // aim is negative. Otherwise the linear blend would go the long way round.
        const D4 s0 = Dot(FromF(a0), aim) < 0 ? -1.0 * FromF(a0) : FromF(a0);
        ASSERT_TRUE(Near4(rig.localX[(size_t)a].q, Normalize(aim + f * (s0 - aim)), 1e-5)) << trial;
    }
    // Beyond reach: the limb aims at the goal.
    for (int trial = 0; trial < 50; ++trial)
    {
        HumanoidRig rig(0, 300 + trial);
        SeedLimbs(random, rig, 0.6f);
        const SInt32 a = rig.BoneNode(2), b = rig.BoneNode(4), c = rig.BoneNode(6);
        SkeletonPoseLocalToGlobal(rig.skeleton, rig.local, rig.global);
        D4 dir = FromF(random.Vector(-1, 1));
        xform goal;
        // The goal is placed 3 units from the upper joint. The end cannot get there, so only its
        // direction is checked below.
        goal.t = ToF(FromF(rig.globalX[(size_t)a].t) + (3.0 / Length(dir)) * D4{dir.x, dir.y, dir.z, 0});
        SolveLimbIK(rig.skeleton, a, b, c, goal, 1.0f, rig.local, rig.global);
        const std::vector<DX> g = rig.Globals(rig.localX);
        ASSERT_LT(Angle(g[(size_t)c].t - g[(size_t)a].t, FromF(goal.t) - g[(size_t)a].t), 1e-4) << trial;
    }
}

TEST(TarvoloLimb, AStraightLimbBendsTowardItsLargerRange)
{
    struct Case
    {
        float min, max, sign;
        double expectedSign;
    };
    // The expected side follows the larger limit alone: positive for -1.0 to 1.4, negative for
    // -1.4 to 1.0. Each range is tried with both values of m_Sgn.z, which must not change the
    // outcome.
    const Case cases[] = {{-1.0f, 1.4f, 1.0f, 1.0}, {-1.4f, 1.0f, 1.0f, -1.0}, {-1.0f, 1.4f, -1.0f, 1.0},
                          {-1.4f, 1.0f, -1.0f, -1.0}};
    for (const Case& k : cases)
    {
        HumanoidRig rig;
        const SInt32 a = rig.BoneNode(14), b = rig.BoneNode(16), c = rig.BoneNode(18);
        // A straight arm along +x.
        rig.localX[(size_t)b].t = float4(0.28f, 0, 0, 0);
        // Straight bones of 0.28 and 0.25 with a goal 0.4 away need a bend of about 82 degrees.
        // The positions alone define no plane to bend in, because all three joints are on one
        // line.
        rig.localX[(size_t)c].t = float4(0.25f, 0, 0, 0);
        Axes& axes = rig.axes[(size_t)rig.nodes[(size_t)b].m_AxesId];
        axes.m_PostQ = axes.m_PreQ = float4(0, 0, 0, 1);
        axes.m_Limit.m_Min.z = k.min;
        axes.m_Limit.m_Max.z = k.max;
        axes.m_Sgn.z = k.sign;
        SkeletonPoseLocalToGlobal(rig.skeleton, rig.local, rig.global);
        xform goal;
        goal.t = ToF(FromF(rig.globalX[(size_t)a].t) + D4{0.4, 0, 0, 0});
        SolveLimbIK(rig.skeleton, a, b, c, goal, 1.0f, rig.local, rig.global);
        for (const xform& x : rig.localX)
        {
            // Normalizing the zero cross product of a straight limb would produce NaN, so every
            // rotation is checked before the pose is used.
            ASSERT_TRUE(std::isfinite(x.q.x) && std::isfinite(x.q.y) && std::isfinite(x.q.z) && std::isfinite(x.q.w));
        }
        const std::vector<DX> g = rig.Globals(rig.localX);
        EXPECT_TRUE(Near4(ToF(g[(size_t)c].t), D4{goal.t.x, goal.t.y, goal.t.z, g[(size_t)c].t.w}, 1e-4));
        alignas(16) float4 m;
        SkeletonGetDoF(m, rig.skeleton, rig.local, b);
        EXPECT_GT(m.z * k.expectedSign, 0.1) << "min " << k.min << " max " << k.max << " sign " << k.sign;
    }
}

TEST(TarvoloLimb, ApplyGoalRotationSetsTheEndAndKeepsTheLimb)
{
    Random random(36);
    for (int trial = 0; trial < 50; ++trial)
    {
        HumanoidRig rig(0, 400 + trial);
        SeedLimbs(random, rig, 0.7f);
        SkeletonPoseLocalToGlobal(rig.skeleton, rig.local, rig.global);
        const int goal = trial % 4;
        // The returned array holds the end bone first, then the upper and the middle one.
        const SInt32* limb = GetGoalLimbBones(goal);
        const SInt32 e = rig.BoneNode(limb[0]), a = rig.BoneNode(limb[1]), m = rig.BoneNode(limb[2]);
        const xform upperBefore = rig.localX[(size_t)a];
        const D4 axisBefore = BoneAxis(rig, m, rig.localX[(size_t)m].q);
        const float4 r = random.UnitQuaternion();
        ApplyGoalRotation(rig.human, r, goal, rig.local, rig.global, rig.scratch);
        const std::vector<DX> g = rig.Globals(rig.localX);
        // The end must reach the requested rotation in global space although the upper bone stays
        // exactly as it was and the middle bone may only turn about its own axis.
        ASSERT_TRUE(NearRotation(ToF(g[(size_t)e].q), FromF(r), 1e-5)) << trial;
        ASSERT_EQ(rig.localX[(size_t)a], upperBefore) << trial;
        ASSERT_TRUE(Near4(ToF(BoneAxis(rig, m, rig.localX[(size_t)m].q)), axisBefore, 1e-5)) << trial;
    }
}
