/*
 * Stands in for a graphics device by keeping books instead of drawing. A creation call puts a
 * record on the heap and hands out a handle that points at the record's base, and target switches
 * and resolves are appended to public lists for a test to read. Two member surfaces play the back
 * buffer, and the active colour or depth falls back to them when the surface it names is
 * destroyed. The scoped helper installs one such device together with permissive capabilities,
 * then clears the device and writes the saved capabilities back when it goes out of scope.
 */
#include "Runtime/Graphics/Tests/RenderSurfaceRecordingDevice.h"

#include <algorithm>
#include <cstring>

RenderSurfaceRecordingDevice::RenderSurfaceRecordingDevice()
{
    backColor.colorSurface = 1;
    backColor.backBuffer = 1;
    backDepth.backBuffer = 1;
    // The handles hold the addresses of the two members, so the device has to stay at one place in
    // memory while they are in use.
    SetBackBufferColorSurface(RenderSurfaceHandle(&backColor));
    SetBackBufferDepthSurface(RenderSurfaceHandle(&backDepth));
    m_ActiveColor = RenderSurfaceHandle(&backColor);
    m_ActiveDepth = RenderSurfaceHandle(&backDepth);
}

RenderSurfaceRecordingDevice::~RenderSurfaceRecordingDevice() = default;

RenderSurfaceHandle RenderSurfaceRecordingDevice::CreateRenderColorSurface(TextureID texture, int width, int height,
                                                                           int samples, int depth, int dimension,
                                                                           int format, uint32_t flags)
{
    // With failSingleSampleColor a request for 4 samples passes and one for 1 sample is refused,
    // so creation can fail halfway through a multisampled texture. The refusal comes before
    // anything is recorded.
    if (failColor || (failSingleSampleColor && samples < 2))
        return RenderSurfaceHandle();
    auto surface = std::make_unique<Surface>();
    surface->base.textureID = texture;
    surface->base.width = width;
    surface->base.height = height;
    surface->base.samples = samples;
    surface->base.colorSurface = 1;
    surface->color = true;
    surface->textureID = texture.m_ID;
    surface->samples = samples;
    surface->depth = depth;
    surface->dimension = dimension;
    surface->format = format;
    surface->flags = flags;
    // The raw pointer stays good when m_Live grows, because the vector moves the owning pointers
    // and not the records.
    created.push_back(surface.get());
    // The handle is taken before the move, which leaves the local pointer null.
    RenderSurfaceHandle handle(&surface->base);
    m_Live.push_back(std::move(surface));
    return handle;
}

// The record's color flag stays false and its depth stays 0, which tells it from a colour surface.
RenderSurfaceHandle RenderSurfaceRecordingDevice::CreateRenderDepthSurface(TextureID texture, int width, int height,
                                                                           int samples, int dimension,
                                                                           int depthFormat, uint32_t flags)
{
    if (failDepth)
        return RenderSurfaceHandle();
    auto surface = std::make_unique<Surface>();
    surface->base.textureID = texture;
    surface->base.width = width;
    surface->base.height = height;
    surface->base.samples = samples;
    surface->textureID = texture.m_ID;
    surface->samples = samples;
    surface->dimension = dimension;
    surface->format = depthFormat;
    surface->flags = flags;
    created.push_back(surface.get());
    RenderSurfaceHandle handle(&surface->base);
    m_Live.push_back(std::move(surface));
    return handle;
}

void RenderSurfaceRecordingDevice::DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    auto found = std::find_if(m_Live.begin(), m_Live.end(),
                              [&](const std::unique_ptr<Surface>& s) { return &s->base == handle.object; });
    if (found != m_Live.end())
    {
        // The raw pointer leaves the list before the record is freed, so created names live
        // surfaces only.
        created.erase(std::remove(created.begin(), created.end(), found->get()), created.end());
        m_Live.erase(found);
    }
    // The address is compared but not read, so this is valid after the record is gone. An unknown
    // handle gets this far too and is also reset below.
    if (m_ActiveColor.object == handle.object)
        m_ActiveColor = RenderSurfaceHandle(&backColor);
    if (m_ActiveDepth.object == handle.object)
        m_ActiveDepth = RenderSurfaceHandle(&backDepth);
    handle = RenderSurfaceHandle();
}

void RenderSurfaceRecordingDevice::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    resolves.push_back({source.object, destination.object});
}

void RenderSurfaceRecordingDevice::SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors,
                                                             RenderSurfaceHandle depth, int mipLevel, int face,
                                                             uint32_t flags)
{
    // Only the first colour target is recorded, so the array must hold at least one handle.
    targets.push_back({colors[0].object, depth.object, mipLevel, face, flags});
    m_ActiveColor = colors[0];
    m_ActiveDepth = depth;
}

// Matches by the address of the record's base. The two back-buffer surfaces are not in m_Live, so
// they give null.
const RenderSurfaceRecordingDevice::Surface* RenderSurfaceRecordingDevice::Find(RenderSurfaceBase* object) const
{
    for (const auto& surface : m_Live)
        if (&surface->base == object)
            return surface.get();
    return nullptr;
}

// The capabilities are copied in the initialiser list, before the body changes them in place.
ScopedRenderSurfaceDevice::ScopedRenderSurfaceDevice()
    : m_Device(std::make_unique<RenderSurfaceRecordingDevice>()), m_Saved(GetGraphicsCaps())
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    caps.maxRenderTextureSize = 4096;
    caps.npotRenderTextureSupport = 2;
    caps.hasRenderTextureMips = true;
    caps.hasMultisample = true;
    // Without this capability a multisampled texture needs a separate single-sample surface to
    // resolve into.
    caps.hasMultisampleRenderToTexture = false;
    caps.hasNativeDepthTexture = true;
    caps.hasNativeShadowMap = true;
    caps.hasPackedDepthStencil = true;
    caps.hasHalfFloatLinearFilter = true;
    caps.has3DTexture = true;
    std::memset(caps.supportsRenderTextureFormat, 0, sizeof(caps.supportsRenderTextureFormat));
    // Formats 0 to 20 are switched on, and entries past them keep the zero from the memset.
    for (int format = 0; format < 21; ++format)
        caps.supportsRenderTextureFormat[format] = 1;
    SetGfxDevice(m_Device.get());
}

ScopedRenderSurfaceDevice::~ScopedRenderSurfaceDevice()
{
    // The current device is cleared while m_Device is still alive, as members are destroyed after
    // this body has run.
    SetGfxDevice(nullptr);
    GetGraphicsCaps() = m_Saved;
}
