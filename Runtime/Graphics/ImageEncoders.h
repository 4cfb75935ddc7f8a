#pragma once
// PNG and JPEG bytes of an image level. The file's first row is the image's top row.

#include <string>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"

class ImageReference;

// Appends the PNG bytes; false when the library refused or nothing was written.
bool EncodeImageToPNG(const ImageReference& image, dynamic_array<UInt8>& output);
// Appends the JPEG bytes at the quality; a library error answers false.
bool EncodeImageToJPG(const ImageReference& image, dynamic_array<UInt8>& output, int quality);
// Writes the PNG bytes to the file at `path`.
bool EncodeImageToPNGFile(const ImageReference& image, const std::string& path);
