#pragma once
// Decoding JPEG images that are already in memory. Running past the end of the data is a
// warning plus an inserted end-of-image marker, so truncated images decode as far as they go.

#include <cstddef>
#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"

struct jpeg_decompress_struct;

// Installs the memory source on a decompressor; the data must stay valid until decoding ends.
// Called again on the same decompressor, it reuses the record it installed the first time.
void SetupJpegMemorySource(jpeg_decompress_struct* cinfo, const void* data, size_t size);

struct DecodedJpeg
{
    int width = 0;
    int height = 0;
    int components = 0;  // 1 grey, 3 RGB
    int warnings = 0;     // the library's warnings (each refill past the end is one)
    // The header claimed more than the pixels allowed: nothing was decoded, and width and height
    // hold the claim.
    bool tooLarge = false;
    std::vector<UInt8> pixels;  // rows top to bottom, width * components bytes each
};

// Decodes a whole image of at most maximumPixels pixels. The size is read from the header before
// the library or this function allocates anything for the pixels, so an image that claims more is
// refused at the cost of its header. A corrupt or too large image is refused: the reason is logged
// with the image's name and false returned (the library never ends the process).
bool DecodeJpegFromMemory(const void* data, size_t size, const std::string& name, size_t maximumPixels,
                          DecodedJpeg& out);
