// The render-target switch and the operations on whatever target is current: resolving, discarding,
// grabbing, and binding a render texture as a global shader property.

#include <algorithm>

#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Lumacrest/TexEnv.h"

namespace
{
// More colour targets than any device binds at once.
constexpr int kMaxColorTargets = 8;

// An invalid handle counts as the back buffer; testing that first keeps the object from being read
// through it.
bool IsBackBuffer(RenderSurfaceHandle surface) { return !surface.IsValid() || surface.object->backBuffer != 0; }

// Halves the longer side until it reaches 1: 256 x 64 gives level 8, 1 x 1 gives level 0.
int HighestMipLevel(int width, int height)
{
    int level = 0;
    for (int size = std::max(width, height); size > 1; size >>= 1)
        ++level;
    return level;
}
} // namespace

// Turns a texture into its surfaces and hands them to SetActiveSurfaces. When EnsureCreated
// returns null, the back buffer becomes the target instead, so the texture passed on is the one
// EnsureCreated returned and not the argument.
bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture* created = EnsureCreated(texture);
    RenderSurfaceHandle color, depth;
    if (created != nullptr)
    {
        color = created->m_ColorSurface;
        depth = created->m_DepthSurface;
        // Without mipmaps there is only level 0 to draw into, whatever the caller asked for.
        if (!created->m_MipMap)
            mipLevel = 0;
    }
    else
    {
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        mipLevel = 0;
    }
    return SetActiveSurfaces(1, &color, depth, created, mipLevel, face, flags);
}

// Resolves the outgoing multisampled texture, binds the new surfaces, then updates the active
// texture, the viewport and the projection flip. The first colour surface decides the size and
// whether this is the back buffer. The caller's array has to hold at least one handle, because a
// count below 1 is raised to 1.
bool RenderTexture::SetActiveSurfaces(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                      RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle targets[kMaxColorTargets];
    // Keeps the copy below within the fixed array; surfaces past the eighth are dropped.
    count = std::min(std::max(count, 1), kMaxColorTargets);
    // Without render texture support every request goes to the back buffer, and the caller's
    // colour handles are not read.
    if (!IsEnabled())
    {
        count = 1;
        targets[0] = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        texture = nullptr;
    }
    else
        std::copy(colors, colors + count, targets);

    const RenderSurfaceHandle first = targets[0];
    const bool backBuffer = IsBackBuffer(first);
    // The back buffer is treated as 1 x 1, which makes 0 its highest mip level and so forces the
    // level to 0.
    const int width = backBuffer ? 1 : first.object->width;
    const int height = backBuffer ? 1 : first.object->height;
    mipLevel = std::min(std::max(mipLevel, 0), HighestMipLevel(width, height));

    // Read before the new targets are bound, since the tests below compare against the old ones.
    const RenderSurfaceHandle previousColor = device.GetActiveRenderColorSurface(0);
    const RenderSurfaceHandle previousDepth = device.GetActiveRenderDepthSurface();
    // The resolve has to come before the switch, while the device still reports the outgoing
    // texture as active. Bit 1 asks for it even when the colour surface stays the same.
    if (first.object != previousColor.object || (flags & 2) != 0)
    {
        RenderTexture* active = device.GetActiveRenderTexture();
        if (active != nullptr && active->m_AntiAliasing > 1)
            ResolveAntiAliasedSurface(active);
    }

    // Moves the caller's bits to the device's places: bit 1 becomes 8, bits 2 and 3 become bits 0
    // and 1. Flags of 6, for example, reach the device as 8 + 1 = 9.
    uint32_t deviceFlags = (flags & 2) != 0 ? 8u : 0u;
    deviceFlags |= (flags >> 2) & 3u;
    // Called even when the surfaces are unchanged, so a different mip level, face or flag still
    // reaches the device.
    device.SetRenderTargetsWithFlags(count, targets, depth, mipLevel, face, deviceFlags);

    // The back buffer never leaves here: its viewport and projection are set again and the result
    // is true even if it was already the target.
    if (first.object == previousColor.object && depth.object == previousDepth.object && !backBuffer)
        return false;

    device.SetActiveRenderTexture(texture);
    if (backBuffer)
    {
        if ((flags & 1) == 0)
        {
            RectInt viewport = RoundRectToInt(GetRenderManagerWindowRect());
            SetViewportFromRect(device, viewport);
            device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        }
        device.SetInvertProjectionMatrix(false);
    }
    else
    {
        // The viewport covers the chosen level: 256 x 128 at level 2 gives 64 x 32.
        if ((flags & 1) == 0)
            device.SetViewport(0, 0, width >> mipLevel, height >> mipLevel);
        // Surfaces bound without a render texture behind them get no inverted projection.
        device.SetInvertProjectionMatrix(texture != nullptr && texture->m_InvertProjection);
    }
    return true;
}

// Conversion on write is on only in linear colour space. There a null texture, standing for the
// back buffer, always gets it, while a render texture gets it only if it was set up as sRGB.
void RenderTexture::SetSRGBWriteState(RenderTexture* texture)
{
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    GetGfxDevice().SetSRGBWrite(linear && (texture == nullptr || texture->m_SRGB));
}

void RenderTexture::DiscardContents(RenderTexture* texture, bool color, bool depth)
{
    GfxDevice& device = GetGfxDevice();
    if (texture == nullptr)
    {
        if (color)
        {
            RenderSurfaceHandle back = device.GetBackBufferColorSurface();
            device.DiscardContents(back);
        }
        if (depth)
        {
            RenderSurfaceHandle back = device.GetBackBufferDepthSurface();
            device.DiscardContents(back);
        }
        return;
    }
    // A multisampled texture has two colour surfaces, and both contents are given up.
    if (color)
    {
        if (texture->m_ColorSurface.IsValid())
            device.DiscardContents(texture->m_ColorSurface);
        if (texture->m_ResolveSurface.IsValid())
            device.DiscardContents(texture->m_ResolveSurface);
    }
    if (depth && texture->m_DepthSurface.IsValid())
        device.DiscardContents(texture->m_DepthSurface);
}

// Does nothing for null or for a texture without a resolve surface, so callers need not check
// first.
void RenderTexture::ResolveAntiAliasedSurface(RenderTexture* texture)
{
    if (texture != nullptr && texture->m_ResolveSurface.IsValid())
        GetGfxDevice().ResolveColorSurface(texture->m_ColorSurface, texture->m_ResolveSurface);
}

// Creates the texture on demand. A null texture or a failed creation leaves no surface to copy
// into and returns 0 without touching the grab count.
int RenderTexture::GrabPixels(RenderTexture* texture, int x, int y, int width, int height)
{
    if (texture == nullptr)
        return 0;
    if (!texture->IsCreated())
        texture->Create();
    // Despite its name this is the surface the grab writes into. With multisampling it is the
    // single-sample one.
    const RenderSurfaceHandle source =
        texture->m_AntiAliasing > 1 ? texture->m_ResolveSurface : texture->m_ColorSurface;
    if (!source.IsValid())
        return 0;
    // Cuts off the part left of the target: x = -10 with width 100 becomes x = 0 with width 90.
    // The same is done for y below.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    // The copied size is limited to the texture's own.
    width = std::min(width, texture->m_Width);
    height = std::min(height, texture->m_Height);
    GfxDevice& device = GetGfxDevice();
    device.GrabIntoRenderTexture(source, texture->m_DepthSurface, x, y, width, height);
    return device.IncrementGrabCount();
}

// Keeps the magnitude of the vertical texel size and sets its sign: positive when upright,
// negative otherwise. The result is true only if the sign was negative before and still is, so a
// call that flips it returns false either way.
bool RenderTexture::CorrectVerticalTexelSize(RenderTexture* texture, bool upright)
{
    if (texture == nullptr)
        return false;
    const float size = texture->m_TexelSizeY;
    const float magnitude = size < 0.0f ? -size : size;
    texture->m_TexelSizeY = upright ? magnitude : -magnitude;
    return size < 0.0f && texture->m_TexelSizeY < 0.0f;
}

// Does nothing while there is no global property sheet.
void RenderTexture::SetGlobalProperty(RenderTexture* texture, int propertyID)
{
    Lumacrest::PropertySheet* sheet = Lumacrest::GetGlobalProperties();
    if (sheet == nullptr)
        return;
    sheet->SetTexture(propertyID, texture);
    // Looked up after the texture is set. The entry's default name and placement are reset so that
    // values from an earlier use of the property do not carry over to this texture.
    if (Lumacrest::TexEnv* environment = sheet->FindTexEnv(propertyID))
    {
        environment->SetDefaultTextureName(-1);
        environment->ResetPlacement();
    }
}
