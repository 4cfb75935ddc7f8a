// Dunvelo in arcade-run: a handle machine with a program ROM and a graphics ROM, rendered as two RGBA
// layers (background, then foreground); the home-made test program when no ROM folder is given.

#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
#include "Tools/arcade-run/RunnerMachine.h"

CORVA_EMBEDDED_FILE(DunveloTestProgram);
CORVA_EMBEDDED_FILE(DunveloTestGraphics);

namespace
{
void* SetUp(const RunnerRomSet& roms, int width, int height)
{
    // The handle comes first because both loads need it; when it is null there is nothing to
    // dispose of.
    void* handle = Dunvelo_Initialize(width, height);
    if (handle == nullptr)
        return nullptr;
    // The graphics go in before the program although they are second in the set: the indices
    // follow m.romFiles, not the order of loading.
    if (!Dunvelo_InitializeGfx(handle, roms[1].data(), static_cast<int>(roms[1].size())) ||
        !Dunvelo_InitializeRom(handle, roms[0].data(), static_cast<int>(roms[0].size())))
    {
        // The handle has not reached the runner yet, so a failed load has to dispose of it here or
        // it would leak.
        Dunvelo_Dispose(handle);
        return nullptr;
    }
    return handle;
}

RunnerRomSet TestRoms()
{
    // Program first, then graphics, as SetUp indexes them.
    return {EMBEDDED_BYTES(DunveloTestProgram), EMBEDDED_BYTES(DunveloTestGraphics)};
}
} // namespace

ARCADE_RUN_MACHINE(Dunvelo)
{
    RunnerMachine m;
    m.word = "Dunvelo";
    m.description = "68000 tile and sprite machine with a timer module, two RGBA layers";
    m.romFiles = {{"program.bin", 0x60000}, {"graphics.bin", 0x140000}};
    m.screenWidth = 512;
    m.screenHeight = 480;
    // At four bytes per pixel one 512 x 480 layer takes 983040 bytes.
    m.bytesPerPixel = 4;
    m.layers = 2;
    m.setUp = SetUp;
    m.skipStartup = [](void* h) { Dunvelo_SkipStartup(h); };
    m.updateControls = [](void* h, int player, unsigned bits) { Dunvelo_UpdateControls(h, player, bits); };
    m.runForOneFrame = [](void* h) { Dunvelo_RunForOneFrame(h); };
    m.render = [](void* h, int layer, int texture, int width, int height) {
        // Layer 0 is the background and any other number gives the foreground, so raising m.layers
        // above 2 would need another case here.
        if (layer == 0)
            Dunvelo_RenderBackground(h, texture, width, height);
        else
            Dunvelo_RenderForeground(h, texture, width, height);
    };
    m.getPlayedSounds = [](void* h, int32_t* out, int max) { Dunvelo_GetPlayedSounds(h, out, max); };
    m.dispose = [](void* h) { Dunvelo_Dispose(h); };
    m.testRoms = TestRoms;
    return m;
}
