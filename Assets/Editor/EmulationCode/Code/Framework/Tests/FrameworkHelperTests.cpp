#include "Assets/Editor/EmulationCode/Code/Framework/CopyRect2D.h"
#include "Assets/Editor/EmulationCode/Code/Framework/HighScoreRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
TEST(CopyRect2D, CopiesRowsWithSeparateStrides)
{
    // A 3 x 2 rectangle from a 5-byte-stride source into a 4-byte-stride destination.
    const uint8_t source[10] = {1, 2, 3, 9, 9, 4, 5, 6, 9, 9};
    uint8_t destination[8];
    memset(destination, 0, sizeof(destination));
    CopyRect2D(destination, 4, source, 5, 3, 2);
    const uint8_t expected[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    EXPECT_EQ(memcmp(destination, expected, 8), 0);
}

TEST(CopyRect2D, NoRowsCopyNothingAndEqualStridesCopyOneBlock)
{
    std::vector<uint8_t> source(64);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> destination(64, 0);
    CopyRect2D(destination.data(), 8, source.data(), 8, 8, 0);
    CopyRect2D(destination.data(), 8, source.data(), 8, 8, -3);
    EXPECT_EQ(destination, std::vector<uint8_t>(64, 0));
    CopyRect2D(destination.data(), 8, source.data(), 8, 8, 8);
    EXPECT_EQ(destination, source);
}

TEST(HighScoreRecord, SevenPackedBytesLittleEndianScoreThenInitials)
{
    HighScoreRecord table[2];
    table[0].SetScore(0x00123456);
    memcpy(table[0].initials, "ABC", 3);
    table[1].SetScore(0xDEADBEEF);
    memcpy(table[1].initials, "XYZ", 3);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(table);
    const uint8_t expected[14] = {0x56, 0x34, 0x12, 0x00, 'A', 'B', 'C', 0xEF, 0xBE, 0xAD, 0xDE, 'X', 'Y', 'Z'};
    EXPECT_EQ(memcmp(bytes, expected, 14), 0);
    EXPECT_EQ(table[1].Score(), 0xDEADBEEFu);
    EXPECT_EQ(sizeof(HighScoreRecord) * kKovixHighScoreRecords, 175u);
    EXPECT_EQ(sizeof(HighScoreRecord) * kTrovelHighScoreRecords, 140u);
    EXPECT_EQ(sizeof(HighScoreRecord) * kTenHighScoreRecords, 70u);
}
} // namespace
