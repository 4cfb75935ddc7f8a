// Muscle clip evaluation: one humanoid clip at a state's times turned into its human pose, relative
// to the clip's motion, and its motion output (delta since the previous update, current motion,
// previous feet and the chosen target), with loop blend and mirroring.
#include <cmath>

#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/MotionShaping.h"

namespace tarvolo
{
using namespace math;
using namespace motion;

namespace
{
// Rigid transforms: scale plays no part; each result's scale is set where it is stored.
inline Motion RigidMul(const Motion& a, const Motion& b)
{
    return {_mm_add_ps(a.t, Rotate(a.q, b.t)), Normalize4(QuatMul(a.q, b.q)), Splat(1.0f)};
}

inline Motion RigidInverse(const Motion& a)
{
    const v4 inverse = Conjugate(a.q);
    return {_mm_sub_ps(_mm_setzero_ps(), Rotate(inverse, a.t)), inverse, Splat(1.0f)};
}

inline v4 PowLanes(v4 base, float exponent)
{
    alignas(16) float b[4];
    _mm_store_ps(b, base);
    // 1 to any power is 1: unit scales, the common case, skip the library call.
    auto power = [exponent](float x) { return x == 1.0f ? 1.0f : powf(x, exponent); };
    return Set(power(b[0]), power(b[1]), power(b[2]), power(b[3]));
}

// t w; q normalize(w q.xyz, q.w); s sign(s) |s|^w.
inline Motion Weighted(const Motion& x, float w)
{
    const v4 ws = Splat(w);
    return {_mm_mul_ps(x.t, ws), Normalize4(WithW(_mm_mul_ps(x.q, ws), x.q)), CopySign(PowLanes(Abs(x.s), w), x.s)};
}

inline Motion WithScale(Motion m, v4 s)
{
    m.s = s;
    return m;
}

inline void Put(xform& out, const Motion& m)
{
    Store(out.t, WithW(m.t, _mm_setzero_ps()));
    Store(out.q, m.q);
    Store(out.s, m.s);
}

inline float LaneY(v4 v)
{
    return GetX(Swizzle<1, 1, 1, 1>(v));
}

// The root's height lowered to its lower foot's when a foot lies below it.
inline void LowerToFeet(Motion& root, const Motion& left, const Motion& right)
{
    float y = LaneY(root.t);
    const float l = LaneY(RigidMul(root, left).t), r = LaneY(RigidMul(root, right).t);
    y = l < y ? l : y;
    y = r < y ? r : y;
    alignas(16) float t[4];
    _mm_store_ps(t, root.t);
    t[1] = y;
    root.t = _mm_load_ps(t);
}

// t.x negated, q's y and z negated.
inline void MirrorInPlace(xform& x)
{
    x.t.x = -x.t.x;
    x.q.y = -x.q.y;
    x.q.z = -x.q.z;
}

// A foot goal mirrored into the other foot's frame.
inline void MirrorFoot(xform& x)
{
    MirrorInPlace(x);
    Store(x.q, Normalize4(QuatMul(Load(x.q), Set(0.0f, 1.0f, 0.0f, 0.0f))));
}

struct Sampler
{
    const ClipMuscleConstant& constant;
    ClipMemory& memory;

    Motion Root(float time) const
    {
        xform x;
        SampleRootX(x, constant, memory, time);
        return FromX(x);
    }
    Motion MotionAt(float time) const
    {
        xform x;
        SampleMotionX(x, constant, memory, time);
        return FromX(x);
    }
    Motion Goal(float time, int goal) const
    {
        xform x;
        SampleGoalX(x, constant, memory, time, (UInt32)goal);
        return FromX(x);
    }
};
} // namespace

void EvaluateMuscleClip(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const float* values,
                        MotionOutput& out, HumanPose& pose, ClipMemory& memory)
{
    const Sampler sample{constant, memory};
    const float cycleOffset = constant.m_CycleOffset + input.cycleOffset;
    float nCur, nPrev, whole;
    const float timeCur = ComputeClipTime(input.time, constant.m_StartTime, constant.m_StopTime, cycleOffset,
                                          constant.m_LoopTime, input.reverse, nCur, whole);
    const float timePrev = ComputeClipTime(input.previousTime, constant.m_StartTime, constant.m_StopTime, cycleOffset,
                                           constant.m_LoopTime, input.reverse, nPrev, whole);
    const bool mirror = constant.m_Mirror != input.mirror;
    const bool loopBlend = constant.m_LoopTime && constant.m_LoopBlend;
    const HumanPose& delta = constant.m_DeltaPose;

    GetHumanPoseFromValues(constant, values, pose);
    const Motion root = FromX(pose.m_RootX);
    const Motion rootStart = FromX(constant.m_StartX);
    xform stopX;
    XformMulInv(stopX, constant.m_StartX, delta.m_RootX);
    const Motion rootStop = FromX(stopX);

    const bool ownMotion = HasMotionCurves(constant);
    Motion prev, cur, start, stop;
    MotionOffset offset{};
    if (ownMotion)
    {
        prev = sample.MotionAt(timePrev);
        cur = sample.MotionAt(timeCur);
        start = FromX(constant.m_MotionStartX);
        stop = FromX(constant.m_MotionStopX);
    }
    else
    {
        // Motion derived from the root: its turn about Y, shaped by the clip's offsets and baking.
        cur = root;
        prev = FromX(out.m_PrevRootX);
        start = rootStart;
        stop = rootStop;
        if (constant.m_HeightFromFeet)
        {
            LowerToFeet(cur, FromX(pose.m_GoalArray[0].m_X), FromX(pose.m_GoalArray[1].m_X));
            LowerToFeet(prev, FromX(out.m_PrevLeftFootX), FromX(out.m_PrevRightFootX));
            LowerToFeet(start, FromX(constant.m_LeftFootStartX), FromX(constant.m_RightFootStartX));
            LowerToFeet(stop, RigidMul(FromX(constant.m_LeftFootStartX), RigidInverse(FromX(delta.m_GoalArray[0].m_X))),
                        RigidMul(FromX(constant.m_RightFootStartX), RigidInverse(FromX(delta.m_GoalArray[1].m_X))));
        }
        offset = ComputeMotionOffset(constant, start);
        for (Motion* m : {&prev, &cur, &start, &stop})
            ApplyMotionOffset(*m, offset);
        for (Motion* m : {&prev, &cur, &stop})
            BakeMotion(*m, start, constant);
    }
    const v4 one = Splat(1.0f);
    Put(out.m_MotionX, WithScale(cur, one));
    Put(out.m_DX, ComputeDelta(ChooseDelta(constant.m_LoopTime, nCur, nPrev, input.time, input.previousTime), prev,
                               cur, start, stop));

    // Loop blend: the pose takes its share of the clip's pose change, and the root the loop's
    // correction, so that the clip ends where it started.
    Motion loop{_mm_setzero_ps(), Set(0.0f, 0.0f, 0.0f, 1.0f), one};
    if (loopBlend)
    {
        HumanPose share = pose;
        WeightHumanPose(share, delta, nCur);
        AddHumanPose(pose, pose, share);
        loop = RigidMul(RigidMul(RigidMul(RigidInverse(rootStop), stop), RigidInverse(start)), rootStart);
    }
    Motion poseRoot = RigidMul(RigidInverse(cur), root);
    if (loopBlend)
        poseRoot = RigidMul(poseRoot, Weighted(loop, nCur));
    Put(pose.m_RootX, WithScale(poseRoot, one));
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        const Motion g = FromX(goal.m_X);
        Put(goal.m_X, WithScale(RigidMul(poseRoot, g), g.s));
    }

    const Motion previousBase = RigidMul(RigidInverse(prev), FromX(out.m_PrevRootX));
    for (int g = 0; g < 2; ++g)
    {
        xform& foot = g == 0 ? out.m_PrevLeftFootX : out.m_PrevRightFootX;
        const Motion f = FromX(foot);
        if (loopBlend)
        {
            const Motion share = Weighted(FromX(delta.m_GoalArray[g].m_X), nPrev);
            const Motion placed = RigidMul(RigidMul(RigidMul(previousBase, Weighted(loop, nPrev)), f), share);
            Put(foot, WithScale(placed, _mm_mul_ps(f.s, share.s)));
        }
        else
            Put(foot, WithScale(RigidMul(previousBase, f), f.s));
    }

    // The target, at its own time; exactly 1.0 is the clip's end.
    const bool atEnd = input.targetTime == 1.0f;
    float nTarget = 1.0f, timeTarget = constant.m_StopTime;
    if (!atEnd)
        timeTarget = ComputeClipTime(input.targetTime, constant.m_StartTime, constant.m_StopTime, cycleOffset,
                                     constant.m_LoopTime, input.reverse, nTarget, whole);
    const Motion targetRoot = atEnd ? rootStop : sample.Root(timeTarget);
    Motion targetMotion;
    if (ownMotion)
        targetMotion = atEnd ? stop : sample.MotionAt(timeTarget);
    else
    {
        targetMotion = targetRoot;
        if (constant.m_HeightFromFeet)
            LowerToFeet(targetMotion, sample.Goal(timeTarget, 0), sample.Goal(timeTarget, 1));
        ApplyMotionOffset(targetMotion, offset);
        BakeMotion(targetMotion, start, constant);
    }
    Motion target;
    if (input.targetIndex <= 0)
        target = WithScale(targetMotion, one);
    else if (input.targetIndex == 1)
        target = WithScale(loopBlend ? RigidMul(targetRoot, Weighted(loop, nTarget)) : targetRoot, one);
    else
    {
        int g = input.targetIndex - 2;
        if (mirror)
            g ^= 1;
        const Motion goal = sample.Goal(timeTarget, g);
        if (loopBlend)
        {
            const Motion share = Weighted(FromX(delta.m_GoalArray[g].m_X), nTarget);
            target = WithScale(
                RigidMul(RigidMul(RigidMul(targetRoot, Weighted(loop, nTarget)), goal), share), share.s);
        }
        else
            target = WithScale(RigidMul(targetRoot, goal), one);
    }
    if (loopBlend && !atEnd)
    {
        // A target whole cycles after the current time is carried forward by as many loops.
        float targetWhole, currentWhole;
        modff(input.targetTime + cycleOffset, &targetWhole);
        modff(input.time + cycleOffset, &currentWhole);
        const float k = targetWhole - currentWhole;
        if (k > 0.0f)
        {
            const Motion cycle = RigidMul(RigidInverse(start), stop);
            Motion carried = targetMotion;
            for (float i = 0.0f; i < k; i += 1.0f)
                carried = RigidMul(carried, cycle);
            target = WithScale(RigidMul(RigidMul(carried, RigidInverse(targetMotion)), target), target.s);
        }
    }
    Put(out.m_TargetX, WithScale(RigidMul(RigidInverse(cur), target), target.s));

    if (mirror)
    {
        MirrorHumanPose(pose);
        MirrorInPlace(out.m_DX);
        MirrorInPlace(out.m_TargetX);
        std::swap(out.m_PrevLeftFootX, out.m_PrevRightFootX);
        MirrorFoot(out.m_PrevLeftFootX);
        MirrorFoot(out.m_PrevRightFootX);
    }
}
} // namespace tarvolo
