#pragma once
// The window's events as the application's: focus lost and gained give resign and become active,
// minimise and restore give background and foreground, closing gives resign then terminate and
// ends the loop, a resize gives the layout listener's layoutSubviews.

#include "Platform/AppHost/AppHostEventPump.h"

class SDLGLWindow;
class WindowLayoutListener;
union SDL_Event;

class SDLEventPump : public AppHostEventPump
{
public:
    explicit SDLEventPump(SDLGLWindow& window) : m_Window(window) {}
    void PumpEvents(Application& application) override;

    // Not owned; null: none.
    void SetLayoutListener(WindowLayoutListener* listener) { m_Layout = listener; }
    // Every event that is not the window's own (input: fingers, the mouse, keys, controllers) goes
    // on to the forwarder, so that one drain of SDL's queue serves the window and the input alike.
    using EventForwarder = void (*)(const SDL_Event& event, void* userData);
    void SetEventForwarder(EventForwarder forwarder, void* userData)
    {
        m_Forwarder = forwarder;
        m_ForwarderData = userData;
    }

private:
    SDLGLWindow& m_Window;
    WindowLayoutListener* m_Layout = nullptr;
    EventForwarder m_Forwarder = nullptr;
    void* m_ForwarderData = nullptr;
    // The host activates the application after launch; repeated focus events change nothing.
    bool m_Active = true;
    bool m_Minimised = false;
    bool m_Ended = false;
};
