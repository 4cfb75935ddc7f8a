#include "Classes/EnginePlatform/HardwareStatistics.h"

#include <cstring>

#include "Classes/EnginePlatform/DeviceIdentifiers.h"
#include "Classes/EnginePlatform/EngineShellServices.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Classes/EnginePlatform/SystemInformation.h"
#include "Platform/Preferences/PlayerPrefs.h"
#include "Platform/System/ProcessorCount.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Hash/MD5.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/Engine/RuntimePlatform.h"
#include "Runtime/Player/WebRequest/WWW.h"
#include "Runtime/Serialize/SerializedFile/EngineVersion.h"

namespace
{
constexpr char kStatsDoneKey[] = "StatsDone";

bool GetYesNoPreference(const std::string& key, bool defaultValue)
{
    const std::string text = PlayerPrefs::GetString(key);
    if (text == "yes")
        return true;
    if (text == "no")
        return false;
    return defaultValue;
}

void SetYesNoPreference(const std::string& key, bool value)
{
    PlayerPrefs::SetString(key, value ? "yes" : "no");
}
} // namespace

HardwareStatisticsSettings& GetHardwareStatisticsSettings()
{
    static HardwareStatisticsSettings settings;
    return settings;
}

std::string UrlEscapeFormValue(const std::string& text)
{
    static const char kHex[] = "0123456789abcdef";
    static const char kEscaped[] = "@&;:<>=?\"'/\\!#%+";
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        const unsigned char byte = (unsigned char)c;
        if (byte == ' ')
            out += '+';
        else if (byte < 32 || byte > 126 || strchr(kEscaped, c) != nullptr)
        {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
        else
            out += c;
    }
    return out;
}

std::string CleanGfxVersion(const std::string& version, const std::string& driver)
{
    const size_t at = version.find(driver);
    if (at == std::string::npos || at < 2)
        return version;
    std::string cleaned = version;
    cleaned.erase(at - 1, driver.size() + 1);
    return cleaned;
}

uint32_t HardwareStatisticsFlags(const HardwareStatisticsReport& report)
{
    uint32_t flags = 192u | 2048u;
    if (report.hasBuildSettings)
        flags += 2u;
    if (report.hasNativeDepthTexture)
        flags += 1u << 24;
    if (report.hasNativeShadowMap)
        flags += 1u << 25;
    return flags;
}

std::string HardwareStatisticsSignature(const HardwareStatisticsReport& report, const std::string& salt)
{
    const std::string signed_ = salt + report.uuid + report.os + report.cpu + report.gfxName + report.gfxVendor +
                                CleanGfxVersion(report.gfxVersion, report.gfxDriver);
    return MD5HexDigest(signed_.data(), signed_.size());
}

std::string BuildHardwareStatisticsBody(const HardwareStatisticsReport& report, const std::string& salt)
{
    const std::string screen = std::to_string(report.screenWidth) + " x " + std::to_string(report.screenHeight);
    std::string body;
    body += "os=" + UrlEscapeFormValue(report.os);
    body += "&cpu=" + UrlEscapeFormValue(report.cpu);
    body += "&gfxname=" + UrlEscapeFormValue(report.gfxName);
    body += "&gfxvendor=" + UrlEscapeFormValue(report.gfxVendor);
    body += "&gfxversion=" + UrlEscapeFormValue(CleanGfxVersion(report.gfxVersion, report.gfxDriver));
    body += "&gfxdriver=" + UrlEscapeFormValue(report.gfxDriver);
    body += "&cpucount=" + std::to_string(report.cpuCount);
    body += "&ram=" + std::to_string(report.ramMB);
    body += "&vram=" + std::to_string(report.vramMB);
    body += "&screen=" + UrlEscapeFormValue(screen);
    body += "&platform=" + std::to_string(report.platform);
    body += "&flags=" + std::to_string(HardwareStatisticsFlags(report));
    body += "&hash=" + HardwareStatisticsSignature(report, salt);
    body += "&appId=" + UrlEscapeFormValue(report.appId);
    body += "&uuid=" + report.uuid;
    body += "&model=" + report.model;
    body += std::string("&corva=") + kCorvaEngineVersion;
    body += "&build=" + report.buildVersion;
    return body;
}

HardwareStatisticsReport GatherHardwareStatisticsReport()
{
    HardwareStatisticsReport report;
    EngineShellServices& shell = GetEngineShellServices();
    const GraphicsCaps& caps = GetGraphicsCaps();
    report.os = shell.GetOperatingSystemDescription();
    report.cpu = GetProcessorType();
    report.gfxName = caps.rendererString;
    report.gfxVendor = caps.vendorString;
    report.gfxVersion = caps.fullVersionString;
    report.gfxDriver = caps.driverVersionString;
    report.cpuCount = GetProcessorCount();
    report.ramMB = GetPhysicalMemorySize();
    report.vramMB = caps.videoMemoryMB;
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        report.screenWidth = (unsigned)screen->GetWidth();
        report.screenHeight = (unsigned)screen->GetHeight();
    }
    report.platform = GetRuntimePlatform();
    BuildSettings* build = GetBuildSettingsIfLoaded();
    report.hasBuildSettings = build != nullptr;
    report.buildVersion = build ? build->m_Version : "0.0.0";
    report.hasNativeDepthTexture = caps.hasNativeDepthTexture;
    report.hasNativeShadowMap = caps.hasNativeShadowMap;
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        report.appId = settings->iPhoneBundleIdentifier;
    report.uuid = GetDeviceUniqueIdentifier();
    report.model = shell.GetDeviceModel();
    return report;
}

void SendHardwareStatistics(WWW*& holder)
{
    PlayerSettings* playerSettings = GetPlayerSettingsPtr();
    if (!IsInteractiveSession() || !playerSettings || !playerSettings->enableHWStatistics)
        return;
    const HardwareStatisticsSettings& settings = GetHardwareStatisticsSettings();
    if (!settings.reportEnabled || settings.endpointURL.empty() || settings.salt.empty())
        return;
    if (GetYesNoPreference(kStatsDoneKey, false))
        return;
    // Written before the send: a failed report is never tried again.
    SetYesNoPreference(kStatsDoneKey, true);

    const std::string body = BuildHardwareStatisticsBody(GatherHardwareStatisticsReport(), settings.salt);
    WWW::WWWHeaders headers;
    headers["Content-Type"] = "application/x-www-form-urlencoded";
    if (WWW* request = CreateWWWRequest(settings.endpointURL.c_str(), body.data(), (int)body.size(), headers, false,
                                        false, 0, 0))
        holder = request;
}

void ReleaseHeldWWW(WWW*& holder)
{
    if (!holder)
        return;
    holder->Release();
    holder = nullptr;
}

WWW*& GetHardwareStatisticsRequestHolder()
{
    static WWW* holder = nullptr;
    return holder;
}
