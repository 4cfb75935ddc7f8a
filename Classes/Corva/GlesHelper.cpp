/*
 * Makes, resolves and tears down the GL objects behind one display's CorvaRenderingSurface, and
 * registers them with the engine as colour and depth handles. The engine draws into a multisampled
 * framebuffer, a target texture of another size, or the system framebuffer itself, and a name of 0
 * marks a stage that is not there. At present time the frame moves down that chain: samples are
 * resolved, the target is copied to the system surface, and contents no longer needed are
 * discarded. Builds go system surface, rendering surface, depth buffer, engine handles, as later
 * ones use names from earlier ones.
 */
#include "Classes/Corva/GlesHelper.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>

#include "Classes/ContextSwitchGuard.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/EngineSurfaceEntries.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Platform/Graphics/GLDrawableLayer.h"
#include "Platform/Graphics/GLESContext.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"

namespace
{
constexpr const char* kFile = "Classes/Corva/GlesHelper";
// The do-while makes this one statement under an unbraced if or else. __LINE__ expands where the
// macro is used, so a printed error names the line of the checked call.
#define GLES_CHK(call)                                                                                           \
    do                                                                                                           \
    {                                                                                                            \
        call;                                                                                                    \
        CheckGLESError(kFile, __LINE__);                                                                         \
    } while (0)

constexpr uint32_t kRGBA8 = 0x8058;
constexpr uint32_t kRGB565 = 0x8D62;
constexpr uint32_t kDepth16 = 0x81A5;
constexpr uint32_t kDepth24 = 0x81A6;
constexpr uint32_t kDepth24Stencil8 = 0x88F0;

using StorageMultisampleProc = void (*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
using ResolveProc = void (*)();
using DiscardProc = void (*)(GLenum, GLsizei, const GLenum*);

void* ContextOf(const CorvaRenderingSurface* surface)
{
    return surface->context != nullptr ? surface->context->NativeContext() : nullptr;
}

// Without a context the answer is 0, which the api > 2 tests treat like ES 2.0, the extension
// route.
int ApiOf(const CorvaRenderingSurface* surface)
{
    return surface->context != nullptr ? surface->context->API() : 0;
}

// Counts of 0 and 1 both mean single-sampled: no multisampled framebuffer is made and present has
// nothing to resolve.
bool Multisampled(const CorvaRenderingSurface* surface)
{
    return GetGLESExtensionSupport().multisample && surface->msaaSamples > 1;
}

// The multisample storage of the bound renderbuffer: core on ES 3.0, the extension's on ES 2.0 (only
// reached when the extension is there).
void MultisampleStorage(int api, int samples, GLenum format, uint32_t width, uint32_t height)
{
    if (api > 2)
    {
        GLES_CHK(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, GLsizei(width), GLsizei(height)));
        return;
    }
    if (auto proc = reinterpret_cast<StorageMultisampleProc>(GetGLProcAddress("glRenderbufferStorageMultisampleAPPLE")))
        GLES_CHK(proc(GL_RENDERBUFFER, samples, format, GLsizei(width), GLsizei(height)));
}

// Tells GL that the attachments' contents may be lost, which can spare tile-based GPUs writing
// them back to memory. A missing entry point just makes this do nothing, since the call is a hint.
void Discard(int api, GLenum target, GLsizei count, const GLenum* attachments)
{
    if (api > 2)
    {
        GLES_CHK(glInvalidateFramebuffer(target, count, attachments));
        return;
    }
    if (g_ActiveGLExtensionEntryPoints != nullptr)
        if (auto proc = reinterpret_cast<DiscardProc>(g_ActiveGLExtensionEntryPoints->rows[kGLDiscardFramebuffer]))
            GLES_CHK(proc(target, count, attachments));
}

// The name goes back to 0 because the rest of the code tests it to see whether the object exists,
// and because GL may hand the same number out again.
void DeleteFramebuffer(uint32_t& name)
{
    if (name == 0)
        return;
    GLES_CHK(glDeleteFramebuffers(1, &name));
    name = 0;
}

void DeleteRenderbuffer(uint32_t& name)
{
    if (name == 0)
        return;
    GLES_CHK(glDeleteRenderbuffers(1, &name));
    name = 0;
}
} // namespace

void CheckGLESError(const char* file, int line)
{
    // glGetError returns one recorded error and clears it, so an error raised earlier by an
    // unchecked call is reported at this line instead.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
    {
        std::printf("OpenGLES error 0x%04X in %s:%i\n", unsigned(error), file, line);
        std::fflush(stdout);
    }
}

GLESExtensionSupport& GetGLESExtensionSupport()
{
    static GLESExtensionSupport support;
    return support;
}

std::unique_ptr<GLESContext> CreateEAGLContext(GLESContext* share, const GLDrawableLayer* layer)
{
    if (share != nullptr)
        return GLESContext::Create(share->API(), share);
    GLWindowDisplay window;
    if (layer != nullptr && layer->WindowPresenter() != nullptr)
        window = layer->WindowPresenter()->WindowDisplay();
    std::unique_ptr<GLESContext> context;
    // Tries ES 3 and then ES 2, or ES 2 alone before OS 7.0, and skips a version the engine does
    // not support. The result is null when neither could be made.
    for (int api = GetOSVersionFlags().atLeast7_0 ? 3 : 2; context == nullptr && api >= 2; --api)
        if (EngineSupportsRenderingApi(api))
            context = GLESContext::Create(api, nullptr, &window);
    return context;
}

void QueryGLESExtensionSupport(int contextApi)
{
    GLESExtensionSupport& support = GetGLESExtensionSupport();
    if (contextApi == 3)
    {
        // ES 3.0 has all three in core (framebuffer invalidation, multisampled renderbuffers,
        // packed depth and stencil), so no extension names are looked up.
        support = {true, true, true};
        return;
    }
    support.discard = EngineIsGLExtensionSupported("GL_EXT_discard_framebuffer");
    support.multisample = EngineIsGLExtensionSupported("GL_APPLE_framebuffer_multisample");
    support.packedDepthStencil = EngineIsGLExtensionSupported("GL_OES_packed_depth_stencil");
}

bool AttachRenderbufferToLayer(GLESContext* context, GLDrawableLayer* layer)
{
    // Gives the bound renderbuffer its storage from the layer, so the caller binds it first.
    return context != nullptr && context->RenderbufferStorageFromDrawable(layer);
}

void DetachRenderbufferFromLayer(GLESContext* context)
{
    if (context != nullptr)
        context->RenderbufferStorageFromDrawable(nullptr);
}

uint32_t RenderedFramebuffer(const CorvaRenderingSurface& surface)
{
    // The first stage the engine draws into wins: with 4 samples and a 512 x 384 target that is
    // msaaFB, with the target alone targetFB, with neither systemFB.
    if (surface.msaaFB != 0)
        return surface.msaaFB;
    return surface.targetFB != 0 ? surface.targetFB : surface.systemFB;
}

void CreateSystemRenderingSurface(CorvaRenderingSurface* surface)
{
    ContextSwitchGuard guard(ContextOf(surface));
    DestroySystemRenderingSurface(surface);
    if (surface->layer != nullptr)
    {
        // Set before the storage is made below, because the storage takes its format from the
        // layer. Without retained backing the layer need not keep a frame after it was presented.
        surface->layer->opaque = true;
        surface->layer->retainedBacking = false;
        surface->layer->colorFormat =
            surface->use32bitColor ? GLDrawableColorFormat::kRGBA8 : GLDrawableColorFormat::kRGB565;
    }
    // Kept in the surface because CreateRenderingSurface gives the multisampled buffer the same
    // format, as a resolve needs.
    surface->colorFormat = surface->use32bitColor ? kRGBA8 : kRGB565;
    GLES_CHK(glGenRenderbuffers(1, &surface->systemColorRB));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
    AttachRenderbufferToLayer(surface->context, surface->layer);
    GLES_CHK(glGenFramebuffers(1, &surface->systemFB));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->systemColorRB));
}

void DestroySystemRenderingSurface(CorvaRenderingSurface* surface)
{
    ContextSwitchGuard guard(ContextOf(surface));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    if (surface->systemColorRB != 0)
    {
        // Bound again because the detach acts on the bound renderbuffer; the layer has to let go
        // before the name is deleted.
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
        DetachRenderbufferFromLayer(surface->context);
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
        DeleteRenderbuffer(surface->systemColorRB);
    }
    // The depth buffer hangs on the system framebuffer when nothing else is rendered into.
    if (surface->depthRB != 0 && surface->targetFB == 0 && surface->msaaFB == 0)
        DeleteRenderbuffer(surface->depthRB);
    DeleteFramebuffer(surface->systemFB);
}

void CreateRenderingSurface(CorvaRenderingSurface* surface)
{
    ContextSwitchGuard guard(ContextOf(surface));
    DestroyRenderingSurface(surface);
    // The texture-cache target is not built: no request of this system asks for it, so a cache flag
    // gets a plain texture.
    if (surface->systemW != surface->targetW || surface->systemH != surface->targetH || surface->useCVTextureCache)
    {
        // Skipped when target and view have the same size and no cache is asked for; targetFB then
        // stays 0 and present has no copy to make.
        GLES_CHK(glGenTextures(1, &surface->targetColorRT));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, surface->targetColorRT));
        // The texture has a single level, so the default mipmapped filter would leave it
        // incomplete, and ES 2.0 needs edge clamping for sizes that are not powers of two.
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        // At 512 x 384 the 32-bit texture holds 786432 bytes of pixels and the 5-6-5 one 393216.
        if (surface->use32bitColor)
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(surface->targetW), GLsizei(surface->targetH), 0,
                                  GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
        else
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, GLsizei(surface->targetW), GLsizei(surface->targetH), 0,
                                  GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr));
        GLES_CHK(glGenFramebuffers(1, &surface->targetFB));
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
        GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->targetColorRT, 0));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    }
    if (Multisampled(surface))
    {
        GLES_CHK(glGenRenderbuffers(1, &surface->msaaColorRB));
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRB));
        GLES_CHK(glGenFramebuffers(1, &surface->msaaFB));
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->msaaFB));
        MultisampleStorage(ApiOf(surface), surface->msaaSamples, surface->colorFormat, surface->targetW,
                           surface->targetH);
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->msaaColorRB));
    }
}

void DestroyRenderingSurface(CorvaRenderingSurface* surface)
{
    ContextSwitchGuard guard(ContextOf(surface));
    if (surface->targetColorRT != 0)
    {
        GLES_CHK(glDeleteTextures(1, &surface->targetColorRT));
        surface->targetColorRT = 0;
    }
    DeleteFramebuffer(surface->targetFB);
    DeleteRenderbuffer(surface->msaaColorRB);
    DeleteFramebuffer(surface->msaaFB);
}

void CreateSharedDepthbuffer(CorvaRenderingSurface* surface)
{
    ContextSwitchGuard guard(ContextOf(surface));
    DestroySharedDepthbuffer(surface);
    // Stencil comes with the packed 24-bit format alone; with 16-bit depth, or without the packed
    // format, the surface has no stencil attachment.
    const bool packed = GetGLESExtensionSupport().packedDepthStencil && surface->use24bitDepth;
    surface->depthFormat = !surface->use24bitDepth ? kDepth16 : packed ? kDepth24Stencil8 : kDepth24;
    GLES_CHK(glGenRenderbuffers(1, &surface->depthRB));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->depthRB));
    // The sample count has to match the colour buffer's, or the framebuffer is incomplete.
    if (!Multisampled(surface))
        GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, surface->depthFormat, GLsizei(surface->targetW),
                                       GLsizei(surface->targetH)));
    else
        MultisampleStorage(ApiOf(surface), surface->msaaSamples, surface->depthFormat, surface->targetW,
                           surface->targetH);
    // Attached to the framebuffer that is drawn into, so both surfaces have to exist by now. The
    // stages further down receive finished colour and get no depth buffer.
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, RenderedFramebuffer(*surface)));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
    if (packed)
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
}

void DestroySharedDepthbuffer(CorvaRenderingSurface* surface)
{
    ContextSwitchGuard guard(ContextOf(surface));
    DeleteRenderbuffer(surface->depthRB);
}

void CreateEngineRenderBuffers(CorvaRenderingSurface* surface)
{
    ContextSwitchGuard guard(ContextOf(surface));
    const int api = ApiOf(surface);
    const uint32_t rendered = RenderedFramebuffer(*surface);
    // One of the two names is set and the other stays 0, which shows the engine call whether the
    // colour lies in a texture or a renderbuffer. A 512 x 384 target without multisampling passes
    // targetColorRT and that size.
    unsigned texture = 0, renderbuffer = 0;
    if (surface->msaaFB != 0)
        renderbuffer = surface->msaaColorRB;
    else if (surface->targetFB != 0)
        texture = surface->targetColorRT;
    else
        renderbuffer = surface->systemColorRB;
    const int w = int(surface->targetW), h = int(surface->targetH);
    surface->corvaColorBuffer = EngineCreateColorSurface(api, surface->corvaColorBuffer, texture, renderbuffer, w, h,
                                                         surface->use32bitColor, surface->msaaSamples, true);
    surface->corvaDepthBuffer = EngineCreateDepthSurface(api, surface->corvaDepthBuffer, 0, surface->depthRB, w, h,
                                                         surface->use24bitDepth, surface->msaaSamples, true);
    EngineSetRenderTarget(api, surface->corvaColorBuffer, surface->corvaDepthBuffer, rendered);
    // A second pair is needed when the frame is drawn somewhere else than the system framebuffer.
    // It has the system size, a single sample and no depth storage, since both depth names passed
    // are 0.
    if (surface->msaaFB != 0 || surface->targetFB != 0)
    {
        const int sw = int(surface->systemW), sh = int(surface->systemH);
        surface->systemColorBuffer = EngineCreateColorSurface(api, surface->systemColorBuffer, 0, surface->systemColorRB,
                                                              sw, sh, surface->use32bitColor, 1, true);
        surface->systemDepthBuffer = EngineCreateDepthSurface(api, surface->systemDepthBuffer, 0, 0, sw, sh,
                                                              surface->use24bitDepth, 1, true);
        EngineSetRenderTarget(api, surface->systemColorBuffer, surface->systemDepthBuffer, surface->systemFB);
    }
    else
    {
        // Handles that are given up go back to the device; a stale record would outlive the surface.
        if (surface->systemColorBuffer.IsValid())
            EngineDestroyColorSurface(api, surface->systemColorBuffer);
        if (surface->systemDepthBuffer.IsValid())
            EngineDestroyDepthSurface(api, surface->systemDepthBuffer);
        surface->systemColorBuffer = RenderSurfaceHandle();
        surface->systemDepthBuffer = RenderSurfaceHandle();
    }
}

void DestroyEngineRenderBuffers(CorvaRenderingSurface* surface)
{
    ContextSwitchGuard guard(ContextOf(surface));
    const int api = ApiOf(surface);
    if (surface->corvaColorBuffer.IsValid())
        EngineDestroyColorSurface(api, surface->corvaColorBuffer);
    if (surface->systemColorBuffer.IsValid())
        EngineDestroyColorSurface(api, surface->systemColorBuffer);
    if (surface->corvaDepthBuffer.IsValid())
        EngineDestroyDepthSurface(api, surface->corvaDepthBuffer);
    if (surface->systemDepthBuffer.IsValid())
        EngineDestroyDepthSurface(api, surface->systemDepthBuffer);
    surface->corvaColorBuffer = surface->corvaDepthBuffer = RenderSurfaceHandle();
    surface->systemColorBuffer = surface->systemDepthBuffer = RenderSurfaceHandle();
}

void SetEngineBackBuffer(CorvaRenderingSurface* surface)
{
    EngineSetBackBuffer(ApiOf(surface), surface->corvaColorBuffer, surface->corvaDepthBuffer);
}

void PreparePresentRenderingSurface(CorvaRenderingSurface* surface, GLESContext* mainContext)
{
    const int api = ApiOf(surface);
    const GLESExtensionSupport& support = GetGLESExtensionSupport();
    {
        ContextSwitchGuard guard(ContextOf(surface));
        if (Multisampled(surface))
        {
            // The resolve ends in the target texture when there is one, which the copy below then
            // scales; otherwise it ends in the system framebuffer and no copy follows.
            const uint32_t destination = surface->targetFB != 0 ? surface->targetFB : surface->systemFB;
            GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFB));
            GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination));
            // Depth and stencil are given up before the resolve, which reads colour alone.
            const GLenum depthStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
            if (api > 2 || support.discard)
                Discard(api, GL_READ_FRAMEBUFFER, 2, depthStencil);
            if (api > 2)
            {
                // Both rectangles are equal because a multisampled blit can resolve but not scale:
                // 512 x 384 goes to 512 x 384 here and the later copy stretches it.
                const GLint w = GLint(surface->targetW), h = GLint(surface->targetH);
                GLES_CHK(glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST));
            }
            else if (auto resolve = reinterpret_cast<ResolveProc>(
                         GetGLProcAddress("glResolveMultisampleFramebufferAPPLE")))
                GLES_CHK(resolve());
        }
        // A script's screenshot is the frame as it will be shown: taken after the resolve, from the
        // single-sampled surface, before anything is discarded.
        if (surface->allowScreenshot && EngineIsScreenshotPending() == 1)
        {
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB != 0 ? surface->targetFB : surface->systemFB));
            EngineCaptureScreenshot();
        }
    }
    CallRenderDelegate(RenderPluginMessage::kOnFrameResolved);
    if (surface->targetColorRT != 0)
    {
        // The copy is the engine's draw and runs in the main display's context; the target texture
        // is visible there because the contexts are made in one share group.
        ContextSwitchGuard guard(mainContext != nullptr ? mainContext->NativeContext() : nullptr);
        if (!(surface->systemColorBuffer.IsValid() && surface->systemDepthBuffer.IsValid()))
        {
            std::fprintf(stderr, "Assertion failure: surface->systemColorBuffer != 0 && surface->systemDepthBuffer "
                                 "!= 0 in PreparePresentRenderingSurface (%s)\n",
                         kFile);
            std::abort();
        }
        // The copy needs the system pair as back buffer; it stays set after this function returns.
        EngineSetBackBuffer(api, surface->systemColorBuffer, surface->systemDepthBuffer);
        EngineBlitTargetToSystem(surface->targetColorRT, int(surface->targetW), int(surface->targetH),
                                 int(surface->systemW), int(surface->systemH));
    }
    // Comes after the copy, which still reads the target's colour. The multisampled and target
    // framebuffers lose all three attachments; the system one loses depth and stencil through all
    // + 1, and keeps the colour that is about to be presented.
    if (support.discard)
    {
        ContextSwitchGuard guard(ContextOf(surface));
        const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface->msaaFB != 0)
        {
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->msaaFB));
            Discard(api, GL_FRAMEBUFFER, 3, all);
        }
        if (surface->targetFB != 0)
        {
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
            Discard(api, GL_FRAMEBUFFER, 3, all);
        }
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
        Discard(api, GL_FRAMEBUFFER, 2, all + 1);
    }
}

void ReleaseRenderingSurface(CorvaRenderingSurface* surface)
{
    if (surface->context == nullptr)
        return;
    DestroySystemRenderingSurface(surface);
    DestroyRenderingSurface(surface);
    DestroySharedDepthbuffer(surface);
    DestroyEngineRenderBuffers(surface);
    // Deleted last, since the four teardown steps switch to this context to delete their objects.
    // The reset after it clears the pointer, so a second release returns at once.
    delete surface->context;
    *surface = CorvaRenderingSurface();
}
