// The device-utility binding's natives: the preferred language from the device description, the
// localized strings from "Data/Strings/<language>.json" in the bundle, alerts through the alert
// queue. Prompts, activity views and review requests log one line and show nothing (nothing in the
// application calls them). String results are C-heap copies the managed marshalling frees.
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Assets/Editor/NativeBridges/AlertQueue.h"
#include "Assets/Editor/NativeBridges/NativeBridgeEntry.h"
#include "Assets/Editor/NativeBridges/NativeBridgeStrings.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
using NativeBridgeStrings::CopyForManaged;
using NativeBridgeStrings::Text;

// A language code names a file: letters, digits, '-' and '_' only, so that a configured language
// cannot lead the look-up out of the strings folder.
bool IsFileSafeLanguage(const std::string& language)
{
    // The length is bounded as well as the characters: pt-BR passes, while an empty code, one of
    // 33 characters or ../x is refused.
    if (language.empty() || language.size() > 32)
        return false;
    for (char c : language)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

// The strings of a language, read once; a missing or malformed file gives none (logged once).
const std::map<std::string, std::string>& StringsOf(const std::string& language)
{
    // Entries are never removed, and a map's nodes do not move when others are added, so a
    // returned reference stays valid after further languages are loaded.
    static std::map<std::string, std::map<std::string, std::string>> cache;
    auto found = cache.find(language);
    if (found != cache.end())
        return found->second;
    // The empty entry is made before the file is opened, so each early return below leaves it
    // cached and the file is not tried again.
    std::map<std::string, std::string>& strings = cache[language];
    std::string path = AppendPathName(AppendPathName(GetDataFolder(), "Strings"), language + ".json");
    std::ifstream in(path);
    if (!in)
        return strings;
    // With exceptions turned off, a syntax error gives a discarded value, which is not an object
    // and so takes the same branch as a well-formed file holding, say, an array.
    nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
    if (!record.is_object())
    {
        WarningString(path + ": not a JSON object of strings; the default texts are used");
        return strings;
    }
    // Values that are not strings are skipped without a message; their keys then count as unknown
    // and give the caller's default.
    for (auto item = record.begin(); item != record.end(); ++item)
        if (item.value().is_string())
            strings[item.key()] = item.value().get<std::string>();
    return strings;
}
} // namespace

// Returns the first preferred language as it stands, without the file-name check. With none listed
// the result is null, not the "en" that the string look-up falls back to.
NATIVE_BRIDGE_ENTRY char* _deviceUtilityGetCurrentLanguage()
{
    const DeviceDescription& device = GetDeviceDescription();
    if (device.preferredLanguages.empty())
        return nullptr;
    return CopyForManaged(device.preferredLanguages.front());
}

// Looks the key up in the strings of the first preferred language alone; later languages in the
// list are not tried. A null key, a refused language code and an unknown key all end at the
// default text, and if that is null too, so is the result.
NATIVE_BRIDGE_ENTRY char* _deviceUtilityGetLocalizedString(const char* key, const char* defaultValue)
{
    const DeviceDescription& device = GetDeviceDescription();
    std::string language = device.preferredLanguages.empty() ? std::string("en") : device.preferredLanguages.front();
    if (key && IsFileSafeLanguage(language))
    {
        const std::map<std::string, std::string>& strings = StringsOf(language);
        auto found = strings.find(key);
        if (found != strings.end())
            return CopyForManaged(found->second);
    }
    return defaultValue ? CopyForManaged(defaultValue) : nullptr;
}

// A one-button alert is the two-button form with a single title in the list, so both go through
// the same queue.
NATIVE_BRIDGE_ENTRY void _deviceUtilityShowAlertWithTitleMessageAndButton(const char* title, const char* message,
                                                                           const char* buttonTitle)
{
    GetBridgeAlertQueue().Show(QueuedAlert{Text(title), Text(message), {Text(buttonTitle)}});
}

NATIVE_BRIDGE_ENTRY void _deviceUtilityShowAlertWithTitleMessageAndButtons(const char* title, const char* message,
                                                                            const char* firstButtonTitle,
                                                                            const char* secondButtonTitle)
{
    GetBridgeAlertQueue().Show(QueuedAlert{Text(title), Text(message), {Text(firstButtonTitle), Text(secondButtonTitle)}});
}

// The three colours are dropped, not kept for a later prompt.
NATIVE_BRIDGE_ENTRY void _deviceUtilitySetPromptColors(unsigned, unsigned, unsigned)
{
    LogString("Device utility: prompt colours set (prompts are not shown on this platform)");
}

// Only the title is read, for the log line. No reply is sent from here, so a caller gets neither
// an entered text nor a cancellation.
NATIVE_BRIDGE_ENTRY void _deviceUtilityShowPromptWithOneField(const char* title, const char*, const char*, int)
{
    LogString("Device utility: prompt \"" + Text(title) + "\" not shown (no prompts on this platform)");
}

NATIVE_BRIDGE_ENTRY void _deviceUtilityShowPromptWithTwoFields(const char* title, const char*, const char*, const char*, int)
{
    LogString("Device utility: prompt \"" + Text(title) + "\" not shown (no prompts on this platform)");
}

NATIVE_BRIDGE_ENTRY void _deviceUtilityShowActivityView()
{
    LogString("Device utility: activity view not shown (no activity views on this platform)");
}

// No record of shown views is kept, so this logs whether or not a show call came before.
NATIVE_BRIDGE_ENTRY void _deviceUtilityHideActivityView()
{
    LogString("Device utility: activity view hidden");
}

NATIVE_BRIDGE_ENTRY void _deviceUtilityShowBezelActivityViewWithLabel(const char* label)
{
    LogString("Device utility: activity view \"" + Text(label) + "\" not shown (no activity views on this platform)");
}

NATIVE_BRIDGE_ENTRY void _deviceUtilityShowBezelActivityViewWithImage(const char* label, const char*)
{
    LogString("Device utility: activity view \"" + Text(label) + "\" not shown (no activity views on this platform)");
}

// The two numbers and the remaining texts are ignored: each call logs its line, with no tally of
// earlier requests.
NATIVE_BRIDGE_ENTRY void _deviceUtilityAskForReview(int, int, const char* title, const char*, const char*)
{
    LogString("Device utility: review request \"" + Text(title) + "\" not shown");
}

NATIVE_BRIDGE_ENTRY void _deviceUtilityAskForReviewImmediately(const char* title, const char*, const char*)
{
    LogString("Device utility: review request \"" + Text(title) + "\" not shown");
}
