/*
 * Keeps a CPU pixel buffer and a device texture in step for textures whose pixels change over
 * time. InitVideoMemory works out the sizes, allocates the buffer and creates the texture; after
 * that a subclass writes a frame into the buffer and calls UploadFrame, which pads the edges and
 * sends the used region. Constructor and destructor keep a global list up to date, and the free
 * functions at the end walk copies of it to stop, update or pause the textures. The updated flag
 * is cleared at the start of a texture's update and set again by an upload.
 */
#include "Runtime/Audio/Video/BaseVideoTexture.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/TextureSizes.h"

namespace
{
// A function-local static is made on first use, so the list exists whenever the first texture is
// constructed.
dynamic_array<BaseVideoTexture*>& VideoTextures()
{
    static dynamic_array<BaseVideoTexture*> textures(kMemTexture);
    return textures;
}

// What may live on the stack while a texture of 255s is uploaded: 124 blocks of 16 bytes.
constexpr size_t kStackBlocks = 124;
} // namespace

BaseVideoTexture::BaseVideoTexture(int memoryLabel, ObjectCreationMode mode) : Texture(memoryLabel, mode)
{
    VideoTextures().push_back(this);
}

// Takes the texture off the list so that later walks do not reach a dead object, and deletes its
// device texture.
BaseVideoTexture::~BaseVideoTexture()
{
    ReleaseVideoMemory();
    dynamic_array<BaseVideoTexture*>& textures = VideoTextures();
    textures.erase(std::remove(textures.begin(), textures.end(), this), textures.end());
    GetRealGfxDevice().DeleteTexture(GetTextureID());
}

// Example without NPOT support: 640 x 480 gives a 1024 x 512 texture and a padded region of 641 x
// 481. With NPOT support the texture is 640 x 480 and the padding disappears. A size refused as an
// overflow leaves the old size fields in place, but the old buffer is already gone.
bool BaseVideoTexture::InitVideoMemory(int width, int height)
{
    // A buffer of an earlier size goes first: frames of the new size never land in it.
    ReleaseVideoMemory();
    // Worked in 64 bits: the sizes come from the camera and may be anything.
    const bool npot = IsNPOTTextureAllowed(false);
    auto deviceSize = [npot](long long size) {
        if (npot || size <= 0)
            return size;
        long long power = 1;
        while (power < size)
            power <<= 1;
        return power;
    };
    const long long textureWidth = deviceSize(width), textureHeight = deviceSize(height);
    // At most one column and one row of padding are added, and none where the frame already fills
    // the texture.
    const long long paddedWidth = std::min(textureWidth, (long long)width + 1);
    const long long paddedHeight = std::min(textureHeight, (long long)height + 1);
    if (m_IsReadable)
    {
        if (paddedHeight + 1 > std::numeric_limits<int>::max())
        {
            ErrorStringObject("integer overflow in addition", GetInstanceID());
            return false;
        }
        // Up to 2^30 - 1 pixels pass, so the byte count, four times that, stays below 4 GiB. The
        // product is taken with the spare row included, because that is what gets allocated.
        if (paddedWidth <= 0 || paddedHeight <= 0 || paddedWidth * (paddedHeight + 1) > (1LL << 30) - 1)
        {
            ErrorStringObject("integer overflow in multiplication", GetInstanceID());
            return false;
        }
    }
    else if (textureWidth > std::numeric_limits<int>::max() || textureHeight > std::numeric_limits<int>::max())
    {
        ErrorStringObject("integer overflow in multiplication", GetInstanceID());
        return false;
    }
    m_VideoWidth = width;
    m_VideoHeight = height;
    m_TextureWidth = int(textureWidth);
    m_TextureHeight = int(textureHeight);
    m_PaddedWidth = int(paddedWidth);
    m_PaddedHeight = int(paddedHeight);
    if (m_IsReadable)
    {
        const size_t count = size_t(paddedWidth) * size_t(paddedHeight + 1);
        m_Allocation = MallocWithLabel(count * 4, 16, kMemTexture, 0, __FILE__, __LINE__);
        if (!m_Allocation)
            return false;
        // The spare row lies before row 0, so this pointer is not the one to free; m_Allocation
        // is.
        m_ImageBuffer = static_cast<uint32_t*>(m_Allocation) + m_PaddedWidth;
        std::fill(m_ImageBuffer, m_ImageBuffer + size_t(m_PaddedWidth) * size_t(m_PaddedHeight), 255u);
    }
    CreateTexture(false);
    return true;
}

// Gives the device texture its full size, then sets its parameters and UV scale. For 640 x 480 in
// 1024 x 512 the scale is 0.625 by 0.9375, so sampling covers just the frame. A texture that is
// not readable gets no pixels here.
void BaseVideoTexture::CreateTexture(bool fillBorders)
{
    if (m_IsReadable)
    {
        // The buffer can be uploaded directly only when its rows and height match the whole
        // texture. Otherwise the texture is first filled with 255s, and the smaller region goes in
        // through UploadFrame.
        if (m_TextureWidth == m_PaddedWidth && m_TextureHeight == m_PaddedHeight && m_ImageBuffer)
            UploadTexture(m_ImageBuffer);
        else
        {
            const size_t pixels = size_t(m_TextureWidth) * size_t(m_TextureHeight);
            const size_t blocks = (pixels * 4 + 15) / 16;
            // The limit is 1984 bytes, or 496 pixels: 16 x 16 needs 64 blocks and stays on the
            // stack, 32 x 32 needs 256 and goes to the heap.
            if (blocks <= kStackBlocks)
            {
                alignas(16) uint32_t white[kStackBlocks * 4];
                std::fill(white, white + pixels, 255u);
                UploadTexture(white);
            }
            else
            {
                uint32_t* white =
                    static_cast<uint32_t*>(MallocWithLabel(blocks * 16, 16, kMemTexture, 0, __FILE__, __LINE__));
                std::fill(white, white + pixels, 255u);
                UploadTexture(white);
                FreeWithLabel(white, kMemTexture);
            }
            if (fillBorders)
                UploadFrame();
        }
        m_DidUpdateThisFrame = true;
    }
    GetRealGfxDevice().SetTextureParams(GetTextureID(), 2, 1, 1, 1, false, GetActiveTextureColorSpace());
    SetUVScale(float(m_VideoWidth) / float(m_TextureWidth), float(m_VideoHeight) / float(m_TextureHeight));
}

// Replaces the texture's storage, so pixels must hold m_TextureWidth x m_TextureHeight entries
// without row padding.
void BaseVideoTexture::UploadTexture(const uint32_t* pixels)
{
    GfxDevice& device = GetRealGfxDevice();
    device.DeleteTexture(GetTextureID());
    device.UploadTexture2D(GetTextureID(), 2, reinterpret_cast<const uint8_t*>(pixels), m_TextureWidth,
                           m_TextureHeight, GetBufferTextureFormat(), 1, 1, 0, 0, GetActiveTextureColorSpace());
    RegisterTextureID(GetTextureID(), this);
}

void BaseVideoTexture::UploadFrame()
{
    if (!m_ImageBuffer)
    {
        // Without a buffer there is nothing to send. A texture that is not readable still counts
        // as updated, since its pixels do not pass through the buffer.
        m_DidUpdateThisFrame = !m_IsReadable;
        return;
    }
    const size_t stride = size_t(m_PaddedWidth);
    // For 480 rows, row 479 is copied to row 480. Filtering at the frame's edge can read one texel
    // further, and then finds the edge colour instead of the old fill.
    if (m_VideoHeight < m_PaddedHeight && m_PaddedHeight > 1 && m_VideoHeight > 0)
        std::memcpy(m_ImageBuffer + stride * size_t(m_VideoHeight), m_ImageBuffer + stride * size_t(m_VideoHeight - 1),
                    stride * 4);
    if (m_VideoWidth < m_PaddedWidth && m_PaddedWidth > 1 && m_PaddedHeight > 0 && m_VideoWidth > 0)
        for (int row = 0; row < m_PaddedHeight; ++row)
        {
            uint32_t* line = m_ImageBuffer + stride * size_t(row);
            line[m_VideoWidth] = line[m_VideoWidth - 1];
        }
    GetRealGfxDevice().UploadTextureSubData2D(GetTextureID(), reinterpret_cast<const uint8_t*>(m_ImageBuffer), 0, 0,
                                              0, m_PaddedWidth, m_PaddedHeight, GetBufferTextureFormat(),
                                              GetActiveTextureColorSpace());
    m_DidUpdateThisFrame = true;
}

// Clearing both pointers makes a second call harmless and lets the other methods see that no
// buffer exists.
void BaseVideoTexture::ReleaseVideoMemory()
{
    if (m_Allocation)
        FreeWithLabel(m_Allocation, kMemTexture);
    m_Allocation = nullptr;
    m_ImageBuffer = nullptr;
}

bool BaseVideoTexture::ExtractImage(ImageReference& image, int) const
{
    if (!m_ImageBuffer)
        return false;
    // The row pitch is the padded width, so the copy steps over the padding column and takes only
    // the frame's pixels.
    image.BlitImage(ImageReference(m_VideoWidth, m_VideoHeight, m_PaddedWidth * 4, GetBufferTextureFormat(),
                                   m_ImageBuffer),
                    ImageReference::kBlitModeCopy);
    return true;
}

// Only sets the flag; the frames come from UpdateVideoTextures, which asks IsPlaying on each pass.
bool BaseVideoTexture::Play()
{
    m_IsPlaying = true;
    return true;
}

void BaseVideoTexture::Pause()
{
    m_IsPlaying = false;
}

void BaseVideoTexture::Stop()
{
    m_IsPlaying = false;
}

void StopVideoTextures()
{
    // A copy: stopping may touch the list.
    dynamic_array<BaseVideoTexture*> textures(VideoTextures());
    for (BaseVideoTexture* texture : textures)
    {
        texture->Stop();
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
}

void UpdateVideoTextures()
{
    dynamic_array<BaseVideoTexture*> textures(VideoTextures());
    for (BaseVideoTexture* texture : textures)
    {
        // Cleared for paused textures too, so the flag never carries over from an earlier pass.
        texture->SetDidUpdateThisFrame(false);
        if (texture->IsPlaying())
            texture->UpdateFrame();
    }
}

void PauseVideoTextures()
{
    dynamic_array<BaseVideoTexture*> textures(VideoTextures());
    for (BaseVideoTexture* texture : textures)
        texture->Pause();
}

int GetVideoTextureCount()
{
    return (int)VideoTextures().size();
}
