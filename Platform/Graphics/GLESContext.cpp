#include "Platform/Graphics/GLESContext.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "Platform/Graphics/GLDrawableLayer.h"

struct GLESShareGroup
{
    std::map<unsigned, GLDrawableLayer*> layers;
};

namespace
{
// The process's EGL display, opened once and kept: terminating it would end every context of the
// process, the other displays' included.
EGLDisplay OpenDisplay()
{
    static EGLDisplay display = [] {
        // Without a display server the default EGL display exists only on the surfaceless platform.
        setenv("EGL_PLATFORM", "surfaceless", 0);
        EGLDisplay opened = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (opened != EGL_NO_DISPLAY && !eglInitialize(opened, nullptr, nullptr))
            opened = EGL_NO_DISPLAY;
        return opened;
    }();
    return display;
}

// Restores the framebuffer and renderbuffer bindings of the caller.
struct BindingKeeper
{
    GLint readFramebuffer = 0;
    GLint drawFramebuffer = 0;
    GLint renderbuffer = 0;
    bool separate;
    explicit BindingKeeper(bool separateReadDraw) : separate(separateReadDraw)
    {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawFramebuffer);
        if (separate)
            glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    }
    ~BindingKeeper()
    {
        if (separate)
        {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
        }
        else
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(drawFramebuffer));
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
    }
};
} // namespace

GLESContext::GLESContext(void* display, void* context, int api, std::shared_ptr<GLESShareGroup> group)
    : m_Display(display), m_Context(context), m_Api(api), m_Group(std::move(group))
{
}

std::unique_ptr<GLESContext> GLESContext::Create(int api, GLESContext* share, const GLWindowDisplay* window)
{
    if (share != nullptr)
        api = share->m_Api;
    if (api != 2 && api != 3)
        return nullptr;
    const bool onWindow = share == nullptr && window != nullptr && window->display != nullptr;
    EGLDisplay display = share != nullptr ? share->m_Display : onWindow ? window->display : OpenDisplay();
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLConfig config = nullptr;
    if (onWindow)
        config = window->config; // made current with the window's surface, so of its config
    else
    {
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, api == 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT,
                                           EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
            config = nullptr; // surfaceless contexts may be made without a config
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, api, EGL_NONE};
    EGLContext shareContext = share != nullptr ? share->m_Context : onWindow ? window->shareContext : EGL_NO_CONTEXT;
    EGLContext context = eglCreateContext(display, config, shareContext, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return nullptr;
    auto group = share != nullptr ? share->m_Group : std::make_shared<GLESShareGroup>();
    return std::unique_ptr<GLESContext>(new GLESContext(display, context, api, std::move(group)));
}

GLESContext::~GLESContext()
{
    if (eglGetCurrentContext() == m_Context)
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_Display, m_Context);
}

bool GLESContext::MakeCurrent()
{
    return eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context) == EGL_TRUE;
}

bool GLESContext::RenderbufferStorageFromDrawable(GLDrawableLayer* layer)
{
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    if (bound == 0)
        return false;
    while (glGetError() != GL_NO_ERROR)
    {
    }
    if (layer == nullptr)
    {
        // Zero-sized storage gives the layer's memory back; the name stays the caller's.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 0, 0);
        m_Group->layers.erase(unsigned(bound));
        const auto cached = m_PresentFramebuffers.find(unsigned(bound));
        if (cached != m_PresentFramebuffers.end())
        {
            GLuint framebuffer = cached->second;
            glDeleteFramebuffers(1, &framebuffer);
            m_PresentFramebuffers.erase(cached);
        }
        return glGetError() == GL_NO_ERROR;
    }
    const GLenum format = layer->colorFormat == GLDrawableColorFormat::kRGBA8 ? GL_RGBA8 : GL_RGB565;
    glRenderbufferStorage(GL_RENDERBUFFER, format, layer->Width(), layer->Height());
    if (glGetError() != GL_NO_ERROR)
        return false;
    m_Group->layers[unsigned(bound)] = layer;
    return true;
}

bool GLESContext::PresentRenderbuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    const auto found = m_Group->layers.find(unsigned(bound));
    if (bound == 0 || found == m_Group->layers.end())
        return false;
    GLDrawableLayer& layer = *found->second;
    GLFrameSink* sink = layer.FrameSink();
    const bool readBack = sink != nullptr && sink->WantsPixels();
    if (layer.WindowPresenter() == nullptr && !readBack)
    {
        // Nothing reads the frame, but it is handed to the driver whole, as a display's present
        // hands it on: without it the driver could drop the frame's drawing at the next clear.
        glFlush();
        if (sink != nullptr)
            sink->OnFrame(nullptr, layer.Width(), layer.Height());
        return true;
    }
    BindingKeeper keep(m_Api >= 3);
    // The renderbuffer is read through a framebuffer of its own, so whatever the caller had bound
    // (the system framebuffer with its depth, or another) stays as it was.
    GLuint& framebuffer = m_PresentFramebuffers[unsigned(bound)];
    const bool made = framebuffer == 0;
    if (made)
        glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (made)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, GLuint(bound));
    const bool complete = !made || glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete)
    {
        glDeleteFramebuffers(1, &framebuffer);
        m_PresentFramebuffers.erase(unsigned(bound));
        return false;
    }
    // The sink reads the system surface itself, so a windowed run writes the same frames as a
    // headless one.
    if (readBack)
    {
        m_ReadBack.resize(size_t(layer.Width()) * size_t(layer.Height()) * 4u);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, layer.Width(), layer.Height(), GL_RGBA, GL_UNSIGNED_BYTE, m_ReadBack.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        sink->OnFrame(m_ReadBack.data(), layer.Width(), layer.Height());
    }
    else if (sink != nullptr)
        sink->OnFrame(nullptr, layer.Width(), layer.Height());
    if (layer.WindowPresenter() != nullptr)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        layer.WindowPresenter()->PresentFramebuffer(framebuffer, layer.Width(), layer.Height());
    }
    return complete;
}
