#pragma once
// What the internal calls need of the application shell: opening URLs, the device's language,
// reachability and names, and the crash entry. (The frame-rate notice goes with the target frame
// rate itself, through the player's shell interface.) The shell installs its
// implementation at start-up; until then every call answers its neutral value.

#include <string>

class ShellServices
{
public:
    virtual ~ShellServices() = default;
    virtual void OpenURL(const std::string& url) = 0;
    // The managed language enumeration's value.
    virtual int GetSystemLanguage() = 0;
    // 0 not reachable, 1 through the carrier network, 2 through the local network.
    virtual int GetInternetReachability() = 0;
    // "%s %s" of the operating system's name and version.
    virtual std::string GetOperatingSystemDescription() = 0;
    virtual std::string GetDeviceName() = 0;
    virtual std::string GetDeviceModel() = 0;
    // Ends the process after an unhandled managed exception on the main thread.
    virtual void CrashOnUnhandledException() = 0;
};

// Not owned; null removes it.
void SetShellServices(ShellServices* services);
ShellServices* GetShellServices();
