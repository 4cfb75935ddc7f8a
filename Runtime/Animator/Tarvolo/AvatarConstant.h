#pragma once
// The read-only description of one rig: the avatar skeleton with its rest and default poses, the
// node name identifiers, the optional human description with its index maps, and the root-motion
// records of rigs that are not humanoid. All records of one constant live in one allocator.

#include <string>

#include "Runtime/Animator/Tarvolo/Human.h"
#include "Runtime/Animator/Tarvolo/MathTypes.h"
#include "Runtime/Animator/Tarvolo/RecordTransfer.h"
#include "Runtime/Animator/Tarvolo/Skeleton.h"

namespace tarvolo
{
struct alignas(16) AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    UInt32 m_SkeletonNameIDCount = 0;
    OffsetPtr<UInt32> m_SkeletonNameIDArray;
    OffsetPtr<Human> m_Human;
    UInt32 m_HumanSkeletonIndexCount = 0;
    OffsetPtr<SInt32> m_HumanSkeletonIndexArray;
    UInt32 m_HumanSkeletonReverseIndexCount = 0;
    OffsetPtr<SInt32> m_HumanSkeletonReverseIndexArray;
    SInt32 m_RootMotionBoneIndex = -1;
    xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    UInt32 m_RootMotionSkeletonIndexCount = 0;
    OffsetPtr<SInt32> m_RootMotionSkeletonIndexArray;

    TARVOLO_RECORD_TRANSFER(AvatarConstant, 4)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(3);
        transfer.Transfer(m_AvatarSkeleton, "m_AvatarSkeleton");
        transfer.Transfer(m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
        transfer.Transfer(m_DefaultPose, "m_DefaultPose");
        TransferArray(m_SkeletonNameIDCount, m_SkeletonNameIDArray, "m_SkeletonNameIDArray", transfer);
        transfer.Transfer(m_Human, "m_Human");
        TransferArray(m_HumanSkeletonIndexCount, m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray", transfer);
        TransferArray(m_HumanSkeletonReverseIndexCount, m_HumanSkeletonReverseIndexArray,
                      "m_HumanSkeletonReverseIndexArray", transfer);
        transfer.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
        transfer.Transfer(m_RootMotionBoneX, "m_RootMotionBoneX");
        transfer.Transfer(m_RootMotionSkeleton, "m_RootMotionSkeleton");
        transfer.Transfer(m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
        TransferArray(m_RootMotionSkeletonIndexCount, m_RootMotionSkeletonIndexArray, "m_RootMotionSkeletonIndexArray",
                      transfer);
        transfer.Align();
    }
};

// A human record whose human skeleton has nodes.
bool IsHuman(const AvatarConstant& constant);
// Empty when every record the constant promises is there and every index is -1 or inside its
// skeleton; otherwise what is wrong, naming the field.
std::string CheckAvatarConstant(const AvatarConstant& constant);
// The older names of m_AvatarSkeleton and m_AvatarSkeletonPose, which older files use.
void RegisterAvatarConstantFieldRenames();

static_assert(alignof(AvatarConstant) == 16, "the root record is vector aligned");
static_assert(offsetof(AvatarConstant, m_SkeletonNameIDArray) == 56 && offsetof(AvatarConstant, m_Human) == 72 &&
                  offsetof(AvatarConstant, m_RootMotionBoneIndex) == 136 &&
                  offsetof(AvatarConstant, m_RootMotionBoneX) == 144 &&
                  offsetof(AvatarConstant, m_RootMotionSkeletonIndexArray) == 232 && sizeof(AvatarConstant) == 256,
              "the fields in their order, links of 16 bytes, counts before their arrays");
} // namespace tarvolo
