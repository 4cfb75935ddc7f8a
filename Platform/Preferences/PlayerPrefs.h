#pragma once
// The player preferences over the preference store in use. The process starts with an
// in-memory store; the persistent backend replaces it with SetStore. Every call goes straight to
// the store; there is no cache here. Main thread only.

#include <string>

#include "Platform/Preferences/PreferenceStore.h"

namespace PlayerPrefs
{
// The store key: every '@' turned into '_'.
std::string MakeKey(const std::string& key);
bool TrySetInt(const std::string& key, int value);
bool SetString(const std::string& key, const std::string& value);
// An integer of one of the type codes "cCiIsSlLqQ", truncated to 32 bits; anything else (a real,
// a text, nothing) gives the default.
int GetInt(const std::string& key, int defaultValue = 0);
std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
void Sync();

// Installs a store (not owned); null returns to the built-in in-memory store.
void SetStore(PreferenceStore* store);
// The store in use.
PreferenceStore& GetStore();
} // namespace PlayerPrefs
