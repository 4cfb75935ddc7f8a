#pragma once
// The rendering surfaces of a display: the context, the system surface (a colour renderbuffer with the
// layer's storage and its framebuffer), an optional off-screen target of another size, an optional
// multisample framebuffer and one depth buffer, with the engine's handles on them.

#include <cstdint>
#include <memory>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GLDrawableLayer;
class GLESContext;

struct CorvaRenderingSurface
{
    // The view's layer: storage of the system colour renderbuffer (not owned).
    GLDrawableLayer* layer = nullptr;
    // Owned: made by the display connection's context creation, released by ReleaseRenderingSurface.
    GLESContext* context = nullptr;
    RenderSurfaceHandle corvaColorBuffer;
    RenderSurfaceHandle corvaDepthBuffer;
    RenderSurfaceHandle systemColorBuffer;
    RenderSurfaceHandle systemDepthBuffer;
    uint32_t systemFB = 0;
    uint32_t systemColorRB = 0;
    uint32_t targetFB = 0;
    uint32_t targetColorRT = 0;
    uint32_t msaaFB = 0;
    uint32_t msaaColorRB = 0;
    uint32_t depthRB = 0;
    uint32_t systemW = 0, systemH = 0;
    uint32_t targetW = 0, targetH = 0;
    uint32_t colorFormat = 0;
    uint32_t depthFormat = 0;
    int32_t msaaSamples = 0;
    bool use32bitColor = false;
    bool use24bitDepth = false;
    bool allowScreenshot = false;
    bool useCVTextureCache = false;
};

// A rebuild request; sizes of 0 or less mean the system size.
struct RenderingSurfaceParams
{
    int32_t msaaSamples = 0;
    int32_t renderW = 0;
    int32_t renderH = 0;
    bool use32bitColor = false;
    bool use24bitDepth = false;
    bool useCVTextureCache = false;
};

// The three process-wide extension flags, set when the graphics device exists.
struct GLESExtensionSupport
{
    bool discard = false;
    bool multisample = false;
    bool packedDepthStencil = false;
};
GLESExtensionSupport& GetGLESExtensionSupport();

// A context in the share context's group (of its API), or the best API the OS and the player
// settings allow (on the window's display when the layer presents into a window); none when EGL
// makes none.
std::unique_ptr<GLESContext> CreateEAGLContext(GLESContext* share, const GLDrawableLayer* layer = nullptr);
void QueryGLESExtensionSupport(int contextApi);

void CreateSystemRenderingSurface(CorvaRenderingSurface* surface);
void DestroySystemRenderingSurface(CorvaRenderingSurface* surface);
void CreateRenderingSurface(CorvaRenderingSurface* surface);
void DestroyRenderingSurface(CorvaRenderingSurface* surface);
void CreateSharedDepthbuffer(CorvaRenderingSurface* surface);
void DestroySharedDepthbuffer(CorvaRenderingSurface* surface);
void CreateEngineRenderBuffers(CorvaRenderingSurface* surface);
void DestroyEngineRenderBuffers(CorvaRenderingSurface* surface);
// Resolves, hands a smaller target to the engine's blit onto the system surface and discards what is
// not shown, ready for the system colour renderbuffer to be presented.
void PreparePresentRenderingSurface(CorvaRenderingSurface* surface, GLESContext* mainContext);
void SetEngineBackBuffer(CorvaRenderingSurface* surface);
// Tears a display's surface down in its order, releases the context and zeroes the record.
void ReleaseRenderingSurface(CorvaRenderingSurface* surface);

bool AttachRenderbufferToLayer(GLESContext* context, GLDrawableLayer* layer);
void DetachRenderbufferFromLayer(GLESContext* context);
// Prints "OpenGLES error 0x%04X in %s:%i\n" for a pending GL error; nothing else.
void CheckGLESError(const char* file, int line);

// The framebuffer the engine draws into: the multisample one, else the target, else the system one.
uint32_t RenderedFramebuffer(const CorvaRenderingSurface& surface);
