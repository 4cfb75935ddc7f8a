#pragma once
// A humanoid built by the tests: a human skeleton of up to 25 nodes (a root above the hips, legs
// with toes, spine, chest, neck, head with eyes and a nose ahead of it, shoulders, arms and hands),
// standing in a T-pose facing +z with its right side at +x, every human bone with a joint frame
// whose X axis runs along the bone; optional bones can be left out, their children then hang from
// the bone's parent. Also the tests' double-precision reference of the muscle conversions.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animator/Tarvolo/HumanSkeleton.h"
#include "Runtime/Animator/Tarvolo/Tests/KernelReference.h"

namespace tarvolo
{
namespace testdata
{
using namespace reference;

enum : unsigned
{
    kNoEyes = 1,
    kNoNeck = 2,
    kNoChest = 4,
    kNoShoulders = 8,
    kNoToes = 16,
    // Five fingers of three phalanges on each hand: 55 nodes in all.
    kWithFingers = 32,
};

struct RigBone
{
    const char* name;
    int humanBone;  // -1 for a node that plays no human bone
    int parent;     // entry in the table
    float offset[3];
    unsigned droppedBy;
};

// The table's entries in order; parents before children.
const RigBone kRigBones[] = {
    {"Root", -1, -1, {0, 0, 0}, 0},
    {"Hips", 0, 0, {0, 1.0f, 0}, 0},
    {"LeftUpperLeg", 1, 1, {-0.1f, -0.05f, 0}, 0},
    {"LeftLowerLeg", 3, 2, {0, -0.45f, 0.01f}, 0},
    {"LeftFoot", 5, 3, {0, -0.42f, -0.01f}, 0},
    {"LeftToes", 19, 4, {0, -0.06f, 0.12f}, kNoToes},
    {"RightUpperLeg", 2, 1, {0.1f, -0.05f, 0}, 0},
    {"RightLowerLeg", 4, 6, {0, -0.45f, 0.01f}, 0},
    {"RightFoot", 6, 7, {0, -0.42f, -0.01f}, 0},
    {"RightToes", 20, 8, {0, -0.06f, 0.12f}, kNoToes},
    {"Spine", 7, 1, {0, 0.1f, 0}, 0},
    {"Chest", 8, 10, {0, 0.2f, 0}, kNoChest},
    {"Neck", 9, 11, {0, 0.25f, 0}, kNoNeck},
    {"Head", 10, 12, {0, 0.1f, 0.01f}, 0},
    {"LeftEye", 21, 13, {-0.03f, 0.08f, 0.08f}, kNoEyes},
    {"RightEye", 22, 13, {0.03f, 0.08f, 0.08f}, kNoEyes},
    {"Nose", -1, 13, {0, 0.05f, 0.15f}, 0},
    {"LeftShoulder", 11, 11, {-0.05f, 0.2f, 0}, kNoShoulders},
    {"LeftUpperArm", 13, 17, {-0.12f, 0, 0}, 0},
    {"LeftLowerArm", 15, 18, {-0.28f, 0, -0.01f}, 0},
    {"LeftHand", 17, 19, {-0.25f, 0, 0.01f}, 0},
    {"RightShoulder", 12, 11, {0.05f, 0.2f, 0}, kNoShoulders},
    {"RightUpperArm", 14, 21, {0.12f, 0, 0}, 0},
    {"RightLowerArm", 16, 22, {0.28f, 0, -0.01f}, 0},
    {"RightHand", 18, 23, {0.25f, 0, 0.01f}, 0},
};
constexpr int kRigBoneCount = sizeof(kRigBones) / sizeof(kRigBones[0]);

inline D4 DFromTo(D4 u, D4 v)
{
    const D4 c{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x, 0};
    const double d = u.x * v.x + u.y * v.y + u.z * v.z;
    const double l = std::sqrt((u.x * u.x + u.y * u.y + u.z * u.z) * (v.x * v.x + v.y * v.y + v.z * v.z));
    // Opposite directions: half round about Z.
    if (c.x * c.x + c.y * c.y + c.z * c.z + (d + l) * (d + l) < 1e-18)
        return D4{0, 0, 1, 0};
    return Normalize(D4{c.x, c.y, c.z, d + l});
}

// The rig's records; chest, neck, shoulders, eyes and toes as the flags say.
struct HumanoidRig
{
    std::vector<tarvolo::Node> nodes;
    std::vector<UInt32> ids;
    std::vector<Axes> axes;
    std::vector<xform> reference, localX, globalX, scratchX;
    std::vector<std::string> names;
    std::vector<int> nodeOfEntry;
    Skeleton skeleton;
    SkeletonPose referencePose, local, global, scratch;
    Human human;
    Hand hands[2];

    explicit HumanoidRig(unsigned flags = 0, unsigned seed = 0)
    {
        Random random(seed);
        nodeOfEntry.assign(kRigBoneCount, -1);
        std::vector<D4> offsets;
        for (int e = 0; e < kRigBoneCount; ++e)
        {
            const RigBone& bone = kRigBones[e];
            D4 offset{bone.offset[0], bone.offset[1], bone.offset[2], 0};
            int parent = bone.parent;
            // A dropped parent's offset joins its child's.
            while (parent >= 0 && nodeOfEntry[parent] < 0)
            {
                offset = offset + D4{kRigBones[parent].offset[0], kRigBones[parent].offset[1],
                                     kRigBones[parent].offset[2], 0};
                parent = kRigBones[parent].parent;
            }
            if (bone.droppedBy & flags)
                continue;
            nodeOfEntry[e] = (int)nodes.size();
            tarvolo::Node node;
            node.m_ParentId = parent < 0 ? -1 : nodeOfEntry[parent];
            nodes.push_back(node);
            names.push_back(bone.name);
            ids.push_back(1000 + (UInt32)e);
            offsets.push_back(offset);
        }
        if (flags & kWithFingers)
            for (int side = 0; side < 2; ++side)
            {
                const int hand = nodeOfEntry[side == 0 ? 20 : 24];
                const double sx = side == 0 ? -1 : 1;
                for (int finger = 0; finger < 5; ++finger)
                {
                    int parent = hand;
                    for (int phalange = 0; phalange < 3; ++phalange)
                    {
                        tarvolo::Node node;
                        node.m_ParentId = parent;
                        hands[side].m_HandBoneIndex[3 * finger + phalange] = parent = (int)nodes.size();
                        nodes.push_back(node);
                        names.push_back(std::string(side == 0 ? "Left" : "Right") + "Finger" + std::to_string(3 * finger + phalange));
                        ids.push_back(2000 + (UInt32)nodes.size());
                        offsets.push_back(phalange == 0 ? D4{sx * 0.03, 0, (finger - 2) * 0.015, 0} : D4{sx * 0.025, 0, 0, 0});
                    }
                }
            }
        human.m_HasLeftHand = human.m_HasRightHand = (flags & kWithFingers) != 0;
        const size_t n = nodes.size();
        reference.resize(n);
        for (size_t i = 0; i < n; ++i)
            reference[i].t = ToF(offsets[i]);
        for (int e = 0; e < kRigBoneCount; ++e)
        {
            const int node = nodeOfEntry[e];
            if (node < 0 || kRigBones[e].humanBone < 0)
                continue;
            human.m_HumanBoneIndex[kRigBones[e].humanBone] = node;
            // The bone runs toward its first child that plays a bone, or along its own offset.
            D4 direction = offsets[(size_t)node];
            for (size_t c = 0; c < n; ++c)
                if (nodes[c].m_ParentId == node && names[c] != "Nose" && names[c].find("Eye") == std::string::npos &&
                    names[c].find("Toes") == std::string::npos && names[c].find("Shoulder") == std::string::npos &&
                    names[c] != "RightUpperLeg")
                {
                    direction = offsets[c];
                    break;
                }
            if (names[(size_t)node] == "Hips")
                direction = D4{0, 1, 0, 0};
            Axes a;
            // The frame's X along the bone, turned about it by a seeded twist.
            double twist = seed ? random.Uniform(-0.5f, 0.5f) : 0.0;
            // The head's frame: X up the neck, -Y ahead (+z) as a head faces.
            if (names[(size_t)node] == "Head")
                twist += -1.5707963267948966;
            const D4 post = QMul(DFromTo(D4{1, 0, 0, 0}, direction), D4{std::sin(twist / 2), 0, 0, std::cos(twist / 2)});
            a.m_PostQ = ToF(post);
            // The reference rotation is the identity: m_PreQ (x) conj(m_PostQ) = 1.
            a.m_PreQ = a.m_PostQ;
            a.m_Sgn = float4(1, e % 2 ? -1.0f : 1.0f, e % 3 ? 1.0f : -1.0f, 1);
            a.m_Limit.m_Min = float4(-0.6f, -0.7f, -1.0f, 0);
            a.m_Limit.m_Max = float4(0.6f, 0.5f, 1.4f, 0);
            a.m_Length = (float)std::sqrt(Dot(direction, direction));
            a.m_Type = (UInt32)(e % 3);
            nodes[(size_t)node].m_AxesId = (SInt32)axes.size();
            axes.push_back(a);
        }
        for (size_t i = 0; i < n; ++i)
            if (names[i].find("Finger") != std::string::npos)
            {
                Axes a;
                a.m_PostQ = a.m_PreQ = ToF(DFromTo(D4{1, 0, 0, 0}, offsets[i]));
                a.m_Limit.m_Min = float4(-0.3f, -0.4f, -1.2f, 0);
                a.m_Limit.m_Max = float4(0.3f, 0.4f, 0.3f, 0);
                a.m_Length = 0.025f;
                a.m_Type = 1;
                nodes[i].m_AxesId = (SInt32)axes.size();
                axes.push_back(a);
            }
        skeleton.m_Count = (UInt32)n;
        skeleton.m_Node.Set(nodes.data());
        skeleton.m_ID.Set(ids.data());
        skeleton.m_AxesCount = (UInt32)axes.size();
        skeleton.m_AxesArray.Set(axes.data());
        localX = reference;
        globalX = reference;
        scratchX = reference;
        for (auto [pose, xs] : {std::pair{&referencePose, &reference}, {&local, &localX}, {&global, &globalX},
                                {&scratch, &scratchX}})
        {
            pose->m_Count = (UInt32)n;
            pose->m_X.Set(xs->data());
        }
        human.m_Skeleton.Set(&skeleton);
        human.m_SkeletonPose.Set(&referencePose);
        human.m_LeftHand.Set(&hands[0]);
        human.m_RightHand.Set(&hands[1]);
    }
    HumanoidRig(const HumanoidRig&) = delete;

    SInt32 BoneNode(int humanBone) const { return human.m_HumanBoneIndex[humanBone]; }
    SInt32 Named(const char* name) const
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return (SInt32)i;
        return -1;
    }
    const Axes& AxesOf(SInt32 node) const { return axes[(size_t)nodes[(size_t)node].m_AxesId]; }
    // Global transforms of L in double precision.
    std::vector<DX> Globals(const std::vector<xform>& l) const
    {
        std::vector<DX> g(l.size());
        for (size_t i = 0; i < l.size(); ++i)
            g[i] = nodes[i].m_ParentId < 0 ? FromX(l[i]) : XMul(g[(size_t)nodes[i].m_ParentId], FromX(l[i]));
        return g;
    }
};

// The body muscles of each human bone's x (twist), y and z lanes, -1 for a lane that stays 0.
const int kBoneMuscleLanes[kHumanBoneCount][3] = {
    {-1, -1, -1}, {20, 19, 18}, {28, 27, 26}, {22, -1, 21}, {30, -1, 29}, {-1, 24, 23},
    {-1, 32, 31}, {2, 1, 0},    {5, 4, 3},    {8, 7, 6},    {11, 10, 9},  {-1, 35, 34},
    {-1, 44, 43}, {38, 37, 36}, {47, 46, 45}, {40, -1, 39}, {49, -1, 48}, {-1, 42, 41},
    {-1, 51, 50}, {-1, -1, 25}, {-1, -1, 33}, {-1, 13, 12}, {-1, 15, 14}, {-1, 17, 16}};

// The double-precision reference of the muscle conversions.
inline double RefMuscleToAngle(double m, double lo, double hi)
{
    if (m < 0)
        return lo < 0 ? m * -lo : (lo > 0 ? m : 0);
    return hi > 0 ? m * hi : (hi < 0 ? m : 0);
}

inline double RefAngleToMuscle(double a, double lo, double hi)
{
    if (a < 0)
        return lo < 0 ? -a / lo : (lo > 0 ? a : 0);
    return hi > 0 ? a / hi : (hi < 0 ? a : 0);
}

inline double RefHalfAngleTangent(double angle)
{
    double h = angle * 0.5;
    h = h < -1.5707954 ? -1.5707954 : (h > 1.5707973 ? 1.5707973 : h);
    return h * (1 - 0.09578230232 * h * h) / (1 + h * h * (-0.4291161895 + 0.009709936567 * h * h));
}

inline double Comp(const float4& v, int i)
{
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

// The local rotation SkeletonSetDoF makes.
inline D4 RefSetDoF(const Axes* axes, const double m[3])
{
    if (!axes)
        return Normalize(D4{m[0], m[1], m[2], 1});
    D4 q;
    if (axes->m_Type == 3)
    {
        const D4 qx{std::sin(m[0] / 2), 0, 0, std::cos(m[0] / 2)}, qy{0, std::sin(m[1] / 2), 0, std::cos(m[1] / 2)},
            qz{0, 0, std::sin(m[2] / 2), std::cos(m[2] / 2)};
        q = QMul(QMul(qz, qy), qx);
    }
    else
    {
        double t[3];
        for (int i = 0; i < 3; ++i)
            t[i] = RefHalfAngleTangent(RefMuscleToAngle(m[i], Comp(axes->m_Limit.m_Min, i), Comp(axes->m_Limit.m_Max, i))) *
                   (std::signbit(Comp(axes->m_Sgn, i)) ? -1 : 1);
        const D4 swing{0, t[1], t[2], 1}, twist{t[0], 0, 0, 1};
        q = axes->m_Type == 1 ? QMul(swing, twist) : axes->m_Type == 2 ? QMul(twist, swing) : D4{t[0], t[1], t[2], 1};
        q = Normalize(q);
    }
    return Normalize(QMul(QMul(FromF(axes->m_PreQ), q), Conj(FromF(axes->m_PostQ))));
}
} // namespace testdata
} // namespace tarvolo
