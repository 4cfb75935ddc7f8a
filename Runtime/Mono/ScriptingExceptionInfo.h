#pragma once
// A managed exception as log text: message, stack traces, and the source file and line of the
// first frame inside the project.

#include <string>

#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptingExceptionInfo
{
    std::string message;
    std::string processedStackTrace;
    std::string stackTrace;
    int errorNumber = 0;
    std::string file;
    int line = -1;
};

void ExtractExceptionInfo(MonoObject* exception, ScriptingExceptionInfo& info);
