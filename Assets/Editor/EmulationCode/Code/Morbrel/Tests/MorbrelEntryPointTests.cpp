// The Morbrel entry points: handles, the checks on outside input, program load with the EEPROM, controls,
// coins, high scores and the render's corner box.
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelEntryPoints.h"

#include <gtest/gtest.h>

#include <vector>

#include "Assets/Editor/EmulationCode/Code/Framework/MachineHandles.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/MachineTestHelpers.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelBoard.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelEeprom.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelMachine.h"

namespace
{
// A program ROM that loops at 0x400 with stack 0x801F00.
std::vector<uint8_t> LoopProgram()
{
    // The 68000 takes its stack pointer from bytes 0-3 and its start address from bytes 4-7, high
    // byte first. The zero fill supplies the rest: 00 80 1F 00 gives 0x801F00 and 00 00 04 00
    // gives 0x400.
    std::vector<uint8_t> rom(MorbrelMachine::kProgramSize, 0);
    rom[1] = 0x80;
    rom[2] = 0x1F;
    rom[6] = 0x04;
    // 0x60FE is a short branch by -2, counted from the address after the opcode word: 0x402 - 2 =
    // 0x400, so the CPU branches to itself and the program writes no memory of its own.
    rom[0x400] = 0x60;
    rom[0x401] = 0xFE;
    return rom;
}

// Holds one machine for the length of a test. The destructor has to release it, because a second
// live machine is refused and a leaked one would make the next test's Morbrel_Initialize return
// null.
struct Session
{
    void* handle = Morbrel_Initialize(512, 512);
    ~Session() { Morbrel_Dispose(handle); }
    // The handle is the machine's own address, so the tests can look behind the entry points. It
    // is dereferenced without a check and needs a successful Morbrel_Initialize.
    MorbrelMachine& Machine() { return *static_cast<MorbrelMachine*>(handle); }
    uint8_t* M() { return Machine().Memory(); }
};
} // namespace

TEST(MorbrelEntryPoints, InitializeAllocatesTheRgbStagingBuffer)
{
    Session s;
    ASSERT_NE(s.handle, nullptr);
    // 512 x 512 pixels x 3 bytes = 786432.
    EXPECT_EQ(MorbrelStagingBuffer().ByteCount(), 786432u);
    EXPECT_EQ(MorbrelStagingBuffer().BytesPerPixel(), 3);
    EmulationLogCapture log;
    // The session's machine is still live, so a null result could also come from the
    // second-machine refusal. The logged text ties this one to the size.
    EXPECT_EQ(Morbrel_Initialize(512, -2), nullptr);
    EXPECT_TRUE(log.Contains("Morbrel_Initialize", "negative"));
}

TEST(MorbrelEntryPoints, NullMadeUpAndDisposedHandlesDoNothing)
{
    EmulationLogCapture log;
    const int live = LiveMachineHandleCount();
    // 0x60000 bytes is the full program length, so the program loads below cannot be turned away
    // for their length, just for their handle.
    std::vector<uint8_t> data(0x60000, 0);
    // A live handle would get sound codes or the -1 end mark here, so a 7 that stays shows the
    // array was not touched.
    int32_t sounds[2] = {7, 7};
    // A non-null address that Morbrel_Initialize never returned; a plain null test would let it
    // through.
    long fake = 0;
    for (void* handle : {static_cast<void*>(nullptr), static_cast<void*>(&fake)})
    {
        EXPECT_EQ(Morbrel_InitializeFixedCPU(handle, data.data(), int(data.size()), 0), 0);
        EXPECT_EQ(Morbrel_InitializeMobRom(handle, data.data(), 16), 0);
        EXPECT_EQ(Morbrel_InitializeAnRom(handle, data.data(), 16), 0);
        EXPECT_EQ(Morbrel_InitializeEEROM(handle, data.data(), 4096), 0);
        Morbrel_SkipStartup(handle);
        Morbrel_RunForOneFrame(handle);
        Morbrel_UpdateControls(handle, 0, 1);
        Morbrel_AddCoin(handle, 0);
        Morbrel_PressStart(handle, 0);
        Morbrel_GetPlayedSounds(handle, sounds, 2);
        Morbrel_GetHighScoreTable(handle, data.data());
        Morbrel_SetHighScoreTable(handle, data.data());
        EXPECT_EQ(Morbrel_ReadMem8(handle, 0), 0);
        Morbrel_ReadMemBlock(handle, data.data(), 0, 4);
        Morbrel_Render(handle, 1, 512, 512);
        Morbrel_Dispose(handle);
    }
    EXPECT_EQ(sounds[0], 7);
    // Disposing of unknown handles must not lower the count of live ones.
    EXPECT_EQ(LiveMachineHandleCount(), live);
    EXPECT_TRUE(log.Contains("Morbrel_Render", "null"));
    void* h = Morbrel_Initialize(512, 512);
    Morbrel_Dispose(h);
    // Emptied so that the entry checked below can come only from the call with the disposed
    // handle, not from the loop above.
    log.Clear();
    Morbrel_RunForOneFrame(h);
    EXPECT_TRUE(log.Contains("Morbrel_RunForOneFrame"));
}

TEST(MorbrelEntryPoints, LoadersCheckArraysLengthsAndTheMode)
{
    Session s;
    EmulationLogCapture log;
    std::vector<uint8_t> rom = LoopProgram();
    EXPECT_EQ(Morbrel_InitializeFixedCPU(s.handle, nullptr, 0x60000, 0), 0);
    EXPECT_EQ(Morbrel_InitializeFixedCPU(s.handle, rom.data(), 0x5FFFF, 0), 0);
    EXPECT_TRUE(log.Contains("Morbrel_InitializeFixedCPU", "length 393215"));
    // The length is right here, so the mode is what gets refused. Modes 0 and 2 are the ones these
    // tests load with success.
    EXPECT_EQ(Morbrel_InitializeFixedCPU(s.handle, rom.data(), 0x60000, 1), 0);
    EXPECT_EQ(Morbrel_InitializeFixedCPU(s.handle, rom.data(), 0x60000, 6), 0);
    EXPECT_TRUE(log.Contains("Morbrel_InitializeFixedCPU", "mode 6"));
    // The ROM holds 0x60 at 0x400, so a zero here means that none of the four calls copied the
    // program before finding its argument bad.
    EXPECT_EQ(s.M()[0x400], 0) << "refused loads change nothing";
    std::vector<uint8_t> big(0xC0001, 1);
    // One byte more than the largest accepted size, 0xC0000, which is loaded further down; the
    // 0x8001 and 0x8000 character ROM loads bracket their limit the same way.
    EXPECT_EQ(Morbrel_InitializeMobRom(s.handle, big.data(), 0xC0001), 0);
    EXPECT_EQ(Morbrel_InitializeMobRom(s.handle, big.data(), 0), 0);
    EXPECT_EQ(Morbrel_InitializeAnRom(s.handle, big.data(), 0x8001), 0);
    EXPECT_EQ(Morbrel_InitializeEEROM(s.handle, big.data(), 4095), 0);
    EXPECT_EQ(Morbrel_InitializeEEROM(s.handle, nullptr, 4096), 0);
    EXPECT_TRUE(log.Contains("Morbrel_InitializeMobRom", "length 786433"));
    EXPECT_TRUE(log.Contains("Morbrel_InitializeAnRom", "length 32769"));
    EXPECT_TRUE(log.Contains("Morbrel_InitializeEEROM", "length 4095"));
    EXPECT_FALSE(s.Machine().HasLayers());
    EXPECT_EQ(Morbrel_InitializeMobRom(s.handle, big.data(), 0xC0000), 1);
    EXPECT_EQ(Morbrel_InitializeAnRom(s.handle, big.data(), 0x8000), 1);
    // The layers exist once both graphics ROMs are in, before any program is loaded.
    EXPECT_TRUE(s.Machine().HasLayers());
    EXPECT_EQ(Morbrel_InitializeFixedCPU(s.handle, rom.data(), 0x60000, 2), 1);
    EXPECT_EQ(s.Machine().Mode(), 2);
    EXPECT_EQ(s.Machine().Board()->bankChip.addressTable, BankSwitchChip::VariantTable(2));
}

TEST(MorbrelEntryPoints, ProgramLoadCopiesBanksClearsRamAndKeepsTheEeprom)
{
    Session s;
    std::vector<uint8_t> rom = LoopProgram();
    // Marks the four 8 KB banks at ROM 0x38000-0x3FFFF with 0xB0 to 0xB3. The load copies bank n
    // to 0x30000 + n * 0x2000, so bank 3 is looked for at 0x36000.
    for (int bank = 0; bank < 4; ++bank)
        std::fill(rom.begin() + 0x38000 + bank * 0x2000, rom.begin() + 0x3A000 + bank * 0x2000, uint8_t(0xB0 + bank));
    rom[0x20000] = 0x99;
    std::vector<uint8_t> eeprom(4096, 0x5A);
    // Loaded before the program, since the program load edits records in this area and takes the
    // copy that later loads restore.
    ASSERT_EQ(Morbrel_InitializeEEROM(s.handle, eeprom.data(), 4096), 1);
    s.M()[0x800000] = 0x11;
    s.M()[0x950000] = 0x22;
    ASSERT_EQ(Morbrel_InitializeFixedCPU(s.handle, rom.data(), 0x60000, 0), 1);
    uint8_t* m = s.M();
    EXPECT_EQ(m[0x30000], 0xB0);
    EXPECT_EQ(m[0x36000], 0xB3);
    EXPECT_EQ(m[0x38000], 0xB0) << "bank 0 in the window";
    EXPECT_EQ(m[0x20000], 0) << "0x010000-0x02FFFF is cleared";
    EXPECT_EQ(m[0x800000], 0);
    EXPECT_EQ(m[0x950000], 0);
    EXPECT_EQ(m[0x802FFF], 0x5A) << "the EEPROM area survives";
    // 2 * 33 * 15 = 990 = 30 * 33, so this is the first byte of the record decoded next.
    EXPECT_EQ(m[0x802000 + 2 * 33 * 15], 0x5A) << "even bytes of records are kept";
    uint8_t data[10];
    DecodeMorbrelEepromRecord(m + 0x802000 + 30 * 33, data);
    // The load rewrites part of this record: bytes 6 and 7 become 0x40 and 0x70 while byte 0 still
    // decodes to the 0x5A fill.
    EXPECT_EQ(data[6], 0x40);
    EXPECT_EQ(data[7], 0x70);
    EXPECT_EQ(data[0], 0x5A);
    EXPECT_EQ(m[0x904DCA + 10], 0x00);
    EXPECT_EQ(m[0x904DCA + 11], 0xFF);
    EXPECT_EQ(m[0x904DCA + 12], 0x40);
    EXPECT_EQ(m[0x904DCA + 13], 0x70);
    DecodeMorbrelEepromRecord(m + 0x802000 + 30, data);
    EXPECT_EQ(data[1], 0xFF);
    EXPECT_EQ(data[2], 0x40);
    EXPECT_EQ(m[0x803009] & 0x08, 0x08);
    EXPECT_EQ(s.Machine().Board()->pc, 0x400u);
    EXPECT_EQ(s.Machine().Board()->cycles, -15);
    // A later program load puts back the EEPROM copy taken at the first one.
    m[0x802FFF] = 0x01;
    ASSERT_EQ(Morbrel_InitializeFixedCPU(s.handle, rom.data(), 0x60000, 0), 1);
    // m was taken before the second load, so the load has to refill the same memory image rather
    // than allocate another.
    EXPECT_EQ(m[0x802FFF], 0x5A);
}

TEST(MorbrelEntryPoints, ControlsAndStartAreCheckedAgainstTheFourPlayers)
{
    Session s;
    std::vector<uint8_t> rom = LoopProgram();
    ASSERT_EQ(Morbrel_InitializeFixedCPU(s.handle, rom.data(), 0x60000, 0), 1);
    // Inputs are active low, one byte per player at 0x803001 + 2 * player: 0x01 for player 1 is
    // stored as 0xFE at 0x803003, with no frame run in between.
    Morbrel_UpdateControls(s.handle, 1, 0x01);
    EXPECT_EQ(s.M()[0x803003], 0xFE);
    Morbrel_UpdateControls(s.handle, 3, 0x80);
    EXPECT_EQ(s.M()[0x803007], 0x7F);
    EmulationLogCapture log;
    // Player 4 would land on 0x803001 + 2 * 4 = 0x803009, the status byte, so an unchecked index
    // would show up here.
    const uint8_t status = s.M()[0x803009];
    for (int player : {-1, 4, 1000000})
    {
        Morbrel_UpdateControls(s.handle, player, 0xFF);
        Morbrel_PressStart(s.handle, player);
    }
    EXPECT_TRUE(log.Contains("Morbrel_UpdateControls", "player 4"));
    EXPECT_TRUE(log.Contains("Morbrel_PressStart", "player -1"));
    EXPECT_EQ(s.M()[0x803009], status) << "no byte beside the inputs was written";
    Morbrel_PressStart(s.handle, 2);
    // Start is bit 0 of the player's own input byte, again active low.
    EXPECT_EQ(s.M()[0x803005], 0xFE);
}

TEST(MorbrelEntryPoints, ThreeCoinsAreReportedAsCounterThreeInTheResponse)
{
    Session s;
    std::vector<uint8_t> rom = LoopProgram();
    ASSERT_EQ(Morbrel_InitializeFixedCPU(s.handle, rom.data(), 0x60000, 0), 1);
    for (int i = 0; i < 3; ++i)
        Morbrel_AddCoin(s.handle, 0);
    Morbrel_AddCoin(s.handle, 7); // no counter for player 7: only the frame runs
    // LoopProgram never asks for the coins, so the test writes command 3 itself. The answer at
    // 0x80300F carries the counter in its top two bits: 3 << 6 = 0xC0.
    s.Machine().Board()->WriteByteMasked(0x803170, 3);
    EXPECT_EQ(s.M()[0x80300F], 0xC0);
}

TEST(MorbrelEntryPoints, ReadMem8IsMaskedToTheImageAndBlocksAreChecked)
{
    Session s;
    s.M()[0x123456] = 0x77;
    s.M()[0xFFFFFF] = 0x66;
    EXPECT_EQ(Morbrel_ReadMem8(s.handle, 0x123456), 0x77);
    // Only the low 24 bits count: 0x7F123456 becomes 0x123456, and -1 becomes 0xFFFFFF, the last
    // byte of the image.
    EXPECT_EQ(Morbrel_ReadMem8(s.handle, 0x7F123456), 0x77);
    EXPECT_EQ(Morbrel_ReadMem8(s.handle, -1), 0x66);
    EmulationLogCapture log;
    uint8_t out[4] = {};
    // Blocks are not wrapped as single reads are. 0xFFFFFE + 4 runs two bytes past the image and
    // is refused, while 0xFFFFFC + 4 ends exactly at 0x1000000 and is copied.
    Morbrel_ReadMemBlock(s.handle, out, 0xFFFFFE, 4);
    EXPECT_TRUE(log.Contains("Morbrel_ReadMemBlock", "outside"));
    Morbrel_ReadMemBlock(s.handle, out, 0xFFFFFC, 4);
    EXPECT_EQ(out[3], 0x66);
}

TEST(MorbrelEntryPoints, HighScoreTableIsTwoHundredBytesOfWorkRam)
{
    Session s;
    // The extra byte of out is a guard: it must still be 0xEE after the 200-byte read.
    std::vector<uint8_t> in(200), out(201, 0xEE);
    // 7 is odd, so i * 7 modulo 256 gives 200 different bytes and a shifted or repeated copy
    // cannot pass.
    for (int i = 0; i < 200; ++i)
        in[i] = uint8_t(i * 7);
    Morbrel_SetHighScoreTable(s.handle, in.data());
    EXPECT_EQ(s.M()[0x904DE8], 0);
    EXPECT_EQ(s.M()[0x904DE8 + 199], uint8_t(199 * 7));
    EXPECT_EQ(s.M()[0x904DE8 + 200], 0);
    Morbrel_GetHighScoreTable(s.handle, out.data());
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 200), in);
    EXPECT_EQ(out[200], 0xEE);
    EmulationLogCapture log;
    Morbrel_GetHighScoreTable(s.handle, nullptr);
    EXPECT_TRUE(log.Contains("Morbrel_GetHighScoreTable", "null"));
}

TEST(MorbrelEntryPoints, RenderBlacksOutTheCornerBoxInModeZeroOnly)
{
    Session s;
    std::vector<uint8_t> rom = LoopProgram();
    ASSERT_EQ(Morbrel_InitializeFixedCPU(s.handle, rom.data(), 0x60000, 0), 1);
    for (int i = 0; i < 336 * 240; ++i)
        s.Machine().Frame()[i] = 0xFFFF;
    std::vector<uint8_t> pixels(512 * 240 * 3, 0x11);
    // Rows are 512 pixels apart but 336 are converted, so columns 336-511 must keep their 0x11
    // fill.
    RenderTarget target{pixels.data(), 512 * 3, 3, 336, 240};
    s.Machine().ConvertFrame(target);
    auto at = [&](int c, int r) { return pixels[(r * 512 + c) * 3]; };
    EXPECT_EQ(at(239, 239), 0xFF);
    // The box covers columns 240-335 of rows 224-239; the checks take two opposite corners and the
    // pixels just outside.
    EXPECT_EQ(at(240, 224), 0);
    EXPECT_EQ(at(335, 239), 0);
    EXPECT_EQ(at(240, 223), 0xFF);
    EXPECT_EQ(at(336, 0), 0x11) << "nothing past the 336 converted columns";
    ASSERT_EQ(Morbrel_InitializeFixedCPU(s.handle, rom.data(), 0x60000, 2), 1);
    s.Machine().ConvertFrame(target);
    // Frame() was not refilled since the mode 0 conversion, so white here also shows that the box
    // is blacked out in the converted pixels and not in the frame itself.
    EXPECT_EQ(at(335, 239), 0xFF);
    // RGB565 to RGB: each component's top bits repeated into the low ones.
    s.Machine().Frame()[0] = 0x8410;
    s.Machine().ConvertFrame(target);
    // 0x8410 has red 16, green 32 and blue 16. Red and blue give 16 << 3 | 16 >> 2 = 0x84, green
    // gives 32 << 2 | 32 >> 4 = 0x82.
    EXPECT_EQ(pixels[0], 0x84);
    EXPECT_EQ(pixels[1], 0x82);
    EXPECT_EQ(pixels[2], 0x84);
    EmulationLogCapture log;
    Morbrel_Render(s.handle, 1, 300, 240);
    EXPECT_TRUE(log.Contains("Morbrel_Render"));
}

TEST(MorbrelEntryPoints, PlayedSoundsGatherUntilTaken)
{
    Session s;
    std::vector<uint8_t> rom = LoopProgram();
    ASSERT_EQ(Morbrel_InitializeFixedCPU(s.handle, rom.data(), 0x60000, 0), 1);
    MorbrelBoard& board = *s.Machine().Board();
    // 61 is 0x3D, reported as 0x3003D. Command 65 is reported with the same low half and 0xD above
    // it, not with its own number.
    board.WriteByteMasked(0x803170, 61);
    Morbrel_RunForOneFrame(s.handle);
    board.WriteByteMasked(0x803170, 65);
    Morbrel_RunForOneFrame(s.handle);
    int32_t out[4];
    Morbrel_GetPlayedSounds(s.handle, out, 4);
    EXPECT_EQ(out[0], 0x3003D);
    EXPECT_EQ(out[1], 0xD003D);
    EXPECT_EQ(out[2], -1);
    // The first call emptied the list, so the end mark now comes first.
    Morbrel_GetPlayedSounds(s.handle, out, 4);
    EXPECT_EQ(out[0], -1);
}

TEST(MorbrelEntryPoints, SkipStartupPatchesTheCharactersInModeTwoOnly)
{
    std::vector<uint8_t> alpha(0x8000, 0x03);
    std::vector<uint8_t> rom = LoopProgram();
    for (int mode : {0, 2})
    {
        // Made anew for each mode: the characters patched in one pass must not carry over, and the
        // previous machine must be gone before the next is created.
        Session s;
        ASSERT_EQ(Morbrel_InitializeAnRom(s.handle, alpha.data(), 0x8000), 1);
        ASSERT_EQ(Morbrel_InitializeFixedCPU(s.handle, rom.data(), 0x60000, mode), 1);
        Morbrel_SkipStartup(s.handle);
        const uint8_t* a = s.Machine().AlphaGraphics();
        const uint8_t patched = mode == 2 ? 0 : 3;
        EXPECT_EQ(a[0x383F], 3);
        // A character takes 64 bytes, 8 per row: 0xE1 * 64 = 0x3840, and 0xE4 * 64 = 0x3900 is the
        // first byte left alone.
        EXPECT_EQ(a[0x3840], patched) << "characters 0xE1-0xE3";
        EXPECT_EQ(a[0x38FF], patched);
        EXPECT_EQ(a[0x3900], 3);
        EXPECT_EQ(a[0x3B40], patched) << "top rows of 0xED";
        // Four rows are 32 bytes, so the patch of 0xED runs from 0x3B40 to 0x3B5F.
        EXPECT_EQ(a[0x3B5F], patched);
        EXPECT_EQ(a[0x3B60], 3);
        EXPECT_EQ(a[0x3B9F], patched) << "top rows of 0xEE";
        EXPECT_EQ(a[0x3BA0], 3);
        // 0xEF * 64 = 0x3BC0, and row 3 starts 24 bytes later at 0x3BD8.
        EXPECT_EQ(a[0x3BD8 + 3], patched) << "first four bytes of row 3 of 0xEF";
        EXPECT_EQ(a[0x3BD8 + 4], 3);
        EXPECT_EQ(a[0x3BE0], 3);
        EXPECT_EQ(s.Machine().Board()->vblank, 1) << "160 frames ran";
    }
}

// A second live machine and a full handle table are refused, and nothing is kept.
TEST(MorbrelEntryPoints, SecondLiveMachineAndFullHandleTableAreRefused)
{
    // No Session is held here: a machine already live would make the Morbrel_Initialize passed to
    // the helper return null.
    ExpectSecondLiveMachineAndFullHandleTableRefused("Morbrel_Initialize", Morbrel_Initialize, Morbrel_Dispose, MorbrelStagingBuffer);
}
