#pragma once
// The whole-texture uploads of one GL ES version, as a table: the device entry points that bind the
// texture and size its data are the same on both devices, and call through the table of theirs.

#include <cstddef>
#include <cstdint>

struct TextureUploadFunctionsGLES
{
    void (*upload2D)(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
                     int format, int mipCount, int skipMipLevels, int colorSpace);
    void (*uploadCube)(int textureID, const uint8_t* data, size_t dataSize, int faceDataSize, int size, int format,
                       int mipCount, int colorSpace);
};

extern const TextureUploadFunctionsGLES kTextureUploadsGLES2;
extern const TextureUploadFunctionsGLES kTextureUploadsGLES3;
