/*
 * Creates and destroys the device's render surfaces, decides which framebuffer is bound, and
 * carries out resolves, discards and the shell's back-buffer handover. Handles are unpacked into a
 * FramebufferSetupGLES30, the cache turns that setup into a framebuffer, and the bound one is
 * remembered in `current`. A null `current` means the back buffer, and the methods that read or
 * restore the binding depend on that. Setups hold raw surface pointers, so a surface has to be
 * forgotten by the cache before it is freed. The free functions at the end forward to one
 * registered module and do nothing without it.
 */
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceFormatsGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceHostGLES30.h"

namespace
{
// Bits of the flags given to the two Create methods: sRGB is read for colour only, the compare bit
// for depth only, and the no-buffer bit for both.
constexpr uint32_t kFlagSRGB = 0x04;
constexpr uint32_t kFlagShadowCompare = 0x08;
constexpr uint32_t kFlagNoBuffer = 0x40;

// Not owned: set through SetRenderTargetsGLES30 and cleared when the registered module is
// destroyed.
RenderTargetsGLES30* g_Module = nullptr;

// The colour count stays 1 even when the colour is null, as it can be in a depth resolve.
FramebufferSetupGLES30 SingleSetup(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth)
{
    FramebufferSetupGLES30 setup;
    setup.colorCount = 1;
    setup.color[0] = color;
    setup.depth = depth;
    return setup;
}
} // namespace

// The dummies belong to the module itself and are not counted in liveSurfaces.
RenderTargetsGLES30::RenderTargetsGLES30(RenderSurfaceHostGLES30& owner)
    : host(owner), dummyColor(CreateDummyColorSurfaceGLES30()), dummyDepth(CreateDummyDepthSurfaceGLES30())
{
}

RenderTargetsGLES30::~RenderTargetsGLES30()
{
    // The cache goes first because its framebuffers may still point at the surfaces freed next.
    cache.Clear();
    DestroyRenderSurfaceGLES30(dummyColor);
    DestroyRenderSurfaceGLES30(dummyDepth);
    // If another module has been registered meanwhile, it stays registered.
    if (g_Module == this)
        g_Module = nullptr;
}

// Reports only the first problem found. With a limit of 4096, a request of 0x256 logs "its size
// 0x256 is outside 1..4096", while 4096x4096 passes. Too many samples is not an error here, since
// CreateRenderbufferSurface lowers the count.
bool RenderTargetsGLES30::CheckRequest(const char* what, int width, int height, int samples, int dimension) const
{
    const int maxSize = host.MaxRenderTextureSize();
    std::string problem;
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize)
        problem = "its size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1.." +
                  std::to_string(maxSize);
    else if (dimension != 2 && dimension != 4)
        problem = "its dimension " + std::to_string(dimension) + " is neither 2 (2D) nor 4 (cube)";
    else if (samples <= 0)
        problem = "its sample count " + std::to_string(samples) + " is below 1";
    if (problem.empty())
        return true;
    ErrorString(std::string("A render ") + what + " surface was not created: " + problem);
    return false;
}

RenderSurfaceGLES30* RenderTargetsGLES30::CreateRenderbufferSurface(int dimension, unsigned format, int width,
                                                                    int height, int samples)
{
    // A count above the limit is lowered: 8 with a limit of 4 gives 4. The inner max keeps the
    // upper bound at 1 or more if the host reports 0, as std::clamp is undefined when its bounds
    // are reversed.
    samples = std::clamp(samples, 1, std::max(1, host.MaxSamples()));
    if (dimension == 4)
        return NewObjectWithLabel<RenderBufferCubeGLES30>(kMemGfxDevice, format, width, height, samples);
    return NewObjectWithLabel<RenderBufferGLES30>(kMemGfxDevice, format, width, height, samples, 0u);
}

// Takes no sample count, because these textures are single-sampled; callers send requests for two
// or more samples to CreateRenderbufferSurface. The final false makes the 2D surface own its
// texture.
RenderSurfaceGLES30* RenderTargetsGLES30::CreateTextureSurface(TextureID texture, int dimension, unsigned format,
                                                               int width, int height)
{
    if (dimension == 4)
        return NewObjectWithLabel<RenderTextureCubeGLES30>(kMemGfxDevice, host, texture, format, width, height);
    return NewObjectWithLabel<RenderTexture2DGLES30>(kMemGfxDevice, host, texture, format, width, height, false);
}

RenderSurfaceHandle RenderTargetsGLES30::CreateColorSurface(TextureID texture, int width, int height, int samples,
                                                            int, int dimension, int format, uint32_t flags)
{
    if (!CheckRequest("colour", width, height, samples, dimension))
        return RenderSurfaceHandle();
    RenderSurfaceGLES30* surface;
    // The dummy keeps the requested size but its attach calls do nothing, so the surface can be
    // used as a target without any storage.
    if (flags & kFlagNoBuffer)
        surface = NewObjectWithLabel<DummyRenderSurfaceGLES30>(kMemGfxDevice, width, height);
    else
    {
        // The sRGB bit overrides the format number: format 2 with the bit set gives
        // GL_SRGB8_ALPHA8, not GL_RGBA16F.
        const unsigned glFormat = (flags & kFlagSRGB) ? GL_SRGB8_ALPHA8 : ColorFormatForRenderTextureFormat(format);
        // A multisampled request gets a renderbuffer even with a valid texture ID; the ID is then
        // left untouched, and the image reaches a texture only through a resolve.
        if (texture.IsValid() && samples < 2)
            surface = CreateTextureSurface(texture, dimension, glFormat, width, height);
        else
            surface = CreateRenderbufferSurface(dimension, glFormat, width, height, samples);
    }
    surface->flags = static_cast<int>(flags);
    // Balanced by the decrement in Destroy.
    ++liveSurfaces;
    return RenderSurfaceHandle(surface);
}

RenderSurfaceHandle RenderTargetsGLES30::CreateDepthSurface(TextureID texture, int width, int height, int samples,
                                                            int dimension, int depthFormat, uint32_t flags)
{
    if (!CheckRequest("depth", width, height, samples, dimension))
        return RenderSurfaceHandle();
    RenderSurfaceGLES30* surface;
    // Format 0 means no depth at all, so it is caught before the format lookup, where 0 would
    // select a stencil-only format.
    if (depthFormat == 0 || (flags & kFlagNoBuffer))
        surface = NewObjectWithLabel<DummyRenderSurfaceGLES30>(kMemGfxDevice, width, height);
    else
    {
        const bool compare = (flags & kFlagShadowCompare) != 0;
        // The compare flag changes the format as well as the sampling: depth format 1 gives
        // GL_DEPTH_COMPONENT16 with it and GL_DEPTH24_STENCIL8 without.
        const unsigned glFormat = compare ? ShadowDepthFormatGLES30(depthFormat) : DepthFormatGLES30(depthFormat);
        if (!texture.IsValid() || samples >= 2)
            surface = CreateRenderbufferSurface(dimension, glFormat, width, height, samples);
        else
        {
            surface = CreateTextureSurface(texture, dimension, glFormat, width, height);
            if (compare)
            {
                // The constructor left the texture bound on unit 0.
                const GLenum target = dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
                // With this mode a shadow sampler returns the result of the comparison instead of
                // the stored depth; GL_LEQUAL passes where the reference is not farther than the
                // stored value. Renderbuffers cannot be sampled, so only the texture path sets it.
                GL().TexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
                GL().TexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            }
        }
    }
    surface->flags = static_cast<int>(flags);
    ++liveSurfaces;
    return RenderSurfaceHandle(surface);
}

// Does not count a render-target change; SetRenderTargets does that itself.
void RenderTargetsGLES30::SwitchToBackBuffer()
{
    BindBackBufferFramebufferGLES30(shellBackBuffer);
    current = nullptr;
}

void RenderTargetsGLES30::ForgetSurface(RenderSurfaceGLES30* surface)
{
    // The bound framebuffer is left first, so that `current` does not go on pointing at one the
    // cache is about to drop.
    if (current != nullptr && FramebufferSetupReferences(current->setup, surface))
        SwitchToBackBuffer();
    // shellBackBuffer also points at a framebuffer from the cache, so its address is passed to let
    // the call change it.
    cache.ForgetSurface(surface, &shellBackBuffer);
}

// The order matters: the surface is still alive while framebuffers that refer to it are looked up,
// and its GL object is deleted only afterwards.
void RenderTargetsGLES30::Destroy(RenderSurfaceGLES30* surface)
{
    ForgetSurface(surface);
    DestroyRenderSurfaceGLES30(surface);
    --liveSurfaces;
}

void RenderTargetsGLES30::DestroySurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES30* surface = SurfaceOfGLES30(handle);
    if (surface == nullptr)
        return;
    Destroy(surface);
    // Clearing the caller's handle makes a second call with it a no-op. Other copies of the handle
    // are not changed.
    handle = RenderSurfaceHandle();
}

void RenderTargetsGLES30::SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                           int, int face)
{
    // A refused call leaves the present target bound. Zero is allowed and gives a setup with depth
    // only.
    if (count < 0 || count > kMaxColorSurfacesGLES30)
    {
        ErrorString("SetRenderTargets was given " + std::to_string(count) + " colour surfaces; at most " +
                    std::to_string(kMaxColorSurfacesGLES30) + " can be bound");
        return;
    }
    RenderSurfaceGLES30* firstColor = count > 0 ? SurfaceOfGLES30(colors[0]) : nullptr;
    RenderSurfaceGLES30* depthSurface = SurfaceOfGLES30(depth);
    // Both surfaces must carry the back-buffer flag; a back-buffer colour with an ordinary depth
    // goes through the cache like any other setup.
    if (firstColor != nullptr && depthSurface != nullptr && firstColor->backBuffer && depthSurface->backBuffer)
    {
        // The device's own back-buffer framebuffer member is always null: the shell's is bound.
        if (current == nullptr)
            return;
        SwitchToBackBuffer();
        host.CountRenderTargetChange();
        return;
    }
    FramebufferSetupGLES30 setup;
    setup.colorCount = count;
    for (int i = 0; i < count; ++i)
        setup.color[i] = SurfaceOfGLES30(colors[i]);
    setup.depth = depthSurface;
    setup.face = face;
    // The last argument carries a GL framebuffer name only in SetExternalRenderTarget; the other
    // callers pass -1.
    FramebufferGLES30* framebuffer = cache.GetFramebuffer(setup, -1);
    // Getting the bound framebuffer back from the cache means nothing changes, so neither a bind
    // nor a count is made.
    if (framebuffer == current)
        return;
    BindFramebufferGLES30(*framebuffer);
    current = framebuffer;
    host.CountRenderTargetChange();
}

// Restores the binding that `current` describes after a method has bound other framebuffers for
// its own use. Binding GL_FRAMEBUFFER sets the read and draw bindings together, which a blit
// leaves pointing at different framebuffers.
void RenderTargetsGLES30::BindCurrent()
{
    if (current != nullptr)
        GL().BindFramebuffer(GL_FRAMEBUFFER, current->name);
    else
        BindBackBufferFramebufferGLES30(shellBackBuffer);
}

void RenderTargetsGLES30::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    RenderSurfaceGLES30* from = SurfaceOfGLES30(source);
    RenderSurfaceGLES30* to = SurfaceOfGLES30(destination);
    if (from == nullptr || to == nullptr)
        return;
    FramebufferGLES30* read = cache.GetFramebuffer(SingleSetup(from, nullptr), -1);
    FramebufferGLES30* draw = cache.GetFramebuffer(SingleSetup(to, nullptr), -1);
    GL().BindFramebuffer(GL_READ_FRAMEBUFFER, read->name);
    GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, draw->name);
    // Both rectangles take the destination's size, since a blit from a multisampled source must
    // not scale. A 512x512 source with a 256x256 destination therefore copies only the lower left
    // quarter.
    GL3().BlitFramebuffer(0, 0, to->width, to->height, 0, 0, to->width, to->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindCurrent();
}

// Invalidates at once when the surface is attached to the current framebuffer; otherwise it only
// marks the surface, to be handled at a later bind.
void RenderTargetsGLES30::DiscardContents(RenderSurfaceHandle handle)
{
    RenderSurfaceGLES30* surface = SurfaceOfGLES30(handle);
    if (surface == nullptr)
        return;
    if (current != nullptr)
    {
        // Room for every colour slot plus depth. A surface found in several slots is listed once
        // for each.
        GLenum attachments[kMaxColorSurfacesGLES30 + 1];
        int count = 0;
        for (int i = 0; i < current->setup.colorCount; ++i)
            if (current->setup.color[i] == surface)
                attachments[count++] = GL_COLOR_ATTACHMENT0 + i;
        // This one attachment covers both depth and stencil.
        if (current->setup.depth == surface)
            attachments[count++] = GL_DEPTH_STENCIL_ATTACHMENT;
        if (count > 0)
        {
            GL3().InvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
            return;
        }
    }
    // Also reached while the back buffer is current, because there is then no setup to search.
    surface->pendingDiscard |= 1u;
}

void RenderTargetsGLES30::ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    RenderSurfaceGLES30* colorSurface = SurfaceOfGLES30(color);
    RenderSurfaceGLES30* depthSurface = SurfaceOfGLES30(depth);
    if (depthSurface == nullptr)
        return;
    // The colour may be null here, but without a depth surface there is nothing to copy into.
    FramebufferGLES30* target = cache.GetFramebuffer(SingleSetup(colorSurface, depthSurface), -1);
    GL().BindFramebuffer(GL_FRAMEBUFFER, target->name);
    // The read buffer is state of the framebuffer object bound for reading, which at this point is
    // the target and not the source of the blit. That is why the target needs it restored below.
    GL3().ReadBuffer(GL_NONE);
    // With the back buffer current the depth comes from the shell's back-buffer framebuffer.
    const GLuint readName = current != nullptr ? current->name : shellBackBuffer != nullptr ? shellBackBuffer->name : 0;
    // Name 0 selects the context's default framebuffer.
    GL().BindFramebuffer(GL_READ_FRAMEBUFFER, readName);
    GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
    // A depth blit must use GL_NEAREST, and GL rejects it if the depth formats of the two sides
    // differ. The destination's size is used for both rectangles, so nothing is scaled.
    GL3().BlitFramebuffer(0, 0, depthSurface->width, depthSurface->height, 0, 0, depthSurface->width,
                          depthSurface->height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // The framebuffer stays cached and is bound later as a render target: left without a read buffer,
    // every read from it (read-back, grab) would find nothing.
    if (colorSurface != nullptr)
    {
        GL().BindFramebuffer(GL_READ_FRAMEBUFFER, target->name);
        GL3().ReadBuffer(GL_COLOR_ATTACHMENT0);
    }
    BindCurrent();
}

RenderSurfaceHandle RenderTargetsGLES30::GetActiveColorSurface(int index) const
{
    // While the shell's back buffer is bound its surfaces are the active ones, as on ES 2.0.
    const FramebufferGLES30* bound = current != nullptr ? current : shellBackBuffer;
    // The index is checked against the bound setup's count: with one colour surface, index 0
    // answers and index 1 gives an empty handle.
    if (bound == nullptr || index < 0 || index >= bound->setup.colorCount)
        return RenderSurfaceHandle();
    return RenderSurfaceHandle(bound->setup.color[index]);
}

RenderSurfaceHandle RenderTargetsGLES30::GetActiveDepthSurface() const
{
    const FramebufferGLES30* bound = current != nullptr ? current : shellBackBuffer;
    return bound != nullptr ? RenderSurfaceHandle(bound->setup.depth) : RenderSurfaceHandle();
}

void RenderTargetsGLES30::InvalidateBackBufferDepth()
{
    // With another target bound, the call below would invalidate that target's depth instead.
    if (current != nullptr)
        return;
    const bool shellFramebuffer = shellBackBuffer != nullptr && shellBackBuffer->name != 0;
    // GL names the same buffer differently: GL_DEPTH on the default framebuffer,
    // GL_DEPTH_ATTACHMENT on a framebuffer object. Using the wrong one is a GL error, and a shell
    // framebuffer with name 0 counts as the default.
    const GLenum attachment = shellFramebuffer ? GL_DEPTH_ATTACHMENT : GL_DEPTH;
    GL3().InvalidateFramebuffer(GL_FRAMEBUFFER, 1, &attachment);
}

// Both pointers refer to framebuffers of the cache, so they are reset with it, and the shell has
// to set its back buffer again. The surfaces themselves are not destroyed and liveSurfaces is
// unchanged.
void RenderTargetsGLES30::ForgetNames()
{
    cache.ForgetNames();
    cache.Clear();
    current = nullptr;
    shellBackBuffer = nullptr;
}

RenderSurfaceHandle RenderTargetsGLES30::CreateExternalSurface(RenderSurfaceHandle existing, unsigned texture,
                                                               unsigned renderbuffer, int width, int height,
                                                               unsigned format, int samples, bool backBuffer)
{
    RenderSurfaceGLES30* old = SurfaceOfGLES30(existing);
    // The old surface's ID is reused, so repeated calls do not take a new ID each time; a new one
    // is made only when there is no valid ID to keep.
    TextureID id = old != nullptr ? old->textureID : host.CreateTextureID();
    if (!id.IsValid())
        id = host.CreateTextureID();
    // Must come before a texture surface is made, as an adopting constructor makes no GL call and
    // looks up no name. A renderbuffer surface records 0 here.
    host.SetGLTextureName(id, texture);
    samples = std::max(1, samples);
    // A texture name decides the kind, even if a renderbuffer name is given too.
    const int kind = texture != 0 ? kRenderSurfaceTexture2DGLES30 : kRenderSurfaceBufferGLES30;
    // The kind is tested before the cast, which would be invalid for a texture surface. A
    // renderbuffer record is refilled only if it was adopted: one that owns its buffer would lose
    // that name and later delete the shell's.
    if (old != nullptr && old->kind == kind &&
        (texture != 0 || (renderbuffer != 0 && static_cast<RenderBufferGLES30*>(old)->adopted)))
    {
        // The shell rebuilds its surfaces every frame with the same handles: the record is refilled in
        // place, and only framebuffers made for different contents are forgotten.
        auto* adoptedBuffer = texture == 0 ? static_cast<RenderBufferGLES30*>(old) : nullptr;
        // A texture record holds a sample count of 1, so the requested count is not compared for
        // it: asking for 4 samples with a texture still matches. For a renderbuffer both the name
        // and the count must be equal.
        const bool same = old->width == width && old->height == height && old->format == format &&
                          old->backBuffer == (backBuffer ? 1 : 0) &&
                          (adoptedBuffer == nullptr ? old->samples == 1
                                                    : adoptedBuffer->renderbuffer == renderbuffer &&
                                                          old->samples == samples);
        if (!same)
        {
            // Forgetting comes before the fields change, and if the surface is attached to the
            // current target this also switches to the back buffer.
            ForgetSurface(old);
            old->width = width;
            old->height = height;
            old->format = format;
            old->samples = adoptedBuffer != nullptr ? samples : 1;
            old->backBuffer = backBuffer ? 1 : 0;
            if (adoptedBuffer != nullptr)
                adoptedBuffer->renderbuffer = renderbuffer;
        }
        // The same record is returned, so handles the shell already holds stay valid.
        return existing;
    }
    // A surface of another kind is replaced; nothing may keep pointing at the old record.
    if (old != nullptr)
        Destroy(old);
    RenderSurfaceGLES30* surface;
    if (texture != 0)
        surface = NewObjectWithLabel<RenderTexture2DGLES30>(kMemGfxDevice, host, id, format, width, height, true);
    else
    {
        surface = NewObjectWithLabel<RenderBufferGLES30>(kMemGfxDevice, format, width, height, samples, renderbuffer);
        // The renderbuffer constructor takes no ID, so it is stored here for the next call to
        // reuse.
        surface->textureID = id;
    }
    surface->backBuffer = backBuffer ? 1 : 0;
    ++liveSurfaces;
    return RenderSurfaceHandle(surface);
}

void RenderTargetsGLES30::DestroyExternalSurface(RenderSurfaceHandle handle)
{
    RenderSurfaceGLES30* surface = SurfaceOfGLES30(handle);
    if (surface == nullptr)
        return;
    // Done while the old record still exists. The dummies carry the back-buffer flag, so a later
    // switch to the replaced records still selects the back buffer.
    host.RepointBackBufferRecords(handle, RenderSurfaceHandle(dummyColor), RenderSurfaceHandle(dummyDepth));
    // The handle came by value, so the caller's copy is not cleared, unlike in DestroySurface.
    Destroy(surface);
}

// Only passes the shell's framebuffer name to the cache together with its surfaces; nothing is
// bound here and `current` is not changed.
void RenderTargetsGLES30::SetExternalRenderTarget(RenderSurfaceHandle color, RenderSurfaceHandle depth,
                                                  unsigned framebuffer)
{
    cache.GetFramebuffer(SingleSetup(SurfaceOfGLES30(color), SurfaceOfGLES30(depth)), framebuffer);
}

void RenderTargetsGLES30::SetBackBufferSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    // The cache's pointer is kept, not a copy, which is why ForgetSurface passes its address on
    // and ForgetNames resets it.
    shellBackBuffer = cache.GetFramebuffer(SingleSetup(SurfaceOfGLES30(color), SurfaceOfGLES30(depth)), -1);
    BindBackBufferFramebufferGLES30(shellBackBuffer);
}

RenderTargetsGLES30* GetRenderTargetsGLES30()
{
    return g_Module;
}

// Takes no ownership; null unregisters the module and turns the functions below into no-ops.
void SetRenderTargetsGLES30(RenderTargetsGLES30* module)
{
    g_Module = module;
}

RenderSurfaceHandle CreateExternalColorSurfaceGLES3(RenderSurfaceHandle existing, unsigned texture,
                                                    unsigned renderbuffer, int width, int height, bool is32Bit,
                                                    int samples, bool backBuffer)
{
    if (g_Module == nullptr)
        return RenderSurfaceHandle();
    // Format number 0 is GL_RGBA8 and 4 is GL_RGB565, so the flag chooses between 32 and 16 bits
    // per pixel.
    return g_Module->CreateExternalSurface(existing, texture, renderbuffer, width, height,
                                           ColorFormatForRenderTextureFormat(is32Bit ? 0 : 4), samples, backBuffer);
}

RenderSurfaceHandle CreateExternalDepthSurfaceGLES3(RenderSurfaceHandle existing, unsigned texture,
                                                    unsigned renderbuffer, int width, int height, bool,
                                                    int samples, bool backBuffer)
{
    if (g_Module == nullptr)
        return RenderSurfaceHandle();
    // The unnamed bool is ignored: the format is always packed, so the surface is attached as both
    // depth and stencil.
    return g_Module->CreateExternalSurface(existing, texture, renderbuffer, width, height, GL_DEPTH24_STENCIL8,
                                           samples, backBuffer);
}

void DestroyExternalColorSurfaceGLES3(RenderSurfaceHandle handle)
{
    if (g_Module != nullptr)
        g_Module->DestroyExternalSurface(handle);
}

void DestroyExternalDepthSurfaceGLES3(RenderSurfaceHandle handle)
{
    if (g_Module != nullptr)
        g_Module->DestroyExternalSurface(handle);
}

void SetExternalRenderTargetGLES3(RenderSurfaceHandle color, RenderSurfaceHandle depth, unsigned framebuffer)
{
    if (g_Module != nullptr)
        g_Module->SetExternalRenderTarget(color, depth, framebuffer);
}

void SetBackBufferSurfacesGLES3(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (g_Module != nullptr)
        g_Module->SetBackBufferSurfaces(color, depth);
}
