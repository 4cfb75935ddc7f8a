// Saldrin in arcade-run: the program image, the tile ROM and the sprite ROM; the home-made test program
// with formula-built graphics when no ROM folder is given.

#include "Assets/Editor/EmulationCode/Code/Saldrin/SaldrinEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Saldrin/Tests/SaldrinTestRoms.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
#include "Tools/arcade-run/RunnerMachine.h"

// Ties the Saldrin_ entry points to the runner, which obtains three ROM images, passes them to
// SetUp and then drives frames through the lambdas. The images travel by position, so romFiles,
// SetUp and TestRoms must all keep the order program, tiles, sprites.
CORVA_EMBEDDED_FILE(SaldrinTestProgram);

namespace
{
void* SetUp(const RunnerRomSet& roms, int width, int height)
{
    // The first refusal skips the remaining loaders, and the partly built machine is disposed
    // before null tells RunMachine to stop.
    if (!Saldrin_Initialize(width, height) || !Saldrin_InitProgram(roms[0].data(), static_cast<int>(roms[0].size())) ||
        !Saldrin_InitTiles(roms[1].data(), static_cast<int>(roms[1].size())) ||
        !Saldrin_InitSprites(roms[2].data(), static_cast<int>(roms[2].size())))
    {
        Saldrin_Dispose();
        return nullptr;
    }
    return RunnerStaticMachine();
}

RunnerRomSet TestRoms()
{
    // Built images do not pass through LoadRomFolder, so their sizes go unchecked by the runner;
    // RunMachine compares only their number with romFiles.
    SaldrinTestRoms roms = BuildSaldrinTestRoms(SaldrinTestProgram, SaldrinTestProgram_size);
    return {std::move(roms.program), std::move(roms.tiles), std::move(roms.sprites)};
}
} // namespace

ARCADE_RUN_MACHINE(Saldrin)
{
    RunnerMachine m;
    m.word = "Saldrin";
    m.description = "Z80 tile-and-sprite machine with a counter-timer and a four-port sound latch";
    m.romFiles = {{"program.bin", 0xE000}, {"tiles.bin", 0x8000}, {"sprites.bin", 0x20000}};
    m.screenWidth = 512;
    m.screenHeight = 480;
    m.setUp = SetUp;
    m.skipStartup = [](void*) { Saldrin_SkipStartup(); };
    m.updateControls = [](void*, int player, unsigned bits) { Saldrin_UpdateControls(player, bits); };
    m.runForOneFrame = [](void*) { Saldrin_RunForOneFrame(); };
    m.render = [](void*, int, int texture, int width, int height) { Saldrin_Render(texture, width, height); };
    m.getPlayedSounds = [](void*, int32_t* out, int max) { Saldrin_GetPlayedSounds(out, max); };
    m.dispose = [](void*) { Saldrin_Dispose(); };
    m.testRoms = TestRoms;
    return m;
}
