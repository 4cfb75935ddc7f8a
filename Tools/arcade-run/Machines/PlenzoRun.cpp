// Plenzo in arcade-run: a base ROM and a bank ROM; the home-made test program when no ROM
// folder is given.

#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
#include "Tools/arcade-run/RunnerMachine.h"

CORVA_EMBEDDED_FILE(PlenzoTestBaseRom);
CORVA_EMBEDDED_FILE(PlenzoTestBankRom);

namespace
{
void* SetUp(const RunnerRomSet& roms, int width, int height)
{
    // The order is machine, memory, base ROM, bank ROM and last the processor, which is
    // initialized only when both ROMs have been accepted. A failure at any step, even the first,
    // goes through Plenzo_Dispose.
    if (!Plenzo_Initialize(width, height) || !Plenzo_InitializeMem() ||
        !Plenzo_InitializeBaseRom(roms[0].data(), static_cast<int>(roms[0].size())) ||
        !Plenzo_InitializeBankRom(roms[1].data(), static_cast<int>(roms[1].size())) || !Plenzo_InitializeCPU())
    {
        Plenzo_Dispose();
        return nullptr;
    }
    return RunnerStaticMachine();
}

RunnerRomSet TestRoms()
{
    // Base ROM first, then bank ROM, the order in which SetUp reads them.
    return {EMBEDDED_BYTES(PlenzoTestBaseRom), EMBEDDED_BYTES(PlenzoTestBankRom)};
}
} // namespace

ARCADE_RUN_MACHINE(Plenzo)
{
    RunnerMachine m;
    m.word = "Plenzo";
    m.description = "6809 bitmap machine with two PIAs, a bank ROM overlay and a byte blitter";
    // 0x3000 is 12288 bytes and 0x9000 is 36864, together 0xC000. The order here fixes the indices
    // used in SetUp.
    m.romFiles = {{"base.bin", 0x3000}, {"bank.bin", 0x9000}};
    m.screenWidth = 308;
    m.screenHeight = 240;
    m.setUp = SetUp;
    m.skipStartup = [](void*) { Plenzo_SkipStartup(); };
    m.updateControls = [](void*, int player, unsigned bits) { Plenzo_UpdateControls(player, bits); };
    m.runForOneFrame = [](void*) { Plenzo_RunForOneFrame(); };
    m.render = [](void*, int, int texture, int width, int height) { Plenzo_Render(texture, width, height); };
    m.getPlayedSounds = [](void*, int32_t* out, int max) { Plenzo_GetPlayedSounds(out, max); };
    // Frees the state behind the entry points; the pointer is ignored because it names no separate
    // machine.
    m.dispose = [](void*) { Plenzo_Dispose(); };
    m.testRoms = TestRoms;
    return m;
}
