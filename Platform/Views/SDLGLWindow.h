#pragma once
// The real backend's window: an SDL2 window with a GL ES context of its own, on whose EGL display
// and in whose share group the shell makes its contexts. Presenting blits the shell's system
// framebuffer into the window's framebuffer 0 (scaled to the window's drawable) and swaps; the swap
// interval is 0, so pacing stays with the host's clock and never waits on the monitor.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Graphics/GLDrawableLayer.h"
#include "Platform/Views/WindowShape.h"
#include "Platform/Views/WindowSplash.h"

struct SDL_Window;

class SDLGLWindow : public GLWindowPresenter, public WindowShape, public WindowSplash
{
public:
    // Null, with `error` saying what SDL or EGL refused, when no window with a GL ES context can be
    // made (no video driver, no EGL display behind it).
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

    // Not owned; null: none. Receives the window's framebuffer 0, read back after each present's
    // blit and before its swap (tests, screenshots).
    void SetBeforeSwapSink(GLFrameSink* sink) { m_BeforeSwap = sink; }

private:
    SDLGLWindow() = default;
    void PresentWithBlit(unsigned framebuffer, int width, int height, int drawW, int drawH);
    void PresentWithQuad(unsigned framebuffer, int width, int height, int drawW, int drawH);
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
    // The ES 2.0 present's copy of the frame and the program drawing it, made on first use.
    unsigned m_CopyTexture = 0;
    int m_CopyW = 0, m_CopyH = 0;
    unsigned m_QuadProgram = 0;
};
