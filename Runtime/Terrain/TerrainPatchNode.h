#pragma once
// One patch of a terrain renderer's quadtree: its vertex buffer and draw range, bounds, the
// index pattern in the buffer, its precomputed error and what it does this frame.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Math/AABB.h"

class VBO;

// The arguments of the patch buffer's draw call.
struct TerrainPatchDrawRange
{
    int firstIndex = 0;
    int indexCount = 0;
    // 1: triangle strip.
    int topology = 1;
    int firstVertex = 0;
    int vertexCount = 289;
};

struct TerrainPatchNode
{
    enum Mode
    {
        kHidden = 0,
        kSplit = 1,
        kDrawn = 2,
    };
    enum Flags
    {
        kNear = 1,
        kRebuildVertices = 2,
        kRebuildIndices = 4,
    };

    VBO* vertexBuffer = nullptr;
    TerrainPatchDrawRange drawRange;
    AABB localBounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    int edgeMask = -1;
    float error = 1.0f;
    int mode = kHidden;
    int previousMode = kHidden;
    int x = 0;
    int y = 0;
    int level = 0;
    AABB worldBounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    UInt8 flags = 0;
};
