/*
 * Records 2D texture uploads in memory, so tests can compare sizes, flags and pixels without a GL
 * context. ScopedTextureDevice installs the recorder with chosen capabilities for its lifetime,
 * and MakeTexture2D registers the classes before creating a texture.
 */
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"

#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"

void TextureRecordingDevice::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int width,
                                             int height, int format, int mipCount, uint32_t uploadFlags,
                                             int skipMipLevels, int usageMode, int colorSpace)
{
    // Runs before the upload is recorded, so a hook that looks at uploads does not find the
    // current one yet.
    if (onUpload)
        onUpload();
    Upload upload{texture.m_ID, dimension, width,     height,     format, mipCount, uploadFlags,
                  skipMipLevels, usageMode, colorSpace, data,  {}};
    // data starts at level 0 even when levels are skipped. For 8 x 4 RGBA32 with one skipped,
    // copying starts at byte 128 and levels[0] holds the 4 x 2 level.
    int offset = CalculateMipChainSize(width, height, format, skipMipLevels);
    for (int level = skipMipLevels; level < mipCount; ++level)
    {
        const int w = std::max(width >> level, 1), h = std::max(height >> level, 1);
        const int size = CalculateImageSize(w, h, format);
        upload.levels.emplace_back(data + offset, data + offset + size);
        offset += size;
    }
    uploads.push_back(std::move(upload));
}

ScopedTextureDevice::ScopedTextureDevice(int npotSupport, bool has3DTexture) : m_Device(new TextureRecordingDevice)
{
    m_OldNpot = GetGraphicsCaps().npotSupport;
    m_Old3D = GetGraphicsCaps().has3DTexture;
    GetGraphicsCaps().has3DTexture = has3DTexture;
    GetGraphicsCaps().npotSupport = npotSupport;
    SetGfxDevice(m_Device.get());
}

ScopedTextureDevice::~ScopedTextureDevice()
{
    // Cleared first, while m_Device still holds the recorder; members are destroyed after this
    // body.
    SetGfxDevice(nullptr);
    GetGraphicsCaps().npotSupport = m_OldNpot;
    GetGraphicsCaps().has3DTexture = m_Old3D;
}

void EnsureTextureClassesRegistered()
{
    static const bool initialized = [] {
        // The texture classes' own factories first, then the table's stand-ins for the rest.
        RegisterTextureClasses();
        RegisterEngineClassCallbacks();
        Object::InitializeAllClasses();
        return true;
    }();
    (void)initialized;
}

Texture2D* MakeTexture2D()
{
    EnsureTextureClassesRegistered();
    return CreateTexture2D(kMemTexture);
}
