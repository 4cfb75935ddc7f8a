#pragma once
// The preference store the engine reads and writes strings through. The process starts
// with an in-memory store; a persistent backend replaces it with SetStore.

#include <cstdint>
#include <string>
#include <vector>

// Keys and texts are byte strings of any content and length, stored as they are. A key holds
// one value, an integer or a text; storing either replaces what was there.
class PreferenceStore
{
public:
    virtual ~PreferenceStore() = default;
    // False when the key is missing or holds something other than a text.
    virtual bool GetString(const std::string& key, std::string& out) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // False when the key is missing or holds something other than an integer.
    virtual bool GetInteger(const std::string& key, int64_t& out) const = 0;
    virtual void SetInteger(const std::string& key, int64_t value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Every key the store holds now.
    virtual std::vector<std::string> ListKeys() const = 0;
    // Writes the store out now.
    virtual void Sync() = 0;
};

namespace PlayerPrefs
{
std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
void SetString(const std::string& key, const std::string& value);
// An integer kept as its decimal text; a missing key, or text that is not a whole 32-bit
// decimal number, gives the default. A value stored as an integer in 32-bit range is read too.
int GetInt(const std::string& key, int defaultValue = 0);
void SetInt(const std::string& key, int value);
void Sync();
// Installs a store (not owned); null returns to the built-in in-memory store.
void SetStore(PreferenceStore* store);
// The store in use.
PreferenceStore& GetStore();
} // namespace PlayerPrefs
