#pragma once
// Blend trees at run time: the node builders the controller reader and the one-clip builder use,
// the leaf counts that size the Animator's per-evaluation arrays, and the evaluation that turns the
// controller's parameters into a list of weighted clip leaves and the weighted motion duration.

#include "Runtime/Animator/Tarvolo/Controller.h"

namespace tarvolo
{
struct ClipMuscleConstant;

// The controller's per-clip table as the kernels see it: entry n starts with a pointer to clip
// n's constant (null for a missing clip); entries are stride bytes apart. A null table has no clips.
struct ControllerClipTable
{
    const void* m_Entries = nullptr;
    size_t m_Stride = sizeof(const ClipMuscleConstant*);
};
// The constant of entry n, null when the table or the entry holds none. Inline: the evaluation
// looks up every weighted leaf's clip on every update.
inline const ClipMuscleConstant* GetClipTableConstant(const ControllerClipTable* table, UInt32 n)
{
    if (!table || !table->m_Entries)
        return nullptr;
    const UInt8* entry = static_cast<const UInt8*>(table->m_Entries) + (size_t)n * table->m_Stride;
    return *reinterpret_cast<const ClipMuscleConstant* const*>(entry);
}

struct BlendTreeLeaf
{
    float weight = 0.0f;
    // kNoIndex ends the list.
    UInt32 clipID = 0;
    bool reverse = false;
    bool mirror = false;
    float cycleOffset = 0.0f;
};

struct BlendTreeInput
{
    const ValueArrayConstant* values = nullptr;
    const ValueArray* valueArray = nullptr;
};

struct BlendTreeOutput
{
    // capacity entries, null for none.
    BlendTreeLeaf* leaves = nullptr;
    UInt32 capacity = 0;
    float durationSum = 0.0f;
};

struct BlendTreeWorkspace
{
    // maxNodeCount entries each, all null for none.
    float* nodeWeights = nullptr;
    float* childWeights = nullptr;
    // Handed to the band blends, which do not use it for the weights.
    SInt32* closestIndices = nullptr;
    Vector2f* points = nullptr;
};

// Creators answer null when the allocator refuses, freeing what they took.
// A node with the reader's defaults: type 0, both event IDs, the clip ID and index all bits set.
BlendTreeNodeConstant* CreateBlendTreeNodeConstant(memory::Allocator& allocator, size_t alignment);
// count lists with empty neighbour arrays; null for count 0.
MotionNeighborList* CreateMotionNeighborListArray(memory::Allocator& allocator, UInt32 count, size_t alignment);
// One leaf playing clipID at duration 1.
BlendTreeConstant* CreateSingleClipBlendTree(UInt32 clipID, memory::Allocator& allocator);
// Frees the node records, the node array and the tree (the trees the builder above makes); null is
// ignored. A node's child, threshold and sample arrays are the caller's.
void DestroySingleClipBlendTree(BlendTreeConstant* tree, memory::Allocator& allocator);

// Nodes playing a clip; their clip IDs in node order.
UInt32 GetLeafCount(const BlendTreeConstant& tree);
void GetLeafClipIDs(const BlendTreeConstant& tree, UInt32* out);
// Leaves below node that can carry weight at once: a one-dimensional node mixes two neighbouring
// children only, the others all of theirs.
UInt32 GetMaxActiveLeafCount(const BlendTreeConstant& tree, UInt32 node);
// Of node 0; 0 for a tree without nodes.
UInt32 GetBlendTreeMaxLeafCount(const BlendTreeConstant& tree);

// The weighted leaves into output (its unused leaves end with kNoIndex) and their duration sum
// (1 when no leaf carries weight). indexOffset is the motion set's first clip in the table.
void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const ControllerClipTable* clipTable, UInt32 indexOffset);
// The node walk; the number of leaves written.
UInt32 EvaluateBlendTreeNodes(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                              BlendTreeWorkspace& workspace, const ControllerClipTable* clipTable, UInt32 indexOffset);
// One weight per child of node by its blend type; other types write nothing.
void ComputeBlendWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* childWeights,
                         float x, float y);
float Weight1D(const float* thresholds, UInt32 count, UInt32 child, float value);
void ComputeWeights1D(const Blend1dDataConstant& data, float* weights, float x);
void ComputeSectorWeights2D(const Blend2dDataConstant& data, float* weights, float x, float y);
float PolarPairWeight(const Blend2dDataConstant& data, const Vector2f* polarPoints, UInt32 i, UInt32 j, float x,
                      float y);
void ComputePolarBandWeights2D(const Blend2dDataConstant& data, float* weights, Vector2f* points,
                               SInt32* closestIndices, float x, float y);
void ComputeCartesianBandWeights2D(const Blend2dDataConstant& data, float* weights, Vector2f* points,
                                   SInt32* closestIndices, float x, float y);
} // namespace tarvolo
