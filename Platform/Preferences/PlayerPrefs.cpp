/*
 * Passes preference calls to one process-wide current store after converting the key. CurrentStore
 * holds both the built-in memory store and the pointer to the store in use; SetStore changes that
 * pointer and the other functions read it at each call. Values put in one store are not carried
 * over when another is installed.
 */
#include "Platform/Preferences/PlayerPrefs.h"

#include <cstdint>
#include <cstring>

#include "Platform/Preferences/MemoryPreferenceStore.h"

namespace
{
// Getter and setter in one, so the two statics stay private to it. The flag is needed because a
// null replace is itself a request: go back to memoryStore.
PreferenceStore& CurrentStore(PreferenceStore* replace = nullptr, bool doReplace = false)
{
    static MemoryPreferenceStore memoryStore;
    static PreferenceStore* current = &memoryStore;
    if (doReplace)
        current = replace ? replace : &memoryStore;
    return *current;
}

bool IsIntegerTypeCode(char code)
{
    // strchr also finds the terminating zero, so without the first test a code of 0 would count as
    // an integer code.
    return code != 0 && std::strchr("cCiIsSlLqQ", code) != nullptr;
}
} // namespace

namespace PlayerPrefs
{
std::string MakeKey(const std::string& key)
{
    std::string converted = key;
    for (char& c : converted)
    {
        if (c == '@')
            c = '_';
    }
    return converted;
}

// The store's answer is passed on: the managed setters raise on false, so a write the store
// refused (a locked or full file) must not be reported as kept.
bool TrySetInt(const std::string& key, int value)
{
    return CurrentStore().Set(MakeKey(key), PreferenceValue::Integer(value, 'i'));
}

bool SetString(const std::string& key, const std::string& value)
{
    return CurrentStore().Set(MakeKey(key), PreferenceValue::Text(value));
}

int GetInt(const std::string& key, int defaultValue)
{
    PreferenceValue value;
    if (!CurrentStore().Get(MakeKey(key), value) || value.kind != PreferenceValue::kInteger ||
        !IsIntegerTypeCode(value.typeCode))
        return defaultValue;
    // Keeps the low 32 bits: 4294967303 gives 7 and 4294967295 gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value.integer)));
}

std::string GetString(const std::string& key, const std::string& defaultValue)
{
    std::string value;
    return CurrentStore().GetString(MakeKey(key), value) ? value : defaultValue;
}

bool HasKey(const std::string& key)
{
    return CurrentStore().HasKey(MakeKey(key));
}

void DeleteKey(const std::string& key)
{
    CurrentStore().DeleteKey(MakeKey(key));
}

void DeleteAll()
{
    PreferenceStore& store = CurrentStore();
    // A copy of the keys, so deleting does not disturb what is being walked.
    const std::vector<std::string> keys = store.ListKeys();
    for (size_t index = 0; index < keys.size(); ++index)
        store.DeleteKey(keys[index]);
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
