#pragma once
// The checks an upload makes before it reads any texture data: the data comes from asset files and
// scripts, so sizes, level counts and formats are outside input. Each refusal logs an error naming
// the operation, the texture ID and the values.

#include <cstddef>
#include <cstdint>

struct TextureUploadShape
{
    int format = 0;
    int width = 0;
    int height = 0;
    int depth = 1;
    int mipCount = 1;
    int skipMipLevels = 0;

    TextureUploadShape() = default;
    TextureUploadShape(int format_, int width_, int height_, int mipCount_ = 1, int skipMipLevels_ = 0, int depth_ = 1)
        : format(format_), width(width_), height(height_), depth(depth_), mipCount(mipCount_),
          skipMipLevels(skipMipLevels_)
    {
    }
};

// Bytes of a mip chain of `shape` (depth slices a level, halving with the level), in 64 bits.
int64_t TextureChainBytes(const TextureUploadShape& shape);

// The bytes `faces` chains of `shape` need, faceStride apart: what callers whose interface carries no
// data size pass (they vouch for the data themselves). 0 for shapes the checks refuse anyway.
size_t TextureUploadDataSize(const TextureUploadShape& shape, int faces = 1, int64_t faceStride = 0);

// True when data is given and `dataSize` bytes hold the chain (faces chains faceStride bytes apart; faceStride 0 for one).
bool CheckTextureUpload(const char* operation, int textureID, const TextureUploadShape& shape, const void* data,
                        size_t dataSize, int faces = 1, int64_t faceStride = 0);
// The error of a format the device cannot take in any form.
void RefuseTextureFormat(const char* operation, int textureID, int format);
// A rectangle of level `mipLevel` at (x, y): non-negative corner, positive size, data for all of it.
bool CheckTextureSubRect(const char* operation, int textureID, int format, int mipLevel, int x, int y, int width,
                         int height, const void* data, size_t dataSize);
