// The Dunvelo entry points: handles, the checks on outside input, and the played-sound hand-over.
#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloEntryPoints.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloBoard.h"
#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloMachine.h"
#include "Assets/Editor/EmulationCode/Code/Framework/MachineHandles.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/MachineTestHelpers.h"

namespace
{
// Owns one machine for the length of a test. The destructor also runs when an ASSERT leaves the
// test early, so the handle is released before the next test asks for a machine. Don't copy a
// Session: both copies would dispose the same handle.
struct Session
{
    void* handle = Dunvelo_Initialize(512, 512);
    ~Session() { Dunvelo_Dispose(handle); }
    // The cast relies on the handle being the machine's own address, and Initialize must have
    // succeeded, because a null handle would be dereferenced here.
    DunveloMachine& Machine() { return *static_cast<DunveloMachine*>(handle); }
};
} // namespace

TEST(DunveloEntryPoints, InitializeAllocatesAZeroedRgbaStagingBuffer)
{
    Session s;
    ASSERT_NE(s.handle, nullptr);
    const StagingBuffer& staging = DunveloStagingBuffer();
    // 512 x 512 pixels at 4 bytes each make 1048576 bytes.
    EXPECT_EQ(staging.ByteCount(), 1048576u);
    EXPECT_EQ(staging.BytesPerPixel(), 4);
    // The step is 4096 + 1, so successive samples fall on channels 0, 1, 2, 3 and then 0 again. A
    // step of 4096 would look at the first channel only.
    for (uint32_t i = 0; i < staging.ByteCount(); i += 4097)
        ASSERT_EQ(staging.Data()[i], 0);
}

TEST(DunveloEntryPoints, InitializeRefusesNegativeAndOversizedStagingBuffers)
{
    EmulationLogCapture log;
    EXPECT_EQ(Dunvelo_Initialize(-1, 512), nullptr);
    // 65536 x 65536 x 4 is 2^34 bytes. In 32-bit arithmetic the product would wrap to 0 and look
    // like a tiny buffer.
    EXPECT_EQ(Dunvelo_Initialize(65536, 65536), nullptr);
    EXPECT_TRUE(log.Contains("Dunvelo_Initialize", "negative"));
    EXPECT_TRUE(log.Contains("Dunvelo_Initialize", "32 bits"));
}

TEST(DunveloEntryPoints, NullMadeUpAndDisposedHandlesDoNothing)
{
    EmulationLogCapture log;
    // Compared with the count after the loop, so the test does not depend on how many handles were
    // live before it.
    int live = LiveMachineHandleCount();
    uint8_t rom[16] = {};
    int32_t sounds[4] = {7, 7, 7, 7};
    // Its address is a valid pointer that Initialize never returned, so it has to be refused
    // without being read as a machine.
    int fake = 0;
    for (void* handle : {static_cast<void*>(nullptr), static_cast<void*>(&fake)})
    {
        EXPECT_EQ(Dunvelo_InitializeRom(handle, rom, 16), 0);
        EXPECT_EQ(Dunvelo_InitializeGfx(handle, rom, 16), 0);
        Dunvelo_SkipStartup(handle);
        Dunvelo_RunForOneFrame(handle);
        Dunvelo_UpdateControls(handle, 0, 0xFFFF);
        Dunvelo_AddCoin(handle, 0);
        Dunvelo_PressStart(handle, 0);
        Dunvelo_GetPlayedSounds(handle, sounds, 4);
        Dunvelo_RenderBackground(handle, 1, 512, 512);
        Dunvelo_RenderForeground(handle, 1, 512, 512);
        Dunvelo_ReadMemBlock(handle, rom, 0, 4);
        Dunvelo_WriteMemBlock(handle, rom, 0, 4);
        Dunvelo_Dispose(handle);
    }
    // A refused call leaves the caller's array alone; it does not even write the -1 that stands
    // for an empty list.
    EXPECT_EQ(sounds[0], 7);
    EXPECT_EQ(LiveMachineHandleCount(), live);
    EXPECT_TRUE(log.Contains("Dunvelo_RunForOneFrame", "null"));
    EXPECT_TRUE(log.Contains("Dunvelo_ReadMemBlock", "handle"));
    void* h = Dunvelo_Initialize(512, 512);
    Dunvelo_Dispose(h);
    // The loop above already logged this entry point's name, so without the clear the last check
    // would pass on an old message.
    log.Clear();
    Dunvelo_RunForOneFrame(h);
    EXPECT_TRUE(log.Contains("Dunvelo_RunForOneFrame"));
}

TEST(DunveloEntryPoints, LoadersCheckTheirArraysAndLengths)
{
    Session s;
    EmulationLogCapture log;
    // One byte longer than the largest length passed below, so even the oversized calls describe
    // memory that exists. The non-zero fill would show up if a refused image were copied.
    std::vector<uint8_t> big(DunveloMachine::kGraphicsSize + 1, 0x11);
    EXPECT_EQ(Dunvelo_InitializeRom(s.handle, nullptr, 16), 0);
    EXPECT_EQ(Dunvelo_InitializeGfx(s.handle, nullptr, 16), 0);
    EXPECT_EQ(Dunvelo_InitializeRom(s.handle, big.data(), 0), 0);
    EXPECT_EQ(Dunvelo_InitializeRom(s.handle, big.data(), -5), 0);
    EXPECT_EQ(Dunvelo_InitializeRom(s.handle, big.data(), DunveloMachine::kProgramRomSize + 1), 0);
    EXPECT_EQ(Dunvelo_InitializeGfx(s.handle, big.data(), DunveloMachine::kGraphicsSize + 1), 0);
    EXPECT_TRUE(log.Contains("Dunvelo_InitializeRom", "null"));
    EXPECT_TRUE(log.Contains("Dunvelo_InitializeRom", "length 393217"));
    EXPECT_TRUE(log.Contains("Dunvelo_InitializeGfx", "length 1310721"));
    EXPECT_EQ(s.Machine().Memory()[0], 0) << "a refused image changes nothing";
    // The exact maximum is accepted, and the last byte shows that the copy reaches the end.
    EXPECT_EQ(Dunvelo_InitializeGfx(s.handle, big.data(), DunveloMachine::kGraphicsSize), 1);
    EXPECT_EQ(s.Machine().Graphics()[DunveloMachine::kGraphicsSize - 1], 0x11);
}

TEST(DunveloEntryPoints, ProgramLoadSelectsTheVariantPresetsInputsAndResets)
{
    Session s;
    // The first two longs are big-endian: bytes 00 00 40 00 give 0x4000 and bytes 00 00 02 00 give
    // 0x200.
    std::vector<uint8_t> rom(0x100, 0);
    rom[2] = 0x40; // stack 0x4000
    rom[6] = 0x02; // start 0x200
    ASSERT_EQ(Dunvelo_InitializeRom(s.handle, rom.data(), int(rom.size())), 1);
    uint8_t bytes[2];
    for (auto [address, a, b] : {std::tuple{0xD0000, 0xFF, 0xFF}, {0xE0000, 0xFF, 0xFF}, {0xF0000, 0xFB, 0x43}})
    {
        Dunvelo_ReadMemBlock(s.handle, bytes, address, 2);
        EXPECT_EQ(bytes[0], a);
        EXPECT_EQ(bytes[1], b);
    }
    // The load has already reset the processor: pc holds the second long of the image and register
    // 15, the stack pointer, the first.
    EXPECT_EQ(s.Machine().Board()->pc, 0x200u);
    EXPECT_EQ(s.Machine().Board()->registers[15], 0x4000u);
}

TEST(DunveloEntryPoints, MemoryBlocksMustLieInsideTheImage)
{
    Session s;
    EmulationLogCapture log;
    uint8_t in[4] = {1, 2, 3, 4};
    uint8_t out[4] = {};
    // 0xFFFFFC + 4 is 0x1000000, exactly the end of the image, so this is the last 4-byte block
    // that fits.
    Dunvelo_WriteMemBlock(s.handle, in, 0xFFFFFC, 4);
    Dunvelo_ReadMemBlock(s.handle, out, 0xFFFFFC, 4);
    EXPECT_EQ(out[3], 4);
    // In order: a negative address, a block ending one byte past the image, a negative length, and
    // a single byte starting right at the end.
    const int refused[][2] = {{-1, 4}, {0xFFFFFD, 4}, {0, -1}, {0x1000000, 1}};
    for (const auto& r : refused)
    {
        log.Clear();
        Dunvelo_WriteMemBlock(s.handle, in, r[0], r[1]);
        EXPECT_TRUE(log.Contains("Dunvelo_WriteMemBlock", "outside")) << r[0] << " " << r[1];
        log.Clear();
        Dunvelo_ReadMemBlock(s.handle, out, r[0], r[1]);
        EXPECT_TRUE(log.Contains("Dunvelo_ReadMemBlock", "outside")) << r[0] << " " << r[1];
    }
    // The range is valid here, which leaves the null array as the only reason to refuse.
    Dunvelo_ReadMemBlock(s.handle, nullptr, 0, 4);
    EXPECT_TRUE(log.Contains("Dunvelo_ReadMemBlock", "null"));
}

TEST(DunveloEntryPoints, RendersCheckTheCallersSize)
{
    Session s;
    EmulationLogCapture log;
    Dunvelo_RenderBackground(s.handle, 1, 256, 512); // narrower than the 512 x 512 area
    EXPECT_TRUE(log.Contains("Dunvelo_RenderBackground"));
    log.Clear();
    Dunvelo_RenderForeground(s.handle, 1, 1024, 1024); // larger than the staging buffer
    EXPECT_TRUE(log.Contains("Dunvelo_RenderForeground"));
}

TEST(DunveloEntryPoints, PlayedSoundsGatherUntilTakenAndAreThenCleared)
{
    Session s;
    // A reference into the live board, so the test can add entries without a sound program
    // running.
    PlayedSoundList& list = s.Machine().Board()->soundLatch.playedSounds;
    // Two frames without a take in between: both frames' entries are reported.
    Dunvelo_RunForOneFrame(s.handle);
    list.Add(3, 0x21);
    Dunvelo_RunForOneFrame(s.handle);
    list.Add(3, 0x22);
    int32_t out[70];
    for (int32_t& v : out)
        v = 0x55;
    Dunvelo_GetPlayedSounds(s.handle, out, 200);
    // The first Add argument lands in the upper 16 bits and the second in the lower: 3 and 0x21
    // give 0x30021.
    EXPECT_EQ(out[0], 0x30021);
    EXPECT_EQ(out[1], 0x30022);
    // Slots after the last entry are filled with -1 up to the 64-entry limit.
    EXPECT_EQ(out[2], -1);
    EXPECT_EQ(out[63], -1);
    EXPECT_EQ(out[64], 0x55) << "at most 64 entries are copied";
    Dunvelo_GetPlayedSounds(s.handle, out, 4);
    EXPECT_EQ(out[0], -1) << "the second call right after reports an empty list";
    // An entry is waiting, so the zero-length call has something it could wrongly write.
    list.Add(3, 1);
    out[0] = 0x55;
    Dunvelo_GetPlayedSounds(s.handle, out, 0);
    EXPECT_EQ(out[0], 0x55);
    EmulationLogCapture log;
    Dunvelo_GetPlayedSounds(s.handle, nullptr, 4);
    EXPECT_TRUE(log.Contains("Dunvelo_GetPlayedSounds", "null"));
}

TEST(DunveloEntryPoints, CoinAndStartClearInputBitZeroAndRunAFrame)
{
    Session s;
    uint8_t b = 0;
    // Zero control bits set the input byte to 0xFF, since its bits are active low. The coin then
    // clears bit 0, giving 0xFE.
    Dunvelo_UpdateControls(s.handle, 0, 0);
    Dunvelo_AddCoin(s.handle, 1);
    Dunvelo_ReadMemBlock(s.handle, &b, 0xD0000, 1);
    EXPECT_EQ(b, 0xFE);
    EXPECT_LE(s.Machine().Board()->frameCyclesLeft, 0) << "a frame was run";
    // Puts bit 0 back to 1; otherwise the 0xFE left by the coin would satisfy the start check.
    Dunvelo_UpdateControls(s.handle, 0, 0);
    Dunvelo_PressStart(s.handle, 0);
    Dunvelo_ReadMemBlock(s.handle, &b, 0xD0000, 1);
    EXPECT_EQ(b, 0xFE);
}

// A second live machine and a full handle table are refused, and nothing is kept.
TEST(DunveloEntryPoints, SecondLiveMachineAndFullHandleTableAreRefused)
{
    // The scenario is in a shared helper that is handed this machine's name and entry points.
    ExpectSecondLiveMachineAndFullHandleTableRefused("Dunvelo_Initialize", Dunvelo_Initialize, Dunvelo_Dispose, DunveloStagingBuffer);
}
