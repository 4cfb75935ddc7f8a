// Memory map, field access, write handlers, board I/O, CMOS, sound decoding and the board
// configuration record.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010TestRig.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tms34010Handle.h"

namespace
{
const uint32_t kBase = Tms34010Rig::kSmallBase;
const uint32_t kRam = 0x01000000;

uint8_t* Byte(Tms34010Cpu& cpu, uint32_t bitAddress) { return cpu.HostByte(bitAddress); }

// Writes through the write-handler tables as a field move of `bits` bits does.
void FieldWrite(Tms34010Cpu& cpu, uint32_t a, uint32_t v, uint32_t bits)
{
    cpu.SetFieldSize0(bits & 31);
    cpu.WriteField(0, a, v);
}

void SpecialWrite16(Tms34010Cpu& cpu, uint32_t a, uint32_t v) { FieldWrite(cpu, a, v, 16); }

std::vector<int32_t> Sounds(const Tms34010Cpu& cpu)
{
    std::vector<int32_t> out;
    for (int i = 0; i < PlayedSoundList::kCapacity && cpu.playedSounds.At(i) != PlayedSoundList::kEmpty; ++i)
        out.push_back(cpu.playedSounds.At(i));
    return out;
}
}

TEST(Tms34010Memory, WindowsGetConsecutivePagesAndUnmappedSpaceReadsOnes)
{
    Tms34010Rig rig(0, 0, true);
    Tms34010Cpu& cpu = rig.Start(0xFFC00000);
    // Video RAM and its palette plane: pages 0-8 one after the other.
    for (uint32_t page = 1; page <= 8; ++page)
        EXPECT_EQ(cpu.pageTable[page], cpu.pageTable[0] + page * 0x10000) << page;
    // Image ROM: 129 consecutive pages from 0x40.
    EXPECT_EQ(cpu.pageTable[0xC0], cpu.pageTable[0x40] + 0x80 * 0x10000);
    // The CMOS window and store share page 0x28.
    EXPECT_EQ(cpu.HostByte(0x01420000), cpu.HostByte(0x01400000) + 0x4000);
    // Every unmapped page is the one open-bus page, the spare entry included only when unclaimed.
    EXPECT_EQ(cpu.pageTable[0x1000], cpu.openBusPage);
    EXPECT_EQ(cpu.pageTable[0x10000000 >> 19], cpu.openBusPage);
    EXPECT_NE(cpu.pageTable[8192], cpu.openBusPage);   // claimed by the program window's end rule
    EXPECT_EQ(cpu.ReadByte(0x08000000), 0xFFu);
    EXPECT_EQ(cpu.ReadLong(0x08000003), 0xFFFFFFFFu);
    cpu.WriteWithSize(Tms34010Cpu::kWrite8, 0x08000000, 0x12, 8);
    cpu.StoreBits(0x08000000, 0, 32);
    EXPECT_EQ(cpu.ReadByte(0x08000000), 0xFFu);
    // The program image landed at the window's first byte; the reset vector at the top.
    EXPECT_EQ(cpu.ReadLong(0xFFFFFFE0), 0xFFC00000u);
}

TEST(Tms34010Memory, ReadsOfEverySizeAtEveryBitPositionMatchTheBytes)
{
    Tms34010Rig rig;
    Tms34010Cpu& cpu = rig.Start(kBase);
    uint8_t* ram = Byte(cpu, kRam);
    for (int i = 0; i < 64; ++i)
        ram[i] = (uint8_t)(i * 37 + 11);
    for (uint32_t bits = 1; bits <= 32; ++bits)
        for (uint32_t p = 0; p < 64; ++p)
        {
            uint64_t expected = 0;
            for (uint32_t n = 0; n < bits; ++n)
            {
                uint32_t bit = p + n;
                expected |= (uint64_t)((ram[bit / 8] >> (bit % 8)) & 1) << n;
            }
            ASSERT_EQ(cpu.ReadBits(kRam + p, bits), (uint32_t)expected) << bits << " bits at " << p;
        }
    ram[0] = 0x80;
    EXPECT_EQ(cpu.ReadByteSigned(kRam), 0xFFFFFF80u);
    ram[1] = 0x80;
    EXPECT_EQ(cpu.ReadWordSigned(kRam), 0xFFFF8080u);
}

TEST(Tms34010Memory, FieldWritesOfEverySizeAndAlignmentInRam)
{
    // Sizes without a dedicated store (3, 5, 9-15, 17-31) and the 6- and 7-bit RAM stores go
    // through a read-modify-write of exactly the field's bits.
    Tms34010Rig rig;
    Tms34010Cpu& cpu = rig.Start(kBase);
    uint8_t* ram = Byte(cpu, kRam);
    for (uint32_t bits = 1; bits <= 32; ++bits)
        for (uint32_t p = 0; p < 40; ++p)
        {
            uint8_t model[16];
            for (int i = 0; i < 16; ++i)
                model[i] = ram[i] = (uint8_t)(0xA5 ^ (i * 29));
            const uint32_t value = 0x9E3779B9u * (bits + 7 * p);
            for (uint32_t n = 0; n < bits; ++n)
            {
                uint32_t bit = p + n;
                model[bit / 8] = (uint8_t)((model[bit / 8] & ~(1 << (bit % 8))) | (((value >> n) & 1) << (bit % 8)));
            }
            FieldWrite(cpu, kRam + p, value, bits);
            ASSERT_EQ(std::memcmp(ram, model, 16), 0) << bits << " bits at " << p;
            cpu.SetFieldSize0((bits & 31) | 0x20);
            uint32_t mask = bits == 32 ? 0xFFFFFFFF : (1u << bits) - 1;
            uint32_t signExtended = (value & mask) | (((value >> (bits - 1)) & 1) && bits < 32 ? ~mask : 0);
            ASSERT_EQ(cpu.ReadField(0, kRam + p), signExtended) << bits << " bits at " << p;
        }
}

TEST(Tms34010Memory, VideoRamWritesFillThePalettePlane)
{
    Tms34010Rig rig;
    Tms34010Cpu& cpu = rig.Start(kBase);
    uint8_t* vram = cpu.videoRam;
    SpecialWrite16(cpu, 0x01A80080, 0x0506);   // PALETTE register
    EXPECT_EQ(cpu.shadowFill[0], 0x05060506u);
    FieldWrite(cpu, 0x00000010, 0x1234, 16);
    EXPECT_EQ(vram[2], 0x34);
    EXPECT_EQ(vram[3], 0x12);
    EXPECT_EQ(vram[0x40002], 0x06);
    EXPECT_EQ(vram[0x40003], 0x05);

    // 4-bit and 1-bit stores give every touched pixel byte the low palette byte.
    FieldWrite(cpu, 0x00000104, 0xA, 4);
    EXPECT_EQ(vram[0x20], 0xA0);
    EXPECT_EQ(vram[0x40020], 0x06);
    FieldWrite(cpu, 0x00000207, 1, 1);
    EXPECT_EQ(vram[0x40], 0x80);
    EXPECT_EQ(vram[0x40040], 0x06);
    // An unaligned 32-bit store writes the palette bits under the field only.
    vram[0x40060] = 0xFF;
    FieldWrite(cpu, 0x00000304, 0xFFFFFFFF, 32);
    EXPECT_EQ(vram[0x60], 0xF0);
    EXPECT_EQ(vram[0x64], 0x0F);
    EXPECT_EQ(vram[0x40060], 0x6F);   // low nibble kept, high nibble from 0x06 shifted by 4
    EXPECT_EQ(vram[0x40064], 0x00);   // the top nibble of 0x05060506 is 0

    // The board control register turns palette writes off when its bit 5 goes from 1 to 0.
    SpecialWrite16(cpu, 0x01F00000, 0x20);
    EXPECT_EQ(cpu.shadowWriteDisabled, 0);
    SpecialWrite16(cpu, 0x01F00000, 0x00);
    EXPECT_EQ(cpu.shadowWriteDisabled, 1);
    vram[0x40002] = 0;
    FieldWrite(cpu, 0x00000010, 0x1234, 16);
    EXPECT_EQ(vram[0x40002], 0);
}

TEST(Tms34010Memory, NibbleAndColourRamWrites)
{
    Tms34010Rig rig;
    Tms34010Cpu& cpu = rig.Start(kBase);
    uint8_t* ram = Byte(cpu, kRam);
    ram[0] = 0x35;
    FieldWrite(cpu, kRam + 4, 0xA, 4);
    EXPECT_EQ(ram[0], 0xA5);

    // Board type 0: colour RAM is 64 KB without mirroring.
    FieldWrite(cpu, 0x01800000 + 0x10000, 0x7FFF, 16);
    EXPECT_EQ(cpu.ReadWord(0x01810000), 0x7FFFu);
    EXPECT_EQ(cpu.ReadWord(0x01800000), 0u);
    // 7-bit colour store keeps bit 7.
    *Byte(cpu, 0x01800020) = 0x80;
    FieldWrite(cpu, 0x01800020, 0x7F, 7);
    EXPECT_EQ(*Byte(cpu, 0x01800020), 0xFF);

    // Board type 1 ignores address bit 16: the upper 8 KB of each 16 KB mirror the lower.
    Tms34010Rig brixom(1, 6);
    Tms34010Cpu& cpu1 = brixom.Start(kBase);
    FieldWrite(cpu1, 0x01800000 + 0x10000 + 0x40, 0x1234, 16);
    EXPECT_EQ(cpu1.ReadWord(0x01800040), 0x1234u);
    EXPECT_EQ(cpu1.ReadWord(0x01810040), 0u);
}

TEST(Tms34010Memory, ByteMovesAtAnyBitPosition)
{
    Tms34010Rig rig;
    rig.Place(kBase, {0x8C20});   // MOVB A1,*A0
    Tms34010Cpu& cpu = rig.Start(kBase);
    uint8_t* ram = Byte(cpu, kRam);
    ram[0] = 0xFF;
    ram[1] = 0xFF;
    cpu.registers[A0] = kRam + 3;
    cpu.registers[A1] = 0x00;
    rig.Step();
    EXPECT_EQ(ram[0], 0x07);   // low 3 bits kept
    EXPECT_EQ(ram[1], 0xF8);   // high 5 bits kept

    // Unaligned bytes above 0x01407FFF are dropped.
    Tms34010Rig high;
    high.Place(kBase, {0x8C20});
    Tms34010Cpu& cpu2 = high.Start(kBase);
    cpu2.registers[A0] = 0x01800003;
    cpu2.registers[A1] = 0x55;
    high.Step();
    EXPECT_EQ(cpu2.ReadWord(0x01800000), 0u);
}

TEST(Tms34010Memory, FieldMoveAddressingModes)
{
    Tms34010Rig rig;
    rig.Place(kBase, {0x9800,            // MOVE *A0+,*A0+,0
                      0x9020,            // MOVE A1,*A0+,0
                      0xA420,            // MOVE -*A1,A0,0
                      0xB022, 0x0020,    // MOVE A1,*A2(32),0
                      0xB822, 0x0010, 0x0040,   // MOVE *A1(16),*A2(64),0
                      0x0781, 0x0000, 0x0101,   // MOVE A1,@0x01010000,1
                      0x07A3, 0x0000, 0x0101}); // MOVE @0x01010000,A3,1
    Tms34010Cpu& cpu = rig.Start(kBase);
    cpu.scanlineBudget = 1000;
    cpu.registers[A0] = kRam;
    rig.Step();
    EXPECT_EQ(cpu.registers[A0], kRam + 16);   // same register changes once
    cpu.registers[A1] = 0xBEEF;
    rig.Step();
    EXPECT_EQ(cpu.ReadWord(kRam + 16), 0xBEEFu);
    EXPECT_EQ(cpu.registers[A0], kRam + 32);
    cpu.registers[A1] = kRam + 32;
    rig.Step();
    EXPECT_EQ(cpu.registers[A1], kRam + 16);
    EXPECT_EQ(cpu.registers[A0], 0xBEEFu);
    cpu.registers[A2] = kRam + 0x100;
    cpu.registers[A1] = 0x1111;
    EXPECT_EQ(rig.Step(), 2);
    EXPECT_EQ(cpu.ReadWord(kRam + 0x120), 0x1111u);
    cpu.registers[A1] = kRam + 0x110;   // source 0x120
    EXPECT_EQ(rig.Step(), 3);
    EXPECT_EQ(cpu.ReadWord(kRam + 0x140), 0x1111u);
    cpu.registers[A1] = 0xCAFEF00D;
    EXPECT_EQ(rig.Step(), 3);
    EXPECT_EQ(cpu.ReadLong(0x01010000), 0xCAFEF00Du);
    EXPECT_EQ(rig.Step(), 3);
    EXPECT_EQ(cpu.registers[A3], 0xCAFEF00Du);
    EXPECT_EQ(cpu.flagN, 1u);
    EXPECT_EQ(cpu.GetPc(), kBase + 16 * 14);
}

TEST(Tms34010Memory, MultipleRegisterMoves)
{
    Tms34010Rig rig;
    rig.Place(kBase, {0x098F, 0xC000,    // MMTM SP,A0,A1
                      0x09AF, 0x8000});  // MMFM SP,A15
    Tms34010Cpu& cpu = rig.Start(kBase);
    cpu.scanlineBudget = 1000;
    const uint32_t sp = 0x01010000;
    cpu.registers[SP] = sp;
    cpu.registers[A0] = 0x11111111;
    cpu.registers[A1] = 0x22222222;
    EXPECT_EQ(rig.Step(), 10);
    EXPECT_EQ(cpu.ReadLong(sp - 32), 0x11111111u);
    EXPECT_EQ(cpu.ReadLong(sp - 64), 0x22222222u);
    EXPECT_EQ(cpu.registers[SP], sp - 64);
    cpu.StoreBits(sp - 64, 0x01020000, 32);
    EXPECT_EQ(rig.Step(), 6);
    EXPECT_EQ(cpu.registers[SP], 0x01020000u + 32);
    EXPECT_EQ(cpu.registers[B15Slot], 0x01020000u);
}

TEST(Tms34010Memory, AccessesPastTheEndsOfWindowsStayInHostMemory)
{
    Tms34010Rig rig;
    rig.Place(kBase, {0x0980, 0xFFFF,    // MMTM A0,A0-A14,SP
                      0x09A1, 0xFFFF});  // MMFM A1,A15,A14-A0
    Tms34010Cpu& cpu = rig.Start(kBase);
    cpu.scanlineBudget = 1000;
    // Unaligned word and long reads at page ends take the next page's bytes.
    uint8_t* lastRamByte = Byte(cpu, 0x0107FFF8);
    lastRamByte[0] = 0x12;
    *Byte(cpu, 0x01080000) = 0x34;
    EXPECT_EQ(cpu.ReadWord(0x0107FFF8), 0x3412u);
    EXPECT_EQ(cpu.ReadLong(0x0107FFFC), 0x00000341u);
    // Past the last RAM page the bytes are open bus; at the top of the address space they wrap.
    *Byte(cpu, 0x0117FFF8) = 0x56;
    EXPECT_EQ(cpu.ReadLong(0x0117FFF8), 0xFFFFFF56u);
    cpu.videoRam[0] = 0x9A;
    EXPECT_EQ(cpu.ReadWord(0xFFFFFFF8) >> 8, 0x9Au);
    // MMTM below the start of RAM stores into nothing; MMFM past its end loads ones.
    for (int i = 0; i < 16; ++i)
        cpu.registers[i] = 0x01010101u * (uint32_t)i;
    cpu.registers[A0] = kRam + 64;
    rig.Step();
    EXPECT_EQ(cpu.registers[A0], kRam + 64 - 16 * 32);
    EXPECT_EQ(cpu.ReadLong(kRam + 32), kRam + 32);   // A0 itself went first, already decremented
    EXPECT_EQ(cpu.ReadLong(kRam - 32), 0xFFFFFFFFu);
    cpu.registers[A1] = 0x0117FFC0;   // two longs left in the last RAM page
    rig.Step();
    EXPECT_EQ(cpu.registers[SP], 0u);
    EXPECT_EQ(cpu.registers[A14], 0x56000000u);
    EXPECT_EQ(cpu.registers[A13], 0xFFFFFFFFu);
    EXPECT_EQ(cpu.registers[A2], 0xFFFFFFFFu);
    EXPECT_EQ(cpu.ReadByte(0x10000000), 0xFFu);
    // A push with SP below the address space wraps to the top and stays in the program window's memory.
    cpu.registers[SP] = 0;
    cpu.Push32(0x12345678);
    EXPECT_EQ(cpu.registers[SP], 0xFFFFFFE0u);
}

TEST(Tms34010Memory, IoRegistersDerivePixelAndDisplayState)
{
    Tms34010Rig rig;
    Tms34010Cpu& cpu = rig.Start(kBase);
    SpecialWrite16(cpu, 0xC0000150, 8);        // PSIZE
    EXPECT_EQ(cpu.pixelShift, 3u);
    EXPECT_EQ(cpu.pixelAlignMask, 0xFFFFFFF8u);
    EXPECT_EQ(cpu.pixelValueMask, 0xFFu);
    EXPECT_EQ(cpu.IoRegisterWord(Tms34010Cpu::kPSIZE), 8);
    SpecialWrite16(cpu, 0xC0000150, 0);        // ignored for the pixel state
    EXPECT_EQ(cpu.pixelShift, 3u);
    SpecialWrite16(cpu, 0xC0000140, ~12u & 0xFFFF);   // CONVDP
    EXPECT_EQ(cpu.destinationPitchShift, 12u);
    SpecialWrite16(cpu, 0xC0000130, ~9u & 0xFFFF);    // CONVSP
    EXPECT_EQ(cpu.sourcePitchShift, 9u);
    SpecialWrite16(cpu, 0xC0000080, 0x0800);   // DPYCTL SRT
    EXPECT_EQ(cpu.shiftRegisterMode, 1);
    SpecialWrite16(cpu, 0xC0000090, 0xFFF0);   // DPYSTRT
    EXPECT_EQ(cpu.displayLineOffset, 0);
    SpecialWrite16(cpu, 0xC0000090, 0xFFE0);
    EXPECT_EQ(cpu.displayLineOffset, 1);
    SpecialWrite16(cpu, 0xC00001B0, 0x1234);   // DPYTAP
    EXPECT_EQ(cpu.displayColumnOffset, 0x0468);
    // A 4-bit write to an I/O register merges into its byte and goes through the special path.
    FieldWrite(cpu, 0xC0000150, 4, 4);
    EXPECT_EQ(cpu.pixelShift, 2u);
    // 1-bit writes to the I/O page are dropped.
    FieldWrite(cpu, 0xC0000150, 1, 1);
    EXPECT_EQ(cpu.IoRegisterWord(Tms34010Cpu::kPSIZE), 4);
}

TEST(Tms34010Memory, DmaRegistersForwardTheControlWord)
{
    struct Seen
    {
        std::vector<uint16_t> controls;
    } seen;
    Tms34010Rig rig;
    Tms34010Cpu& cpu = rig.Start(kBase);
    cpu.dmaControlContext = &seen;
    cpu.dmaControlHandler = [](void* context, Tms34010Cpu&, uint16_t control) {
        static_cast<Seen*>(context)->controls.push_back(control);
        return control & 0x8000 ? 1 : 0;
    };
    FieldWrite(cpu, 0x01A80000, 0x8123, 16);
    FieldWrite(cpu, 0x01A80020, 0xBEEF, 16);
    FieldWrite(cpu, 0x01A80000, 0x0042, 8);
    FieldWrite(cpu, 0x01A80000, 0xAAAA0001, 32);   // control half and OFFSET half
    ASSERT_EQ(seen.controls.size(), 3u);
    EXPECT_EQ(seen.controls[0], 0x8123);
    EXPECT_EQ(seen.controls[1], 0x0042);
    EXPECT_EQ(seen.controls[2], 0x0001);
    EXPECT_EQ(cpu.ReadWord(0x01A80000), 0u);       // never stored
    EXPECT_EQ(cpu.ReadWord(0x01A80010), 0xAAAAu);
    EXPECT_EQ(cpu.ReadWord(0x01A80020), 0xBEEFu);
    // The completed blit raised X1, bit 1 of INTPEND.
    EXPECT_EQ(cpu.IoRegisterWord(Tms34010Cpu::kINTPEND) & 0x0002, 0x0002);
    EXPECT_EQ(cpu.IoRegisterWord(Tms34010Cpu::kINTPEND) & 0x0001, 0);
    // A 32-bit write whose upper half is PALETTE sets the palette fill.
    FieldWrite(cpu, 0x01A80070, 0x00770011, 32);
    EXPECT_EQ(cpu.shadowFill[0], 0x00770077u);
}

TEST(Tms34010Memory, BoardControlPagesTheCmos)
{
    Tms34010Rig rig;
    Tms34010Cpu& cpu = rig.Start(kBase);
    uint8_t* window = cpu.CmosWindow();
    EXPECT_EQ(window[0], 1);   // store page 0 shown after start-up
    SpecialWrite16(cpu, 0x01F00000, 2 << 6);
    EXPECT_EQ(cpu.cmosPage, 2);
    EXPECT_EQ(window[0], 3);
    window[5] = 0x77;
    SpecialWrite16(cpu, 0x01F00000, 2 << 6);   // same value: nothing happens
    EXPECT_EQ(window[5], 0x77);
    SpecialWrite16(cpu, 0x01F00000, 1 << 6);
    EXPECT_EQ(window[0], 2);
    EXPECT_EQ(*Byte(cpu, 0x01420000 + 2 * 0x8000 + 5 * 8), 0x77);   // page 2 written back

    Tms34010Handle handle;
    EXPECT_EQ(handle.CmosWindow(), nullptr);
    handle.SelectCmosPage(3);   // not attached: nothing
    handle.Attach(&cpu);
    EXPECT_EQ(handle.CmosWindow(), window);
    handle.SelectCmosPage(3);
    EXPECT_EQ(window[0], 4);
    EmulationLogCapture log;
    handle.SelectCmosPage(7);
    EXPECT_EQ(cpu.cmosPage, 3);
    EXPECT_TRUE(log.Contains("CMOS page"));

    // LoadCmos keeps a snapshot of the store the first time and restores it after.
    cpu.LoadCmos();
    ASSERT_NE(cpu.cmosImage, nullptr);
    *Byte(cpu, 0x01420000) = 0x99;
    cpu.LoadCmos();
    EXPECT_EQ(*Byte(cpu, 0x01420000), 1);
    EXPECT_EQ(window[0], 1);
}

TEST(Tms34010Memory, ShortCmosImageLeavesTheRestBlank)
{
    Tms34010Rig rig;
    rig.config.cmosLength = 16;
    Tms34010Cpu& cpu = rig.Start(kBase);
    EXPECT_EQ(*Byte(cpu, 0x01420000 + 15 * 8), 1);
    EXPECT_EQ(*Byte(cpu, 0x01420000 + 16 * 8), 0xCD);
}

TEST(Tms34010Memory, InputPortsAndDipSwitchesAfterReset)
{
    Tms34010Rig rig;
    Tms34010Cpu& cpu = rig.Start(kBase);
    EXPECT_EQ(cpu.ReadLong(0x01C00000), 0xFFFFFFFFu);
    EXPECT_EQ(cpu.ReadWord(0x01C00030), 0xFFFFu);
    Tms34010Handle handle;
    handle.Attach(&cpu);
    handle.SetInputs(0x00010003, 0);
    EXPECT_EQ(cpu.ReadWord(0x01C00000), 0xFFFCu);
    EXPECT_EQ(cpu.ReadWord(0x01C00010), 0xFFFEu);
    // The program cannot write the input window.
    FieldWrite(cpu, 0x01C00000, 0, 16);
    EXPECT_EQ(cpu.ReadWord(0x01C00000), 0xFFFCu);
}

TEST(Tms34010Memory, SoundCommandsOfBoardType0)
{
    Tms34010Rig rig(0, 6);
    Tms34010Cpu& cpu = rig.Start(kBase);
    for (uint32_t v : {0xFD00u, 0xFF05u, 0xFF07u, 0xFE00u, 0xFF00u, 0xFF42u, 0x1234u})
        SpecialWrite16(cpu, 0x01E00000, v);
    EXPECT_EQ(Sounds(cpu), (std::vector<int32_t>{14 << 16 | 0x105, 10 << 16 | 0x106, 14 << 16 | 0x107, 16 << 16,
                                                  3 << 16 | 0x42}));
    EXPECT_EQ(cpu.ReadWord(0x01E00000), 0xFFFFu);   // the command register stores nothing
}

TEST(Tms34010Memory, SoundCommandsOfBoardType1AndResetClearsTheDecoder)
{
    Tms34010Rig rig(1, 6);
    Tms34010Cpu& cpu = rig.Start(kBase);
    for (uint32_t v : {0xFF7Au, 0xFF09u, 0xFF12u, 0xFF03u, 0xFF04u, 0xFE33u, 0xFF00u})
        SpecialWrite16(cpu, 0x01E00000, v);
    EXPECT_EQ(Sounds(cpu), (std::vector<int32_t>{10 << 16 | 9, 3 << 16 | 18, 14 << 16 | 3, 10 << 16 | 4,
                                                  14 << 16 | 4, 3 << 16 | 0x33, 3 << 16}));
    // The decoder belongs to this processor: a prefix left pending does not survive a reset.
    SpecialWrite16(cpu, 0x01E00000, 0xFF7A);
    cpu.Reset();
    cpu.playedSounds.Clear();
    SpecialWrite16(cpu, 0x01E00000, 0xFF09);
    EXPECT_EQ(Sounds(cpu), (std::vector<int32_t>{14 << 16 | 9}));
    // A second processor has its own decoder.
    Tms34010Rig other(1, 6);
    Tms34010Cpu& cpu2 = other.Start(kBase);
    SpecialWrite16(cpu2, 0x01E00000, 0xFF05);
    EXPECT_EQ(Sounds(cpu2), (std::vector<int32_t>{14 << 16 | 5}));
}

TEST(Tms34010Memory, SoundCommandsOfBoardTypes2And3)
{
    Tms34010Rig rig(2, 6);
    Tms34010Cpu& cpu = rig.Start(kBase);
    for (uint32_t v : {0xFF12u, 0xFF34u, 0xFF55u, 0xFFAAu, 0xFF01u, 0xFF02u, 0xFF00u, 0xFE00u, 0xFF99u, 0xFF00u, 0xFF07u})
        SpecialWrite16(cpu, 0x01D01030, v);
    EXPECT_EQ(Sounds(cpu), (std::vector<int32_t>{3 << 16 | 0x1234, 3 << 16 | 0x0007}));
    Tms34010Rig rig3(3, 6);
    Tms34010Cpu& cpu3 = rig3.Start(kBase);
    for (uint32_t v : {0x0012u, 0xAB34u})
        SpecialWrite16(cpu3, 0x01680000, v);
    EXPECT_EQ(Sounds(cpu3), (std::vector<int32_t>{3 << 16 | 0x1234}));
}

TEST(Tms34010Memory, TwoBitPlaneImageRomOfBoardType1)
{
    Tms34010Rig rig(1, 1);
    const uint32_t count = 0x40000;
    rig.config.imageRomEnd = rig.config.imageRomStart + 16 * count * 8;
    rig.imageRom.assign(12 * count, 0);
    rig.imageRom[0] = 0xE4;              // group 0, plane 0: values 0, 1, 2, 3
    rig.imageRom[4 * count] = 0x1B;      // group 0, plane 1: values 3, 2, 1, 0
    rig.imageRom[8 * count] = 0xFF;      // group 0, plane 2: all 3
    rig.imageRom[count + 5] = 0x02;      // group 1, plane 0, byte 5: first value 2
    rig.config.imageRomLength = (uint32_t)rig.imageRom.size();
    Tms34010Cpu& cpu = rig.Start(kBase);
    const uint32_t image = rig.config.imageRomStart;
    EXPECT_EQ(cpu.ReadByte(image + 0 * 8), 0x3Cu);
    EXPECT_EQ(cpu.ReadByte(image + 1 * 8), 0x39u);
    EXPECT_EQ(cpu.ReadByte(image + 2 * 8), 0x36u);
    EXPECT_EQ(cpu.ReadByte(image + 3 * 8), 0x33u);
    EXPECT_EQ(cpu.ReadByte(image + (4 * count + 20) * 8), 0x02u);
    EXPECT_EQ(cpu.ReadByte(image + (4 * count + 21) * 8), 0x00u);
}

TEST(Tms34010Memory, OversizedImagesAreCutToTheirWindows)
{
    Tms34010Rig rig;
    rig.imageRom.assign(0x80000, 0x5A);   // larger than the 64 KB test window
    rig.config.imageRomLength = (uint32_t)rig.imageRom.size();
    rig.config.programRomLength = 0x100000;   // more than the image holds is cut to the window too
    rig.programImage.resize(0x100000);
    Tms34010Cpu& cpu = rig.Start(kBase);
    EXPECT_EQ(cpu.ReadByte(rig.config.imageRomStart + 0xFFFF * 8), 0x5Au);
    EXPECT_EQ(cpu.ReadByte(rig.config.imageRomEnd), 0x00u);   // the allocated end page stays clear
}

TEST(Tms34010Config, BoardsAndVariants)
{
    Tms34010Config brixom;
    brixom.SetBoard(1);
    brixom.SetVariant(1);
    EXPECT_EQ(brixom.screenWidth, 400u);
    EXPECT_EQ(brixom.screenHeight, 256u);
    EXPECT_EQ(brixom.cyclesPerScanline, 361u);
    EXPECT_EQ(brixom.colourMask, 0xCF3Fu);
    EXPECT_EQ(brixom.clockHz, 18750000u);
    EXPECT_EQ(brixom.IdlePatchCount(), 20);
    EXPECT_EQ(brixom.idlePatchList[19], 0xFFDE3C00u);
    EXPECT_STREQ(brixom.dmaRegisterNames[9], "COLOUR");

    Tms34010Config trovel;
    trovel.SetBoard(0);
    trovel.SetVariant(0);
    EXPECT_EQ(trovel.screenWidth, 512u);
    EXPECT_EQ(trovel.screenHeight, 400u);
    EXPECT_EQ(trovel.cyclesPerScanline, 240u);
    EXPECT_EQ(trovel.colourMask, 0x1FFFu);
    EXPECT_EQ(trovel.idleLoopPc, 0xFFDE33E0u);
    EXPECT_EQ(trovel.programRomBase, 0xFFC00000u);
    EXPECT_EQ(trovel.programRomEnd, 0u);
    EXPECT_EQ(trovel.IdlePatchCount(), 1);

    Tms34010Config blank;
    EXPECT_EQ(blank.boardType, 4u);
    EXPECT_EQ(blank.variant, 6u);
    blank.SetBoard(4);
    EXPECT_EQ(blank.ramStart, 0u);
    EXPECT_EQ(blank.dmaStart, 0x01A80000u);
    EXPECT_EQ(blank.auxAddress2, 0xFFFFFFFFu);

    Tms34010Config square;
    square.squareFrame = 1;
    square.SetBoard(1);
    square.SetVariant(1);
    EXPECT_EQ(square.screenWidth, 512u);
    EXPECT_EQ(square.screenHeight, 512u);

    Tms34010Config extended;
    extended.SetBoard(3);
    extended.SetVariant(4);
    EXPECT_EQ(extended.dmaMirrorMask, 0xFFF7FFFFu);
    EXPECT_EQ(extended.colourRamStart, 0x01880000u);
    EXPECT_EQ(extended.decodeLimit, 0xFFB0E000u);
    EXPECT_STREQ(extended.dmaRegisterNames[15], "CONFIG");
}

TEST(Tms34010Memory, RegisterListPushedIntoTheDmaBlockStartsTheBlitterOnBoardType2)
{
    Tms34010Rig rig(2, 6);
    rig.Place(kBase, {0x0980, 0x4000});   // MMTM A0,A1
    Tms34010Cpu& cpu = rig.Start(kBase);
    std::vector<uint16_t> controls;
    cpu.dmaControlContext = &controls;
    cpu.dmaControlHandler = [](void* context, Tms34010Cpu&, uint16_t control) {
        static_cast<std::vector<uint16_t>*>(context)->push_back(control);
        return 0;
    };
    cpu.registers[A0] = 0x01A80000 + 32;
    cpu.registers[A1] = 0x8001BEEF;
    rig.Step();
    EXPECT_EQ(cpu.ReadWord(0x01A80000), 0xBEEFu);          // low half stored
    EXPECT_EQ(controls, (std::vector<uint16_t>{0x8001}));  // high half is the control write (0x01A80010)
    EXPECT_EQ(cpu.registers[A0], 0x01A80000u);
}
