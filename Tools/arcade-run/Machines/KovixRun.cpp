// Kovix in arcade-run: five ROM images, three layers per frame (playfield, sprites,
// alphanumerics, each an RGBA texture), the home-made test ROM when no folder is given.

#include "Assets/Editor/EmulationCode/Code/Kovix/KovixEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/Tests/KovixTestRom.h"
#include "Tools/arcade-run/RunnerMachine.h"

namespace
{
void* SetUp(const RunnerRomSet& roms, int width, int height)
{
    // A failure here returns without Kovix_Dispose; only failures after this call has succeeded go
    // through it.
    if (!Kovix_Initialize(width, height))
        return nullptr;
    auto length = [](const std::vector<uint8_t>& rom) { return static_cast<int>(rom.size()); };
    // The five images load in the order of m.romFiles, and the processor is initialized last, once
    // all of them are in. The first failure skips the remaining steps.
    if (!Kovix_LoadFixedCPU(roms[0].data(), length(roms[0])) || !Kovix_LoadPagedRom(roms[1].data(), length(roms[1])) ||
        !Kovix_LoadAlphaRom(roms[2].data(), length(roms[2])) ||
        !Kovix_LoadPlayfieldRom(roms[3].data(), length(roms[3])) || !Kovix_LoadMobRom(roms[4].data(), length(roms[4])) ||
        !Kovix_InitializeCPU())
    {
        Kovix_Dispose();
        return nullptr;
    }
    return RunnerStaticMachine();
}

RunnerRomSet TestRoms()
{
    KovixTestRom::Roms roms = KovixTestRom::Build();
    // The order fixed, paged, alpha, playfield, mob is what SetUp relies on; a swap would send an
    // image to the wrong loader.
    return {roms.fixed, roms.paged, roms.alpha, roms.playfield, roms.mob};
}
} // namespace

ARCADE_RUN_MACHINE(Kovix)
{
    RunnerMachine m;
    m.word = "Kovix";
    m.description = "T-11 board; layers: 0 playfield, 1 sprites, 2 alphanumerics";
    // The sizes mix notations: 384 * 1024 is 0x60000, 16384 is 0x4000, 524288 is 0x80000 and
    // 1048576 is 0x100000.
    m.romFiles = {{"fixed.bin", 0x8000},
                  {"paged.bin", 384 * 1024},
                  {"alpha.bin", 16384},
                  {"playfield.bin", 524288},
                  {"mob.bin", 1048576}};
    m.screenWidth = 384;
    m.screenHeight = 512;
    m.bytesPerPixel = 4;
    // Must match the layers that Kovix_Render is asked for, 0 to 2; each is 384 x 512 x 4 = 786432
    // bytes.
    m.layers = 3;
    m.setUp = SetUp;
    m.skipStartup = [](void*) { Kovix_SkipStartup(); };
    m.updateControls = [](void*, int player, unsigned bits) { Kovix_UpdateControls(player, bits); };
    m.runForOneFrame = [](void*) { Kovix_RunForOneFrame(); };
    m.render = [](void*, int layer, int texture, int width, int height) {
        // The texture goes before the layer here, the reverse of the lambda's own parameters; both
        // are int, so a swap would still compile.
        Kovix_Render(texture, layer, width, height);
    };
    m.getPlayedSounds = [](void*, int32_t* out, int max) { Kovix_GetPlayedSounds(out, max); };
    m.dispose = [](void*) { Kovix_Dispose(); };
    m.testRoms = TestRoms;
    return m;
}
