#pragma once
// The preference store the engine reads and writes strings through. The process starts
// with an in-memory store; a persistent backend replaces it with SetStore.

#include <string>

class PreferenceStore
{
public:
    virtual ~PreferenceStore() = default;
    // False when the key is missing or holds something other than a text.
    virtual bool GetString(const std::string& key, std::string& out) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void Sync() = 0;
};

namespace PlayerPrefs
{
std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
void SetString(const std::string& key, const std::string& value);
// An integer kept as its decimal text; a missing key, or text that is not a whole 32-bit
// decimal number, gives the default.
int GetInt(const std::string& key, int defaultValue = 0);
void SetInt(const std::string& key, int value);
void Sync();
// Installs a store (not owned); null returns to the built-in in-memory store.
void SetStore(PreferenceStore* store);
} // namespace PlayerPrefs
