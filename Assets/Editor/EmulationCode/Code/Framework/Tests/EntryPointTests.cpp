// The entry-point pattern on a small handle machine written here the way a real one is, and the checks
// every entry makes on outside input.

#include "Assets/Editor/EmulationCode/Code/Framework/ArcadeMachine.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EntryPoint.h"
#include "Assets/Editor/EmulationCode/Code/Framework/MachineHandles.h"
#include "Assets/Editor/EmulationCode/Code/Framework/PlayedSoundList.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Goes up with each block Initialize allocates and down with each one Shutdown frees, so a test
// can tell whether a second Initialize released the first block.
int s_LiveMemoryBlocks = 0;

// A machine reduced to what the entries below need: 4096 bytes of memory, a frame counter and a
// sound list. Its memory belongs to it from Initialize to Shutdown.
class SampleMachine : public ArcadeMachine
{
public:
    static constexpr size_t kMemorySize = 0x1000;

    // Because the destructor shuts down, a plain delete also frees the memory, both in
    // Sample_Dispose and where Sample_Initialize gives up.
    virtual ~SampleMachine() { Shutdown(); }
    bool Initialize() override
    {
        Shutdown(); // a second Initialize frees the first one's memory
        memory = new uint8_t[kMemorySize]();
        ++s_LiveMemoryBlocks;
        return true;
    }
    void Shutdown() override
    {
        // Shutdown may run with no memory held, as on the first Initialize or when the destructor
        // follows an explicit Shutdown. The count must not change then.
        if (memory != nullptr)
            --s_LiveMemoryBlocks;
        delete[] memory;
        memory = nullptr;
    }
    void RunFrame() override
    {
        ++frames;
        // The frame number doubles as the sound's command, so the first frame adds command 1 and
        // the second command 2.
        sounds.Add(kPlayedSoundStart, frames);
    }
    void UpdateControls(int player, unsigned bits) override { controls = bits; }

    uint8_t* memory = nullptr;
    int frames = 0;
    unsigned controls = 0;
    PlayedSoundList sounds;
};

// Belongs to the entries and not to the machine, so deleting a machine does not free it;
// Sample_Dispose has to release it separately.
StagingBuffer s_SampleStaging;
} // namespace

EMULATION_ENTRY void* Sample_Initialize(int width, int height)
{
    // A bad size is refused before any machine is built. The 3 is the bytes per pixel, so this
    // buffer is RGB and starts without being zeroed.
    if (!CheckStagingSize("Sample_Initialize", width, height, 3))
        return nullptr;
    auto* machine = new SampleMachine;
    if (!machine->Initialize() || !s_SampleStaging.Allocate("Sample_Initialize", width, height, 3))
    {
        delete machine;
        return nullptr;
    }
    if (!RegisterMachineHandle("Sample_Initialize", machine, "Sample"))
    {
        delete machine;
        s_SampleStaging.Release();
        return nullptr;
    }
    return machine;
}

EMULATION_ENTRY void Sample_Dispose(void* handle)
{
    // A null, stale or foreign handle comes back as nullptr with the reason already logged under
    // the entry's name, so the entry only has to return.
    auto* machine = FindMachine<SampleMachine>("Sample_Dispose", handle, "Sample");
    if (machine == nullptr)
        return;
    s_SampleStaging.Release();
    // The handle leaves the table before the object is deleted, so the table does not list freed
    // memory.
    ForgetMachineHandle(machine);
    delete machine;
}

EMULATION_ENTRY void Sample_RunForOneFrame(void* handle)
{
    if (auto* machine = FindMachine<SampleMachine>("Sample_RunForOneFrame", handle, "Sample"))
        machine->RunFrame();
}

EMULATION_ENTRY void Sample_GetPlayedSounds(void* handle, int32_t* out, int max)
{
    auto* machine = FindMachine<SampleMachine>("Sample_GetPlayedSounds", handle, "Sample");
    // The handle is tested first, and the || stops there, so a bad handle gives one message and
    // the array is not looked at.
    if (machine == nullptr || !CheckArray("Sample_GetPlayedSounds", out, "output"))
        return;
    machine->sounds.CopyTo(out, max);
    // A collection empties the list whatever max was, so no sound is reported twice. With max 2
    // and three sounds waiting, the third is not kept for the next call.
    machine->sounds.Clear();
}

EMULATION_ENTRY void Sample_ReadMemBlock(void* handle, uint8_t* out, int address, int length)
{
    auto* machine = FindMachine<SampleMachine>("Sample_ReadMemBlock", handle, "Sample");
    // The range check must pass before the copy: the cast to size_t would turn a negative length
    // into a huge one.
    if (machine == nullptr || !CheckArray("Sample_ReadMemBlock", out, "output") ||
        !CheckMemoryRange("Sample_ReadMemBlock", address, length, SampleMachine::kMemorySize))
        return;
    memcpy(out, machine->memory + address, static_cast<size_t>(length));
}

EMULATION_ENTRY int Sample_LoadRom(void* handle, const uint8_t* data, int length)
{
    auto* machine = FindMachine<SampleMachine>("Sample_LoadRom", handle, "Sample");
    // Lengths from 1 to 4096 are taken. A shorter image overwrites only the start of memory and
    // leaves the remaining bytes as they were.
    if (machine == nullptr || !CheckArray("Sample_LoadRom", data, "ROM") ||
        !CheckLength("Sample_LoadRom", length, 1, SampleMachine::kMemorySize, "ROM"))
        return 0;
    memcpy(machine->memory, data, static_cast<size_t>(length));
    return 1;
}

namespace
{
// Walks one handle through its life: a valid call logs nothing, then a null pointer, an
// unregistered address and a disposed handle are each refused with a message naming the entry.
TEST(MachineHandles, NullMadeUpAndDisposedHandlesAreRefused)
{
    EmulationLogCapture log;
    void* handle = Sample_Initialize(16, 16);
    ASSERT_NE(handle, nullptr);
    // The handle is the machine's own address, which lets the test read its frame counter
    // directly.
    auto* machine = static_cast<SampleMachine*>(handle);

    Sample_RunForOneFrame(handle);
    EXPECT_EQ(machine->frames, 1);
    EXPECT_TRUE(log.Lines().empty());

    Sample_RunForOneFrame(nullptr);
    EXPECT_TRUE(log.Contains("Sample_RunForOneFrame", "handle is null"));

    // This address is valid memory but was never registered, so being a readable pointer is not
    // enough to pass as a handle.
    int notAMachine = 0;
    Sample_RunForOneFrame(&notAMachine);
    EXPECT_TRUE(log.Contains("Sample_RunForOneFrame", "not a live machine"));

    // Comparing with the count taken just before keeps the check independent of whatever else is
    // registered.
    const int liveBefore = LiveMachineHandleCount();
    Sample_Dispose(handle);
    EXPECT_EQ(LiveMachineHandleCount(), liveBefore - 1);
    log.Clear();
    // The object is gone: every entry must refuse the stale handle without touching it.
    int32_t sounds[4];
    Sample_GetPlayedSounds(handle, sounds, 4);
    Sample_Dispose(handle);
    EXPECT_TRUE(log.Contains("Sample_GetPlayedSounds", "not a live machine"));
    EXPECT_TRUE(log.Contains("Sample_Dispose", "not a live machine"));
}

// One address is registered for one game and looked up under two names: the lookup must compare
// the game word as well as the address.
TEST(MachineHandles, AHandleOfAnotherGameIsRefused)
{
    EmulationLogCapture log;
    int other = 0;
    ASSERT_TRUE(RegisterMachineHandle("Test", &other, "Morbrel"));
    EXPECT_EQ(FindMachineHandle("Sample_RunForOneFrame", &other, "Sample"), nullptr);
    EXPECT_TRUE(log.Contains("Sample_RunForOneFrame", "Morbrel machine, not Sample"));
    EXPECT_EQ(FindMachineHandle("Morbrel_RunForOneFrame", &other, "Morbrel"), &other);
    // The variable lives on this test's stack, so its address must leave the table before the test
    // returns.
    ForgetMachineHandle(&other);
}

TEST(EntryPointChecks, BadArraysLengthsAndRangesAreRefusedAndLogged)
{
    EmulationLogCapture log;
    void* handle = Sample_Initialize(16, 16);
    ASSERT_NE(handle, nullptr);

    // One byte longer than the memory, so the full size of 4097 is the smallest length that is too
    // long. The 0xAB fill is what the read near the end looks for.
    std::vector<uint8_t> rom(SampleMachine::kMemorySize + 1, 0xAB);
    EXPECT_EQ(Sample_LoadRom(handle, nullptr, 4), 0);
    EXPECT_TRUE(log.Contains("Sample_LoadRom", "ROM array is null"));
    EXPECT_EQ(Sample_LoadRom(handle, rom.data(), static_cast<int>(rom.size())), 0);
    EXPECT_TRUE(log.Contains("Sample_LoadRom", "length 4097", "1..4096"));
    EXPECT_EQ(Sample_LoadRom(handle, rom.data(), -1), 0);
    EXPECT_EQ(Sample_LoadRom(handle, rom.data(), 4096), 1);

    // Memory ranges: every way out of the image, and the edges that are inside.
    struct Range
    {
        int address, length;
        bool accepted;
    };
    // An empty range may start right at the end, so {4096, 0} passes. The large values guard
    // against a wrapping sum: in 32 bits, 0x7FFFFFFF + 0x7FFFFFFF gives -2, which a plain
    // comparison with 4096 would accept.
    const Range ranges[] = {
        {0, 4096, true}, {4095, 1, true}, {4096, 0, true}, {4096, 1, false},
        {-1, 2, false},  {0, -1, false},  {1, 0x7FFFFFFF, false}, {0x7FFFFFFF, 0x7FFFFFFF, false},
    };
    std::vector<uint8_t> out(8192, 0);
    for (const Range& r : ranges)
    {
        log.Clear();
        out[0] = 0;
        Sample_ReadMemBlock(handle, out.data(), r.address, r.length);
        // The entry returns nothing, so an empty log is the sign that a range was accepted.
        EXPECT_EQ(log.Lines().empty(), r.accepted) << "address " << r.address << " length " << r.length;
        if (!r.accepted)
        {
            EXPECT_TRUE(log.Contains("Sample_ReadMemBlock", "lies outside the 4096-byte memory"));
        }
    }
    // The last range in the table was refused, so out[0] is still 0 here and finding 0xAB shows
    // that this read wrote it.
    Sample_ReadMemBlock(handle, out.data(), 10, 2);
    EXPECT_EQ(out[0], 0xAB);

    log.Clear();
    Sample_GetPlayedSounds(handle, nullptr, 64);
    EXPECT_TRUE(log.Contains("Sample_GetPlayedSounds", "output array is null"));
    Sample_Dispose(handle);
}

TEST(EntryPointChecks, InitializeSizesAreCheckedAndReinitialisingFreesTheFirstAllocation)
{
    EmulationLogCapture log;
    EXPECT_EQ(Sample_Initialize(-1, 16), nullptr);
    EXPECT_TRUE(log.Contains("Sample_Initialize", "-1 x 16", "negative"));
    // At 3 bytes per pixel this would be 12884901888 bytes, three times what 32 bits can count.
    EXPECT_EQ(Sample_Initialize(65536, 65536), nullptr);
    EXPECT_TRUE(log.Contains("Sample_Initialize", "65536 x 65536", "more than 32 bits"));

    // The counter is shared by the file, so the expected 1 relies on earlier tests having disposed
    // of their machines. This machine needs no handle, since only its own methods are called.
    SampleMachine machine;
    machine.Initialize();
    machine.Initialize();
    EXPECT_EQ(s_LiveMemoryBlocks, 1) << "the second Initialize must free the first image";
    machine.Shutdown();
    EXPECT_EQ(s_LiveMemoryBlocks, 0);

    StagingBuffer staging;
    ASSERT_TRUE(staging.Allocate("Test_Initialize", 512, 512, 3));
    EXPECT_EQ(staging.ByteCount(), 786432u);
    ASSERT_TRUE(staging.Allocate("Test_Initialize", 512, 512, 4));
    EXPECT_EQ(staging.ByteCount(), 1048576u);
    for (uint32_t i = 0; i < staging.ByteCount(); ++i)
        ASSERT_EQ(staging.Data()[i], 0) << "RGBA staging buffers start zeroed";
    // 40000 x 40000 x 3 is 4800000000 bytes, just above the 32-bit limit of 4294967295. The
    // earlier RGBA buffer is released before the size is checked, hence no buffer afterwards.
    EXPECT_FALSE(staging.Allocate("Test_Initialize", 40000, 40000, 3));
    EXPECT_FALSE(staging.HasBuffer()) << "a refused size leaves no buffer behind";
}

TEST(EntryPointChecks, IndexCheckNamesTheValue)
{
    EmulationLogCapture log;
    EXPECT_TRUE(CheckIndex("Kovix_Render", 2, 3, "mode"));
    // The third argument is a count and not the highest index, so 3 is the first value refused and
    // the message gives 0..2.
    EXPECT_FALSE(CheckIndex("Kovix_Render", 3, 3, "mode"));
    EXPECT_TRUE(log.Contains("Kovix_Render", "mode 3", "0..2"));
}

TEST(EntryPointChecks, UninitialisedMachinesAndBadRomImagesAreRefused)
{
    EmulationLogCapture log;
    EXPECT_TRUE(CheckInitialised("Sample_RunForOneFrame", true, "Sample"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(CheckInitialised("Sample_RunForOneFrame", false, "Sample"));
    EXPECT_TRUE(log.Contains("Sample_RunForOneFrame", "not initialised", "call Sample_Initialize first"));

    const uint8_t rom[16] = {};
    log.Clear();
    // The two 16s are the length passed in and the size asked for, and the bool says whether the
    // machine is initialised. Each refusal below changes one of these inputs, until the last case
    // breaks all of them together.
    EXPECT_TRUE(CheckRomImage("Sample_InitProgram", rom, 16, 16, true, "Sample"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(CheckRomImage("Sample_InitProgram", nullptr, 16, 16, true, "Sample"));
    EXPECT_TRUE(log.Contains("Sample_InitProgram", "ROM array is null"));
    log.Clear();
    EXPECT_FALSE(CheckRomImage("Sample_InitProgram", rom, 16, 16, false, "Sample"));
    EXPECT_TRUE(log.Contains("Sample_InitProgram", "call Sample_Initialize first"));
    log.Clear();
    EXPECT_FALSE(CheckRomImage("Sample_InitProgram", rom, 15, 16, true, "Sample"));
    EXPECT_TRUE(log.Contains("Sample_InitProgram", "length 15"));
    // A null image is reported as such, whatever else is wrong; one message per refusal.
    log.Clear();
    EXPECT_FALSE(CheckRomImage("Sample_InitProgram", nullptr, 15, 16, false, "Sample"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Sample_InitProgram", "null"));
}
} // namespace
