/*
 * Opens an EGL context without a window or surface, makes it current on the constructing thread,
 * and wraps a few texture calls on top of it. The constructor either reaches its last line and
 * stores the context, or stores a reason in error and leaves context null. The texture methods do
 * not consult Valid: they issue GL calls on whatever context is current on the calling thread.
 */
#include "Platform/Graphics/HeadlessGLContext.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <cstdlib>

HeadlessGLContext::HeadlessGLContext(int clientVersion)
{
    // Without a display server the default EGL display exists only on the surfaceless platform.
    setenv("EGL_PLATFORM", "surfaceless", 0);
    // The overwrite argument of 0 keeps an EGL_PLATFORM the user has set, and the variable must be
    // in place before the display is looked up.
    EGLDisplay eglDisplay = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (eglDisplay == EGL_NO_DISPLAY || !eglInitialize(eglDisplay, nullptr, nullptr))
    {
        error = "no EGL display could be opened (EGL_PLATFORM=surfaceless with Mesa is needed)";
        return;
    }
    display = eglDisplay;
    // The bound API decides what eglCreateContext makes, so this has to come before it.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(eglDisplay, configAttributes, &config, 1, &count) || count < 1)
        config = nullptr; // surfaceless contexts may be made without a config
    // Only 3 asks for ES 3; any other number, 4 for example, asks for 2.
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, clientVersion == 3 ? 3 : 2, EGL_NONE};
    EGLContext eglContext = eglCreateContext(eglDisplay, config, EGL_NO_CONTEXT, contextAttributes);
    if (eglContext == EGL_NO_CONTEXT)
    {
        error = "no GL ES 2 context could be created";
        return;
    }
    if (!eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext))
    {
        // The member is still null here, so the destructor would not destroy this context.
        eglDestroyContext(eglDisplay, eglContext);
        error = "the GL ES context could not be made current without a surface";
        return;
    }
    context = eglContext;
}

HeadlessGLContext::~HeadlessGLContext()
{
    if (context != nullptr)
    {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
    // The display stays initialised: it is the process's one default display, and terminating it
    // would end every other context made on it (the shell's among them).
}

unsigned HeadlessGLContext::CreateTexture(int width, int height, int bytesPerPixel, uint8_t fill)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * bytesPerPixel, fill);
    const GLenum format = bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    // Rows are packed without padding: 3 RGB texels take 9 bytes, where an alignment of 4 would
    // step 12 per row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return texture;
}

std::vector<uint8_t> HeadlessGLContext::ReadTextureRGBA(unsigned texture, int width, int height)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    // When the texture cannot be attached, the result keeps its size and stays all zero.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

void HeadlessGLContext::DeleteTexture(unsigned texture)
{
    GLuint name = texture;
    glDeleteTextures(1, &name);
}
