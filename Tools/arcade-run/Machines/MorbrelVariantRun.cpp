// The later program of the Morbrel board in arcade-run: the Morbrel machine with the same ROM files,
// its program loaded in mode 2, as the variant's game session loads it. It has no home-made test ROM
// of its own: give it a ROM folder (the variant session's test program).

#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelEntryPoints.h"
#include "Tools/arcade-run/RunnerMachine.h"

namespace
{
constexpr int kLaterProgramMode = 2;

void* SetUp(const RunnerRomSet& roms, int width, int height)
{
    void* handle = Morbrel_Initialize(width, height);
    if (handle == nullptr)
        return nullptr;
    if (!Morbrel_InitializeMobRom(handle, roms[1].data(), static_cast<int>(roms[1].size())) ||
        !Morbrel_InitializeAnRom(handle, roms[2].data(), static_cast<int>(roms[2].size())) ||
        !Morbrel_InitializeEEROM(handle, roms[3].data(), static_cast<int>(roms[3].size())) ||
        !Morbrel_InitializeFixedCPU(handle, roms[0].data(), static_cast<int>(roms[0].size()), kLaterProgramMode))
    {
        Morbrel_Dispose(handle);
        return nullptr;
    }
    return handle;
}
} // namespace

ARCADE_RUN_MACHINE(MorbrelVariant)
{
    RunnerMachine m;
    m.word = "MorbrelVariant";
    m.description = "the Morbrel board's later program (program mode 2); needs a ROM folder";
    m.romFiles = {{"program.bin", 0x60000}, {"tiles.bin", 0xC0000}, {"alpha.bin", 0x8000}, {"eeprom.bin", 0x1000}};
    m.screenWidth = 336;
    m.screenHeight = 240;
    m.players = 4;
    m.idleControls = 0;
    m.setUp = SetUp;
    m.skipStartup = [](void* h) { Morbrel_SkipStartup(h); };
    m.updateControls = [](void* h, int player, unsigned bits) { Morbrel_UpdateControls(h, player, bits); };
    m.runForOneFrame = [](void* h) { Morbrel_RunForOneFrame(h); };
    m.render = [](void* h, int, int texture, int width, int height) { Morbrel_Render(h, texture, width, height); };
    m.getPlayedSounds = [](void* h, int32_t* out, int max) { Morbrel_GetPlayedSounds(h, out, max); };
    m.dispose = [](void* h) { Morbrel_Dispose(h); };
    return m;
}
