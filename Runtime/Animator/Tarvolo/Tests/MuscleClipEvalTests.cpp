// Muscle clip evaluation against the tests' own double-precision working of its steps, over a table
// of clips the test writes (own or derived motion; loop, loop blend, reverse and mirror; offsets,
// level and baking; height from feet; every target index at several target times), and its worked
// edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/Tests/DenseMuscleClip.h"

using namespace tarvolo;
using namespace tarvolo::reference;
using namespace tarvolo::testdata;

namespace
{
// Curves: 0-6 motion, 7-13 root, 14-41 the four goals, 42-47 six body muscles (channels 42 + 5k),
// 48-49 two finger muscles of each hand.
constexpr UInt32 kCurves = 52;

// A random clip for comparing the evaluation with Reference. The constructor fills the curves
// first and the constants after, all from the caller's random sequence, so moving or adding a draw
// changes this clip and those built after it.
struct TestClip
{
    DenseMuscleClip m;
    // The motion curves are drawn whether ownMotion is set or not. Without it only their channels
    // become -1, so the number of draws stays the same and the evaluation has to derive the motion
    // from the root.
    TestClip(Random& random, bool ownMotion) : m(kCurves, Frames(random), 2.0f)
    {
        ClipMuscleConstant& c = *m.constant;
        for (int k = 0; k < 42; ++k)
            c.m_IndexArray[k] = (k < 7 && !ownMotion) ? -1 : k;
        // Channels 42, 47, 52 up to 67 get a curve, which is body muscles 0, 5, 10 up to 25.
        // Finger channels are based at 94 for the left hand and 114 for the right, so 94 + 3 is
        // left finger muscle 3.
        for (int k = 0; k < 6; ++k)
            c.m_IndexArray[42 + 5 * k] = 42 + k;
        c.m_IndexArray[94 + 3] = 48;
        c.m_IndexArray[94 + 17] = 49;
        c.m_IndexArray[114 + 3] = 50;
        c.m_IndexArray[114 + 9] = 51;
        c.m_StartTime = 0.25f;
        c.m_StopTime = 2.25f;
        HumanPose& d = c.m_DeltaPose;
        d.m_RootX = random.Xform(0.5f);
        // Scales away from 1 make a step that drops a scale, or multiplies by it where it should
        // divide, show up as a mismatch.
        d.m_RootX.s = random.Vector(0.8f, 1.25f);
        for (HumanGoal& g : d.m_GoalArray)
        {
            g.m_X = random.Xform(0.3f);
            g.m_X.s = random.Vector(0.8f, 1.25f);
        }
        for (float& v : d.m_DoFArray)
            v = random.Uniform(-0.3f, 0.3f);
        for (int i = 0; i < kHandMuscleCount; ++i)
            d.m_LeftHandPose.m_DoFArray[i] = random.Uniform(-0.3f, 0.3f), d.m_RightHandPose.m_DoFArray[i] = random.Uniform(-0.3f, 0.3f);
        // These ends are drawn independently of the curves, so the tests do not rely on a start or
        // stop pose agreeing with a sample at that time.
        for (xform* x : {&c.m_StartX, &c.m_LeftFootStartX, &c.m_RightFootStartX, &c.m_MotionStartX, &c.m_MotionStopX})
            *x = random.Xform(1.0f);
    }

    static std::vector<float> Frames(Random& random)
    {
        // Five frames at 2 per second cover 0 to 2 s; the clip plays 0.25 to 2.25 (the last held).
        std::vector<float> frames;
        for (int f = 0; f < 6; ++f)
            for (UInt32 curve = 0; curve < kCurves; ++curve)
            {
                // In the first 42 curves, seven make one transform and lane 6 is the w of its
                // rotation, such as curve 13 for the root. Keeping w between 0.6 and 1 means a
                // sampled rotation can be normalized and neighbouring frames do not flip sign.
                // Muscle curves take 9, which is never 6.
                const UInt32 lane = curve < 42 ? curve % 7 : 9;
                frames.push_back(lane == 6 ? random.Uniform(0.6f, 1.0f) : random.Uniform(-0.8f, 0.8f));
            }
        return frames;
    }
};

// Rigid product: b is placed in the frame of a. The scales of both are ignored and the result has
// scale 1, so callers that need a scale put it back with WithS.
DX RMul(const DX& a, const DX& b)
{
    return {a.t + Rotate(a.q, b.t), Normalize(QMul(a.q, b.q)), {1, 1, 1, 1}};
}
// Inverse of the rigid part only. With scale ignored, RMul(RInv(a), a) has no translation and no
// rotation.
DX RInv(const DX& a)
{
    return {-1.0 * Rotate(Conj(a.q), a.t), Conj(a.q), {1, 1, 1, 1}};
}
// The share w of a delta: 0 gives no movement and 1 the whole of it. The scale is raised to the
// power w with its sign kept, so at 0.5 a lane of 1.21 becomes 1.1 and -1.21 becomes -1.1.
DX Weighted(const DX& x, double w)
{
    auto lane = [w](double s) { return (std::signbit(s) ? -1 : 1) * std::pow(std::fabs(s), w); };
    // Only x, y and z of the rotation are weighted before normalizing, so the angle does not grow
    // evenly: half of a 90 degree turn comes out as about 53 degrees, not 45.
    return {w * x.t, Normalize(D4{w * x.q.x, w * x.q.y, w * x.q.z, x.q.w}), {lane(x.s.x), lane(x.s.y), lane(x.s.z), lane(x.s.w)}};
}
DX WithS(DX x, D4 s)
{
    x.s = s;
    return x;
}
// Reflection across the plane x = 0: x of the translation changes sign, and so do y and z of the
// rotation. The scale is untouched.
DX Mirror(DX x)
{
    x.t.x = -x.t.x;
    x.q = D4{x.q.x, -x.q.y, -x.q.z, x.q.w};
    return x;
}

// The results Matches compares, in double. The feet, target and pose root are relative to the
// motion, not to the world.
struct Expected
{
    DX dx, motion, prevLeft, prevRight, target, root, goals[4];
    double muscles[kHumanMuscleCount], left[kHandMuscleCount], right[kHandMuscleCount];
};

// The steps of the evaluation in double.
Expected Reference(const TestClip& clip, const ClipMuscleInput& in, const MotionOutput& before, const HumanPose& poseBefore)
{
    const DenseMuscleClip& m = clip.m;
    const ClipMuscleConstant& c = *m.constant;
    // The clip's own offset and the input's add up. They shift looping time only; without loop the
    // time is clamped and the offset has no effect.
    const double offset = (double)c.m_CycleOffset + in.cycleOffset;
    auto normalized = [&](double t) {
        double n;
        if (c.m_LoopTime)
        {
            // The sum is rounded to float before it is split, so a time close to a whole cycle
            // falls on the side that single precision puts it. With offset 0.375, time 1.1 gives
            // 1.475 and so 0.475, or 0.525 in reverse.
            double whole;
            n = std::modf((double)(float)(t + offset), &whole);
        }
        else
            n = std::min(1.0, std::max(0.0, t));
        return in.reverse ? 1 - n : n;
    };
    auto timeOf = [&](double n) { return c.m_StartTime + ((double)c.m_StopTime - c.m_StartTime) * n; };
    auto channel = [&](int k, double t, double fallback) {
        // A channel of -1 has no curve and yields the fallback. sampleX passes 1 for w and 0 for
        // the rest, so a transform without curves is the identity.
        return c.m_IndexArray[k] < 0 ? fallback : m.At((UInt32)c.m_IndexArray[k], t);
    };
    auto sampleX = [&](int base, double t) {
        DX x;
        x.t = {channel(base, t, 0), channel(base + 1, t, 0), channel(base + 2, t, 0), 0};
        x.q = Normalize(D4{channel(base + 3, t, 0), channel(base + 4, t, 0), channel(base + 5, t, 0), channel(base + 6, t, 1)});
        return x;
    };
    // The two mirror flags cancel each other when both are set. Loop blend counts only on a
    // looping clip.
    const bool mirror = c.m_Mirror != in.mirror, loopBlend = c.m_LoopTime && c.m_LoopBlend;
    const double nCur = normalized(in.time), nPrev = normalized(in.previousTime);
    const double tCur = timeOf(nCur), tPrev = timeOf(nPrev);
    Expected e;
    const DX r = sampleX(7, tCur);
    DX goals[4];
    for (int g = 0; g < 4; ++g)
        goals[g] = WithS(sampleX(14 + 7 * g, tCur), FromF(poseBefore.m_GoalArray[g].m_X.s));
    for (int i = 0; i < kHumanMuscleCount; ++i)
        e.muscles[i] = channel(42 + i, tCur, 0);
    for (int i = 0; i < kHandMuscleCount; ++i)
        e.left[i] = channel(94 + i, tCur, 0), e.right[i] = channel(114 + i, tCur, 0);

    const DX rootStart = FromX(c.m_StartX);
    const DX& dr = FromX(c.m_DeltaPose.m_RootX);
    // This inverse includes the scale, which RInv would drop. The delta leads from the stop pose
    // to the start pose, so start times its inverse gives the root at the stop.
    const D4 inverseScale = Reciprocal(dr.s);
    const DX inverseDelta{-1.0 * Mul(inverseScale, Rotate(Conj(dr.q), dr.t)), Conj(dr.q), inverseScale};
    DX rootStop = XMul(rootStart, inverseDelta);

    // The first motion channel alone decides between own and derived motion.
    const bool own = c.m_IndexArray[0] >= 0;
    DX prev, cur, start, stop;
    D4 offsetQ{0, 0, 0, 1}, o{};
    auto lower = [&](DX& root, const DX& left, const DX& right) {
        // Both feet are relative to the root and are placed with its original height, because the
        // whole list is worked out before y is assigned.
        root.t.y = std::min({root.t.y, RMul(root, left).t.y, RMul(root, right).t.y});
    };
    auto shape = [&](DX& x) {
        x.t = x.t + o;
        // The motion keeps just the yaw of the root; pitch and roll stay behind in the pose root
        // worked out further down.
        x.q = Normalize(QMul(YawReference(x.q), offsetQ));
    };
    // A baked part of the motion is frozen at its start value, which moves that part of the
    // movement into the pose. It reads start, so start must already be shaped.
    auto bake = [&](DX& x) {
        if (c.m_LoopBlendOrientation)
            x.q = start.q;
        if (c.m_LoopBlendPositionY)
            x.t.y = start.t.y;
        if (c.m_LoopBlendPositionXZ)
            x.t.x = start.t.x, x.t.z = start.t.z;
    };
    if (own)
    {
        prev = sampleX(0, tPrev);
        cur = sampleX(0, tCur);
        start = FromX(c.m_MotionStartX);
        stop = FromX(c.m_MotionStopX);
    }
    else
    {
        cur = r;
        // Derived motion takes the previous root from the output, where SamplePreviousRootAndFeet
        // put it, instead of sampling it here.
        prev = FromX(before.m_PrevRootX);
        start = rootStart;
        stop = rootStop;
        if (c.m_HeightFromFeet)
        {
            lower(cur, goals[0], goals[1]);
            lower(prev, FromX(before.m_PrevLeftFootX), FromX(before.m_PrevRightFootX));
            lower(start, FromX(c.m_LeftFootStartX), FromX(c.m_RightFootStartX));
            // The feet at the stop follow from those at the start by the inverse goal delta, as
            // the root did. The scale can be left out since the feet only lend their positions.
            lower(stop, RMul(FromX(c.m_LeftFootStartX), RInv(FromX(c.m_DeltaPose.m_GoalArray[0].m_X))),
                  RMul(FromX(c.m_RightFootStartX), RInv(FromX(c.m_DeltaPose.m_GoalArray[1].m_X))));
        }
        // Degrees times pi / 360 is the half angle a quaternion needs: 30 gives 0.2618. The limit
        // of about pi / 2 keeps the turn within half a circle either way.
        const double h = std::min(1.5707954, std::max(-1.5707954, c.m_OrientationOffsetY * 3.14159265358979 / 360));
        offsetQ = {0, std::sin(h), 0, std::cos(h)};
        // The start's own yaw is undone here, so after shaping the start faces exactly the offset.
        if (c.m_KeepOriginalOrientation)
            offsetQ = Normalize(QMul(Conj(YawReference(start.q)), offsetQ));
        o = {0, c.m_Level, 0, 0};
        // Uses the start height after the feet have lowered it. With a start at 1.1 and level 0.2
        // the offset is -0.9, and the shaped start lies at 0.2.
        if (c.m_KeepOriginalPositionY)
            o.y = c.m_Level - start.t.y;
        if (c.m_KeepOriginalPositionXZ)
            o.x = -start.t.x, o.z = -start.t.z;
        // All four are shaped before any is baked, and start is left out of the baking because it
        // is the source of the baked values.
        for (DX* x : {&prev, &cur, &start, &stop})
            shape(*x);
        for (DX* x : {&prev, &cur, &stop})
            bake(*x);
    }
    e.motion = WithS(cur, {1, 1, 1, 1});
    int kind;
    // 0 is no step, 1 a plain step, 2 a step over the end back to the start, 3 one over the start
    // back to the end. A jump of more than half a cycle counts as a wrap: 0.9 to 0.1 is kind 2,
    // 0.1 to 0.9 is kind 3.
    if (c.m_LoopTime)
        kind = std::fabs(nCur - nPrev) <= 0.5 ? (nCur == nPrev ? 0 : 1) : (nCur < nPrev ? 2 : 3);
    else
        kind = in.time == in.previousTime ? 0 : 1;
    e.dx = DX{};
    if (kind != 0)
    {
        DX w = cur;
        if (kind >= 2)
        {
            const DX& from = kind == 2 ? start : stop;
            const DX& to = kind == 2 ? stop : start;
            // Expresses the current motion relative to the end it has wrapped to and attaches it
            // to the other end, so that it continues from the previous motion without the jump
            // between the two.
            w.t = to.t + Rotate(to.q, Mul(to.s, Rotate(Conj(from.q), cur.t - from.t)));
            w.q = Normalize(QMul(to.q, Normalize(QMul(Conj(from.q), cur.q))));
        }
        e.dx.t = Rotate(Conj(prev.q), w.t - prev.t);
        e.dx.q = Normalize(QMul(Conj(prev.q), w.q));
    }

    DX loop;
    if (loopBlend)
    {
        // The delta is added in proportion to the normalized time, so at 1 the goals and muscles
        // have moved by the full difference and meet the start. This happens before mirroring,
        // while deltas and channels still share one order.
        for (int g = 0; g < 4; ++g)
            goals[g] = XMul(goals[g], Weighted(FromX(c.m_DeltaPose.m_GoalArray[g].m_X), nCur));
        for (int i = 0; i < kHumanMuscleCount; ++i)
            e.muscles[i] += nCur * c.m_DeltaPose.m_DoFArray[i];
        for (int i = 0; i < kHandMuscleCount; ++i)
            e.left[i] += nCur * c.m_DeltaPose.m_LeftHandPose.m_DoFArray[i],
                e.right[i] += nCur * c.m_DeltaPose.m_RightHandPose.m_DoFArray[i];
        // The root relative to the motion is RInv(start) * rootStart at the start and RInv(stop) *
        // rootStop at the stop. This product turns the second into the first, so applying it in
        // full at time 1 closes the gap.
        loop = RMul(RMul(RMul(RInv(rootStop), stop), RInv(start)), rootStart);
    }
    // The pose root is what remains of the sampled root once the motion is taken out; motion times
    // pose root gives the root back. The goals then hang from it.
    e.root = RMul(RInv(cur), r);
    if (loopBlend)
        e.root = RMul(e.root, Weighted(loop, nCur));
    for (int g = 0; g < 4; ++g)
        e.goals[g] = WithS(RMul(e.root, goals[g]), goals[g].s);

    // The previous feet are relative to the previous root, and this carries them over to the
    // previous motion. Their blend weight is therefore nPrev, not nCur.
    const DX base = RMul(RInv(prev), FromX(before.m_PrevRootX));
    for (int g = 0; g < 2; ++g)
    {
        const DX f = FromX(g == 0 ? before.m_PrevLeftFootX : before.m_PrevRightFootX);
        DX placed;
        if (loopBlend)
        {
            const DX share = Weighted(FromX(c.m_DeltaPose.m_GoalArray[g].m_X), nPrev);
            // RMul resets the scale, so the foot's scale and its share of the delta's are
            // multiplied and set separately.
            placed = WithS(RMul(RMul(RMul(base, Weighted(loop, nPrev)), f), share), Mul(f.s, share.s));
        }
        else
            placed = WithS(RMul(base, f), f.s);
        (g == 0 ? e.prevLeft : e.prevRight) = placed;
    }

    // A target time of exactly 1 means the stop of the clip. Offset, wrapping and reverse are all
    // skipped; otherwise 1 with offset 0.375 would become 0.375. The root and the motion then come
    // from the stop poses instead of the curves.
    const bool atEnd = in.targetTime == 1.0f;
    const double nT = atEnd ? 1 : normalized(in.targetTime);
    const double tT = atEnd ? c.m_StopTime : timeOf(nT);
    const DX targetRoot = atEnd ? rootStop : sampleX(7, tT);
    DX targetMotion;
    if (own)
        targetMotion = atEnd ? stop : sampleX(0, tT);
    else
    {
        targetMotion = targetRoot;
        if (c.m_HeightFromFeet)
            lower(targetMotion, sampleX(14, tT), sampleX(21, tT));
        // Reuses the offsets worked out from the start pose, so the target motion lies in the same
        // frame as the current one.
        shape(targetMotion);
        bake(targetMotion);
    }
    DX x;
    // Index 0 is the motion, 1 the root, and 2 to 5 the goals 0 to 3.
    if (in.targetIndex == 0)
        x = WithS(targetMotion, {1, 1, 1, 1});
    else if (in.targetIndex == 1)
        x = loopBlend ? RMul(targetRoot, Weighted(loop, nT)) : WithS(targetRoot, {1, 1, 1, 1});
    else
    {
        int g = in.targetIndex - 2;
        if (mirror)
            g ^= 1;
        const DX goal = sampleX(14 + 7 * g, tT);
        if (loopBlend)
        {
            const DX share = Weighted(FromX(c.m_DeltaPose.m_GoalArray[g].m_X), nT);
            x = WithS(RMul(RMul(RMul(targetRoot, Weighted(loop, nT)), goal), share), share.s);
        }
        else
            x = RMul(targetRoot, goal);
    }
    if (loopBlend && !atEnd)
    {
        double targetWhole, currentWhole;
        std::modf((double)(float)(in.targetTime + offset), &targetWhole);
        std::modf((double)(float)(in.time + offset), &currentWhole);
        // Whole cycles between now and the target. With offset 0.375, target 2.6 gives 2.975 and
        // time 0.5 gives 0.875, so k is 2. A target in an earlier cycle gives a negative k and is
        // not carried.
        const int k = (int)(targetWhole - currentWhole);
        if (k > 0)
        {
            // The movement of one full cycle. The target keeps its place relative to the motion at
            // its own time, while that motion is advanced by k cycles.
            const DX cycle = RMul(RInv(start), stop);
            DX carried = targetMotion;
            for (int i = 0; i < k; ++i)
                carried = RMul(carried, cycle);
            x = WithS(RMul(RMul(carried, RInv(targetMotion)), x), x.s);
        }
    }
    e.target = WithS(RMul(RInv(cur), x), x.s);

    // Mirroring comes last, on finished results. The motion itself is left unmirrored.
    if (mirror)
    {
        e.dx = Mirror(e.dx);
        e.target = Mirror(e.target);
        std::swap(e.prevLeft, e.prevRight);
        for (DX* f : {&e.prevLeft, &e.prevRight})
        {
            *f = Mirror(*f);
            // The reflected feet also get a half turn about their own y axis. In the pose, goals 0
            // and 1 get the same turn, goals 2 and 3 one about z.
            f->q = Normalize(QMul(f->q, D4{0, 1, 0, 0}));
        }
        // The pose mirrored as MirrorHumanPose does (tested against its own reference).
        e.root = Mirror(e.root);
        DX g[4] = {e.goals[1], e.goals[0], e.goals[3], e.goals[2]};
        for (int k = 0; k < 4; ++k)
        {
            e.goals[k] = Mirror(g[k]);
            e.goals[k].q = Normalize(QMul(e.goals[k].q, k < 2 ? D4{0, 1, 0, 0} : D4{0, 0, 1, 0}));
        }
        // Muscles 0 to 17 stay in place and some change sign. The later ones keep their sign and
        // trade sides: 18 to 25 with 26 to 33, and 34 to 42 with 43 to 51.
        const double signs[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
        for (int i = 0; i < 18; ++i)
            e.muscles[i] *= signs[i];
        for (int i = 0; i < 8; ++i)
            std::swap(e.muscles[18 + i], e.muscles[26 + i]);
        for (int i = 0; i < 9; ++i)
            std::swap(e.muscles[34 + i], e.muscles[43 + i]);
        for (int i = 0; i < kHandMuscleCount; ++i)
            std::swap(e.left[i], e.right[i]);
    }
    return e;
}

// What the state evaluation does for one clip: the whole-clip sample at the current time, the
// previous root and feet, then the kernel.
void Evaluate(TestClip& clip, const ClipMuscleInput& in, MotionOutput& out, HumanPose& pose)
{
    const ClipMuscleConstant& c = *clip.m.constant;
    float normalized, whole;
    const float time = ComputeClipTime(in.time, c.m_StartTime, c.m_StopTime, c.m_CycleOffset + in.cycleOffset,
                                       c.m_LoopTime, in.reverse, normalized, whole);
    std::vector<float> values(kCurves);
    ClipOutput output;
    output.values = values.data();
    SampleClip(clip.m.clip, ClipInput{time}, clip.m.memory, output);
    // Must come before the kernel, which reads the previous root and feet from out and then
    // overwrites the feet with their places relative to the motion.
    SamplePreviousRootAndFeet(c, in, out, clip.m.memory);
    EvaluateMuscleClip(c, in, values.data(), out, pose, clip.m.memory);
}

::testing::AssertionResult Matches(const MotionOutput& out, const HumanPose& pose, const Expected& e, double tolerance)
{
    // Holds references into the arguments, so the table must not outlive the call.
    struct Field
    {
        const char* name;
        const xform& actual;
        const DX& expected;
    };
    const Field fields[] = {{"m_DX", out.m_DX, e.dx},           {"m_MotionX", out.m_MotionX, e.motion},
                            {"m_PrevLeftFootX", out.m_PrevLeftFootX, e.prevLeft},
                            {"m_PrevRightFootX", out.m_PrevRightFootX, e.prevRight},
                            {"m_TargetX", out.m_TargetX, e.target}, {"pose root", pose.m_RootX, e.root},
                            {"goal 0", pose.m_GoalArray[0].m_X, e.goals[0]}, {"goal 1", pose.m_GoalArray[1].m_X, e.goals[1]},
                            {"goal 2", pose.m_GoalArray[2].m_X, e.goals[2]}, {"goal 3", pose.m_GoalArray[3].m_X, e.goals[3]}};
    for (const Field& f : fields)
    {
        // Works on a copy, since the sign of the rotation may have to be flipped: q and -q are the
        // same rotation.
        DX expected = f.expected;
        expected.t.w = 0;
        // Rotations up to sign, translations without their fourth lane.
        if (Dot(FromF(f.actual.q), expected.q) < 0)
            expected.q = -1.0 * expected.q;
        auto r = NearX(f.actual, expected, tolerance);
        if (!r)
            return r << " in " << f.name;
    }
    for (int i = 0; i < kHumanMuscleCount; ++i)
        if (std::fabs(pose.m_DoFArray[i] - e.muscles[i]) > tolerance)
            return ::testing::AssertionFailure() << "muscle " << i << ": " << pose.m_DoFArray[i] << " vs " << e.muscles[i];
    for (int i = 0; i < kHandMuscleCount; ++i)
        if (std::fabs(pose.m_LeftHandPose.m_DoFArray[i] - e.left[i]) > tolerance ||
            std::fabs(pose.m_RightHandPose.m_DoFArray[i] - e.right[i]) > tolerance)
            return ::testing::AssertionFailure() << "finger muscle " << i;
    return ::testing::AssertionSuccess();
}

// One row of the table below. Rows are filled by position, so a new member has to go into every
// row at the same place.
struct Options
{
    const char* name;
    // mirror is set on the clip and inputMirror on the input, so a row can test one, the other, or
    // both cancelling out.
    bool ownMotion, loop, loopBlend, reverse, mirror, inputMirror;
    float orientation, level;
    bool keepOrientation, keepY, keepXZ, bakeOrientation, bakeY, bakeXZ, heightFromFeet;
};
} // namespace

TEST(TarvoloMuscleClip, EvaluationMatchesTheStepsWorkedInTheTest)
{
    // The third row gives own motion an orientation and a level, which must have no effect there.
    const Options table[] = {
        {"own motion", true, false, false, false, false, false, 0, 0, false, false, false, false, false, false, false},
        {"own motion, loop", true, true, false, false, false, false, 0, 0, false, false, false, false, false, false, false},
        {"own motion, loop blend", true, true, true, false, false, false, 30, 0.7f, false, false, false, false, false, false, false},
        {"own motion, reverse, mirror", true, true, true, true, true, false, 0, 0, false, false, false, false, false, false, false},
        {"derived", false, false, false, false, false, false, 0, 0, false, false, false, false, false, false, false},
        {"derived, loop, offsets", false, true, false, false, false, false, 30, 0.7f, false, false, false, false, false, false, false},
        {"derived, keep original", false, true, false, false, false, false, -45, 0.2f, true, true, true, false, false, false, false},
        {"derived, baked", false, true, false, false, false, false, 10, 0.3f, false, false, false, true, true, true, false},
        {"derived, loop blend", false, true, true, false, false, false, 20, 0.1f, false, true, false, false, false, false, false},
        {"derived, loop blend, mirrors", false, true, true, false, true, true, 0, 0, false, false, false, false, true, false, false},
        {"derived, input mirror, reverse", false, true, true, true, false, true, 0, 0, false, false, false, true, false, false, false},
        {"derived, height from feet", false, true, false, false, false, false, 0, 0.5f, false, false, false, false, false, false, true},
        {"derived, height from feet, loop blend", false, true, true, false, false, false, 15, 0, false, false, true, false, false, false, true},
        {"derived, no loop, height from feet", false, false, false, false, true, false, 0, 0, false, true, false, false, false, false, true},
    };
    // Previous, current and target time. The targets include the exact end (1.0), one in an
    // earlier cycle than the current time (0.2 against 1.4) and one two cycles ahead (2.6 against
    // 0.5). The last row stands still.
    const float times[][3] = {{0.3f, 0.45f, 0.8f}, {0.9f, 1.1f, 1.0f}, {0.1f, 0.9f, 1.75f}, {1.6f, 1.4f, 0.2f}, {0.5f, 0.5f, 2.6f}};
    // One sequence serves the whole table, so a new row or an extra draw changes the clips of all
    // later cases.
    Random random(71);
    for (const Options& o : table)
        for (int targetIndex = 0; targetIndex <= 5; ++targetIndex)
            for (const auto& t : times)
            {
                TestClip clip(random, o.ownMotion);
                ClipMuscleConstant& c = *clip.m.constant;
                c.m_LoopTime = o.loop;
                c.m_LoopBlend = o.loopBlend;
                c.m_Mirror = o.mirror;
                c.m_OrientationOffsetY = o.orientation;
                c.m_Level = o.level;
                c.m_KeepOriginalOrientation = o.keepOrientation;
                c.m_KeepOriginalPositionY = o.keepY;
                c.m_KeepOriginalPositionXZ = o.keepXZ;
                c.m_LoopBlendOrientation = o.bakeOrientation;
                c.m_LoopBlendPositionY = o.bakeY;
                c.m_LoopBlendPositionXZ = o.bakeXZ;
                c.m_HeightFromFeet = o.heightFromFeet;
                c.m_CycleOffset = 0.125f;
                ClipMuscleInput in;
                in.previousTime = t[0];
                in.time = t[1];
                in.targetTime = t[2];
                in.targetIndex = targetIndex;
                in.reverse = o.reverse;
                in.mirror = o.inputMirror;
                in.cycleOffset = 0.25f;
                MotionOutput out;
                // Filled with values the evaluation has no reason to produce, so that a stray
                // write shows in the checks below.
                out.m_MotionStartX = random.Xform(1.0f);
                out.m_MotionStopX = random.Xform(1.0f);
                out.m_GravityWeight = 0.375f;
                HumanPose pose;
                pose.m_LookAtPosition = float4(1, 2, 3, 4);
                pose.m_LookAtWeight = float4(0.5f, 0.25f, 0.125f, 1);
                for (HumanGoal& g : pose.m_GoalArray)
                {
                    g.m_X.s = random.Vector(0.5f, 2.0f);
                    g.m_WeightT = 0.5f, g.m_WeightR = 0.75f;
                }
                pose.m_RightHandPose.m_Grab = 0.5f;
                pose.m_RightHandPose.m_GrabX.t = float4(7, 7, 7, 7);
                const MotionOutput untouched = out;
                const HumanPose poseBefore = pose;
                Evaluate(clip, in, out, pose);
                // The previous root and feet as SamplePreviousRootAndFeet wrote them.
                MotionOutput previous = untouched;
                // Rebuilt from the untouched output, because the feet in out have already been
                // rewritten by the kernel.
                SamplePreviousRootAndFeet(c, in, previous, clip.m.memory);
                const Expected e = Reference(clip, in, previous, poseBefore);
                ASSERT_TRUE(Matches(out, pose, e, 2e-5))
                    << o.name << ", target " << targetIndex << ", times " << t[0] << " " << t[1] << " " << t[2];
                // Fields the evaluation does not write.
                ASSERT_EQ(std::memcmp(&out.m_MotionStartX, &untouched.m_MotionStartX, sizeof(xform)), 0) << o.name;
                ASSERT_EQ(std::memcmp(&out.m_MotionStopX, &untouched.m_MotionStopX, sizeof(xform)), 0) << o.name;
                // Compared with previous, not untouched: the sampling step writes this root and
                // the kernel must leave it alone.
                ASSERT_EQ(std::memcmp(&out.m_PrevRootX, &previous.m_PrevRootX, sizeof(xform)), 0) << o.name;
                ASSERT_EQ(out.m_GravityWeight, 0.375f);
                ASSERT_EQ(pose.m_LookAtPosition, poseBefore.m_LookAtPosition);
                ASSERT_EQ(pose.m_LookAtWeight, poseBefore.m_LookAtWeight);
                for (int g = 0; g < 4; ++g)
                    ASSERT_TRUE(pose.m_GoalArray[g].m_WeightT == 0.5f && pose.m_GoalArray[g].m_WeightR == 0.75f);
                ASSERT_EQ(std::memcmp(&pose.m_RightHandPose.m_GrabX, &poseBefore.m_RightHandPose.m_GrabX, sizeof(xform)), 0);
                ASSERT_EQ(pose.m_RightHandPose.m_Grab, 0.5f);
            }
}

namespace
{
// A clip of constant channels: curve k holds values[k] at every time, channel k reads curve k.
struct ConstantChannels
{
    // The pairs are channel and value, and the position of a pair in the list is its curve number.
    DenseMuscleClip m;
    explicit ConstantChannels(const std::vector<std::pair<int, float>>& channels)
        : m((UInt32)channels.size(), Frames(channels), 1.0f)
    {
        for (size_t i = 0; i < channels.size(); ++i)
            m.constant->m_IndexArray[channels[i].first] = (SInt32)i;
        m.constant->m_StartTime = 0;
        m.constant->m_StopTime = 1;
    }
    static std::vector<float> Frames(const std::vector<std::pair<int, float>>& channels)
    {
        std::vector<float> frames;
        // Two equal frames, so any time between them samples the same value.
        for (int f = 0; f < 2; ++f)
            for (const auto& c : channels)
                frames.push_back(c.second);
        return frames;
    }
    // Calls the kernel alone. The first frame serves as the sample for every time, and
    // SamplePreviousRootAndFeet is not run, so derived motion sees whatever previous root the
    // caller left in out.
    void Run(const ClipMuscleInput& in, MotionOutput& out, HumanPose& pose)
    {
        std::vector<float> values(m.curves);
        for (UInt32 i = 0; i < m.curves; ++i)
            values[i] = m.samples[i];
        EvaluateMuscleClip(*m.constant, in, values.data(), out, pose, m.memory);
    }
};

ClipMuscleInput Times(float previous, float now)
{
    ClipMuscleInput in;
    in.previousTime = previous;
    in.time = now;
    return in;
}
} // namespace

TEST(TarvoloMuscleClip, WorkedEdgeCases)
{
    // A looping clip whose own motion runs from x 0 to 2 over 2 s.
    {
        DenseMuscleClip m(7, {0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 1}, 0.5f);
        for (int c = 0; c < 7; ++c)
            m.constant->m_IndexArray[c] = c;
        m.constant->m_StartTime = 0;
        m.constant->m_StopTime = 2;
        m.constant->m_LoopTime = true;
        m.constant->m_MotionStopX.t = float4(2, 0, 0, 0);
        // Motion x is twice the time. From 0.9 to 0.1 it goes from 1.8 to 0.2, which past the end
        // counts as 2.2, so the step is 0.4; the reverse gives -0.4. From 0.1 to 0.6 is exactly
        // half a cycle and still a plain step of 1.0.
        const struct
        {
            float from, to;
            double x;
        } cases[] = {{0.9f, 0.1f, 0.4}, {0.1f, 0.9f, -0.4}, {0.45f, 0.55f, 0.2}, {0.1f, 0.6f, 1.0}};
        for (const auto& c : cases)
        {
            MotionOutput out;
            HumanPose pose;
            // The curve values at the current time: x, then zeros, and 1 for the w of the
            // rotation.
            float values[7] = {2 * std::fmod(c.to, 1.0f) * 1.0f, 0, 0, 0, 0, 0, 1};
            EvaluateMuscleClip(*m.constant, Times(c.from, c.to), values, out, pose, m.memory);
            EXPECT_TRUE(Near4(out.m_DX.t, D4{c.x, 0, 0, 0}, 1e-5)) << c.from << " -> " << c.to;
        }
    }
    // Derived motion: a yaw of 0.5 then a pitch of 0.3 gives the yaw as motion and the pitch as the
    // pose root, whose translation is then 0.
    const D4 yaw{0, std::sin(0.25), 0, std::cos(0.25)}, pitch{std::sin(0.15), 0, 0, std::cos(0.15)};
    // The yaw stands on the left, so removing it from the left leaves exactly the pitch.
    const D4 q = QMul(yaw, pitch);
    {
        ConstantChannels clip({{7, 0.3f}, {8, 1.1f}, {9, -0.4f}, {10, (float)q.x}, {11, (float)q.y}, {12, (float)q.z}, {13, (float)q.w}});
        MotionOutput out;
        HumanPose pose;
        clip.Run(Times(0.2f, 0.4f), out, pose);
        EXPECT_TRUE(NearRotation(out.m_MotionX.q, yaw, 1e-5));
        EXPECT_TRUE(NearRotation(pose.m_RootX.q, pitch, 1e-5));
        EXPECT_TRUE(Near4(pose.m_RootX.t, D4{}, 1e-6));
        // Offset 30 degrees and level 0.7: the motion turns 30 degrees more and lies 0.7 higher.
        clip.m.constant->m_OrientationOffsetY = 30;
        clip.m.constant->m_Level = 0.7f;
        clip.Run(Times(0.2f, 0.4f), out, pose);
        // Half angles again: 0.25 is half of the 0.5 yaw, and 30 degrees add 0.2618. The height
        // below is 1.1 + 0.7 = 1.8.
        const double turn = 0.25 + 30 * M_PI / 360;
        EXPECT_TRUE(NearRotation(out.m_MotionX.q, D4{0, std::sin(turn), 0, std::cos(turn)}, 1e-5));
        EXPECT_TRUE(Near4(out.m_MotionX.t, D4{0.3, 1.8, -0.4, 0}, 1e-5));
        // The same time twice without loop: the identity delta, whatever the previous root.
        out.m_PrevRootX = xform{float4(5, 5, 5, 0), float4(0, 1, 0, 0), float4(1, 1, 1, 1)};
        clip.Run(Times(0.4f, 0.4f), out, pose);
        EXPECT_TRUE(NearX(out.m_DX, DX{}, 0)) << "identity delta";
    }
    {
        // With own motion curves the offsets are ignored.
        ConstantChannels clip({{0, 0.5f}, {1, 0.25f}, {6, 1.0f}});
        clip.m.constant->m_OrientationOffsetY = 30;
        clip.m.constant->m_Level = 0.7f;
        MotionOutput out;
        HumanPose pose;
        clip.Run(Times(0.2f, 0.4f), out, pose);
        EXPECT_TRUE(NearX(out.m_MotionX, DX{{0.5, 0.25, 0, 0}, {0, 0, 0, 1}, {1, 1, 1, 1}}, 1e-6));
    }
    // Height from feet: a root at 2 with its lower foot 0.6 below gives 1.4; feet above keep 2.
    for (const auto& feet : {std::pair{-0.6f, -0.2f}, std::pair{0.3f, 0.1f}})
    {
        // Channel 8 is the root's y; 15 and 22 are the y of goals 0 and 1. Without rotation curves
        // the root is unturned, so foot heights simply add to it.
        ConstantChannels clip({{8, 2.0f}, {15, feet.first}, {22, feet.second}});
        clip.m.constant->m_HeightFromFeet = true;
        MotionOutput out;
        HumanPose pose;
        clip.Run(Times(0.2f, 0.4f), out, pose);
        EXPECT_NEAR(out.m_MotionX.t.y, feet.first < 0 ? 1.4 : 2.0, 1e-6);
    }
    // Loop blend at the start changes nothing; at the end the whole delta pose is applied.
    for (float now : {0.0f, 0.999999f})
    {
        // The clip runs from 0 to 1 without offset, so now is also the blend weight. It stops just
        // short of 1 because a looping time of 1 wraps to 0.
        ConstantChannels clip({{42, 0.25f}, {14, 0.5f}});
        ClipMuscleConstant& c = *clip.m.constant;
        c.m_LoopTime = true;
        c.m_DeltaPose.m_DoFArray[0] = 0.5f;
        c.m_DeltaPose.m_GoalArray[0].m_X.t = float4(0, 0.25f, 0, 0);
        MotionOutput withBlend, without;
        HumanPose blended, plain;
        clip.Run(Times(now, now), without, plain);
        c.m_LoopBlend = true;
        clip.Run(Times(now, now), withBlend, blended);
        EXPECT_NEAR(blended.m_DoFArray[0], 0.25 + 0.5 * now, 1e-5) << now;
        // The difference from the unblended run isolates the goal delta: nothing at the start,
        // about 0.25 at the end. The muscle above goes from 0.25 to about 0.75.
        EXPECT_NEAR(blended.m_GoalArray[0].m_X.t.y - plain.m_GoalArray[0].m_X.t.y, 0.25 * now, 1e-5) << now;
    }
}
