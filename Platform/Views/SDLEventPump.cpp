/*
 * Drains SDL's queue and turns the window's focus, minimise, restore, size and close events into
 * calls on the application and the layout listener. Flags for active and minimised remember what
 * the application was last told, so a repeated event causes no second call. Ending is final: once
 * a close or quit is handled, no later call polls again.
 */
#include "Platform/Views/SDLEventPump.h"

#include <SDL2/SDL.h>

#include "Platform/AppHost/Application.h"
#include "Platform/Views/SDLGLWindow.h"
#include "Platform/Views/WindowLayoutListener.h"

void SDLEventPump::PumpEvents(Application& application)
{
    SDL_Event event;
    while (!m_Ended && SDL_PollEvent(&event))
    {
        bool close = event.type == SDL_QUIT;
        // Neither quit nor a window event, even one of another window, reaches the forwarder.
        if (event.type != SDL_WINDOWEVENT && !close && m_Forwarder != nullptr)
            m_Forwarder(event, m_ForwarderData);
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == m_Window.WindowID())
        {
            switch (event.window.event)
            {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (!m_Active)
                    application.Activate();
                m_Active = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (m_Active)
                    application.Resign();
                m_Active = false;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                if (!m_Minimised)
                    application.EnterBackground();
                m_Minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
                // Restore also ends a maximised state: only a minimised window comes back to the
                // foreground.
                if (m_Minimised)
                    application.EnterForeground();
                m_Minimised = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (m_Layout != nullptr)
                    m_Layout->LayoutSubviews(event.window.data1, event.window.data2);
                break;
            case SDL_WINDOWEVENT_CLOSE:
                close = true;
                break;
            default:
                break;
            }
        }
        if (close)
        {
            m_Ended = true;
            // An application that already resigned on losing focus is not told again; m_Ended
            // leaves the events still queued unread.
            if (m_Active)
                application.Resign();
            application.Terminate();
            application.RequestStop();
        }
    }
}
