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
        if (it == m_Values.end() || it->second.isInteger)
            return false;
        out = it->second.text;
        return true;
    }
    void SetString(const std::string& key, const std::string& value) override { m_Values[key] = Value{false, 0, value}; }
    bool GetInteger(const std::string& key, int64_t& out) const override
    {
        auto it = m_Values.find(key);
        if (it == m_Values.end() || !it->second.isInteger)
            return false;
        out = it->second.integer;
        return true;
    }
    void SetInteger(const std::string& key, int64_t value) override { m_Values[key] = Value{true, value, std::string()}; }
    bool HasKey(const std::string& key) const override { return m_Values.count(key) != 0; }
    void DeleteKey(const std::string& key) override { m_Values.erase(key); }
    std::vector<std::string> ListKeys() const override
    {
        std::vector<std::string> keys;
        keys.reserve(m_Values.size());
        for (const auto& entry : m_Values)
            keys.push_back(entry.first);
        return keys;
    }
    void Sync() override {}

private:
    struct Value
    {
        bool isInteger;
        int64_t integer;
        std::string text;
    };
    std::map<std::string, Value> m_Values;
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
    int64_t integer = 0;
    if (CurrentStore().GetInteger(key, integer))
        return integer >= INT_MIN && integer <= INT_MAX ? (int)integer : defaultValue;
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

PreferenceStore& GetStore()
{
    return CurrentStore();
}
} // namespace PlayerPrefs
