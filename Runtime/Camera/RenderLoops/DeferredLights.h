#pragma once
// The deferred loop's light pass: every visible culled light accumulated into the light buffer
// between the base and final passes.

#include "Runtime/Core/Math/Vector4.h"

class RenderTexture;
struct ActiveLight;
struct ActiveLights;
struct LightLayerStencilTable;
struct MinMaxAABB;
struct PrepassContext;

// Binds the depth and normals textures for the lights, and leaves a light buffer for the final
// pass: with no light drawn, a 16 by 16 texture cleared to white (LDR) or black (HDR). The buffer is
// the caller's to register with the loop.
void RenderPrepassLights(PrepassContext& context, ActiveLights& lights, RenderTexture* cameraTarget,
                         RenderTexture* depthTexture, RenderTexture* normals, RenderTexture*& inOutLightBuffer,
                         const Vector4f& fade, const LightLayerStencilTable& layers, MinMaxAABB& bounds,
                         RenderTexture*& outScreenShadowTexture);

// What a light's volume is drawn with: "quad", or the resource name of its mesh.
const char* LightVolumeChoiceName(const ActiveLight& light);
