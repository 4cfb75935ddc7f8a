/*
 * Reads pixels back from whatever the device is rendering into, or copies them into another
 * surface. Each entry point first asks whether the back buffer or an offscreen framebuffer is
 * current, since the colour format, read attachment and sample count come from different places
 * for the two. Multisampled sources go through a single-sampled framebuffer from the targets'
 * cache before ReadPixels. These detours move the GL framebuffer bindings, so the paths that
 * finish one bind the current framebuffer again before returning.
 */
#include "Runtime/GfxDevice/GLES30/ScreenCaptureGLES30.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/TextureUploadScratch.h"
#include "Runtime/GfxDevice/GLES30/FramebufferCacheGLES30.h"
#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
// Colour formats an offscreen surface may have for a screenshot; CaptureScreenshotGLES30 refuses
// others, such as float formats, before it touches the read state.
const unsigned kReadableFormats[] = {GL_RGB8, GL_RGBA4, GL_RGB5_A1,  GL_RGBA8,          GL_RGB10_A2,
                                     GL_R8,   GL_RG8,   GL_SRGB8,    GL_SRGB8_ALPHA8,    GL_RGB565};

bool IsReadable(unsigned format)
{
    for (unsigned readable : kReadableFormats)
        if (readable == format)
            return true;
    return false;
}

GLint Integer(GLenum pname)
{
    GLint value = 0;
    GL().GetIntegerv(pname, &value);
    return value;
}

// The first non-null colour surface of the framebuffer and its attachment index; null when none.
RenderSurfaceGLES30* FirstColor(const FramebufferGLES30& framebuffer, int& index)
{
    // Dummy surfaces are passed over as well as null slots, and `index` is written only on
    // success. With slot 0 null and a real surface in slot 1, the result is slot 1 and the caller
    // reads GL_COLOR_ATTACHMENT0 + 1.
    for (int i = 0; i < framebuffer.setup.colorCount && i < kMaxColorSurfacesGLES30; ++i)
        if (framebuffer.setup.color[i] != nullptr && framebuffer.setup.color[i]->kind != kRenderSurfaceDummyGLES30)
        {
            index = i;
            return framebuffer.setup.color[i];
        }
    return nullptr;
}

// Resolves (0, 0, right, top) of the bound read framebuffer's `readBuffer` into `resolve`, then reads
// the rectangle from it.
void ResolveAndRead(const FramebufferGLES30& resolve, GLenum readBuffer, int x, int y, int width, int height,
                    uint8_t* rgba32)
{
    // The source must be bound for reading on entry. On return both the read and draw bindings
    // point at `resolve`, so the caller has to bind its own framebuffer again.
    static const GLenum kAttachment0 = GL_COLOR_ATTACHMENT0;
    GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve.name);
    GL3().DrawBuffers(1, &kAttachment0);
    // The read buffer is state of the bound read framebuffer, so this selects the source's
    // attachment and must come before the read binding moves to `resolve`.
    GL3().ReadBuffer(readBuffer);
    // ES 3.0 accepts a multisampled blit only when both rectangles are identical, so the area
    // keeps its position and starts at the origin. For (10, 20) 100 x 50 it covers (0, 0) to (110,
    // 70), and the read then uses the same x and y.
    GL3().BlitFramebuffer(0, 0, x + width, y + height, 0, 0, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    GL().BindFramebuffer(GL_READ_FRAMEBUFFER, resolve.name);
    GL3().ReadBuffer(GL_COLOR_ATTACHMENT0);
    GL().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
}

} // namespace

// A false result guarantees that CurrentFramebuffer() is not null, and the callers dereference it
// on that basis.
bool IsBackBufferCurrentGLES30(RenderTargetsGLES30& targets)
{
    const FramebufferGLES30* current = targets.CurrentFramebuffer();
    return current == nullptr || current == targets.ShellBackBufferFramebuffer();
}

unsigned BackBufferColorFormatGLES30()
{
    // All four counts must match exactly: 5, 6, 5, 0 gives GL_RGB565, while 10, 10, 10, 2 matches
    // nothing and gives 0. The queries describe the framebuffer bound at the time of the call.
    const GLint r = Integer(GL_RED_BITS), g = Integer(GL_GREEN_BITS), b = Integer(GL_BLUE_BITS), a = Integer(GL_ALPHA_BITS);
    if (r == 4 && g == 4 && b == 4 && a == 4)
        return GL_RGBA4;
    if (r == 5 && g == 5 && b == 5 && a == 1)
        return GL_RGB5_A1;
    if (r == 5 && g == 6 && b == 5 && a == 0)
        return GL_RGB565;
    if (r == 8 && g == 8 && b == 8 && a == 0)
        return GL_RGB8;
    if (r == 8 && g == 8 && b == 8 && a == 8)
        return GL_RGBA8;
    return 0;
}

// The size test is done in 64 bits, so the products and sums cannot overflow before they are
// compared. 32768 x 16384 is 536870912 pixels, one more than INT32_MAX / 4, and is refused.
bool CaptureScreenshotGLES30(RenderTargetsGLES30& targets, int x, int y, int width, int height, uint8_t* rgba32)
{
    // Rectangles come from scripts: the caller's buffer holds width x height x 4 bytes, which must not wrap.
    if (rgba32 == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        static_cast<int64_t>(width) * height > (INT32_MAX / 4) || static_cast<int64_t>(x) + width > INT32_MAX ||
        static_cast<int64_t>(y) + height > INT32_MAX)
    {
        ErrorString(FormatString("CaptureScreenshot: the rectangle (%d, %d) %d x %d cannot be captured", x, y, width,
                                 height));
        return false;
    }
    // Rows are packed without padding, as the width x height x 4 buffer expects. With an alignment
    // of 8, a row of 3 pixels would take 16 bytes instead of 12.
    GL().PixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!IsBackBufferCurrentGLES30(targets))
    {
        const FramebufferGLES30& current = *targets.CurrentFramebuffer();
        int index = 0;
        RenderSurfaceGLES30* color = FirstColor(current, index);
        if (color == nullptr || !IsReadable(color->format))
        {
            ErrorString("Active FBO is not compatible with screenshots");
            return false;
        }
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + index;
        if (color->samples <= 1)
        {
            GL3().ReadBuffer(attachment);
            GL().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
            return true;
        }
        // The resolve framebuffer takes the surface's own format and full size, because a
        // multisampled blit cannot convert formats.
        FramebufferGLES30* resolve = targets.Cache().GetResolveFramebuffer(color->format, 0, color->width, color->height);
        if (resolve == nullptr)
            return false;
        ResolveAndRead(*resolve, attachment, x, y, width, height, rgba32);
        // ResolveAndRead left both bindings on the resolve framebuffer; later draws expect the
        // current one.
        BindFramebufferGLES30(current);
        return true;
    }
    // Either query is enough to take the resolve path, as ReadPixels fails on a multisampled
    // framebuffer.
    const bool multisampled = Integer(GL_SAMPLE_BUFFERS) > 0 || Integer(GL_SAMPLES) > 1;
    if (!multisampled)
    {
        GL().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
        return true;
    }
    // Only the area from the origin to the rectangle's far corner is needed, so the resolve
    // framebuffer is sized to that and not to the whole back buffer.
    FramebufferGLES30* resolve =
        targets.Cache().GetResolveFramebuffer(BackBufferColorFormatGLES30(), 0, x + width, y + height);
    if (resolve == nullptr)
        return false;
    ResolveAndRead(*resolve, GL_COLOR_ATTACHMENT0, x, y, width, height, rgba32);
    BindBackBufferFramebufferGLES30(targets.ShellBackBufferFramebuffer());
    GL3().ReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

bool ReadbackImageGLES30(RenderTargetsGLES30& targets, ImageReference& image, int x, int y, int width, int height,
                         int destX, int destY)
{
    if (image.GetImageData() == nullptr)
        return false;
    // The pixels can land straight in the image when its rows are exactly as wide as the rectangle
    // and all rows fit. At width 256 that means 1024 row bytes; 64 rows at destY 64 fit an image
    // of height 128, but at destY 65 they take the scratch path.
    if (image.GetFormat() == kTexFormatRGBA32 && destX == 0 && image.GetRowBytes() == width * 4 && destY >= 0 &&
        static_cast<int64_t>(destY) + height <= image.GetHeight())
        return CaptureScreenshotGLES30(targets, x, y, width, height, image.GetRowPtr(destY));
    // Checked here too because the scratch size below is computed before CaptureScreenshotGLES30
    // validates the rectangle; x and y are left to that call.
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > (INT32_MAX / 4))
    {
        ErrorString(FormatString("ReadbackImage: the rectangle %d x %d cannot be read", width, height));
        return false;
    }
    TextureUploadScratch scratch;
    uint8_t* pixels = scratch.Get(static_cast<size_t>(width) * height * 4);
    if (pixels == nullptr || !CaptureScreenshotGLES30(targets, x, y, width, height, pixels))
        return false;
    // Clipped to the image: nothing lands outside it.
    image.BlitRect(destX, destY, ImageReference(width, height, width * 4, kTexFormatRGBA32, pixels));
    return true;
}

bool IsGrabSourceMultisampledGLES30(RenderTargetsGLES30& targets)
{
    if (!IsBackBufferCurrentGLES30(targets))
    {
        int index = 0;
        const RenderSurfaceGLES30* color = FirstColor(*targets.CurrentFramebuffer(), index);
        // A framebuffer without a real colour surface counts as not multisampled.
        return color != nullptr && color->samples > 1;
    }
    return Integer(GL_SAMPLE_BUFFERS) > 0 || Integer(GL_SAMPLES) > 1;
}

void GrabIntoSurfaceGLES30(RenderTargetsGLES30& targets, RenderSurfaceGLES30& destination, int x, int y, int width,
                           int height)
{
    static const GLenum kAttachment0 = GL_COLOR_ATTACHMENT0;
    const bool backBuffer = IsBackBufferCurrentGLES30(targets);
    // The destination is wrapped as the only colour attachment of a cached framebuffer, so that it
    // can be the target of a blit.
    FramebufferSetupGLES30 setup;
    setup.colorCount = 1;
    setup.color[0] = &destination;
    FramebufferGLES30* target = targets.Cache().GetFramebuffer(setup, -1);
    if (target == nullptr)
        return;
    unsigned sourceFormat = 0;
    // For the back buffer the size is just the extent the rectangle reaches; an offscreen source
    // replaces it with the surface's full size.
    int sourceWidth = x + width;
    int sourceHeight = y + height;
    GLenum readBuffer = GL_COLOR_ATTACHMENT0;
    if (!backBuffer)
    {
        int index = 0;
        const RenderSurfaceGLES30* color = FirstColor(*targets.CurrentFramebuffer(), index);
        if (color == nullptr)
            return;
        sourceFormat = color->format;
        sourceWidth = color->width;
        sourceHeight = color->height;
        readBuffer = GL_COLOR_ATTACHMENT0 + index;
    }
    else
    {
        sourceFormat = BackBufferColorFormatGLES30();
    }
    // A multisampled source can be blitted directly only with equal formats and identical
    // rectangles, which holds just when the corner is the origin. Otherwise the first blit
    // resolves in place and the second, now single-sampled, may move and convert. From the back
    // buffer, (16, 8) 64 x 32 resolves 80 x 40, then copies (16, 8)-(80, 40) to (0, 0)-(64, 32).
    if (sourceFormat != destination.format || x != 0 || y != 0)
    {
        FramebufferGLES30* resolve = targets.Cache().GetResolveFramebuffer(sourceFormat, 0, sourceWidth, sourceHeight);
        if (resolve == nullptr)
            return;
        GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve->name);
        // Must run while the source is still the read framebuffer; after the rebinding below, the
        // same call would act on the resolve framebuffer.
        GL3().ReadBuffer(readBuffer);
        GL3().DrawBuffers(1, &kAttachment0);
        GL3().BlitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, 0, sourceWidth, sourceHeight, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        GL().BindFramebuffer(GL_READ_FRAMEBUFFER, resolve->name);
        GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
        GL3().ReadBuffer(GL_COLOR_ATTACHMENT0);
        GL3().DrawBuffers(1, &kAttachment0);
    }
    else
    {
        GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
        GL3().DrawBuffers(1, &kAttachment0);
        GL3().ReadBuffer(readBuffer);
    }
    // Reads from the resolve framebuffer or directly from the source, depending on the branch
    // taken. Both rectangles have the same size, so nothing is scaled.
    GL3().BlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The draw binding is on the destination and, after a two-step copy, the read binding is on
    // the resolve framebuffer, so the framebuffer in use is bound again.
    if (backBuffer)
        BindBackBufferFramebufferGLES30(targets.ShellBackBufferFramebuffer());
    else
        BindFramebufferGLES30(*targets.CurrentFramebuffer());
    GL3().ReadBuffer(GL_COLOR_ATTACHMENT0);
}
