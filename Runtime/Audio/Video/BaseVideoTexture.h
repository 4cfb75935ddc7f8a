#pragma once
// The abstract texture whose pixels come from a moving source: a CPU pixel buffer sized for the
// device texture (one spare row above it), frames uploaded from it, and play, pause and stop.
// Every video texture is in one global list, through which the audio module stops, updates and
// pauses them all.

#include <cstdint>

#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Texture.h"

class BaseVideoTexture : public Texture
{
public:
    BaseVideoTexture(int memoryLabel, ObjectCreationMode mode);
    ~BaseVideoTexture() override;

    // Sizes the device texture and, when readable, the buffer for frames of width × height;
    // false (with the overflow error) when the buffer's size does not fit.
    bool InitVideoMemory(int width, int height);
    void CreateTexture(bool fillBorders);
    void UploadTexture(const uint32_t* pixels);
    // Copies the edge row and column into the padding, then uploads the padded region.
    void UploadFrame();
    void ReleaseVideoMemory();

    // The operations a video texture adds, in their slot order.
    virtual void UpdateFrame() = 0;
    virtual bool Play();
    virtual void Pause();
    virtual void Stop();
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual void ReservedSlot6() {}
    virtual void ReservedSlot7() {}
    virtual float GetRotationAngle() const { return 0.0f; }
    virtual bool IsVerticallyMirrored() const { return false; }
    virtual TextureFormat GetBufferTextureFormat() const { return kTexFormatARGB32; }
    virtual bool SetReadable(bool readable) { return readable; }

    // The Texture slots.
    int GetResourceMemorySize() const override { return m_TextureWidth * m_TextureHeight * 4; }
    int GetDimension() const override { return 2; }
    bool ExtractImage(ImageReference& image, int imageIndex) const override;
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    uint32_t* GetImageBuffer() const { return m_ImageBuffer; }
    int GetVideoWidth() const { return m_VideoWidth; }
    int GetVideoHeight() const { return m_VideoHeight; }
    int GetTextureWidth() const { return m_TextureWidth; }
    int GetTextureHeight() const { return m_TextureHeight; }
    int GetPaddedWidth() const { return m_PaddedWidth; }
    int GetPaddedHeight() const { return m_PaddedHeight; }
    bool IsReadable() const { return m_IsReadable; }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }
    void SetDidUpdateThisFrame(bool updated) { m_DidUpdateThisFrame = updated; }

protected:
    uint32_t* m_ImageBuffer = nullptr;
    int m_VideoWidth = 16, m_VideoHeight = 16;
    int m_TextureWidth = 16, m_TextureHeight = 16;
    int m_PaddedWidth = 0, m_PaddedHeight = 0;
    bool m_IsPlaying = false;
    bool m_DidUpdateThisFrame = false;
    bool m_IsReadable = true;

private:
    void* m_Allocation = nullptr; // the buffer's true start, a row before m_ImageBuffer
};

// The audio module's video operations over every video texture.
void StopVideoTextures();
void UpdateVideoTextures();
void PauseVideoTextures();
// The textures in the global list (tests).
int GetVideoTextureCount();
