// Velgard in arcade-run: the program image and the tile, sprite and alphanumeric ROMs; the home-made
// test program with formula-built graphics when no ROM folder is given.

#include "Assets/Editor/EmulationCode/Code/Velgard/Tests/VelgardTestRoms.h"
#include "Assets/Editor/EmulationCode/Code/Velgard/VelgardEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
#include "Tools/arcade-run/RunnerMachine.h"

// Describes Velgard to the runner: four ROM images, a 480 x 480 screen and callbacks that forward
// to the Velgard_ functions. The runner obtains the images, calls SetUp once, then for each frame
// updates controls, runs, renders and collects sounds, and disposes at the end. The Velgard_ calls
// take no handle, so the lambdas ignore that argument.
CORVA_EMBEDDED_FILE(VelgardTestProgram);

namespace
{
void* SetUp(const RunnerRomSet& roms, int width, int height)
{
    // Evaluation stops at the first false, so a rejected tile ROM means the sprites and
    // alphanumerics are not loaded; Velgard_Dispose then follows whichever steps had run.
    if (!Velgard_Initialize(width, height) ||
        !Velgard_InitProgram(roms[0].data(), static_cast<int>(roms[0].size())) ||
        !Velgard_InitTiles(roms[1].data(), static_cast<int>(roms[1].size())) ||
        !Velgard_InitSprites(roms[2].data(), static_cast<int>(roms[2].size())) ||
        !Velgard_InitAlpha(roms[3].data(), static_cast<int>(roms[3].size())))
    {
        Velgard_Dispose();
        return nullptr;
    }
    return RunnerStaticMachine();
}

RunnerRomSet TestRoms()
{
    VelgardTestRoms roms = BuildVelgardTestRoms(VelgardTestProgram, VelgardTestProgram_size);
    return {std::move(roms.program), std::move(roms.tiles), std::move(roms.sprites), std::move(roms.alpha)};
}
} // namespace

ARCADE_RUN_MACHINE(Velgard)
{
    RunnerMachine m;
    m.word = "Velgard";
    m.description = "Z80 driving machine: scrolling tile background, sprites, alphanumerics, pedal and wheel";
    // alpha.bin is roms[3] in SetUp; a new entry needs the same position here, in SetUp and in
    // TestRoms.
    m.romFiles = {{"program.bin", 0xE000}, {"tiles.bin", 0x8000}, {"sprites.bin", 0x20000}, {"alpha.bin", 0x1000}};
    m.screenWidth = 480;
    m.screenHeight = 480;
    m.setUp = SetUp;
    m.skipStartup = [](void*) { Velgard_SkipStartup(); };
    m.updateControls = [](void*, int player, unsigned bits) { Velgard_UpdateControls(player, bits); };
    m.runForOneFrame = [](void*) { Velgard_RunForOneFrame(); };
    m.render = [](void*, int, int texture, int width, int height) { Velgard_Render(texture, width, height); };
    m.getPlayedSounds = [](void*, int32_t* out, int max) { Velgard_GetPlayedSounds(out, max); };
    m.dispose = [](void*) { Velgard_Dispose(); };
    m.testRoms = TestRoms;
    return m;
}
