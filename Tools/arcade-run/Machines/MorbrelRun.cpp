// Morbrel in arcade-run: a handle machine with tiles, characters, an EEPROM image and a program ROM loaded
// in that order (mode 0); the home-made test program when no ROM folder is given. The board's later
// program is the same machine with its program loaded in mode 2, as its game session loads it:
// "MorbrelVariant", which has no home-made test ROM of its own (give it a ROM folder).

#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
#include "Tools/arcade-run/RunnerMachine.h"

CORVA_EMBEDDED_FILE(MorbrelTestProgram);
CORVA_EMBEDDED_FILE(MorbrelTestGraphics);
CORVA_EMBEDDED_FILE(MorbrelTestAlpha);

namespace
{
template <int ProgramMode>
void* SetUp(const RunnerRomSet& roms, int width, int height)
{
    void* handle = Morbrel_Initialize(width, height);
    if (handle == nullptr)
        return nullptr;
    if (!Morbrel_InitializeMobRom(handle, roms[1].data(), static_cast<int>(roms[1].size())) ||
        !Morbrel_InitializeAnRom(handle, roms[2].data(), static_cast<int>(roms[2].size())) ||
        !Morbrel_InitializeEEROM(handle, roms[3].data(), static_cast<int>(roms[3].size())) ||
        !Morbrel_InitializeFixedCPU(handle, roms[0].data(), static_cast<int>(roms[0].size()), ProgramMode))
    {
        Morbrel_Dispose(handle);
        return nullptr;
    }
    return handle;
}

// The test tiles and characters are shorter than the machine's buffers: the runner's test images are padded
// to the sizes a ROM folder must hold.
std::vector<uint8_t> Padded(std::vector<uint8_t> bytes, size_t size)
{
    bytes.resize(size, 0);
    return bytes;
}

RunnerRomSet TestRoms()
{
    return {EMBEDDED_BYTES(MorbrelTestProgram), Padded(EMBEDDED_BYTES(MorbrelTestGraphics), 0xC0000),
            Padded(EMBEDDED_BYTES(MorbrelTestAlpha), 0x8000), std::vector<uint8_t>(0x1000, 0xFF)};
}

RunnerMachine Board(const char* word, const char* description)
{
    RunnerMachine m;
    m.word = word;
    m.description = description;
    m.romFiles = {{"program.bin", 0x60000}, {"tiles.bin", 0xC0000}, {"alpha.bin", 0x8000}, {"eeprom.bin", 0x1000}};
    m.screenWidth = 336;
    m.screenHeight = 240;
    m.players = 4;
    m.idleControls = 0;
    m.skipStartup = [](void* h) { Morbrel_SkipStartup(h); };
    m.updateControls = [](void* h, int player, unsigned bits) { Morbrel_UpdateControls(h, player, bits); };
    m.runForOneFrame = [](void* h) { Morbrel_RunForOneFrame(h); };
    m.render = [](void* h, int, int texture, int width, int height) { Morbrel_Render(h, texture, width, height); };
    m.getPlayedSounds = [](void* h, int32_t* out, int max) { Morbrel_GetPlayedSounds(h, out, max); };
    m.dispose = [](void* h) { Morbrel_Dispose(h); };
    return m;
}
} // namespace

ARCADE_RUN_MACHINE(Morbrel)
{
    RunnerMachine m = Board("Morbrel", "68010 machine with a bank-switching chip, EEPROM, scrolling playfield, motion objects");
    m.setUp = SetUp<0>;
    m.testRoms = TestRoms;
    return m;
}

ARCADE_RUN_MACHINE(MorbrelVariant)
{
    RunnerMachine m = Board("MorbrelVariant", "the Morbrel board's later program (program mode 2); needs a ROM folder");
    m.setUp = SetUp<2>;
    return m;
}
