// The Morbrel board: status word, write rule, bank region, sound latch wiring, frame phases and interrupt
// levels, scroll registers and the EEPROM records.
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelBoard.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <algorithm>
#include <memory>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelEeprom.h"

namespace
{
// A board on its own zeroed memory image. The memory is declared before the board and so is
// destroyed after it, since members go in reverse order.
struct BoardFixture
{
    std::unique_ptr<uint8_t[]> memory{new uint8_t[MorbrelBoard::kMemorySize]()};
    MorbrelBoard board;

    BoardFixture()
    {
        board.Initialize(MorbrelBoard::MemoryMap(), memory.get());
        // Reset vectors: stack 0x801F00, program at 0x400 (an endless BRA.S).
        Long(0, 0x801F00);
        Long(4, 0x400);
        // 0x60FE branches by -2 from the following word, which is back to itself, so the program
        // counter stays put however long the processor runs.
        Words(0x400, {0x60FE});
        // Reset has to follow the vector writes, because a 68000 loads its stack pointer from
        // address 0 and its program counter from address 4.
        board.Reset();
    }
    // Stores high byte first and directly in the image, past the board's write rule, so tests can
    // place vectors and code at addresses the board itself would not write.
    void Words(uint32_t address, std::initializer_list<uint16_t> words)
    {
        for (uint16_t w : words)
        {
            memory[address++] = uint8_t(w >> 8);
            memory[address++] = uint8_t(w);
        }
    }
    void Long(uint32_t address, uint32_t value) { Words(address, {uint16_t(value >> 16), uint16_t(value)}); }
    uint16_t Status() const { return uint16_t(memory[0x803008] << 8 | memory[0x803009]); }
};
} // namespace

TEST(MorbrelBoard, MemoryMapRecordHoldsTheBoardsFields)
{
    const M68000MemoryMap map = MorbrelBoard::MemoryMap();
    // The next two fields are the cycle budgets of the active and blank phases, which the frame
    // test below expects as 17,900 and 101,433.
    EXPECT_EQ(map.fields[0], 7160000u);
    EXPECT_EQ(map.fields[1], 17900u);
    EXPECT_EQ(map.fields[2], 101433u);
    EXPECT_EQ(map.bankWindowBase(), 0x38000u);
    EXPECT_EQ(map.fields[10], 0x40000u);
    EXPECT_EQ(map.writableStart(), 0x800000u);
    EXPECT_EQ(map.writableEnd(), 0x802FFFu);
    EXPECT_EQ(map.romLimit(), 0x900000u);
    // This field and the next equal kMotionStartTable and kPlayfieldPalettes of the video code, so
    // a change on one side has to be made on the other.
    EXPECT_EQ(map.fields[31], 0x905F80u);
    EXPECT_EQ(map.fields[35], 0x910500u);
    EXPECT_EQ(map.addressMask(), 0xFFFFFFu);
    EXPECT_EQ(map.memorySize(), 0x1000000u);
}

TEST(MorbrelBoard, ResetSetsStatusBitsThreeAndSixAndClearsFive)
{
    BoardFixture f;
    // The mask 0x68 picks bits 3, 5 and 6; 0x48 means 3 and 6 are set and 5 is clear.
    EXPECT_EQ(f.Status() & 0x68, 0x48);
    EXPECT_EQ(f.board.IsStatusBit3Clear(), 0);
    EXPECT_EQ(f.board.GetSoundResponsePending(), 0);
    EXPECT_EQ(f.board.vblank, 0);
    EXPECT_EQ(f.board.cycles, -15);
    // The argument is inverted with respect to the bit: passing 1 clears it.
    f.board.SetStatusBit3(1);
    EXPECT_EQ(f.Status() & 0x08, 0);
    EXPECT_EQ(f.board.IsStatusBit3Clear(), 1);
}

TEST(MorbrelBoard, WritesBelowVideoOutsideRamAreNeverStored)
{
    BoardFixture f;
    f.board.WriteWordMasked(0x800010, 0x1234); // RAM
    f.board.WriteWordMasked(0x802FFE, 0x5678); // EEPROM area, inside the RAM window
    f.board.WriteWordMasked(0x900000, 0x9ABC); // video RAM
    // The last address of the RAM window is 0x802FFF, and video memory starts at 0x900000. The two
    // writes after this one fall outside both and must leave the zeroed bytes alone.
    f.board.WriteWordMasked(0x803100, 0xFFFF);
    f.board.WriteWordMasked(0x001000, 0xFFFF);
    EXPECT_EQ(f.memory[0x800010], 0x12);
    EXPECT_EQ(f.memory[0x802FFF], 0x78);
    EXPECT_EQ(f.memory[0x900001], 0xBC);
    EXPECT_EQ(f.memory[0x803100], 0);
    EXPECT_EQ(f.memory[0x001000], 0);
}

TEST(MorbrelBoard, WritesIntoTheBankRegionSwitchBanksButChangeNoRomByte)
{
    BoardFixture f;
    // Each 0x2000-byte bank gets its own fill value, 0xB0 to 0xB3, so one byte read from the
    // window at 0x38000 tells which bank is in place.
    for (int bank = 0; bank < 4; ++bank)
        std::fill(f.memory.get() + 0x30000 + bank * 0x2000, f.memory.get() + 0x32000 + bank * 0x2000,
                  uint8_t(0xB0 + bank));
    f.board.bankChip.Configure(0, f.memory.get() + 0x30000, f.memory.get() + 0x38000);
    f.board.bankChip.SelectBank(0);
    // Selectors are word offsets, hence the doubling: 0x28 is byte address 0x38050, which must
    // show bank 1's fill afterwards and not 0x12.
    f.board.WriteWordMasked(0x38000 + 2 * 0x28, 0x1234); // selector of bank 1
    EXPECT_EQ(f.memory[0x38000], 0xB1);
    EXPECT_EQ(f.memory[0x38050], 0xB1) << "the written word was not stored";
    f.board.WriteByteMasked(0x3FFFF, 0x00);
    EXPECT_EQ(f.memory[0x3FFFF], 0);
    // Reads by the reporting instruction reach the chip as well: MOVE.B (A0),D0 at word 0, then 0x30.
    f.Words(0x500, {0x1010, 0x1010});
    f.board.pc = 0x500;
    // Register 8 is A0, since the data registers take 0 to 7.
    f.board.registers[8] = 0x38000;
    f.board.cycles = 0;
    f.board.Execute();
    f.board.registers[8] = 0x38000 + 2 * 0x30;
    f.board.cycles = 0;
    f.board.Execute();
    EXPECT_EQ(f.memory[0x38000], 0xB2);
}

TEST(MorbrelBoard, SoundCommandPortAddsEntriesAndStoresNothing)
{
    BoardFixture f;
    f.board.WriteWordMasked(0x803170, 0x0021);
    EXPECT_EQ(f.memory[0x803171], 0);
    int32_t out[2];
    f.board.soundLatch.TakePlayedSounds(out, 2);
    // The latch held one entry for two slots, and -1 fills the slot that is left.
    EXPECT_EQ(out[0], 0x30021);
    EXPECT_EQ(out[1], -1);
}

TEST(MorbrelBoard, SoundResetAnswersFFAndRaisesLevelSixAThousandCyclesLater)
{
    BoardFixture f;
    // Autovectors lie at 4 * (24 + level), so level 6 is at 0x78 and level 4, used further down,
    // at 0x70.
    f.Long(0x78, 0x600); // level 6
    f.Words(0x600, {0x60FE});
    // Supervisor mode with interrupt mask 0, so the processor accepts level 6.
    f.board.sr = 0x2000;
    f.board.cycles = 5000;
    f.board.WriteWordMasked(0x80312E, 0x0001);
    EXPECT_EQ(f.memory[0x80300F], 0xFF);
    EXPECT_EQ(f.board.scheduledLevel, 6);
    // The 5,000 cycles left are set aside while a budget of 1,000 times the delay.
    EXPECT_EQ(f.board.cycles, 1000);
    EXPECT_EQ(f.board.savedCycles, 5000);
    // The delay runs out: the phase's saved budget comes back and level 6 is taken.
    f.board.cycles = -2;
    EXPECT_EQ(f.board.EndOfTimeslice(), 0);
    EXPECT_EQ(f.board.pc, 0x600u);
    EXPECT_EQ((f.board.sr >> 8) & 7, 6);
    EXPECT_EQ(f.board.cycles, 5000 - M68000Cpu::kInterruptCost - 8) << "taking it costs 44 and the vector read";
    EXPECT_EQ(f.board.scheduledLevel, 0);
    // The same line state again changes nothing.
    f.memory[0x80300F] = 0;
    f.board.WriteWordMasked(0x80312E, 0x0003);
    EXPECT_EQ(f.memory[0x80300F], 0);
}

TEST(MorbrelBoard, CoinRequestIsAnsweredWithTheCounters)
{
    BoardFixture f;
    for (int i = 0; i < 3; ++i)
        f.board.soundLatch.AddCoin(1, 3);
    f.board.WriteByteMasked(0x803170, 3);
    // Three coins come back as 3 in the top two bits, 3 << 6 = 0xC0.
    EXPECT_EQ(f.memory[0x80300F], 0xC0);
    EXPECT_EQ(f.board.scheduledLevel, 6);
    int32_t out[1];
    f.board.soundLatch.TakePlayedSounds(out, 1);
    EXPECT_EQ(out[0], -1) << "requests are not sounds";
}

TEST(MorbrelBoard, FrameIsABlankPhaseThenAnActivePhaseWithLevelFour)
{
    BoardFixture f;
    f.Long(0x70, 0x700); // level 4
    f.Words(0x700, {0x60FE});
    // The first Execute after Reset runs one instruction, sets vertical blank and ends.
    f.board.Execute();
    EXPECT_EQ(f.board.vblank, 1);
    EXPECT_EQ(f.Status() & 0x40, 0);
    EXPECT_EQ(f.board.cycles, 101433);
    EXPECT_EQ(f.board.pc, 0x400u);
    // Then: 101,433 cycles with vertical blank set, the switch raises level 4, 17,900 cycles with it clear.
    f.board.sr = 0x2000;
    // A spent budget is set by hand instead of running the whole phase. The one-cycle overrun is
    // not carried over: the next phase starts from the full 17,900, less 52 for the interrupt.
    f.board.cycles = -1;
    EXPECT_EQ(f.board.EndOfTimeslice(), 0);
    EXPECT_EQ(f.board.vblank, 0);
    EXPECT_EQ(f.Status() & 0x40, 0x40);
    EXPECT_EQ(f.board.cycles, 17900 - M68000Cpu::kInterruptCost - 8);
    EXPECT_EQ(f.board.pc, 0x700u);
    EXPECT_EQ((f.board.sr >> 8) & 7, 4);
    f.board.cycles = -1;
    // The result is 1 only at the end of the active phase, which is where a frame ends; the switch
    // out of the blank phase returned 0.
    EXPECT_EQ(f.board.EndOfTimeslice(), 1);
    EXPECT_EQ(f.board.vblank, 1);
    EXPECT_EQ(f.board.cycles, 101433);
    EXPECT_EQ(101433 + 17900, 119333);
}

TEST(MorbrelBoard, MaskedVideoInterruptIsDroppedWhenTheNextActivePhaseBegins)
{
    BoardFixture f;
    f.board.Execute(); // to vertical blank
    // Interrupt mask 7 holds back level 4, so it stays pending when the active phase begins.
    f.board.sr = 0x2700;
    f.board.cycles = -1;
    f.board.EndOfTimeslice();
    EXPECT_EQ(f.board.pendingInterrupt[4], 1);
    f.board.SetVBlank(1);
    EXPECT_EQ(f.board.pendingInterrupt[4], 1);
    // Entering blank left the request alone; clearing blank is what drops it, so a request does
    // not outlive its own frame.
    f.board.SetVBlank(0);
    EXPECT_EQ(f.board.pendingInterrupt[4], 0);
}

TEST(MorbrelBoard, ScrollAndVideoControlRegisters)
{
    BoardFixture f;
    f.board.cycles = 100;
    // Only nine bits are kept: 0x3F5 becomes 0x1F5, stored as 0x01 and 0xF5.
    f.board.WriteScrollX(0x3F5);
    EXPECT_EQ(f.memory[0x930000], 0x01);
    EXPECT_EQ(f.memory[0x930001], 0xF5);
    EXPECT_EQ(f.board.ReadScrollX(), 0x1F5);
    f.Words(0x905F6E, {0xFF80 | 0x7F});
    EXPECT_EQ(f.board.ReadScrollY(), 0x1FF);
    f.board.WriteVideoControlByte(0x5A);
    EXPECT_EQ(f.board.ReadVideoControlByte(), 0x5A);
    // The five register accesses above cost 12 cycles in total.
    EXPECT_EQ(f.board.cycles, 100 - 3 * 4);
}

TEST(MorbrelEeprom, RecordsEncodeTheHammingCodeExamples)
{
    const uint8_t one[10] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t zero[10] = {};
    uint8_t record[30];
    // The filler differs from any value the encoder should write here, so the untouched even bytes
    // can be told apart.
    std::fill(record, record + 30, 0x77);
    EncodeMorbrelEepromRecord(one, record);
    // Position n of the code is stored at byte 2 * n + 1. The first data byte sits at position 3,
    // so parities 1 and 2 repeat it; XORing the three gives 1, which is stored inverted as 0xFE.
    EXPECT_EQ(record[1], 0xFE);
    EXPECT_EQ(record[3], 0x01);
    EXPECT_EQ(record[5], 0x01);
    EXPECT_EQ(record[7], 0x01);
    for (int b = 9; b < 30; b += 2)
        EXPECT_EQ(record[b], 0) << b;
    for (int b = 0; b < 30; b += 2)
        EXPECT_EQ(record[b], 0x77) << "even bytes are left as they are";
    EncodeMorbrelEepromRecord(zero, record);
    EXPECT_EQ(record[1], 0xFF);
    for (int b = 3; b < 30; b += 2)
        EXPECT_EQ(record[b], 0) << b;
}

TEST(MorbrelEeprom, EveryDataByteRoundTripsAndEachParityCoversItsPositions)
{
    for (int i = 0; i < 10; ++i)
    {
        uint8_t data[10] = {};
        // Gives a different nonzero value for each byte, 0x11 to 0xAA, so data that lands in the
        // wrong place is noticed.
        data[i] = uint8_t(0x11 * (i + 1));
        uint8_t record[30] = {};
        EncodeMorbrelEepromRecord(data, record);
        uint8_t back[10];
        DecodeMorbrelEepromRecord(record, back);
        EXPECT_EQ(std::vector<uint8_t>(back, back + 10), std::vector<uint8_t>(data, data + 10));
        // Positions of the data bytes and which parity bytes (1, 2, 4, 8) cover them.
        constexpr int kPositions[10] = {3, 5, 6, 7, 9, 10, 11, 12, 13, 14};
        const int position = kPositions[i];
        for (int parity : {1, 2, 4, 8})
            EXPECT_EQ(record[2 * parity + 1], (position & parity) ? data[i] : 0) << i << " " << parity;
        // Equal values cancel in pairs under XOR, so only the parity of the count matters.
        // Position 3 has two covering bytes, three values in all, leaving 0x11 and a stored 0xEE;
        // position 7 has three, all four cancel, and 0xFF is stored.
        int covering = 0;
        for (int parity : {1, 2, 4, 8})
            covering += (position & parity) != 0;
        // Overall parity: NOT of the data byte XORed with each parity byte that repeats it.
        EXPECT_EQ(record[1], uint8_t(~((covering + 1) % 2 ? data[i] : 0))) << i;
    }
}

TEST(MorbrelBoard, EepromByteWritesUpdateTheMirrorAndReencodeRecordsZeroAndOne)
{
    BoardFixture f;
    // Each call stores two bytes, high byte first, at an offset into the mirror. Records hold 10
    // data bytes, so offsets 10 to 13 are the first four bytes of record 1.
    f.board.WriteEepromByte(12, 0x4070);
    f.board.WriteEepromByte(10, 0x00FF);
    EXPECT_EQ(f.memory[0x904DCA + 10], 0x00);
    EXPECT_EQ(f.memory[0x904DCA + 11], 0xFF);
    EXPECT_EQ(f.memory[0x904DCA + 12], 0x40);
    EXPECT_EQ(f.memory[0x904DCA + 13], 0x70);
    uint8_t record1[10];
    f.board.ReadEepromRecord(1, record1);
    EXPECT_EQ(record1[0], 0x00);
    EXPECT_EQ(record1[1], 0xFF);
    EXPECT_EQ(record1[2], 0x40);
    EXPECT_EQ(record1[3], 0x70);
    uint8_t expected[30] = {};
    EncodeMorbrelEepromRecord(f.memory.get() + 0x904DCA + 10, expected);
    // Encoded records are 30 bytes long, so record 1 starts 30 bytes into the EEPROM area. Only
    // the odd bytes carry data.
    for (int b = 1; b < 30; b += 2)
        EXPECT_EQ(f.memory[0x802000 + 30 + b], expected[b]) << b;
}

TEST(MorbrelBoard, EepromSnapshotIsTakenOnceAndRestoredAfterwards)
{
    BoardFixture f;
    f.memory[0x802000] = 0x12;
    f.board.SnapshotOrRestoreEeprom();
    // An assertion that stops the test, because the later calls are only meaningful once a
    // snapshot exists.
    ASSERT_NE(f.board.savedEeprom, nullptr);
    f.memory[0x802000] = 0x34;
    f.board.SnapshotOrRestoreEeprom();
    EXPECT_EQ(f.memory[0x802000], 0x12);
    f.board.EraseEeprom();
    EXPECT_EQ(f.memory[0x802FFF], 0xFF);
    // The snapshot is still the first one, taken when this last byte was 0, so it reaches to the
    // end of the EEPROM area.
    f.board.SnapshotOrRestoreEeprom();
    EXPECT_EQ(f.memory[0x802FFF], 0);
    f.board.ClearEeprom();
    // Clearing leaves 0xFF, not zero, in the first byte.
    EXPECT_EQ(f.memory[0x802000], 0xFF);
}
