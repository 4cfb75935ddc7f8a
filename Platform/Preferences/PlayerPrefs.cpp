#include "Platform/Preferences/PlayerPrefs.h"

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

void Sync()
{
    CurrentStore().Sync();
}

void SetStore(PreferenceStore* store)
{
    CurrentStore(store, true);
}
} // namespace PlayerPrefs
