// UTF-8 to UTF-16: the converter's own cases, then random well-formed text against glibc's
// iconv, which is an independent converter of the same encodings.

#include <gtest/gtest.h>
#include <iconv.h>

#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Player/Engine/RuntimePlatform.h"
#include "Runtime/Player/Engine/UTF8ToUTF16.h"

namespace
{
// One row of the conversion table. For a row that must fail, units stays empty, because the
// converter sets its count to 0 on failure and Convert cuts its result to that count.
struct Case
{
    const char* name;
    std::string bytes;
    bool converts;
    std::vector<uint16_t> units;
};

// Returns just the units the converter counted, so a failed conversion comes back as an empty
// vector with converted false.
std::vector<uint16_t> Convert(const std::string& bytes, bool& converted)
{
    // One unit of room per byte, plus guards that must stay untouched.
    std::vector<uint16_t> out(bytes.size() + 2, 0xBEEF);
    // Starting at -1 makes the later check for a count of at least 0 notice a converter that never
    // wrote it.
    int count = -1;
    converted = ConvertUTF8ToUTF16(bytes.data(), int(bytes.size()), out.data(), count);
    EXPECT_EQ(out[bytes.size()], 0xBEEF);
    EXPECT_EQ(out[bytes.size() + 1], 0xBEEF);
    EXPECT_GE(count, 0);
    out.resize(size_t(count));
    return out;
}

// Naming the byte order in the target encoding keeps iconv from putting a byte order mark in
// front, which would show up as an extra unit in the comparison.
std::vector<uint16_t> IconvUTF16LE(const std::string& bytes)
{
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    EXPECT_NE(cd, (iconv_t)-1);
    // Two bytes out for each byte in is the worst case, reached by ASCII. The extra 8 keep the
    // buffer non-empty for empty text.
    std::vector<char> out(bytes.size() * 2 + 8);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    EXPECT_NE(iconv(cd, &in, &inLeft, &outPtr, &outLeft), size_t(-1));
    iconv_close(cd);
    std::vector<uint16_t> units;
    // iconv has moved outPtr just past the last byte it wrote. Joining the bytes low one first
    // gives the same units whatever the host's byte order.
    for (char* p = out.data(); p < outPtr; p += 2)
        units.push_back(uint16_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8)));
    return units;
}

// Does not check its argument, so the caller must keep surrogates and values above 0x10FFFF out.
// For 0x20AC the three-byte branch gives 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, which is E2 82 AC.
std::string EncodeUTF8(uint32_t c)
{
    std::string s;
    if (c < 0x80)
        s += char(c);
    else if (c < 0x800)
    {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    else
    {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}
} // namespace

TEST(UTF8ToUTF16Test, CasesConvertOrFailAsTheConverterDefines)
{
    // Truncation is judged before form: a lone FF announces six bytes and ends the text early with
    // success, while FF with five bytes behind it is complete and refused. "abc" before a bad
    // sequence leaves no units, although three were already written.
    const Case cases[] = {
        {"empty", "", true, {}},
        {"ascii", "Ab", true, {0x41, 0x62}},
        {"nul is a character", std::string("a\0b", 3), true, {0x61, 0, 0x62}},
        {"euro sign", "\xE2\x82\xAC", true, {0x20AC}},
        {"two-byte", "\xC3\xA9", true, {0xE9}},
        {"astral pair", "\xF0\x9F\x98\x80", true, {0xD83D, 0xDE00}},
        {"highest code point", "\xF4\x8F\xBF\xBF", true, {0xDBFF, 0xDFFF}},
        {"truncated three-byte at end keeps the start", "ab\xE2\x82", true, {0x61, 0x62}},
        {"truncated four-byte at end", "x\xF0\x9F", true, {0x78}},
        {"truncated six-byte lead at end", "x\xFC\x80", true, {0x78}},
        {"overlong NUL", "\xC0\x80", false, {}},
        {"overlong C1", "a\xC1\xBF", false, {}},
        {"lone continuation", "a\x80", false, {}},
        {"bad continuation", "\xE2\x41\xAC", false, {}},
        {"overlong three-byte", "\xE0\x9F\xBF", false, {}},
        {"surrogate encoded", "\xED\xA0\x80", false, {}},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", false, {}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, {}},
        {"lead F5", "\xF5\x80\x80\x80", false, {}},
        {"five-byte sequence", "\xF8\x88\x80\x80\x80", false, {}},
        {"failure after good text", "abc\xC0\x41", false, {}},
        {"lead FF announcing more than remains", "ab\xFF", true, {0x61, 0x62}},
        {"lead FF with room is ill-formed", "\xFF\x80\x80\x80\x80\x80", false, {}},
    };
    for (const Case& c : cases)
    {
        bool converted = false;
        const std::vector<uint16_t> units = Convert(c.bytes, converted);
        EXPECT_EQ(converted, c.converts) << c.name;
        EXPECT_EQ(units, c.units) << c.name;
    }
}

TEST(UTF8ToUTF16Test, ReadsNoMoreThanTheGivenLength)
{
    uint16_t out[4] = {};
    int count = -1;
    // The third byte of the euro sign is there in memory but lies past the given length, so the
    // sequence counts as cut short: success with no units.
    EXPECT_TRUE(ConvertUTF8ToUTF16("\xE2\x82\xAC", 2, out, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(ConvertUTF8ToUTF16("abc", 1, out, count));
    EXPECT_EQ(count, 1);
}

TEST(UTF8ToUTF16Test, RandomWellFormedTextMatchesIconv)
{
    // The fixed seed gives the same texts on each run, so the round number in a failure is enough
    // to find the text again.
    std::mt19937 random(20261217);
    // Each width weighted alike, so that astral and three-byte text are as common as ASCII.
    const uint32_t ranges[][2] = {{0x1, 0x7F}, {0x80, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}};
    for (int round = 0; round < 2000; ++round)
    {
        std::string text;
        // Lengths run from 0 to 39 characters, so empty text is among the inputs.
        const int length = int(random() % 40);
        for (int i = 0; i < length; ++i)
        {
            const auto& range = ranges[random() % 5];
            // The + 1 makes the upper end reachable: for 0x80 to 0x7FF the remainder is taken by
            // 0x780. The gap between 0xD7FF and 0xE000 in the table keeps surrogates out.
            text += EncodeUTF8(range[0] + random() % (range[1] - range[0] + 1));
        }
        bool converted = false;
        const std::vector<uint16_t> units = Convert(text, converted);
        ASSERT_TRUE(converted) << "round " << round;
        ASSERT_EQ(units, IconvUTF16LE(text)) << "round " << round;
    }
}

TEST(UTF8ToUTF16Test, StringArrayTakesTheUnitCount)
{
    dynamic_array<uint16_t> units;
    // The old size and contents must not show in the result, so the array starts longer than the
    // text.
    units.resize_initialized(50, 7);
    EXPECT_TRUE(ConvertUTF8StringToUTF16Array("\xF0\x9F\x98\x80z", units));
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0], 0xD83D);
    EXPECT_EQ(units[1], 0xDE00);
    EXPECT_EQ(units[2], 'z');
    // Two good characters come before the overlong NUL, yet the array ends up empty rather than
    // holding "ok".
    EXPECT_FALSE(ConvertUTF8StringToUTF16Array("ok\xC0\x80", units));
    EXPECT_EQ(units.size(), 0u);
}

TEST(RuntimePlatformTest, ThisPlayerIsPlatformEight)
{
    EXPECT_EQ(GetRuntimePlatform(), 8);
}
