/*
 * Answers the engine's questions about the machine from three sources: the operating system for
 * processor and memory, the device description for generation and OS version, and the player
 * settings for the rendering size. The version and generation are therefore those of the described
 * device, not of the host.
 */
#include "Classes/EnginePlatform/SystemInformation.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/DeviceTables.h"
#include "Platform/AppHost/IdleTimer.h"
#include "Runtime/Core/Managers/PlayerSettings.h"

namespace
{
// Dotted numbers part by part; a missing part counts as 0.
int CompareVersions(const std::string& a, const std::string& b)
{
    std::istringstream left(a), right(b);
    // Runs until both texts are used up: "8.1" against "8.1.0" compares 8 with 8, 1 with 1 and 0
    // with 0, so they are equal. Parts compare as numbers, which puts "8.10" above "8.9".
    while (left.good() || right.good())
    {
        long partA = 0, partB = 0;
        std::string piece;
        if (std::getline(left, piece, '.'))
            partA = std::strtol(piece.c_str(), nullptr, 10);
        if (std::getline(right, piece, '.'))
            partB = std::strtol(piece.c_str(), nullptr, 10);
        if (partA != partB)
            return partA < partB ? -1 : 1;
    }
    return 0;
}

long MemTotalKilobytes()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    long value = 0;
    std::string unit;
    while (meminfo >> name >> value >> unit)
    {
        if (name == "MemTotal:")
            return value;
    }
    return 0;
}
} // namespace

std::string GetProcessorType()
{
    utsname names{};
    if (uname(&names) != 0 || names.machine[0] == '\0')
        return "UNKNOWN";
    return names.machine;
}

int GetPhysicalMemorySize()
{
    static int cached = 0;
    // 0 means not yet known, so a failed attempt is repeated at the next call.
    if (cached != 0)
        return cached;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // The product is formed in 64 bits before the division: 2097152 pages of 4096 bytes give 8192
    // megabytes.
    if (pages > 0 && pageSize > 0)
        cached = int((long long)pages * pageSize / 1048576);
    else
        cached = int(MemTotalKilobytes() / 1024);
    return cached;
}

int GetDeviceGenerationCode()
{
    return DeviceGenerationForModel(GetDeviceDescription().hardwareModel);
}

bool IsOSVersionInRange(const std::string& low, const std::string& high)
{
    const std::string& version = GetDeviceDescription().systemVersion;
    return CompareVersions(version, low) >= 0 && CompareVersions(version, high) < 0;
}

bool IsIdleTimerEnabled()
{
    return !AppHost::IsIdleTimerDisabled();
}

void SetIdleTimerEnabled(bool enabled)
{
    AppHost::SetIdleTimerDisabled(!enabled);
}

void GetTargetRenderingResolution(int mainDisplayWidth, int mainDisplayHeight, int& width, int& height)
{
    // Without player settings the resolution choice falls back to 0.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    TargetRenderingResolution(settings ? settings->targetResolution : 0, GetDeviceGenerationCode(), mainDisplayWidth,
                              mainDisplayHeight, width, height);
}
