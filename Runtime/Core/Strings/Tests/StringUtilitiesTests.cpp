/*
 * Pins the exact results of the string helpers, from signed comparison and number parsing to
 * packed version numbers and hash values. The tests share no state and can run in any order. The
 * larger sets of cases are tables walked by one loop, which prints the row's text on failure so
 * that the broken input can be told apart.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
TEST(StringCompare, CaseFoldingIsAsciiLettersOnly)
{
    // Only the sign of a comparison is checked, not its size.
    EXPECT_LT(StrICmp("ABC", "abd"), 0);
    EXPECT_EQ(StrICmp("Ab", "aB"), 0);
    EXPECT_GT(StrICmp("abd", "ABC"), 0);
    EXPECT_NE(StrICmp("[", "{"), 0);  // '[' + 32 is '{', but brackets are not letters
    EXPECT_LT(StrICmp("ab", "abc"), 0);
    EXPECT_EQ(StrICmp("", ""), 0);
    EXPECT_NE(StrCmp("Ab", "aB"), 0);
    EXPECT_EQ(StrCmp("same", "same"), 0);
    // Differences are of the bytes as signed chars.
    EXPECT_LT(StrCmp("\xC3", "a"), 0);
}

TEST(StringPrefix, BeginsWith)
{
    EXPECT_TRUE(BeginsWith("prefixed", "pre"));
    EXPECT_TRUE(BeginsWith("anything", ""));
    // The text ends before the prefix does, which has to count as a mismatch.
    EXPECT_FALSE(BeginsWith("pr", "pre"));
    EXPECT_FALSE(BeginsWith("Prefix", "pre"));
}

TEST(StringNumbers, IntegerConversions)
{
    // Leading spaces are skipped and parsing stops at the first character that is not a digit.
    EXPECT_EQ(StringToInt("  -42xyz"), -42);
    EXPECT_EQ(StringToInt("abc"), 0);
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int cannot
    // be spelled as one negated int literal.
    EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToString(0), "0");
}

TEST(StringNumbers, SimpleStringToFloat)
{
    struct Row
    {
        const char* text;
        float value;
        int length;
    };
    // The length includes the sign and the point: "-12.5e3" stops at the e after 5 characters,
    // "3." consumes 2, and a lone "-" consumes 1 although its value is 0.
    const Row rows[] = {
        {"-12.5e3", -12.5f, 5}, {"+.5", 0.5f, 3}, {"42", 42.0f, 2},  {"3.", 3.0f, 2},
        {"", 0.0f, 0},          {" 1", 0.0f, 0},  {"-", 0.0f, 1},    {"0.125x", 0.125f, 5},
    };
    for (const Row& row : rows)
    {
        // Starts at -1, a value no row expects, so a call that leaves the length unwritten fails
        // even where 0 is expected.
        int length = -1;
        EXPECT_FLOAT_EQ(SimpleStringToFloat(row.text, &length), row.value) << row.text;
        EXPECT_EQ(length, row.length) << row.text;
    }
    EXPECT_FLOAT_EQ(SimpleStringToFloat("7.25", nullptr), 7.25f);
}

TEST(StringFormat, FormatsAndCutsAtTheBufferSize)
{
    EXPECT_EQ(FormatString("%d-%s-%.2f", 7, "x", 1.5), "7-x-1.50");
    // The longest text that fits: 10,239 characters plus the terminator fill the 10,240-byte
    // buffer.
    const std::string exact(kFormatStringBufferSize - 1, 'a');
    EXPECT_EQ(FormatString("%s", exact.c_str()).size(), 10239u);
    const std::string longer(20000, 'b');
    const std::string cut = FormatString("%s", longer.c_str());
    EXPECT_EQ(cut.size(), 10239u);
    EXPECT_EQ(cut, longer.substr(0, 10239));
}

TEST(StringHex, RoundTripAndDigitOrder)
{
    const unsigned char bytes[] = {0x00, 0x01, 0x7f, 0x80, 0xab, 0xff};
    EXPECT_EQ(BytesToHexString(bytes, sizeof(bytes)), "00017f80abff");
    unsigned char back[sizeof(bytes)] = {};
    HexStringToBytes("00017f80abff", sizeof(bytes), back);
    EXPECT_EQ(0, memcmp(bytes, back, sizeof(bytes)));

    // The '#' stands just past the 4 characters that 2 bytes produce, so a stray terminator would
    // overwrite it.
    char buffer[5] = {'.', '.', '.', '.', '#'};
    BytesToHexString(bytes + 4, 2, buffer);
    EXPECT_EQ(std::string(buffer, 5), "abff#");  // no terminator written
}

TEST(StringMisc, ConcatAndToLower)
{
    EXPECT_EQ(Concat("ab", "cd"), "abcd");
    EXPECT_EQ(Concat(std::string("ab"), ""), "ab");
    EXPECT_EQ(ToLower("MiXeD[Case]{Z}"), "mixed[case]{z}");
}

// The eight 4-bit fields, most significant first.
std::vector<int> Fields(int number)
{
    std::vector<int> fields;
    // Shifts of 28, 24 and so on down to 0 turn 0x0455A005 into 0, 4, 5, 5, 10, 0, 0, 5.
    for (int shift = 28; shift >= 0; shift -= 4)
        fields.push_back(((unsigned)number >> shift) & 0xF);
    return fields;
}

TEST(VersionNumber, EncodesTheEightFields)
{
    struct Row
    {
        const char* text;
        std::vector<int> fields;
    };
    // The fields are two major digits, minor, patch, the release letter's code and a three-digit
    // release number. Without a letter the code is 8, as for f; the unknown x gives 0. Of the
    // release number 1234 only 123 is kept.
    const Row rows[] = {
        {"4.5.5p5", {0, 4, 5, 5, 10, 0, 0, 5}},   {"4.5.5", {0, 4, 5, 5, 8, 0, 0, 0}},
        {"4.5.5f1", {0, 4, 5, 5, 8, 0, 0, 1}},    {"4.5.5b13", {0, 4, 5, 5, 6, 0, 1, 3}},
        {"4.5.5a2", {0, 4, 5, 5, 4, 0, 0, 2}},    {"10.2.3p1", {1, 0, 2, 3, 10, 0, 0, 1}},
        {"45.1.2f3", {4, 5, 1, 2, 8, 0, 0, 3}},   {"19.1.2", {1, 9, 1, 2, 8, 0, 0, 0}},
        {"4.5.5p1234", {0, 4, 5, 5, 10, 1, 2, 3}}, {"4.5.5x3", {0, 4, 5, 5, 0, 0, 0, 3}},
        {"4.5", {0, 4, 5, 0, 8, 0, 0, 0}},        {"4", {0, 4, 0, 0, 8, 0, 0, 0}},
        {"4.5p2", {0, 4, 5, 0, 10, 0, 0, 2}},     {"4.", {0, 4, 0, 0, 8, 0, 0, 0}},
        {"4.5.5d123", {0, 4, 5, 5, 2, 1, 2, 3}},  {"4.5.5R", {0, 4, 5, 5, 8, 0, 0, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Fields(VersionStringToNumber(row.text)), row.fields) << row.text;
    // Empty text gives plain 0, without the 8 that "4" gets in its letter field.
    EXPECT_EQ(VersionStringToNumber(""), 0);
    EXPECT_EQ(VersionStringToNumber("4.5.5p5"), 0x0455A005);
}

TEST(Hash, MurmurHash2AMatchesThePublishedAlgorithm)
{
    // Values worked out separately from the published definition (m = 0x5bd1e995, r = 24).
    EXPECT_EQ(MurmurHash2A("", 0, 0), 0u);
    // With four-byte blocks, length 3 is all tail, 11 is two blocks and a tail, and 8 has no tail.
    EXPECT_EQ(MurmurHash2A("abc", 3, 0x9747b28c), 0x4e0e2aa7u);
    EXPECT_EQ(MurmurHash2A("hello world", 11, 0), 0x9dfc8997u);
    EXPECT_EQ(MurmurHash2A("_MainTex", 8, 0x9747b28c), 0x0e1c2573u);
}
} // namespace
