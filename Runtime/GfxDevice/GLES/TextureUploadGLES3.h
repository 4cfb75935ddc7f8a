#pragma once
// Texture uploads of the OpenGL ES 3.0 back end. The caller (the device) has found or created the
// texture's GL name and bound it on unit 0 to the call's target. dataSize is the number of bytes at
// data: nothing is read before the shape is checked against it.

#include <cstddef>
#include <cstdint>

void UploadTexture2DGLES3(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
                          int format, int mipCount, int skipMipLevels, int colorSpace);
void UploadTextureSubData2DGLES3(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y,
                                 int width, int height, int format);
void UploadTextureCubeGLES3(int textureID, const uint8_t* data, size_t dataSize, int faceDataSize, int size,
                            int format, int mipCount, int colorSpace);
void UploadTexture3DGLES3(int textureID, const uint8_t* data, size_t dataSize, int width, int height, int depth,
                          int format, int mipCount);

// Level uploaders on `target` (a 2D target or a cube face): each answers the bytes it accounts.
int64_t UploadMipLevelsDecompressedGLES3(unsigned target, int format, bool useSRGB, int width, int height, int mipCount,
                                         const uint8_t* data);
int64_t UploadMipLevelsCompressedGLES3(unsigned target, int format, bool useSRGB, int width, int height, int mipCount,
                                       const uint8_t* data);
int64_t UploadMipLevelsConvertedGLES3(unsigned target, int format, int fallbackFormat, bool useSRGB, int width,
                                      int height, int mipCount, const uint8_t* data);
int64_t UploadMipLevelsGLES3(unsigned target, int format, bool useSRGB, int width, int height, int mipCount,
                             const uint8_t* data);
