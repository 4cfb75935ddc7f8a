#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010MachineTestRom.h"

#include <cstddef>
#include <initializer_list>

namespace
{
const uint32_t kProgramBase = 0xFFC00000;

// Register numbers: A0-A15 are 0-15, B0-B14 are 16-30 (the file bit is bit 4 of the encodings).
enum : int { A0 = 0, A4 = 4, A5, A6, A7, A8, A9, A10, A11, SP = 15, B0 = 16, B1, B2, B3, B4, B5, B6, B7 };

// Bit addresses of the board.
const uint32_t kIntenb = 0xC0000110, kIntpend = 0xC0000120;
const uint32_t kVeblnk = 0xC0000050, kVsblnk = 0xC0000060, kVtotal = 0xC0000070, kDpyint = 0xC00000A0;
const int B8 = 24;
const uint32_t kDma = 0x01A80000;   // register n at + 16n
const uint32_t kRam = 0x01000000, kInputs = 0x01C00000, kSound = 0x01E00000, kBoardControl = 0x01F00000;
const uint32_t kColourRam = 0x01800000, kImageRom = 0x02000000, kCmosWindow = 0x01400000;

uint32_t Dma(int n) { return kDma + 16u * (uint32_t)n; }

class Emitter
{
public:
    Emitter(std::vector<uint8_t>& image, uint32_t address) : image(image), at(address) {}

    void Word(uint16_t w)
    {
        uint32_t offset = (at - kProgramBase) / 8;
        image[offset] = (uint8_t)w;
        image[offset + 1] = (uint8_t)(w >> 8);
        at += 16;
    }
    void Words(std::initializer_list<uint16_t> words)
    {
        for (uint16_t w : words)
            Word(w);
    }
    void Long(uint32_t v) { Words({(uint16_t)v, (uint16_t)(v >> 16)}); }

    // MOVI: the short form when the value fits a sign-extended word.
    void Movi(uint32_t value, int r)
    {
        if ((int32_t)value >= -32768 && (int32_t)value <= 32767)
            Words({(uint16_t)(0x09C0 | r), (uint16_t)value});
        else
            Word((uint16_t)(0x09E0 | r)), Long(value);
    }
    // MOVE Rs,@address,F (F 0: 16 bits, F 1: 32 bits as the program sets the fields).
    void Store(int r, uint32_t address, int field = 0) { Word((uint16_t)((field ? 0x0780 : 0x0580) | r)), Long(address); }
    // MOVE @address,Rd,F.
    void Load(uint32_t address, int r, int field = 0) { Word((uint16_t)((field ? 0x07A0 : 0x05A0) | r)), Long(address); }
    // MOVI value,scratch then MOVE scratch,@address,0.
    void Poke(uint16_t value, uint32_t address, int scratch)
    {
        Movi((uint32_t)(int16_t)value, scratch);
        Store(scratch, address);
    }
    void MoveRegister(int rs, int rd) { Word((uint16_t)(0x4C00 | (rs & 15) << 5 | (rd & 16) | (rd & 15))); }
    void Addk(int k, int r) { Word((uint16_t)(0x1000 | (k & 31) << 5 | r)); }
    void Addi(int16_t value, int r) { Words({(uint16_t)(0x0B00 | r), (uint16_t)value}); }
    // ANDI: the instruction holds the complement of the mask.
    void Andi(uint32_t mask, int r) { Word((uint16_t)(0x0B80 | r)), Long(~mask); }
    void Not(int r) { Word((uint16_t)(0x03E0 | r)); }
    // MOVE Rs,*Rd+,0.
    void StorePostIncrement(int rs, int rd) { Word((uint16_t)(0x9000 | (rs & 15) << 5 | (rd & 16) | (rd & 15))); }
    // DSJS Rd,target for a target `words` words before the next instruction.
    void DsjsBack(int r, int words) { Word((uint16_t)(0x3C00 | words << 5 | r)); }
    // CMPI IW,Rd: the instruction holds the complement of the word.
    void Cmpi(int16_t value, int r) { Words({(uint16_t)(0x0B40 | r), (uint16_t)~value}); }
    // A long relative jump (opcode 0xCc00, then a word displacement from the following word);
    // returns where the displacement goes, for PatchJump.
    uint32_t JumpLong(uint16_t opcode)
    {
        Word(opcode);
        uint32_t at16 = at;
        Word(0);
        return at16;
    }
    void PatchJump(uint32_t displacementAddress, uint32_t target)
    {
        uint32_t keep = at;
        at = displacementAddress;
        Word((uint16_t)((target - (displacementAddress + 16)) / 16));
        at = keep;
    }

    uint32_t Address() const { return at; }

private:
    std::vector<uint8_t>& image;
    uint32_t at;
};

void PlaceLong(std::vector<uint8_t>& image, uint32_t address, uint32_t value)
{
    Emitter(image, address).Long(value);
}
}

namespace
{
// The machine test program, or with a schedule the session test program (see the header).
Tms34010MachineTestRom Build(int boardType, const Tms34010SessionSchedule* schedule)
{
    Tms34010MachineTestRom rom;
    rom.program.assign(0x80000, 0);
    // Display timing: the display interrupt alternates between the middle of the screen and the
    // line after the last visible one, so that each frame renders its lines in two bursts.
    const uint16_t visible = boardType == 0 ? 400 : 256;
    const uint16_t veblnk = 10, vsblnk = (uint16_t)(veblnk + visible), vtotal = (uint16_t)(vsblnk + 14);
    const uint16_t middle = (uint16_t)(veblnk + visible / 2);

    const uint32_t handler = kProgramBase + 0x1000;
    {
        Emitter e(rom.program, kProgramBase);
        e.Poke(0x0400, kIntenb, A0);                     // display interrupt only
        e.Poke(veblnk, kVeblnk, A0);
        e.Poke(vsblnk, kVsblnk, A0);
        e.Poke(vsblnk, kDpyint, A0);
        e.Poke(vtotal, kVtotal, A0);
        // Bit 5 palette writes, bit 4 no erase, bits 6-7 the CMOS page.
        e.Poke((uint16_t)(0x0030 | (schedule ? kSessionCmosPage : 1) << 6), kBoardControl, A0);
        e.Movi(0x01100000, SP);
        e.Movi(kColourRam, A4);
        e.Movi(1, A5);
        e.Movi(0x200, A6);
        e.StorePostIncrement(A5, A4);                    // cloop: MOVE A5,*A4+,0
        e.Addk(3, A5);                                   //        ADDK 3,A5
        e.DsjsBack(A6, 3);                               //        DSJS A6,cloop
        // The bars: sixteen fills (mode 12, palette byte 0) of 32 columns over all 512 rows, in two
        // blits of 256 rows each; bar n in colour byte 68n + 8.
        e.Poke(kTestBarWidth, Dma(6), A0);
        e.Poke(256, Dma(7), A0);
        e.Poke(0, Dma(8), A0);
        e.Movi(0, A7);                                   // x
        e.Movi(kTestBarFirstColour, A9);                 // colour
        e.Movi(kTestBars, A10);
        e.Movi(0, A11);
        e.Store(A7, Dma(4));                             // bloop: 28 words
        e.Store(A9, Dma(9));
        e.Store(A11, Dma(5));                            //        rows 0-255
        e.Poke(0x800C, Dma(0), A0);
        e.Poke(256, Dma(5), A0);                         //        rows 256-511
        e.Poke(0x800C, Dma(0), A0);
        e.Addi(kTestBarWidth, A7);
        e.Addi(kTestBarColourStep, A9);
        e.DsjsBack(A10, 29);                             //        DSJS A10,bloop
        e.Word(0x0D60);                                  // EINT
        e.Word(0xC0FF);                                  // idle: JRUC idle
    }
    {
        Emitter e(rom.program, handler);
        e.Load(kDpyint, B8);                             // which line interrupted?
        e.Cmpi((int16_t)vsblnk, B8);
        const uint32_t toMiddle = e.JumpLong(0xCB00);    // JRNZ middle
        e.Poke(middle, kDpyint, B3);                     // bottom: next interrupt mid-screen
        e.Addk(1, B0);                                   // frame count
        e.Store(B0, kRam, 1);
        e.Load(kInputs, B2);                             // active-low inputs
        e.Not(B2);
        e.Andi(schedule ? kSessionInputMask : 0x1F, B2);
        e.Store(B2, kRam + 32);
        // Clear the rectangle: fill mode 12 with colour 0, palette byte 0.
        e.Poke(kTestClearX, Dma(4), B3);
        e.Poke(kTestClearY, Dma(5), B3);
        e.Poke(schedule ? kSessionClearWidth : kTestClearWidth, Dma(6), B3);
        e.Poke(kTestClearHeight, Dma(7), B3);
        e.Poke(0, Dma(8), B3);
        e.Poke(0, Dma(9), B3);
        e.Poke(0x800C, Dma(0), B3);
        // The sprite: 8 x 8 bytes from the start of the image ROM, mode 2, palette byte 1.
        e.Poke(0, Dma(1), B3);
        e.Poke((uint16_t)kImageRom, Dma(2), B3);
        e.Poke((uint16_t)(kImageRom >> 16), Dma(3), B3);
        e.MoveRegister(B2, B5);
        e.Addi(kTestClearX, B5);
        e.Store(B5, Dma(4));
        e.MoveRegister(B0, B6);
        e.Andi(7, B6);
        e.Addi(kTestClearY, B6);
        e.Store(B6, Dma(5));
        e.Poke(kTestSpriteSize, Dma(6), B3);
        e.Poke(kTestSpriteSize, Dma(7), B3);
        e.Poke(1, Dma(8), B3);
        e.Poke(0x8002, Dma(0), B3);
        if (schedule == nullptr)
        {
            // Sound command 0xFF40 + b.
            e.MoveRegister(B2, B7);
            e.Addi((int16_t)kTestSoundBase, B7);
            e.Store(B7, kSound);
        }
        else
        {
            // The schedule: each write happens in the frames whose count has its phase; neighbours
            // of one phase share its test.
            e.MoveRegister(B0, B5);
            e.Andi(kSessionPeriod - 1, B5);
            uint32_t skip = 0;
            for (size_t i = 0; i < schedule->writes.size(); ++i)
            {
                const Tms34010SessionSchedule::Write& w = schedule->writes[i];
                if (i == 0 || w.phase != schedule->writes[i - 1].phase)
                {
                    if (i != 0)
                        e.PatchJump(skip, e.Address());
                    e.Cmpi((int16_t)w.phase, B5);
                    skip = e.JumpLong(0xCB00);               // JRNE past the phase's writes
                }
                const uint32_t target = w.sound ? kSound : (w.cmos ? kCmosWindow : kRam) + 8u * w.ramByte;
                if (w.copyFromByte >= 0)
                {
                    e.Load(kCmosWindow + 8u * (uint32_t)w.copyFromByte, B7);
                    e.Store(B7, target);
                }
                else
                    e.Poke(w.value, target, B3);
            }
            if (!schedule->writes.empty())
                e.PatchJump(skip, e.Address());
        }
        e.Poke(0, kIntpend, B1);
        e.Word(0x0940);                                  // RETI
        e.PatchJump(toMiddle, e.Address());              // middle: next interrupt at the bottom
        e.Poke(vsblnk, kDpyint, B3);
        e.Poke(0, kIntpend, B1);
        e.Word(0x0940);                                  // RETI
    }
    PlaceLong(rom.program, 0xFFFFFFE0, kProgramBase);    // reset
    PlaceLong(rom.program, 0xFFFFFEA0, handler);         // trap 10: display interrupt

    if (boardType == 0)
    {
        rom.imageRom.assign(0x100, 0);
        for (int y = 0; y < kTestSpriteSize; ++y)
            for (int x = 0; x < kTestSpriteSize; ++x)
                rom.imageRom[y * kTestSpriteSize + x] = Tms34010TestSpritePixel(x, y);
    }
    else
    {
        // Twelve planes of 0x40000 bytes: pixel n of the first group takes plane j's byte n / 4,
        // bits 2(n % 4) and up, as its bits 2j and 2j + 1. Only planes 0, 4 and 8 carry data.
        const uint32_t count = 0x40000;
        rom.imageRom.assign(8 * count + 16, 0);
        for (int n = 0; n < kTestSpriteSize * kTestSpriteSize; ++n)
        {
            uint8_t p = Tms34010TestSpritePixel(n % kTestSpriteSize, n / kTestSpriteSize);
            for (int j = 0; j < 3; ++j)
                rom.imageRom[4 * j * count + n / 4] |= (uint8_t)(((p >> (2 * j)) & 3) << (2 * (n % 4)));
        }
    }

    rom.cmos.resize(0x4000);
    for (size_t i = 0; i < rom.cmos.size(); ++i)
        rom.cmos[i] = (uint8_t)(0x10 * (i / 0x1000) + (i & 0xF));
    return rom;
}
}

void AddTms34010HighScoreInsert(Tms34010SessionSchedule& schedule, int phase, int entries, uint32_t score,
                                const char (&initials)[4])
{
    const auto entryByte = [](int i, int k) { return (uint32_t)(16 + 16 * i + k); };
    for (int i = entries - 2; i >= 0; --i)
        for (int k = 0; k < 16; k += 2)
            schedule.writes.push_back({phase, false, entryByte(i + 1, k), 0, true, (int)entryByte(i, k)});
    uint8_t bytes[7];
    for (int k = 0; k < 4; ++k)
    {
        const uint32_t pair = score / (k == 0 ? 1000000 : k == 1 ? 10000 : k == 2 ? 100 : 1) % 100;
        bytes[k] = (uint8_t)(pair / 10 << 4 | pair % 10);
    }
    for (int k = 0; k < 3; ++k)
        bytes[4 + k] = (uint8_t)initials[k];
    uint32_t sum = 0;
    for (int k = 0; k < 7; ++k)
    {
        sum += bytes[k];
        schedule.writes.push_back({phase, false, entryByte(0, 2 * k), bytes[k], true});
    }
    schedule.writes.push_back({phase, false, entryByte(0, 14), (uint16_t)(uint8_t)~sum, true});
}

Tms34010MachineTestRom BuildTms34010MachineTestRom(int boardType)
{
    return Build(boardType, nullptr);
}

Tms34010MachineTestRom BuildTms34010SessionTestRom(int boardType, const Tms34010SessionSchedule& schedule)
{
    return Build(boardType, &schedule);
}
