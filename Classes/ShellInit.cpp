/*
 * Prepares the process for the engine and reports exceptions that end it. ShellInit installs the
 * terminate handler before its other steps, so an exception escaping one of them is logged too. On
 * a terminate, the handler gathers the exception's type, message and call stack, passes them to
 * ShellLog, then hands over to the handler saved at installation.
 */
#include "Classes/ShellInit.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include "Classes/EnginePlatform/GameControllers.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/ShellLog.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Text/SystemFontTable.h"

namespace
{
std::terminate_handler g_SavedHandler = nullptr;

std::string Demangle(const char* name)
{
    int status = 0;
    // The demangler returns a malloc'd buffer, hence free as the deleter. "St13runtime_error"
    // becomes "std::runtime_error"; a name it rejects is returned unchanged.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                          &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

std::string CallStackSymbols()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::string text;
    // A failed backtrace_symbols gives null, and the text stays empty. The strings share the
    // array's one allocation, so they are not freed singly.
    for (int index = 0; symbols && index < count; ++index)
    {
        text += symbols.get()[index];
        text += '\n';
    }
    return text;
}

void DescribeCurrentException(std::string& name, std::string& reason)
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    name = type ? Demangle(type->name()) : "(no exception)";
    reason.clear();
    // Terminate can also be reached with no exception in flight, and rethrowing a null
    // exception_ptr is not allowed.
    if (!std::current_exception())
        return;
    try
    {
        // Rethrowing is how the message is reached: only types derived from std::exception have
        // what(), and others leave the reason empty.
        std::rethrow_exception(std::current_exception());
    }
    catch (const std::exception& exception)
    {
        reason = exception.what();
    }
    catch (...)
    {
    }
}
} // namespace

void InstallUncaughtExceptionHandler()
{
    g_SavedHandler = std::set_terminate(&HandleUncaughtException);
}

void HandleUncaughtException()
{
    std::string name, reason;
    DescribeCurrentException(name, reason);
    ShellLog("Uncaught exception: %s: %s\n%s", name.c_str(), reason.c_str(), CallStackSymbols().c_str());
    // If the handler was installed twice, the saved one is this function itself; calling it would
    // recurse without end.
    if (g_SavedHandler && g_SavedHandler != &HandleUncaughtException)
        g_SavedHandler();
    std::abort();
}

bool StandardOutputNeedsSystemLog()
{
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags == -1)
        return true;
    // The access mode is a value under a mask, not a single bit: O_WRONLY and O_RDWR both pass as
    // writable.
    return (flags & O_ACCMODE) == O_RDONLY;
}

void ShellCrashOnUnhandledException()
{
    __builtin_trap();
}

void ShellInit(const std::string& systemVersion)
{
    InstallUncaughtExceptionHandler();
    const OSVersionFlags flags = ComputeOSVersionFlags(systemVersion);
    SetOSVersionFlags(flags);
    // The system font table follows the same release; the engine cannot read the shell's flags.
    SystemFontOSVersion fontVersion;
    fontVersion.atLeast4_2 = flags.atLeast4_2;
    fontVersion.atLeast5_0 = flags.atLeast5_0;
    fontVersion.atLeast6_0 = flags.atLeast6_0;
    fontVersion.atLeast7_0 = flags.atLeast7_0;
    fontVersion.atLeast8_0 = flags.atLeast8_0;
    SetSystemFontOSVersion(fontVersion);
    // No probe line is written first: the check needs none, and a write to a closed pipe here,
    // before SIGPIPE is ignored, would end the process.
    if (StandardOutputNeedsSystemLog())
        SetConsoleOutputHook(&LogToSystemLog);
    // Set before the controller framework loads; the final 1 replaces any inherited value.
    setenv("XDG_CONFIG_HOME", GetDocumentsFolder().c_str(), 1);
    LoadGameControllerFramework();
}
