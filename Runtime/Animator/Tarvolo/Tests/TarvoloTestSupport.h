#pragma once
// Records of the animator runtime written and read through the engine's transfers, and a humanoid
// avatar constant with every kind of record filled with distinct values.

#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Animator/Tarvolo/AvatarConstant.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

namespace tarvolo
{
namespace testing
{
template <class T>
struct RecordHolder
{
    T& record;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(record, "m_Record");
    }
};

template <class T>
std::vector<UInt8> WriteRecord(T& record)
{
    RecordHolder<T> holder{record};
    return SerializeTesting::WriteToBytes(holder);
}

// True when the read stayed in range, refused nothing and consumed every byte.
template <class T>
bool ReadRecord(T& record, const std::vector<UInt8>& bytes, memory::Allocator& allocator, std::string& failure)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(0);
    ReadContext context;
    context.allocator = &allocator;
    transfer.SetAllocator(&context);
    transfer.GetStream().Init(reader, 0, bytes.size());
    RecordHolder<T> holder{record};
    holder.Transfer(transfer);
    const bool ok = !transfer.HasFailed();
    const size_t end = transfer.GetStream().End();
    failure = context.failure;
    return ok && end == bytes.size();
}

inline Skeleton& MakeSkeleton(memory::Allocator& allocator, std::initializer_list<SInt32> parents,
                              std::initializer_list<UInt32> ids)
{
    Skeleton& skeleton = *allocator.Construct<Skeleton>();
    skeleton.m_Count = (UInt32)parents.size();
    Node* nodes = allocator.ConstructArray<Node>(skeleton.m_Count);
    UInt32* idArray = allocator.ConstructArray<UInt32>(skeleton.m_Count);
    size_t i = 0;
    for (SInt32 parent : parents)
        nodes[i++].m_ParentId = parent;
    i = 0;
    for (UInt32 id : ids)
        idArray[i++] = id;
    skeleton.m_Node.Set(nodes);
    skeleton.m_ID.Set(idArray);
    return skeleton;
}

inline xform DistinctX(float seed)
{
    xform x;
    x.t = float4(seed, seed + 0.1f, seed + 0.2f, seed + 0.3f);
    x.q = float4(0.1f * seed, -0.2f, 0.3f, 0.9f);
    x.s = float4(1.0f + seed, 2.0f, 3.0f, 4.0f + seed);
    return x;
}

inline SkeletonPose& MakePose(memory::Allocator& allocator, UInt32 count, float seed)
{
    SkeletonPose& pose = *allocator.Construct<SkeletonPose>();
    xform* xs = allocator.ConstructArray<xform>(count);
    for (UInt32 i = 0; i < count; ++i)
        xs[i] = DistinctX(seed + (float)i);
    pose.m_Count = count;
    pose.m_X.Set(xs);
    return pose;
}

// 20 avatar nodes (a spine of 8 and three branches) with 5 axes, a human of 12 nodes with a left
// hand, 2 handles and 3 colliders, and a root-motion skeleton of 3 nodes on bone 5.
inline AvatarConstant& BuildHumanoidAvatar(memory::Allocator& allocator)
{
    AvatarConstant& c = *allocator.Construct<AvatarConstant>();
    Skeleton& avatar = MakeSkeleton(allocator, {-1, 0, 1, 2, 3, 4, 5, 6, 1, 8, 9, 10, 1, 12, 13, 14, 0, 16, 17, 18},
                                    {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009,
                                     1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019});
    Axes* axes = allocator.ConstructArray<Axes>(5);
    for (int i = 0; i < 5; ++i)
    {
        axes[i].m_PreQ = float4(0.1f * i, 0.2f, 0.3f, 0.8f);
        axes[i].m_PostQ = float4(-0.1f * i, 0.1f, 0.0f, 0.9f);
        axes[i].m_Sgn = float4(1.0f, -1.0f, 1.0f, (float)i);
        axes[i].m_Limit.m_Min = float4(-1.0f, -0.5f, -0.25f, -0.1f * i);
        axes[i].m_Limit.m_Max = float4(1.0f, 0.5f, 0.25f, 0.1f * i);
        axes[i].m_Length = 0.3f + i;
        axes[i].m_Type = (UInt32)i;
        avatar.m_Node[(UInt32)(2 + i * 3)].m_AxesId = i;
    }
    avatar.m_AxesCount = 5;
    avatar.m_AxesArray.Set(axes);
    c.m_AvatarSkeleton.Set(&avatar);
    c.m_AvatarSkeletonPose.Set(&MakePose(allocator, 20, 1.0f));
    c.m_DefaultPose.Set(&MakePose(allocator, 20, 50.0f));
    UInt32* names = allocator.ConstructArray<UInt32>(20);
    for (UInt32 i = 0; i < 20; ++i)
        names[i] = 5000 + i * 7;
    c.m_SkeletonNameIDCount = 20;
    c.m_SkeletonNameIDArray.Set(names);

    Human& human = *allocator.Construct<Human>();
    human.m_RootX = DistinctX(7.0f);
    Skeleton& humanSkeleton = MakeSkeleton(allocator, {-1, 0, 1, 2, 3, 4, 5, 1, 7, 8, 1, 10},
                                           {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1008, 1009, 1010, 1012, 1777});
    humanSkeleton.m_Node[3].m_AxesId = -1;
    human.m_Skeleton.Set(&humanSkeleton);
    human.m_SkeletonPose.Set(&MakePose(allocator, 12, 90.0f));
    Hand* left = allocator.Construct<Hand>();
    for (int i = 0; i < 15; i += 2)
        left->m_HandBoneIndex[i] = i % 12;
    human.m_LeftHand.Set(left);
    human.m_RightHand.Set(allocator.Construct<Hand>());
    Handle* handles = allocator.ConstructArray<Handle>(2);
    handles[0].m_X = DistinctX(3.0f);
    handles[0].m_ParentHumanIndex = 4;
    handles[0].m_ID = 77;
    handles[1].m_ParentHumanIndex = 9;
    human.m_HandlesCount = 2;
    human.m_Handles.Set(handles);
    Collider* colliders = allocator.ConstructArray<Collider>(3);
    for (int i = 0; i < 3; ++i)
    {
        colliders[i].m_X = DistinctX(20.0f + i);
        colliders[i].m_Type = (UInt32)(i + 1);
        colliders[i].m_XMotionType = 1;
        colliders[i].m_YMotionType = 2;
        colliders[i].m_ZMotionType = (UInt32)i;
        colliders[i].m_MinLimitX = -0.5f * i;
        colliders[i].m_MaxLimitX = 0.5f;
        colliders[i].m_MaxLimitY = 0.25f;
        colliders[i].m_MaxLimitZ = 0.125f * i;
    }
    human.m_ColliderCount = 3;
    human.m_ColliderArray.Set(colliders);
    for (int i = 0; i < 24; ++i)
    {
        human.m_HumanBoneIndex[i] = i < 12 ? i : -1;
        human.m_HumanBoneMass[i] = 0.01f * (i + 1);
        human.m_ColliderIndex[i] = i < 3 ? i : -1;
    }
    human.m_Scale = 1.25f;
    human.m_FeetSpacing = 0.1f;
    human.m_LegStretch = 0.2f;
    human.m_HasLeftHand = true;
    c.m_Human.Set(&human);

    SInt32* forward = allocator.ConstructArray<SInt32>(12);
    BuildSkeletonIndexArray(humanSkeleton, avatar, forward);
    c.m_HumanSkeletonIndexCount = 12;
    c.m_HumanSkeletonIndexArray.Set(forward);
    SInt32* reverse = allocator.ConstructArray<SInt32>(20);
    BuildReverseIndexArray(forward, 12, 20, reverse);
    c.m_HumanSkeletonReverseIndexCount = 20;
    c.m_HumanSkeletonReverseIndexArray.Set(reverse);

    c.m_RootMotionBoneIndex = 5;
    c.m_RootMotionBoneX = DistinctX(0.5f);
    c.m_RootMotionBoneX.t.w = 0.25f;
    c.m_RootMotionBoneX.s.w = 3.5f;
    Skeleton& root = MakeSkeleton(allocator, {-1, 0, 1}, {1000, 1001, 1005});
    c.m_RootMotionSkeleton.Set(&root);
    c.m_RootMotionSkeletonPose.Set(&MakePose(allocator, 3, 200.0f));
    SInt32* rootIndices = allocator.ConstructArray<SInt32>(3);
    BuildSkeletonIndexArray(root, avatar, rootIndices);
    c.m_RootMotionSkeletonIndexCount = 3;
    c.m_RootMotionSkeletonIndexArray.Set(rootIndices);
    return c;
}
} // namespace testing
} // namespace tarvolo
