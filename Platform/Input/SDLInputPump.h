#pragma once
// Drains SDL's event queue once per run-loop turn and hands each input event to the backend that
// reads it: fingers and the mouse to the touch translator, controller buttons to the controller
// source, keys and the wheel to the key translator, typed text to the text handler (a key press
// reads the text behind it first). Events no backend reads are dropped.

#include <string>

class SDLKeyTranslator;
class SDLTouchTranslator;
class SDLGameControllerSource;
union SDL_Event;

class SDLInputPump
{
public:
    using TextHandler = void (*)(const std::string& utf8, void* userData);

    void SetTouchTranslator(SDLTouchTranslator* translator) { m_Touches = translator; }
    void SetGameControllers(SDLGameControllerSource* controllers) { m_Controllers = controllers; }
    void SetKeyTranslator(SDLKeyTranslator* keys) { m_Keys = keys; }
    void SetTextHandler(TextHandler handler, void* userData)
    {
        m_TextHandler = handler;
        m_TextUserData = userData;
    }

    // Returns the number of events taken from the queue.
    int Pump();
    // One event another drain took from the queue (the window's pump); false when no backend reads it.
    bool HandleEvent(const SDL_Event& event);

private:
    SDLTouchTranslator* m_Touches = nullptr;
    SDLGameControllerSource* m_Controllers = nullptr;
    SDLKeyTranslator* m_Keys = nullptr;
    TextHandler m_TextHandler = nullptr;
    void* m_TextUserData = nullptr;
};
