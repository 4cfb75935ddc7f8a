/*
 * Checks a loaded avatar constant before its links and indices are followed. Skeletons, poses,
 * name identifiers and the human record are examined first, because their node counts then serve
 * as limits for the index maps and the root-motion bone. The first fault found ends the check and
 * is returned as text; an empty string means that none was found.
 */
#include "Runtime/Animator/Tarvolo/AvatarConstant.h"

#include "Runtime/Serialize/TypeTree/NameConversions.h"

namespace tarvolo
{
namespace
{
// Tests for missing entries before the length, and both before reading an entry. With a limit of 3
// the values -1, 0, 1 and 2 pass, while -2 and 3 are reported with their position. A count of 0
// passes with a null array if 0 is expected.
std::string CheckIndexArray(const SInt32* indices, UInt32 count, UInt32 expected, UInt32 limit, const char* field,
                            const char* what)
{
    if (count > 0 && !indices)
        return std::string("'") + field + "': entries missing";
    if (count != expected)
        return std::string("'") + field + "' has " + std::to_string(count) + " entries for " + std::to_string(expected) +
               " nodes";
    for (UInt32 i = 0; i < count; ++i)
        if (indices[i] != -1 && (indices[i] < 0 || (UInt32)indices[i] >= limit))
            return std::string("'") + field + "' entry " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                   ", not -1 or one of the " + std::to_string(limit) + " " + what;
    return std::string();
}

// A missing skeleton counts as 0 nodes, which leaves -1 as the only entry accepted in a map onto
// it.
UInt32 NodeCount(const OffsetPtr<Skeleton>& skeleton)
{
    return skeleton.Get() ? skeleton->m_Count : 0;
}
} // namespace

bool IsHuman(const AvatarConstant& constant)
{
    const Human* human = constant.m_Human.Get();
    return human && human->m_Skeleton.Get() && human->m_Skeleton->m_Count > 0;
}

std::string CheckAvatarConstant(const AvatarConstant& constant)
{
    const UInt32 avatarNodes = NodeCount(constant.m_AvatarSkeleton);
    std::string fault;
    // The assignment inside the condition keeps the message, so that the skeleton's name can be
    // put in front of it.
    if (const Skeleton* skeleton = constant.m_AvatarSkeleton.Get())
        if (!(fault = CheckSkeleton(*skeleton)).empty())
            return "avatar skeleton " + fault;
    if (const Skeleton* skeleton = constant.m_RootMotionSkeleton.Get())
        if (!(fault = CheckSkeleton(*skeleton)).empty())
            return "root-motion skeleton " + fault;
    // A pose may be absent or empty; only one that claims records must have them.
    for (const OffsetPtr<SkeletonPose>* pose : {&constant.m_AvatarSkeletonPose, &constant.m_DefaultPose})
        if (pose->Get() && pose->Get()->m_Count > 0 && !pose->Get()->m_X.Get())
            return "'m_X' of a pose: records missing";
    if (constant.m_SkeletonNameIDCount > 0 && !constant.m_SkeletonNameIDArray.Get())
        return "'m_SkeletonNameIDArray': entries missing";
    const Human* human = constant.m_Human.Get();
    if (human && !(fault = CheckHuman(*human)).empty())
        return "'m_Human' " + fault;
    const UInt32 humanNodes = human ? NodeCount(human->m_Skeleton) : 0;
    // The reverse and root-motion maps are empty or one entry per node of their skeletons; the
    // forward map may be stale in length (the Avatar's consistency check rebuilds it) but its
    // entries must still be nodes.
    const UInt32 forwardCount = constant.m_HumanSkeletonIndexCount;
    // The array's own count is passed as the expected one, so the length test cannot fail and only
    // the entries are judged.
    fault = CheckIndexArray(constant.m_HumanSkeletonIndexArray.Get(), forwardCount, forwardCount, avatarNodes,
                            "m_HumanSkeletonIndexArray", "avatar nodes");
    // For an avatar of 20 nodes this map may have 0 or 20 entries, each -1 or a human node; 19
    // entries are refused.
    if (fault.empty())
        fault = CheckIndexArray(constant.m_HumanSkeletonReverseIndexArray.Get(), constant.m_HumanSkeletonReverseIndexCount,
                                constant.m_HumanSkeletonReverseIndexCount ? avatarNodes : 0, humanNodes,
                                "m_HumanSkeletonReverseIndexArray", "human nodes");
    if (fault.empty())
        fault = CheckIndexArray(constant.m_RootMotionSkeletonIndexArray.Get(), constant.m_RootMotionSkeletonIndexCount,
                                constant.m_RootMotionSkeletonIndexCount ? NodeCount(constant.m_RootMotionSkeleton) : 0,
                                avatarNodes, "m_RootMotionSkeletonIndexArray", "avatar nodes");
    // The sign is tested before the cast to unsigned. Without an avatar skeleton only -1 passes.
    if (fault.empty() && constant.m_RootMotionBoneIndex != -1 &&
        (constant.m_RootMotionBoneIndex < 0 || (UInt32)constant.m_RootMotionBoneIndex >= avatarNodes))
        fault = "'m_RootMotionBoneIndex' " + std::to_string(constant.m_RootMotionBoneIndex) + " is not -1 or one of the " +
                std::to_string(avatarNodes) + " avatar nodes";
    return fault;
}

void RegisterAvatarConstantFieldRenames()
{
    // The arguments are the record type, the older field name and the present one, in that order.
    RegisterFieldRename("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterFieldRename("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
}
} // namespace tarvolo
