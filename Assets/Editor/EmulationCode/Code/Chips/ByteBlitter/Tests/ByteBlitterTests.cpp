// Blit modes, transparency, keep masks, the one-pixel shift, strides and costs of the byte
// blitter, on a flat board whose first 0xC000 bytes are its RAM.

#include "Assets/Editor/EmulationCode/Code/Chips/ByteBlitter/ByteBlitter.h"

#include "Assets/Editor/EmulationCode/Code/M6809/M6809Bus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
class FlatBoard : public M6809Bus
{
public:
    FlatBoard() { memset(memory, 0, sizeof(memory)); }
    int Initialize() override { return 1; }
    void Release() override {}
    uint8_t Read8(uint32_t address) override
    {
        reads.push_back(address);
        return memory[address & 0xFFFF];
    }
    uint16_t Read16(uint32_t address) override { return uint16_t(Read8(address) << 8 | Read8(address + 1)); }
    uint8_t ReadOpenBus() override { return 0xFF; }
    void Write8(uint32_t address, uint8_t value) override
    {
        writes.push_back(address);
        memory[address & 0xFFFF] = value;
    }
    void Write16(uint32_t address, uint16_t value) override
    {
        Write8(address, uint8_t(value >> 8));
        Write8(address + 1, uint8_t(value));
    }
    void Idle() override {}

    uint8_t memory[0x10000];
    std::vector<uint32_t> reads, writes;
};

class ByteBlitterTest : public ::testing::Test
{
protected:
    // Programs the registers as a 6809 program would and starts the transfer.
    int Start(uint16_t source, uint16_t destination, int width, int height, uint8_t flags, uint8_t solid = 0)
    {
        blitter.WriteRegister(0xCA01, solid);
        blitter.WriteRegister(0xCA02, uint8_t(source >> 8));
        blitter.WriteRegister(0xCA03, uint8_t(source));
        blitter.WriteRegister(0xCA04, uint8_t(destination >> 8));
        blitter.WriteRegister(0xCA05, uint8_t(destination));
        blitter.WriteRegister(0xCA06, uint8_t(width ^ 4));
        blitter.WriteRegister(0xCA07, uint8_t(height ^ 4));
        board.writes.clear();
        return blitter.WriteRegister(0xCA00, flags);
    }
    FlatBoard board;
    ByteBlitter blitter{&board, board.memory};
};

TEST_F(ByteBlitterTest, RegistersOtherThanZeroCostNothingAndRepeatEveryEightAddresses)
{
    EXPECT_EQ(blitter.WriteRegister(0xCA01, 0x11), 0);
    EXPECT_EQ(blitter.WriteRegister(0xCA0F, 0x77), 0);
    EXPECT_EQ(blitter.GetRegister(1), 0x11);
    EXPECT_EQ(blitter.GetRegister(7), 0x77);
    EXPECT_TRUE(board.writes.empty());
}

TEST_F(ByteBlitterTest, ZeroSizeDrawsNothingAndCostsTheSetup)
{
    EXPECT_EQ(Start(0x2000, 0x3000, 0, 0, 0), 20);
    EXPECT_TRUE(board.writes.empty());
}

TEST_F(ByteBlitterTest, PlainCopyOfTwoBytes)
{
    board.memory[0x2000] = 0x12;
    board.memory[0x2001] = 0x34;
    EXPECT_EQ(Start(0x2000, 0x3000, 2, 1, 0), 28);
    EXPECT_EQ(board.memory[0x3000], 0x12);
    EXPECT_EQ(board.memory[0x3001], 0x34);
    EXPECT_EQ(board.writes, (std::vector<uint32_t>{0x3000, 0x3001}));
}

TEST_F(ByteBlitterTest, KeepingBothHalvesWritesNothing)
{
    board.memory[0x2000] = 0x12;
    EXPECT_EQ(Start(0x2000, 0x3000, 4, 4, 0xC0), 20);
    EXPECT_EQ(Start(0x2000, 0x3000, 4, 4, 0xE0), 20);
    EXPECT_TRUE(board.writes.empty());
}

TEST_F(ByteBlitterTest, PixelRulesOnOneByte)
{
    struct Row
    {
        uint8_t flags, solid, source, destination, result;
    };
    const Row rows[] = {
        {0x08, 0x00, 0x50, 0x37, 0x57}, // transparent: the zero low pixel keeps the destination's
        {0x18, 0xAA, 0x50, 0x37, 0xA7}, // transparent and solid
        {0x08, 0x00, 0x00, 0x37, 0x37}, // fully transparent
        {0x10, 0xAA, 0x00, 0x37, 0xAA}, // solid without transparency fills zero pixels too
        {0x40, 0x00, 0x12, 0x34, 0x14}, // keep the destination's low pixel
        {0x80, 0x00, 0x12, 0x34, 0x32}, // keep the destination's high pixel
        {0x04, 0x00, 0x12, 0x34, 0x12}, // flag 0x04 has no effect
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(int(r.flags));
        board.memory[0x2000] = r.source;
        board.memory[0x3000] = r.destination;
        EXPECT_EQ(Start(0x2000, 0x3000, 1, 1, r.flags, r.solid), 24);
        EXPECT_EQ(board.memory[0x3000], r.result);
    }
}

TEST_F(ByteBlitterTest, ShiftMovesThePictureRightByOnePixel)
{
    board.memory[0x2000] = 0x12;
    board.memory[0x2001] = 0x34;
    board.memory[0x3000] = 0xAB;
    board.memory[0x3001] = 0xCD;
    board.memory[0x3002] = 0xEF;
    EXPECT_EQ(Start(0x2000, 0x3000, 2, 1, 0x20), 20 + 2 * 5);
    EXPECT_EQ(board.memory[0x3000], 0xA1);
    EXPECT_EQ(board.memory[0x3001], 0x23);
    EXPECT_EQ(board.memory[0x3002], 0x4F);
}

TEST_F(ByteBlitterTest, ShiftWithTransparencyAndSolidColourSwapsTheNibbles)
{
    // Source pixels 0,5 | 6,0 shifted: destination pixels ?,0 | 5,6 | 0,?
    board.memory[0x2000] = 0x05;
    board.memory[0x2001] = 0x60;
    memset(board.memory + 0x3000, 0x77, 3);
    Start(0x2000, 0x3000, 2, 1, 0x38, 0x9C); // shift, solid, transparent; colour swapped to 0xC9
    EXPECT_EQ(board.memory[0x3000], 0x77);   // shifted zero pixel is transparent
    EXPECT_EQ(board.memory[0x3001], 0xC9);
    EXPECT_EQ(board.memory[0x3002], 0x77);
}

TEST_F(ByteBlitterTest, ShiftOfWidthOneWritesTwoBytesAndCountsThree)
{
    board.memory[0x2000] = 0x9A;
    EXPECT_EQ(Start(0x2000, 0x3000, 1, 1, 0x20), 26);
    EXPECT_EQ(board.memory[0x3000], 0x09);
    EXPECT_EQ(board.memory[0x3001], 0xA0);
    // Width 0 still writes the first and the last byte of each row.
    board.memory[0x2000] = 0x9A;
    EXPECT_EQ(Start(0x2000, 0x3100, 0, 2, 0x20), 20 + 2 * 6);
    EXPECT_EQ(board.writes.size(), 4u);
}

TEST_F(ByteBlitterTest, ShiftKeepMasksFollowTheSwappedHalves)
{
    board.memory[0x2000] = 0x12;
    board.memory[0x2001] = 0x34;
    memset(board.memory + 0x3000, 0xEE, 3);
    Start(0x2000, 0x3000, 2, 1, 0xA0); // shift with flag 0x80: the low halves are kept
    EXPECT_EQ(board.memory[0x3000], 0xEE);
    EXPECT_EQ(board.memory[0x3001], 0x2E);
    EXPECT_EQ(board.memory[0x3002], 0x4E);
}

TEST_F(ByteBlitterTest, StridesAndRowSteps)
{
    // Source stride 256: bytes come from a column, rows from the next byte.
    board.memory[0x2000] = 0x01;
    board.memory[0x2100] = 0x02;
    board.memory[0x2001] = 0x03;
    board.memory[0x2101] = 0x04;
    Start(0x2000, 0x4000, 2, 2, 0x01);
    EXPECT_EQ(board.memory[0x4000], 0x01);
    EXPECT_EQ(board.memory[0x4001], 0x02);
    EXPECT_EQ(board.memory[0x4002], 0x03);
    EXPECT_EQ(board.memory[0x4003], 0x04);
    // Destination stride 256 (the column-major bitmap): bytes across columns, rows down.
    for (int i = 0; i < 4; ++i)
        board.memory[0x2200 + i] = uint8_t(0x10 + i);
    Start(0x2200, 0x5010, 2, 2, 0x02);
    EXPECT_EQ(board.memory[0x5010], 0x10);
    EXPECT_EQ(board.memory[0x5110], 0x11);
    EXPECT_EQ(board.memory[0x5011], 0x12);
    EXPECT_EQ(board.memory[0x5111], 0x13);
}

TEST_F(ByteBlitterTest, DestinationRowStepStaysInItsPage)
{
    board.memory[0x2000] = 0x55;
    board.memory[0x2001] = 0x66;
    Start(0x2000, 0x10FF, 1, 2, 0x02);
    EXPECT_EQ(board.writes, (std::vector<uint32_t>{0x10FF, 0x1000}));
    EXPECT_EQ(board.memory[0x1000], 0x66);
}

TEST_F(ByteBlitterTest, AddressesWrapAt64K)
{
    board.memory[0xFFFF] = 0xAB;
    board.memory[0x0000] = 0xCD;
    board.reads.clear();
    Start(0xFFFF, 0x3000, 2, 1, 0);
    EXPECT_EQ(board.memory[0x3000], 0xAB);
    EXPECT_EQ(board.memory[0x3001], 0xCD);
    Start(0x3000, 0xFFFF, 2, 1, 0);
    EXPECT_EQ(board.writes, (std::vector<uint32_t>{0xFFFF, 0x0000}));
}

TEST_F(ByteBlitterTest, DestinationsAboveRamAreReadThroughTheBoard)
{
    board.memory[0x2000] = 0x50;
    board.memory[0xC100] = 0x37;
    board.reads.clear();
    Start(0x2000, 0xC100, 1, 1, 0x08);
    EXPECT_EQ(board.memory[0xC100], 0x57);
    EXPECT_EQ(board.reads, (std::vector<uint32_t>{0x2000, 0xC100}));
    board.reads.clear();
    Start(0x2000, 0x3000, 1, 1, 0x08); // below 0xC000 the RAM is read directly
    EXPECT_EQ(board.reads, (std::vector<uint32_t>{0x2000}));
}
} // namespace
