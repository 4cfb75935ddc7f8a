#pragma once
// Texture uploads of the OpenGL ES 2.0 back end. The caller (the device) has found or created the
// texture's GL name and bound it on unit 0 to the call's target; these functions pick the upload
// format, walk levels and faces, send them to GL and keep the texture's graphics-memory record.
// dataSize is the number of bytes at data: nothing is read before the shape is checked against it.

#include <cstddef>
#include <cstdint>

void UploadTexture2DGLES2(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
                          int format, int mipCount, int skipMipLevels, int colorSpace);
void UploadTextureSubData2DGLES2(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y,
                                 int width, int height, int format, int colorSpace);
void UploadTextureCubeGLES2(int textureID, const uint8_t* data, size_t dataSize, int faceDataSize, int size,
                            int format, int mipCount, int colorSpace);
