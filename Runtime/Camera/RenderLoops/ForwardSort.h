#pragma once
// The draw orders of the forward loop's (object, pass) pairs: the opaque order groups state
// (queue, lightmap, static batch, material, shader, pass) and draws the nearest first; the
// transparent order draws the farthest first and groups state only among equal distances.

#include "Runtime/Camera/RenderLoops/ForwardPassEntry.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Containers/dynamic_array.h"

// Sorts entries, whose object indices index objects; not stable, the object index as last key
// makes the order total.
void SortForwardPassEntries(dynamic_array<ForwardPassEntry>& entries, const RenderObjectData* objects, bool opaque);
