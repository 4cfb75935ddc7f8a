#pragma once
// A texture whose pixels live in memory: one 32-byte aligned block with every mip level of every
// image, a size on the device chosen by the non-power-of-two rules, and up to two device
// textures (the main one and, when the device size differs, an unscaled copy). Scripts read and
// write the pixels while the texture is readable; an unreadable texture gives its memory up after
// the upload.

#include <cstdint>
#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/GfxDevice/TextureFormat.h"

struct ColorRGBAf;
struct ColorRGBA32;

class Texture2D : public Texture
{
    CORVA_OBJECT_CLASS(Texture2D, Texture, 28)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    // The largest width or height InitTexture accepts.
    static constexpr int kMaxTextureSize = 10000;

    Texture2D(int memoryLabel, ObjectCreationMode mode);
    ~Texture2D() override;

    bool ReleaseMainThreadResources() override;
    void OnAfterLoad(int mode) override;
    void OnAfterLoadThreaded() override;
    void ResetToDefaults() override;
    int GetResourceMemorySize() const override { return (int)sizeof(Texture2D); }

    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractImage(ImageReference& image, int imageIndex) const override;
    TextureID GetUnscaledTextureID() const override { return m_UnscaledUploaded ? m_UnscaledTexID : m_TexID; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool IsNonPowerOfTwoAllowed() const override;
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool forceUnload) override;
    void UploadToGfxDevice() override;

    virtual void UploadTexture(bool forced);
    // flags bit 0: mipmaps. nativeTexture, when non-zero, is a GL texture object the texture wraps
    // instead of holding pixels.
    virtual bool InitTexture(int width, int height, TextureFormat format, int flags, int imageCount,
                             intptr_t nativeTexture = 0);
    virtual void UpdateImageData();
    virtual void UpdateImageDataDontTouchMipmap();
    virtual void RebuildMipMap();

    void DeleteGPUTextures();
    bool GetImageReference(ImageReference* image, int imageIndex, int mipLevel) const;
    int CountDataMipmaps() const;
    // The largest data level not smaller than the destination, resampled (scale) or copied into
    // its lower-left corner with the edges repeated.
    bool ExtractImageInternal(ImageReference& destination, bool scale, int imageIndex) const;
    void CopyCompressedLevel(uint8_t* destination, int destinationWidth, int destinationHeight, int imageIndex) const;

    void SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, int colorCount, const ColorRGBAf* colors,
                   int mipLevel, int imageIndex);
    // Writes the level as 32-bit RGBA pixels of the level's size into `out`.
    bool GetPixels32(int mipLevel, ColorRGBA32* out) const;
    // kind 0 PNG, 1 JPEG with the quality.
    bool EncodeTo(dynamic_array<UInt8>& out, int kind, int quality);
    bool EncodeToPNG(dynamic_array<UInt8>& out) { return EncodeTo(out, 0, 0); }
    void Apply(bool updateMipMaps, bool makeNoLongerReadable);
    // Not readable and kept on the device: the no-longer-readable form of Apply.
    void MarkNoLongerReadable()
    {
        m_IsReadable = false;
        m_KeepOnDevice = true;
    }
    bool Resize(int width, int height, TextureFormat format, bool mipMaps);

    // Drains what the loading thread queued; main thread.
    static void UploadQueuedTextures();

    uint8_t* GetRawImageData() const { return m_Data; }
    int GetImageDataSize() const { return m_ImageSize; }
    int GetImageCount() const { return m_ImageCount; }
    TextureFormat GetTextureFormat() const { return m_Format; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetKeepOnDevice() const { return m_KeepOnDevice; }
    bool IsUploaded() const { return m_Uploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledUploaded; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }
    int GetCreationFlags() const { return m_CreationFlags; }
    // Offset of level `mipLevel` of image `imageIndex` in the pixel block.
    int GetLevelOffset(int imageIndex, int mipLevel) const;

protected:
    // The bytes the block gets behind the last image: one pixel for plain formats.
    static int ExtraPixelBytes(TextureFormat format);
    // 32-byte aligned under Texture, or TextureCache for a texture allocated there; null on failure.
    uint8_t* AllocatePixelBlock(size_t size) const;
    void FreePixelData();
    int PixelMemoryLabel() const;
    // Checks the stored fields against each other; false, with an error naming what disagrees.
    bool CheckSerializedLayout(int width, int height, TextureFormat format, bool mipMap, int imageCount,
                               int imageSize, UInt32 dataSize) const;
    void FinishReadingLayout();
    void UploadImage(TextureID id, const uint8_t* data, int width, int height, TextureFormat format, uint32_t flags);

    uint8_t* m_Data = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    TextureFormat m_Format = kTexFormatARGB32;
    int m_ImageSize = 0;
    TextureID m_UnscaledTexID;
    int m_ImageCount = 0;
    int m_TextureDimension = 0;
    int m_GLWidth = 0;
    int m_GLHeight = 0;
    int m_CreationFlags = 0;
    bool m_MipMap = false;
    bool m_PowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_UnscaledUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_KeepOnDevice = false;
};

// A new registered Texture2D with default settings, allocated under the label.
Texture2D* CreateTexture2D(int memoryLabel);
// What scripts' Internal_Create does natively: the new texture, or null after destroying it when
// the parameters were refused (the caller raises the script exception).
Texture2D* CreateTexture2DForScript(int width, int height, TextureFormat format, bool mipMap, bool linear,
                                    intptr_t nativeTexture);
// The text that refuses script pixel access to an unreadable texture.
std::string Texture2DNotReadableMessage(const char* name);
// Texture classes register their factories with the object model.
void RegisterTextureClasses();
