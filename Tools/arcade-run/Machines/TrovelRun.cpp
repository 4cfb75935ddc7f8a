// Trovel in arcade-run: the CMOS image, the image ROM and the program ROM, loaded before the
// processor is built; the home-made test program when no ROM folder is given.

#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010MachineTestRom.h"
#include "Assets/Editor/EmulationCode/Code/Trovel/TrovelEntryPoints.h"
#include "Tools/arcade-run/RunnerMachine.h"

namespace
{
// Connects the Trovel_ entry points to the runner's callbacks and supplies three images, from a
// folder or from the TMS34010 test ROM builder. SetUp loads the CMOS, image and program data,
// builds the processor, and only then passes the texture size to Trovel_Initialize. A refusal
// disposes the machine and returns null, which ends the run.
void* SetUp(const RunnerRomSet& roms, int width, int height)
{
    auto length = [](const std::vector<uint8_t>& rom) { return static_cast<int>(rom.size()); };
    if (!Trovel_InitializeEerom(roms[0].data(), length(roms[0])) ||
        !Trovel_InitializeImageRom(roms[1].data(), length(roms[1])) ||
        !Trovel_InitializeRom(roms[2].data(), length(roms[2])) || !Trovel_InitializeCPU() ||
        !Trovel_Initialize(width, height))
    {
        Trovel_Dispose();
        return nullptr;
    }
    return RunnerStaticMachine();
}

RunnerRomSet TestRoms()
{
    Tms34010MachineTestRom rom = BuildTms34010MachineTestRom(0);
    // Listed in romFiles order, which SetUp's indices depend on.
    return {rom.cmos, rom.imageRom, rom.program};
}
} // namespace

ARCADE_RUN_MACHINE(Trovel)
{
    RunnerMachine m;
    m.word = "Trovel";
    m.description = "TMS34010 board type 0 with the DMA blitter, 512 x 400";
    // The sizes are exact: image.bin must hold 0x800000 bytes (8 MiB), and LoadRomFolder refuses a
    // file one byte shorter or longer.
    m.romFiles = {{"cmos.bin", 0x4000}, {"image.bin", 0x800000}, {"program.bin", 0x80000}};
    m.screenWidth = 512;
    m.screenHeight = 400;
    m.setUp = SetUp;
    m.skipStartup = [](void*) { Trovel_SkipStartup(); };
    m.updateControls = [](void*, int player, unsigned bits) { Trovel_UpdateControls(player, bits); };
    m.runForOneFrame = [](void*) { Trovel_RunForOneFrame(); };
    m.render = [](void*, int, int texture, int width, int height) { Trovel_Render(texture, width, height); };
    m.getPlayedSounds = [](void*, int32_t* out, int max) { Trovel_GetPlayedSounds(out, max); };
    m.dispose = [](void*) { Trovel_Dispose(); };
    m.testRoms = TestRoms;
    return m;
}
