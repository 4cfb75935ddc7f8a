/*
 * Opens an SDL window whose GL ES context comes from EGL, and lends its display, config and
 * context to whoever makes contexts sharing with it. A present runs on the context the caller has
 * current: it binds the window's surface, blackens the bars, copies the frame in by blit or
 * textured quad, lets the sink read the pixels, swaps, and puts the caller's surfaces back. The
 * splash takes a similar path on the window's own context. A present also records the frame's
 * size, and pointer positions are mapped through the fit of that size.
 */
#include "Platform/Views/SDLGLWindow.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include "Platform/Views/PictureFit.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
// The ES version of the current context, from its version text ("OpenGL ES 3.2 ...").
int CurrentContextMajorVersion()
{
    // Null or text of another form counts as version 2, which sends a present down the quad path,
    // the one that needs no blit.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (version == nullptr || std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) < 1)
        return 2;
    return major;
}

// Keeps the capabilities a present turns off and puts them back, so the device's own record of
// the state stays true.
struct EnableKeeper
{
    GLenum capability;
    GLboolean was;
    // Turns the capability off for the object's scope; one that was already off is left off at the
    // end.
    explicit EnableKeeper(GLenum cap) : capability(cap), was(glIsEnabled(cap))
    {
        if (was)
            glDisable(capability);
    }
    ~EnableKeeper()
    {
        if (was)
            glEnable(capability);
    }
};

// The caller owns the shader object and deletes it once the program is linked.
GLuint CompileShader(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}
} // namespace

std::unique_ptr<SDLGLWindow> SDLGLWindow::Create(const std::string& title, int widthPixels, int heightPixels,
                                                 std::string& error)
{
    // Checked before SDL starts, so this failure has no video subsystem to shut down.
    if (widthPixels < 1 || heightPixels < 1)
    {
        error = "Window size " + std::to_string(widthPixels) + "x" + std::to_string(heightPixels) + " is not usable";
        return nullptr;
    }
    // The shell's contexts are EGL contexts: on X11 the window's context must be one too.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return nullptr;
    }
    // From here on an early return destroys this object, and its destructor closes whatever was
    // made so far and balances SDL_InitSubSystem.
    std::unique_ptr<SDLGLWindow> window(new SDLGLWindow());
    // The pointer maps through the picture asked for until a frame is presented.
    window->m_PictureW = widthPixels;
    window->m_PictureH = heightPixels;
    // A window larger than the screen's usable area would be cut off by it.
    SDL_Rect usable{};
    // A request for 2272 x 1280 with 1400 x 800 usable opens at 1400 x 789. Where the bounds
    // cannot be read, the requested size stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (widthPixels > usable.w || heightPixels > usable.h))
    {
        const PictureRect fit = FitPicture(widthPixels, heightPixels, usable.w, usable.h);
        widthPixels = fit.width;
        heightPixels = fit.height;
    }
    // Set before the window is created, because SDL chooses the window's pixel format from these.
    // No depth is asked for, as the window only receives finished colour.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // The window's own context is only the root of the share group: ES 3.0 when there is one.
    for (int major = 3; major >= 2 && window->m_Context == nullptr; --major)
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        // A window is kept when only its context fails, so the 2.0 attempt reuses it; a window
        // that cannot be made ends the loop.
        if (window->m_Window == nullptr)
            window->m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                                widthPixels, heightPixels, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        if (window->m_Window == nullptr)
            break;
        window->m_Context = SDL_GL_CreateContext(window->m_Window);
    }
    if (window->m_Window == nullptr || window->m_Context == nullptr)
    {
        error = std::string("No window with a GL ES context: ") + SDL_GetError();
        return nullptr;
    }
    // SDL_GL_CreateContext leaves its context current, and the swap interval and the EGL queries
    // that follow depend on that.
    SDL_GL_SetSwapInterval(0);
    window->m_Display = eglGetCurrentDisplay();
    window->m_Surface = eglGetCurrentSurface(EGL_DRAW);
    EGLint configID = 0;
    EGLint count = 0;
    EGLConfig config = nullptr;
    // The context reports the ID of the config it was made with, and choosing by that ID gives the
    // matching EGLConfig handle. A failure at either step leaves count at 0, which the next check
    // refuses.
    if (window->m_Display != EGL_NO_DISPLAY &&
        eglQueryContext(window->m_Display, window->m_Context, EGL_CONFIG_ID, &configID))
    {
        const EGLint attributes[] = {EGL_CONFIG_ID, configID, EGL_NONE};
        if (!eglChooseConfig(window->m_Display, attributes, &config, 1, &count))
            count = 0;
    }
    if (window->m_Display == EGL_NO_DISPLAY || window->m_Surface == EGL_NO_SURFACE || count < 1)
    {
        error = "The window's GL ES context is not an EGL context with a window surface";
        return nullptr;
    }
    window->m_Config = config;
    // Nothing of the window's stays current: the shell makes its own contexts current.
    eglMakeCurrent(window->m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    return window;
}

// The context goes before its window, and the video subsystem last. The null checks serve the
// half-made windows that Create gives up on.
SDLGLWindow::~SDLGLWindow()
{
    if (m_Context != nullptr)
        SDL_GL_DeleteContext(m_Context);
    if (m_Window != nullptr)
        SDL_DestroyWindow(m_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The handles are lent: the share context is deleted by this window's destructor.
GLWindowDisplay SDLGLWindow::WindowDisplay() const
{
    GLWindowDisplay display;
    display.display = m_Display;
    display.config = m_Config;
    display.shareContext = m_Context;
    return display;
}

// Drawing measures the window in these pixels, while pointer mapping uses SDL_GetWindowSize, the
// units in which SDL reports the mouse.
void SDLGLWindow::DrawableSize(int& width, int& height) const
{
    SDL_GL_GetDrawableSize(m_Window, &width, &height);
}

unsigned SDLGLWindow::WindowID() const
{
    return SDL_GetWindowID(m_Window);
}

void SDLGLWindow::PointerWindowSize(float& width, float& height) const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    width = float(w > 0 ? w : 0);
    height = float(h > 0 ? h : 0);
}

// The fit is worked out from the window's present size, so a resize counts at once, before the
// next frame. With a 1136 x 640 frame in a 1200 x 500 window the picture is 888 wide from x 156,
// and window x 600 becomes 284 in a view 568 wide.
void SDLGLWindow::WindowToView(float windowX, float windowY, float viewWidth, float viewHeight, float& x,
                               float& y) const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    WindowPositionInView(FitPicture(m_PictureW, m_PictureH, w, h), viewWidth, viewHeight, windowX, windowY, x, y);
}

void SDLGLWindow::SetLandscape(bool landscape)
{
    int width = 0, height = 0;
    SDL_GetWindowSize(m_Window, &width, &height);
    // A square window would count as not landscape, so the second test spares it a resize that
    // changes nothing.
    if ((width > height) != landscape && width != height)
        SDL_SetWindowSize(m_Window, height, width);
}

// Works on the caller's current context, because framebuffer names belong to one context and are
// not shared. The framebuffer bindings are not among the state put back, so a caller that goes on
// drawing has to bind its own again.
void SDLGLWindow::PresentFramebuffer(unsigned framebuffer, int width, int height)
{
    const EGLContext context = eglGetCurrentContext();
    if (context == EGL_NO_CONTEXT)
        return;
    // The shell's contexts are current without a surface; the window's surface is bound only while
    // its framebuffer 0 is drawn and swapped.
    const EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
    const EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
    const bool rebind = previousDraw != m_Surface || previousRead != m_Surface;
    // The first binding of a context to a surface sets its viewport and scissor box to the
    // surface's size: the device's own stay as it set them.
    GLint viewport[4] = {}, scissorBox[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    // A refused switch leaves before the picture size or the present count has changed.
    if (rebind && !eglMakeCurrent(m_Display, m_Surface, m_Surface, context))
        return;
    int drawW = 0, drawH = 0;
    DrawableSize(drawW, drawH);
    m_PictureW = width;
    m_PictureH = height;
    {
        // The scissor test would crop both the clear and the blit, so it stays off for the two of
        // them and returns at the closing brace.
        EnableKeeper scissor(GL_SCISSOR_TEST);
        ClearBars(width, height, drawW, drawH);
        if (CurrentContextMajorVersion() >= 3)
            PresentWithBlit(framebuffer, width, height, drawW, drawH);
        else
            PresentWithQuad(framebuffer, width, height, drawW, drawH);
    }
    ReadBackAndSwap(drawW, drawH);
    // The surfaces go back before the viewport and scissor box, so that this switch cannot
    // overwrite the restored values.
    if (rebind)
        eglMakeCurrent(m_Display, previousDraw, previousRead, context);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
}

// Reads before it swaps, because the back buffer's contents are undefined after a swap.
void SDLGLWindow::ReadBackAndSwap(int drawW, int drawH)
{
    if (m_BeforeSwap != nullptr)
    {
        // Four bytes a pixel, so 1136 x 640 takes 2908160 bytes, with the bottom row first. The
        // next read-back overwrites this buffer: a sink has to copy what it wants to keep.
        m_ReadBack.resize(size_t(drawW) * size_t(drawH) * 4u);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, drawW, drawH, GL_RGBA, GL_UNSIGNED_BYTE, m_ReadBack.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        m_BeforeSwap->OnFrame(m_ReadBack.data(), drawW, drawH);
    }
    eglSwapBuffers(m_Display, m_Surface);
    ++m_Presents;
}

// Needs no current context: it borrows the window's own and afterwards makes current again what
// was current before, or nothing. The clear colour and scissor state it changes belong to the
// window's context, so they are not saved.
void SDLGLWindow::ShowSplash(const uint8_t* rgba, int width, int height, bool indicator)
{
    const EGLDisplay previousDisplay = eglGetCurrentDisplay();
    const EGLContext previousContext = eglGetCurrentContext();
    const EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
    const EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
    if (!eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context))
        return;
    int drawW = 0, drawH = 0;
    DrawableSize(drawW, drawH);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawW, drawH);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Without pixels, with an empty size or on ES 2.0 the splash stays black, apart from the
    // indicator.
    if (rgba != nullptr && width > 0 && height > 0 && CurrentContextMajorVersion() >= 3)
    {
        // The image through a framebuffer of its texture, turned upright (its top row comes first).
        GLuint texture = 0, framebuffer = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The pixels are taken as width x height x 4 bytes with no gap between rows.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const PictureRect fit = FitPicture(width, height, drawW, drawH);
        const int bottom = drawH - fit.y - fit.height;
        const bool sameSize = width == fit.width && height == fit.height;
        // The destination's rows run from high to low, which makes the blit flip the image: source
        // row 0, the image's top, lands at the top of the fit.
        if (!fit.Empty())
            glBlitFramebuffer(0, 0, width, height, fit.x, bottom + fit.height, fit.x + fit.width, bottom,
                              GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
    }
    if (indicator)
    {
        // A tenth of the shorter side, at least 2 pixels: 1136 x 640 gives a square of 64 at 536,
        // 288. A scissored clear fills it without a shader, so it works on ES 2.0 too.
        const int side = std::max(2, std::min(drawW, drawH) / 10);
        glEnable(GL_SCISSOR_TEST);
        glScissor((drawW - side) / 2, (drawH - side) / 2, side, side);
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    // The splash reaches the sink and adds to m_Presents as a frame does, but leaves the pointer's
    // picture size alone.
    ReadBackAndSwap(drawW, drawH);
    if (previousContext != EGL_NO_CONTEXT)
        eglMakeCurrent(previousDisplay, previousDraw, previousRead, previousContext);
    else
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// Relies on the caller having turned the scissor test off. A clear obeys the colour mask and takes
// the context's clear colour, so both are read, replaced and put back.
void SDLGLWindow::ClearBars(int width, int height, int drawW, int drawH)
{
    const PictureRect fit = FitPicture(width, height, drawW, drawH);
    if (fit.x == 0 && fit.y == 0 && fit.width == drawW && fit.height == drawH)
        return;
    GLfloat clearColor[4] = {};
    GLboolean colorMask[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    // Both presents bind the frame's framebuffer again before they read it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
}

void SDLGLWindow::PresentWithBlit(unsigned framebuffer, int width, int height, int drawW, int drawH)
{
    const PictureRect fit = FitPicture(width, height, drawW, drawH);
    if (fit.Empty())
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // GL counts rows from the bottom; the fit is centred from the top.
    const int bottom = drawH - fit.y - fit.height;
    // Equal sizes copy pixel for pixel; only a scaled frame is filtered.
    const bool sameSize = width == fit.width && height == fit.height;
    // Source and destination both run upwards, so the frame is not flipped. For 1136 x 640 in 1400
    // x 800, bottom is 800 - 5 - 789 = 6. A blit ignores the colour mask, which is why none is set
    // here.
    glBlitFramebuffer(0, 0, width, height, fit.x, bottom, fit.x + fit.width, bottom + fit.height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
}

// ES 2.0 has no framebuffer blit: the frame is copied into a texture and drawn as a quad over the
// window, with every piece of state the draw touches put back afterwards.
void SDLGLWindow::PresentWithQuad(unsigned framebuffer, int width, int height, int drawW, int drawH)
{
    const PictureRect fit = FitPicture(width, height, drawW, drawH);
    if (fit.Empty())
        return;
    GLint program = 0, activeTexture = 0, texture = 0, arrayBuffer = 0, viewport[4] = {};
    GLint attribEnabled = 0, attribSize = 0, attribType = 0, attribNormalized = 0, attribStride = 0,
          attribBuffer = 0;
    GLvoid* attribPointer = nullptr;
    GLboolean colorMask[4] = {};
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    // The 2D texture binding belongs to the active unit, so unit 0 is selected before its binding
    // is read, and after the caller's unit has been noted.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &attribEnabled);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_SIZE, &attribSize);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_TYPE, &attribType);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &attribNormalized);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &attribStride);
    // An attribute remembers the buffer that was bound when its pointer was set. That can differ
    // from the current array buffer, so both are kept.
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &attribBuffer);
    glGetVertexAttribPointerv(0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &attribPointer);
    {
        // Any of these could drop or alter the quad's pixels; they return when the block ends.
        EnableKeeper blend(GL_BLEND), depth(GL_DEPTH_TEST), cull(GL_CULL_FACE), stencil(GL_STENCIL_TEST),
            dither(GL_DITHER);
        if (m_CopyTexture == 0)
            glGenTextures(1, &m_CopyTexture);
        glBindTexture(GL_TEXTURE_2D, m_CopyTexture);
        // The texture copy reads from the bound framebuffer, which ClearBars may have left at 0.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // The sizes start at 0 and an empty fit has already returned, so the first frame comes
        // through here and sets the filters. ES 2.0 needs clamped edges and no mipmaps to sample
        // sizes that are not powers of two. Later frames of the same size reuse the storage.
        if (m_CopyW != width || m_CopyH != height)
        {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, width, height, 0);
            m_CopyW = width;
            m_CopyH = height;
        }
        else
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
        if (m_QuadProgram == 0)
        {
            // Corner -1, -1 samples 0, 0 and corner 1, 1 samples 1, 1; texture and window both
            // count rows from the bottom, so nothing is flipped.
            const GLuint vertex = CompileShader(GL_VERTEX_SHADER, "attribute vec2 p; varying vec2 uv;"
                                                                  "void main(){uv=p*0.5+0.5;gl_Position=vec4(p,0.0,1.0);}");
            const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, "precision mediump float; varying vec2 uv;"
                                                                      "uniform sampler2D t;"
                                                                      "void main(){gl_FragColor=texture2D(t,uv);}");
            m_QuadProgram = glCreateProgram();
            glAttachShader(m_QuadProgram, vertex);
            glAttachShader(m_QuadProgram, fragment);
            // Takes effect only at linking, so it comes first. Location 0 is the attribute whose
            // state was saved above.
            glBindAttribLocation(m_QuadProgram, 0, "p");
            glLinkProgram(m_QuadProgram);
            // An attached shader is only marked here and goes when the program does.
            glDeleteShader(vertex);
            glDeleteShader(fragment);
        }
        static const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glUseProgram(m_QuadProgram);
        glUniform1i(glGetUniformLocation(m_QuadProgram, "t"), 0);
        // With no buffer bound, the attribute pointer is an address in client memory, read when
        // the draw is made.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
        // The corners span the whole of clip space, and the viewport alone places the quad in the
        // fit.
        glViewport(fit.x, drawH - fit.y - fit.height, fit.width, fit.height);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // Setting the pointer records the buffer bound at that moment, so the attribute's own buffer
    // is bound first and the caller's array buffer afterwards.
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(attribBuffer));
    glVertexAttribPointer(0, attribSize, GLenum(attribType), GLboolean(attribNormalized), attribStride, attribPointer);
    if (!attribEnabled)
        glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
    // Unit 0 is still active here, so its texture goes back before the caller's unit is selected.
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glActiveTexture(GLenum(activeTexture));
    glUseProgram(GLuint(program));
}
