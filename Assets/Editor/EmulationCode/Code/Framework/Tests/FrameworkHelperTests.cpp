/*
 * Checks three byte-level helpers against results worked out by hand: strided rectangle copies,
 * packed decimal digits and the layout of high-score records. The tests share no state, so their
 * order does not matter. Where a helper writes with a stride, the gap bytes are compared too, so a
 * stray write shows up.
 */
#include "Assets/Editor/EmulationCode/Code/Framework/CopyRect2D.h"
#include "Assets/Editor/EmulationCode/Code/Framework/HighScoreRecord.h"
#include "Assets/Editor/EmulationCode/Code/Framework/PackedBcd.h"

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
    // Row 1 is read from source[5] and lands at destination[4]. Bytes 3 and 7 of the destination
    // lie outside the 3-byte width and must stay 0.
    CopyRect2D(destination, 4, source, 5, 3, 2);
    const uint8_t expected[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    EXPECT_EQ(memcmp(destination, expected, 8), 0);
}

TEST(CopyRect2D, NoRowsCopyNothingAndEqualStridesCopyOneBlock)
{
    std::vector<uint8_t> source(64);
    // Values run from 1 to 64, so no source byte equals the zero fill and a missed byte cannot go
    // unnoticed.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> destination(64, 0);
    CopyRect2D(destination.data(), 8, source.data(), 8, 8, 0);
    CopyRect2D(destination.data(), 8, source.data(), 8, 8, -3);
    EXPECT_EQ(destination, std::vector<uint8_t>(64, 0));
    CopyRect2D(destination.data(), 8, source.data(), 8, 8, 8);
    EXPECT_EQ(destination, source);
}

TEST(PackedBcd, ReadsAndWritesTwoDigitsPerByteMostSignificantFirst)
{
    const uint8_t three[3] = {0x12, 0x34, 0x56};
    EXPECT_EQ(ReadPackedBcd(three, 3), 123456u);
    EXPECT_EQ(ReadPackedBcd(three + 1, 2), 3456u);
    // Every other byte, as the TMS34010 boards' CMOS keeps the digits.
    const uint8_t spread[8] = {0x98, 0xFF, 0x76, 0xFF, 0x54, 0xFF, 0x32, 0xFF};
    EXPECT_EQ(ReadPackedBcd(spread, 4, 2), 98765432u);
    // A nibble above 9 counts at its face value: 0x1A is 1 x 10 + 10.
    const uint8_t odd[1] = {0x1A};
    EXPECT_EQ(ReadPackedBcd(odd, 1), 20u);

    uint8_t out[4] = {};
    WritePackedBcd(out, 3, 1234567);   // the lowest six digits
    EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{0x23, 0x45, 0x67}));
    uint8_t cmos[8];
    std::memset(cmos, 0xEE, sizeof(cmos));
    // As eight digits 20500 is 00020500, giving the bytes 00 02 05 00. The step of 2 must leave
    // the 0xEE bytes between them alone.
    WritePackedBcd(cmos, 4, 20500, 2);
    EXPECT_EQ(std::vector<uint8_t>(cmos, cmos + 8), (std::vector<uint8_t>{0x00, 0xEE, 0x02, 0xEE, 0x05, 0xEE, 0x00, 0xEE}));
    EXPECT_EQ(ReadPackedBcd(cmos, 4, 2), 20500u);
}

TEST(HighScoreRecord, SevenPackedBytesLittleEndianScoreThenInitials)
{
    HighScoreRecord table[2];
    table[0].SetScore(0x00123456);
    memcpy(table[0].initials, "ABC", 3);
    table[1].SetScore(0xDEADBEEF);
    memcpy(table[1].initials, "XYZ", 3);
    // The second record has to begin at byte 7, directly after the first one's initials; padding
    // in the struct would shift it.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(table);
    const uint8_t expected[14] = {0x56, 0x34, 0x12, 0x00, 'A', 'B', 'C', 0xEF, 0xBE, 0xAD, 0xDE, 'X', 'Y', 'Z'};
    EXPECT_EQ(memcmp(bytes, expected, 14), 0);
    EXPECT_EQ(table[1].Score(), 0xDEADBEEFu);
    // At 7 bytes a record, the three sizes stand for tables of 25, 20 and 10 records.
    EXPECT_EQ(sizeof(HighScoreRecord) * kKovixHighScoreRecords, 175u);
    EXPECT_EQ(sizeof(HighScoreRecord) * kTrovelHighScoreRecords, 140u);
    EXPECT_EQ(sizeof(HighScoreRecord) * kTenHighScoreRecords, 70u);
}
} // namespace
