#pragma once
// SDL's key and wheel events as platform key events: the SDL key becomes the engine's key code,
// SDL's modifier state the GUI's modifier bits, and a key press takes the character of the text
// event SDL queued right behind it (which stays in the queue for the text handler).

#include "Platform/Input/PlatformKey.h"

union SDL_Event;

class SDLKeyTranslator
{
public:
    using Handler = void (*)(const PlatformKeyEvent& event, void* userData);

    SDLKeyTranslator(Handler handler, void* userData) : m_Handler(handler), m_UserData(userData) {}

    // True when the event was a key or wheel event this translator delivered.
    bool HandleEvent(const SDL_Event& event);

    // The engine's key code of an SDL key, 0 when the engine has none.
    static int EngineKeyCode(int sdlKey);

private:
    Handler m_Handler;
    void* m_UserData;
};
