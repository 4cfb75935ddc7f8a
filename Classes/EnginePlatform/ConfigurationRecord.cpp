#include "Classes/EnginePlatform/ConfigurationRecord.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
using Json = nlohmann::json;

ApplicationInfo g_ApplicationInfo;
CrossPromotionRecord g_CrossPromotion;

// What a field of the wrong type does: refuses the record, or (the Info keys) counts as absent.
enum class WrongType
{
    kRefuse,
    kAbsent
};

// Reads fields of one object, stopping at the first that is unusable.
class FieldReader
{
public:
    FieldReader(const Json& object, std::string prefix, const std::string& fileName, std::string& error,
                WrongType wrongType = WrongType::kRefuse)
        : m_Object(object), m_Prefix(std::move(prefix)), m_FileName(fileName), m_Error(error), m_WrongType(wrongType)
    {
    }

    bool Failed() const { return !m_Error.empty(); }

    void Text(const char* name, std::string& out)
    {
        if (const Json* value = Find(name, "a text", &Json::is_string))
            out = value->get<std::string>();
    }
    void Flag(const char* name, bool& out)
    {
        if (const Json* value = Find(name, "true or false", &Json::is_boolean))
            out = value->get<bool>();
    }
    void Flag(const char* name, std::optional<bool>& out)
    {
        if (const Json* value = Find(name, "true or false", &Json::is_boolean))
            out = value->get<bool>();
    }
    void Integer(const char* name, int& out, int lowest, int highest)
    {
        const Json* value = Find(name, "a whole number", &Json::is_number_integer);
        if (!value)
            return;
        const long long number = value->get<long long>();
        if (number < lowest || number > highest)
            Fail(name, "is " + std::to_string(number) + ", outside " + std::to_string(lowest) + " to " +
                           std::to_string(highest));
        else
            out = int(number);
    }
    // A size in points or a scale: above zero.
    void Positive(const char* name, float& out)
    {
        const Json* value = Find(name, "a number", &Json::is_number);
        if (!value)
            return;
        const double number = value->get<double>();
        if (!(number > 0.0) || number > 1e6)
            Fail(name, "must be above zero (it is " + value->dump() + ")");
        else
            out = float(number);
    }
    void TextList(const char* name, std::vector<std::string>& out)
    {
        const Json* value = Find(name, "a list of texts", &Json::is_array);
        if (!value)
            return;
        std::vector<std::string> texts;
        for (const Json& item : *value)
        {
            if (!item.is_string())
            {
                WrongTypeOf(name, "must hold only texts");
                return;
            }
            texts.push_back(item.get<std::string>());
        }
        out = texts;
    }
    // A nested object, or null when absent or the wrong type (then failed).
    const Json* Object(const char* name) { return Find(name, "an object", &Json::is_object); }
    void Fail(const char* name, const std::string& what)
    {
        if (m_Error.empty())
            m_Error = m_FileName + ": field \"" + m_Prefix + name + "\" " + what;
    }

private:
    const Json* Find(const char* name, const char* kind, bool (Json::*is)() const noexcept)
    {
        if (Failed())
            return nullptr;
        const auto found = m_Object.find(name);
        if (found == m_Object.end())
            return nullptr;
        if (!((*found).*is)())
        {
            WrongTypeOf(name, std::string("must be ") + kind);
            return nullptr;
        }
        return &*found;
    }
    void WrongTypeOf(const char* name, const std::string& what)
    {
        if (m_WrongType == WrongType::kRefuse)
            Fail(name, what);
        else
            WarningString(m_FileName + ": key \"" + m_Prefix + name + "\" " + what + "; it is treated as absent");
    }

    const Json& m_Object;
    std::string m_Prefix;
    const std::string& m_FileName;
    std::string& m_Error;
    WrongType m_WrongType;
};

// Dotted numbers only ("8", "8.1", "6.1.3"): the version flags compare them numerically.
bool IsDottedNumbers(const std::string& text)
{
    bool digitSeen = false;
    for (char c : text)
    {
        if (c >= '0' && c <= '9')
            digitSeen = true;
        else if (c == '.' && digitSeen)
            digitSeen = false;
        else
            return false;
    }
    return digitSeen;
}

void ReadDevice(const Json& object, const std::string& fileName, DeviceDescription& device, std::string& error)
{
    FieldReader fields(object, "device.", fileName, error);
    fields.Text("systemName", device.systemName);
    fields.Text("systemVersion", device.systemVersion);
    if (!fields.Failed() && !IsDottedNumbers(device.systemVersion))
        fields.Fail("systemVersion", "must be dotted numbers such as 8.1 (it is \"" + device.systemVersion + "\")");
    fields.Text("model", device.hardwareModel);
    fields.Text("name", device.deviceName);
    fields.Integer("userInterfaceIdiom", device.interfaceIdiom, 0, 1);
    fields.Positive("screenWidth", device.screenWidth);
    fields.Positive("screenHeight", device.screenHeight);
    fields.Positive("screenScale", device.screenScale);
    fields.Positive("nativeScale", device.nativeScale);
    fields.TextList("preferredLanguages", device.preferredLanguages);
    fields.Flag("hasAccelerometer", device.hasAccelerometer);
    fields.Integer("deviceOrientation", device.deviceOrientation, 0, 6);
    fields.Flag("hasGameControllerFramework", device.hasGameControllerFramework);
    fields.Flag("hasLocalNotificationClass", device.hasLocalNotificationClass);
}

void ReadInfo(const Json& object, const std::string& fileName, ApplicationInfo& info, std::string& error)
{
    FieldReader fields(object, "info.", fileName, error, WrongType::kAbsent);
    fields.Flag("UIStatusBarHidden", info.statusBarHidden);
    fields.Text("UIStatusBarStyle", info.statusBarStyle);
    fields.TextList("UISupportedInterfaceOrientations", info.supportedInterfaceOrientations);
    fields.Integer("Corva_LoadingActivityIndicatorStyle", info.loadingActivityIndicatorStyle, -1, 3);
    fields.Text("CFBundleIdentifier", info.bundleIdentifier);
}

// An address the cross-promotion may fetch: empty (not set), or http or https with a host.
bool IsWebAddress(const std::string& text)
{
    if (text.empty())
        return true;
    for (const char* scheme : {"http://", "https://"})
    {
        const size_t length = std::strlen(scheme);
        if (text.size() > length && text.compare(0, length, scheme) == 0 && text[length] != '/')
            return true;
    }
    return false;
}

bool IsDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void ReadCrossPromotion(const Json& object, const std::string& fileName, CrossPromotionRecord& record,
                        std::string& error)
{
    FieldReader fields(object, "crossPromotion.", fileName, error);
    fields.Text("feedAddress", record.feedAddress);
    fields.Text("socialSiteAddress", record.socialSiteAddress);
    fields.Text("socialLoginHost", record.socialLoginHost);
    fields.Text("makerPageAddress", record.makerPageAddress);
    fields.Text("makerPageID", record.makerPageID);
    fields.Integer("maximumDownloadBytes", record.maximumDownloadBytes, 1, 1 << 30);
    for (const auto& [name, value] : {std::pair<const char*, const std::string*>{"feedAddress", &record.feedAddress},
                                      {"socialSiteAddress", &record.socialSiteAddress},
                                      {"makerPageAddress", &record.makerPageAddress}})
        if (!fields.Failed() && !IsWebAddress(*value))
            fields.Fail(name, "must be an http or https address (it is \"" + *value + "\")");
    if (!fields.Failed() && !IsDigits(record.makerPageID))
        fields.Fail("makerPageID", "must be digits only (it is \"" + record.makerPageID + "\")");
    if (!fields.Failed() && record.socialLoginHost.find_first_of("/:?# ") != std::string::npos)
        fields.Fail("socialLoginHost", "must be a host name alone (it is \"" + record.socialLoginHost + "\")");
}
// A name inside the bundle folder: relative, without parent steps.
bool IsBundleRelative(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

void ReadGameService(const Json& object, const std::string& fileName, GameServiceRecord& record, std::string& error)
{
    FieldReader fields(object, "gameService.", fileName, error);
    fields.Text("playerAlias", record.playerAlias);
    fields.Text("playerID", record.playerID);
    if (!fields.Failed() && record.playerID.empty())
        fields.Fail("playerID", "must not be empty");
    fields.Text("achievementDescriptions", record.achievementDescriptions);
    if (!fields.Failed() && !IsBundleRelative(record.achievementDescriptions))
        fields.Fail("achievementDescriptions", "must name a file inside the bundle (it is \"" +
                                                   record.achievementDescriptions + "\")");
}
} // namespace

bool ParseConfigurationRecord(const std::string& text, const std::string& fileName, ConfigurationRecord& record,
                              std::string& error)
{
    error.clear();
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded())
    {
        error = fileName + ": not a well-formed record (JSON)";
        return false;
    }
    if (!root.is_object())
    {
        error = fileName + ": the record must be an object";
        return false;
    }
    ConfigurationRecord read = record;
    FieldReader top(root, "", fileName, error);
    if (const Json* device = top.Object("device"))
        ReadDevice(*device, fileName, read.device, error);
    if (const Json* info = top.Object("info"))
        ReadInfo(*info, fileName, read.info, error);
    if (const Json* gameService = top.Object("gameService"))
        ReadGameService(*gameService, fileName, read.gameService, error);
    if (const Json* crossPromotion = top.Object("crossPromotion"))
        ReadCrossPromotion(*crossPromotion, fileName, read.crossPromotion, error);
    top.Text("masterServerHost", read.masterServerHost);
    top.Integer("internetReachability", read.internetReachability, 0, 2);
    if (!error.empty())
        return false;
    record = read;
    return true;
}

bool ReadConfigurationRecord(const std::string& bundleFolder, ConfigurationRecord& record, std::string& error)
{
    const std::string path = bundleFolder + "/" + kConfigurationRecordFileName;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
    {
        error = path + ": the configuration record is missing or cannot be read";
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || (uint64_t)size > kMaximumConfigurationRecordBytes)
    {
        error = path + ": the configuration record holds " + std::to_string((long long)size) +
                " bytes, larger than its limit of " + std::to_string(kMaximumConfigurationRecordBytes) + " bytes";
        return false;
    }
    file.seekg(0);
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
    {
        error = path + ": the configuration record cannot be read";
        return false;
    }
    return ParseConfigurationRecord(text.str(), path, record, error);
}

const ApplicationInfo& GetApplicationInfo()
{
    return g_ApplicationInfo;
}

void SetApplicationInfo(const ApplicationInfo& info)
{
    g_ApplicationInfo = info;
}

const CrossPromotionRecord& GetCrossPromotionRecord()
{
    return g_CrossPromotion;
}

void SetCrossPromotionRecord(const CrossPromotionRecord& record)
{
    g_CrossPromotion = record;
}

bool InfoPrefersStatusBarHidden()
{
    return g_ApplicationInfo.statusBarHidden.value_or(true);
}

bool InfoStatusBarHiddenValue()
{
    return g_ApplicationInfo.statusBarHidden.value_or(false);
}

int InfoPreferredStatusBarStyle()
{
    const std::string& style = g_ApplicationInfo.statusBarStyle;
    return style == "UIStatusBarStyleBlackOpaque" || style == "UIStatusBarStyleBlackTranslucent" ? 1 : 0;
}

int InfoLoadingActivityIndicatorStyle()
{
    return g_ApplicationInfo.loadingActivityIndicatorStyle;
}

const std::vector<std::string>& InfoSupportedInterfaceOrientations()
{
    return g_ApplicationInfo.supportedInterfaceOrientations;
}
