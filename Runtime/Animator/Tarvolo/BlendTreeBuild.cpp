/*
 * Builds and frees the smallest blend tree, one node playing one clip, and counts the leaves of a
 * tree. Creation takes every block first, checks them together and only then links node to array
 * to tree; destruction walks those links from the node outwards. The counts read the finished
 * tree: a flat scan for its clips, and a recursion from node 0 for the leaves that can be weighted
 * together.
 */
#include <new>

#include "Runtime/Animator/Tarvolo/BlendTree.h"
#include "Runtime/Animator/Tarvolo/Memory.h"

namespace tarvolo
{

BlendTreeNodeConstant* CreateBlendTreeNodeConstant(memory::Allocator& allocator, size_t alignment)
{
    if (alignment < alignof(BlendTreeNodeConstant))
        alignment = alignof(BlendTreeNodeConstant);
    void* block = allocator.Allocate(sizeof(BlendTreeNodeConstant), alignment);
    return block ? new (block) BlendTreeNodeConstant() : nullptr;
}

MotionNeighborList* CreateMotionNeighborListArray(memory::Allocator& allocator, UInt32 count, size_t alignment)
{
    // The division keeps sizeof * count from wrapping where size_t is 32 bits wide; a wrapped
    // product would give a short block that the loop below overruns.
    if (count == 0 || count > (size_t)-1 / sizeof(MotionNeighborList))
        return nullptr;
    if (alignment < alignof(MotionNeighborList))
        alignment = alignof(MotionNeighborList);
    MotionNeighborList* lists =
        static_cast<MotionNeighborList*>(allocator.Allocate(sizeof(MotionNeighborList) * count, alignment));
    if (lists)
        for (UInt32 i = 0; i < count; ++i)
            new (lists + i) MotionNeighborList();
    return lists;
}

BlendTreeConstant* CreateSingleClipBlendTree(UInt32 clipID, memory::Allocator& allocator)
{
    BlendTreeConstant* tree = allocator.Construct<BlendTreeConstant>();
    OffsetPtr<BlendTreeNodeConstant>* nodes = allocator.ConstructArray<OffsetPtr<BlendTreeNodeConstant>>(1);
    BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(allocator, alignof(BlendTreeNodeConstant));
    // The three requests are made before this one check, so any of the pointers may be null here
    // and all three are handed back whatever their state.
    if (!tree || !nodes || !node)
    {
        allocator.Deallocate(node);
        allocator.Deallocate(nodes);
        allocator.Deallocate(tree);
        return nullptr;
    }
    node->m_ClipID = clipID;
    node->m_Duration = 1.0f;
    nodes[0].Set(node);
    tree->m_NodeCount = 1;
    tree->m_NodeArray.Set(nodes);
    return tree;
}

void DestroySingleClipBlendTree(BlendTreeConstant* tree, memory::Allocator& allocator)
{
    if (!tree)
        return;
    // Nodes go first, then the array, then the tree, because each is reached through the next and
    // could not be found after its owner was freed.
    if (OffsetPtr<BlendTreeNodeConstant>* nodes = tree->m_NodeArray.Get())
        for (UInt32 i = 0; i < tree->m_NodeCount; ++i)
            allocator.Deallocate(nodes[i].Get());
    allocator.Deallocate(tree->m_NodeArray.Get());
    allocator.Deallocate(tree);
}

UInt32 GetLeafCount(const BlendTreeConstant& tree)
{
    UInt32 count = 0;
    for (UInt32 i = 0; i < tree.m_NodeCount; ++i)
        count += tree.m_NodeArray[i]->m_ClipID != kNoIndex;
    return count;
}

// The caller provides room for GetLeafCount entries; a clip used by two nodes appears twice.
void GetLeafClipIDs(const BlendTreeConstant& tree, UInt32* out)
{
    for (UInt32 i = 0; i < tree.m_NodeCount; ++i)
        if (tree.m_NodeArray[i]->m_ClipID != kNoIndex)
            *out++ = tree.m_NodeArray[i]->m_ClipID;
}

UInt32 GetMaxActiveLeafCount(const BlendTreeConstant& tree, UInt32 nodeIndex)
{
    const BlendTreeNodeConstant& node = *tree.m_NodeArray[nodeIndex];
    const UInt32 own = node.m_ClipID != kNoIndex ? 1 : 0;
    const UInt32* children = node.m_ChildIndices.Get();
    // Children holding at most 1, 3 and 2 leaves give 6 here, but 5 in the one-dimensional case
    // below. The recursion ends only if no node is reachable from itself.
    if (node.m_BlendType != 0)
    {
        UInt32 sum = own;
        for (UInt32 c = 0; c < node.m_ChildCount; ++c)
            sum += GetMaxActiveLeafCount(tree, children[c]);
        return sum;
    }
    // Only two neighbouring children mix; the first has an empty predecessor.
    UInt32 best = own, previous = 0;
    // For counts 1, 3 and 2 the neighbouring sums are 0 + 1, 1 + 3 and 3 + 2, so best ends at 5.
    for (UInt32 c = 0; c < node.m_ChildCount; ++c)
    {
        const UInt32 count = GetMaxActiveLeafCount(tree, children[c]);
        if (previous + count > best)
            best = previous + count;
        previous = count;
    }
    return best;
}

UInt32 GetBlendTreeMaxLeafCount(const BlendTreeConstant& tree)
{
    return tree.m_NodeCount == 0 ? 0 : GetMaxActiveLeafCount(tree, 0);
}
} // namespace tarvolo
