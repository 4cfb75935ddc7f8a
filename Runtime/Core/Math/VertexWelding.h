#pragma once
// Merging of vertices with identical positions, run on mesh data before physics cooking.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"

// Keeps the first of every set of exactly equal positions, compacts positions, fills remap (old
// vertex -> kept vertex) and rewrites indices through it. Returns false, leaving positions and
// indices untouched, when every vertex is kept or when an index refers past the vertices (that
// case is also logged). Positions are hashed by their bit patterns, so 0.0 and -0.0 merge only
// when they land in the same bucket.
bool WeldVertexPositions(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices,
                         dynamic_array<int32_t>& remap);
