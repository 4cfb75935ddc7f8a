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
    std::vector<UInt8> pixels;  // rows top to bottom, width * components bytes each
};

// Decodes a whole image. A corrupt image is refused: the library's error is logged with the
// image's name and false returned (the library never ends the process).
bool DecodeJpegFromMemory(const void* data, size_t size, const std::string& name, DecodedJpeg& out);
