#pragma once
// The vertex-lit loop's working context for one list, and its inner pass. RenderLoop::RenderVertexLit
// builds the context (records, vertex light lists, sorted pass entries) and runs the pass over it.

#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/VertexLitPassEntry.h"
#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"

class BatchRenderer;
class LightmapSettings;
struct RenderObjectData;

struct VertexLitContext
{
    explicit VertexLitContext(RenderLoop& owner, RenderObjectDataContainer& list);

    RenderLoop* loop;
    RenderObjectDataContainer* objects;
    dynamic_array<VertexLitObjectRecord> records;
    // VertexLitLights records with their light pointers, reached by the records' offsets.
    dynamic_array<UInt8> lightLists;
    dynamic_array<VertexLitPassEntry> passes;
    BatchRenderer* batch = nullptr;
};

// The vertex-lit loop's own lightmap test: the index names one of the settings' lightmap sets and
// that set's first texture exists.
bool IsVertexLitLightmapped(const LightmapSettings* settings, int lightmapIndex);

// Fills the records, vertex light lists and sorted pass entries of the context's list.
void PrepareVertexLitContext(VertexLitContext& context, ActiveLights& lights, bool opaque);

// Draws the sorted pass entries of the context. With clearCamera the camera clears first.
void RenderVertexLitPass(VertexLitContext& context, bool sRGBWrite, bool clearCamera);
