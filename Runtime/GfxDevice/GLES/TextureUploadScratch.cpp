/*
 * Holds one growing buffer for an upload call and fills it with decoded, converted or zero-padded
 * levels. The methods that write ask Get for room first, so a result lasts only until the next one
 * runs.
 */
#include "Runtime/GfxDevice/GLES/TextureUploadScratch.h"

#include <cstring>

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/GfxDevice/TextureFormat.h"

TextureUploadScratch::~TextureUploadScratch()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemTexture);
}

uint8_t* TextureUploadScratch::Get(size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    // Growing frees the old block before allocating, so earlier contents and pointers are lost. A
    // block that is large enough comes back uncleared.
    if (bytes > m_Size)
    {
        if (m_Data != nullptr)
            FreeWithLabel(m_Data, kMemTexture);
        m_Data = static_cast<uint8_t*>(MallocWithLabel(bytes, 16, kMemTexture, 0, __FILE__, __LINE__));
        // A failed allocation leaves the size at 0, so the next request tries again.
        m_Size = m_Data != nullptr ? bytes : 0;
        if (m_Data != nullptr)
            std::memset(m_Data, 0, bytes);
    }
    return m_Data;
}

bool TextureUploadScratch::DecodeLevel(int format, int w, int h, const uint8_t* src, size_t srcSize, int padW, int padH)
{
    uint8_t* dst = Get(static_cast<size_t>(CalculateImageSize(padW, padH, kTexFormatRGBA32)));
    if (dst == nullptr)
        return false;
    const bool decoded = DecompressNativeTextureFormat(format, w, h, src, srcSize, padW, padH, dst) != 0;
    if (!decoded)
    {
        // A level the decoder refuses goes up black and clear, never as the previous level's pixels.
        std::memset(dst, 0, static_cast<size_t>(w) * h * 4);
        return false;
    }
    if (padW > w)
    {
        const size_t rowBytes = static_cast<size_t>(w) * 4;
        const size_t pitch = static_cast<size_t>(padW) * 4;
        // Row 0 is already in place. Going upwards, no row is overwritten before it is read. With
        // w 5 and padW 8, row 1 moves from byte 32 to byte 20 and overlaps itself, hence memmove.
        for (int row = 1; row < h; ++row)
            std::memmove(dst + row * rowBytes, dst + row * pitch, rowBytes);
    }
    return true;
}

// A level stored in 2 bytes against a whole size of 8 comes back as those 2 bytes and 6 zeros.
const uint8_t* TextureUploadScratch::WholeBlocks(const uint8_t* level, size_t storedBytes, size_t wholeBytes)
{
    if (storedBytes >= wholeBytes)
        return level;
    uint8_t* dst = Get(wholeBytes);
    if (dst == nullptr)
        return nullptr;
    std::memcpy(dst, level, storedBytes);
    std::memset(dst + storedBytes, 0, wholeBytes - storedBytes);
    return dst;
}

void TextureUploadScratch::ConvertLevel(int format, int toFormat, int w, int h, const uint8_t* src)
{
    uint8_t* dst = Get(static_cast<size_t>(CalculateImageSize(w, h, toFormat)));
    if (dst == nullptr)
        return;
    ImageReference source(w, h, GetRowBytesFromWidthAndFormat(w, format), format, const_cast<uint8_t*>(src));
    ImageReference target(w, h, GetRowBytesFromWidthAndFormat(w, toFormat), toFormat, dst);
    target.BlitImage(source, ImageReference::kBlitModeCopy);
}
