#pragma once
// A node of the atlas's space-partitioning tree of two-way splits: a leaf holds one texture (used)
// or free space; an inner node has both children.

class AtlasNode
{
public:
    AtlasNode() = default;
    AtlasNode(float inX, float inY, float inWidth, float inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}
    ~AtlasNode() { Reset(); }
    AtlasNode(const AtlasNode&) = delete;
    AtlasNode& operator=(const AtlasNode&) = delete;

    // A used leaf of at least (w + spacing) x (h + spacing) for a w x h texture, or null; align
    // keeps split positions on multiples of 4 (for block-compressed copies).
    AtlasNode* Insert(float w, float h, float spacing, bool align);
    // Deletes every node below this one and clears the used flag.
    void Reset();

    AtlasNode* child[2] = {nullptr, nullptr};
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool used = false;
};
