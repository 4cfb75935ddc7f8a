/*
 * Supplies the names and default masses of human bones, fingers and muscles, sets up empty Hand
 * and Human records, and checks a Human's indices. The lookups and the list builders read the same
 * tables, so a name's position in a table is also its index. The constructors mark bones and
 * colliders as unmapped with -1, a value CheckHuman accepts.
 */
#include "Runtime/Animator/Tarvolo/Human.h"

namespace tarvolo
{
namespace
{
// All name texts in one table: fingers, phalanges, finger muscles, human bones, body muscles.
enum
{
    // Each base is the previous base plus the size of the group before it: 5 fingers, 3 phalanges,
    // 4 finger muscles, 24 bones and 52 body muscles, which ends at 88. Adding a text to a group
    // means moving all later bases.
    kFingerNameBase = 0,
    kPhalangeNameBase = 5,
    kFingerMuscleNameBase = 8,
    kHumanBoneNameBase = 12,
    kMuscleNameBase = 36,
    kNameTableSize = 88
};
const char* const kNames[kNameTableSize] = {
    "Thumb", "Index", "Middle", "Ring", "Little",
    "Proximal", "Intermediate", "Distal",
    "1 Stretched", "Spread", "2 Stretched", "3 Stretched",
    "Hips",         "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",
    "RightFoot",    "Spine",         "Chest",         "Neck",         "Head",          "LeftShoulder",
    "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand",
    "RightHand",    "LeftToes",      "RightToes",     "LeftEye",      "RightEye",      "Jaw",
    "Spine Front-Back",           "Spine Left-Right",          "Spine Twist Left-Right",
    "Chest Front-Back",           "Chest Left-Right",          "Chest Twist Left-Right",
    "Neck Nod Down-Up",           "Neck Tilt Left-Right",      "Neck Turn Left-Right",
    "Head Nod Down-Up",           "Head Tilt Left-Right",      "Head Turn Left-Right",
    "Left Eye Down-Up",           "Left Eye In-Out",           "Right Eye Down-Up",
    "Right Eye In-Out",           "Jaw Close",                 "Jaw Left-Right",
    "Left Upper Leg Front-Back",  "Left Upper Leg In-Out",     "Left Upper Leg Twist In-Out",
    "Left Lower Leg Stretch",     "Left Lower Leg Twist In-Out", "Left Foot Up-Down",
    "Left Foot Twist In-Out",     "Left Toes Up-Down",         "Right Upper Leg Front-Back",
    "Right Upper Leg In-Out",     "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch",
    "Right Lower Leg Twist In-Out", "Right Foot Up-Down",      "Right Foot Twist In-Out",
    "Right Toes Up-Down",         "Left Shoulder Down-Up",     "Left Shoulder Front-Back",
    "Left Arm Down-Up",           "Left Arm Front-Back",       "Left Arm Twist In-Out",
    "Left Forearm Stretch",       "Left Forearm Twist In-Out", "Left Hand Down-Up",
    "Left Hand In-Out",           "Right Shoulder Down-Up",    "Right Shoulder Front-Back",
    "Right Arm Down-Up",          "Right Arm Front-Back",      "Right Arm Twist In-Out",
    "Right Forearm Stretch",      "Right Forearm Twist In-Out", "Right Hand Down-Up",
    "Right Hand In-Out"};
const char* const* const kBoneNames = kNames + kHumanBoneNameBase;
const char* const* const kBodyMuscleNames = kNames + kMuscleNameBase;
const char* const* const kFingerNames = kNames + kFingerNameBase;
const char* const* const kPhalangeNames = kNames + kPhalangeNameBase;
const char* const* const kFingerMuscleNames = kNames + kFingerMuscleNameBase;
// In the order of the bone names, so entry 8 is the chest with 24. The last three, both eyes and
// the jaw, weigh nothing. The sum is 82.5.
const float kBoneMasses[kHumanBoneCount] = {12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f,
                                            24.0f, 1.0f,  4.0f,  0.5f, 0.5f, 2.0f, 2.0f, 1.5f,
                                            1.5f,  0.5f,  0.5f,  0.2f, 0.2f, 0.0f, 0.0f, 0.0f};

// Describes the first bad entry, or returns an empty string when all are valid. Negative values
// are rejected before the cast to unsigned. With a limit of 0 only -1 passes.
template <size_t N>
std::string CheckIndices(const StaticArray<SInt32, N>& indices, UInt32 limit, const char* field, const char* what)
{
    for (size_t i = 0; i < N; ++i)
    {
        const SInt32 index = indices[i];
        if (index != -1 && (index < 0 || (UInt32)index >= limit))
            return std::string("'") + field + "' entry " + std::to_string(i) + " is " + std::to_string(index) +
                   ", not -1 or one of the " + std::to_string(limit) + " " + what;
    }
    return std::string();
}
} // namespace

// The raw table value, not the normalised share a Human stores. The index is not checked here, so
// the caller keeps it from 0 to below kHumanBoneCount.
float GetHumanBoneDefaultMass(int bone)
{
    return kBoneMasses[bone];
}

const char* GetHumanBoneName(int bone)
{
    return kBoneNames[bone];
}

// The index is not checked, and the groups lie back to back in one table: 4 is "Little", while 5
// would already read the first phalange.
const char* GetFingerName(int finger)
{
    return kFingerNames[finger];
}

const char* GetPhalangeName(int phalange)
{
    return kPhalangeNames[phalange];
}

const char* GetFingerMuscleName(int muscle)
{
    return kFingerMuscleNames[muscle];
}

const char* GetMuscleName(int muscle)
{
    return kBodyMuscleNames[muscle];
}

std::vector<std::string> BuildHumanBoneNames()
{
    std::vector<std::string> names(kBoneNames, kBoneNames + kHumanBoneCount);
    // Body bones come first, then 15 left and 15 right finger bones. A finger bone sits at
    // kHumanBoneCount + 15 for the right side + 3 * finger + phalange, so "Right Index Distal" is
    // 15 + 3 + 2 = 20 past the body bones.
    for (const char* side : {"Left ", "Right "})
        for (int finger = 0; finger < 5; ++finger)
            for (int phalange = 0; phalange < 3; ++phalange)
                names.push_back(std::string(side) + kFingerNames[finger] + " " + kPhalangeNames[phalange]);
    return names;
}

std::vector<std::string> BuildHumanMuscleNames()
{
    std::vector<std::string> names(kBodyMuscleNames, kBodyMuscleNames + kHumanMuscleCount);
    for (const char* side : {"Left ", "Right "})
        for (int muscle = 0; muscle < kHandMuscleCount; ++muscle)
            names.push_back(std::string(side) + kFingerNames[muscle / 4] + " " + kFingerMuscleNames[muscle % 4]);
    return names;
}

// -1 rather than 0, because 0 is a valid skeleton node.
Hand::Hand()
{
    for (SInt32& index : m_HandBoneIndex.data)
        index = -1;
}

Human::Human()
{
    // Normalised by their sum, accumulated in single precision in bone order.
    float sum = 0.0f;
    for (float mass : kBoneMasses)
        sum += mass;
    for (int i = 0; i < kHumanBoneCount; ++i)
    {
        m_HumanBoneIndex[i] = -1;
        m_ColliderIndex[i] = -1;
        // Needs the complete sum, hence the second loop. The hips get 12 / 82.5, about 0.145, and
        // all shares add up to about 1.
        m_HumanBoneMass[i] = kBoneMasses[i] / sum;
    }
}

// Returns the first fault found as text, or an empty string. The skeleton is checked before the
// indices, since its node count is their limit. Without a skeleton that limit is 0, so any mapped
// bone is reported.
std::string CheckHuman(const Human& human)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    const UInt32 nodes = skeleton ? skeleton->m_Count : 0;
    if (skeleton)
    {
        std::string fault = CheckSkeleton(*skeleton);
        if (!fault.empty())
            return "human skeleton " + fault;
    }
    // A missing array is a fault only when its count says there should be records.
    if (human.m_HandlesCount > 0 && !human.m_Handles.Get())
        return "'m_Handles': records missing";
    if (human.m_ColliderCount > 0 && !human.m_ColliderArray.Get())
        return "'m_ColliderArray': records missing";
    std::string fault = CheckIndices(human.m_HumanBoneIndex, nodes, "m_HumanBoneIndex", "human skeleton nodes");
    if (fault.empty())
        fault = CheckIndices(human.m_ColliderIndex, human.m_ColliderCount, "m_ColliderIndex", "colliders");
    // Hands are optional: a missing one is skipped, and a present one is checked against the same
    // skeleton nodes as the body.
    if (fault.empty() && human.m_LeftHand.Get())
        fault = CheckIndices(human.m_LeftHand->m_HandBoneIndex, nodes, "m_LeftHand.m_HandBoneIndex",
                             "human skeleton nodes");
    if (fault.empty() && human.m_RightHand.Get())
        fault = CheckIndices(human.m_RightHand->m_HandBoneIndex, nodes, "m_RightHand.m_HandBoneIndex",
                             "human skeleton nodes");
    return fault;
}
} // namespace tarvolo
