// A human pose retargeted onto the avatar's human skeleton: root and goals into the avatar's space
// and scale, the bones' rotations from the muscles, and the hips placed so that the skeleton's body
// frame lies on the pose's root.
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
    kLeftFoot = 5,
    kRightFoot = 6,
};

// x * (the xform with its translation scaled).
inline X ScaledInto(const xform& x, const xform& in, float scale)
{
    X v = LoadX(in);
    v.t = _mm_mul_ps(v.t, Splat(scale));
    return Mul(LoadX(x), v);
}

// The foot's joint length; a foot without a joint frame is not moved.
inline float FootLength(const Human& human, int bone)
{
    const SInt32 node = human.m_HumanBoneIndex[bone];
    if (node < 0)
        return 0.0f;
    const Axes* axes = GetNodeAxes(*human.m_Skeleton.Get(), node);
    return axes ? axes->m_Length : 0.0f;
}
} // namespace

void HumanPoseToSkeletonPose(const Human& human, const HumanPose& a, const HumanPose* b, const xform& x,
                             HumanPose& out, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    CopyHumanPose(out, a, false);
    StoreX(out.m_RootX, ScaledInto(x, out.m_RootX, human.m_Scale));
    const HumanPose& goals = b ? *b : a;
    for (int k = 0; k < kHumanGoalCount; ++k)
    {
        X g = ScaledInto(x, goals.m_GoalArray[k].m_X, human.m_Scale);
        if (k < 2)
        {
            // The goal is the ankle's; the foot's joint lies its length back along the goal's X axis.
            alignas(16) float s[4];
            _mm_store_ps(s, g.s);
            const float f = s[0] * FootLength(human, k == 0 ? kLeftFoot : kRightFoot);
            g.t = _mm_sub_ps(g.t, _mm_mul_ps(Splat(f), AxisX(g.q)));
        }
        StoreX(out.m_GoalArray[k].m_X, g);
    }

    CopySkeletonPose(*human.m_SkeletonPose.Get(), local);
    FoldMissingBoneMuscles(human, out);
    HumanMusclesToSkeletonPose(human, out, local);
    SkeletonPoseLocalToGlobal(skeleton, local, global);

    const SInt32 hips = human.m_HumanBoneIndex[kHips];
    if (hips >= 0)
    {
        alignas(16) float4 center, rotation;
        ComputeCenterOfMass(center, human, global);
        ComputeBodyRotation(rotation, human, global);
        const v4 inverse = Conjugate(Load(rotation));
        const xform& g = global.m_X.Get()[hips];
        xform& h = local.m_X.Get()[hips];
        Store(h.t, Rotate(inverse, _mm_sub_ps(Load(g.t), Load(center))));
        Store(h.q, Normalize4(QuatMul(inverse, Load(g.q))));
        h.s = g.s;
    }

    if (b)
    {
        // The bones take b's muscles; the hips stay where a's muscles put them.
        CopyHumanPose(out, *b, true);
        FoldMissingBoneMuscles(human, out);
        HumanMusclesToSkeletonPose(human, out, local);
    }
    local.m_X.Get()[0] = out.m_RootX;
}
} // namespace tarvolo
