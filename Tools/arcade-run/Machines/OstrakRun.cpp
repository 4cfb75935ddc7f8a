// Ostrak in arcade-run: the program image, the tile ROM and the sprite ROM; the home-made test program
// with formula-built graphics when no ROM folder is given.

#include "Assets/Editor/EmulationCode/Code/Ostrak/OstrakEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Ostrak/Tests/OstrakTestRoms.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
#include "Tools/arcade-run/RunnerMachine.h"

CORVA_EMBEDDED_FILE(OstrakTestProgram);

namespace
{
void* SetUp(const RunnerRomSet& roms, int width, int height)
{
    // Ostrak_Initialize runs before the three images are handed over, and each later step runs
    // only if the one before it succeeded. A failure in any of them, the first included, ends in
    // Ostrak_Dispose.
    if (!Ostrak_Initialize(width, height) || !Ostrak_InitProgram(roms[0].data(), static_cast<int>(roms[0].size())) ||
        !Ostrak_InitTiles(roms[1].data(), static_cast<int>(roms[1].size())) ||
        !Ostrak_InitSprites(roms[2].data(), static_cast<int>(roms[2].size())))
    {
        Ostrak_Dispose();
        return nullptr;
    }
    return RunnerStaticMachine();
}

RunnerRomSet TestRoms()
{
    // Only the program is an embedded file; the builder gets its bytes and size and returns it
    // together with the tiles and sprites.
    OstrakTestRoms roms = BuildOstrakTestRoms(OstrakTestProgram, OstrakTestProgram_size);
    // Members of a local are not moved on return by themselves, hence the explicit moves. The
    // order matches m.romFiles and the indices in SetUp.
    return {std::move(roms.program), std::move(roms.tiles), std::move(roms.sprites)};
}
} // namespace

ARCADE_RUN_MACHINE(Ostrak)
{
    RunnerMachine m;
    m.word = "Ostrak";
    m.description = "Z80 tile-and-sprite machine with a counter-timer, three players";
    m.romFiles = {{"program.bin", 0x10000}, {"tiles.bin", 0x8000}, {"sprites.bin", 0x40000}};
    m.screenWidth = 512;
    m.screenHeight = 512;
    m.setUp = SetUp;
    m.skipStartup = [](void*) { Ostrak_SkipStartup(); };
    m.updateControls = [](void*, int player, unsigned bits) { Ostrak_UpdateControls(player, bits); };
    m.runForOneFrame = [](void*) { Ostrak_RunForOneFrame(); };
    // The two unnamed parameters are the machine pointer and the layer, neither of which
    // Ostrak_Render takes.
    m.render = [](void*, int, int texture, int width, int height) { Ostrak_Render(texture, width, height); };
    m.getPlayedSounds = [](void*, int32_t* out, int max) { Ostrak_GetPlayedSounds(out, max); };
    m.dispose = [](void*) { Ostrak_Dispose(); };
    m.testRoms = TestRoms;
    return m;
}
