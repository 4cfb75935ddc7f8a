/*
 * Stores string and boolean preferences through PlayerPrefs, with booleans kept as ordinary text
 * entries.
 */
#include "Runtime/Core/Files/Preferences.h"

#include "Platform/Preferences/PlayerPrefs.h"

std::string GetStringPreference(const std::string& key)
{
    return PlayerPrefs::GetString(key, std::string());
}

void SetStringPreference(const std::string& key, const std::string& value)
{
    PlayerPrefs::SetString(key, value);
}

bool GetBoolPreference(const std::string& key, bool defaultValue)
{
    const std::string value = PlayerPrefs::GetString(key, std::string());
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    // Reached for a missing key, which reads as empty text, and for other text such as "maybe" or
    // "Yes".
    return defaultValue;
}

void SetBoolPreference(const std::string& key, bool value)
{
    PlayerPrefs::SetString(key, value ? "yes" : "no");
}
