/*
 * Builds the tagged values that stores exchange, adds typed reads on top of a store's own Get, and
 * keeps a store in a map. The factories set the kind together with the one field that belongs to
 * it, and readers check the kind before they touch a field.
 */
#include "Platform/Preferences/MemoryPreferenceStore.h"

PreferenceValue PreferenceValue::Integer(int64_t value, char typeCode)
{
    PreferenceValue result;
    result.kind = kInteger;
    result.typeCode = typeCode;
    result.integer = value;
    return result;
}

PreferenceValue PreferenceValue::Real(double value, char typeCode)
{
    PreferenceValue result;
    result.kind = kReal;
    result.typeCode = typeCode;
    result.real = value;
    return result;
}

PreferenceValue PreferenceValue::Text(const std::string& value)
{
    PreferenceValue result;
    result.kind = kText;
    result.text = value;
    return result;
}

// Goes through the virtual Get, so every store shares this kind check. On false, out keeps what
// the caller had in it.
bool PreferenceStore::GetString(const std::string& key, std::string& out) const
{
    PreferenceValue value;
    if (!Get(key, value) || value.kind != PreferenceValue::kText)
        return false;
    out = value.text;
    return true;
}

bool PreferenceStore::GetInteger(const std::string& key, int64_t& out) const
{
    PreferenceValue value;
    if (!Get(key, value) || value.kind != PreferenceValue::kInteger)
        return false;
    out = value.integer;
    return true;
}

bool MemoryPreferenceStore::Get(const std::string& key, PreferenceValue& out) const
{
    auto found = m_Values.find(key);
    if (found == m_Values.end())
        return false;
    out = found->second;
    return true;
}

bool MemoryPreferenceStore::Set(const std::string& key, const PreferenceValue& value)
{
    // Inserts a new key or overwrites the old value whole, its kind and type code included.
    m_Values[key] = value;
    return true;
}

std::vector<std::string> MemoryPreferenceStore::ListKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_Values.size());
    for (const auto& entry : m_Values)
        keys.push_back(entry.first);
    return keys;
}
