// CorvaEngine.Debug and CorvaEngine.CorvaLogWriter: script text into the engine log and console.
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
// The three values share the 0x4000 bit and differ in one further bit: 0x400, 0x200 or 0x100.
constexpr int kLogModeFlags = 0x4400;
constexpr int kWarningModeFlags = 0x4200;
constexpr int kErrorModeFlags = 0x4100;

// Still registered, because a script calling an unregistered internal call gets a
// MissingMethodException. The pointers are never read, so they stay void*.
void Debug_INTERNAL_CALL_DrawLine(void*, void*, void*, float, bool)
{
    // No lines are drawn in the player.
}

void Debug_Internal_Log(int level, MonoString* message, MonoObject* context)
{
    // Level 0 is a log and 1 a warning; every other value, negative ones included, is reported as
    // an error.
    const int modeFlags = level == 0 ? kLogModeFlags : level == 1 ? kWarningModeFlags : kErrorModeFlags;
    // The text is the message itself, never a format.
    const std::string text = ScriptingStringToStd(message);
    // Without a context object the instance ID passed on is 0.
    LogEngineMessage(text, 0, "CorvaEngineDebug", 49, modeFlags, context ? ScriptingObjectGetInstanceID(context) : 0,
                     0);
}

void CorvaLogWriter_WriteStringToCorvaLog(MonoString* text)
{
    if (!text)
        return;
    // The text is an argument to "%s", so a percent sign in it is printed as it stands.
    PrintfToConsole("%s", ScriptingStringToStd(text).c_str());
}

const InternalCallEntry kDebugCalls[] = {
    {"CorvaEngine.Debug::INTERNAL_CALL_DrawLine", (const void*)&Debug_INTERNAL_CALL_DrawLine},
    {"CorvaEngine.Debug::Internal_Log", (const void*)&Debug_Internal_Log},
    {"CorvaEngine.CorvaLogWriter::WriteStringToCorvaLog", (const void*)&CorvaLogWriter_WriteStringToCorvaLog},
};
} // namespace

void AddDebugBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kDebugCalls));
}
