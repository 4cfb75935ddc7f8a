// The test calls of the font, gizmo, gradient and texture-drawing topic: what the recording
// doubles were asked, the last draw record, the font's texture-rebuilt callback called by name as
// the font system calls it, and how many native gradients the managed ones hold.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

#include "Runtime/IMGUI/DrawTextureArguments.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/GradientBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Tools/managed-test-host/Doubles/RecordedDoubleCalls.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
MonoArray* TakeDoubleCalls()
{
    const std::vector<std::string> calls = TakeRecordedDoubleCalls();
    MonoArray* lines = ScriptingArrayNew(mono_get_string_class(), (int)calls.size());
    for (size_t i = 0; i < calls.size(); ++i)
        ScriptingArraySetObject(lines, (int)i, (MonoObject*)CreateScriptingStringFromStd(calls[i]));
    return lines;
}

int LastDrawTexture(DrawTextureArguments* arguments)
{
    return LastRecordedDrawTexture(*arguments) ? 1 : 0;
}

// The engine's method cache entry on this font; false when the cache has none.
int InvokeFontTextureRebuilt(MonoObject* font)
{
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    ScriptingMethod* method = scripting ? scripting->GetCommonClasses().fontInvokeFontTextureRebuildCallback : nullptr;
    if (!method)
        return 0;
    ScriptingInvocation invocation(method);
    invocation.object = font;
    invocation.Invoke();
    return 1;
}

int LiveGradientCount()
{
    return GetLiveScriptGradientCount();
}

const InternalCallEntry kNativeGraphicsCalls[] = {
    {"CorvaTests.Native::TakeDoubleCalls", (const void*)&TakeDoubleCalls},
    {"CorvaTests.Native::LastDrawTexture", (const void*)&LastDrawTexture},
    {"CorvaTests.Native::InvokeFontTextureRebuilt", (const void*)&InvokeFontTextureRebuilt},
    {"CorvaTests.Native::LiveGradientCount", (const void*)&LiveGradientCount},
};
} // namespace

void AddNativeGraphicsCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kNativeGraphicsCalls));
}
