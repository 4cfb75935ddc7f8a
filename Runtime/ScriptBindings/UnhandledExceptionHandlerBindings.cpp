// CorvaEngine.UnhandledExceptionHandler: the native reaction to an unhandled managed exception.
#include <cstdlib>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ShellServices.h"

namespace
{
// Only the main thread hands over to the shell's crash entry, which ends the process (without
// a shell, the process ends here); other threads return.
void UnhandledExceptionHandler_NativeUnhandledExceptionHandler()
{
    if (!Thread::CurrentThreadIsMainThread())
        return;
    if (ShellServices* shell = GetShellServices())
        shell->CrashOnUnhandledException();
    else
        std::abort();
}

const InternalCallEntry kUnhandledExceptionHandlerCalls[] = {
    {"CorvaEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler",
     (const void*)&UnhandledExceptionHandler_NativeUnhandledExceptionHandler},
};
} // namespace

void AddUnhandledExceptionHandlerBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kUnhandledExceptionHandlerCalls));
}
