#pragma once
// The forward loop's working context for one list, and its inner pass. RenderLoop::RenderForward
// builds the context (records, light blocks, sorted pass entries) and runs the pass over it.

#include "Runtime/Camera/RenderLoops/ForwardPassEntry.h"
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"

class BatchRenderer;
class Light;
struct ActiveLight;
struct QualitySetting;
struct ShadowCullCameraInput;
struct VisibleNode;

struct ForwardContext
{
    explicit ForwardContext(RenderLoop& owner, RenderObjectDataContainer& list);

    RenderLoop* loop;
    RenderObjectDataContainer* objects;
    dynamic_array<ForwardObjectRecord> records;
    // ForwardLightsBlocks with their light pointers, reached by the records' offsets.
    dynamic_array<UInt8> lightBlocks;
    dynamic_array<ForwardPassEntry> passes;
    // The camera's shadow range and its own values; without them (or for a transparent list) the
    // list draws without shadows.
    ShadowCullData* shadowCullData = nullptr;
    const ShadowCullCameraInput* shadowCamera = nullptr;
    // Null: the current quality level.
    const QualitySetting* quality = nullptr;
    bool shadowsUsed = false;
    bool softShadows = false;
    bool dualLightmaps = false;
    // Objects in the shadow range, the main shadow light (light null when there is none) with the
    // bounds of the objects it lights, and every further shadowed per-pixel light with its own.
    dynamic_array<int32_t> shadowReceivers;
    ShadowedLight mainShadowLight;
    dynamic_array<ShadowedLight> additionalShadowedLights;
    BatchRenderer* batch = nullptr;
};

// Fills the records, light blocks and sorted pass entries of the context's list, and with shadows
// used the receivers and shadowed lights.
void PrepareForwardContext(ForwardContext& context, ActiveLights& lights, bool opaque, bool linear);

// Draws the sorted pass entries of the context. With clearCamera the camera clears first.
void RenderForwardPass(ForwardContext& context, const ActiveLight* mainShadowLight,
                       RenderTexture* screenShadowTexture, ShadowCullData* shadowCullData, bool afterDeferred,
                       bool sRGBWrite, bool clearCamera);

// Appends the indices of the active lights that can touch the node: the cull's own choice for a
// node of the loop's cull results, else culled here (a list built by hand).
void GetForwardNodeLightIndices(const RenderLoop& loop, const ActiveLights& lights, const VisibleNode& node,
                                bool lightmapped, bool dualLightmaps, dynamic_array<int32_t>& outIndices);
