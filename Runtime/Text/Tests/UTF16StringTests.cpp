// The UTF-16 text value: built from UTF-8, copied, assigned and compared.
#include <cstring>

#include <gtest/gtest.h>

#include "Runtime/Text/UTF16String.h"

TEST(UTF16String, FromUTF8)
{
    const UTF16String empty("");
    EXPECT_EQ(empty.text, nullptr);
    EXPECT_EQ(empty.length, 0);
    EXPECT_FALSE(empty.owns);
    const UTF16String none(nullptr);
    EXPECT_EQ(none.length, 0);

    // "Aé€𝄞": one, two, three and four bytes; the last is a surrogate pair.
    const UTF16String text("A\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E");
    ASSERT_EQ(text.length, 5);
    EXPECT_TRUE(text.owns);
    const uint16_t expected[] = {0x41, 0xE9, 0x20AC, 0xD834, 0xDD1E};
    EXPECT_EQ(std::memcmp(text.text, expected, sizeof(expected)), 0);

    // Not UTF-8: nothing.
    const UTF16String broken("\xFF\xFE");
    EXPECT_EQ(broken.length, 0);
    EXPECT_EQ(broken.text, nullptr);
    // A length stops the bytes read.
    const UTF16String cut("abcdef", 3);
    EXPECT_EQ(cut, UTF16String("abc"));
}

TEST(UTF16String, CopiesOwnTheirUnits)
{
    UTF16String a("hello");
    UTF16String b(a);
    EXPECT_NE(a.text, b.text);
    EXPECT_EQ(a, b);
    b.text[0] = 'j';
    EXPECT_NE(a, b);
    EXPECT_EQ(a.text[0], 'h');

    UTF16String c("something longer");
    c = a;
    EXPECT_EQ(c, a);
    EXPECT_NE(c.text, a.text);
    const UTF16String& same = c;
    c = same;
    EXPECT_EQ(c, a);
    c = UTF16String();
    EXPECT_EQ(c.length, 0);
    EXPECT_EQ(c.text, nullptr);
}

TEST(UTF16String, Equality)
{
    EXPECT_EQ(UTF16String("ab"), UTF16String("ab"));
    EXPECT_NE(UTF16String("ab"), UTF16String("abc"));
    EXPECT_NE(UTF16String("ab"), UTF16String("ac"));
    EXPECT_EQ(UTF16String(), UTF16String(""));
    // Units compare whole: U+0161 is not 'a'.
    const uint16_t wide[] = {0x161};
    EXPECT_NE(UTF16String(wide, 1), UTF16String("a"));
}
