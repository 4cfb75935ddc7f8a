#pragma once
// The humanoid records: the human description of an avatar (its human skeleton, hands, handles,
// colliders, bone map and masses), the human pose with its goals and hand poses, and the mask of
// pose parts. The operations on them belong to the pose code; these are the fields, defaults and
// transfers.

#include <string>
#include <vector>

#include "Runtime/Animator/Tarvolo/MathTypes.h"
#include "Runtime/Animator/Tarvolo/RecordTransfer.h"
#include "Runtime/Animator/Tarvolo/Skeleton.h"

namespace tarvolo
{
enum
{
    kHumanBoneCount = 24,
    kHandBoneCount = 15,
    kHandMuscleCount = 20,
    kHumanMuscleCount = 52,
    kHumanGoalCount = 4,
    // The 24 body bones and the 15 finger bones of each hand.
    kHumanBoneNameCount = kHumanBoneCount + 2 * kHandBoneCount,
    // The 52 body muscles and the 20 finger muscles of each hand.
    kHumanMuscleNameCount = kHumanMuscleCount + 2 * kHandMuscleCount,
};

// The default mass of human bone i before normalisation (the 24 sum to 82.5).
float GetHumanBoneDefaultMass(int bone);
// The names of the 54 human bones and the 92 muscles, in index order, as the Animator's class
// initialisation tables them.
std::vector<std::string> BuildHumanBoneNames();
std::vector<std::string> BuildHumanMuscleNames();
// The names of body bone 0-23, finger 0-4, phalange 0-2, finger muscle 0-3 and body muscle 0-51.
const char* GetHumanBoneName(int bone);
const char* GetFingerName(int finger);
const char* GetPhalangeName(int phalange);
const char* GetFingerMuscleName(int muscle);
const char* GetMuscleName(int muscle);

struct Hand
{
    StaticArray<SInt32, kHandBoneCount> m_HandBoneIndex;
    Hand();

    TARVOLO_RECORD_TRANSFER(Hand, 4)
    {
        TransferStaticArray(m_HandBoneIndex, "m_HandBoneIndex", transfer);
    }
};

struct alignas(16) Handle
{
    xform m_X;
    UInt32 m_ParentHumanIndex = 0xFFFFFFFFu;
    UInt32 m_ID = 0xFFFFFFFFu;

    TARVOLO_RECORD_TRANSFER(Handle, 56)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_ParentHumanIndex, "m_ParentHumanIndex");
        transfer.Transfer(m_ID, "m_ID");
    }
};

struct alignas(16) Collider
{
    xform m_X;
    UInt32 m_Type = 1;
    // Set only by reading; zero until then.
    UInt32 m_XMotionType = 0, m_YMotionType = 0, m_ZMotionType = 0;
    float m_MinLimitX = 0.0f, m_MaxLimitX = 0.0f, m_MaxLimitY = 0.0f, m_MaxLimitZ = 0.0f;

    TARVOLO_RECORD_TRANSFER(Collider, 80)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_XMotionType, "m_XMotionType");
        transfer.Transfer(m_YMotionType, "m_YMotionType");
        transfer.Transfer(m_ZMotionType, "m_ZMotionType");
        transfer.Transfer(m_MinLimitX, "m_MinLimitX");
        transfer.Transfer(m_MaxLimitX, "m_MaxLimitX");
        transfer.Transfer(m_MaxLimitY, "m_MaxLimitY");
        transfer.Transfer(m_MaxLimitZ, "m_MaxLimitZ");
    }
};

struct alignas(16) Human
{
    xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    UInt32 m_HandlesCount = 0;
    OffsetPtr<Handle> m_Handles;
    UInt32 m_ColliderCount = 0;
    OffsetPtr<Collider> m_ColliderArray;
    StaticArray<SInt32, kHumanBoneCount> m_HumanBoneIndex;
    StaticArray<float, kHumanBoneCount> m_HumanBoneMass;
    StaticArray<SInt32, kHumanBoneCount> m_ColliderIndex;
    float m_Scale = 1.0f;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;

    Human();

    TARVOLO_RECORD_TRANSFER(Human, 48)
    {
        transfer.Transfer(m_RootX, "m_RootX");
        transfer.Transfer(m_Skeleton, "m_Skeleton");
        transfer.Transfer(m_SkeletonPose, "m_SkeletonPose");
        transfer.Transfer(m_LeftHand, "m_LeftHand");
        transfer.Transfer(m_RightHand, "m_RightHand");
        TransferArray(m_HandlesCount, m_Handles, "m_Handles", transfer);
        TransferArray(m_ColliderCount, m_ColliderArray, "m_ColliderArray", transfer);
        TransferStaticArray(m_HumanBoneIndex, "m_HumanBoneIndex", transfer);
        TransferStaticArray(m_HumanBoneMass, "m_HumanBoneMass", transfer);
        TransferStaticArray(m_ColliderIndex, "m_ColliderIndex", transfer);
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_ArmTwist, "m_ArmTwist");
        transfer.Transfer(m_ForeArmTwist, "m_ForeArmTwist");
        transfer.Transfer(m_UpperLegTwist, "m_UpperLegTwist");
        transfer.Transfer(m_LegTwist, "m_LegTwist");
        transfer.Transfer(m_ArmStretch, "m_ArmStretch");
        transfer.Transfer(m_LegStretch, "m_LegStretch");
        transfer.Transfer(m_FeetSpacing, "m_FeetSpacing");
        transfer.Transfer(m_HasLeftHand, "m_HasLeftHand");
        transfer.Transfer(m_HasRightHand, "m_HasRightHand");
        transfer.Align();
    }
};

struct alignas(16) HumanGoal
{
    xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;

    TARVOLO_RECORD_TRANSFER(HumanGoal, 56)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_WeightT, "m_WeightT");
        transfer.Transfer(m_WeightR, "m_WeightR");
    }
};

struct alignas(16) HandPose
{
    xform m_GrabX;
    float m_DoFArray[kHandMuscleCount] = {};
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;

    TARVOLO_RECORD_TRANSFER(HandPose, 48 + 4 + 16)
    {
        transfer.Transfer(m_GrabX, "m_GrabX");
        TransferInlineArray(m_DoFArray, "m_DoFArray", transfer);
        transfer.Transfer(m_Override, "m_Override");
        transfer.Transfer(m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(m_InOut, "m_InOut");
        transfer.Transfer(m_Grab, "m_Grab");
    }
};

struct alignas(16) HumanPose
{
    xform m_RootX;
    float4 m_LookAtPosition;
    float4 m_LookAtWeight;
    HumanGoal m_GoalArray[kHumanGoalCount];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    float m_DoFArray[kHumanMuscleCount] = {};

    static const char* GetTypeString() { return "HumanPose"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_RootX, "m_RootX");
        transfer.Transfer(m_LookAtPosition, "m_LookAtPosition");
        transfer.Transfer(m_LookAtWeight, "m_LookAtWeight");
        TransferInlineArray(m_GoalArray, "m_GoalArray", transfer);
        transfer.Transfer(m_LeftHandPose, "m_LeftHandPose");
        transfer.Transfer(m_RightHandPose, "m_RightHandPose");
        TransferInlineArray(m_DoFArray, "m_DoFArray", transfer);
    }
};

// Bit i in word i / 32: 0 the root, 1-52 the body muscles, 53-56 the goals, 57 and 58 the hands.
struct HumanPoseMask
{
    UInt32 word0 = 0;
    UInt32 word1 = 0;

    static const char* GetTypeString() { return "HumanPoseMask"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(word0, "word0");
        transfer.Transfer(word1, "word1");
    }
};

// The pose masks and operations. The full mask selects bits 0-58.
void SetFullHumanPoseMask(HumanPoseMask& mask);
// True when the 16 leg muscles (bits 19-34) are all selected.
bool HumanPoseMaskHasLegs(const HumanPoseMask& mask);
// Root and goal transforms to identity, body and hand muscles to 0; look-at, goal weights and the
// hands' other fields kept.
void ResetHumanPose(HumanPose& pose);
// The muscles, and unless musclesOnly the root and goal transforms.
void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool musclesOnly);
void CopyHandPoseMuscles(const HandPose& source, HandPose& destination);
// Each selected part copied, each unselected part reset.
void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);

// Human pose blending over the root, the goal transforms and the body and hand muscles; look-at,
// goal weights and the hands' other fields are never touched. out may be one of the inputs.
// out = a composed with b: transforms a * b, muscles a + b.
void AddHumanPose(HumanPose& out, const HumanPose& a, const HumanPose& b);
// out = a relative to b: transforms b \ a without scale (s = 1), muscles a - b.
void SubHumanPose(HumanPose& out, const HumanPose& a, const HumanPose& b);
// out = w in: transforms t w, q normalize(w q.xyz, q.w), s sign(s) |s|^w; muscles times w.
void WeightHumanPose(HumanPose& out, const HumanPose& in, float w);
// Left and right exchanged, in place.
void MirrorHumanPose(HumanPose& pose);
// The weighted sum of count poses; weights short of 1 leave the rest at the identity rotation.
void BlendHumanPoses(HumanPose& out, const HumanPose* const* poses, const float* weights, UInt32 count);
// The masked parts of in laid over out with weight w (nothing for w <= 0): blended, or added.
void OverrideHumanPoseLayer(HumanPose& out, const HumanPose& in, float w, const HumanPoseMask& mask);
void AddHumanPoseLayer(HumanPose& out, const HumanPose& in, float w, const HumanPoseMask& mask);

// Empty when the human's indices are -1 or inside their arrays (bones and hands inside the human
// skeleton, colliders inside the collider array) and its skeleton is sound; else what is wrong.
std::string CheckHuman(const Human& human);

static_assert(sizeof(Handle) == 64 && sizeof(Collider) == 80, "an xform and their fields, padded to 16");
static_assert(sizeof(HumanGoal) == 64, "an xform and two weights, padded to 16");
static_assert(sizeof(HandPose) == 48 + 20 * 4 + 16 && alignof(HandPose) == 16, "grab, 20 muscles, four floats");
static_assert(offsetof(HumanPose, m_GoalArray) == 80 && offsetof(HumanPose, m_LeftHandPose) == 336 &&
                  offsetof(HumanPose, m_RightHandPose) == 336 + sizeof(HandPose) &&
                  offsetof(HumanPose, m_DoFArray) == 336 + 2 * sizeof(HandPose),
              "root, look-at, four goals, two hands, 52 muscles");
static_assert(sizeof(HumanPoseMask) == 8, "two words");
} // namespace tarvolo
