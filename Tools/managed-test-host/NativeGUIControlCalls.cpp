// The GUI control tests' key presses, pushed into SDL's queue as the window system sends them.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>
#include <SDL.h>

#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
// An SDL key by its SDL name, down or up, followed by the text event SDL queues behind a printable
// key when text is not null; RouteSDLEvents hands them on. False for a name SDL does not know.
int PushSDLKey(MonoString* name, int down, MonoString* text)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    char* utf8 = mono_string_to_utf8(name);
    const SDL_Keycode key = utf8 ? SDL_GetKeyFromName(utf8) : SDLK_UNKNOWN;
    mono_free(utf8);
    if (key == SDLK_UNKNOWN)
        return 0;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    if (SDL_PushEvent(&event) != 1)
        return 0;
    if (!text)
        return 1;
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    char* utf8Text = mono_string_to_utf8(text);
    SDL_strlcpy(typed.text.text, utf8Text ? utf8Text : "", sizeof typed.text.text);
    mono_free(utf8Text);
    return SDL_PushEvent(&typed) == 1 ? 1 : 0;
}

const InternalCallEntry kNativeGUIControlCalls[] = {
    {"CorvaTests.Native::PushSDLKey", (const void*)&PushSDLKey},
};
} // namespace

void AddNativeGUIControlCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativeGUIControlCalls));
}
