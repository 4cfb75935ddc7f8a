#pragma once
// Engine preferences over the platform preference store; booleans are stored as "yes"/"no".

#include <string>

std::string GetStringPreference(const std::string& key);
void SetStringPreference(const std::string& key, const std::string& value);
bool GetBoolPreference(const std::string& key, bool defaultValue);
void SetBoolPreference(const std::string& key, bool value);
