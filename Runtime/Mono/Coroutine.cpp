#include "Runtime/Mono/Coroutine.h"

#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"

bool Coroutine::InvokeMoveNext(ScriptingInvocationNoArgs& invocation, MonoObject** exception)
{
    MonoObject* result = invocation.InvokeWithException(exception);
    if (*exception)
        return false;
    return ScriptingInvokeResultIsTrue(invocation.method, result);
}
