// Look-at and the humanoid IK pass: the target clamped to a cone about the head's facing, the spine
// and chest, neck and head, and eyes turned toward it, then the limbs' position and rotation goals.
#include <cmath>

#include "Runtime/Animator/Tarvolo/HumanSkeleton.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
using namespace math;

namespace
{
enum
{
    kHips = 0,
    kSpine = 7,
    kChest = 8,
    kNeck = 9,
    kHead = 10,
    kLeftEye = 21,
    kRightEye = 22,
};

struct Pass
{
    const Human& human;
    const Skeleton& skeleton;
    SkeletonPose& local;
    SkeletonPose& global;
    SkeletonPose& scratch;

    SInt32 Node(int bone) const { return human.m_HumanBoneIndex[bone]; }
    xform& G(SInt32 node) const { return global.m_X.Get()[node]; }

    // normalize(G[n].q (x) m_PostQ).
    v4 Frame(SInt32 node) const
    {
        alignas(16) float4 f;
        MultiplyPostRotation(f, human, node, G(node).q);
        return Load(f);
    }

    // The mean of the eyes' reference translations placed on the current head, or the head itself.
    v4 EyePoint() const
    {
        const xform& head = G(Node(kHead));
        const SInt32 left = Node(kLeftEye), right = Node(kRightEye);
        if (left < 0 || right < 0)
            return Load(head.t);
        const xform* reference = human.m_SkeletonPose.Get()->m_X.Get();
        const v4 m = _mm_mul_ps(_mm_add_ps(Load(reference[left].t), Load(reference[right].t)), Splat(0.5f));
        return _mm_add_ps(Load(head.t), Rotate(Load(head.q), _mm_mul_ps(Load(head.s), m)));
    }

    // G[n].q turned by the look-at rotation about pivot node n, then n's local rotation from it.
    void TurnToward(SInt32 pivot, v4 eye, v4 frame, v4 axis, v4 target, float weight) const
    {
        alignas(16) float4 r, k, p, f, a, x, w;
        Store(k, Load(G(pivot).t));
        Store(p, eye);
        Store(f, frame);
        Store(a, axis);
        Store(x, target);
        Store(w, Splat(weight));
        ComputeLookAtRotation(r, k, p, f, a, x, w);
        Store(G(pivot).q, Normalize4(QuatMul(Load(r), Load(G(pivot).q))));
        SkeletonPoseComputeLocalQ(skeleton, global, local, pivot, pivot);
    }
};

inline float Clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}
} // namespace

void ComputeLookAtRotation(float4& out, const float4& pivot, const float4& eye, const float4& frame,
                           const float4& axis, const float4& target, const float4& weight)
{
    const v4 k = Load(pivot), p = Load(eye), x = Load(target);
    const v4 d = Length3(_mm_sub_ps(x, p));
    // From the pivot to the point at distance d along the facing, and from the pivot to the target.
    const v4 u = _mm_sub_ps(_mm_sub_ps(p, Rotate(Load(frame), _mm_mul_ps(d, Load(axis)))), k);
    const v4 w = _mm_sub_ps(x, k);
    const v4 r = FromTo(u, w);
    const v4 scaled = WithW(_mm_mul_ps(r, Splat(weight.z)), r);
    Store(out, Normalize4(scaled));
}

void HumanIKPass(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                 SkeletonPose& scratch)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    const Pass pass{human, skeleton, local, global, scratch};
    const float clampWeight = Clamp01(pose.m_LookAtWeight.x), bodyWeight = Clamp01(pose.m_LookAtWeight.y);
    const float headWeight = Clamp01(pose.m_LookAtWeight.z), eyesWeight = Clamp01(pose.m_LookAtWeight.w);
    const SInt32 hips = pass.Node(kHips), spine = pass.Node(kSpine), chest = pass.Node(kChest);
    const SInt32 neck = pass.Node(kNeck), head = pass.Node(kHead);
    const v4 up = Set(0.0f, 1.0f, 0.0f, 0.0f);
    // A phase that needs the spine or the head is skipped when the avatar lacks it.
    const bool hasSpineAndHead = spine >= 0 && head >= 0;
    v4 target = Load(pose.m_LookAtPosition);

    if (clampWeight > 0.0f && head >= 0)
    {
        const v4 eye = pass.EyePoint();
        const v4 toTarget = _mm_sub_ps(target, eye);
        const float d = GetX(Length3(toTarget));
        const v4 facing = Rotate(pass.Frame(head), Set(0.0f, -d, 0.0f, 0.0f));
        v4 q = Normalize4(FromTo(facing, toTarget));
        alignas(16) float4 c;
        Store(c, q);
        if (c.w < 0.0f)
            c = float4(-c.x, -c.y, -c.z, -c.w);
        // The cosine of half the angle the target may lie from the facing: (1 - c) 180 degrees.
        const float k0 = cosf((1.0f - clampWeight) * 180.0f * 0.017453292f * 0.5f);
        if (k0 > c.w)
        {
            const float k = (k0 - c.w) * GetX(Rcp(Splat(k0)));
            c = float4(c.x * (1.0f - k), c.y * (1.0f - k), c.z * (1.0f - k), k0 + (1.0f - k0) * k);
        }
        target = _mm_add_ps(eye, Rotate(Load(c), facing));
    }

    if (bodyWeight > 0.0f && hasSpineAndHead)
    {
        pass.TurnToward(spine, Load(pass.G(head).t), pass.Frame(head), up, target,
                        chest >= 0 ? 0.5f * bodyWeight : bodyWeight);
        if (chest >= 0)
        {
            SkeletonPoseComputeGlobal(skeleton, local, global, head, spine);
            pass.TurnToward(chest, Load(pass.G(head).t), pass.Frame(head), up, target, bodyWeight);
        }
    }

    if (headWeight > 0.0f && hasSpineAndHead)
    {
        SkeletonPoseComputeGlobal(skeleton, local, global, head, spine);
        if (neck >= 0)
            pass.TurnToward(neck, pass.EyePoint(), pass.Frame(head), up, target, 0.5f * headWeight);
        // The eye point lies off the head's pivot: three turns bring it onto the target line. The
        // first does not see the neck's turn yet.
        for (int i = 0; i < 3; ++i)
        {
            pass.TurnToward(head, pass.EyePoint(), pass.Frame(head), up, target, headWeight * headWeight);
            SkeletonPoseComputeGlobal(skeleton, local, global, head, head);
        }
    }

    if (eyesWeight > 0.0f)
        for (int bone : {kLeftEye, kRightEye})
        {
            const SInt32 n = pass.Node(bone);
            if (n < 0)
                continue;
            SkeletonPoseComputeGlobal(skeleton, local, global, n, spine);
            pass.TurnToward(n, Load(pass.G(n).t), pass.Frame(n), Set(-1.0f, 0.0f, 0.0f, 0.0f), target, eyesWeight);
        }

    // The goals recompute their chains from the hips: without hips they are skipped.
    if (hips < 0)
        return;
    for (int k = 0; k < kHumanGoalCount; ++k)
    {
        const HumanGoal& goal = pose.m_GoalArray[k];
        if (!(goal.m_WeightT > 0.0f))
            continue;
        const SInt32* limb = GetGoalLimbBones(k);
        const SInt32 e = pass.Node(limb[0]), a = pass.Node(limb[1]), b = pass.Node(limb[2]);
        SkeletonPoseComputeGlobal(skeleton, local, global, e, hips);
        const float wt = Clamp01(goal.m_WeightT);
        const v4 endT = Load(pass.G(e).t);
        alignas(16) float4 p, stretch;
        Store(p, _mm_add_ps(endT, _mm_mul_ps(Splat(wt), _mm_sub_ps(Load(goal.m_X.t), endT))));
        Store(stretch, Splat(wt * (k < 2 ? human.m_LegStretch : human.m_ArmStretch)));
        StretchLimb(&skeleton, a, b, e, p, stretch, local, global);
        SkeletonPoseComputeGlobal(skeleton, local, global, e, a);
        // The weight goes unclamped to the solver.
        SolveLimbIK(skeleton, a, b, e, goal.m_X, goal.m_WeightT, local, global);
    }
    for (int k = 0; k < kHumanGoalCount; ++k)
    {
        const HumanGoal& goal = pose.m_GoalArray[k];
        if (!(goal.m_WeightR > 0.0f))
            continue;
        const SInt32 e = pass.Node(GetGoalLimbBones(k)[0]);
        SkeletonPoseComputeGlobal(skeleton, local, global, e, hips);
        const v4 frame = pass.Frame(e);
        const v4 blended = Normalize4(QuatLerpShorter(frame, Load(goal.m_X.q), Splat(Clamp01(goal.m_WeightR))));
        alignas(16) float4 f, r;
        Store(f, blended);
        MultiplyInversePostRotation(r, human, e, f);
        ApplyGoalRotation(human, r, k, local, global, scratch);
    }
}
} // namespace tarvolo
