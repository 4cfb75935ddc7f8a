#pragma once
// The one scratch buffer of an upload call and the level work that writes into it: decoding a
// compressed level to R, G, B, A bytes and converting a level to another engine format.

#include <cstddef>
#include <cstdint>

class TextureUploadScratch
{
public:
    TextureUploadScratch() = default;
    ~TextureUploadScratch();
    TextureUploadScratch(const TextureUploadScratch&) = delete;
    TextureUploadScratch& operator=(const TextureUploadScratch&) = delete;

    // Zero-filled on first use with at least `bytes` (the call's largest need); later, smaller needs
    // reuse it. Null when bytes is not positive.
    uint8_t* Get(size_t bytes);

    // Decodes one w x h level into a destination of padW x padH pixels, then packs the first w
    // pixels of each row together (GL reads w-pixel rows). Answers the decoder's result; on failure
    // the level's w x h pixels in the scratch are zeros.
    bool DecodeLevel(int format, int w, int h, const uint8_t* src, size_t srcSize, int padW, int padH);
    // The level as the driver's whole blocks: the level itself when it holds them, else its stored
    // bytes followed by zeros in the scratch.
    const uint8_t* WholeBlocks(const uint8_t* level, size_t storedBytes, size_t wholeBytes);
    // Converts a w x h level of `format` (its own row bytes) into `toFormat` in the scratch.
    void ConvertLevel(int format, int toFormat, int w, int h, const uint8_t* src);

    uint8_t* Data() const { return m_Data; }

private:
    uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
};
