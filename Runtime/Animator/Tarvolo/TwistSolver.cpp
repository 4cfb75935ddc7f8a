// Twist distribution: a bone's twist scaled with its child's orientation kept, and a limb's middle
// bone taking the twist its end bone implies, over a local pose with a scratch pose for the chains.
#include "Runtime/Animator/Tarvolo/HumanSkeleton.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
using namespace math;

namespace
{
inline SInt32 ParentOf(const Skeleton& skeleton, SInt32 node)
{
    return skeleton.m_Node.Get()[node].m_ParentId;
}

// The chain's rotations are taken relative to the parent of its top node.
inline void ClearParentRotation(const Skeleton& skeleton, SkeletonPose& scratch, SInt32 node)
{
    const SInt32 parent = ParentOf(skeleton, node);
    if (parent >= 0)
        scratch.m_X.Get()[parent].q = float4(0.0f, 0.0f, 0.0f, 1.0f);
}

// The rotation all-zero muscles give: normalize(m_PreQ (x) conj(m_PostQ)), the identity without a
// joint frame.
inline float4 RestRotation(const Skeleton& skeleton, SInt32 node)
{
    alignas(16) float4 q(0.0f, 0.0f, 0.0f, 1.0f);
    if (const Axes* axes = GetNodeAxes(skeleton, node))
        Store(q, Normalize4(QuatMul(Load(axes->m_PreQ), Conjugate(Load(axes->m_PostQ)))));
    return q;
}

// The limb rows of the twist pass, lower bones before upper ones.
struct TwistRow
{
    int bone, child;
    float Human::*factor;
};
const TwistRow kTwistRows[8] = {
    {15, 17, &Human::m_ForeArmTwist}, {13, 15, &Human::m_ArmTwist},      {16, 18, &Human::m_ForeArmTwist},
    {14, 16, &Human::m_ArmTwist},     {3, 5, &Human::m_LegTwist},        {1, 3, &Human::m_UpperLegTwist},
    {4, 6, &Human::m_LegTwist},       {2, 4, &Human::m_UpperLegTwist}};
} // namespace

void ScaleBoneTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int bone, int child,
                    const float4& factor)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    const SInt32 b = human.m_HumanBoneIndex[bone];
    const SInt32 c = human.m_HumanBoneIndex[child];
    ClearParentRotation(skeleton, scratch, b);
    SkeletonPoseComputeGlobalQ(skeleton, local, scratch, c, b);
    const float4 childRotation = scratch.m_X.Get()[c].q;
    const float4 before = local.m_X.Get()[b].q;
    alignas(16) float4 m;
    SkeletonGetDoF(m, skeleton, local, b);
    Store(m, _mm_mul_ps(Load(m), Set(factor.x, 1.0f, 1.0f, 1.0f)));
    SkeletonSetDoF(skeleton, local, m, b);
    SkeletonAlignBoneAxis(skeleton, before, local.m_X.Get()[b].q, b);
    SkeletonPoseComputeGlobalQ(skeleton, local, scratch, c, b);
    scratch.m_X.Get()[c].q = childRotation;
    SkeletonPoseComputeLocalQ(skeleton, scratch, local, c, c);
}

void TransferEndTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int middle, int end)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    const SInt32 m = human.m_HumanBoneIndex[middle];
    const SInt32 e = human.m_HumanBoneIndex[end];
    ClearParentRotation(skeleton, scratch, m);
    SkeletonPoseComputeGlobalQ(skeleton, local, scratch, e, m);
    const v4 endRotation = Load(scratch.m_X.Get()[e].q);
    const float4 before = local.m_X.Get()[m].q;
    local.m_X.Get()[m].q = RestRotation(skeleton, m);
    local.m_X.Get()[e].q = RestRotation(skeleton, e);
    SkeletonPoseComputeGlobalQ(skeleton, local, scratch, e, m);
    const v4 endAtRest = Load(scratch.m_X.Get()[e].q);
    // The middle bone carries all of the end's turn away from rest, then points as before.
    Store(local.m_X.Get()[m].q,
          Normalize4(QuatMul(QuatMul(endRotation, Conjugate(endAtRest)), Load(local.m_X.Get()[m].q))));
    SkeletonAlignBoneAxis(skeleton, before, local.m_X.Get()[m].q, m);
    SkeletonPoseComputeGlobalQ(skeleton, local, scratch, e, m);
    Store(scratch.m_X.Get()[e].q, endRotation);
    SkeletonPoseComputeLocalQ(skeleton, scratch, local, e, e);
}

void HumanTwistPass(const Human& human, SkeletonPose& local, SkeletonPose& scratch)
{
    // A row whose bone or child the avatar lacks is skipped.
    for (const TwistRow& row : kTwistRows)
        if (human.m_HumanBoneIndex[row.bone] >= 0 && human.m_HumanBoneIndex[row.child] >= 0)
        {
            const float f = human.*row.factor;
            ScaleBoneTwist(human, local, scratch, row.bone, row.child, float4(f, f, f, f));
        }
}
} // namespace tarvolo
