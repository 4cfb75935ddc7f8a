#pragma once
// The store the process starts with, and the tests' fake: values in memory only.

#include <map>

#include "Platform/Preferences/PreferenceStore.h"

class MemoryPreferenceStore final : public PreferenceStore
{
public:
    bool Get(const std::string& key, PreferenceValue& out) const override;
    bool Set(const std::string& key, const PreferenceValue& value) override;
    bool HasKey(const std::string& key) const override { return m_Values.count(key) != 0; }
    void DeleteKey(const std::string& key) override { m_Values.erase(key); }
    std::vector<std::string> ListKeys() const override;
    void Sync() override {}

private:
    std::map<std::string, PreferenceValue> m_Values;
};
