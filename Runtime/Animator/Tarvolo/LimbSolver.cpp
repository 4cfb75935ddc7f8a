// Limb goal solvers: the soft stretch of a limb near the end of its reach, the two-bone solver that
// bends the middle joint and aims the upper bone at a goal, and the end bone's goal rotation.
#include <cmath>

#include "Runtime/Animator/Tarvolo/HumanSkeleton.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
using namespace math;

namespace
{
// End, upper, middle, end per goal.
const SInt32 kGoalLimbs[kHumanGoalCount][4] = {{5, 1, 3, 5}, {6, 2, 4, 6}, {17, 13, 15, 17}, {18, 14, 16, 18}};

inline v4 T(const SkeletonPose& pose, SInt32 node)
{
    return Load(pose.m_X.Get()[node].t);
}

inline float ClampUnit(float x)
{
    return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
}

// The interior angle at the middle joint for upper-to-end distance lc (law of cosines).
inline float InteriorAngle(float la, float lb, float lc)
{
    const float ratio = (la * la + lb * lb - lc * lc) * GetX(Rcp(Splat(la * lb))) * GetX(Rcp(Splat(2.0f)));
    return acosf(ClampUnit(ratio));
}

// The middle joint's bend axis for a straight limb: its frame's Z axis, the axis of its swing,
// signed toward the joint's larger z range (and by the sign of the joint's z), so that a straight
// arm or leg bends the way the joint bends.
v4 StraightLimbAxis(const Skeleton& skeleton, const SkeletonPose& global, SInt32 middle)
{
    const Axes* axes = GetNodeAxes(skeleton, middle);
    const v4 post = axes ? Load(axes->m_PostQ) : Set(0.0f, 0.0f, 0.0f, 1.0f);
    const v4 axis = AxisZ(Normalize4(QuatMul(Load(global.m_X.Get()[middle].q), post)));
    float sign = 1.0f;
    if (axes)
    {
        sign = axes->m_Limit.m_Max.z >= -axes->m_Limit.m_Min.z ? 1.0f : -1.0f;
        if (std::signbit(axes->m_Sgn.z))
            sign = -sign;
    }
    return _mm_mul_ps(axis, Splat(sign));
}
} // namespace

const SInt32* GetGoalLimbBones(int goal)
{
    return kGoalLimbs[goal];
}

void StretchLimb(const void*, SInt32 upper, SInt32 middle, SInt32 end, const float4& target, const float4& stretch,
                 SkeletonPose& local, const SkeletonPose& global)
{
    const float lenA = GetX(Length3(_mm_sub_ps(T(global, middle), T(global, upper))));
    const float lenB = GetX(Length3(_mm_sub_ps(T(global, end), T(global, middle))));
    const float d = GetX(Length3(_mm_sub_ps(Load(target), T(global, upper))));
    const float ratio = d * GetX(Rcp(Splat(lenA + lenB)));
    const float s = stretch.x;
    if (!(ratio > 1.0f - s))
        return;
    float x = (ratio - (1.0f - s)) * GetX(Rcp(Splat(2.0f * s)));
    x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
    const v4 k = Splat(1.0f + s * x * x);
    xform* xs = local.m_X.Get();
    Store(xs[middle].t, _mm_mul_ps(Load(xs[middle].t), k));
    Store(xs[end].t, _mm_mul_ps(Load(xs[end].t), k));
}

void SolveLimbIK(const Skeleton& skeleton, SInt32 upper, SInt32 middle, SInt32 end, const xform& goal, float weight,
                 SkeletonPose& local, SkeletonPose& global)
{
    xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    const v4 upperBefore = Load(l[upper].q);
    const v4 middleBefore = Load(l[middle].q);

    // The middle joint keeps its twist; its first swing goes and its second is eased.
    alignas(16) float4 m;
    SkeletonGetDoF(m, skeleton, local, middle);
    Store(m, _mm_mul_ps(Load(m), Set(1.0f, 0.0f, 0.9f, 0.0f)));
    SkeletonSetDoF(skeleton, local, m, middle);
    SkeletonPoseComputeGlobal(skeleton, local, global, end, middle);

    const v4 u = _mm_sub_ps(T(global, middle), T(global, upper));
    const v4 v = _mm_sub_ps(T(global, end), T(global, middle));
    const float la = GetX(Length3(u)), lb = GetX(Length3(v));
    const float lc = GetX(Length3(_mm_sub_ps(T(global, end), T(global, upper))));
    const float ld = GetX(Length3(_mm_sub_ps(Load(goal.t), T(global, upper))));
    const float h = (InteriorAngle(la, lb, lc) - InteriorAngle(la, lb, ld)) / 2.0f;
    const v4 bend = Cross3(u, v);
    // A straight limb has no bend plane: it bends about its middle joint's swing axis instead.
    const v4 n = GetX(Length3(bend)) < 1e-6f * la * lb ? StraightLimbAxis(skeleton, global, middle) : Normalize3(bend);
    const v4 r = WithW(_mm_mul_ps(n, Splat(sinf(h))), Splat(cosf(h)));
    Store(g[middle].q, Normalize4(QuatMul(r, Load(g[middle].q))));
    SkeletonPoseComputeLocal(skeleton, global, local, middle, middle);
    Store(l[middle].q, Normalize4(QuatLerpShorter(middleBefore, Load(l[middle].q), Splat(weight))));
    SkeletonPoseComputeGlobal(skeleton, local, global, end, middle);

    const v4 upperT = T(global, upper);
    const v4 aim = FromTo(_mm_sub_ps(T(global, end), upperT), _mm_sub_ps(Load(goal.t), upperT));
    Store(g[upper].q, Normalize4(QuatMul(aim, Load(g[upper].q))));
    SkeletonPoseComputeLocal(skeleton, global, local, upper, upper);
    // The upper bone follows the weight faster than the middle one: 1 - (1 - w)^4.
    const float f = powf(1.0f - weight, 4.0f);
    const v4 a = Load(l[upper].q);
    Store(l[upper].q, Normalize4(QuatLerpShorter(a, upperBefore, Splat(f))));
}

void ApplyGoalRotation(const Human& human, const float4& rotation, int goal, SkeletonPose& local,
                       SkeletonPose& global, SkeletonPose& scratch)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    const SInt32* limb = kGoalLimbs[goal];
    const SInt32 e = human.m_HumanBoneIndex[limb[0]];
    const SInt32 p = skeleton.m_Node.Get()[e].m_ParentId;
    Store(local.m_X.Get()[e].q, Normalize4(QuatMul(Conjugate(Load(global.m_X.Get()[p].q)), Load(rotation))));
    TransferEndTwist(human, local, scratch, limb[2], limb[0]);
}
} // namespace tarvolo
