/*
 * Checks the command line, GUID, preference and copy buffer helpers with small tests that need no
 * fixture. Apart from the GUIDs, the values live in process-wide state behind free functions, so a
 * test first sets what it reads or relies on nothing earlier having written it. The GUID tests pin
 * the text form of known bytes.
 */
#include <gtest/gtest.h>

#include <set>

#include "Platform/Preferences/PlayerPrefs.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Files/CopyBuffer.h"
#include "Runtime/Core/Files/GUID.h"
#include "Runtime/Core/Files/Preferences.h"

namespace
{
TEST(CommandLine, OptionsAndValues)
{
    const char* argv[] = {"/path/player", "-x", "a", "b", "-y", "c", "-BatchMode", "-x", "later"};
    ParseCommandLine(9, argv);
    EXPECT_TRUE(HasCommandLineArgument("batchmode"));
    EXPECT_TRUE(HasCommandLineArgument("X"));
    EXPECT_FALSE(HasCommandLineArgument("a")) << "values are not options";
    // The second -x adds nothing: the values come from the first occurrence, so "later" is missing
    // here.
    EXPECT_EQ(GetValuesForCommandLineArgument("x"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(GetValuesForCommandLineArgument("y"), (std::vector<std::string>{"c"}));
    EXPECT_TRUE(GetValuesForCommandLineArgument("batchmode").empty());
    EXPECT_TRUE(GetValuesForCommandLineArgument("missing").empty());
    EXPECT_EQ(GetFirstValueForCommandLineArgument("x"), "a");
    EXPECT_EQ(GetFirstValueForCommandLineArgument("missing"), "");
    EXPECT_FALSE(IsInteractiveSession());

    const char* automated[] = {"player", "-AUTOMATED"};
    ParseCommandLine(2, automated);
    EXPECT_FALSE(IsInteractiveSession());

    const char* plain[] = {"player", "-other"};
    ParseCommandLine(2, plain);
    // Parsing replaces the earlier arguments; a leftover -AUTOMATED would make this fail.
    EXPECT_TRUE(IsInteractiveSession());

    // The program path itself counts as an argument.
    const char* self[] = {"-batchmode"};
    ParseCommandLine(1, self);
    EXPECT_TRUE(HasCommandLineArgument("batchmode"));
    ParseCommandLine(0, nullptr);
    EXPECT_TRUE(IsInteractiveSession());
}

TEST(Identifiers, GUIDTextIsLowNibbleFirst)
{
    GUID guid = {};
    guid.bytes[0] = 0x12;
    guid.bytes[1] = 0xAB;
    // Each byte's digits are swapped: 0x12 gives "21" and 0xAB gives "ba". The other 14 bytes give
    // 28 zeros.
    EXPECT_EQ(GUIDToString(guid), "21ba" + std::string(28, '0'));

    // Both digits of these bytes are equal, so the text shows the byte order alone; the two bytes
    // set below show the swap.
    for (int i = 0; i < 16; ++i)
        guid.bytes[i] = (unsigned char)(i * 17);  // 00 11 22 ... ff
    // As four little-endian words, each written from its least significant nibble up.
    EXPECT_EQ(GUIDToString(guid), "00112233445566778899aabbccddeeff");
    guid.bytes[0] = 0x01;
    guid.bytes[15] = 0xf0;
    EXPECT_EQ(GUIDToString(guid).substr(0, 2), "10");
    EXPECT_EQ(GUIDToString(guid).substr(30, 2), "0f");
}

TEST(Identifiers, CreatedGUIDsDiffer)
{
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i)
    {
        const GUID guid = CreateGUID();
        // The high half of byte 6 holds the UUID version, 4 for random ones.
        EXPECT_EQ(guid.bytes[6] >> 4, 4) << "a random identifier";
        seen.insert(GUIDToString(guid));
    }
    // The set drops duplicates, so a size of 64 means that no two were equal.
    EXPECT_EQ(seen.size(), 64u);
}

TEST(Preferences, BooleansAreYesOrNo)
{
    SetStringPreference("flag", "maybe");
    EXPECT_TRUE(GetBoolPreference("flag", true));
    EXPECT_FALSE(GetBoolPreference("flag", false));
    SetBoolPreference("flag", true);
    EXPECT_EQ(GetStringPreference("flag"), "yes");
    EXPECT_TRUE(GetBoolPreference("flag", false));
    SetBoolPreference("flag", false);
    EXPECT_EQ(PlayerPrefs::GetString("flag"), "no");
    EXPECT_FALSE(GetBoolPreference("flag", true));
    EXPECT_TRUE(GetBoolPreference("absent", true));
    EXPECT_EQ(GetStringPreference("absent"), "");
}

TEST(CopyBuffer, HoldsTheLastText)
{
    // Holds as long as nothing earlier in the process has set the buffer.
    EXPECT_EQ(GetCopyBuffer(), "");
    SetCopyBuffer("copied");
    EXPECT_EQ(GetCopyBuffer(), "copied");
}
} // namespace
