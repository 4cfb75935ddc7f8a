// The game frame of one of the arcade bundle's scenes (Ostrak, Kovix with its two machine frames,
// Dunvelo with its two layers, Skyrax, Morbrel, Plenzo, Quendal, Saldrin, Velgard, Trovel or Brixom),
// headless on the bundle's own screen (1136 x 640 pixels): the application's own
// start and frame loop run here (as its main does, no pictures written) on build/ArcadeBundle with the
// session test program's ROM folder and the spoken sounds, and every presented frame is timed: the
// player loop's script update, its render phase (the scene drawn, then the end-of-frame coroutines,
// among them the session's machine step: controls, the machine frame, its sounds, the picture's
// conversion and upload; then the device's end of frame), the shell's present and the main thread's
// CPU time for the whole frame. The baseline, in the same run on the same GL context after the
// measured frames, is the same machine frame with rendering as arcade-run's runner drives it:
// Ostrak_RunForOneFrame and Ostrak_Render into a texture like the session's, nothing else (Kovix:
// two Kovix_RunForOneFrame and Kovix_Render of its three layers into 32-bit textures; Dunvelo: its
// session's machine, Dunvelo_RunForOneFrame and its two layers into 32-bit textures; Skyrax:
// Skyrax_RunForOneFrame and Skyrax_Render into an RGB texture; Plenzo, Quendal, Saldrin, Velgard,
// Trovel and Brixom the same with their own entry points). (That a
// machine step allocates no managed memory is checked by the session tests,
// AMachineStepAllocatesNothing.)
//   SessionFrameBenchmark [FRAMES [SCENE [BUNDLE]]]   (SCENE one of the games table's scenes; default 300 frames of Ostrak,
//   the first 30 left out as warm-up; BUNDLE another assembly of the arcade bundle). The Ostrak scene
//   is set against the bundle's OstrakBare scene, the same session without the cabinet, run first
//   in a child process: the cabinet's cost. With CORVA_BENCH_TRACE_ALLOCATIONS=1 every managed
//   allocation over the measured frames is printed to stderr with the methods that made it.
#include <GLES3/gl3.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Brixom/BrixomEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Framework/MachineHandles.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Ostrak/OstrakEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Saldrin/SaldrinEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Quendal/QuendalEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Velgard/VelgardEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Trovel/TrovelEntryPoints.h"
#include "Classes/Corva/MainDisplay.h"
#include "Classes/CorvaAppController.h"
#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/FrameReport.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Classes/ShellBindings.h"
#include "Classes/ShellInit.h"
#include "Classes/WWW/iPhoneWWW.h"
#include "Platform/AppHost/Application.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Player/Loop/MonotonicTicks.h"
#include "Tools/bundle-assemble/Benchmarks/HeadlessStart.h"
#include "Tools/bundle-assemble/Benchmarks/ManagedAllocationTrace.h"
#include "Tools/bundle-assemble/Benchmarks/SamePixelsBaseline.h"

namespace fs = std::filesystem;

namespace
{
constexpr int kWarmUpFrames = 30;
// The bundle's Ostrak scene without the cabinet.
constexpr const char* kBareSceneName = "OstrakBare";
constexpr const char* kCpuLine = "  main thread CPU ";
constexpr int kBaselineFrames = 300;

struct FrameFigures
{
    double script, render, present, cpu;
};

struct Run
{
    int frames = 300;
    const struct BenchmarkGame* game = nullptr;
    int presented = 0;
    double lastCpu = 0;
    std::vector<FrameFigures> figures;
    double baselineMachine = 0;
    double baselineFrame = 0;
    // The frame of the scene without the cabinet, measured by a child process first (Ostrak only).
    double bareFrame = 0;
    // The bundle's screen in pixels.
    int screenWidth = 0, screenHeight = 0;
    // The main thread's managed allocations (the runtime's own count) from the first measured frame
    // to the last; the count's own boxed answer, measured by two reads in a row, is taken off.
    int64_t allocatedStart = 0, allocatedEnd = 0, readCost = 0;
    // The recorded frame's picture, read before its present; the recorded frame has been replayed:
    // the next frame's pixels are set against the replay's too.
    std::vector<uint8_t> recordedPixels;
    bool replayed = false;
};

Run g_Run;
SamePixelsBaseline g_SamePixels;

// The machine alone, as arcade-run's runner drives it, on `count` 512 x 512 textures of `format` in
// the same context: each frame `runFrame()` (the machine's frames) and then `render(textures)` (its
// pictures), timed on the thread's CPU clock.
template <int count, class RunFrame, class Render>
void MeasureFrames(GLenum format, RunFrame runFrame, Render render, std::vector<double>& machine,
                   std::vector<double>& frame)
{
    GLuint textures[count] = {};
    glGenTextures(count, textures);
    for (GLuint texture : textures)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, format, 512, 512, 0, format, GL_UNSIGNED_BYTE, nullptr);
    }
    for (int i = 0; i < kBaselineFrames; ++i)
    {
        const double start = ThreadCpuSeconds();
        runFrame();
        const double ran = ThreadCpuSeconds();
        render(textures);
        glFinish();
        const double end = ThreadCpuSeconds();
        machine.push_back(ran - start);
        frame.push_back(end - start);
    }
    glDeleteTextures(count, textures);
}

// One frame and its picture into a 512 x 512 RGB texture, as the sessions with a static machine and
// an RGB screen do.
template <void (*runFrame)(), void (*render)(int, int, int)>
void MeasureRgbBaseline(std::vector<double>& machine, std::vector<double>& frame)
{
    MeasureFrames<1>(GL_RGB, runFrame, [](const GLuint* textures) { render(int(textures[0]), 512, 512); }, machine,
                     frame);
}

// Kovix: the two machine frames of an engine frame, then its three layers, each into a 512 x 512
// RGBA texture, as the session's.
void MeasureKovixBaseline(std::vector<double>& machine, std::vector<double>& frame)
{
    MeasureFrames<3>(
        GL_RGBA,
        [] {
            Kovix_RunForOneFrame();
            Kovix_RunForOneFrame();
        },
        [](const GLuint* textures) {
            for (int layer = 0; layer < 3; ++layer)
                Kovix_Render(int(textures[layer]), layer, 512, 512);
        },
        machine, frame);
}

// Dunvelo: the session's machine (one of a kind while it lives), one frame, then its two layers, each
// into a 512 x 512 RGBA texture, as the session's.
void MeasureDunveloBaseline(std::vector<double>& machine, std::vector<double>& frame)
{
    void* handle = LiveMachineHandleOf("Dunvelo");
    if (handle == nullptr)
    {
        std::fprintf(stderr, "SessionFrameBenchmark: the Dunvelo session's machine is not live\n");
        return;
    }
    MeasureFrames<2>(
        GL_RGBA, [handle] { Dunvelo_RunForOneFrame(handle); },
        [handle](const GLuint* textures) {
            Dunvelo_RenderBackground(handle, int(textures[0]), 512, 512);
            Dunvelo_RenderForeground(handle, int(textures[1]), 512, 512);
        },
        machine, frame);
}

// Morbrel: the session's machine (one of a kind while it lives), one frame and its picture into a
// 512 x 512 RGB texture, as the session's.
void MeasureMorbrelBaseline(std::vector<double>& machine, std::vector<double>& frame)
{
    void* handle = LiveMachineHandleOf("Morbrel");
    if (handle == nullptr)
    {
        std::fprintf(stderr, "SessionFrameBenchmark: the Morbrel session's machine is not live\n");
        return;
    }
    MeasureFrames<1>(
        GL_RGB, [handle] { Morbrel_RunForOneFrame(handle); },
        [handle](const GLuint* textures) { Morbrel_Render(handle, int(textures[0]), 512, 512); }, machine, frame);
}

// A measured scene: its game's name (the ROM folder its session reads), the files of that folder,
// the machine alone, and the scene's own name where it is not the game's.
struct BenchmarkGame
{
    const char* name;
    const char* romSource;
    std::vector<const char*> romFiles;
    void (*baseline)(std::vector<double>& machine, std::vector<double>& frame);
    const char* machineLabel;
    const char* scene = nullptr;

    const char* SceneName() const { return scene ? scene : name; }
};

const BenchmarkGame kGames[] = {
    {"Ostrak", CORVA_OSTRAK_SESSION_ROMS, {"program.bin", "tiles.bin", "sprites.bin"},
     MeasureRgbBaseline<Ostrak_RunForOneFrame, Ostrak_Render>, "machine frame       "},
    {"Kovix", CORVA_KOVIX_SESSION_ROMS, {"fixed.bin", "paged.bin", "alpha.bin", "playfield.bin", "mob.bin"},
     MeasureKovixBaseline, "machine frames (two)"},
    {"Dunvelo", CORVA_DUNVELO_SESSION_ROMS, {"program.bin", "graphics.bin"}, MeasureDunveloBaseline,
     "machine frame       "},
    {"Skyrax", CORVA_SKYRAX_SESSION_ROMS, {"base.bin", "bank.bin"},
     MeasureRgbBaseline<Skyrax_RunForOneFrame, Skyrax_Render>, "machine frame       "},
    {"Morbrel", CORVA_MORBREL_SESSION_ROMS, {"tiles.bin", "alpha.bin", "eeprom.bin", "program.bin"},
     MeasureMorbrelBaseline, "machine frame       "},
    {"Plenzo", CORVA_PLENZO_SESSION_ROMS, {"base.bin", "bank.bin"},
     MeasureRgbBaseline<Plenzo_RunForOneFrame, Plenzo_Render>, "machine frame       "},
    {"Quendal", CORVA_QUENDAL_SESSION_ROMS, {"program.bin"},
     MeasureRgbBaseline<Quendal_RunForOneFrame, Quendal_Render>, "machine frame       "},
    {"Saldrin", CORVA_SALDRIN_SESSION_ROMS, {"tiles.bin", "sprites.bin", "program.bin"},
     MeasureRgbBaseline<Saldrin_RunForOneFrame, Saldrin_Render>, "machine frame       "},
    {"Velgard", CORVA_VELGARD_SESSION_ROMS, {"alpha.bin", "tiles.bin", "sprites.bin", "program.bin"},
     MeasureRgbBaseline<Velgard_RunForOneFrame, Velgard_Render>, "machine frame       "},
    {"Trovel", CORVA_TROVEL_SESSION_ROMS, {"cmos.bin", "image.bin", "program.bin"},
     MeasureRgbBaseline<Trovel_RunForOneFrame, Trovel_Render>, "machine frame       "},
    {"Brixom", CORVA_BRIXOM_SESSION_ROMS, {"cmos.bin", "image.bin", "program.bin"},
     MeasureRgbBaseline<Brixom_RunForOneFrame, Brixom_Render>, "machine frame       "},
    // The Ostrak session without its cabinet (no cabinet scene, touch controls or controller poll):
    // what the Ostrak row sets the cabinet's cost against.
    {"Ostrak", CORVA_OSTRAK_SESSION_ROMS, {"program.bin", "tiles.bin", "sprites.bin"},
     MeasureRgbBaseline<Ostrak_RunForOneFrame, Ostrak_Render>, "machine frame       ", kBareSceneName},
};

void MeasureBaseline()
{
    std::vector<double> machine, frame;
    g_Run.game->baseline(machine, frame);
    g_Run.baselineMachine = Median(machine);
    g_Run.baselineFrame = Median(frame);
}

void Report()
{
    std::vector<double> script, render, present, cpu;
    for (size_t i = kWarmUpFrames; i < g_Run.figures.size(); ++i)
    {
        script.push_back(g_Run.figures[i].script);
        render.push_back(g_Run.figures[i].render);
        present.push_back(g_Run.figures[i].present);
        cpu.push_back(g_Run.figures[i].cpu);
    }
    const double ms = 1000.0;
    std::printf("%s scene, %d x %d headless, %zu frames after %d of warm-up (medians, ms per frame)\n",
                g_Run.game->name, g_Run.screenWidth, g_Run.screenHeight, cpu.size(), kWarmUpFrames);
    std::printf("  script update        %8.3f\n", Median(script) * ms);
    std::printf("  render phase         %8.3f   (scene draw, the session's machine step, end of frame)\n",
                Median(render) * ms);
    std::printf("  present (CPU)        %8.3f\n", Median(present) * ms);
    std::printf("  main thread CPU      %8.3f   (whole frame)\n", Median(cpu) * ms);
    std::printf("baseline, the machine alone as arcade-run drives it (%d frames):\n", kBaselineFrames);
    std::printf("  %s %8.3f\n", g_Run.game->machineLabel, g_Run.baselineMachine * ms);
    std::printf("  frame + render       %8.3f   (conversion, upload, glFinish)\n", g_Run.baselineFrame * ms);
    std::printf("whole game frame / machine alone: %.2fx (goal at most 1.5x)\n",
                Median(cpu) / std::max(1e-9, g_Run.baselineFrame));
    std::printf("the frame beyond the machine alone (scene draw, present, the session's managed work): %.3f ms\n",
                (Median(cpu) - g_Run.baselineFrame) * ms);
    if (g_Run.bareFrame > 0)
        std::printf("the cabinet (its scene, touch controls, controller poll): %.3f ms a frame against %.3f ms in the %s "
                    "scene without it: %+.1f%% (goal at most 10%%)\n",
                    Median(cpu) * ms, g_Run.bareFrame, kBareSceneName, (Median(cpu) * ms / g_Run.bareFrame - 1.0) * 100.0);
    g_SamePixels.Print(Median(cpu), g_Run.baselineFrame, "its frame, its picture's conversion and upload, glFinish",
                       Median(script), g_Run.allocatedEnd - g_Run.allocatedStart - g_Run.readCost, int(cpu.size()));
}

void OnGfxInited()
{
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackGfxInited();
}

void OnFramerateChange(int framesPerSecond)
{
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackFramerateChange(framesPerSecond);
}

void OnPresent(const CorvaFrameStats& stats)
{
    // The recorded frame ends before its present, its picture read then. A session's machine step
    // that uploads its picture after the scene is drawn shows it in the next frame, as the replay
    // does: that frame's picture, read before its present, is set against the replay's as well.
    // None of it is in a frame's figures.
    const bool recorded = g_SamePixels.Recording();
    double baselineWork = 0;
    if (recorded || g_Run.replayed)
    {
        const double start = ThreadCpuSeconds();
        if (recorded)
        {
            g_SamePixels.EndRecording();
            g_Run.recordedPixels = g_SamePixels.FramePixels();
        }
        else
            g_SamePixels.Compare(g_SamePixels.FramePixels(), "the next frame's");
        g_Run.replayed = false;
        baselineWork = ThreadCpuSeconds() - start;
    }
    const double presentStart = ThreadCpuSeconds();
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackPresent();
    const double now = ThreadCpuSeconds();
    if (g_Run.presented > 0)
        g_Run.figures.push_back(FrameFigures{MonotonicTicksToSeconds(stats.timing.scriptUpdate),
                                             MonotonicTicksToSeconds(stats.timing.render), now - presentStart,
                                             now - g_Run.lastCpu - baselineWork});
    if (g_Run.presented == kWarmUpFrames)
    {
        const int64_t first = ManagedAllocatedBytes();
        g_Run.allocatedStart = ManagedAllocatedBytes();
        g_Run.readCost = g_Run.allocatedStart - first;
        TraceManagedAllocations(true);
    }
    // After the recorded frame's present, from the state the next frame starts from.
    if (recorded)
    {
        g_SamePixels.ReplayOnce();
        g_SamePixels.Compare(g_Run.recordedPixels, "the recorded frame's");
        g_Run.replayed = true;
    }
    // The third frame from the end is recorded, the second set against its replay.
    if (g_Run.presented + 3 == g_Run.frames)
        g_SamePixels.BeginRecording();
    g_Run.lastCpu = ThreadCpuSeconds();
    if (++g_Run.presented == g_Run.frames)
    {
        TraceManagedAllocations(false);
        g_Run.allocatedEnd = ManagedAllocatedBytes();
        g_SamePixels.Time(kBaselineFrames);
        MeasureBaseline();
        Report();
    }
}
// The main thread's frame (ms, median) of the scene without the cabinet, from this benchmark run on
// it in a child process; 0 when that run gives none.
double BareSceneFrame(const char* self, int frames, const std::string& bundle)
{
    const std::string command = "'" + std::string(self) + "' " + std::to_string(frames) + " " + kBareSceneName + " '" +
                                bundle + "'";
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr)
        return 0;
    double frame = 0;
    char line[512];
    while (std::fgets(line, sizeof line, child) != nullptr)
    {
        const std::string text = line;
        if (text.rfind(kCpuLine, 0) == 0)
            frame = std::atof(text.c_str() + std::string(kCpuLine).size());
    }
    const int status = pclose(child);
    if (status != 0)
        std::fprintf(stderr, "SessionFrameBenchmark: the run of the %s scene ended with status %d\n", kBareSceneName, status);
    return status == 0 ? frame : 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_Run.frames = std::max(kWarmUpFrames + 1, std::atoi(argv[1]));
    g_Run.game = &kGames[0];
    if (argc > 2)
    {
        const std::string name = argv[2];
        std::string names;
        g_Run.game = nullptr;
        for (const BenchmarkGame& game : kGames)
        {
            names += std::string(names.empty() ? "" : ", ") + game.SceneName();
            if (name == game.SceneName())
                g_Run.game = &game;
        }
        if (g_Run.game == nullptr)
        {
            std::fprintf(stderr, "SessionFrameBenchmark: no scene '%s' is measured (%s)\n", name.c_str(), names.c_str());
            return 2;
        }
    }
    const std::string bundle = argc > 3 ? argv[3] : CORVA_ARCADE_BUNDLE;
    // The Ostrak scene's cabinet is set against the same session without it, in a process of its
    // own first (an application runs once a process), on the same bundle and core.
    if (g_Run.game == &kGames[0])
        g_Run.bareFrame = BareSceneFrame(argv[0], g_Run.frames, bundle);
    const char* scratch = std::getenv("TMPDIR");
    const fs::path folder = fs::path(scratch && *scratch ? scratch : "/tmp") / "corva-session-frame-benchmark";
    fs::remove_all(folder);
    const fs::path roms = folder / "Roms" / g_Run.game->name;
    fs::create_directories(roms / "Sounds");
    for (const char* name : g_Run.game->romFiles)
        fs::copy_file(fs::path(g_Run.game->romSource) / name, roms / name);
    for (const auto& entry : fs::directory_iterator(fs::path(CORVA_ARCADE_BUNDLE) / "Data" / "Sounds" / "Spoken"))
        fs::copy_file(entry.path(), roms / "Sounds" / entry.path().filename());
    // Trovel's second family is named by its index (the README's copy of the spoken numbers).
    if (std::string(g_Run.game->name) == "Trovel")
        for (int n = 2; n <= 217; ++n)
            fs::copy_file(roms / "Sounds" / (std::to_string(n) + ".wav"), roms / "Sounds" / ("Trovel-2-" + std::to_string(n) + ".wav"));
    fs::create_directories(folder / "Documents");
    if (std::getenv("SDL_AUDIODRIVER") == nullptr)
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (folder / "capture.raw").c_str(), 1);
    }
    std::string error;
    SetApplicationFolders(folder, bundle);
    InstallManagedAllocationTrace();

    // The application's start, headless, without pictures.
    ConfigurationRecord record;
    if (!ReadConfigurationRecord(GetApplicationContentsPath(), record, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    g_Run.screenWidth = FloatToIntSaturated(record.device.screenWidth * record.device.screenScale);
    g_Run.screenHeight = FloatToIntSaturated(record.device.screenHeight * record.device.screenScale);
    if (!StartHeadlessEngine(record, argc, argv,
                             {.gfxInited = &OnGfxInited, .framerateChanged = &OnFramerateChange, .present = &OnPresent}))
        return 1;
    InitializeMainDisplay(MainDisplayRun{g_Run.frames, std::string(), nullptr, nullptr, nullptr});
    // By name, Ostrak's too: the bundle's first scene is the arcade room.
    SetEngineStartScene(g_Run.game->SceneName());
    CorvaAppController controller;
    RunApplication(argc, argv, controller, nullptr);
    return 0;
}
