#pragma once
// The once-per-install hardware report: a URL-encoded form posted when graphics start-up is done.
// The endpoint and the signing salt are configuration shared with the receiving service; none is
// built in, and the report is off unless the application turns it on.

#include <cstdint>
#include <string>

class WWW;

struct HardwareStatisticsSettings
{
    bool reportEnabled = false;
    std::string endpointURL;
    std::string salt;
};
// Main thread.
HardwareStatisticsSettings& GetHardwareStatisticsSettings();

// The report's values before escaping.
struct HardwareStatisticsReport
{
    std::string os;
    std::string cpu;
    std::string gfxName;
    std::string gfxVendor;
    std::string gfxVersion;  // as the device gave it; cleaned when the body is built
    std::string gfxDriver;
    int cpuCount = 0;
    int ramMB = 0;
    int vramMB = 0;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
    int platform = 0;
    bool hasBuildSettings = false;
    std::string buildVersion;  // "0.0.0" without build settings
    bool hasNativeDepthTexture = false;
    bool hasNativeShadowMap = false;
    std::string appId;
    std::string uuid;
    std::string model;
};

// Blank to '+'; bytes outside 32..126 and @&;:<>=?"'/\!#%+ to "%xx" in lower-case hex.
std::string UrlEscapeFormValue(const std::string& text);
// The version text without the separator and driver text, when the driver text sits at position 2
// or later in it.
std::string CleanGfxVersion(const std::string& version, const std::string& driver);
uint32_t HardwareStatisticsFlags(const HardwareStatisticsReport& report);
// 32 lower-case hex digits of MD5(salt, uuid, os, cpu, gfxname, gfxvendor, cleaned gfxversion).
std::string HardwareStatisticsSignature(const HardwareStatisticsReport& report, const std::string& salt);
std::string BuildHardwareStatisticsBody(const HardwareStatisticsReport& report, const std::string& salt);
// From the running engine: system information, graphics capabilities, screen, settings.
HardwareStatisticsReport GatherHardwareStatisticsReport();

// Sends the report at most once per install ("StatsDone"), leaving the request in the holder;
// leaves the holder untouched when nothing is sent.
void SendHardwareStatistics(WWW*& holder);
// At quit: releases the held request and clears the holder.
void ReleaseHeldWWW(WWW*& holder);
// The player state's holder, which the player shell's hooks use.
WWW*& GetHardwareStatisticsRequestHolder();
