#pragma once
// What a terrain hands the physics module to build or reload a height field. The samples are
// rows x columns 32-bit words in row-major order; the module copies them, so the caller frees
// them right after the call.

#include "Runtime/Core/BaseTypes.h"

// The physics module's height field; only the module knows what it is.
class NxHeightField;

struct HeightFieldDesc
{
    UInt32 rows = 0;
    UInt32 columns = 0;
    // 1: 16-bit height, two 7-bit material indices and the tessellation flag per sample word.
    UInt32 format = 1;
    UInt32 sampleStride = 4;
    const UInt32* samples = nullptr;
    float verticalExtent = 0.0f;
    float thickness = 0.0f;
    float convexEdgeThreshold = 0.0f;
    UInt32 flags = 0;
};
