#pragma once
// The skeleton records of an avatar constant: nodes with parent and axes indices, the rotation
// frames and limits of the axes, and poses of one xform per node.

#include "Runtime/Animator/Tarvolo/MathTypes.h"
#include "Runtime/Animator/Tarvolo/RecordTransfer.h"

namespace tarvolo
{
struct Node
{
    SInt32 m_ParentId = -1;
    SInt32 m_AxesId = -1;

    TARVOLO_RECORD_TRANSFER(Node, 8)
    {
        transfer.Transfer(m_ParentId, "m_ParentId");
        transfer.Transfer(m_AxesId, "m_AxesId");
    }
};

struct alignas(16) Limit
{
    float4 m_Min{1.0f, 1.0f, 1.0f, 1.0f};
    float4 m_Max{-1.0f, -1.0f, -1.0f, -1.0f};

    static const char* GetTypeString() { return "Limit"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Min, "m_Min");
        transfer.Transfer(m_Max, "m_Max");
    }
};

struct alignas(16) Axes
{
    float4 m_PreQ{0.0f, 0.0f, 0.0f, 1.0f};
    float4 m_PostQ{0.0f, 0.0f, 0.0f, 1.0f};
    float4 m_Sgn{1.0f, 1.0f, 1.0f, 1.0f};
    Limit m_Limit;
    float m_Length = 1.0f;
    UInt32 m_Type = 3;

    // Five float4, the length and the type.
    TARVOLO_RECORD_TRANSFER(Axes, 88)
    {
        transfer.Transfer(m_PreQ, "m_PreQ");
        transfer.Transfer(m_PostQ, "m_PostQ");
        transfer.Transfer(m_Sgn, "m_Sgn");
        transfer.Transfer(m_Limit, "m_Limit");
        transfer.Transfer(m_Length, "m_Length");
        transfer.Transfer(m_Type, "m_Type");
    }
};

struct Skeleton
{
    // Shared by m_Node and m_ID.
    UInt32 m_Count = 0;
    OffsetPtr<Node> m_Node;
    OffsetPtr<UInt32> m_ID;
    UInt32 m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;

    TARVOLO_RECORD_TRANSFER(Skeleton, 12)
    {
        UInt32 idCount = m_Count;
        TransferArray(m_Count, m_Node, "m_Node", transfer);
        TransferArray(idCount, m_ID, "m_ID", transfer);
        TransferArray(m_AxesCount, m_AxesArray, "m_AxesArray", transfer);
        if constexpr (TransferFunction::IsReading())
        {
            // The stream gives each array its own count; readers of either array rely on one.
            if (idCount != m_Count && !transfer.HasFailed())
                RefuseRecordField(transfer, "m_ID",
                                  std::to_string(idCount) + " identifiers for " + std::to_string(m_Count) + " nodes");
            if (transfer.HasFailed())
            {
                m_Count = 0;
                m_Node.Set(nullptr);
                m_ID.Set(nullptr);
            }
        }
    }
};

struct SkeletonPose
{
    UInt32 m_Count = 0;
    OffsetPtr<xform> m_X;

    TARVOLO_RECORD_TRANSFER(SkeletonPose, 4)
    {
        TransferArray(m_Count, m_X, "m_X", transfer);
    }
};

namespace memory
{
class Allocator;
}

// The first node whose identifier is id, or -1.
SInt32 FindIndexByID(const Skeleton& skeleton, UInt32 id);
// out[i] (one per source node) = the first target node with source node i's identifier, or -1.
void BuildSkeletonIndexMap(SInt32* out, const Skeleton& source, const Skeleton& target);
// out[j] (one per target node) = the source node i whose map[i] is j (the higher i wins), or -1.
void InvertIndexMap(SInt32* out, const SInt32* map, const Skeleton& source, const Skeleton& target);

// A pose of the skeleton's node count, every xform identity; when the xforms cannot be allocated
// the pose keeps its count and a null array. Null when the record itself is refused.
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);
// The shorter of the two counts.
void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination);
// destination[map[i]] = source[i] for i below count; the map's entries are destination nodes.
void CopySkeletonPoseByIndex(const SkeletonPose& source, SkeletonPose& destination, UInt32 count, const SInt32* map);

// Global from local poses, parents before children: G[0] = L[0], G[i] = G[parent(i)] * L[i].
void SkeletonPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
// The globals of node's chain from stop (or from the root when stop is no ancestor) down to node;
// the global of stop's parent is taken as valid. The Q forms recompute rotations alone.
void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, SInt32 node,
                               SInt32 stopNode);
void SkeletonPoseComputeGlobalQ(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                SInt32 node, SInt32 stopNode);
// The locals of node's chain up to stop (or to the root) from the globals.
void SkeletonPoseComputeLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, SInt32 node,
                              SInt32 stopNode);
void SkeletonPoseComputeLocalQ(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                               SInt32 node, SInt32 stopNode);
// Muscle values (x twist, y and z swing, w ignored) to the node's local rotation through its joint
// frame's limits, signs and type, and back; a node without a joint frame reads the values as an
// axis-times-tangent vector.
void SkeletonSetDoF(const Skeleton& skeleton, SkeletonPose& local, const float4& values, SInt32 node);
void SkeletonGetDoF(float4& out, const Skeleton& skeleton, const SkeletonPose& local, SInt32 node);
// Turns rotation so that the bone axis (X) of its joint frame lies on the reference's, keeping its
// twist about the bone. Nothing for a node without a joint frame.
void SkeletonAlignBoneAxis(const Skeleton& skeleton, const float4& reference, float4& rotation, SInt32 node);
// The node's joint frame, or null when it has none.
inline const Axes* GetNodeAxes(const Skeleton& skeleton, SInt32 node)
{
    const SInt32 axes = skeleton.m_Node.Get()[node].m_AxesId;
    return axes < 0 ? nullptr : skeleton.m_AxesArray.Get() + axes;
}

// Empty when every parent and axes index is -1 or inside the skeleton and parents come before
// their children; otherwise what is wrong, naming the field and the node.
std::string CheckSkeleton(const Skeleton& skeleton);

static_assert(sizeof(Node) == 8, "two int32");
static_assert(sizeof(Axes) == 96 && alignof(Axes) == 16, "five float4, length and type, padded to 16");
static_assert(offsetof(Skeleton, m_Node) == 8 && offsetof(Skeleton, m_ID) == 24 && offsetof(Skeleton, m_AxesCount) == 40 &&
                  offsetof(Skeleton, m_AxesArray) == 48 && sizeof(Skeleton) == 64,
              "count, two links, count, link");
static_assert(offsetof(SkeletonPose, m_X) == 8 && sizeof(SkeletonPose) == 24, "count and link");
} // namespace tarvolo
