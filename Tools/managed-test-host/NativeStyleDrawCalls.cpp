// The style-draw capture of the GUI tests: between BeginStyleDrawCapture and TakeStyleDraws every
// style draw of the repaints is noted as one line "x,y,width,height|text|hover active on focus"
// (the rectangle in screen pixels, the flags as 0 or 1), in the order the draws were asked for.
// BeginStyleLookCapture notes the same lines with "|font style r g b a" after them: the style's
// font style and the GUI's content colour at the draw.
#include <cstdio>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleDrawObserver.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
std::vector<uint16_t> g_Draws;
bool g_WithLooks = false;

void AppendASCII(const char* text)
{
    for (; *text; ++text)
        g_Draws.push_back((uint16_t)(unsigned char)*text);
}

void Note(const GUIStyle& style, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
          bool hasKeyboardFocus)
{
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%g,%g,%g,%g|", rect.x, rect.y, rect.width, rect.height);
    AppendASCII(numbers);
    const uint16_t* text = content.text.GetText();
    if (text)
        g_Draws.insert(g_Draws.end(), text, text + content.text.GetLength());
    std::snprintf(numbers, sizeof numbers, "|%d %d %d %d", isHover ? 1 : 0, isActive ? 1 : 0, on ? 1 : 0,
                  hasKeyboardFocus ? 1 : 0);
    AppendASCII(numbers);
    if (g_WithLooks)
    {
        const ColorRGBAf& colour = GetGUIState().contentColor;
        std::snprintf(numbers, sizeof numbers, "|%d %g %g %g %g", (int)style.m_FontStyle, colour.r, colour.g, colour.b,
                      colour.a);
        AppendASCII(numbers);
    }
    AppendASCII("\n");
}

void BeginStyleDrawCapture()
{
    g_Draws.clear();
    g_WithLooks = false;
    SetGUIStyleDrawObserver(&Note);
}

void BeginStyleLookCapture()
{
    BeginStyleDrawCapture();
    g_WithLooks = true;
}

// The lines noted since the capture began; the capture ends.
MonoString* TakeStyleDraws()
{
    SetGUIStyleDrawObserver(nullptr);
    g_WithLooks = false;
    MonoString* lines = mono_string_new_utf16(mono_domain_get(), (const mono_unichar2*)g_Draws.data(), (int32_t)g_Draws.size());
    g_Draws.clear();
    return lines;
}

const InternalCallEntry kNativeStyleDrawCalls[] = {
    {"CorvaTests.Native::BeginStyleDrawCapture", (const void*)&BeginStyleDrawCapture},
    {"CorvaTests.Native::BeginStyleLookCapture", (const void*)&BeginStyleLookCapture},
    {"CorvaTests.Native::TakeStyleDraws", (const void*)&TakeStyleDraws},
};
} // namespace

void AddNativeStyleDrawCalls() { AddInternalCallTable(MakeInternalCallTable(kNativeStyleDrawCalls)); }
