// UTF16String against managed strings of the real runtime: borrowed characters and made strings.
#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Text/UTF16String.h"

namespace
{
TEST(UTF16StringScripting, BorrowsAManagedStringsCharacters)
{
    // Six bytes of UTF-8 make five UTF-16 units, so the length below counts units, not bytes.
    MonoString* managed = mono_string_new(mono_domain_get(), "h\xC3\xA9llo");
    UTF16String borrowed;
    borrowed.BorrowString(managed);
    EXPECT_FALSE(borrowed.owns);
    ASSERT_EQ(borrowed.length, 5);
    // The same address, not equal contents: borrowing points into the managed string.
    EXPECT_EQ(borrowed.text, reinterpret_cast<uint16_t*>(mono_string_chars(managed)));
    EXPECT_EQ(borrowed, UTF16String("h\xC3\xA9llo"));
    // A copy owns its own units.
    const UTF16String copy(borrowed);
    EXPECT_TRUE(copy.owns);
    EXPECT_NE(copy.text, borrowed.text);

    // Borrowing again replaces the earlier characters. Null and an empty string both end with
    // length 0.
    borrowed.BorrowString(nullptr);
    EXPECT_EQ(borrowed.length, 0);
    borrowed.BorrowString(mono_string_new(mono_domain_get(), ""));
    EXPECT_EQ(borrowed.length, 0);
    EXPECT_EQ(borrowed.text, nullptr);
}

TEST(UTF16StringScripting, MakesManagedStrings)
{
    const UTF16String text("Corva \xE2\x82\xAC");
    MonoString* managed = text.GetScriptingString();
    ASSERT_NE(managed, nullptr);
    EXPECT_TRUE(mono_string_equal(managed, mono_string_new(mono_domain_get(), "Corva \xE2\x82\xAC")));
    // An empty value gives a null managed string, not an empty one, so callers have to expect
    // null.
    EXPECT_EQ(UTF16String().GetScriptingString(), nullptr);
    EXPECT_EQ(UTF16String("").GetScriptingString(), nullptr);
}
} // namespace
