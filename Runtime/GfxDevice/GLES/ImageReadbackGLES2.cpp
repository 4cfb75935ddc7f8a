/*
 * Copies a rectangle of the bound framebuffer into an engine image, and maps the framebuffer's
 * channel sizes to a render-texture format number. A read first settles the image's pixel size and
 * checks the bounds, then takes one of two paths. When GL's own read format and the row layout
 * match the image, GL writes straight into it; otherwise GL writes RGBA bytes to scratch memory
 * and a blit converts them to the image's format.
 */
#include "Runtime/GfxDevice/GLES/ImageReadbackGLES2.h"

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/TextureFormatTablesGLES.h"
#include "Runtime/GfxDevice/GLES/TextureUploadScratch.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
// Zero marks a format that readback refuses; any other result is also the step from one
// destination column to the next.
int ReadableBytesPerPixel(int format)
{
    switch (format)
    {
    case kTexFormatAlpha8: return 1;
    case kTexFormatRGB24: return 3;
    case kTexFormatRGBA32:
    case kTexFormatARGB32: return 4;
    case kTexFormatRGB565: return 2;
    default: return 0;
    }
}

GLint Integer(GLenum pname)
{
    GLint value = 0;
    GL().GetIntegerv(pname, &value);
    return value;
}
} // namespace

bool ReadbackImageGLES2(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY)
{
    const int format = image.GetFormat();
    const int bpp = ReadableBytesPerPixel(format);
    if (bpp == 0 || image.GetImageData() == nullptr)
        return false;
    // The rectangle comes from scripts: it must lie inside the image (64-bit, so no product wraps).
    if (width <= 0 || height <= 0 || destX < 0 || destY < 0 ||
        static_cast<int64_t>(destX) + width > image.GetWidth() ||
        static_cast<int64_t>(destY) + height > image.GetHeight())
    {
        ErrorString(FormatString("ReadbackImage: a %d x %d rectangle at (%d, %d) does not fit a %d x %d image", width,
                                 height, destX, destY, image.GetWidth(), image.GetHeight()));
        return false;
    }
    // The direct path needs rows without padding: at GL's default alignment of 4, a row of three
    // RGB24 pixels would take 12 bytes instead of 9.
    GL().PixelStorei(GL_PACK_ALIGNMENT, 1);
    uint8_t* destination = image.GetRowPtr(destY) + static_cast<intptr_t>(destX) * bpp;
    // ES 2.0 reads RGBA bytes plus one format and type pair that the implementation names, so the
    // image's own pair is usable only when it is that one.
    const TextureFormatRowGLES2& row = TextureFormatTableGLES2[format];
    // Direct only when GL's rows are the image's rows: tight rows of the whole image width.
    if (row.internalFormat == Integer(GL_IMPLEMENTATION_COLOR_READ_FORMAT) &&
        row.type == Integer(GL_IMPLEMENTATION_COLOR_READ_TYPE) && width == image.GetWidth() &&
        image.GetRowBytes() == width * bpp)
    {
        GL().ReadPixels(left, bottom, width, height, row.internalFormat, row.type, destination);
        return true;
    }
    TextureUploadScratch scratch;
    // Four bytes per pixel whatever the image's format, since this path reads RGBA; the cast comes
    // first so that the product is not computed in int.
    uint8_t* pixels = scratch.Get(static_cast<size_t>(width) * height * 4);
    if (pixels == nullptr)
        return false;
    GL().ReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    ImageReference source(width, height, width * 4, kTexFormatRGBA32, pixels);
    // A view of just the rectangle inside the image: it keeps the image's row stride, so the blit
    // steps over the pixels beside the rectangle.
    ImageReference target(width, height, image.GetRowBytes(), format, destination);
    target.BlitImage(source, ImageReference::kBlitModeCopy);
    return true;
}

int GetFramebufferColorFormatGLES2()
{
    const GLint r = Integer(GL_RED_BITS), g = Integer(GL_GREEN_BITS), b = Integer(GL_BLUE_BITS), a = Integer(GL_ALPHA_BITS);
    if (r == 4 && g == 4 && b == 4 && a == 4)
        return 5;
    if (r == 5 && g == 6 && b == 5 && a == 0)
        return 4;
    if (r == 5 && g == 5 && b == 5 && a == 1)
        return 6;
    return 0;
}
