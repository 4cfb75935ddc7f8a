// Texts to and from platform strings: well-formed UTF-8 passes whole, anything else (and an
// absent string) becomes the empty text. The rows are the UTF-8 definition's own boundary cases.
#include <gtest/gtest.h>

#include <string>

#include "Classes/EnginePlatform/PlatformHooks.h"
#include "Classes/EnginePlatform/PlatformStrings.h"

namespace
{
struct Row
{
    const char* what;
    std::string bytes;
    bool valid;
};

const Row kRows[] = {
    {"ASCII", "score 10", true},
    {"two-byte e acute", "caf\xC3\xA9", true},
    {"three-byte euro sign", "\xE2\x82\xAC", true},
    {"four-byte U+1F600", "\xF0\x9F\x98\x80", true},
    {"last code point U+10FFFF", "\xF4\x8F\xBF\xBF", true},
    {"overlong NUL", "\xC0\x80", false},
    {"overlong slash in three bytes", "\xE0\x80\xAF", false},
    {"surrogate U+D800", "\xED\xA0\x80", false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false},
    {"lone continuation byte", "a\x80", false},
    {"sequence cut short at the end", "ok\xE2\x82", false},
    {"byte 0xFF", "\xFF", false},
};

TEST(PlatformStrings, WellFormedTextPassesAndAnythingElseIsEmpty)
{
    for (const Row& row : kRows)
    {
        const std::string expected = row.valid ? row.bytes : std::string();
        EXPECT_EQ(PlatformStringToText(&row.bytes), expected) << row.what;
        EXPECT_EQ(CStringToPlatformString(row.bytes.c_str()), expected) << row.what;
        EXPECT_EQ(TextToPlatformString(row.bytes), expected) << row.what;
    }
    EXPECT_EQ(PlatformStringToText(nullptr), "");
    EXPECT_EQ(CStringToPlatformString(nullptr), "");
    // An engine text goes over as a C string: it ends at its first NUL.
    EXPECT_EQ(TextToPlatformString(std::string("ab\0cd", 5)), "ab");
}

TEST(PlatformHooks, PassTheirArgumentThroughOrDoNothing)
{
    EXPECT_EQ(PlatformPathPassThrough("Data/level1"), "Data/level1");
    EXPECT_EQ(PlatformPathPassThrough(""), "");
    for (int state : {0, 1, 2})
        EXPECT_EQ(PlatformPauseHook(state), state);
    PlatformGfxHookA();
    PlatformGfxHookB();
    EXPECT_EQ(ActivateDisplayNoOp(), 0);
    EXPECT_EQ(ReturnNullHook(), nullptr);
}
} // namespace
