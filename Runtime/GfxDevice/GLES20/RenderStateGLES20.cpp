/*
 * Turns blend, depth, stencil and raster objects into GL calls, using the shadow to leave out
 * those GL already has in effect. Blend and raster compare single values, depth compares against
 * the previous object, and stencil sends everything again once its object or reference changes.
 * The blend setter also drives the alpha test. Because the shadow stands in for reading GL back, a
 * GL call made elsewhere for the same state must update it too, or later changes will be skipped.
 */
#include "Runtime/GfxDevice/GLES20/RenderStateGLES20.h"

#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/RenderStateShadowGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderStateTablesGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
constexpr GLenum kGLAlphaTestQCOM = 0x0BC0;
using AlphaFuncQCOM = void(GL_APIENTRY*)(GLenum, GLclampf);

// Issues GL calls only where the QCOM alpha test exists, yet records the values in either case,
// because SetBlendStateGLES20 compares alphaRef with the shadow.
void ApplyAlphaTest(RenderStateShadowGLES20& shadow, int func, float alphaRef)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // These GPUs reject fragments of alpha just above zero under a "greater" test with a tiny reference.
    if (caps.nearZeroAlphaTestWorkaround && func == kFuncGreater && static_cast<double>(alphaRef) <= 0.01)
        func = kFuncDisabled;
    if (caps.hasQCOMAlphaTest && (func != shadow.alphaFunc || alphaRef != shadow.alphaRef))
    {
        if (func != kFuncDisabled)
        {
            GLProc entry = g_ActiveGLExtensionEntryPoints->rows[kGLAlphaFunc];
            reinterpret_cast<AlphaFuncQCOM>(entry)(GLCompareFunction(func), alphaRef);
            GL().Enable(kGLAlphaTestQCOM);
        }
        else
        {
            GL().Disable(kGLAlphaTestQCOM);
        }
    }
    // Stores the function after the workaround but the reference as requested, so a repeated call
    // with the same reference compares equal.
    shadow.alphaFunc = static_cast<int8_t>(func);
    shadow.alphaRef = alphaRef;
}
} // namespace

void SetBlendStateGLES20(RenderStateShadowGLES20& shadow, const GfxBlendState* state, float alphaRef)
{
    // The comparison ignores colorWritesAllowed and activeColorSamples. After a change to either,
    // currentBlend must be cleared for the mask to be worked out again.
    if (state == shadow.currentBlend && alphaRef == shadow.alphaRef)
        return;
    shadow.currentBlend = state;
    // A null state is remembered but leaves GL untouched, so the next real object is applied.
    if (state == nullptr)
        return;
    const GfxBlendStateDesc& desc = state->sourceState;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool blendOff = desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero &&
                          desc.srcBlendAlpha == kBlendOne && desc.dstBlendAlpha == kBlendZero;

    // Forbidden colour writes win over everything else. The workaround widens a partial mask only
    // while blending into a multisampled target: mask 14 with 4 samples becomes 15, but stays 14
    // with 1 sample.
    int mask = desc.writeMask;
    if (!shadow.colorWritesAllowed)
        mask = 0;
    else if (mask != 0 && mask != 15 && caps.partialColorMaskWorkaround && !blendOff && shadow.activeColorSamples > 1)
        mask = 15;
    if (mask != shadow.colorWriteMask)
    {
        // Bit 8 is red, 4 green, 2 blue and 1 alpha, so mask 14 writes colour and keeps the
        // target's alpha.
        GL().ColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        shadow.colorWriteMask = mask;
    }

    if (!blendOff)
    {
        const int srcRGB = static_cast<int>(GLBlendFactor(desc.srcBlend));
        const int dstRGB = static_cast<int>(GLBlendFactor(desc.dstBlend));
        const int srcAlpha = static_cast<int>(GLBlendFactor(desc.srcBlendAlpha));
        const int dstAlpha = static_cast<int>(GLBlendFactor(desc.dstBlendAlpha));
        if (srcRGB != shadow.blendSrcRGB || dstRGB != shadow.blendDstRGB || srcAlpha != shadow.blendSrcAlpha ||
            dstAlpha != shadow.blendDstAlpha)
        {
            GL().BlendFuncSeparate(srcRGB, dstRGB, srcAlpha, dstAlpha);
            shadow.blendSrcRGB = srcRGB;
            shadow.blendDstRGB = dstRGB;
            shadow.blendSrcAlpha = srcAlpha;
            shadow.blendDstAlpha = dstAlpha;
        }
        const int opRGB = static_cast<int>(GLBlendEquation(desc.blendOp));
        const int opAlpha = static_cast<int>(GLBlendEquation(desc.blendOpAlpha));
        const auto isMinMax = [](int op) { return op == kBlendOpMin || op == kBlendOpMax; };
        // Without min/max support, one such operation in either half leaves both equations as they
        // were. The shadow is not updated then, so it still matches GL.
        if ((opRGB != shadow.blendOpRGB || opAlpha != shadow.blendOpAlpha) &&
            (caps.hasBlendMinMax || (!isMinMax(desc.blendOp) && !isMinMax(desc.blendOpAlpha))))
        {
            GL().BlendEquationSeparate(opRGB, opAlpha);
            shadow.blendOpRGB = opRGB;
            shadow.blendOpAlpha = opAlpha;
        }
        if (shadow.blendEnabled != 1)
        {
            GL().Enable(GL_BLEND);
            shadow.blendEnabled = 1;
        }
    }
    else if (shadow.blendEnabled != 0)
    {
        // Factors and equations keep their GL values and shadows while blending is off, so turning
        // it on again resends only what differs.
        GL().Disable(GL_BLEND);
        shadow.blendEnabled = 0;
    }

    ApplyAlphaTest(shadow, desc.alphaTest, alphaRef);
}

void SetDepthStateGLES20(RenderStateShadowGLES20& shadow, const GfxDepthState* state)
{
    // Unlike the other setters, a null state is ignored entirely and the current object stays.
    if (state == shadow.currentDepth || state == nullptr)
        return;
    const GfxDepthState* old = shadow.currentDepth;
    shadow.currentDepth = state;
    // With no previous object, -1 stands for unknown function and write flag.
    const int oldFunc = old != nullptr ? old->sourceState.depthFunc : -1;
    const int oldWrite = old != nullptr ? old->sourceState.depthWrite : -1;
    if (state->sourceState.depthFunc != oldFunc)
    {
        if (state->sourceState.depthFunc == kFuncDisabled)
        {
            GL().Disable(GL_DEPTH_TEST);
        }
        else
        {
            // The test is enabled only when coming from disabled or unknown; between two active
            // functions, DepthFunc alone is enough.
            if (oldFunc == kFuncDisabled || old == nullptr)
                GL().Enable(GL_DEPTH_TEST);
            GL().DepthFunc(state->glFunc);
        }
    }
    if (state->sourceState.depthWrite != oldWrite)
        GL().DepthMask(state->sourceState.depthWrite != 0 ? GL_TRUE : GL_FALSE);
}

void SetStencilStateGLES20(RenderStateShadowGLES20& shadow, const GfxStencilState* state, int stencilRef)
{
    // GL takes the reference together with the compare function, so a new reference alone requires
    // the calls below.
    if (state == shadow.currentStencil && stencilRef == shadow.stencilRef)
        return;
    shadow.currentStencil = state;
    if (state == nullptr)
        return;
    const GfxStencilStateDesc& desc = state->sourceState;
    if (desc.enabled != 0)
        GL().Enable(GL_STENCIL_TEST);
    else
        GL().Disable(GL_STENCIL_TEST);
    // Without two-sided support the front values serve both faces and the back values are unused.
    // The write mask further down covers both faces in either case.
    if (GetGraphicsCaps().hasTwoSidedStencil)
    {
        GL().StencilFuncSeparate(GL_FRONT, state->glFuncFront, stencilRef, desc.readMask);
        GL().StencilOpSeparate(GL_FRONT, state->glFailFront, state->glDepthFailFront, state->glPassFront);
        GL().StencilFuncSeparate(GL_BACK, state->glFuncBack, stencilRef, desc.readMask);
        GL().StencilOpSeparate(GL_BACK, state->glFailBack, state->glDepthFailBack, state->glPassBack);
    }
    else
    {
        GL().StencilFunc(state->glFuncFront, stencilRef, desc.readMask);
        GL().StencilOp(state->glFailFront, state->glDepthFailFront, state->glPassFront);
    }
    GL().StencilMask(desc.writeMask);
    shadow.stencilRef = stencilRef;
}

// Has no early return for an unchanged object: the values are compared instead, so an object kept
// across a shadow reset can still be applied again.
void SetRasterStateGLES20(RenderStateShadowGLES20& shadow, const GfxRasterState* state)
{
    shadow.currentRaster = state;
    if (state == nullptr)
        return;
    const GfxRasterStateDesc& desc = state->sourceState;
    if (desc.cullMode != shadow.cullMode)
    {
        if (desc.cullMode == kCullBack || desc.cullMode == kCullFront)
        {
            GL().CullFace(desc.cullMode == kCullBack ? GL_BACK : GL_FRONT);
            GL().Enable(GL_CULL_FACE);
        }
        else if (desc.cullMode == kCullOff)
        {
            GL().Disable(GL_CULL_FACE);
        }
        shadow.cullMode = desc.cullMode;
    }
    const float factor = desc.slopeScaledDepthBias;
    const float units = static_cast<float>(desc.depthBias);
    // Leaves the function, so any state added later that does not depend on the offset belongs
    // above this line.
    if (factor == shadow.polygonOffsetFactor && units == shadow.polygonOffsetUnits)
        return;
    GL().PolygonOffset(factor, units);
    // The fill offset is on as soon as either value is non-zero: factor 0 with units 1 enables it.
    if (factor == 0.0f && units == 0.0f)
        GL().Disable(GL_POLYGON_OFFSET_FILL);
    else
        GL().Enable(GL_POLYGON_OFFSET_FILL);
    shadow.polygonOffsetFactor = factor;
    shadow.polygonOffsetUnits = units;
}
