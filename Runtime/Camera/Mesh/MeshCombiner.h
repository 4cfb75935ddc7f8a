#pragma once
// Merging (mesh, submesh, transform) instances into one target mesh, with one submesh in all or
// one per instance. Indices stay 16-bit, so the combined vertex count is limited to 65535.

#include <string>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/Vector4.h"

struct CombineInstance
{
    Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    Matrix4x4f transform;
    Vector4f lightmapScaleOffset = Vector4f(1, 1, 0, 0);  // scale x, scale y, offset x, offset y
    int vertexOffset = 0;                                   // only for the precomputed-offset variant
};

bool IsValidCombineInstance(const CombineInstance& instance);
void CombineMeshVertices(const CombineInstance* instances, size_t count, const std::string& targetName, Mesh& target,
                         bool useTransforms);
void CombineIndices(const CombineInstance* instances, size_t count, Mesh& target, bool mergeSubMeshes,
                    bool usePrecomputedOffsets);
// Appends one instance's triangles at destination, shifted by its vertex offset, never more than
// capacity; returns the number written.
size_t AppendCombinedIndices(MeshIndexList& scratch, const CombineInstance& instance, bool usePrecomputedOffset,
                             UInt32& runningVertexOffset, UInt16* destination, size_t capacity);
