#pragma once
// The window's events as the application's: focus lost and gained give resign and become active,
// minimise and restore give background and foreground, closing gives resign then terminate and
// ends the loop, a resize gives the layout listener's layoutSubviews.

#include "Platform/AppHost/AppHostEventPump.h"

class SDLGLWindow;
class WindowLayoutListener;

class SDLEventPump : public AppHostEventPump
{
public:
    explicit SDLEventPump(SDLGLWindow& window) : m_Window(window) {}
    void PumpEvents(Application& application) override;

    // Not owned; null: none.
    void SetLayoutListener(WindowLayoutListener* listener) { m_Layout = listener; }

private:
    SDLGLWindow& m_Window;
    WindowLayoutListener* m_Layout = nullptr;
    // The host activates the application after launch; repeated focus events change nothing.
    bool m_Active = true;
    bool m_Minimised = false;
    bool m_Ended = false;
};
