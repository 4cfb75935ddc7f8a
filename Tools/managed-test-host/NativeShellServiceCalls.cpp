// The shell-services topic's test calls: the platform's URL opener replaced by one that records
// what reaches it (the address checks before it still run), and the network's reachability as
// the test sets it, the rest of the shell's answers kept.
#include <mono/metadata/object.h>

#include <string>
#include <vector>

#include "Classes/EnginePlatform/EngineShellServices.h"
#include "Platform/UrlOpener/RecordingUrlOpener.h"
#include "Platform/UrlOpener/UrlOpener.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ShellServices.h"
#include "Tools/managed-test-host/NativeTestCalls.h"

namespace
{
RecordingUrlOpener g_Opener;

// The engine's shell answers with the reachability replaced.
class ReachabilityShell final : public ShellServices
{
public:
    void OpenURL(const std::string& url) override { GetEngineShellServices().OpenURL(url); }
    int GetSystemLanguage() override { return GetEngineShellServices().GetSystemLanguage(); }
    int GetInternetReachability() override { return reachability; }
    std::string GetOperatingSystemDescription() override { return GetEngineShellServices().GetOperatingSystemDescription(); }
    std::string GetDeviceName() override { return GetEngineShellServices().GetDeviceName(); }
    std::string GetDeviceModel() override { return GetEngineShellServices().GetDeviceModel(); }
    void CrashOnUnhandledException() override { GetEngineShellServices().CrashOnUnhandledException(); }
    int reachability = 0;
};

ReachabilityShell g_Shell;

// On: the recording opener takes the addresses the checks let through; off: the program opener.
void RecordOpenedURLs(int on)
{
    g_Opener.opened.clear();
    SetUrlOpener(on ? &g_Opener : nullptr);
}

// The addresses recorded since the last call, one a line.
MonoString* TakeOpenedURLs()
{
    std::string text;
    for (const std::string& url : g_Opener.opened)
        text += url + "\n";
    g_Opener.opened.clear();
    return CreateScriptingStringFromStd(text);
}

// 0 not reachable, 1 carrier, 2 local network; a negative value gives the engine's answer back.
void SetTestReachability(int value)
{
    if (value < 0)
    {
        SetShellServices(&GetEngineShellServices());
        return;
    }
    g_Shell.reachability = value;
    SetShellServices(&g_Shell);
}

#define CORVA_SHELL_TEST_CALL(name) {"CorvaTests.Native::" #name, (const void*)&name}
const InternalCallEntry kShellServiceTestCalls[] = {
    CORVA_SHELL_TEST_CALL(RecordOpenedURLs),
    CORVA_SHELL_TEST_CALL(TakeOpenedURLs),
    CORVA_SHELL_TEST_CALL(SetTestReachability),
};
#undef CORVA_SHELL_TEST_CALL
} // namespace

void AddNativeShellServiceCalls()
{
    AddInternalCallTable(MakeInternalCallTable(kShellServiceTestCalls));
}
