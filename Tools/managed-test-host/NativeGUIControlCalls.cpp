// The GUI control tests' key presses, pushed into SDL's queue as the window system sends them, and
// the records Graphics.DrawTexture receives, noted while a capture runs.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>
#include <SDL.h>

#include <cstdio>
#include <string>

#include "Runtime/IMGUI/DrawTextureArguments.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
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

// One record a line: "screen x y w h | texture ID | source x y w h | borders l r t b | colour r g b a |
// material ID" (0 for no texture or material; numbers as %g prints them).
std::string g_TextureDraws;

int InstanceIDOf(MonoObject* object)
{
    return object ? InstanceIDFromScriptingObject(object) : 0;
}

void NoteTextureDraw(const DrawTextureArguments& a)
{
    char line[400];
    std::snprintf(line, sizeof line, "screen %g %g %g %g | texture %d | source %g %g %g %g | borders %d %d %d %d | colour %d %d %d %d | material %d\n",
                  a.screenRect.x, a.screenRect.y, a.screenRect.width, a.screenRect.height, InstanceIDOf(a.texture), a.sourceRect.x,
                  a.sourceRect.y, a.sourceRect.width, a.sourceRect.height, a.leftBorder, a.rightBorder, a.topBorder, a.bottomBorder,
                  a.color.r, a.color.g, a.color.b, a.color.a, InstanceIDOf(a.material));
    g_TextureDraws += line;
}

void BeginTextureDrawCapture()
{
    g_TextureDraws.clear();
    SetDrawTextureObserver(&NoteTextureDraw);
}

// The records noted since the capture began; the capture ends.
MonoString* TakeTextureDraws()
{
    SetDrawTextureObserver(nullptr);
    MonoString* lines = CreateScriptingStringFromStd(g_TextureDraws);
    g_TextureDraws.clear();
    return lines;
}

const InternalCallEntry kNativeGUIControlCalls[] = {
    {"CorvaTests.Native::BeginTextureDrawCapture", (const void*)&BeginTextureDrawCapture},
    {"CorvaTests.Native::TakeTextureDraws", (const void*)&TakeTextureDraws},
    {"CorvaTests.Native::PushSDLKey", (const void*)&PushSDLKey},
};
} // namespace

void AddNativeGUIControlCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativeGUIControlCalls));
}
