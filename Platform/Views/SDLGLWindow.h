#pragma once
// The real backend's window: an SDL2 window with a GL ES context of its own, on whose EGL display
// and in whose share group the shell makes its contexts. Presenting blits the shell's system
// framebuffer into the window's framebuffer 0 and swaps: the whole frame, scaled to fit the window's
// drawable, with black bars on the axis it does not fill (see PictureFit.h); the swap interval is 0,
// so pacing stays with the host's clock and never waits on the monitor. The window's pointer
// positions map through the same fit to the game view's points.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Graphics/GLDrawableLayer.h"
#include "Platform/Input/WindowPointer.h"
#include "Platform/Views/WindowShape.h"
#include "Platform/Views/WindowSplash.h"

struct SDL_Window;

class SDLGLWindow : public GLWindowPresenter, public WindowShape, public WindowSplash, public WindowPointer
{
public:
    // Null, with `error` saying what SDL or EGL refused, when no window with a GL ES context can be
    // made (no video driver, no EGL display behind it). A size larger than the screen's usable area
    // opens at the largest size of the same shape that fits it.
    static std::unique_ptr<SDLGLWindow> Create(const std::string& title, int widthPixels, int heightPixels,
                                               std::string& error);
    ~SDLGLWindow();
    SDLGLWindow(const SDLGLWindow&) = delete;
    SDLGLWindow& operator=(const SDLGLWindow&) = delete;

    GLWindowDisplay WindowDisplay() const override;
    void PresentFramebuffer(unsigned framebuffer, int width, int height) override;
    // Drawn with the window's own context, which is current only while it draws.
    void ShowSplash(const uint8_t* rgba, int width, int height, bool indicator) override;

    // The window's drawable in pixels.
    void DrawableSize(int& width, int& height) const;
    // Swaps width and height when the wanted orientation (landscape or not) differs from the
    // window's shape.
    void SetLandscape(bool landscape) override;
    unsigned WindowID() const;
    int PresentCount() const { return m_Presents; }

    // The pointer through the fit of the last frame presented (before the first, of the size the
    // window was asked for).
    uint32_t PointerWindowID() const override { return WindowID(); }
    void WindowToView(float windowX, float windowY, float viewWidth, float viewHeight, float& x,
                      float& y) const override;
    void PointerWindowSize(float& width, float& height) const override;

    // Not owned; null: none. Receives the window's framebuffer 0, read back after each present's
    // blit and before its swap (tests, screenshots).
    void SetBeforeSwapSink(GLFrameSink* sink) { m_BeforeSwap = sink; }

private:
    SDLGLWindow() = default;
    void PresentWithBlit(unsigned framebuffer, int width, int height, int drawW, int drawH);
    void PresentWithQuad(unsigned framebuffer, int width, int height, int drawW, int drawH);
    // Black over the whole drawable when the frame's fit leaves bars.
    static void ClearBars(int width, int height, int drawW, int drawH);
    void ReadBackAndSwap(int drawW, int drawH);

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    void* m_Display = nullptr;
    void* m_Surface = nullptr;
    void* m_Config = nullptr;
    GLFrameSink* m_BeforeSwap = nullptr;
    // The before-swap sink's read-back, kept from present to present.
    std::vector<uint8_t> m_ReadBack;
    int m_Presents = 0;
    // The picture the pointer is mapped through: the last presented frame's size.
    int m_PictureW = 0, m_PictureH = 0;
    // The ES 2.0 present's copy of the frame and the program drawing it, made on first use.
    unsigned m_CopyTexture = 0;
    int m_CopyW = 0, m_CopyH = 0;
    unsigned m_QuadProgram = 0;
};
