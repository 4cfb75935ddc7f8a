#pragma once
// One camera's cull: made empty before the cull, filled by the camera, read by its render and
// destroyed after it. Only what the culling scene and the level-of-detail groups hand over
// lives here so far; the camera's cull adds its visible nodes and lights.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

struct CullResults
{
    // Per LOD group record: the selected levels and the cross-fade factor.
    dynamic_array<UInt8> lodMasks{kMemCulling};
    dynamic_array<float> lodFades{kMemCulling};
};
