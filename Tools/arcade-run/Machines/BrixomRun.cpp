// Brixom in arcade-run: the CMOS image, the image ROM and the program ROM, loaded before the
// processor is built; the home-made test program when no ROM folder is given.

#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010MachineTestRom.h"
#include "Assets/Editor/EmulationCode/Code/Brixom/BrixomEntryPoints.h"
#include "Tools/arcade-run/RunnerMachine.h"

namespace
{
void* SetUp(const RunnerRomSet& roms, int width, int height)
{
    auto length = [](const std::vector<uint8_t>& rom) { return static_cast<int>(rom.size()); };
    // The indices follow the order of m.romFiles below: 0 is cmos.bin, 1 image.bin, 2 program.bin.
    // The chain stops at the first step that fails, so the processor is not built on a missing
    // image, and whichever step failed, the one Dispose call cleans up.
    if (!Brixom_InitializeEerom(roms[0].data(), length(roms[0])) ||
        !Brixom_InitializeImageRom(roms[1].data(), length(roms[1])) ||
        !Brixom_InitializeRom(roms[2].data(), length(roms[2])) || !Brixom_InitializeCPU() ||
        !Brixom_Initialize(width, height))
    {
        Brixom_Dispose();
        return nullptr;
    }
    // The entry points take no handle, so the runner gets a shared non-machine pointer that the
    // lambdas below ignore; null is kept for failure.
    return RunnerStaticMachine();
}

RunnerRomSet TestRoms()
{
    Tms34010MachineTestRom rom = BuildTms34010MachineTestRom(1);
    // Must keep the order of m.romFiles, because SetUp picks the images by index.
    return {rom.cmos, rom.imageRom, rom.program};
}
} // namespace

ARCADE_RUN_MACHINE(Brixom)
{
    RunnerMachine m;
    m.word = "Brixom";
    m.description = "TMS34010 board type 1 with the DMA blitter, 400 x 256";
    // The image ROM is 12 pieces of 0x40000 bytes, 0x300000 in all.
    m.romFiles = {{"cmos.bin", 0x4000}, {"image.bin", 12 * 0x40000}, {"program.bin", 0x80000}};
    m.screenWidth = 400;
    m.screenHeight = 256;
    m.setUp = SetUp;
    m.skipStartup = [](void*) { Brixom_SkipStartup(); };
    m.updateControls = [](void*, int player, unsigned bits) { Brixom_UpdateControls(player, bits); };
    m.runForOneFrame = [](void*) { Brixom_RunForOneFrame(); };
    m.render = [](void*, int, int texture, int width, int height) { Brixom_Render(texture, width, height); };
    m.getPlayedSounds = [](void*, int32_t* out, int max) { Brixom_GetPlayedSounds(out, max); };
    m.dispose = [](void*) { Brixom_Dispose(); };
    m.testRoms = TestRoms;
    return m;
}
