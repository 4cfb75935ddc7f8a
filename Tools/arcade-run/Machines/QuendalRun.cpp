// Quendal in arcade-run: the program ROM file; the home-made test program when no ROM folder is given.

#include "Assets/Editor/EmulationCode/Code/Quendal/QuendalEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Quendal/Tests/QuendalTestRoms.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
#include "Tools/arcade-run/RunnerMachine.h"

// Registers a one-ROM machine with the runner, whose callbacks forward to the Quendal_ entry
// points. Those take no handle, so the lambdas drop the one that SetUp returned.
CORVA_EMBEDDED_FILE(QuendalTestProgram);

namespace
{
void* SetUp(const RunnerRomSet& roms, int width, int height)
{
    // A false from one step skips the rest, so the order holds: screen size, ROM, then CPU.
    // Disposal happens here because RunMachine never calls dispose after a null handle.
    if (!Quendal_Initialize(width, height) ||
        !Quendal_InitializeRom(roms[0].data(), static_cast<int>(roms[0].size())) || !Quendal_InitializeCPU())
    {
        Quendal_Dispose();
        return nullptr;
    }
    return RunnerStaticMachine();
}

RunnerRomSet TestRoms()
{
    return {BuildQuendalTestRom(QuendalTestProgram, QuendalTestProgram_size)};
}
} // namespace

ARCADE_RUN_MACHINE(Quendal)
{
    RunnerMachine m;
    m.word = "Quendal";
    m.description = "Z80 2-bit bitmap machine with magic writes, block transfers, colour registers and stars";
    // LoadRomFolder accepts exactly this length, 0x7010 or 28688 bytes; SetUp reads the image as
    // roms[0].
    m.romFiles = {{"program.bin", 0x7010}};
    m.screenWidth = 320;
    m.screenHeight = 200;
    m.setUp = SetUp;
    m.skipStartup = [](void*) { Quendal_SkipStartup(); };
    m.updateControls = [](void*, int player, unsigned bits) { Quendal_UpdateControls(player, bits); };
    m.runForOneFrame = [](void*) { Quendal_RunForOneFrame(); };
    m.render = [](void*, int, int texture, int width, int height) { Quendal_Render(texture, width, height); };
    m.getPlayedSounds = [](void*, int32_t* out, int max) { Quendal_GetPlayedSounds(out, max); };
    m.dispose = [](void*) { Quendal_Dispose(); };
    m.testRoms = TestRoms;
    return m;
}
