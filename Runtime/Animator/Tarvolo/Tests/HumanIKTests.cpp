// The look-at and goal IK pass on the tests' humanoid, with and without eyes, neck and chest: the
// head and the eyes aimed at seeded targets, the clamp's cone, the body and head weights, missing
// bones, and the goals' weights clamped where the pass clamps them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animator/Tarvolo/Tests/HumanoidTestRig.h"

using namespace tarvolo;
using namespace tarvolo::reference;
using namespace tarvolo::testdata;

namespace
{
// Gives the angle in radians between two directions, ignoring lane w; neither needs unit length,
// since the dot product is divided by both lengths. A zero vector gives 0/0, and the NaN then
// fails every ASSERT_LT it reaches.
double Angle(D4 a, D4 b)
{
    const double d = (a.x * b.x + a.y * b.y + a.z * b.z) /
                     std::sqrt((a.x * a.x + a.y * a.y + a.z * a.z) * (b.x * b.x + b.y * b.y + b.z * b.z));
    // Rounding can push the cosine of two parallel vectors just past 1, where acos returns NaN and
    // would fail a correct pose.
    return std::acos(d > 1 ? 1 : (d < -1 ? -1 : d));
}

// The global rotation q is passed in rather than read from the rig, so the same helper serves the
// rig's own globals and the double-precision ones a reference works on.
D4 FrameOf(const HumanoidRig& rig, SInt32 node, D4 q)
{
    return Normalize(QMul(q, FromF(rig.AxesOf(node).m_PostQ)));
}

// The eye point of the head's global: the eyes' mean reference offset, or the head itself.
D4 EyePoint(const HumanoidRig& rig, const DX& head)
{
    // Bones 21 and 22 are the eyes. With one of them missing there is no mean to take, so the
    // head's own position stands in.
    const SInt32 l = rig.BoneNode(21), r = rig.BoneNode(22);
    if (l < 0 || r < 0)
        return head.t;
    // The offsets come from the reference pose, not the current one, so turning an eye does not
    // move this point. The mean is scaled by the head's scale, then rotated, then added to its
    // position.
    const D4 m = 0.5 * (FromF(rig.reference[(size_t)l].t) + FromF(rig.reference[(size_t)r].t));
    return head.t + Rotate(head.q, Mul(head.s, m));
}

// The head looks along -Y of its frame. ClampedTarget and RefLookAt build their forward vectors on
// the same convention, so the three must change together.
D4 HeadFacing(const HumanoidRig& rig, const std::vector<DX>& g)
{
    const SInt32 head = rig.BoneNode(10);
    return Rotate(FrameOf(rig, head, g[(size_t)head].q), D4{0, -1, 0, 0});
}

// Turns each bone the rig has by a random amount and refreshes the globals, which HumanIKPass
// takes along with the locals. The loop starts at 1, so the hips keep their pose. A missing bone
// draws no random vector, so rigs with different flags get different poses from one seed.
void SeedPose(Random& random, HumanoidRig& rig, float spread)
{
    for (int bone = 1; bone < kHumanBoneCount; ++bone)
        if (rig.BoneNode(bone) >= 0)
            SkeletonSetDoF(rig.skeleton, rig.local, random.Vector(-spread, spread), rig.BoneNode(bone));
    SkeletonPoseLocalToGlobal(rig.skeleton, rig.local, rig.global);
}

// The step-1 clamp worked in double.
D4 ClampedTarget(D4 x, D4 e, D4 facingFrame, double c)
{
    const D4 toTarget = x - e;
    const double d = std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z);
    // The forward vector is given the target's distance d, so that rotating it yields a point
    // beside the target rather than a bare direction.
    const D4 v = Rotate(facingFrame, D4{0, -d, 0, 0});
    D4 q = DFromTo(v, toTarget);
    // q and -q are the same rotation. Choosing w >= 0 makes w the cosine of half the angle, which
    // is what the comparison with k0 needs.
    if (q.w < 0)
        q = -1.0 * q;
    // The cone's half-angle is (1 - c) * 180 degrees, and k0 is the cosine of half of that. At c =
    // 0.5 the limit is 90 degrees and k0 = 0.7071; at c = 1 k0 is 1, so any target off the axis is
    // drawn in.
    const double k0 = std::cos((1 - c) * 180 * 0.017453292 * 0.5);
    if (k0 > q.w)
    {
        // The further outside the cone, the stronger the pull. With c = 0.5 and a target 120
        // degrees off, q.w = 0.5 and k = 0.293, so w becomes 0.793 and the vector part shrinks
        // from 0.866 to 0.612. The target lands about 75 degrees off, inside the cone and not on
        // its edge.
        const double k = (k0 - q.w) / k0;
        q = D4{q.x * (1 - k), q.y * (1 - k), q.z * (1 - k), k0 + (1 - k0) * k};
    }
    // rotate as written, for a quaternion that need not be unit.
    const D4 qv{q.x, q.y, q.z, 0};
    // The shortened q is no longer of unit length, so the result may also lie at a distance other
    // than d.
    const double dotqv = q.x * v.x + q.y * v.y + q.z * v.z;
    const D4 cross{q.y * v.z - q.z * v.y, q.z * v.x - q.x * v.z, q.x * v.y - q.y * v.x, 0};
    const D4 r = (2 * dotqv) * qv + (2 * q.w * q.w - 1) * D4{v.x, v.y, v.z, 0} + (2 * q.w) * cross;
    return e + r;
}
} // namespace

// At full head weight the facing must meet the target exactly, whatever the body weight and
// whichever optional bones are missing.
TEST(TarvoloHumanIK, HeadWeightAimsTheHeadFromTheEyePoint)
{
    for (unsigned flags : {0u, (unsigned)kNoEyes, (unsigned)kNoNeck, (unsigned)kNoChest, (unsigned)(kNoNeck | kNoChest | kNoEyes)})
        for (float body : {0.0f, 1.0f})
        {
            // Reseeding here gives both body weights the same poses and targets for a given set of
            // flags.
            Random random(41 + flags);
            for (int trial = 0; trial < 30; ++trial)
            {
                HumanoidRig rig(flags, 500 + trial);
                SeedPose(random, rig, 0.15f);
                const SInt32 head = rig.BoneNode(10);
                const D4 headT = FromF(rig.globalX[(size_t)head].t);
                const D4 target = headT + D4{random.Uniform(-1.5f, 1.5f), random.Uniform(-1.0f, 1.0f),
                                             random.Uniform(1.0f, 3.0f), 0};
                HumanPose pose;
                pose.m_LookAtPosition = ToF(target);
                // The lanes of the look-at weight are clamp, body, head and eyes, in that order.
                pose.m_LookAtWeight = float4(0, body, 1, 0);
                HumanIKPass(rig.human, pose, rig.local, rig.global, rig.scratch);
                // The globals are rebuilt in double from the locals the pass wrote, so the check
                // judges the resulting pose and not the pass's own globals. The eye point is taken
                // after the pass too, because turning the head moves it.
                const std::vector<DX> g = rig.Globals(rig.localX);
                const D4 eye = EyePoint(rig, g[(size_t)head]);
                ASSERT_LT(Angle(HeadFacing(rig, g), target - eye), 1e-4)
                    << "flags " << flags << " body " << body << " trial " << trial;
            }
        }
}

TEST(TarvoloHumanIK, EyesWeightAimsEachEyeAndLeavesTheHead)
{
    Random random(42);
    for (int trial = 0; trial < 30; ++trial)
    {
        HumanoidRig rig(0, 600 + trial);
        SeedPose(random, rig, 0.15f);
        const std::vector<xform> before = rig.localX;
        const D4 target = FromF(rig.globalX[(size_t)rig.BoneNode(10)].t) +
                          D4{random.Uniform(-1.0f, 1.0f), random.Uniform(-0.5f, 0.5f), random.Uniform(1.0f, 3.0f), 0};
        HumanPose pose;
        pose.m_LookAtPosition = ToF(target);
        pose.m_LookAtWeight = float4(0, 0, 0, 1);
        HumanIKPass(rig.human, pose, rig.local, rig.global, rig.scratch);
        const std::vector<DX> g = rig.Globals(rig.localX);
        for (int bone : {21, 22})
        {
            const SInt32 n = rig.BoneNode(bone);
            // An eye looks along +X of its frame, unlike the head with its -Y.
            const D4 axis = Rotate(FrameOf(rig, n, g[(size_t)n].q), D4{1, 0, 0, 0});
            // Each eye is measured from its own position, so the two sight lines converge on the
            // target instead of running parallel.
            ASSERT_LT(Angle(axis, target - g[(size_t)n].t), 1e-4) << trial;
        }
        // With the eyes' weight alone, every other node's local transform must compare equal to
        // its value before the pass.
        for (size_t i = 0; i < before.size(); ++i)
            if ((SInt32)i != rig.BoneNode(21) && (SInt32)i != rig.BoneNode(22))
            {
                ASSERT_EQ(rig.localX[i], before[i]) << "node " << i;
            }
    }
}

TEST(TarvoloHumanIK, ClampWeightDrawsTheTargetIntoTheCone)
{
    Random random(43);
    for (float clamp : {0.0f, 0.5f, 1.0f, 0.8f})
        for (int trial = 0; trial < 20; ++trial)
        {
            HumanoidRig rig(kNoNeck, 700 + trial);
            SeedPose(random, rig, 0.1f);
            const SInt32 head = rig.BoneNode(10);
            const std::vector<DX> start = rig.Globals(rig.localX);
            const D4 eye = EyePoint(rig, start[(size_t)head]);
            // Targets all round, some behind the head.
            const D4 target = eye + D4{random.Uniform(-2.0f, 2.0f), random.Uniform(-0.5f, 0.5f), random.Uniform(-2.0f, 2.0f), 0};
            // The expected point comes from the starting pose, since the clamp is settled before
            // any bone turns. Deriving it from the posed head afterwards would measure a different
            // cone.
            const D4 clamped = ClampedTarget(target, eye, FrameOf(rig, head, start[(size_t)head].q), clamp);
            HumanPose pose;
            pose.m_LookAtPosition = ToF(target);
            pose.m_LookAtWeight = float4(clamp, 0, 1, 0);
            HumanIKPass(rig.human, pose, rig.local, rig.global, rig.scratch);
            const std::vector<DX> g = rig.Globals(rig.localX);
            // Only targets the head can turn to in three steps (within 100 degrees of its facing).
            if (Angle(HeadFacing(rig, start), clamped - eye) > 1.75)
                continue;
            ASSERT_LT(Angle(HeadFacing(rig, g), clamped - EyePoint(rig, g[(size_t)head])), 2e-4)
                << "clamp " << clamp << " trial " << trial;
            if (clamp == 1.0f)
            {
                // Clamp 1 pulls the target towards the facing but not onto it: a target 90 degrees
                // off ends 45 degrees off. The check therefore asks only that it is no further
                // away than before, with 1e-9 for rounding.
                ASSERT_LT(Angle(HeadFacing(rig, start), clamped - eye), Angle(HeadFacing(rig, start), target - eye) + 1e-9);
            }
        }
}

TEST(TarvoloHumanIK, GoalsAreReachedAndTheirWeightsClampedWhereThePassClamps)
{
    Random random(44);
    for (int trial = 0; trial < 40; ++trial)
    {
        // Both rigs share a seed and so start alike. Only rig is posed at random, and its locals
        // and globals are copied over so that the manual run begins from the same state.
        HumanoidRig rig(0, 800 + trial), manual(0, 800 + trial);
        SeedPose(random, rig, 0.4f);
        manual.localX = rig.localX;
        manual.globalX = rig.globalX;
        const int k = trial % 4;
        const SInt32* limb = GetGoalLimbBones(k);
        // The limb table lists the end first, then the limb's upper bone a and its middle bone b.
        const SInt32 e = rig.BoneNode(limb[0]), a = rig.BoneNode(limb[1]), b = rig.BoneNode(limb[2]);
        HumanPose pose;
        HumanGoal& goal = pose.m_GoalArray[k];
        goal.m_X.t = ToF(FromF(rig.globalX[(size_t)a].t) + D4{random.Uniform(-0.3f, 0.3f), -0.35, random.Uniform(-0.3f, 0.3f), 0});
        // The sum above carries lane w over from the bone's global translation, so it is cleared
        // before the goal is used.
        goal.m_X.t.w = 0;
        goal.m_X.q = random.UnitQuaternion();
        // The second half of the trials goes above 1 to show where the pass clamps the weight and
        // where it does not. Trial counts modulo 3 and 4 together give each limb runs with and
        // without a rotation weight.
        goal.m_WeightT = trial < 20 ? 1.0f : 1.5f;
        goal.m_WeightR = trial % 3 == 0 ? 1.0f : 0.0f;
        HumanIKPass(rig.human, pose, rig.local, rig.global, rig.scratch);
        if (goal.m_WeightR == 0.0f)
        {
            // The pass by hand: target and stretch at weight 1, the solver with the weight as given.
            const SInt32 hips = manual.BoneNode(0);
            // The order matters: the chain's globals are refreshed from the hips down for the
            // stretch, and again from a down before the solver, which must see the stretched limb.
            SkeletonPoseComputeGlobal(manual.skeleton, manual.local, manual.global, e, hips);
            alignas(16) float4 stretch(k < 2 ? manual.human.m_LegStretch : manual.human.m_ArmStretch, 0, 0, 0);
            StretchLimb(nullptr, a, b, e, goal.m_X.t, stretch, manual.local, manual.global);
            SkeletonPoseComputeGlobal(manual.skeleton, manual.local, manual.global, e, a);
            SolveLimbIK(manual.skeleton, a, b, e, goal.m_X, goal.m_WeightT, manual.local, manual.global);
            for (size_t i = 0; i < rig.localX.size(); ++i)
            {
                // The comparison is bit for bit, so the pass has to make the same calls with the
                // same inputs; a result that is merely close fails.
                ASSERT_EQ(std::memcmp(&rig.localX[i], &manual.localX[i], sizeof(xform)), 0) << "node " << i << " trial " << trial;
            }
        }
        const std::vector<DX> g = rig.Globals(rig.localX);
        if (goal.m_WeightT == 1.0f)
        {
            // Lane w of the expected value is copied from the actual one, so this compares x, y
            // and z only. It is limited to weight 1 because 1.5 does not aim to land on the goal.
            ASSERT_TRUE(Near4(ToF(g[(size_t)e].t), D4{goal.m_X.t.x, goal.m_X.t.y, goal.m_X.t.z, g[(size_t)e].t.w}, 1e-4))
                << trial;
        }
        if (goal.m_WeightR == 1.0f)
        {
            // A goal's rotation describes the end bone's frame, including m_PostQ, and not the
            // node's raw global rotation.
            ASSERT_TRUE(NearRotation(ToF(FrameOf(rig, e, g[(size_t)e].q)), FromF(goal.m_X.q), 1e-5)) << trial;
        }
    }
    // Both weights 0: nothing moves; a pose without any weight changes nothing.
    HumanoidRig rig(0, 9);
    SeedPose(random, rig, 0.4f);
    const std::vector<xform> before = rig.localX;
    HumanPose pose;
    pose.m_GoalArray[2].m_X.t = float4(5, 5, 5, 0);
    pose.m_LookAtPosition = float4(0, 2, 3, 0);
    HumanIKPass(rig.human, pose, rig.local, rig.global, rig.scratch);
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(rig.localX[i], before[i]);
    }
}

TEST(TarvoloHumanIK, PhasesWithoutTheirBonesAreSkipped)
{
    HumanoidRig rig(0, 10);
    Random random(45);
    SeedPose(random, rig, 0.3f);
    const std::vector<xform> before = rig.localX;
    HumanPose pose;
    pose.m_LookAtPosition = float4(0, 2, 3, 0);
    pose.m_LookAtWeight = float4(0.5f, 1, 1, 0);
    Human headless = rig.human;
    // Only the copied Human loses its bones; the skeleton keeps all its nodes. The body weight is
    // 1 here, so this also shows that the spine and chest stay still when there is no head to aim.
    headless.m_HumanBoneIndex[10] = -1;
    headless.m_HumanBoneIndex[21] = headless.m_HumanBoneIndex[22] = -1;
    HumanIKPass(headless, pose, rig.local, rig.global, rig.scratch);
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(rig.localX[i], before[i]) << "node " << i;
    }
    pose.m_LookAtWeight = float4(0, 0, 0, 0);
    pose.m_GoalArray[0].m_WeightT = 1.0f;
    // This copy is made from the rig's own Human, so the head is back and only the hips are
    // missing. The earlier pass changed nothing, so before still describes the starting pose.
    Human hipless = rig.human;
    hipless.m_HumanBoneIndex[0] = -1;
    HumanIKPass(hipless, pose, rig.local, rig.global, rig.scratch);
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(rig.localX[i], before[i]) << "node " << i;
    }
}

namespace
{
// Returns the global rotation that swings the gaze about pivot towards target. The gaze end is a
// point at the target's distance from the eye, along minus axis of the frame. When pivot and eye
// differ, one turn brings the gaze close but not exactly on target, which is why the head repeats
// it.
D4 RefLookAt(D4 pivot, D4 eye, D4 frame, D4 axis, D4 target, double w)
{
    const D4 toTarget = target - eye;
    const double d = std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z);
    const D4 u = eye - Rotate(frame, d * axis) - pivot;
    const D4 r = DFromTo(u, target - pivot);
    // Scaling the vector part and normalising is not a linear share of the angle: half weight on a
    // 90 degree turn gives about 53 degrees. Weight 0 gives the identity and weight 1 the full
    // turn.
    return Normalize(D4{w * r.x, w * r.y, w * r.z, r.w});
}
} // namespace

TEST(TarvoloHumanIK, HeadPhaseMatchesTheReferenceStepByStep)
{
    Random random(46);
    for (unsigned flags : {0u, (unsigned)kNoNeck})
        for (float h : {0.3f, 0.7f, 1.0f})
            for (int trial = 0; trial < 10; ++trial)
            {
                HumanoidRig rig(flags, 900 + trial);
                SeedPose(random, rig, 0.2f);
                const SInt32 head = rig.BoneNode(10), neck = rig.BoneNode(9);
                // The target is as near as 0.3 units, where the distance between pivot and eye
                // point has a strong effect on the turn.
                const D4 target = FromF(rig.globalX[(size_t)head].t) +
                                  D4{random.Uniform(-0.5f, 0.5f), random.Uniform(-0.3f, 0.3f), random.Uniform(0.3f, 0.6f), 0};
                // The reference: the neck with half the weight, then three head turns with h^2 whose
                // first sees the head where it was before the neck turned.
                std::vector<xform> l = rig.localX;
                std::vector<DX> g = rig.Globals(l);
                // Takes the parent's global rotation off the node's own, both read from g as it
                // stands at the time of the call.
                auto localOf = [&](SInt32 n) {
                    return Normalize(QMul(Conj(g[(size_t)rig.nodes[(size_t)n].m_ParentId].q), g[(size_t)n].q));
                };
                const D4 up{0, 1, 0, 0};
                D4 neckLocal{}, headLocal{};
                if (neck >= 0)
                {
                    const D4 r = RefLookAt(g[(size_t)neck].t, EyePoint(rig, g[(size_t)head]), FrameOf(rig, head, g[(size_t)head].q),
                                           up, target, 0.5 * h);
                    // Only the neck's rotation is updated in g. The head's entry is deliberately
                    // left stale for the first turn below.
                    g[(size_t)neck].q = Normalize(QMul(r, g[(size_t)neck].q));
                    neckLocal = localOf(neck);
                }
                const SInt32 parent = rig.nodes[(size_t)head].m_ParentId;
                for (int i = 0; i < 3; ++i)
                {
                    const D4 r = RefLookAt(g[(size_t)head].t, EyePoint(rig, g[(size_t)head]),
                                           FrameOf(rig, head, g[(size_t)head].q), up, target, (double)h * h);
                    g[(size_t)head].q = Normalize(QMul(r, g[(size_t)head].q));
                    headLocal = localOf(head);
                    DX lx = FromX(l[(size_t)head]);
                    lx.q = headLocal;
                    // Rebuilding the head from its parent picks up the turned neck and keeps the
                    // local translation and scale, so the second and third turns start from a
                    // current head.
                    g[(size_t)head] = XMul(g[(size_t)parent], lx);
                }
                HumanPose pose;
                pose.m_LookAtPosition = ToF(target);
                pose.m_LookAtWeight = float4(0, 0, h, 0);
                HumanIKPass(rig.human, pose, rig.local, rig.global, rig.scratch);
                ASSERT_TRUE(NearRotation(rig.localX[(size_t)head].q, headLocal, 1e-5)) << "h " << h << " trial " << trial;
                if (neck >= 0)
                {
                    ASSERT_TRUE(NearRotation(rig.localX[(size_t)neck].q, neckLocal, 1e-5)) << "h " << h << " trial " << trial;
                }
            }
}

TEST(TarvoloHumanIK, BodyPhaseMatchesTheReferenceStepByStep)
{
    Random random(47);
    for (unsigned flags : {0u, (unsigned)kNoChest})
        for (float b : {0.4f, 1.0f})
            for (int trial = 0; trial < 10; ++trial)
            {
                HumanoidRig rig(flags, 950 + trial);
                SeedPose(random, rig, 0.2f);
                const SInt32 spine = rig.BoneNode(7), chest = rig.BoneNode(8), head = rig.BoneNode(10);
                const D4 target = FromF(rig.globalX[(size_t)head].t) +
                                  D4{random.Uniform(-1.0f, 1.0f), random.Uniform(-0.5f, 0.5f), random.Uniform(1.0f, 2.0f), 0};
                // The reference: the spine with half the weight when a chest follows, then the chest
                // with the full weight toward the target as the head sees it after the spine's turn.
                std::vector<xform> l = rig.localX;
                const D4 up{0, 1, 0, 0};
                // Unlike the head's reference, this rebuilds all globals from the locals on each
                // call, so the chest's turn sees the spine already turned. The gaze starts at the
                // head's position here, not at the eye point.
                auto turn = [&](SInt32 pivot, double weight) {
                    std::vector<DX> g = rig.Globals(l);
                    const D4 r = RefLookAt(g[(size_t)pivot].t, g[(size_t)head].t, FrameOf(rig, head, g[(size_t)head].q), up,
                                           target, weight);
                    const D4 global = Normalize(QMul(r, g[(size_t)pivot].q));
                    l[(size_t)pivot].q =
                        ToF(Normalize(QMul(Conj(g[(size_t)rig.nodes[(size_t)pivot].m_ParentId].q), global)));
                };
                // With b = 0.4 the spine turns at 0.2 and the chest at 0.4; without a chest the
                // spine takes the whole 0.4.
                turn(spine, chest >= 0 ? 0.5 * b : b);
                if (chest >= 0)
                    turn(chest, b);
                HumanPose pose;
                pose.m_LookAtPosition = ToF(target);
                pose.m_LookAtWeight = float4(0, b, 0, 0);
                HumanIKPass(rig.human, pose, rig.local, rig.global, rig.scratch);
                ASSERT_TRUE(NearRotation(rig.localX[(size_t)spine].q, FromF(l[(size_t)spine].q), 1e-5)) << "b " << b << " trial " << trial;
                if (chest >= 0)
                {
                    ASSERT_TRUE(NearRotation(rig.localX[(size_t)chest].q, FromF(l[(size_t)chest].q), 1e-5)) << "b " << b << " trial " << trial;
                }
            }
}
