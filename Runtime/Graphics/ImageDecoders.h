#pragma once
// Decoding PNG and JPEG bytes held in memory into a Texture2D. A picture neither library accepts
// becomes the 8 x 8 question-mark picture.

#include <cstddef>
#include <cstdint>

class Texture2D;

// True when the picture was decoded into the texture; false when the error picture was
// installed instead or a compressed load was asked for.
bool LoadImageIntoTexture(Texture2D& texture, const void* data, size_t size, bool compress, bool markNonReadable);
// Each decodes into the texture's level 0 (re-initialising it to the picture's size and format)
// or into a scratch RGBA32 buffer for a compressed load, which the caller frees with
// FreeImageScratch.
bool LoadJPEGIntoTexture(Texture2D& texture, const void* data, size_t size, bool compress, uint8_t** scratch);
bool LoadPNGIntoTexture(Texture2D& texture, const void* data, size_t size, bool compress, uint8_t** scratch);
void FreeImageScratch(uint8_t*& scratch);

// The error picture: 8 x 8 RGB24, bottom row first.
constexpr int kErrorPictureSize = 8;
const uint8_t* GetErrorPicturePixels();
