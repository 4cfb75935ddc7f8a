#pragma once
// One terrain a navigation mesh samples for precise ground heights: where the terrain stands and
// its terrain asset.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/PPtr.h"

struct HeightmapData
{
    Vector3f position{0.0f, 0.0f, 0.0f};
    PPtr<Object> terrainData;

    static const char* GetTypeString() { return "HeightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
