#pragma once
// The draw orders of the vertex-lit loop's (object, pass) pairs: the opaque order groups state
// (queue, lightmap, static batch, material, pass) and draws the nearest first; the transparent
// order draws the farthest first and groups state only among equal distances. Unlike the forward
// orders, static batches go in ascending order and the shader is no key.

#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Camera/RenderLoops/VertexLitPassEntry.h"
#include "Runtime/Core/Containers/dynamic_array.h"

// Sorts entries, whose object indices index objects; not stable, the object index as last key
// makes the order total.
void SortVertexLitPassEntries(dynamic_array<VertexLitPassEntry>& entries, const RenderObjectData* objects,
                              bool opaque);
