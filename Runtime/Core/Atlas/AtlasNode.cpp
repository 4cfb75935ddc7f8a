/*
 * Places rectangles in a tree of free space by first fit: Insert tries the first child
 * recursively, then walks on into the second, and cuts a free leaf until a piece is a close match.
 * Leaves are not handed back one at a time; Reset drops the whole tree, and the leaf pointers go
 * stale with it.
 */
#include "Runtime/Core/Atlas/AtlasNode.h"

// Nodes come from the general allocator (the global operators' label) and go on every reset.


void AtlasNode::Reset()
{
    for (AtlasNode*& node : child)
    {
        delete node;
        node = nullptr;
    }
    used = false;
}

AtlasNode* AtlasNode::Insert(float w, float h, float spacing, bool align)
{
    // Splits only ever continue in a strictly smaller child, so the walk ends.
    AtlasNode* node = this;
    for (;;)
    {
        if (node->child[0])
        {
            if (AtlasNode* found = node->child[0]->Insert(w, h, spacing, align))
                return found;
            node = node->child[1];
            continue;
        }
        if (node->used)
            return nullptr;
        // The half unit lets a leaf 63.5 wide take a texture 64 wide at spacing 0.
        if (node->width - spacing + 0.5f < w || node->height - spacing + 0.5f < h)
            return nullptr;
        const float slackWidth = node->width - w;
        const float slackHeight = node->height - h;
        if ((slackWidth <= 2.0f * spacing && slackHeight <= 2.0f * spacing) ||
            (align && slackWidth < 4.0f && slackHeight < 4.0f))
        {
            node->used = true;
            return node;
        }
        // The cut goes across the longer slack; the first child keeps the full other dimension and
        // is cut again on the next pass if needed.
        if (slackWidth > slackHeight)
        {
            int advance = (int)(w + spacing);
            if (align)
                advance = (advance + 3) & ~3;
            const float split = node->x + (float)advance;
            node->child[0] = new AtlasNode(node->x, node->y, w + spacing, node->height);
            node->child[1] = new AtlasNode(split, node->y, node->x + node->width - split, node->height);
        }
        else
        {
            int advance = (int)(h + spacing);
            if (align)
                advance = (advance + 3) & ~3;
            const float split = node->y + (float)advance;
            node->child[0] = new AtlasNode(node->x, node->y, node->width, h + spacing);
            node->child[1] = new AtlasNode(node->x, split, node->width, node->y + node->height - split);
        }
        node = node->child[0];
    }
}
