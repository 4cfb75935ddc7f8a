// Clear, front-face winding, viewport and scissor, and the shadow reset.
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/RenderStateGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderStateShadowGLES20.h"

namespace
{
// The callback receives renderTargetOwner as its only context. Nothing happens when no target is
// pending or no callback is set.
void ApplyPendingRenderTarget(RenderStateShadowGLES20& shadow)
{
    if (shadow.renderTargetPending && shadow.applyPendingRenderTarget != nullptr)
        shadow.applyPendingRenderTarget(shadow.renderTargetOwner);
}

// Returns the shared depth object with the test disabled and writes on or off. Going through the
// object map gives the shadow a real object, which the next SetDepthStateGLES20 can compare
// against.
const GfxDepthState* DepthObject(RenderStateObjectsGLES20& objects, bool write)
{
    GfxDepthStateDesc desc{};
    desc.depthWrite = write ? 1 : 0;
    desc.depthFunc = kFuncDisabled;
    return objects.CreateDepthState(desc);
}

// Two flags cancel out: 0 and 0 or 1 and 1 give GL_CW, while 1 and 0 gives GL_CCW.
void ApplyFrontFace(const RenderStateShadowGLES20& shadow)
{
    GL().FrontFace(shadow.backface == shadow.userBackface ? GL_CW : GL_CCW);
}
} // namespace

// Starts from a fresh shadow and copies over only what must survive. A new shadow field falls back
// to its initial value here unless it is added to the copied ones.
void ResetRenderStateShadows(RenderStateShadowGLES20& shadow, RenderStateObjectsGLES20& objects)
{
    RenderStateShadowGLES20 reset;
    // The blend, stencil and raster objects stay current; their sub-state shadows make them re-apply.
    reset.currentBlend = shadow.currentBlend;
    reset.currentStencil = shadow.currentStencil;
    reset.currentRaster = shadow.currentRaster;
    reset.colorWritesAllowed = shadow.colorWritesAllowed;
    reset.activeColorSamples = shadow.activeColorSamples;
    reset.renderTargetPending = shadow.renderTargetPending;
    reset.applyPendingRenderTarget = shadow.applyPendingRenderTarget;
    reset.renderTargetOwner = shadow.renderTargetOwner;
    shadow = reset;
    ApplyFrontFace(shadow);
    // The shadow's depth object and the three GL calls below describe the same state. Changing one
    // without the other would make later depth changes skip calls they need.
    shadow.currentDepth = DepthObject(objects, false);
    GL().DepthFunc(GL_NEVER);
    GL().Disable(GL_DEPTH_TEST);
    GL().DepthMask(GL_FALSE);
}

void ClearGLES20(RenderStateShadowGLES20& shadow, RenderStateObjectsGLES20& objects, unsigned clearFlags,
                 const float color[4], float depth, int stencil)
{
    // Comes before any clear state is set, so the clear reaches the requested target and not the
    // one still bound.
    ApplyPendingRenderTarget(shadow);
    // Only the colour bit is dropped: flags 7 become 6, and depth and stencil are still cleared.
    if (!shadow.colorWritesAllowed)
        clearFlags &= ~1u;
    GLbitfield bits = 0;
    if ((clearFlags & 1u) != 0)
    {
        // glClear obeys the colour mask, so a partial mask would leave channels uncleared.
        // Forgetting currentBlend makes the next SetBlendStateGLES20 with an object run in full
        // and set that object's own mask again.
        if (shadow.colorWriteMask != 15)
        {
            GL().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            shadow.colorWriteMask = 15;
            shadow.currentBlend = nullptr;
        }
        GL().ClearColor(color[0], color[1], color[2], color[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if ((clearFlags & 2u) != 0)
    {
        // A depth clear has no effect while depth writes are off. Recording the matching object
        // lets the next depth state see that the test is disabled and writes are on.
        shadow.currentDepth = DepthObject(objects, true);
        GL().DepthFunc(GL_NEVER);
        GL().Disable(GL_DEPTH_TEST);
        GL().DepthMask(GL_TRUE);
        GL().ClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if ((clearFlags & 4u) != 0)
    {
        GL().ClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    GL().Clear(bits);
}

void SetBackfaceFlagGLES20(RenderStateShadowGLES20& shadow, bool backface)
{
    const uint8_t value = backface ? 1 : 0;
    if (value == shadow.backface)
        return;
    shadow.backface = value;
    ApplyFrontFace(shadow);
}

void SetUserBackfaceModeGLES20(RenderStateShadowGLES20& shadow, bool enable)
{
    const uint8_t value = enable ? 1 : 0;
    if (value == shadow.userBackface)
        return;
    shadow.userBackface = value;
    ApplyFrontFace(shadow);
}

// While a render target is pending, the rectangle is only stored in the shadow and no GL call is
// made.
void SetViewportGLES20(RenderStateShadowGLES20& shadow, int x, int y, int width, int height)
{
    shadow.viewport[0] = x;
    shadow.viewport[1] = y;
    shadow.viewport[2] = width;
    shadow.viewport[3] = height;
    if (!shadow.renderTargetPending)
        GL().Viewport(x, y, width, height);
}

void SetScissorRectGLES20(RenderStateShadowGLES20& shadow, int x, int y, int width, int height)
{
    // Enabling takes effect at once even while a target is pending; only the rectangle waits. A
    // shadow value that is neither 0 nor 1 counts as unknown, so both this function and
    // DisableScissorGLES20 then call GL.
    if (shadow.scissorEnabled != 1)
    {
        GL().Enable(GL_SCISSOR_TEST);
        shadow.scissorEnabled = 1;
    }
    shadow.scissor[0] = x;
    shadow.scissor[1] = y;
    shadow.scissor[2] = width;
    shadow.scissor[3] = height;
    if (!shadow.renderTargetPending)
        GL().Scissor(x, y, width, height);
}

void DisableScissorGLES20(RenderStateShadowGLES20& shadow)
{
    if (shadow.scissorEnabled != 0)
    {
        GL().Disable(GL_SCISSOR_TEST);
        shadow.scissorEnabled = 0;
    }
}
