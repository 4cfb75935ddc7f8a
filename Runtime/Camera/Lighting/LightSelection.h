#pragma once
// Per object, the lights its culling kept, ranked by importance and split into the roles the
// shaders know: the main directional light, per-pixel lights for additive passes, up to four
// per-vertex lights, and the rest folded with the ambient colour into nine spherical-harmonics
// coefficients. The blocks go into the render loop's per-camera byte buffer.

#include <cstdint>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"

struct ActiveLight;
struct ActiveLights;
class LightProbes;

struct LightImportance
{
    int32_t index;
    float importance;
};

// Followed in the buffer by numAddLights + numVertexLights ActiveLight pointers (per-pixel
// first). The record's size keeps the pointers after it 8-byte aligned on 64-bit.
struct ForwardLightsBlock
{
    float sh[9][3];
    const ActiveLight* mainLight;
    int32_t numAddLights;
    int32_t numVertexLights;
    float lastAddLightBlend;
    float lastVertexLightBlend;

    const ActiveLight* const* GetLights() const
    {
        return reinterpret_cast<const ActiveLight* const*>(this + 1);
    }
};
static_assert(sizeof(ForwardLightsBlock) % sizeof(void*) == 0, "light pointers follow the block aligned");

// Followed by count ActiveLight pointers.
struct VertexLitLights
{
    int32_t count;
    int32_t padding;

    const ActiveLight* const* GetLights() const
    {
        return reinterpret_cast<const ActiveLight* const*>(this + 1);
    }
};
static_assert(sizeof(VertexLitLights) % sizeof(void*) == 0, "light pointers follow the record aligned");

// What the selection knows of the drawn object.
struct LightSelectObject
{
    AABB worldBounds = AABB::zero;  // its centre is the object position
    AABB localBounds = AABB::zero;
    float scale = 1.0f;
    uint32_t layerMask = 0;
    // Set for a renderer other than a one-frame mesh draw whose use-light-probes flag is on.
    bool useLightProbes = false;
    Vector3f lightProbePosition = Vector3f(0, 0, 0);
    // The renderer's remembered probe cell, updated by the interpolation; may be null.
    int32_t* lightProbeTetIndex = nullptr;
};

struct ForwardLightsOptions
{
    bool lightmapped = false;
    bool dualLightmaps = false;
    bool vertexLitPass = false;
    int pixelLightCount = 0;
    bool noAdditivePass = false;
    ColorRGBAf ambient = ColorRGBAf(0, 0, 0, 0);
    // The scene's probe set (GetLightProbes), or null.
    const LightProbes* lightProbes = nullptr;
};

// Descending importance; equal importances come out in no defined order.
void SortLightsByImportance(dynamic_array<LightImportance>& out, const int32_t* lightIndices, int count,
                            const ActiveLights& lights, const Vector3f& objectCenter);
// Appends a VertexLitLights record; returns its offset in the buffer.
size_t SelectVertexLitLights(dynamic_array<UInt8>& buffer, const int32_t* lightIndices, int count,
                             const ActiveLights& lights, const LightSelectObject& object);
// Appends a ForwardLightsBlock with its pointers; returns its offset in the buffer. The buffer's
// start must be 8-byte aligned and every block appended through here.
size_t SelectForwardLights(dynamic_array<UInt8>& buffer, const int32_t* lightIndices, int count,
                           const ActiveLights& lights, const LightSelectObject& object,
                           const ForwardLightsOptions& options);
void AddLightToSH(const LightSelectObject& object, const ActiveLight& light, float sh[9][3], float weight);
