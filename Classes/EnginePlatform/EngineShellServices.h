#pragma once
// The internal calls' view of the shell, answered from the device description and Linux.

#include <string>

#include "Runtime/ScriptBindings/ShellServices.h"

class EngineShellServices final : public ShellServices
{
public:
    void OpenURL(const std::string& url) override;
    int GetSystemLanguage() override;
    int GetInternetReachability() override;
    std::string GetOperatingSystemDescription() override;
    std::string GetDeviceName() override;
    std::string GetDeviceModel() override;
    void CrashOnUnhandledException() override;
};

EngineShellServices& GetEngineShellServices();

// The language code of the description's first preferred language, or of LANG when the list is
// empty ("en" for C and POSIX).
int GetDeviceLanguageCode();
// 2 when an interface other than loopback is up with an address, else 0.
int GetInternetReachabilityOfInterfaces();
// The configuration's reachability (0 to 2) that the shell reports instead of the interfaces'; a
// negative value gives the interfaces' answer back.
void SetInternetReachabilityOverride(int reachability);
