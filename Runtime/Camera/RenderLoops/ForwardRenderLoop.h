#pragma once
// The forward loop's working context for one list, and its inner pass. RenderLoop::RenderForward
// builds the context (records, light blocks, sorted pass entries) and runs the pass over it.

#include "Runtime/Camera/RenderLoops/ForwardPassEntry.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"

class BatchRenderer;
class Light;
struct ActiveLight;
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
    // Shadow receivers and the main shadow light's receiver bounds; filled once shadows are drawn.
    dynamic_array<int32_t> shadowReceivers;
    Vector3f receiverBoundsMin;
    Vector3f receiverBoundsMax;
    BatchRenderer* batch = nullptr;
};

// Fills the records, light blocks and sorted pass entries of the context's list.
void PrepareForwardContext(ForwardContext& context, ActiveLights& lights, bool opaque, bool linear);

// Draws the sorted pass entries of the context. With clearCamera the camera clears first.
void RenderForwardPass(ForwardContext& context, const ActiveLight* mainShadowLight,
                       RenderTexture* screenShadowTexture, ShadowCullData* shadowCullData, bool afterDeferred,
                       bool sRGBWrite, bool clearCamera);

// Appends the indices of the active lights that can touch the node.
void GetForwardNodeLightIndices(const ActiveLights& lights, const VisibleNode& node, bool lightmapped,
                                bool dualLightmaps, dynamic_array<int32_t>& outIndices);
