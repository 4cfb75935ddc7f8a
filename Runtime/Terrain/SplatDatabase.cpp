/*
 * Keeps a terrain's layer weights usable and blends its layers into one basemap on the CPU.
 * Loading fills in missing alpha maps and marks the basemap; composition then reads a suitable mip
 * level of each layer texture, gathers the weights and sums the weighted texels pixel by pixel.
 * Composition and upload are separate steps: the new texture has no instance ID until its first
 * upload. From then on the stored ID is checked against the object registry before the basemap
 * pointer is used, since the engine may have destroyed the object.
 */
#include "Runtime/Terrain/SplatDatabase.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainStepRecorder.h"

namespace
{
constexpr int kWrapClamp = 1;

// Gives null for an ID that finds no object and for an object of another class, so the cast is
// reached only by textures.
Texture2D* ResolveTextureThreadSafe(int instanceID)
{
    Object* object = InstanceIDToObjectThreadSafe(instanceID);
    if (!object || !Object::IsDerivedFrom(object->GetClassID(), Texture2D::ClassID))
        return nullptr;
    return static_cast<Texture2D*>(object);
}

UInt8 ChannelByte(float value)
{
    // NaN and negatives give 0.
    if (!(value > 0.0f))
        return 0;
    // Without the cap, 2.0 would give about 510, which a byte cannot hold.
    if (value > 1.0f)
        value = 1.0f;
    return (UInt8)FloatToIntSaturated(value * 255.0f + 0.5f);
}

// The smallest level edge the format allows.
int SmallestMipEdge(TextureFormat format)
{
    // The range test relies on the PVRTC formats being consecutive in the enumeration.
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        return (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2) ? 16 : 8;
    const int block = GetTextureFormatBlockSize(format);
    return block > 0 ? block : 1;
}

// The read position in one layer's pixels. Positions and steps are 16.16 fixed point: the upper 16
// bits are the texel, the lower 16 the fraction. The defaults describe a single texel that never
// moves, which is what a layer without a texture uses.
struct Sampler
{
    // Where the sampler's level starts in the shared pixel array, and its size.
    size_t first = 0;
    size_t count = 1;
    int width = 1;
    UInt32 xMask = 0;
    UInt32 yMask = 0;
    UInt32 xStep = 0;
    UInt32 yStep = 0;
    UInt32 xStart = 0;
    UInt32 yPosition = 0;
    UInt32 x = 0;
    UInt32 rowOffset = 0;
};
} // namespace

SplatDatabase::SplatDatabase(TerrainData* owner) : m_Owner(owner), m_Splats(kMemTerrain), m_AlphaTextures(kMemTerrain)
{
}

SplatDatabase::~SplatDatabase()
{
    // Once registered, the basemap is also among the engine's objects, which the engine's cleanup
    // may destroy first: it is destroyed here only while it is still there.
    if (m_Basemap && (m_BasemapID == 0 || FindInstanceID(m_BasemapID) == m_Basemap))
        DestroySingleObject(m_Basemap);
    m_Basemap = nullptr;
}

Texture2D* SplatDatabase::GetBasemap() const
{
    // Only the pointer's value is compared; it is not dereferenced, because the object may be
    // gone. Before the first upload the ID is 0 and the pointer is returned unchecked.
    if (m_BasemapID != 0 && FindInstanceID(m_BasemapID) != m_Basemap)
        return nullptr;
    return m_Basemap;
}

Texture2D* SplatDatabase::GetAlphaTexture(int index)
{
    if (index < 0 || (size_t)index >= m_AlphaTextures.size())
        return nullptr;
    return m_AlphaTextures[(size_t)index].Resolve();
}

void SplatDatabase::AwakeFromLoad(int mode)
{
    RecordTerrainStep(mode & 2 ? "SplatDatabase::AwakeFromLoad(2)" : "SplatDatabase::AwakeFromLoad");
    if (mode & 2)
        return;
    // Rounds up to whole textures of four layers: 4 layers need 1, 5 need 2, and none need 0.
    const size_t needed = (m_Splats.size() + 3) / 4;
    // An asset with fewer alpha maps than its layers need gets the missing ones made.
    if (m_AlphaTextures.size() < needed)
        m_AlphaTextures.resize_initialized(needed, PPtr<Texture2D>());
    for (size_t i = 0; i < needed; ++i)
        if (!m_AlphaTextures[i].Resolve())
        {
            // A newly made first map gives layer 0 full weight everywhere; later ones add nothing,
            // so the new maps alone show the first layer.
            const float first[4] = {1, 0, 0, 0};
            const float other[4] = {0, 0, 0, 0};
            Texture2D* texture = CreateAlphaTexture(i == 0 ? first : other);
            m_AlphaTextures[i] = PPtr<Texture2D>(texture ? texture->GetInstanceID() : 0);
        }
    m_BasemapDirty = true;
}

Texture2D* SplatDatabase::CreateAlphaTexture(const float color[4])
{
    Texture2D* texture = CreateTexture2D(kMemTerrain);
    if (!texture)
        return nullptr;
    texture->Resize(m_AlphamapResolution, m_AlphamapResolution, kTexFormatARGB32, true);
    texture->SetWrapMode(kWrapClamp);
    ImageReference image;
    if (!texture->GetImageReference(&image, 0, 0))
        LogEngineMessage("Unable to retrieve image reference", 0, __FILE__, __LINE__, kLogModeError,
                         m_Owner ? m_Owner->GetInstanceID() : 0, 0);
    else
    {
        // ARGB32 keeps alpha in the first byte, so the colour (1, 0, 0, 0) becomes the bytes 0,
        // 255, 0, 0.
        const UInt8 bytes[4] = {ChannelByte(color[3]), ChannelByte(color[0]), ChannelByte(color[1]),
                                ChannelByte(color[2])};
        for (int y = 0; y < image.GetHeight(); ++y)
        {
            UInt8* row = image.GetRowPtr(y);
            for (int x = 0; x < image.GetWidth(); ++x)
                std::memcpy(row + 4 * x, bytes, 4);
        }
        texture->UpdateImageData();
    }
    char name[32];
    std::snprintf(name, sizeof(name), "SplatAlpha %u", (unsigned)m_AlphaTextures.size());
    texture->SetName(name);
    return texture;
}

// Unpacks the alpha maps into one interleaved array, resolving textures by the thread-safe lookup.
// The first pass reports problems and may change the resolution; the second copies. A map that
// cannot be read counts as zero weight for its layers, so the output is completely written in
// every case.
void SplatDatabase::GetAlphamaps(dynamic_array<UInt8>& out)
{
    const int context = m_Owner ? m_Owner->GetInstanceID() : 0;
    auto report = [context](const char* format, int index, int mode) {
        char text[256];
        std::snprintf(text, sizeof(text), format, index);
        LogEngineMessage(text, 0, __FILE__, __LINE__, mode, context, 0);
    };
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i)
    {
        Texture2D* texture = ResolveTextureThreadSafe(m_AlphaTextures[i].GetInstanceID());
        if (!texture)
            report("splatdatabase alphamap %d is null", (int)i, kLogModeError);
        else if (texture->GetDataWidth() != m_AlphamapResolution)
        {
            if (i == 0)
            {
                report("splatdatabase alphamap %d texture size doesn't match alphamap resolution setting: please "
                       "resave the terrain asset.",
                       0, kLogModeWarning);
                // The first map's real size replaces the setting, and the maps after it are
                // compared with the new value. Callers must therefore read the resolution after
                // this method, not before.
                m_AlphamapResolution = texture->GetDataWidth();
            }
            else
                report("splatdatabase alphamap %d texture size doesn't match to other alphamap textures.", (int)i,
                       kLogModeError);
        }
    }
    const int resolution = m_AlphamapResolution > 0 ? m_AlphamapResolution : 0;
    const size_t layers = m_Splats.size();
    const size_t texels = (size_t)resolution * (size_t)resolution;
    out.resize_uninitialized(layers * texels);
    dynamic_array<ColorRGBA32> scratch(kMemTerrain);
    scratch.resize_uninitialized(texels);
    for (size_t l = 0; l < m_AlphaTextures.size() && 4 * l < layers; ++l)
    {
        Texture2D* texture = ResolveTextureThreadSafe(m_AlphaTextures[l].GetInstanceID());
        // Both edges must match, because the scratch array has room for exactly resolution *
        // resolution texels.
        if (!(texture && texture->GetDataWidth() == resolution && texture->GetDataHeight() == resolution &&
              texture->GetPixels32(0, scratch.data())))
        {
            report("splatdatabase alphamap %d is invalid", (int)l, kLogModeError);
            std::memset(scratch.data(), 0, texels * sizeof(ColorRGBA32));
        }
        for (size_t t = 0; t < texels; ++t)
        {
            const UInt8 channels[4] = {scratch[t].r, scratch[t].g, scratch[t].b, scratch[t].a};
            // The last map may be partly used: with 6 layers, map 1 supplies only red and green,
            // as layers 4 and 5.
            for (size_t c = 0; c < 4 && 4 * l + c < layers; ++c)
                out[t * layers + 4 * l + c] = channels[c];
        }
    }
    // Layers beyond the alpha maps there are weigh nothing.
    for (size_t l = m_AlphaTextures.size(); 4 * l < layers; ++l)
        for (size_t t = 0; t < texels; ++t)
            for (size_t c = 0; c < 4 && 4 * l + c < layers; ++c)
                out[t * layers + 4 * l + c] = 0;
}

// Works in four stages: get a basemap of the right size, prepare a sampler for each layer, blend,
// then rebuild the mip maps. The dirty mark is cleared even without an upload, so a caller passing
// 0 must call UploadBasemap itself; RegenerateBasemapIfDirty will no longer do it.
void SplatDatabase::RecalculateBasemap(int upload)
{
    RecordTerrainStep(upload ? "SplatDatabase::RecalculateBasemap(1)" : "SplatDatabase::RecalculateBasemap(0)");
    const int context = m_Owner ? m_Owner->GetInstanceID() : 0;
    const int resolution = m_BaseMapResolution > 0 ? m_BaseMapResolution : 1;
    // The engine has destroyed the registered basemap: forget the pointer without touching it, so
    // that a new one is made below.
    if (m_Basemap && m_BasemapID != 0 && FindInstanceID(m_BasemapID) != m_Basemap)
    {
        m_Basemap = nullptr;
        m_BasemapID = 0;
    }
    if (!m_Basemap)
    {
        // Made without an instance ID, so that the loading thread can compose it: the upload on the
        // main thread registers it.
        m_Basemap = static_cast<Texture2D*>(Texture2D::ProduceInstance(kMemTerrain, kCreateDeferRegistration));
        if (!m_Basemap)
            return;
        m_Basemap->ResetToDefaults();
        m_Basemap->InitTexture(resolution, resolution, kTexFormatRGBA32, 1, 1);
    }
    else if (m_Basemap->GetDataWidth() != resolution || m_Basemap->GetDataHeight() != resolution ||
             m_Basemap->GetTextureFormat() != kTexFormatRGBA32 || !m_Basemap->HasMipMap())
        m_Basemap->Resize(resolution, resolution, kTexFormatRGBA32, true);

    const Vector3f size = m_Owner ? m_Owner->GetHeightmap().GetSize() : Vector3f(1, 1, 1);
    const int layers = (int)m_Splats.size();
    dynamic_array<Sampler> samplers(kMemTerrain);
    samplers.resize_initialized((size_t)layers, Sampler());
    dynamic_array<ColorRGBA32> pixels(kMemTerrain);
    bool anyLinear = false;
    for (int i = 0; i < layers; ++i)
    {
        Sampler& sampler = samplers[(size_t)i];
        const SplatPrototype& splat = m_Splats[(size_t)i];
        Texture2D* texture = ResolveTextureThreadSafe(splat.texture.GetInstanceID());
        if (!texture)
        {
            char text[64];
            std::snprintf(text, sizeof(text), "Terrain splat %d is null.", i);
            LogEngineMessage(text, 0, __FILE__, __LINE__, kLogModeError, context, 0);
            // A missing texture becomes one white texel, so the layer still takes part with its
            // weight.
            sampler.first = pixels.size();
            sampler.count = 1;
            pixels.push_back(ColorRGBA32(255, 255, 255, 255));
            continue;
        }
        if (texture->GetStoredColorSpace())
            anyLinear = true;
        const int W = texture->GetDataWidth();
        const int H = texture->GetDataHeight();
        // How often the tile repeats across the terrain: a size of 480 with tiles of 15 gives 32.
        const float hx = size.x / splat.tileSize.x;
        const float hz = size.z / splat.tileSize.y;
        // Basemap pixels per repeat, 512 / 32 = 16 in that example. The minimum of 1 keeps the
        // division below from dividing by zero when a tile is smaller than a pixel.
        const int across = std::max(1, FloatToIntSaturated((float)resolution / hx));
        const int down = std::max(1, FloatToIntSaturated((float)resolution / hz));
        const long long quotient = ((long long)W * (long long)H) / ((long long)across * (long long)down);
        // A texture with fewer texels than its share of the basemap is read at level 0: log2 of a
        // zero quotient would be minus infinity.
        int level = quotient > 0 ? FloatToIntSaturated(std::log2((double)quotient) * 0.5) : 0;
        const int mips = std::max(1, texture->CountDataMipmaps());
        // Half the log2 of the area ratio is the level at which a texel is about as large as a
        // basemap pixel: 256 x 256 texels over 16 x 16 pixels give 256, log2 8, level 4. The
        // result is then limited to the levels the texture has.
        level = std::min(std::max(level, 0), mips - 1);
        const int smallest = SmallestMipEdge(texture->GetTextureFormat());
        const int w = std::max(W >> level, smallest);
        const int h = std::max(H >> level, smallest);
        // An offset rather than a pointer, because the shared array may move as later layers
        // enlarge it.
        sampler.first = pixels.size();
        sampler.count = (size_t)w * (size_t)h;
        pixels.resize_uninitialized(sampler.first + sampler.count);
        if (!texture->GetPixels32(level, pixels.data() + sampler.first))
        {
            std::memset(pixels.data() + sampler.first, 0, sampler.count * sizeof(ColorRGBA32));
            LogEngineMessage("Failed to get pixels of splat texture", 0, __FILE__, __LINE__, kLogModeError, context,
                             0);
        }
        sampler.width = w;
        // For a power-of-two width the mask wraps a position around the texture. For other widths
        // it does not wrap evenly, but the whole part still stays below the width, so no read
        // leaves the layer's block.
        sampler.xMask = (UInt32)w * 65536u - 1u;
        sampler.yMask = (UInt32)h * 65536u - 1u;
        // Texels to advance per basemap pixel: 32 repeats * 16 texels / 512 pixels is 1.0, stored
        // as 65536.
        sampler.xStep = (UInt32)FloatToIntSaturated(hx * (float)w / (float)resolution * 65536.0f);
        sampler.yStep = (UInt32)FloatToIntSaturated(hz * (float)h / (float)resolution * 65536.0f);
        // The terrain size cancels out, leaving offset / tile size: 7.5 on tiles of 15 starts half
        // a tile in, at texel 8 of 16. A negative start wraps through the mask when it is applied.
        sampler.xStart = (UInt32)FloatToIntSaturated(hx * (splat.tileOffset.x / size.x) * (float)w * 65536.0f);
        const int yStart = FloatToIntSaturated(hz * (splat.tileOffset.y / size.z) * (float)h * 65536.0f);
        // Half a step is added so that the sample falls in the middle of the pixel. Unlike x,
        // which restarts on each row, this position carries on from row to row.
        sampler.yPosition = (UInt32)(yStart + (int)sampler.yStep / 2) & sampler.yMask;
    }
    m_Basemap->SetStoredColorSpaceNoApply(anyLinear ? 1 : 0);

    dynamic_array<UInt8> weights(kMemTerrain);
    GetAlphamaps(weights);
    // Read only now, because GetAlphamaps may have just changed the resolution the weights are
    // laid out by.
    const int alphaResolution = std::max(m_AlphamapResolution, 0);
    ImageReference image;
    if (m_Basemap->GetImageReference(&image, 0, 0))
    {
        // With no layers or no weights there is nothing to blend, and all four channels become
        // 255.
        if (layers == 0 || alphaResolution == 0)
            for (int y = 0; y < image.GetHeight(); ++y)
                std::memset(image.GetRowPtr(y), 255, (size_t)image.GetWidth() * 4);
        else
        {
            // The weights are read at the nearest texel: a 256 alpha map under a 512 basemap steps
            // by 32768, using each texel twice. The step is rounded down, so the last row and
            // column stay inside the map.
            const UInt32 alphaStep = ((UInt32)alphaResolution << 16) / (UInt32)resolution;
            UInt32 alphaRow = 0;
            for (int y = 0; y < resolution; ++y, alphaRow += alphaStep)
            {
                const size_t a = alphaRow >> 16;
                for (Sampler& sampler : samplers)
                {
                    sampler.x = (sampler.xStart + (UInt32)((int)sampler.xStep / 2)) & sampler.xMask;
                    sampler.rowOffset = (sampler.yPosition >> 16) * (UInt32)sampler.width;
                }
                UInt8* row = image.GetRowPtr(y);
                UInt32 alphaColumn = 0;
                for (int column = 0; column < resolution; ++column, alphaColumn += alphaStep)
                {
                    const size_t b = alphaColumn >> 16;
                    const UInt8* weight = weights.data() + (size_t)layers * ((size_t)alphaResolution * a + b);
                    // Each channel saturates at 255: weights adding to more than 255 would carry
                    // into the next channel of a packed sum.
                    unsigned red = 0, green = 0, blue = 0;
                    for (int s = 0; s < layers; ++s)
                    {
                        Sampler& sampler = samplers[(size_t)s];
                        const unsigned f = weight[s];
                        const size_t index =
                            sampler.count == 1 ? 0 : (size_t)(sampler.x >> 16) + sampler.rowOffset;
                        const ColorRGBA32 texel = pixels[sampler.first + index];
                        // The position must advance for each pixel, even at zero weight; skipping
                        // a layer here would shift its texture for the rest of the row.
                        sampler.x = (sampler.x + sampler.xStep) & sampler.xMask;
                        // The shift divides by 256: weights 128 and 127 over a texel value of 200
                        // give 100 + 99 = 199.
                        red += (f * texel.r) >> 8;
                        green += (f * texel.g) >> 8;
                        blue += (f * texel.b) >> 8;
                    }
                    row[4 * column + 0] = (UInt8)std::min(red, 255u);
                    row[4 * column + 1] = (UInt8)std::min(green, 255u);
                    row[4 * column + 2] = (UInt8)std::min(blue, 255u);
                    row[4 * column + 3] = 0;
                }
                for (Sampler& sampler : samplers)
                    sampler.yPosition = (sampler.yPosition + sampler.yStep) & sampler.yMask;
            }
        }
    }
    // Has to follow the blend, since the smaller levels are derived from the finished level 0.
    m_Basemap->RebuildMipMap();
    if (upload == 1)
        UploadBasemap();
    m_BasemapDirty = false;
}

bool SplatDatabase::RegenerateBasemapIfDirty()
{
    RecordTerrainStep("SplatDatabase::RegenerateBasemapIfDirty");
    if (!m_BasemapDirty)
        return false;
    RecalculateBasemap(1);
    return true;
}

void SplatDatabase::UploadBasemap()
{
    RecordTerrainStep("SplatDatabase::UploadBasemap");
    if (!m_Basemap)
        return;
    // Registration happens once; later uploads keep the same ID and object.
    if (m_Basemap->GetInstanceID() == 0)
    {
        AssignRuntimeInstanceID(*m_Basemap);
        m_Basemap->SetHideFlags(13);
        m_Basemap->SetWrapMode(kWrapClamp);
    }
    // From here on the destructor, GetBasemap and RecalculateBasemap can tell whether the engine
    // still has the object.
    m_BasemapID = m_Basemap->GetInstanceID();
    m_Basemap->OnAfterLoad(0);
}
