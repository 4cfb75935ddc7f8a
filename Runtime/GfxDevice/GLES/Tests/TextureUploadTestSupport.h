#pragma once
// What the upload tests share: the back end of the binary's API behind one set of calls, a fresh
// texture bound on unit 0, and the capability record put back after each test.

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GLES/TextureUploadGLES2.h"
#include "Runtime/GfxDevice/GLES/TextureUploadGLES3.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#ifndef CORVA_TEST_GLES_API
#define CORVA_TEST_GLES_API 2
#endif

constexpr bool kES3 = CORVA_TEST_GLES_API == 3;

inline void Upload2D(int id, const std::vector<uint8_t>& data, int w, int h, int format, int mips = 1, int skip = 0,
                     int colorSpace = 0)
{
    if (kES3)
        UploadTexture2DGLES3(id, 2, data.data(), data.size(), w, h, format, mips, skip, colorSpace);
    else
        UploadTexture2DGLES2(id, 2, data.data(), data.size(), w, h, format, mips, skip, colorSpace);
}

inline void UploadSub(int id, const std::vector<uint8_t>& data, int level, int x, int y, int w, int h, int format)
{
    if (kES3)
        UploadTextureSubData2DGLES3(id, data.data(), data.size(), level, x, y, w, h, format);
    else
        UploadTextureSubData2DGLES2(id, data.data(), data.size(), level, x, y, w, h, format, 0);
}

inline void UploadCube(int id, const std::vector<uint8_t>& data, int faceDataSize, int size, int format, int mips = 1)
{
    if (kES3)
        UploadTextureCubeGLES3(id, data.data(), data.size(), faceDataSize, size, format, mips, 0);
    else
        UploadTextureCubeGLES2(id, data.data(), data.size(), faceDataSize, size, format, mips, 0);
}

// A new GL texture bound to `target` on unit 0, as the device binds before it uploads.
inline GLuint NewBoundTexture(GLenum target = GL_TEXTURE_2D)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(target, texture);
    return texture;
}

class SavedCaps
{
public:
    SavedCaps() : saved(GetGraphicsCaps()) {}
    ~SavedCaps() { GetGraphicsCaps() = saved; }

private:
    GraphicsCaps saved;
};
