#pragma once
// How a machine joins arcade-run: one file in Tools/arcade-run/Machines/ (picked up by the build) that
// fills a RunnerMachine with its word, its ROM files and a few lines calling its flat entry points, and
// registers it with ARCADE_RUN_MACHINE. Example (a static machine; a handle machine returns its handle
// from setUp and receives it in the other calls):
//
//   #include "Tools/arcade-run/RunnerMachine.h"
//   #include "Assets/Editor/EmulationCode/Code/Ostrak/OstrakEntryPoints.h"
//   #include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
//   CORVA_EMBEDDED_FILE(OstrakTestProgram);   // from corva_embed_file() in the CMakeLists
//
//   static void* SetUp(const RunnerRomSet& roms, int width, int height) {
//       if (!Ostrak_Initialize(width, height) || !Ostrak_InitProgram(roms[0].data()) ...) return nullptr;
//       return RunnerStaticMachine();
//   }
//   static RunnerRomSet TestRoms() { return {EMBEDDED_BYTES(OstrakTestProgram), std::vector<uint8_t>(0x8000)}; }
//   ARCADE_RUN_MACHINE(Ostrak) {
//       RunnerMachine m;
//       m.word = "Ostrak";
//       m.romFiles = {{"program.bin", 0x8000}, {"tiles.bin", 0x8000}};
//       m.setUp = SetUp; m.runForOneFrame = [](void*) { Ostrak_RunForOneFrame(); }; ...
//       m.testRoms = TestRoms;
//       return m;
//   }

#include <cstdint>
#include <string>
#include <vector>

struct RunnerRomFile
{
    std::string fileName; // inside the ROM folder
    uint32_t size;        // the exact size the machine's loader copies
};

// One image per RunnerMachine::romFiles entry, in the same order.
using RunnerRomSet = std::vector<std::vector<uint8_t>>;

struct RunnerMachine
{
    std::string word;        // the game word of the entry points, e.g. "Ostrak"
    std::string description; // one line for --help
    std::vector<RunnerRomFile> romFiles;
    int textureWidth = 512; // what the game sessions pass to _Initialize and _Render
    int textureHeight = 512;
    // The machine's screen: the top-left rectangle of the texture its frames show (0: the whole texture).
    int screenWidth = 0;
    int screenHeight = 0;
    int bytesPerPixel = 3; // 3 for GL_RGB games, 4 for GL_RGBA (Kovix, Dunvelo)
    int layers = 1;        // textures rendered per frame, drawn in this order (Dunvelo: background, foreground)
    int players = 1;       // _UpdateControls is called for players 0 .. players - 1 every frame
    unsigned idleControls = 0; // the bits passed when nothing is pressed

    // _Initialize and the set-up entries in the machine's order; the machine's handle, or
    // RunnerStaticMachine() for static machines; null when set-up failed.
    void* (*setUp)(const RunnerRomSet& roms, int width, int height) = nullptr;
    void (*skipStartup)(void* machine) = nullptr;
    void (*updateControls)(void* machine, int player, unsigned bits) = nullptr;
    void (*runForOneFrame)(void* machine) = nullptr;
    // Renders layer `layer` (0 .. layers - 1) into the texture.
    void (*render)(void* machine, int layer, int texture, int width, int height) = nullptr;
    void (*getPlayedSounds)(void* machine, int32_t* out, int max) = nullptr;
    void (*dispose)(void* machine) = nullptr;
    // The home-made test ROM images, run when no ROM folder is given.
    RunnerRomSet (*testRoms)() = nullptr;
};

// The non-null token static machines return from setUp.
void* RunnerStaticMachine();

// Adds a machine to the runner's table (by ARCADE_RUN_MACHINE at static initialisation).
struct RunnerRegistration
{
    explicit RunnerRegistration(RunnerMachine (*describe)());
};

#define ARCADE_RUN_MACHINE(word)                                                                             \
    static RunnerMachine DescribeRunnerMachine_##word();                                                     \
    static const RunnerRegistration s_RunnerRegistration_##word(DescribeRunnerMachine_##word);               \
    static RunnerMachine DescribeRunnerMachine_##word()

// Registered machines, sorted by word.
const std::vector<RunnerMachine>& RegisteredRunnerMachines();
const RunnerMachine* FindRunnerMachine(const std::string& word);
