#pragma once
// Drives managed enumerators (coroutines).

#include "Runtime/Mono/ScriptingTypes.h"

class ScriptingInvocationNoArgs;

class Coroutine
{
public:
    // True only when the call threw nothing and the enumerator answered true.
    static bool InvokeMoveNext(ScriptingInvocationNoArgs& invocation, MonoObject** exception);
};
