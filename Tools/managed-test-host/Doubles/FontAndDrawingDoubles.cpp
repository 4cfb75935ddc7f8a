// Recording doubles of the font and texture-drawing calls, for the managed overloads and
// forwarders above them: each call is written down with its arguments as the native side gets
// them. The font's double has every glyph, at the size and style asked.
#include <mono/metadata/object.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/IMGUI/DrawTextureArguments.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/Doubles/RecordedDoubleCalls.h"
#include "Tools/managed-test-host/ScriptedDoubles.h"

namespace
{
std::vector<std::string> g_Calls;
DrawTextureArguments g_LastDraw = {};
bool g_HasDraw = false;
// The draw record's references, held so that the collector neither frees nor loses them.
unsigned g_DrawHandles[2] = {0, 0};

std::string Text(MonoString* text)
{
    return text ? ScriptingStringToStd(text) : std::string("null");
}

std::string Text(unsigned short c)
{
    char text[16];
    std::snprintf(text, sizeof(text), "U+%04X", (unsigned)c);
    return text;
}

void CreateFont(MonoObject*, MonoString* name)
{
    g_Calls.push_back("Font.Internal_CreateFont(" + Text(name) + ")");
}

void RequestCharactersInTexture(MonoObject*, MonoString* characters, int size, int style)
{
    g_Calls.push_back("Font.RequestCharactersInTexture(" + Text(characters) + ", " + std::to_string(size) + ", " +
                      std::to_string(style) + ")");
}

// The managed record's fields this double writes; their layout is the managed one.
struct CharacterInfoFields
{
    int index;
    float uv[4];
    float vert[4];
    float width;
    int size;
    int style;
    unsigned char flipped;
};
static_assert(sizeof(CharacterInfoFields) == 52);

int GetCharacterInfo(MonoObject*, unsigned short ch, CharacterInfoFields* info, int size, int style)
{
    g_Calls.push_back("Font.GetCharacterInfo(" + Text(ch) + ", " + std::to_string(size) + ", " + std::to_string(style) +
                      ")");
    *info = CharacterInfoFields{};
    info->index = ch;
    info->size = size;
    info->style = style;
    return 1;
}

void DrawTexture(const DrawTextureArguments* arguments)
{
    g_Calls.push_back("Graphics.DrawTexture");
    for (unsigned& handle : g_DrawHandles)
        if (handle)
            ScriptingGCHandleFree(handle);
    g_LastDraw = *arguments;
    g_DrawHandles[0] = arguments->texture ? ScriptingGCHandleNew(arguments->texture) : 0;
    g_DrawHandles[1] = arguments->material ? ScriptingGCHandleNew(arguments->material) : 0;
    g_HasDraw = true;
}

const InternalCallEntry kFontAndDrawingDoubles[] = {
    {"CorvaEngine.Font::Internal_CreateFont", (const void*)&CreateFont},
    {"CorvaEngine.Font::RequestCharactersInTexture", (const void*)&RequestCharactersInTexture},
    {"CorvaEngine.Font::GetCharacterInfo", (const void*)&GetCharacterInfo},
    {"CorvaEngine.Graphics::DrawTexture", (const void*)&DrawTexture},
};

struct AddFontAndDrawingDoubles
{
    AddFontAndDrawingDoubles() { AddScriptedDoubleTable(MakeInternalCallTable(kFontAndDrawingDoubles)); }
} g_AddFontAndDrawingDoubles;
} // namespace

std::vector<std::string> TakeRecordedDoubleCalls()
{
    std::vector<std::string> calls;
    calls.swap(g_Calls);
    return calls;
}

bool LastRecordedDrawTexture(DrawTextureArguments& arguments)
{
    if (!g_HasDraw)
        return false;
    arguments = g_LastDraw;
    // Where the collector has moved them since.
    arguments.texture = g_DrawHandles[0] ? ScriptingGCHandleGetTarget(g_DrawHandles[0]) : nullptr;
    arguments.material = g_DrawHandles[1] ? ScriptingGCHandleGetTarget(g_DrawHandles[1]) : nullptr;
    return true;
}
