/*
 * Keeps one handler and owner pair for typed text, which taking replaces, a matching release
 * clears and delivery calls.
 */
#include "Classes/EnginePlatform/TextInputFocus.h"

#include <SDL.h>

namespace
{
TextFocusHandler g_Handler = nullptr;
void* g_Owner = nullptr;
} // namespace

void TakeTextInputFocus(TextFocusHandler handler, void* owner)
{
    g_Handler = handler;
    // A null handler stores no owner, so HoldsTextInputFocus cannot name a holder that delivery
    // would skip.
    g_Owner = handler ? owner : nullptr;
    SDL_StartTextInput();
}

void ReleaseTextInputFocus(const void* owner)
{
    if (owner == nullptr || owner != g_Owner)
        return;
    g_Handler = nullptr;
    g_Owner = nullptr;
}

bool HoldsTextInputFocus(const void* owner)
{
    return owner != nullptr && owner == g_Owner;
}

bool TextInputFocusHeld()
{
    return g_Handler != nullptr;
}

bool DeliverTextToFocus(const std::string& utf8)
{
    if (!g_Handler)
        return false;
    g_Handler(utf8, g_Owner);
    return true;
}
