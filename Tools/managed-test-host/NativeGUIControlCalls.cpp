// The GUI control tests' view of the native style drawing (while a capture runs, every style draw
// is noted with the rectangle the control asked for, its text and the four look flags, in order),
// and key presses pushed into SDL's queue as the window system sends them.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
// One draw as "x y width height 'text' HAOF", each flag's letter when set and '.' when not
// (hover, active, on, keyboard focus); the numbers as %g prints them.
std::vector<std::u16string> g_Draws;

void NoteDraw(const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    char head[160];
    std::snprintf(head, sizeof head, "%g %g %g %g '", rect.x, rect.y, rect.width, rect.height);
    std::u16string line(head, head + std::char_traits<char>::length(head));
    if (content.text.GetText())
        line.append(reinterpret_cast<const char16_t*>(content.text.GetText()), size_t(content.text.GetLength()));
    line += u"' ";
    line += isHover ? u'H' : u'.';
    line += isActive ? u'A' : u'.';
    line += on ? u'O' : u'.';
    line += hasKeyboardFocus ? u'F' : u'.';
    g_Draws.push_back(std::move(line));
}

void BeginStyleDrawCapture()
{
    g_Draws.clear();
    SetGUIStyleDrawObserver(&NoteDraw);
}

void EndStyleDrawCapture()
{
    SetGUIStyleDrawObserver(nullptr);
    g_Draws.clear();
}

// The draws noted since the capture began or the last take, which empties the list.
MonoArray* TakeStyleDraws()
{
    MonoArray* lines = ScriptingArrayNew(mono_get_string_class(), int(g_Draws.size()));
    for (size_t i = 0; i < g_Draws.size(); ++i)
    {
        MonoString* line = mono_string_new_utf16(mono_domain_get(), reinterpret_cast<const mono_unichar2*>(g_Draws[i].data()),
                                                 int32_t(g_Draws[i].size()));
        mono_array_setref(lines, uintptr_t(i), line);
    }
    g_Draws.clear();
    return lines;
}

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
    {"CorvaTests.Native::BeginStyleDrawCapture", (const void*)&BeginStyleDrawCapture},
    {"CorvaTests.Native::EndStyleDrawCapture", (const void*)&EndStyleDrawCapture},
    {"CorvaTests.Native::TakeStyleDraws", (const void*)&TakeStyleDraws},
};
} // namespace

void AddNativeGUIControlCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativeGUIControlCalls));
}
