#pragma once
// A mesh's blend shapes: per-vertex deltas, the shapes that own ranges of them, the animation
// channels that own ranges of shapes (frames), and each frame's full weight.

#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

struct BlendShapeVertex
{
    Vector3f vertex;
    Vector3f normal;
    Vector3f tangent;
    UInt32 index;
};

struct MeshBlendShape
{
    UInt32 firstVertex;
    UInt32 vertexCount;
    bool hasNormals;
    bool hasTangents;
};

struct MeshBlendShapeChannel
{
    std::string name;
    UInt32 nameHash = 0;
    SInt32 frameIndex = 0;
    SInt32 frameCount = 0;
};

struct BlendShapeData
{
    BlendShapeData() : vertices(kMemGeometry), shapes(kMemGeometry), fullWeights(kMemGeometry) {}

    dynamic_array<BlendShapeVertex> vertices;
    dynamic_array<MeshBlendShape> shapes;
    std::vector<MeshBlendShapeChannel> channels;
    dynamic_array<float> fullWeights;

    void Clear()
    {
        vertices.clear();
        shapes.clear();
        channels.clear();
        fullWeights.clear();
    }
};
