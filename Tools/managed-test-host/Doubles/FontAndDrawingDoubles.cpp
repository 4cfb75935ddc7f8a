// Recording doubles of the texture-drawing calls, for the managed overloads and forwarders above
// them: each call is written down with its arguments as the native side gets them.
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
