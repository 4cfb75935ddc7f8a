/*
 * Uploads decoded BGRA frames into a pair of textures used in turn. Entry 0 is the texture to draw
 * with and entry 1 the one written next; an upload fills entry 1 and then swaps the two, so the
 * texture handed out last is not overwritten by the next frame. Init must come before the first
 * upload, and the calls need a current GL context.
 */
#include "Classes/Movie/CMVideoSampling.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <utility>

#include "Classes/Corva/GlesHelper.h"
#include "Platform/Media/VideoSampleBuffer.h"

namespace
{
constexpr const char* kFile = "Classes/Corva/CMVideoSampling";
// The do/while makes the call and its check one statement, so the macro can stand as the unbraced
// body of an if that has an else.
#define GLES_CHK(call)                                                                                           \
    do                                                                                                           \
    {                                                                                                            \
        call;                                                                                                    \
        CheckGLESError(kFile, __LINE__);                                                                         \
    } while (0)
} // namespace

void VideoSamplingInit(CMVideoSampling* sampling)
{
    *sampling = CMVideoSampling();
    GLES_CHK(glGenTextures(2, sampling->glTex));
}

void VideoSamplingRelease(CMVideoSampling* sampling)
{
    // The names are generated together, so the first one stands for both.
    if (sampling->glTex[0])
        GLES_CHK(glDeleteTextures(2, sampling->glTex));
    *sampling = CMVideoSampling();
}

unsigned VideoSamplingUploadFrame(CMVideoSampling* sampling, VideoSampleBuffer* buffer, int width, int height)
{
    // Once a buffer is given, each path out of this function unlocks it, even when the lock
    // returned no pixels.
    const uint8_t* pixels = buffer ? buffer->LockPixels() : nullptr;
    const int bytesPerRow = buffer ? buffer->GetBytesPerRow() : 0;
    // A frame without pixels, or smaller than the size asked for, is not uploaded: the texture a
    // renderer has keeps its last frame rather than reading past the decoder's buffer.
    if (!pixels || width <= 0 || height <= 0 || bytesPerRow < width * 4 || buffer->GetWidth() < width ||
        buffer->GetHeight() < height)
    {
        if (buffer)
            buffer->UnlockPixels();
        return VideoSamplingCurrentTexture(sampling);
    }
    const GLuint texture = sampling->glTex[1];
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, texture));
    // Rows of 4-byte pixels always fit this alignment. With 8 left set by other code, a 3-pixel
    // row of 12 bytes would be read as 16.
    GLES_CHK(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
    // A width of 1278 needs 5112 bytes, so a decoder row of 5120 counts as padded.
    const bool padded = bytesPerRow != width * 4;
    // Sizes are kept per texture, so after a change of video size each of the two is reallocated
    // on its own next turn.
    if (sampling->texWidth[1] != width || sampling->texHeight[1] != height)
    {
        GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                              padded ? nullptr : pixels));
        sampling->texWidth[1] = width;
        sampling->texHeight[1] = height;
        // The allocation already took the unpadded pixels; clearing the pointer skips the second
        // upload below.
        if (!padded)
            pixels = nullptr;
    }
    if (pixels && !padded)
        GLES_CHK(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels));
    else if (pixels)
        // Decoder rows carry padding; ES 2 has no unpack row length, so row by row.
        for (int row = 0; row < height; ++row)
            GLES_CHK(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, width, 1, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                                     pixels + (size_t)row * (size_t)bytesPerRow));
    // GL has copied the client memory by the time its upload calls return, so the buffer can be
    // given back here.
    buffer->UnlockPixels();
    // The sizes must move with their names, or the next size check would judge one texture by the
    // other's storage.
    std::swap(sampling->glTex[0], sampling->glTex[1]);
    std::swap(sampling->texWidth[0], sampling->texWidth[1]);
    std::swap(sampling->texHeight[0], sampling->texHeight[1]);

    // The default minifying filter expects mipmaps, and ES 2 needs edge clamping for sizes that
    // are not powers of two, such as 720; without these settings the texture would sample as
    // black. They apply to the texture still bound, so they come before the unbind.
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    return texture;
}

// Until a first upload succeeds, this names a texture that has no image yet.
unsigned VideoSamplingCurrentTexture(const CMVideoSampling* sampling)
{
    return sampling->glTex[0];
}
