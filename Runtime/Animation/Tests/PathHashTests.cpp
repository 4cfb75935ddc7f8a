// Path hashes continued name by name against zlib's CRC-32 of the joined text.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "Runtime/Animator/Tarvolo/PathHash.h"

namespace
{
UInt32 ZlibCRC(const std::string& text)
{
    // The length comes from the string, and zlib's starting value of 0 makes this the plain CRC-32
    // of the text.
    return UInt32(crc32(0L, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
}

std::string RandomName(std::mt19937& random)
{
    // Bytes start at 1 because a zero would end the name when it is passed on as a C string.
    // Values above 127 are included so that a signed char used as a table index would show up.
    std::uniform_int_distribution<int> length(0, 24), byte(1, 255);
    std::string name(size_t(length(random)), ' ');
    for (char& c : name)
        c = char(byte(random));
    return name;
}
} // namespace

TEST(PathHash, NamesAndJoinedPathsMatchTheStandardCRC)
{
    tarvolo::InitCRC32Table();
    std::mt19937 random(77);
    for (int trial = 0; trial < 200; ++trial)
    {
        const int depth = 1 + trial % 6;
        UInt32 state = tarvolo::kCRC32EmptyState;
        std::string joined;
        for (int d = 0; d < depth; ++d)
        {
            std::string name = RandomName(random);
            // An empty first name would leave the state empty, so the next name would get no
            // separator while the joined text has one.
            if (name.empty())
                name = "x";
            // The unfinished state is what carries on to the next name; finishing it only yields
            // the hash of the path so far.
            state = tarvolo::CRC32AppendString(state, name.c_str());
            joined += (d ? "/" : "") + name;
            EXPECT_EQ(ZlibCRC(joined), tarvolo::FinishCRC32(state)) << trial << " depth " << d;
        }
        EXPECT_EQ(ZlibCRC(joined), tarvolo::CRC32String(joined.c_str()));
    }
}

TEST(PathHash, TheEmptyStateTakesNoSeparatorAndFieldPathsUseADot)
{
    const UInt32 a = tarvolo::CRC32AppendString(tarvolo::kCRC32EmptyState, "Hips");
    EXPECT_EQ(ZlibCRC("Hips"), tarvolo::FinishCRC32(a));
    EXPECT_EQ(ZlibCRC("Hips/Spine"), tarvolo::FinishCRC32(tarvolo::CRC32AppendString(a, "Spine")));
    const UInt32 field = tarvolo::CRC32AppendString(tarvolo::kCRC32EmptyState, "m_Color", '.');
    EXPECT_EQ(ZlibCRC("m_Color.r"), tarvolo::FinishCRC32(tarvolo::CRC32AppendString(field, "r", '.')));
    // The root's path hashes to 0.
    EXPECT_EQ(0u, tarvolo::FinishCRC32(tarvolo::kCRC32EmptyState));
    EXPECT_EQ(0u, tarvolo::CRC32String(""));
}
