// The PlayerPrefs internal calls from C#, against the preference store.
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <string>

#include "Platform/Preferences/PlayerPrefs.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"

namespace
{
using namespace BindingsTesting;

// Managed strings with any UTF-16 content, so keys and texts can hold NULs and long runs.
MonoString* Utf16(const std::u16string& text)
{
    return mono_string_new_utf16(mono_domain_get(), (const mono_unichar2*)text.data(), (int32_t)text.size());
}

bool SetInt(MonoString* key, int value) { return Bool(Call("ApplicationProbe", "SetInt", {key, &value})); }
bool SetString(MonoString* key, MonoString* value) { return Bool(Call("ApplicationProbe", "SetString", {key, value})); }
int GetInt(MonoString* key, int fallback) { return Int(Call("ApplicationProbe", "GetInt", {key, &fallback})); }
std::string GetString(MonoString* key, const char* fallback)
{
    MonoString* d = String(fallback);
    return Text(Call("ApplicationProbe", "GetString", {key, d}));
}
bool HasKey(MonoString* key) { return Bool(Call("ApplicationProbe", "HasKey", {key})); }

TEST(PlayerPrefsCalls, IntegersAndTextsAreToldApartAndTheOtherTypeAnswersTheDefault)
{
    MonoString* number = String("prefs.number");
    MonoString* text = String("prefs.text");
    EXPECT_TRUE(SetInt(number, -123456));
    EXPECT_TRUE(SetString(text, String("a text")));
    EXPECT_EQ(GetInt(number, 7), -123456);
    EXPECT_EQ(GetString(text, "d"), "a text");
    EXPECT_EQ(GetInt(text, 7), 7);
    EXPECT_EQ(GetString(number, "d"), "d");
    EXPECT_EQ(GetInt(String("prefs.missing"), 42), 42);
    EXPECT_EQ(GetString(String("prefs.missing"), "fallback"), "fallback");
    // A text that looks like a number is still a text.
    SetString(number, String("99"));
    EXPECT_EQ(GetInt(number, 5), 5);
    // The store read back from disk holds an integer out of 32-bit range as an integer: read as 32 bits.
    PlayerPrefs::GetStore().SetInteger("prefs.wide", 0x100000002LL);
    EXPECT_EQ(GetInt(String("prefs.wide"), 0), 2);
    // Another type than asked for, put there by a store: the default.
    PlayerPrefs::GetStore().SetString("prefs.stored", "12");
    EXPECT_EQ(GetInt(String("prefs.stored"), -1), -1);
    // An integer whose number type is none of the integer codes (a yes/no value, code 'B') is
    // not an int either; nor is a real.
    PlayerPrefs::GetStore().Set("prefs.flag", PreferenceValue::Integer(1, 'B'));
    EXPECT_EQ(GetInt(String("prefs.flag"), -1), -1);
    PlayerPrefs::GetStore().Set("prefs.real", PreferenceValue::Real(2.0));
    EXPECT_EQ(GetInt(String("prefs.real"), -1), -1);
}

TEST(PlayerPrefsCalls, AtSignAndUnderscoreNameOneKey)
{
    SetInt(String("score@player1"), 300);
    EXPECT_EQ(GetInt(String("score_player1"), 0), 300);
    int64_t stored = 0;
    EXPECT_TRUE(PlayerPrefs::GetStore().GetInteger("score_player1", stored));
    EXPECT_FALSE(PlayerPrefs::GetStore().HasKey("score@player1"));
    SetString(String("name_@"), String("x"));
    EXPECT_EQ(GetString(String("name@_"), ""), "x");
}

TEST(PlayerPrefsCalls, KeysAndTextsOfAnyBytesAndLengthAreKeptAsTheyAre)
{
    const std::u16string key = std::u16string(u"nul\0key", 7) + u"\u00e9\u4e2d";
    const std::u16string value = std::u16string(u"a\0b", 3) + std::u16string(70000, u'z');
    EXPECT_TRUE(SetString(Utf16(key), Utf16(value)));
    std::string stored;
    ASSERT_TRUE(PlayerPrefs::GetStore().GetString(std::string("nul\0key\xC3\xA9\xE4\xB8\xAD", 12), stored));
    EXPECT_EQ(stored.size(), 3u + 70000u);
    EXPECT_EQ(stored.substr(0, 3), std::string("a\0b", 3));
    MonoObject* back = Call("ApplicationProbe", "GetString", {Utf16(key), String("")});
    EXPECT_EQ(mono_string_length((MonoString*)back), 3 + 70000);
    // Another key differing only after the NUL is another key.
    EXPECT_FALSE(HasKey(Utf16(std::u16string(u"nul\0kez", 7))));
}

TEST(PlayerPrefsCalls, HasKeyDeleteKeyDeleteAllAndSave)
{
    MonoString* a = String("prefs.a");
    MonoString* b = String("prefs.b");
    SetInt(a, 1);
    SetString(b, String("two"));
    EXPECT_TRUE(HasKey(a));
    Call("ApplicationProbe", "DeleteKey", {a});
    EXPECT_FALSE(HasKey(a));
    EXPECT_TRUE(HasKey(b));
    Call("ApplicationProbe", "DeleteKey", {String("prefs.never")});
    Call("ApplicationProbe", "Save");
    Call("ApplicationProbe", "DeleteAll");
    EXPECT_FALSE(HasKey(b));
    EXPECT_TRUE(PlayerPrefs::GetStore().ListKeys().empty());
}
} // namespace
