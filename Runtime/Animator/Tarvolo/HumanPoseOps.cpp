// Resetting, copying and mask-copying human poses, and the pose mask's queries.
#include <cstring>

#include "Runtime/Animator/Tarvolo/Human.h"

namespace tarvolo
{
namespace
{
// Together the words cover bits 0-58: 32 bits in word0 and 27 in word1.
constexpr UInt32 kFullMaskWord0 = 0xFFFFFFFFu;
constexpr UInt32 kFullMaskWord1 = 0x07FFFFFFu;
constexpr int kRootBit = 0;
constexpr int kFirstMuscleBit = 1;
constexpr int kFirstGoalBit = 53;
constexpr int kLeftHandBit = 57;
constexpr int kRightHandBit = 58;

inline bool HasBit(const HumanPoseMask& mask, int bit)
{
    const UInt32 word = bit < 32 ? mask.word0 : mask.word1;
    return ((word >> (bit & 31)) & 1u) != 0;
}
} // namespace

void SetFullHumanPoseMask(HumanPoseMask& mask)
{
    mask.word0 = kFullMaskWord0;
    mask.word1 = kFullMaskWord1;
}

// One missing leg muscle is enough for false. The right leg's bits straddle the two words (27-31
// in word0, 32-34 in word1), hence the test bit by bit.
bool HumanPoseMaskHasLegs(const HumanPoseMask& mask)
{
    // Left leg muscles 18-25 are bits 19-26, right leg muscles 26-33 bits 27-34.
    for (int k = 0; k < 8; ++k)
        if (!HasBit(mask, 19 + k) || !HasBit(mask, 27 + k))
            return false;
    return true;
}

void ResetHumanPose(HumanPose& pose)
{
    pose.m_RootX = xform();
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = xform();
    // sizeof covers the whole array because m_DoFArray is an array member, and all-zero bytes are
    // 0.0f.
    std::memset(pose.m_DoFArray, 0, sizeof(pose.m_DoFArray));
    std::memset(pose.m_LeftHandPose.m_DoFArray, 0, sizeof(pose.m_LeftHandPose.m_DoFArray));
    std::memset(pose.m_RightHandPose.m_DoFArray, 0, sizeof(pose.m_RightHandPose.m_DoFArray));
}

// The source comes first here, the reverse of CopyHumanPose's argument order.
void CopyHandPoseMuscles(const HandPose& source, HandPose& destination)
{
    std::memcpy(destination.m_DoFArray, source.m_DoFArray, sizeof(destination.m_DoFArray));
}

// With musclesOnly the destination keeps its root and goals. HumanPoseToSkeletonPose relies on
// this to bring in b's muscles after it has written the transformed root and goals to out.
void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool musclesOnly)
{
    std::memcpy(destination.m_DoFArray, source.m_DoFArray, sizeof(destination.m_DoFArray));
    CopyHandPoseMuscles(source.m_LeftHandPose, destination.m_LeftHandPose);
    CopyHandPoseMuscles(source.m_RightHandPose, destination.m_RightHandPose);
    if (musclesOnly)
        return;
    destination.m_RootX = source.m_RootX;
    for (int g = 0; g < kHumanGoalCount; ++g)
        destination.m_GoalArray[g].m_X = source.m_GoalArray[g].m_X;
}

// Writes every part of the destination: those the mask leaves out become zero muscles or a default
// xform, so nothing of the old pose survives.
void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    // A shortcut for the exact full mask. A mask with further bits set above 58 misses it and gets
    // the same result through the loops below.
    if (mask.word0 == kFullMaskWord0 && mask.word1 == kFullMaskWord1)
    {
        CopyHumanPose(destination, source, false);
        return;
    }
    for (int m = 0; m < kHumanMuscleCount; ++m)
        destination.m_DoFArray[m] = HasBit(mask, kFirstMuscleBit + m) ? source.m_DoFArray[m] : 0.0f;
    for (int g = 0; g < kHumanGoalCount; ++g)
        destination.m_GoalArray[g].m_X = HasBit(mask, kFirstGoalBit + g) ? source.m_GoalArray[g].m_X : xform();
    if (HasBit(mask, kLeftHandBit))
        CopyHandPoseMuscles(source.m_LeftHandPose, destination.m_LeftHandPose);
    else
        std::memset(destination.m_LeftHandPose.m_DoFArray, 0, sizeof(destination.m_LeftHandPose.m_DoFArray));
    if (HasBit(mask, kRightHandBit))
        CopyHandPoseMuscles(source.m_RightHandPose, destination.m_RightHandPose);
    else
        std::memset(destination.m_RightHandPose.m_DoFArray, 0, sizeof(destination.m_RightHandPose.m_DoFArray));
    destination.m_RootX = HasBit(mask, kRootBit) ? source.m_RootX : xform();
}
} // namespace tarvolo
