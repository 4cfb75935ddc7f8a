// Human muscles to the skeleton and the body frame of a pose: the folding of missing optional bones'
// muscles, bone and finger rotations from muscles, bone centres, the mass centre and the body
// rotation, the post-rotation products and the constant rotations.
#include "Runtime/Animator/Tarvolo/HumanSkeleton.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
using namespace math;

namespace
{
// Indices into m_HumanBoneIndex, m_HumanBoneMass and kBoneMuscles, so the order is fixed. From the
// upper legs to the feet and from the shoulders to the hands, left and right alternate, so bone +
// 2 is the next joint on the same side: kLeftUpperArm 13, kLeftLowerArm 15, kLeftHand 17.
// ComputeBoneCenter relies on that step.
enum Bone
{
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
};

// The muscles of each bone's x (twist), y and z lanes; -1 for a lane that stays 0.
const SInt8 kBoneMuscles[kHumanBoneCount][3] = {
    {-1, -1, -1}, {20, 19, 18}, {28, 27, 26}, {22, -1, 21}, {30, -1, 29}, {-1, 24, 23},
    {-1, 32, 31}, {2, 1, 0},    {5, 4, 3},    {8, 7, 6},    {11, 10, 9},  {-1, 35, 34},
    {-1, 44, 43}, {38, 37, 36}, {47, 46, 45}, {40, -1, 39}, {49, -1, 48}, {-1, 42, 41},
    {-1, 51, 50}, {-1, -1, 25}, {-1, -1, 33}, {-1, 13, 12}, {-1, 15, 14}, {-1, 17, 16}};

// 0.707107 is the single-precision number nearest the decimal, 0x3F3504F7, not the nearest to
// the square root of a half.
const float4 kConstantRotations[4] = {float4(0.5f, -0.5f, 0.5f, 0.5f), float4(0.5f, -0.5f, 0.5f, 0.5f),
                                      float4(0.707107f, 0.0f, 0.707107f, 0.0f),
                                      float4(0.0f, 0.707107f, 0.0f, 0.707107f)};

// Reads the pose at the bone's node without a check, so the bone must be mapped; an index of -1
// would read before the array. Averages of these positions make sense when the pose holds them in
// one common space.
inline v4 P(const Human& human, const SkeletonPose& pose, int bone)
{
    return Load(pose.m_X.Get()[human.m_HumanBoneIndex[bone]].t);
}

inline bool Has(const Human& human, int bone)
{
    return human.m_HumanBoneIndex[bone] >= 0;
}

inline v4 Mid(v4 a, v4 b)
{
    return _mm_mul_ps(_mm_add_ps(a, b), Splat(0.5f));
}

// A node without axes gets the identity, so multiplying by it leaves a rotation as it was.
inline v4 PostQ(const Human& human, SInt32 node)
{
    const Axes* axes = GetNodeAxes(*human.m_Skeleton.Get(), node);
    return axes ? Load(axes->m_PostQ) : Set(0.0f, 0.0f, 0.0f, 1.0f);
}
} // namespace

// Works in place and must run before the muscles are applied, because BoneMusclesToSkeletonPose
// skips an unmapped bone and its muscles would be lost. The source muscles are zeroed after the
// move, so a second call adds nothing more.
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose)
{
    float* m = pose.m_DoFArray;
    // Neck muscles 6-8 and head muscles 9-11 drive their lanes in the same order, so they add one
    // to one: 0.25 in m[6] and 0.5 in m[9] leave 0 and 0.75.
    if (!Has(human, kNeck))
        for (int i = 0; i < 3; ++i)
        {
            m[9 + i] += m[6 + i];
            m[6 + i] = 0.0f;
        }
    if (!Has(human, kChest))
        for (int i = 0; i < 3; ++i)
        {
            m[0 + i] += m[3 + i];
            m[3 + i] = 0.0f;
        }
    // A shoulder's swing goes to the upper arm at the ratios the arm takes it.
    if (!Has(human, kLeftShoulder))
    {
        // Muscle 34 shares the z lane with 36, and 35 the y lane with 37. A full 1.0 in m[34] adds
        // 0.15 to m[36]; the arm's twist, m[38], gets nothing.
        m[36] += 0.15f * m[34];
        m[37] += 0.28125f * m[35];
        m[34] = m[35] = 0.0f;
    }
    if (!Has(human, kRightShoulder))
    {
        m[45] += 0.15f * m[43];
        m[46] += 0.28125f * m[44];
        m[43] = m[44] = 0.0f;
    }
}

// Gathers the bone's lanes through kBoneMuscles and sets them on its node; an unmapped bone leaves
// the pose unchanged. For kLeftLowerLeg the lanes are (m[22], 0, m[21]).
void BoneMusclesToSkeletonPose(const Human& human, const HumanPose& pose, SkeletonPose& skeletonPose, int bone)
{
    const SInt32 node = human.m_HumanBoneIndex[bone];
    if (node == -1)
        return;
    float lanes[3];
    for (int i = 0; i < 3; ++i)
        lanes[i] = kBoneMuscles[bone][i] < 0 ? 0.0f : pose.m_DoFArray[kBoneMuscles[bone][i]];
    // Stored as one vector, so that the conversion's vector load reads it whole.
    alignas(16) float4 values;
    Store(values, Set(lanes[0], lanes[1], lanes[2], 0.0f));
    SkeletonSetDoF(*human.m_Skeleton.Get(), skeletonPose, values, node);
}

// Each finger owns three consecutive bone slots and four consecutive muscles. Finger 1 has slots
// 3-5 and muscles 4-7: the proximal node takes y from m[5] and z from m[4], the next two take z
// from m[6] and m[7]. Unmapped phalanges are skipped.
void FingerMusclesToSkeletonPose(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose,
                                 SkeletonPose& skeletonPose)
{
    const float* m = handPose.m_DoFArray;
    for (int finger = 0; finger < 5; ++finger)
        for (int phalange = 0; phalange < 3; ++phalange)
        {
            const SInt32 node = hand.m_HandBoneIndex[3 * finger + phalange];
            if (node < 0)
                continue;
            // Proximal: spread and the first stretch; intermediate and distal: their stretch.
            alignas(16) float4 values;
            Store(values, phalange == 0 ? Set(0.0f, m[4 * finger + 1], m[4 * finger], 0.0f)
                                        : Set(0.0f, 0.0f, m[4 * finger + 1 + phalange], 0.0f));
            SkeletonSetDoF(skeleton, skeletonPose, values, node);
        }
}

void HumanMusclesToSkeletonPose(const Human& human, const HumanPose& pose, SkeletonPose& skeletonPose)
{
    // Starts at 1 because the hips have no muscles: their row is all -1, and applying it would
    // write zeros over the hips' node.
    for (int bone = 1; bone < kHumanBoneCount; ++bone)
        BoneMusclesToSkeletonPose(human, pose, skeletonPose, bone);
    // The flag guards the dereference, so a set flag requires m_LeftHand to point to a hand.
    if (human.m_HasLeftHand)
        FingerMusclesToSkeletonPose(*human.m_LeftHand.Get(), *human.m_Skeleton.Get(), pose.m_LeftHandPose,
                                    skeletonPose);
    if (human.m_HasRightHand)
        FingerMusclesToSkeletonPose(*human.m_RightHand.Get(), *human.m_Skeleton.Get(), pose.m_RightHandPose,
                                    skeletonPose);
}

// Gives the point at which ComputeCenterOfMass places the bone's mass. Just the chest, neck and
// shoulders are tested with Has here; the other neighbours a case reads must be mapped.
void ComputeBoneCenter(float4& out, const Human& human, const SkeletonPose& pose, int bone)
{
    const v4 third = Splat(0.33333334f);
    v4 c;
    switch (bone)
    {
    case kHips:
        c = _mm_mul_ps(_mm_add_ps(_mm_add_ps(P(human, pose, kLeftUpperLeg), P(human, pose, kRightUpperLeg)),
                                  P(human, pose, kSpine)),
                       third);
        break;
    case kLeftUpperLeg:
    case kRightUpperLeg:
    case kLeftLowerLeg:
    case kRightLowerLeg:
        // Upper leg to lower leg, lower leg to foot: the next bone of the side is two on.
        c = Mid(P(human, pose, bone), P(human, pose, bone + 2));
        break;
    case kSpine:
        // Without a chest the spine stands for the whole trunk, so its centre moves up toward the
        // upper arms. The weights 0.1 + 2 * 0.45 sum to 1: a spine at height 1.0 and arms at 1.4
        // give 1.36.
        if (Has(human, kChest))
            c = Mid(P(human, pose, kSpine), P(human, pose, kChest));
        else
            c = _mm_add_ps(_mm_mul_ps(Splat(0.1f), P(human, pose, kSpine)),
                           _mm_mul_ps(Splat(0.45f), _mm_add_ps(P(human, pose, kLeftUpperArm), P(human, pose, kRightUpperArm))));
        break;
    case kChest:
        // The four-point mean needs the neck and both shoulders. If one is missing, the upper arms
        // replace the shoulders and the neck is left out, even when mapped.
        if (Has(human, kNeck) && Has(human, kLeftShoulder) && Has(human, kRightShoulder))
            c = _mm_mul_ps(_mm_add_ps(_mm_add_ps(P(human, pose, kChest), P(human, pose, kNeck)),
                                      _mm_add_ps(P(human, pose, kLeftShoulder), P(human, pose, kRightShoulder))),
                           Splat(0.25f));
        else
            c = _mm_mul_ps(_mm_add_ps(_mm_add_ps(P(human, pose, kChest), P(human, pose, kLeftUpperArm)),
                                      P(human, pose, kRightUpperArm)),
                           third);
        break;
    case kNeck:
        c = Mid(P(human, pose, kNeck), P(human, pose, kHead));
        break;
    case kLeftShoulder:
    case kRightShoulder:
        c = Mid(P(human, pose, bone), P(human, pose, bone + 2));
        break;
    case kLeftUpperArm:
    case kRightUpperArm:
    case kLeftLowerArm:
    case kRightLowerArm:
        // Upper arm to lower arm, lower arm to hand.
        c = Mid(P(human, pose, bone), P(human, pose, bone + 2));
        break;
    // Feet, head, hands and the bones from 19 up have no next joint to average with, so their own
    // position serves.
    default:
        c = P(human, pose, bone);
        break;
    }
    Store(out, c);
}

void ComputeCenterOfMass(float4& out, const Human& human, const SkeletonPose& pose)
{
    v4 sum = _mm_setzero_ps();
    v4 mass = _mm_setzero_ps();
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        // A missing bone adds to neither sum, so the result is the mean over the mapped bones and
        // the masses need not sum to 1. Masses 1 and 3 at heights 0 and 2 give 6 / 4 = 1.5. The
        // total must not be zero.
        if (!Has(human, bone))
            continue;
        alignas(16) float4 center;
        ComputeBoneCenter(center, human, pose, bone);
        const v4 m = Splat(human.m_HumanBoneMass[bone]);
        sum = _mm_add_ps(sum, _mm_mul_ps(m, Load(center)));
        mass = _mm_add_ps(mass, m);
    }
    Store(out, _mm_mul_ps(sum, Rcp(mass)));
}

// Builds a frame from the four upper limb joints, which must be mapped, converts it to a
// quaternion and expresses it relative to m_RootX.q. A frame equal to that reference rotation
// gives the identity.
void ComputeBodyRotation(float4& out, const Human& human, const SkeletonPose& pose)
{
    const v4 lul = P(human, pose, kLeftUpperLeg), rul = P(human, pose, kRightUpperLeg);
    const v4 lua = P(human, pose, kLeftUpperArm), rua = P(human, pose, kRightUpperArm);
    const v4 half = Splat(0.5f);
    // The two left-to-right spans are added before normalising, so the wider pair counts more:
    // arms 0.4 apart weigh twice as much as legs 0.2 apart.
    const v4 side = _mm_add_ps(_mm_sub_ps(rul, lul), _mm_sub_ps(rua, lua));
    const v4 up = _mm_sub_ps(_mm_mul_ps(half, _mm_add_ps(lua, rua)), _mm_mul_ps(half, _mm_add_ps(lul, rul)));
    const v4 xHat = Normalize3(side);
    const v4 y = Normalize3(up);
    // Not renormalised: a side not perpendicular to up gives a slightly scaled frame.
    const v4 z = Cross3(xHat, y);
    // Taken again from y and z, so x is perpendicular to up; the up direction stays exact and the
    // side direction gives way.
    const v4 x = Cross3(y, z);
    alignas(16) float cx[4], cy[4], cz[4];
    _mm_store_ps(cx, x);
    _mm_store_ps(cy, y);
    _mm_store_ps(cz, z);
    const float m00 = cx[0], m10 = cx[1], m20 = cx[2];
    const float m01 = cy[0], m11 = cy[1], m21 = cy[2];
    const float m02 = cz[0], m12 = cz[1], m22 = cz[2];
    v4 q;
    // The signs pick a branch whose diagonal sum is at least 1, so the vector to normalise is
    // never near zero. A half turn about y, diagonal (-1, 1, -1), takes the third branch and gives
    // (0, 4, 0, 0).
    if (m00 >= 0.0f)
    {
        if (m11 + m22 >= 0.0f)
            q = Set(m21 - m12, m02 - m20, m10 - m01, 1.0f + m00 + m11 + m22);
        else
            q = Set(1.0f + m00 - m11 - m22, m01 + m10, m02 + m20, m21 - m12);
    }
    else
    {
        if (m11 - m22 >= 0.0f)
            q = Set(m01 + m10, 1.0f - m00 + m11 - m22, m12 + m21, m02 - m20);
        else
            q = Set(m02 + m20, m12 + m21, 1.0f - m00 - m11 + m22, m10 - m01);
    }
    // Each branch yields the quaternion times four times its own largest-term component;
    // normalising removes that factor without a square root per branch.
    q = Normalize4(q);
    Store(out, Normalize4(QuatMul(q, Conjugate(Load(human.m_RootX.q)))));
}

// Takes a skeleton node, not a human bone index. HumanIKPass uses the product as the frame in
// which it compares facings and goals.
void MultiplyPostRotation(float4& out, const Human& human, SInt32 node, const float4& rotation)
{
    Store(out, Normalize4(QuatMul(Load(rotation), PostQ(human, node))));
}

// Undoes MultiplyPostRotation for the same node, since the post-rotation times its conjugate is
// the identity. HumanIKPass uses it to turn a blended goal frame back into a node rotation.
void MultiplyInversePostRotation(float4& out, const Human& human, SInt32 node, const float4& rotation)
{
    Store(out, Normalize4(QuatMul(Load(rotation), Conjugate(PostQ(human, node)))));
}

// The index must be 0-3 and is not checked; 0 and 1 give the same rotation.
void GetConstantRotation(float4& out, int index)
{
    out = kConstantRotations[index];
}
} // namespace tarvolo
