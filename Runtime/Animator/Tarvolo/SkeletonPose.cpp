// Skeleton poses: creation, copies, index maps between skeletons and the conversions between local
// and global poses, for a whole skeleton or along one chain of nodes.
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/Skeleton.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
using namespace math;

namespace
{
// The index is used unchecked, so a walk has to stop at a root; passing on its -1 would read in
// front of the node array.
inline SInt32 ParentOf(const Skeleton& skeleton, SInt32 node)
{
    return skeleton.m_Node.Get()[node].m_ParentId;
}

// The node steps levels above node.
inline SInt32 Ancestor(const Skeleton& skeleton, SInt32 node, UInt32 steps)
{
    // Zero steps give the node itself. Steps must not exceed the distance to the root; the levels
    // passed in here stay within ChainDepth.
    for (UInt32 i = 0; i < steps; ++i)
        node = ParentOf(skeleton, node);
    return node;
}

// How many levels above node the chain's top lies: the first of stop or a root on the way up.
inline UInt32 ChainDepth(const Skeleton& skeleton, SInt32 node, SInt32 stopNode)
{
    UInt32 depth = 0;
    // If 7's parent is 4, 4's is 1 and 1's is root 0, node 7 with stop 1 gives depth 2. A stop
    // that does not lie above the node, such as -1, is never met, and the walk ends at the root
    // with depth 3.
    while (node != stopNode && ParentOf(skeleton, node) != -1)
    {
        node = ParentOf(skeleton, node);
        ++depth;
    }
    return depth;
}

// Recomputes the chain's globals top down. The chain is walked again for each level (no storage is
// taken); chains are a few nodes long.
template <class Compute>
void ComputeChainDownward(const Skeleton& skeleton, SInt32 node, SInt32 stopNode, Compute compute)
{
    const UInt32 depth = ChainDepth(skeleton, node, stopNode);
    // Parents come first because each global is built on the one above. The unsigned counter is
    // tested before it is decremented, so depth 2 runs levels 2, 1 and 0 and then ends.
    for (UInt32 level = depth + 1; level-- > 0;)
    {
        const SInt32 current = Ancestor(skeleton, node, level);
        // For the topmost node the parent lies outside the chain and is not recomputed, so its
        // global must already be up to date unless the node is a root.
        compute(current, ParentOf(skeleton, current));
    }
}
} // namespace

// A linear search in which the first of several equal IDs wins. A skeleton without an ID array
// answers -1 for any ID.
SInt32 FindIndexByID(const Skeleton& skeleton, UInt32 id)
{
    const UInt32* ids = skeleton.m_ID.Get();
    for (UInt32 i = 0; ids && i < skeleton.m_Count; ++i)
        if (ids[i] == id)
            return (SInt32)i;
    return -1;
}

// The map needs one entry per source node, and a node whose ID the target lacks gets -1.
void BuildSkeletonIndexMap(SInt32* out, const Skeleton& source, const Skeleton& target)
{
    for (UInt32 i = 0; i < source.m_Count; ++i)
        out[i] = source.m_ID.Get() ? FindIndexByID(target, source.m_ID.Get()[i]) : -1;
}

// For a target of four nodes, the map 2, -1, 0 inverts to 2, -1, 0, -1. If two source nodes share
// a target node, the later one wins.
void InvertIndexMap(SInt32* out, const SInt32* map, const Skeleton& source, const Skeleton& target)
{
    for (UInt32 j = 0; j < target.m_Count; ++j)
        out[j] = -1;
    // Entries outside the target are skipped rather than written past the map.
    for (UInt32 i = 0; i < source.m_Count; ++i)
        if (map[i] >= 0 && (UInt32)map[i] < target.m_Count)
            out[map[i]] = (SInt32)i;
}

// The record and its transforms are two separate allocations, so a pose has to go back through
// DestroySkeletonPose with the same allocator.
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    void* block = allocator.Allocate(sizeof(SkeletonPose), 16);
    if (!block)
        return nullptr;
    SkeletonPose* pose = new (block) SkeletonPose();
    pose->m_Count = skeleton.m_Count;
    pose->m_X.Set(CreateIdentityXforms(allocator, skeleton.m_Count, 16));
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (!pose)
        return;
    // The transforms go first, because the only reference to them is in the record.
    if (!pose->m_X.IsNull())
        allocator.Deallocate(pose->m_X.Get());
    allocator.Deallocate(pose);
}

void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination)
{
    // Poses of different sizes share only their leading nodes; further destination nodes keep
    // their transforms.
    const UInt32 count = source.m_Count < destination.m_Count ? source.m_Count : destination.m_Count;
    for (UInt32 i = 0; i < count; ++i)
        destination.m_X.Get()[i] = source.m_X.Get()[i];
}

// The map gives the destination index of each source node. Entries of -1 are not skipped, so each
// of the first count entries must name a destination node.
void CopySkeletonPoseByIndex(const SkeletonPose& source, SkeletonPose& destination, UInt32 count, const SInt32* map)
{
    for (UInt32 i = 0; i < count; ++i)
        destination.m_X.Get()[map[i]] = source.m_X.Get()[i];
}

void SkeletonPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    const UInt32 count = skeleton.m_Count;
    if (count == 0)
        return;
    // Node 0 is taken as a root without looking at its parent ID.
    global.m_X.Get()[0] = local.m_X.Get()[0];
    for (UInt32 i = 1; i < count; ++i)
    {
        // One forward pass is enough only if every parent has a lower index than its children;
        // otherwise a stale global would be read.
        const SInt32 parent = skeleton.m_Node.Get()[i].m_ParentId;
        // A second root takes its local as its global.
        if (parent == -1)
            global.m_X.Get()[i] = local.m_X.Get()[i];
        else
            StoreX(global.m_X.Get()[i], Mul(LoadX(global.m_X.Get()[parent]), LoadX(local.m_X.Get()[i])));
    }
}

void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, SInt32 node,
                               SInt32 stopNode)
{
    // The stop node itself is recomputed too, from its parent's existing global.
    ComputeChainDownward(skeleton, node, stopNode, [&](SInt32 current, SInt32 parent) {
        if (parent == -1)
            global.m_X.Get()[current] = local.m_X.Get()[current];
        else
            StoreX(global.m_X.Get()[current], Mul(LoadX(global.m_X.Get()[parent]), LoadX(local.m_X.Get()[current])));
    });
}

void SkeletonPoseComputeGlobalQ(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                SInt32 node, SInt32 stopNode)
{
    // Only rotations are written; translations and scales in the global pose stay as they were.
    // Each product is normalized so that rounding errors do not build up down the chain.
    ComputeChainDownward(skeleton, node, stopNode, [&](SInt32 current, SInt32 parent) {
        if (parent == -1)
            global.m_X.Get()[current].q = local.m_X.Get()[current].q;
        else
            Store(global.m_X.Get()[current].q,
                  Normalize4(QuatMul(Load(global.m_X.Get()[parent].q), Load(local.m_X.Get()[current].q))));
    });
}

void SkeletonPoseComputeLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, SInt32 node,
                              SInt32 stopNode)
{
    // Works upwards and includes the stop node. A parent's global is read before the walk reaches
    // that parent, so the result also holds if both arguments are the same pose.
    for (SInt32 current = node;;)
    {
        const SInt32 parent = ParentOf(skeleton, current);
        if (parent == -1)
        {
            local.m_X.Get()[current] = global.m_X.Get()[current];
            return;
        }
        StoreX(local.m_X.Get()[current], InvMul(LoadX(global.m_X.Get()[parent]), LoadX(global.m_X.Get()[current])));
        if (current == stopNode)
            return;
        current = parent;
    }
}

void SkeletonPoseComputeLocalQ(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                               SInt32 node, SInt32 stopNode)
{
    for (SInt32 current = node;;)
    {
        const SInt32 parent = ParentOf(skeleton, current);
        if (parent == -1)
        {
            local.m_X.Get()[current].q = global.m_X.Get()[current].q;
            return;
        }
        // The conjugate equals the inverse only for unit quaternions, so the global rotations must
        // be normalized.
        Store(local.m_X.Get()[current].q,
              Normalize4(QuatMul(Conjugate(Load(global.m_X.Get()[parent].q)), Load(global.m_X.Get()[current].q))));
        if (current == stopNode)
            return;
        current = parent;
    }
}
} // namespace tarvolo
