// Skyrax in arcade-run: a base ROM and a bank ROM; the home-made test program when no ROM
// folder is given.

#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
#include "Tools/arcade-run/RunnerMachine.h"

// Lets the runner drive Skyrax from two ROM images, read from a folder or embedded in the program.
// SetUp prepares the machine, and the lambdas then pass the runner's calls on to the Skyrax_
// functions, leaving out the handle.
CORVA_EMBEDDED_FILE(SkyraxTestBaseRom);
CORVA_EMBEDDED_FILE(SkyraxTestBankRom);

namespace
{
void* SetUp(const RunnerRomSet& roms, int width, int height)
{
    // Memory is set up before the ROMs, and the CPU last. A false skips the later calls, and the
    // null return ends the run.
    if (!Skyrax_Initialize(width, height) || !Skyrax_InitializeMem() ||
        !Skyrax_InitializeBaseRom(roms[0].data(), static_cast<int>(roms[0].size())) ||
        !Skyrax_InitializeBankRom(roms[1].data(), static_cast<int>(roms[1].size())) || !Skyrax_InitializeCPU())
    {
        Skyrax_Dispose();
        return nullptr;
    }
    return RunnerStaticMachine();
}

RunnerRomSet TestRoms()
{
    // The order must match romFiles, base first, since SetUp tells the two images apart only by
    // index.
    return {EMBEDDED_BYTES(SkyraxTestBaseRom), EMBEDDED_BYTES(SkyraxTestBankRom)};
}
} // namespace

ARCADE_RUN_MACHINE(Skyrax)
{
    RunnerMachine m;
    m.word = "Skyrax";
    m.description = "6809 bitmap machine with two PIAs and a banked ROM window";
    m.romFiles = {{"base.bin", 0x3000}, {"bank.bin", 0x10000}};
    m.screenWidth = 300;
    m.screenHeight = 240;
    m.setUp = SetUp;
    m.skipStartup = [](void*) { Skyrax_SkipStartup(); };
    m.updateControls = [](void*, int player, unsigned bits) { Skyrax_UpdateControls(player, bits); };
    m.runForOneFrame = [](void*) { Skyrax_RunForOneFrame(); };
    m.render = [](void*, int, int texture, int width, int height) { Skyrax_Render(texture, width, height); };
    m.getPlayedSounds = [](void*, int32_t* out, int max) { Skyrax_GetPlayedSounds(out, max); };
    m.dispose = [](void*) { Skyrax_Dispose(); };
    m.testRoms = TestRoms;
    return m;
}
