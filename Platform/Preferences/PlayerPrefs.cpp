#include "Platform/Preferences/PlayerPrefs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>

namespace
{
class MemoryPreferenceStore final : public PreferenceStore
{
public:
    bool GetString(const std::string& key, std::string& out) const override
    {
        auto it = m_Values.find(key);
        if (it == m_Values.end())
            return false;
        out = it->second;
        return true;
    }
    void SetString(const std::string& key, const std::string& value) override { m_Values[key] = value; }
    void Sync() override {}

private:
    std::map<std::string, std::string> m_Values;
};

PreferenceStore& CurrentStore(PreferenceStore* replace = nullptr, bool doReplace = false)
{
    static MemoryPreferenceStore memoryStore;
    static PreferenceStore* current = &memoryStore;
    if (doReplace)
        current = replace ? replace : &memoryStore;
    return *current;
}
} // namespace

namespace PlayerPrefs
{
std::string GetString(const std::string& key, const std::string& defaultValue)
{
    std::string value;
    return CurrentStore().GetString(key, value) ? value : defaultValue;
}

void SetString(const std::string& key, const std::string& value)
{
    CurrentStore().SetString(key, value);
}

int GetInt(const std::string& key, int defaultValue)
{
    std::string text;
    if (!CurrentStore().GetString(key, text) || text.empty())
        return defaultValue;
    // strtol skips leading blanks and stops at the first non-digit: insist on the whole text.
    const char first = text[0];
    if (!(first == '-' || first == '+' || (first >= '0' && first <= '9')))
        return defaultValue;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return (int)value;
}

void SetInt(const std::string& key, int value)
{
    CurrentStore().SetString(key, std::to_string(value));
}

void Sync()
{
    CurrentStore().Sync();
}

void SetStore(PreferenceStore* store)
{
    CurrentStore(store, true);
}
} // namespace PlayerPrefs
