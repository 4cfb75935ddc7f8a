/*
 * Translates the engine's render-texture and depth format numbers into GL sized formats, and a
 * sized format into the client format and type TexImage2D needs beside it. The functions only read
 * constant data, so they need no context and no call order. A result of the first step is the
 * search key of the second: a colour format added to kColorFormats also needs a row in
 * kFormatAndTypes.
 */
#include "Runtime/GfxDevice/GLES30/RenderSurfaceFormatsGLES30.h"

#include <GLES3/gl3.h>

namespace
{
// Indexed by format number, so the order matters: 4 gives GL_RGB565 and 19, the last, GL_R32I. The
// zeros hold places; removing one would shift every later number.
constexpr GLenum kColorFormats[] = {
    GL_RGBA8,   0,          GL_RGBA16F, 0,       GL_RGB565, GL_RGBA4,       GL_RGB5_A1,
    GL_RGBA8,   GL_RGB10_A2, GL_R11F_G11F_B10F, GL_RGBA8, GL_RGBA32F, GL_RG32F, GL_RG16F,
    GL_R32F,    GL_R16F,     GL_R8,    GL_RGBA32I, GL_RG32I, GL_R32I,
};
constexpr int kColorFormatCount = sizeof(kColorFormats) / sizeof(kColorFormats[0]);

struct FormatAndType
{
    GLenum internalFormat;
    GLenum format;
    GLenum type;
};

// GL rejects a TexImage2D whose format and type do not fit the sized format, even when the data
// pointer is null.
constexpr FormatAndType kFormatAndTypes[] = {
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT},
    {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
    {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV},
    {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV},
    {GL_RGBA32F, GL_RGBA, GL_FLOAT},
    {GL_RG32F, GL_RG, GL_FLOAT},
    {GL_RG16F, GL_RG, GL_HALF_FLOAT},
    {GL_R32F, GL_RED, GL_FLOAT},
    {GL_R16F, GL_RED, GL_HALF_FLOAT},
    {GL_R8, GL_RED, GL_UNSIGNED_BYTE},
    {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT},
    {GL_RG32I, GL_RG_INTEGER, GL_INT},
    {GL_R32I, GL_RED_INTEGER, GL_INT},
    {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT},
    {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT},
    {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT},
    {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8},
    {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV},
};
} // namespace

unsigned ColorFormatForRenderTextureFormat(int format)
{
    if (format < 0 || format >= kColorFormatCount)
        return GL_RGBA8;
    return kColorFormats[format];
}

unsigned ShadowDepthFormatGLES30(int depthFormat)
{
    return depthFormat == 1 ? GL_DEPTH_COMPONENT16 : depthFormat == 2 ? GL_DEPTH_COMPONENT24 : 0;
}

// Both 1 and 2 give 24-bit depth with stencil; only the shadow variant tells them apart.
unsigned DepthFormatGLES30(int depthFormat)
{
    if (depthFormat == 0)
        return GL_STENCIL_INDEX8;
    return depthFormat == 1 || depthFormat == 2 ? GL_DEPTH24_STENCIL8 : 0;
}

void FormatAndTypeForInternalFormat(unsigned internalFormat, unsigned& format, unsigned& type)
{
    for (const FormatAndType& row : kFormatAndTypes)
    {
        if (row.internalFormat == internalFormat)
        {
            format = row.format;
            type = row.type;
            return;
        }
    }
    // GL_STENCIL_INDEX8, for example, has no row and ends here.
    format = 0;
    type = 0;
}

bool IsPackedDepthStencilGLES30(unsigned internalFormat)
{
    return internalFormat == GL_DEPTH24_STENCIL8 || internalFormat == GL_DEPTH32F_STENCIL8;
}
