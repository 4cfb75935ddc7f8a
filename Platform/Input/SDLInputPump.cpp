/*
 * Takes events off SDL's queue one at a time and offers each to the attached backends in a fixed
 * order, stopping at the first that claims it.
 */
#include "Platform/Input/SDLInputPump.h"

#include <SDL.h>

#include "Platform/Input/SDLGameControllerSource.h"
#include "Platform/Input/SDLKeyTranslator.h"
#include "Platform/Input/SDLTouchTranslator.h"

int SDLInputPump::Pump()
{
    int count = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        ++count;
        // Handled before the next poll, so the text event behind a key press is still queued when
        // the key translator peeks for it.
        HandleEvent(event);
    }
    return count;
}

bool SDLInputPump::HandleEvent(const SDL_Event& event)
{
    if (m_Touches && m_Touches->HandleEvent(event))
        return true;
    // Claims presses of every controller button, although the source acts on START alone.
    if (m_Controllers && event.type == SDL_CONTROLLERBUTTONDOWN)
    {
        m_Controllers->HandleEvent(event);
        return true;
    }
    if (m_Keys && m_Keys->HandleEvent(event))
        return true;
    if (m_TextHandler && event.type == SDL_TEXTINPUT)
    {
        m_TextHandler(std::string(event.text.text), m_TextUserData);
        return true;
    }
    return false;
}
