#pragma once
// What the ES 2.0 device believes GL's render state to be: each setter compares against these
// shadows and reaches GL only on a difference. ResetRenderStateShadows writes the values that make
// the next request of every kind reach GL again.

#include <cstdint>

#include "Runtime/GfxDevice/GLES20/RenderStateObjectsGLES20.h"

struct RenderStateShadowGLES20
{
    const GfxBlendState* currentBlend = nullptr;
    const GfxDepthState* currentDepth = nullptr;
    const GfxStencilState* currentStencil = nullptr;
    const GfxRasterState* currentRaster = nullptr;

    int stencilRef = -1;
    int blendEnabled = -1;
    int blendSrcRGB = -1;
    int blendDstRGB = -1;
    int blendSrcAlpha = -1;
    int blendDstAlpha = -1;
    int blendOpRGB = -1;
    int blendOpAlpha = -1;
    int colorWriteMask = -1;
    int8_t alphaFunc = -1;
    float alphaRef = -1.0f;
    int cullMode = -1;
    float polygonOffsetFactor = -1000.0f;
    float polygonOffsetUnits = -1000.0f;
    int scissorEnabled = -1;
    int viewport[4] = {0, 0, 0, 0};
    int scissor[4] = {0, 0, 0, 0};
    uint8_t backface = 0;
    uint8_t userBackface = 0;

    // What the render-target module tells the setters about the active colour target.
    bool colorWritesAllowed = true;
    int activeColorSamples = 1;
    // Set while a render-target change waits for the next clear or draw; the module applies it
    // through the hook, which re-issues the stored viewport and scissor.
    bool renderTargetPending = false;
    void (*applyPendingRenderTarget)(void* owner) = nullptr;
    void* renderTargetOwner = nullptr;
};

// The reset of InvalidateState for the render-state part; `objects` supplies the depth object
// {write off, func 0} that becomes current (GL is set to match).
void ResetRenderStateShadows(RenderStateShadowGLES20& shadow, RenderStateObjectsGLES20& objects);
