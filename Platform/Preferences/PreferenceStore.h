#pragma once
// The platform preference store: keys and texts are byte strings of any content and length,
// stored as they are. A key holds one value, an integer, a real number or a text, with the
// number's type code; storing replaces what was there.

#include <cstdint>
#include <string>
#include <vector>

struct PreferenceValue
{
    enum Kind
    {
        kInteger,
        kReal,
        kText,
    };
    Kind kind = kText;
    // The number's type code: one of "cCiIsSlLqQ" for integers, 'f' or 'd' for reals.
    char typeCode = 0;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;

    static PreferenceValue Integer(int64_t value, char typeCode = 'i');
    static PreferenceValue Real(double value, char typeCode = 'd');
    static PreferenceValue Text(const std::string& value);
};

class PreferenceStore
{
public:
    virtual ~PreferenceStore() = default;
    // False when the key holds nothing.
    virtual bool Get(const std::string& key, PreferenceValue& out) const = 0;
    // False (with the reason reported by the store) when the value could not be kept.
    virtual bool Set(const std::string& key, const PreferenceValue& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Every key the store holds now.
    virtual std::vector<std::string> ListKeys() const = 0;
    // Writes the store out now.
    virtual void Sync() = 0;

    // False when the key is missing or holds something other than a text.
    bool GetString(const std::string& key, std::string& out) const;
    void SetString(const std::string& key, const std::string& value) { Set(key, PreferenceValue::Text(value)); }
    // False when the key is missing or holds something other than an integer.
    bool GetInteger(const std::string& key, int64_t& out) const;
    void SetInteger(const std::string& key, int64_t value) { Set(key, PreferenceValue::Integer(value, 'q')); }
};
