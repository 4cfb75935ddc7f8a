/*
 * Turns a managed exception into plain strings by invoking a managed helper that fills two string
 * references, then derives the file and line from the processed trace. It needs an attached
 * scripting thread. The early returns leave the caller's record as it was, so callers should pass
 * a fresh one.
 */
#include "Runtime/Mono/ScriptingExceptionInfo.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/SourceLocation.h"

void ExtractExceptionInfo(MonoObject* exception, ScriptingExceptionInfo& info)
{
    MonoManager* manager = GetMonoManagerIfExists();
    ScriptingMethod* extract =
        manager ? manager->GetCommonClasses().extractStringFromExceptionInternal : nullptr;
    if (!extract || !exception)
        return;
    if (!IsScriptingThreadAttached())
    {
        LogThreadNotAttached();
        return;
    }
    MonoString* message = nullptr;
    MonoString* stackTrace = nullptr;
    // Out parameters are passed as the address of a native reference slot, while the exception, an
    // ordinary reference argument, is passed directly.
    void* arguments[3] = {exception, &message, &stackTrace};
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(extract->monoMethod, nullptr, arguments, &thrown);
    if (thrown)
    {
        ErrorString(std::string("Couldn't extract exception string from exception (another exception of class '") +
                    mono_class_get_name(mono_object_get_class(thrown)) +
                    "' was thrown while processing the stack trace)");
        return;
    }
    info.message = ScriptingStringToStd(message);
    info.stackTrace = ScriptingStringToStd(stackTrace);
    info.processedStackTrace.clear();
    info.file.clear();
    // -1 means that no line is known; it stays when there is no stack trace to search.
    info.line = -1;
    info.errorNumber = 0;
    if (!info.stackTrace.empty())
    {
        manager->PostprocessStacktrace(info.stackTrace.c_str(), info.processedStackTrace);
        ExtractSourceLocation(info.processedStackTrace, info.line, info.file);
    }
}
