#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"

#include <GLES2/gl2.h>

bool UploadStagingBuffer(const char* entry, const StagingBuffer& buffer, int texture, int width, int height)
{
    if (texture < 0)
    {
        EmulationError("%s: refused, texture name %d is negative", entry, texture);
        return false;
    }
    if (buffer.Data() == nullptr || width <= 0 || height <= 0 || width > buffer.Width() || height > buffer.Height())
    {
        EmulationError("%s: refused, upload of %d x %d does not fit the %d x %d staging buffer", entry, width, height,
                       buffer.Width(), buffer.Height());
        return false;
    }
    // Clear errors left by earlier GL work so that what we report is ours.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    const GLenum format = buffer.BytesPerPixel() == 4 ? GL_RGBA : GL_RGB;
    // Staging rows are tightly packed; RGB rows of odd widths are not 4-byte aligned.
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The caller's renderer keeps its own record of what is bound to the active unit and skips binds
    // it thinks are done: its texture goes back, or its next draw would sample this one.
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, buffer.Data());
    const GLenum error = glGetError();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    if (error != GL_NO_ERROR)
    {
        EmulationError("%s: upload of %d x %d into texture %d failed with GL error 0x%04X", entry, width, height,
                       texture, error);
        return false;
    }
    return true;
}
