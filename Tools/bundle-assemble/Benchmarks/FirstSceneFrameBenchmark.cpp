// The application's frames on the sample's first scene at 1024 x 768, headless: the bundle is
// assembled from the sample with a 1024 x 768 screen, then the application's own start and frame
// loop run here (as its main does, headless, no pictures written) and every presented frame is
// timed: the player loop's script update and render phases, the cameras' culling (the same cull
// run once more on the frame's scene state, so that rendering = render phase - culling), the
// shell's present, and the main thread's CPU time for the whole frame. The baseline, in the same
// run on the same context, is the shell benchmark's bare loop: a 1024 x 768 framebuffer blit and
// glFinish. llvmpipe rasterises on threads of its own: the main thread's CPU time is the engine's
// own work plus the driver's command building.
//   FirstSceneFrameBenchmark [FRAMES]   (default 300; the first 30 are left out as warm-up)
#include <GLES3/gl3.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Corva/MainDisplay.h"
#include "Classes/CorvaAppController.h"
#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/FrameReport.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Classes/ShellBindings.h"
#include "Classes/ShellInit.h"
#include "Classes/WWW/iPhoneWWW.h"
#include "Platform/AppHost/Application.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Loop/MonotonicTicks.h"

namespace fs = std::filesystem;

namespace
{
constexpr int kWarmUpFrames = 30;
constexpr int kBaselineLoops = 300;

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double WallSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct FrameFigures
{
    double script, cull, render, present, cpu, wall;
};

struct Run
{
    int frames = 300;
    int presented = 0;
    double lastCpu = 0;
    double lastWall = 0;
    double baselineCpu = 0;
    double baselineWall = 0;
    std::vector<FrameFigures> figures;
};

Run g_Run;

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The shell benchmark's bare loop: a blit of a 1024 x 768 colour buffer into another and glFinish.
void MeasureBaseline()
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint buffers[2] = {0, 0}, framebuffers[2] = {0, 0};
    glGenRenderbuffers(2, buffers);
    glGenFramebuffers(2, framebuffers);
    for (int i = 0; i < 2; ++i)
    {
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[i]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1024, 768);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[i]);
    }
    std::vector<double> cpu, wall;
    for (int i = 0; i < kBaselineLoops; ++i)
    {
        const double c = ThreadCpuSeconds(), w = WallSeconds();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
        glBlitFramebuffer(0, 0, 1024, 768, 0, 0, 1024, 768, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glFinish();
        cpu.push_back(ThreadCpuSeconds() - c);
        wall.push_back(WallSeconds() - w);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(2, buffers);
    g_Run.baselineCpu = Median(cpu);
    g_Run.baselineWall = Median(wall);
}

double CullAllCameras()
{
    std::vector<Object*> cameras;
    FindAllDerivedObjects(Camera::ClassID, &cameras, 0);
    const double start = ThreadCpuSeconds();
    for (Object* object : cameras)
    {
        CullResults results;
        static_cast<Camera*>(object)->CullDefault(results);
    }
    return ThreadCpuSeconds() - start;
}

void Report()
{
    std::vector<double> script, cull, render, present, cpu, wall;
    for (size_t i = kWarmUpFrames; i < g_Run.figures.size(); ++i)
    {
        const FrameFigures& f = g_Run.figures[i];
        script.push_back(f.script);
        cull.push_back(f.cull);
        render.push_back(std::max(0.0, f.render - f.cull));
        present.push_back(f.present);
        cpu.push_back(f.cpu);
        wall.push_back(f.wall);
    }
    const double ms = 1000.0;
    std::printf("first scene, 1024 x 768 headless, %zu frames after %d of warm-up (medians, ms per frame)\n",
                cpu.size(), kWarmUpFrames);
    std::printf("  script update        %8.3f\n", Median(script) * ms);
    std::printf("  culling              %8.3f\n", Median(cull) * ms);
    std::printf("  rendering            %8.3f\n", Median(render) * ms);
    std::printf("  present (CPU)        %8.3f\n", Median(present) * ms);
    std::printf("  main thread CPU      %8.3f   (whole frame)\n", Median(cpu) * ms);
    std::printf("  frame interval wall  %8.3f   (paced by the display link)\n", Median(wall) * ms);
    std::printf("baseline: bare 1024 x 768 blit + glFinish, CPU %.3f ms, wall %.3f ms\n", g_Run.baselineCpu * ms,
                g_Run.baselineWall * ms);
    std::printf("engine CPU per frame beyond the baseline: %.3f ms (goal < 2 ms)\n",
                (Median(cpu) - g_Run.baselineCpu) * ms);
    std::fflush(stdout);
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
    if (g_Run.presented == 0)
        MeasureBaseline();
    const double cull = CullAllCameras();
    const double presentStart = ThreadCpuSeconds();
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackPresent();
    const double now = ThreadCpuSeconds(), wall = WallSeconds();
    if (g_Run.presented > 0)
        g_Run.figures.push_back(FrameFigures{MonotonicTicksToSeconds(stats.timing.scriptUpdate), cull,
                                             MonotonicTicksToSeconds(stats.timing.render), now - presentStart,
                                             now - g_Run.lastCpu - cull, wall - g_Run.lastWall});
    g_Run.lastCpu = ThreadCpuSeconds();
    g_Run.lastWall = wall;
    if (++g_Run.presented == g_Run.frames)
        Report();
}

bool WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_Run.frames = std::max(kWarmUpFrames + 1, std::atoi(argv[1]));
    const char* scratch = std::getenv("TMPDIR");
    const fs::path folder = fs::path(scratch && *scratch ? scratch : "/tmp") / "corva-first-scene-benchmark";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(CORVA_SAMPLE_SOURCE, folder / "Source", fs::copy_options::recursive);
    WriteText(folder / "Source/Configuration.json",
              "{\"device\": {\"systemVersion\": \"8.1\", \"screenWidth\": 1024, \"screenHeight\": 768, "
              "\"screenScale\": 1, \"nativeScale\": 1}}");
    // The tool in a process of its own: its class registry is not the application's.
    const std::string assemble = std::string(CORVA_BUNDLE_TOOL) + " '" + (folder / "Source").string() + "' '" +
                                 (folder / "Bundle").string() + "' " + CORVA_SAMPLE_ENGINE_DLL + " " +
                                 CORVA_SAMPLE_SCRIPTS_DLL + " > /dev/null";
    if (std::system(assemble.c_str()) != 0)
    {
        std::fprintf(stderr, "the bundle tool failed: %s\n", assemble.c_str());
        return 1;
    }
    std::string error;
    for (const char* name : {"Documents", "Library", "Caches"})
        setenv((std::string("CORVA_") + (name[0] == 'D' ? "DOCUMENTS" : name[0] == 'L' ? "LIBRARY" : "CACHES") + "_DIR").c_str(),
               (folder / name).c_str(), 1);
    setenv("CORVA_BUNDLE_DIR", (folder / "Bundle").c_str(), 1);

    // The application's start, headless, without pictures.
    ConfigurationRecord record;
    if (!ReadConfigurationRecord(GetApplicationContentsPath(), record, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    SetDeviceDescription(record.device);
    SetApplicationInfo(record.info);
    ShellInit(record.device.systemVersion);
    AddShellBindings();
    if (EngineInitRuntime(argc, argv) != 1)
        return 1;
    RegisterAotModules();
    signal(SIGPIPE, SIG_IGN);
    ShellCallbacks callbacks;
    callbacks.gfxInited = &OnGfxInited;
    callbacks.framerateChanged = &OnFramerateChange;
    callbacks.present = &OnPresent;
    callbacks.unhandledException = &ShellCrashOnUnhandledException;
    SetShellCallbacks(callbacks);
    InstallIPhoneWWW();
    InitializeMainDisplay(MainDisplayRun{g_Run.frames, std::string(), nullptr, nullptr, nullptr});
    CorvaAppController controller;
    RunApplication(argc, argv, controller, nullptr);
    return 0;
}
