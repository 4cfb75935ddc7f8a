/*
 * Holds a render texture's description and turns it into device surfaces on demand. The setters
 * here change only the description and refuse while surfaces exist; Create checks it against the
 * device's abilities and builds a colour surface, a depth surface and, where needed, a resolve
 * surface. Release destroys them and keeps the description, so Create can run again. OnAfterLoad
 * corrects the description and links the texture into a list shared by all instances, which
 * ReleaseAll walks. Two texture IDs serve sampling: m_TexID, the main one, and m_DepthTextureID,
 * used when depth can be sampled beside colour.
 */
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Graphics/RenderTexture.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"

CORVA_IMPLEMENT_OBJECT_CLASS(RenderTexture, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)

namespace
{
// The first test rejects 0, which n & (n - 1) alone would let through; 6 fails because 6 & 5 is 4.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Read by the creation rules, set by no device of this system.
const bool kForbidsMipmappedCubeTargets = false;
const bool kForbidsMipmappedVolumeTargets = false;
const bool kForbidsSamplingDepthSurfaces = false;
// Neither GL ES device makes volume render surfaces.
const bool kRendersIntoVolumeTextures = false;

// Main thread only: every render texture that has run its load step, in load order.
List<RenderTexture>& LoadedTextures()
{
    static List<RenderTexture> list;
    return list;
}
} // namespace

RenderTexture::RenderTexture(int memoryLabel, ObjectCreationMode mode) : Texture(memoryLabel, mode), m_ListNode(this)
{
    m_TextureSettings.m_WrapMode = 1;
    m_DepthTextureID = GetRealGfxDevice().CreateTextureID();
}

RenderTexture::~RenderTexture()
{
    // Surfaces go first, since the depth surface may be built on m_DepthTextureID, which is freed
    // below.
    Release();
    m_ListNode.RemoveFromList();
    if (m_DepthTextureID.IsValid())
    {
        UnregisterTextureID(m_DepthTextureID);
        GetRealGfxDevice().FreeTextureID(m_DepthTextureID);
        m_DepthTextureID = TextureID();
    }
}

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

bool RenderTexture::IsEnabled() { return GetGraphicsCaps().hasRenderToTexture; }

namespace
{
int s_InternalUseCount = 0;
}

void RenderTexture::AdjustInternalUseCount(bool raise) { s_InternalUseCount += raise ? 1 : -1; }

int RenderTexture::GetInternalUseCount() { return s_InternalUseCount; }

RenderTexture* RenderTexture::GetActive() { return GetGfxDevice().GetActiveRenderTexture(); }

int RenderTexture::CountLoadedRenderTextures() { return LoadedTextures().size_slow(); }

int RenderTexture::GetResourceMemorySize() const
{
    // Worked out in 64 bits because the samples can push it past an int: 600,000,000 bytes at 4
    // samples make 2,400,000,000, reported as 2,147,483,647.
    const int64_t bytes = (int64_t)EstimateRenderTextureMemory(m_Width, m_Height, m_VolumeDepth, m_ColorFormat,
                                                               m_DepthFormat, m_Dimension, m_MipMap) *
                          std::max(m_AntiAliasing, 1);
    return (int)std::min<int64_t>(bytes, std::numeric_limits<int>::max());
}

void RenderTexture::UpdateTexelSize()
{
    m_UVScaleX = 1.0f;
    m_UVScaleY = 1.0f;
    NotifyUVScaleChanged();
    // A zero side would mean dividing by zero, so the old texel size stays; a width of 512 gives
    // 0.001953125.
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0f / (float)m_Width, 1.0f / (float)m_Height);
}

// The order matters: sizes are raised to 1 and an unknown dimension becomes 2 before the cube rule
// copies the width to the height, and that copy comes before the power-of-two test. A cube of 256
// x 100 becomes 256 x 256 and passes that test, whereas a 640 x 480 texture has wrap mode 0
// changed to 1.
void RenderTexture::ApplyConsistencyRules()
{
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::min(std::max(m_AntiAliasing, 1), 8);
    // Values no device knows, from a file or a script, fall back to the defaults rather than reach the
    // device.
    if (m_DepthFormat < kDepthFormatNone || m_DepthFormat > kDepthFormat24)
        m_DepthFormat = kDepthFormat24;
    if (m_Dimension != 2 && m_Dimension != 3 && m_Dimension != 4)
        m_Dimension = 2;
    if (IsDepthRTFormat(m_ColorFormat))
        m_MipMap = false;
    if (m_Dimension == 4)
        m_Height = m_Width;
    if ((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) && m_TextureSettings.m_WrapMode == 0)
        m_TextureSettings.m_WrapMode = 1;
    if (IsDepthRTFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = 1;
    if (IsHalfFilteredRTFormat(m_ColorFormat) && !GetGraphicsCaps().hasHalfFloatLinearFilter)
        m_TextureSettings.m_FilterMode = 0;
}

void RenderTexture::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    ApplyConsistencyRules();
    LoadedTextures().push_back(m_ListNode);
    UpdateTexelSize();
}

void RenderTexture::ApplySettings()
{
    if (IsDepthRTFormat(m_ColorFormat) || m_DepthIsTexture)
        m_TextureSettings.m_Aniso = 0;
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetActiveTextureColorSpace());
    // When Create has made depth a texture of its own, that ID needs the same settings as the main
    // one. Create therefore decides m_DepthIsTexture before it calls this.
    if (m_DepthIsTexture)
        m_TextureSettings.Apply(m_DepthTextureID, GetDimension(), HasMipMap(), GetActiveTextureColorSpace());
    NotifyMipBiasChanged();
}

// Gives true when the change must be dropped. The description has to match the surfaces for as
// long as they exist; to change it, call Release, then the setter, then Create.
bool RenderTexture::RefuseWhileCreated(const char* message) const
{
    if (!IsCreated())
        return false;
    ErrorStringObject(message, GetInstanceID());
    return true;
}

void RenderTexture::SetWidth(int width)
{
    if (RefuseWhileCreated("Resizing of render texture that is loaded not supported!"))
        return;
    // Stored as given: OnAfterLoad raises a value below 1 to 1, while Create refuses it with an
    // error.
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (RefuseWhileCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int depthFormat)
{
    if (RefuseWhileCreated("Setting depth of render texture that is loaded not supported!"))
        return;
    m_DepthFormat = depthFormat;
}

void RenderTexture::SetColorFormat(int format)
{
    if (RefuseWhileCreated("Changing format of render texture that is loaded not supported!"))
        return;
    if (format == kRTFormatDefault)
        format = GetGfxDevice().GetDefaultRTFormat();
    m_ColorFormat = format;
    if (IsDepthRTFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension)
{
    // Tested before the refusal, so setting the value already held is silent even on a created
    // texture.
    if (m_Dimension == dimension)
        return;
    if (RefuseWhileCreated("Setting dimension of already created render texture is not supported!"))
        return;
    m_Dimension = dimension;
}

void RenderTexture::SetAntiAliasing(int samples)
{
    if (samples < 1 || samples > 8 || !IsPowerOfTwo(samples))
    {
        ErrorStringObject("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (m_AntiAliasing == samples)
        return;
    if (RefuseWhileCreated("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    m_AntiAliasing = samples;
}

void RenderTexture::SetMipMap(bool mipmaps)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    bool effective = mipmaps && caps.hasRenderTextureMips;
    if (m_Dimension == 4 && kForbidsMipmappedCubeTargets)
        effective = false;
    if (m_Dimension == 3 && kForbidsMipmappedVolumeTargets)
        effective = false;
    // The effective mode is compared, not the wish: asking for mipmaps on a device without them is
    // no change for a texture that has none, and raises no error.
    if (m_MipMap == effective)
        return;
    if (RefuseWhileCreated("Setting mipmap mode of render texture that is loaded not supported!"))
        return;
    m_MipMap = effective;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (RefuseWhileCreated("Changing srgb mode of render texture that is loaded not supported!"))
        return;
    // Judged by the colour format held at this moment, and SetColorFormat does not revisit it, so
    // the format must be set first.
    m_SRGB = sRGB && GetActiveColorSpace() == kLinearColorSpace &&
             m_ColorFormat != GetGfxDevice().GetDefaultHDRRTFormat();
}

bool RenderTexture::Create()
{
    if (!IsEnabled())
        return false;
    // Destroys older surfaces before new handles overwrite them. As this precedes the checks, a
    // Create that fails below leaves the texture without surfaces even if it had some before.
    Release();
    const GraphicsCaps& caps = GetGraphicsCaps();
    GfxDevice& device = GetGfxDevice();

    if (m_Width < 1 || m_Height < 1)
    {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", GetInstanceID());
        return false;
    }
    if (m_Dimension == 4 && (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height) || m_Width != m_Height))
    {
        ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height",
                          GetInstanceID());
        return false;
    }
    if (!device.SupportsRenderTextureSize(m_Width, m_Height))
    {
        if (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height))
        {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", GetInstanceID());
            return false;
        }
        if (caps.maxRenderTextureSize < 4)
        {
            ErrorStringObject("RenderTexture.Create failed: maxRenderTextureSize is too small", GetInstanceID());
            return false;
        }
        // Ends at 4 x 4 at the latest, which a maximum of 4 or more accepts.
        while (!device.SupportsRenderTextureSize(m_Width, m_Height))
        {
            // If the device takes sides up to 2048, 8192 x 1024 becomes 4096 x 512, then 2048 x
            // 256. The floor of 4 can also raise a side: 4096 x 2 becomes 2048 x 4. The reduced
            // size replaces the requested one in the members.
            m_Width = std::max(m_Width / 2, 4);
            m_Height = std::max(m_Height / 2, 4);
        }
    }
    if (!caps.IsRenderTextureFormatSupported(m_ColorFormat))
    {
        ErrorStringObject("RenderTexture.Create failed: format unsupported.", GetInstanceID());
        return false;
    }
    const bool powerOfTwo = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
    if (!powerOfTwo && caps.npotRenderTextureSupport == 0)
    {
        ErrorStringObject("RenderTexture.Create failed: non-power-of-two sizes not supported.", GetInstanceID());
        return false;
    }
    if (m_Dimension == 4 && (!caps.hasRenderToCubemap || IsDepthRTFormat(m_ColorFormat)))
    {
        ErrorStringObject("RenderTexture.Create failed: cubemap not supported.", GetInstanceID());
        return false;
    }
    // kRendersIntoVolumeTextures is false, so every texture of dimension 3 ends here.
    if (m_Dimension == 3 && (!caps.has3DTexture || !kRendersIntoVolumeTextures))
    {
        ErrorStringObject("RenderTexture.Create failed: volume texture not supported.", GetInstanceID());
        return false;
    }

    int samples = std::min(std::max(m_AntiAliasing, 1), 8);
    if (!caps.hasMultisample || m_Dimension != 2)
        samples = 1;
    const bool mipmapped =
        m_MipMap && caps.hasRenderTextureMips && !(m_Dimension == 4 && kForbidsMipmappedCubeTargets);
    // Where the device cannot render multisampled straight into a texture, a second,
    // single-sampled surface has to receive the result.
    const bool resolveSeparately = samples > 1 && !caps.hasMultisampleRenderToTexture;

    TextureID colorTexture, resolveTexture, depthTexture;
    m_DepthIsTexture = false;
    // Depth and shadow-map formats with native support put m_TexID on the depth surface, so
    // sampling the texture reads depth. The colour surface is still made, without a texture ID.
    if ((m_ColorFormat == kRTFormatDepth && caps.hasNativeDepthTexture) ||
        (m_ColorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap))
        depthTexture = m_TexID;
    else
    {
        colorTexture = m_TexID;
        if (resolveSeparately)
        {
            // m_TexID moves to the resolve surface, so samplers see the resolved picture and the
            // multisampled surface has no ID.
            colorTexture = TextureID();
            resolveTexture = m_TexID;
        }
        if (m_Dimension == 2 && m_DepthFormat != kDepthFormatNone && caps.hasNativeDepthTexture &&
            caps.hasPackedDepthStencil && samples < 2 && !kForbidsSamplingDepthSurfaces)
        {
            depthTexture = m_DepthTextureID;
            m_DepthIsTexture = true;
        }
    }

    uint32_t colorFlags = 0;
    // A 256 x 256 texture with mipmaps, mip generation, sRGB and one sample gets 2 + 0x80 + 4 =
    // 0x86; with 4 samples, or a side that is no power of two, the 2 is left out.
    if (powerOfTwo && mipmapped && samples < 2 && !(m_Dimension == 3 && kForbidsMipmappedVolumeTargets))
        colorFlags |= 2;
    if (m_GenerateMips)
        colorFlags |= 0x80;
    if (m_SRGB)
        colorFlags |= 4;
    // The sample test leaves out a multisampled colour surface, whose ID is empty when the resolve
    // surface holds it.
    if (!colorTexture.IsValid() && samples < 2)
        colorFlags |= 0x40;

    m_ColorSurface = device.CreateRenderColorSurface(colorTexture, m_Width, m_Height, samples, m_VolumeDepth,
                                                     m_Dimension, m_ColorFormat, colorFlags);
    if (resolveSeparately)
        m_ResolveSurface = device.CreateRenderColorSurface(resolveTexture, m_Width, m_Height, 1, m_VolumeDepth,
                                                           m_Dimension, m_ColorFormat, colorFlags);
    uint32_t depthFlags = m_ColorFormat == kRTFormatShadowMap ? 8u : 0u;
    if (m_DepthOption)
        depthFlags |= 0x20;
    m_DepthSurface = device.CreateRenderDepthSurface(depthTexture, m_Width, m_Height, samples, m_Dimension,
                                                     m_DepthFormat, depthFlags);

    // A multisampled texture without its resolve target could never be sampled.
    if (!m_ColorSurface.IsValid() || !m_DepthSurface.IsValid() || (resolveSeparately && !m_ResolveSurface.IsValid()))
    {
        ErrorStringObject("RenderTexture.Create failed", GetInstanceID());
        // Without this, a lone colour or depth surface would make EnsureCreated return a
        // half-built texture.
        if (m_ColorSurface.IsValid())
            device.DestroyRenderSurface(m_ColorSurface);
        if (m_ResolveSurface.IsValid())
            device.DestroyRenderSurface(m_ResolveSurface);
        if (m_DepthSurface.IsValid())
            device.DestroyRenderSurface(m_DepthSurface);
        m_DepthIsTexture = false;
        return false;
    }

    // Remembered so that Release takes off exactly what was added here.
    m_RegisteredMemory = GetResourceMemorySize();
    device.GetFrameStats().AddRenderTextureBytes(m_RegisteredMemory);
    if (m_DiscardHint)
    {
        device.SetSurfaceFlags(m_ColorSurface, 2, ~3u);
        device.SetSurfaceFlags(m_DepthSurface, 2, ~3u);
    }
    SetStoredColorSpaceNoApply(m_SRGB ? 1 : 0);
    ApplySettings();
    UpdateTexelSize();
    return true;
}

void RenderTexture::Release()
{
    GfxDevice& device = GetGfxDevice();
    // Done ahead of the early return, so that even a texture without surfaces is taken off the
    // device before its destructor finishes.
    if (device.GetActiveRenderTexture() == this)
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        device.SetActiveRenderTexture(nullptr);
    }
    // A second call stops here, so the byte count is taken off only once.
    if (!IsCreated())
        return;
    device.GetFrameStats().AddRenderTextureBytes(-(int64_t)m_RegisteredMemory);
    m_RegisteredMemory = 0;
    if (m_ColorSurface.IsValid())
        device.DestroyRenderSurface(m_ColorSurface);
    if (m_ResolveSurface.IsValid())
        device.DestroyRenderSurface(m_ResolveSurface);
    if (m_DepthSurface.IsValid())
        device.DestroyRenderSurface(m_DepthSurface);
}

// A valid colour surface, or failing that a valid depth surface, counts as created. Create runs
// only when both are missing, and null tells the caller that the texture cannot be used.
RenderTexture* RenderTexture::EnsureCreated(RenderTexture* texture)
{
    if (!IsEnabled() || texture == nullptr)
        return nullptr;
    if (texture->m_ColorSurface.IsValid())
        return texture;
    if (!texture->m_DepthSurface.IsValid())
    {
        texture->Create();
        if (texture->m_ColorSurface.IsValid())
            return texture;
    }
    return texture->m_DepthSurface.IsValid() ? texture : nullptr;
}

void RenderTexture::ReleaseAll()
{
    // Clears the target first, so that Release does not report the active texture as an error.
    SetActive(nullptr, 0, -1, 0);
    List<RenderTexture>& list = LoadedTextures();
    // Release leaves m_ListNode linked, so the walk can go on to the next node, and EnsureCreated
    // can rebuild each texture later.
    for (ListNode<RenderTexture>* node = list.begin(); node != list.end(); node = node->GetNext())
        node->GetData()->Release();
}

void RegisterRenderTextureClass()
{
    RegisterTextureClasses();
    // The test lets GetTempBuffer call this for each texture it makes without registering the
    // callbacks again.
    if (!Object::HasClassCallbacks(RenderTexture::ClassID))
        Object::RegisterClassCallbacks(RenderTexture::ClassID, &RenderTexture::RegisterClass, nullptr, nullptr,
                                       nullptr);
}
