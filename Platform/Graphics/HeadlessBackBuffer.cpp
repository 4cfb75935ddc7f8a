/*
 * Builds an offscreen framebuffer with colour, depth and stencil, and copies its colour into
 * memory on request. The constructor makes the GL objects, records whether they are complete and
 * puts the caller's bindings back; the destructor deletes them, so both need the context current.
 * With more than one sample a second, single-sample framebuffer is made as well, and each read
 * resolves into it first. Whether that second framebuffer exists is what the read and the
 * destructor go by.
 */
#include "Platform/Graphics/HeadlessBackBuffer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

namespace
{
// Works on the renderbuffer bound at the time. The multisample call is ES 3.0 only, so a
// single-sample buffer avoids it.
void Storage(int samples, GLenum format, int width, int height)
{
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
}
} // namespace

HeadlessBackBuffer::HeadlessBackBuffer(int width, int height) : HeadlessBackBuffer(width, height, 1) {}

HeadlessBackBuffer::HeadlessBackBuffer(int width, int height, int samples) : m_Width(width), m_Height(height)
{
    GLint previous = 0, previousRenderbuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    if (samples > 1)
    {
        // Asked only above one sample, as ES 2.0 has no such limit to query. With a limit of 4, a
        // request for 8 gives 4; the result is never below 1.
        GLint maxSamples = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        m_Samples = std::max(1, std::min(samples, static_cast<int>(maxSamples)));
    }
    glGenRenderbuffers(2, m_Renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[0]);
    Storage(m_Samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[1]);
    // Same sample count as the colour, without which the framebuffer would be incomplete.
    Storage(m_Samples, GL_DEPTH24_STENCIL8, width, height);
    bool resolveComplete = true;
    if (m_Samples > 1)
    {
        glGenRenderbuffers(1, &m_ResolveRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_ResolveRenderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &m_ResolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_ResolveFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ResolveRenderbuffer);
        resolveComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Can be restored this early because the attachments below take renderbuffers by name, not
    // from the binding.
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffers[0]);
    // One packed renderbuffer serves as both depth and stencil. It is attached twice because ES
    // 2.0 has no combined attachment point.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffers[1]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffers[1]);
    m_Complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && resolveComplete;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

HeadlessBackBuffer::~HeadlessBackBuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (static_cast<GLuint>(bound) == m_Framebuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_Framebuffer);
    glDeleteRenderbuffers(2, m_Renderbuffers);
    if (m_ResolveFramebuffer != 0)
    {
        glDeleteFramebuffers(1, &m_ResolveFramebuffer);
        glDeleteRenderbuffers(1, &m_ResolveRenderbuffer);
    }
}

std::vector<uint8_t> HeadlessBackBuffer::ReadPixelsRGBA() const
{
    GLint previous = 0, alignment = 4;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    GLuint source = m_Framebuffer;
    // glReadPixels fails on a multisampled framebuffer, so the samples are first resolved into the
    // single-sample one.
    if (m_ResolveFramebuffer != 0)
    {
        // The blit is clipped by the scissor; read-back wants the whole surface.
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_ResolveFramebuffer);
        // Source and destination rectangles are the same, as ES 3.0 demands when resolving
        // samples.
        glBlitFramebuffer(0, 0, m_Width, m_Height, 0, 0, m_Width, m_Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
        source = m_ResolveFramebuffer;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, source);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The cast makes the product size_t rather than int. A 2 by 3 surface takes 24 bytes, with no
    // padding between rows.
    std::vector<uint8_t> pixels(static_cast<size_t>(m_Width) * m_Height * 4);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixels;
}

// Static, so it can be asked without a back buffer; it only needs a current context.
unsigned HeadlessBackBuffer::DefaultFramebufferStatus()
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return status;
}
