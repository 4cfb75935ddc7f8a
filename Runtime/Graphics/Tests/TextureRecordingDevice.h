#pragma once
// A device that keeps what the texture code sends it: sampler settings, and every 2D upload with
// a copy of the levels that arrive (those from the skip level down), so tests read back the
// sizes and pixels the device got.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

class TextureRecordingDevice : public NullGfxDevice
{
public:
    struct Params
    {
        int texture, dimension, filter, wrap, aniso;
        bool mipMaps;
        int colorSpace;
    };
    struct Upload
    {
        int texture, dimension, width, height, format, mipCount;
        uint32_t flags;
        int skip, usageMode, colorSpace;
        const uint8_t* data;
        // Level n of the data, for n from skip to mipCount - 1.
        std::vector<std::vector<uint8_t>> levels;
    };

    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int aniso, bool mipMaps,
                          int colorSpace) override
    {
        params.push_back({texture.m_ID, dimension, filter, wrap, aniso, mipMaps, colorSpace});
    }
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int width, int height, int format,
                         int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    struct VolumeOrCubeUpload
    {
        int texture, width, height, depth, format, mipCount;
        uint32_t flags;
        int faceDataSize, colorSpace;
        const uint8_t* data;
    };
    void UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth, int format,
                         int mipCount, uint32_t uploadFlags) override
    {
        volumeUploads.push_back({texture.m_ID, width, height, depth, format, mipCount, uploadFlags, 0, 0, data});
    }
    void UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size, int format,
                           int mipCount, uint32_t uploadFlags, int colorSpace) override
    {
        cubeUploads.push_back({texture.m_ID, size, size, 6, format, mipCount, uploadFlags, faceDataSize, colorSpace, data});
    }
    std::vector<VolumeOrCubeUpload> volumeUploads;
    std::vector<VolumeOrCubeUpload> cubeUploads;
    void DeleteTexture(TextureID texture) override { deleted.push_back(texture.m_ID); }
    // Region uploads, with a copy of the bytes (4 a pixel: the 32-bit formats).
    struct SubUpload
    {
        int texture, mipLevel, x, y, width, height, format, colorSpace;
        std::vector<uint8_t> bytes;
    };
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y, int width,
                                int height, int format, int colorSpace) override
    {
        subUploads.push_back({texture.m_ID, mipLevel, x, y, width, height, format, colorSpace,
                              std::vector<uint8_t>(data, data + size_t(width) * size_t(height) * 4)});
    }
    std::vector<SubUpload> subUploads;

    // Runs inside every 2D upload, before it is recorded.
    std::function<void()> onUpload;
    std::vector<Params> params;
    std::vector<Upload> uploads;
    std::vector<int> deleted;
};

// Installs a recording device and a capability record for one test, and restores both.
class ScopedTextureDevice
{
public:
    explicit ScopedTextureDevice(int npotSupport = 2, bool has3DTexture = true);
    ~ScopedTextureDevice();
    TextureRecordingDevice& operator*() { return *m_Device; }
    TextureRecordingDevice* operator->() { return m_Device.get(); }

private:
    std::unique_ptr<TextureRecordingDevice> m_Device;
    int m_OldNpot;
    bool m_Old3D;
};

class Texture2D;
// The texture classes with their factories, once per test binary.
void EnsureTextureClassesRegistered();
// A registered Texture2D made the way the engine makes its own.
Texture2D* MakeTexture2D();
