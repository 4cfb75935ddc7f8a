// CorvaEngine.PlayerPrefs: the scripts' preferences in the platform preference store.
#include <mono/metadata/object.h>

#include <cstdint>
#include <string>

#include "Platform/Preferences/PlayerPrefs.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
// Keys and texts are kept whole, NUL characters included, so the conversion walks every unit
// itself (the runtime's own conversion stops at a NUL). An unpaired surrogate has no UTF-8 form:
// it becomes U+FFFD and clears *whole, so that a setter can refuse the write rather than store a
// different text than it was given.
std::string PreferenceText(MonoString* string, bool* whole = nullptr)
{
    std::string out;
    if (!string)
        return out;
    const int count = mono_string_length(string);
    const mono_unichar2* units = mono_string_chars(string);
    out.reserve((size_t)count);
    for (int i = 0; i < count; ++i)
    {
        uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u);
        else if (c >= 0xD800 && c <= 0xDFFF)
        {
            c = 0xFFFD;
            if (whole)
                *whole = false;
        }
        if (c < 0x80)
            out += (char)c;
        else if (c < 0x800)
        {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
        else
        {
            out += (char)(0xF0 | (c >> 18));
            out += (char)(0x80 | ((c >> 12) & 0x3F));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// False, with nothing stored, when the store refuses the write or a text cannot be kept whole.
unsigned char PlayerPrefs_TrySetInt(MonoString* key, int value)
{
    bool whole = true;
    const std::string name = PreferenceText(key, &whole);
    return whole && PlayerPrefs::TrySetInt(name, value) ? 1 : 0;
}

unsigned char PlayerPrefs_TrySetSetString(MonoString* key, MonoString* value)
{
    bool whole = true;
    const std::string name = PreferenceText(key, &whole);
    const std::string text = PreferenceText(value, &whole);
    return whole && PlayerPrefs::SetString(name, text) ? 1 : 0;
}

int PlayerPrefs_GetInt(MonoString* key, int defaultValue)
{
    return PlayerPrefs::GetInt(PreferenceText(key), defaultValue);
}

// The managed default object itself comes back when the key holds no text.
MonoString* PlayerPrefs_GetString(MonoString* key, MonoString* defaultValue)
{
    std::string value;
    if (!PlayerPrefs::GetStore().GetString(PlayerPrefs::MakeKey(PreferenceText(key)), value))
        return defaultValue;
    return ScriptingStringNewLen(value.data(), (int)value.size());
}

unsigned char PlayerPrefs_HasKey(MonoString* key)
{
    return PlayerPrefs::HasKey(PreferenceText(key)) ? 1 : 0;
}

void PlayerPrefs_DeleteKey(MonoString* key)
{
    PlayerPrefs::DeleteKey(PreferenceText(key));
}

void PlayerPrefs_DeleteAll()
{
    PlayerPrefs::DeleteAll();
}

void PlayerPrefs_Save()
{
    PlayerPrefs::Sync();
}

const InternalCallEntry kPlayerPrefsCalls[] = {
    {"CorvaEngine.PlayerPrefs::TrySetInt", (const void*)&PlayerPrefs_TrySetInt},
    {"CorvaEngine.PlayerPrefs::TrySetSetString", (const void*)&PlayerPrefs_TrySetSetString},
    {"CorvaEngine.PlayerPrefs::GetInt", (const void*)&PlayerPrefs_GetInt},
    {"CorvaEngine.PlayerPrefs::GetString", (const void*)&PlayerPrefs_GetString},
    {"CorvaEngine.PlayerPrefs::HasKey", (const void*)&PlayerPrefs_HasKey},
    {"CorvaEngine.PlayerPrefs::DeleteKey", (const void*)&PlayerPrefs_DeleteKey},
    {"CorvaEngine.PlayerPrefs::DeleteAll", (const void*)&PlayerPrefs_DeleteAll},
    {"CorvaEngine.PlayerPrefs::Save", (const void*)&PlayerPrefs_Save},
};
} // namespace

void AddPlayerPrefsBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kPlayerPrefsCalls));
}
