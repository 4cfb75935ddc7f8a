/*
 * Answers the script side's questions about the device: names and system version come straight
 * from the device description, while language and reachability are worked out here. The language
 * is cached together with the description's generation number, so a changed description leads to a
 * fresh lookup. Reachability comes from a scan of the network interfaces unless an override has
 * been set.
 */
#include "Classes/EnginePlatform/EngineShellServices.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/DeviceTables.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Classes/EnginePlatform/URLOpening.h"

namespace
{
int LookUpDeviceLanguageCode()
{
    const DeviceDescription& description = GetDeviceDescription();
    // Only the first preferred language counts, and it wins over LANG. Otherwise LANG=de_DE.UTF-8
    // is passed on whole, while C.UTF-8, matched by its first two characters, gives the code for
    // "en", as does an unset LANG.
    if (!description.preferredLanguages.empty())
        return LanguageCodeForText(description.preferredLanguages.front());
    const char* lang = std::getenv("LANG");
    const std::string text = lang ? lang : "";
    if (text.empty() || text == "C" || text.rfind("C.", 0) == 0 || text == "POSIX")
        return LanguageCodeForText("en");
    return LanguageCodeForText(text);
}

// -1: the interfaces decide. Set once at start, before the engine runs.
int g_ReachabilityOverride = -1;

// -1: not looked up yet for the description of that generation. Main thread only.
int g_LanguageCode = -1;
unsigned g_LanguageCodeGeneration = 0;
} // namespace

int GetDeviceLanguageCode()
{
    // Both tests are needed: -1 means nothing was looked up yet, and a differing generation means
    // the cached code belongs to an older description.
    if (g_LanguageCode != -1 && g_LanguageCodeGeneration == GetDeviceDescriptionGeneration())
        return g_LanguageCode;
    g_LanguageCodeGeneration = GetDeviceDescriptionGeneration();
    // Set before the lookup, so a lookup that fails is not repeated.
    g_LanguageCode = 40;
    g_LanguageCode = LookUpDeviceLanguageCode();
    return g_LanguageCode;
}

int GetInternetReachabilityOfInterfaces()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return 0;
    int reachability = 0;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next)
    {
        // An interface can be listed without an address, so the null test must come before the
        // family is read below.
        if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK) || !(entry->ifa_flags & IFF_UP))
            continue;
        const int family = entry->ifa_addr->sa_family;
        // Linux also lists link-layer entries for interfaces; only an IPv4 or IPv6 entry counts as
        // a connection.
        if (family == AF_INET || family == AF_INET6)
        {
            reachability = 2;
            break;
        }
    }
    // The list is allocated by getifaddrs; the loop leaves with break rather than return so that
    // this release is always reached.
    freeifaddrs(interfaces);
    return reachability;
}

// Opening URLs comes with the platform services work.
void EngineShellServices::OpenURL(const std::string& url)
{
    ::OpenURL(url);
}

int EngineShellServices::GetSystemLanguage()
{
    return GetDeviceLanguageCode();
}

void SetInternetReachabilityOverride(int reachability)
{
    // Only the upper end is clamped: 5 becomes 2, while -3 is kept and switches the override off.
    g_ReachabilityOverride = reachability > 2 ? 2 : reachability;
}

int EngineShellServices::GetInternetReachability()
{
    // 0 is a valid override that reports no connection, which is why the test is not for values
    // above zero.
    if (g_ReachabilityOverride >= 0)
        return g_ReachabilityOverride;
    return GetInternetReachabilityOfInterfaces();
}

std::string EngineShellServices::GetOperatingSystemDescription()
{
    const DeviceDescription& description = GetDeviceDescription();
    return description.systemName + " " + description.systemVersion;
}

std::string EngineShellServices::GetDeviceName()
{
    return GetDeviceDescription().deviceName;
}

std::string EngineShellServices::GetDeviceModel()
{
    return GetDeviceDescription().hardwareModel;
}

void EngineShellServices::CrashOnUnhandledException()
{
    // The shell has to be told first, since nothing after the abort runs.
    ShellNotifyUnhandledException();
    // Never returns to managed code, whoever installed the handler.
    std::abort();
}

EngineShellServices& GetEngineShellServices()
{
    static EngineShellServices services;
    return services;
}
