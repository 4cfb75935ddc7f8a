// The application's frames on the sample's first scene at 1024 x 768, headless: the bundle is
// assembled from the sample with a 1024 x 768 screen, then the application's own start and frame
// loop run here (as its main does, headless, no pictures written) and every presented frame is
// timed: the player loop's script update and render phases, the cameras' culling (the same cull
// run once more on the frame's scene state, so that rendering = render phase - culling), the
// shell's present, and the main thread's CPU time for the whole frame (without that second cull
// and its search for the cameras, which are the benchmark's own). The baseline, in the same
// run on the same context, is the shell benchmark's bare loop: a 1024 x 768 framebuffer blit and
// glFinish. llvmpipe rasterises on threads of its own: the main thread's CPU time is the engine's
// own work plus the driver's command building.
// Audio: the audio module's Update is timed on its own (its share of the main thread's frame), and
// the kit's mixer thread's CPU time (read through the clock its start hook keeps) is taken over the
// measured frames, while the speaker's tone plays throughout (looped). The same run without the
// speaker, in a child process of its own first, is the audio's baseline. Without SDL_AUDIODRIVER
// the sound goes to SDL's disk driver in the scratch folder, which keeps real-time pace.
// The controls demo (build/ControlsDemoBundle) runs the same way in a child process of its own, its
// screen made 1024 x 768: scripted input opens its Options panel and flicks the scroll list up and
// down every 30 frames, so that the list coasts through the measured frames; its script update is
// the UI manager's and the controls' work (the input pump runs before the player loop, in the
// main thread's whole frame).
// The arcade room (build/ArcadeBundle, scene 0) runs the same way in a child process of its own on
// its 16:9 screen, 1136 x 640 pixels, idle: its figures are set against the first scene's of the
// main run (the room's engine CPU per frame at most 4 times the first scene's), and the managed
// bytes the runtime counts on the main thread over the measured frames are what the room's scripts
// (and the engine's calls into them) allocate while idle (goal: none). Those frames show the intro
// (its slides, each a prefab made when it comes, and the curtain's fades); the room's run goes on
// for kIdleFrames more once the intro's show object is gone, and its managed bytes over those frames
// are reported as well. With CORVA_BENCH_TRACE_ALLOCATIONS=1 every managed allocation over those
// counted frames is printed to stderr with the methods that made it (ManagedAllocationTrace.h).
//   FirstSceneFrameBenchmark [FRAMES [--without-speaker | --controls-demo | --arcade-room]]
//   (default 300; the first 30 are left out as warm-up; the second argument runs only that part)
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

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <nlohmann/json.hpp>

#include "Classes/Corva/MainDisplay.h"
#include "Classes/CorvaAppController.h"
#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/FrameReport.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Classes/ShellBindings.h"
#include "Classes/ScriptedInput.h"
#include "Classes/ShellInit.h"
#include "Classes/WWW/iPhoneWWW.h"
#include "Platform/AppHost/Application.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/Input/PlatformTouch.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Audio/AudioMixerThread.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Loop/MonotonicTicks.h"
#include "Tools/bundle-assemble/Benchmarks/HeadlessStart.h"
#include "Tools/bundle-assemble/Benchmarks/ManagedAllocationTrace.h"
#include "Tools/bundle-assemble/Benchmarks/SamePixelsBaseline.h"

namespace fs = std::filesystem;

namespace
{
constexpr int kWarmUpFrames = 30;
constexpr int kBaselineLoops = 300;
// The room's idle frames after its intro, and the frames the intro takes at most (three slides of
// 2 s and the curtain's 1.5 s, at 60 frames a second, with room to spare).
constexpr int kIdleFrames = 300;
constexpr int kMostIntroFrames = 600;

struct FrameFigures
{
    double script, cull, render, present, cpu, wall, audio;
};

// The audio module as the player loop reaches it, with its Update timed on the main thread's clock.
class TimedAudio final : public IAudio
{
public:
    explicit TimedAudio(IAudio& audio) : m_Audio(audio) {}
    void SetPause(bool paused) override { m_Audio.SetPause(paused); }
    void FixedUpdate() override { m_Audio.FixedUpdate(); }
    void Update() override
    {
        const double start = ThreadCpuSeconds();
        m_Audio.Update();
        m_Spent += ThreadCpuSeconds() - start;
    }
    void StopVideoTextures() override { m_Audio.StopVideoTextures(); }
    void UpdateVideoTextures() override { m_Audio.UpdateVideoTextures(); }
    void PauseVideoTextures() override { m_Audio.PauseVideoTextures(); }
    Object* CreateAudioClipFromWWW(WWW& request, bool threeD, bool stream, int soundType) override
    {
        return m_Audio.CreateAudioClipFromWWW(request, threeD, stream, soundType);
    }
    Object* CreateOggAudioClipFromWWWData(WWW& request) override { return m_Audio.CreateOggAudioClipFromWWWData(request); }
    bool IsFormatSupported(const char* path) override { return m_Audio.IsFormatSupported(path); }
    void AudioManagerAwakeFromLoad(int loadMode) override { m_Audio.AudioManagerAwakeFromLoad(loadMode); }
    void* GetOrCreateFilterDSP(void* filter) override { return m_Audio.GetOrCreateFilterDSP(filter); }
    void* CreateScriptFilter(Object& behaviour) override { return m_Audio.CreateScriptFilter(behaviour); }
    void* GetFilterDSP(void* filter) override { return m_Audio.GetFilterDSP(filter); }
    void SetFilterDSPBypass(void* dsp, bool bypass) override { m_Audio.SetFilterDSPBypass(dsp, bypass); }
    void DestroyScriptFilter(void* filter) override { m_Audio.DestroyScriptFilter(filter); }

    // The time spent in Update since the last call.
    double Take()
    {
        const double spent = m_Spent;
        m_Spent = 0;
        return spent;
    }

private:
    IAudio& m_Audio;
    double m_Spent = 0;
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
    bool withSpeaker = true;
    bool controlsDemo = false;
    bool arcadeRoom = false;
    // The main thread's managed allocations (the runtime's own count) and the collections at the
    // first measured frame and at the last; the count's own boxed answer, measured by two reads in
    // a row, is taken off.
    int64_t allocatedStart = 0, allocatedEnd = 0, readCost = 0;
    int collectionsStart = 0, collectionsEnd = 0;
    // The room after its intro: the frame its show was first found gone (-1 while it shows), the
    // count then, and the frame the run stops at.
    int introGoneFrame = -1;
    int64_t allocatedIntroGone = 0;
    int stopFrame = 0;
    // The recorded frame's picture, read before its present.
    std::vector<uint8_t> recordedPixels;
    fs::path folder;
    TimedAudio* audio = nullptr;
    // The mixer thread's CPU time and the wall clock at the first measured frame.
    bool mixerMeasured = false;
    double mixerStartCpu = 0;
    double mixerStartWall = 0;
};

Run g_Run;
SamePixelsBaseline g_SamePixels;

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

struct CullFigures
{
    // The cull run again, and the search for the cameras it needs: the benchmark's own work, which
    // no frame of the application does (it walks every object of the registry), left out of the
    // frame's figures with the cull.
    double cull, search;
};

CullFigures CullAllCameras()
{
    const double searchStart = ThreadCpuSeconds();
    std::vector<Object*> cameras;
    FindAllDerivedObjects(Camera::ClassID, &cameras, 0);
    const double start = ThreadCpuSeconds();
    for (Object* object : cameras)
    {
        CullResults results;
        static_cast<Camera*>(object)->CullDefault(results);
    }
    return CullFigures{ThreadCpuSeconds() - start, start - searchStart};
}

// The managed bytes over the measured frames, the count's own boxed answers taken off.
int64_t ManagedBytesMeasured()
{
    return g_Run.allocatedEnd - g_Run.allocatedStart - (g_Run.introGoneFrame >= 0 ? 2 : 1) * g_Run.readCost;
}

void Report()
{
    std::vector<double> script, cull, render, present, cpu, wall, audio;
    for (size_t i = kWarmUpFrames; i < g_Run.figures.size(); ++i)
    {
        const FrameFigures& f = g_Run.figures[i];
        audio.push_back(f.audio);
        script.push_back(f.script);
        cull.push_back(f.cull);
        render.push_back(std::max(0.0, f.render - f.cull));
        present.push_back(f.present);
        cpu.push_back(f.cpu);
        wall.push_back(f.wall);
    }
    const double ms = 1000.0;
    std::printf("%s, %s headless, %zu frames after %d of warm-up (medians, ms per frame)\n",
                g_Run.controlsDemo ? "controls demo, its list coasting" : g_Run.arcadeRoom ? "arcade room, idle" : "first scene",
                g_Run.arcadeRoom ? "1136 x 640" : "1024 x 768", cpu.size(), kWarmUpFrames);
    std::printf("  script update        %8.3f\n", Median(script) * ms);
    std::printf("  culling              %8.3f\n", Median(cull) * ms);
    std::printf("  rendering            %8.3f\n", Median(render) * ms);
    std::printf("  present (CPU)        %8.3f\n", Median(present) * ms);
    std::printf("  main thread CPU      %8.3f   (whole frame)\n", Median(cpu) * ms);
    std::printf("  frame interval wall  %8.3f   (paced by the display link)\n", Median(wall) * ms);
    std::printf("baseline: bare 1024 x 768 blit + glFinish, CPU %.3f ms, wall %.3f ms\n", g_Run.baselineCpu * ms,
                g_Run.baselineWall * ms);
    std::printf("engine CPU per frame beyond the baseline: %.3f ms%s\n", (Median(cpu) - g_Run.baselineCpu) * ms,
                g_Run.controlsDemo || g_Run.arcadeRoom ? "" : " (goal < 2 ms)");
    if (g_Run.arcadeRoom)
    {
        const size_t measured = cpu.size();
        std::printf("room managed allocation on the main thread: %lld bytes over %zu idle frames, %d collections "
                    "(goal: 0 bytes a frame)\n",
                    (long long)ManagedBytesMeasured(),
                    measured,
                    g_Run.collectionsEnd - g_Run.collectionsStart);
        // For the main run's comparison.
        std::ofstream(g_Run.folder / "engine-cpu.txt") << Median(cpu) - g_Run.baselineCpu;
        std::fflush(stdout);
        return;
    }
    if (!g_Run.controlsDemo && g_Run.withSpeaker)
    {
        const char* scratch = std::getenv("TMPDIR");
        double room = -1;
        std::ifstream in(fs::path(scratch && *scratch ? scratch : "/tmp") / "corva-first-scene-benchmark-room" / "engine-cpu.txt");
        if (in >> room)
        {
            const double sample = Median(cpu) - g_Run.baselineCpu;
            std::printf("arcade room against the first scene: engine CPU %.3f ms against %.3f ms, %.2f times (goal <= 4)\n",
                        room * ms, sample * ms, sample > 0 ? room / sample : 0.0);
        }
        else
            std::printf("arcade room against the first scene: the room's run left no figure\n");
    }
    if (g_Run.controlsDemo)
    {
        std::printf("controls demo script update: %.3f ms per frame (goal < 0.5 ms)\n", Median(script) * ms);
        g_SamePixels.Print(Median(cpu), 0, nullptr, Median(script), ManagedBytesMeasured(), int(cpu.size()));
        return;
    }
    double mixerCpu = 0;
    const bool mixer = g_Run.mixerMeasured && GetAudioMixerThreadCpuSeconds(mixerCpu);
    const double mixerShare =
        mixer ? (mixerCpu - g_Run.mixerStartCpu) / std::max(1e-9, WallSeconds() - g_Run.mixerStartWall) : 0.0;
    std::printf("audio, %s:\n", g_Run.withSpeaker ? "the speaker's tone playing" : "without the speaker (baseline)");
    std::printf("  audio module Update  %8.4f ms per frame (median; mean %.4f; goal < 0.1 ms)\n", Median(audio) * ms,
                audio.empty() ? 0.0 : [&] { double t = 0; for (double a : audio) t += a; return t / audio.size(); }() * ms);
    if (mixer)
        std::printf("  mixer thread CPU     %8.3f %% of one core over the measured frames (goal < 2 %%)\n", mixerShare * 100.0);
    else
        std::printf("  mixer thread CPU     no mixer thread ran\n");
    if (g_Run.withSpeaker)
        g_SamePixels.Print(Median(cpu), 0, nullptr, Median(script), ManagedBytesMeasured(), int(cpu.size()));
    std::fflush(stdout);
}

void OnGfxInited()
{
    // The module is installed by the engine's start, which has run by now.
    static TimedAudio* timed = nullptr;
    if (timed == nullptr && GetIAudio() != nullptr)
    {
        timed = new TimedAudio(*GetIAudio());
        SetIAudio(timed);
        g_Run.audio = timed;
    }
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackGfxInited();
}

void OnFramerateChange(int framesPerSecond)
{
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackFramerateChange(framesPerSecond);
}

void WatchIntro();

void OnPresent(const CorvaFrameStats& stats)
{
    if (g_Run.presented == 0)
        MeasureBaseline();
    const CullFigures culled = CullAllCameras();
    const double cull = culled.cull;
    // The recorded frame ends here, before its present: its picture is read while it is in its
    // framebuffer, outside the frame's figures.
    const bool recorded = g_SamePixels.Recording();
    double baselineWork = 0;
    if (recorded)
    {
        const double start = ThreadCpuSeconds();
        g_SamePixels.EndRecording();
        g_Run.recordedPixels = g_SamePixels.FramePixels();
        baselineWork = ThreadCpuSeconds() - start;
    }
    const double presentStart = ThreadCpuSeconds();
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackPresent();
    const double now = ThreadCpuSeconds(), wall = WallSeconds();
    const double audio = g_Run.audio ? g_Run.audio->Take() : 0.0;
    if (g_Run.presented > 0)
        g_Run.figures.push_back(FrameFigures{MonotonicTicksToSeconds(stats.timing.scriptUpdate), cull,
                                             MonotonicTicksToSeconds(stats.timing.render), now - presentStart,
                                             now - g_Run.lastCpu - cull - culled.search - baselineWork,
                                             wall - g_Run.lastWall, audio});
    if (g_Run.presented == kWarmUpFrames)
    {
        const int64_t first = ManagedAllocatedBytes();
        g_Run.allocatedStart = ManagedAllocatedBytes();
        g_Run.readCost = g_Run.allocatedStart - first;
        g_Run.collectionsStart = mono_gc_collection_count(0);
        g_Run.mixerMeasured = GetAudioMixerThreadCpuSeconds(g_Run.mixerStartCpu);
        g_Run.mixerStartWall = WallSeconds();
        if (!g_Run.arcadeRoom)
            TraceManagedAllocations(true);
    }
    // After its present, from the state the next frame starts from: the recorded calls issued again,
    // their pixels set against the frame's, then timed (none of it in a frame's figures).
    if (recorded)
    {
        g_SamePixels.ReplayOnce();
        g_SamePixels.Compare(g_Run.recordedPixels, "the recorded frame's");
        g_SamePixels.Time(kBaselineLoops);
    }
    if (g_Run.arcadeRoom)
    {
        ++g_Run.presented;
        WatchIntro();
        g_Run.lastCpu = ThreadCpuSeconds();
        g_Run.lastWall = wall;
        return;
    }
    // The last measured frame is the one recorded (the run without the speaker is the audio's
    // baseline only).
    if (g_Run.withSpeaker && g_Run.presented + 2 == g_Run.frames)
        g_SamePixels.BeginRecording();
    g_Run.lastCpu = ThreadCpuSeconds();
    g_Run.lastWall = wall;
    if (++g_Run.presented == g_Run.frames)
    {
        TraceManagedAllocations(false);
        g_Run.allocatedEnd = ManagedAllocatedBytes();
        g_Run.collectionsEnd = mono_gc_collection_count(0);
        Report();
    }
}

// The room's intro shows while its show object is in the scene (it removes itself at its end).
bool IntroShows()
{
    std::vector<Object*> objects;
    FindAllDerivedObjects(Corva::GameObject::ClassID, &objects, 0);
    for (Object* object : objects)
        if (std::string("IntroShow") == object->GetName())
            return true;
    return false;
}

// The room's frames after its intro: the show is looked for outside the timed part of each frame.
void WatchIntro()
{
    if (g_Run.presented == g_Run.frames)
    {
        g_Run.allocatedEnd = ManagedAllocatedBytes();
        g_Run.collectionsEnd = mono_gc_collection_count(0);
        Report();
    }
    if (g_Run.introGoneFrame < 0 && g_Run.presented > kWarmUpFrames && !IntroShows())
    {
        g_Run.introGoneFrame = g_Run.presented;
        g_Run.allocatedIntroGone = ManagedAllocatedBytes();
        TraceManagedAllocations(true);
    }
    const int gone = g_Run.introGoneFrame;
    const bool idleDone = gone >= 0 && g_Run.presented == gone + kIdleFrames;
    if (idleDone)
    {
        TraceManagedAllocations(false);
        // Each read's boxed answer counts in the next: the one at the intro's end, and the measured
        // frames' last when it fell among these frames.
        const int reads = 1 + (gone < g_Run.frames && g_Run.frames <= gone + kIdleFrames ? 1 : 0);
        const int64_t idleBytes = ManagedAllocatedBytes() - g_Run.allocatedIntroGone - reads * g_Run.readCost;
        std::printf("room managed allocation after its intro (gone at frame %d): %lld bytes over %d idle frames "
                    "(goal: 0 bytes a frame)\n",
                    gone, (long long)idleBytes, kIdleFrames);
        // The idle frames after the intro, the last (the recorded one) left out, against their replay.
        std::vector<double> script, cpu;
        const size_t count = g_Run.figures.size();
        for (size_t i = count > size_t(kIdleFrames) ? count - kIdleFrames : 0; i + 1 < count; ++i)
        {
            script.push_back(g_Run.figures[i].script);
            cpu.push_back(g_Run.figures[i].cpu);
        }
        std::printf("arcade room after its intro, 1136 x 640 headless, %zu frames (medians, ms per frame)\n", cpu.size());
        std::printf("  script update        %8.3f\n", Median(script) * 1000.0);
        std::printf("  main thread CPU      %8.3f   (whole frame)\n", Median(cpu) * 1000.0);
        g_SamePixels.Print(Median(cpu), 0, nullptr, Median(script), idleBytes, kIdleFrames);
    }
    // The last of the idle frames is the one recorded.
    if (gone >= 0 && g_Run.presented + 1 == gone + kIdleFrames)
        g_SamePixels.BeginRecording();
    else if (gone < 0 && g_Run.presented == g_Run.stopFrame)
        std::printf("room managed allocation after its intro: the intro still showed at frame %d\n", g_Run.presented);
    std::fflush(stdout);
}

bool WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

// The demo's layout is in world units of its 750 x 1334 screen (one a pixel, the camera at
// (375, 667) showing 1334 units of height): on a 1024 x 768 screen a world point is at these
// window points.
std::string DemoPoint(double x, double y)
{
    const double scale = 768.0 / 1334.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", 512.0 + (x - 375.0) * scale, 384.0 - (y - 667.0) * scale);
    return text;
}

// Options pressed and let go (its button at (375, 860)), then a flick on the list (centred at
// (375, 860), 600 units high) every 30 frames, up and down in turn, released while moving so that
// the list coasts.
std::string DemoInput(int frames)
{
    std::string script = "5 mouse-move " + DemoPoint(375, 860) + "\n6 mouse-down " + DemoPoint(375, 860) +
                         "\n8 mouse-up " + DemoPoint(375, 860) + "\n";
    bool up = true;
    for (int frame = 20; frame + 4 < frames; frame += 30, up = !up)
    {
        const double from = up ? 700 : 1000, step = up ? 60 : -60;
        script += std::to_string(frame) + " mouse-move " + DemoPoint(375, from) + "\n";
        script += std::to_string(frame + 1) + " mouse-down " + DemoPoint(375, from) + "\n";
        for (int i = 1; i <= 3; ++i)
            script += std::to_string(frame + 1 + i) + " mouse-move " + DemoPoint(375, from + step * i) + "\n";
        script += std::to_string(frame + 4) + " mouse-up " + DemoPoint(375, from + step * 3) + "\n";
    }
    return script;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_Run.frames = std::max(kWarmUpFrames + 1, std::atoi(argv[1]));
    g_Run.withSpeaker = !(argc > 2 && std::string(argv[2]) == "--without-speaker");
    g_Run.controlsDemo = argc > 2 && std::string(argv[2]) == "--controls-demo";
    g_Run.arcadeRoom = argc > 2 && std::string(argv[2]) == "--arcade-room";
    // The baseline and the controls demo first, each in a process of its own (the engine starts
    // once per process).
    if (g_Run.withSpeaker && !g_Run.controlsDemo && !g_Run.arcadeRoom)
    {
        for (const char* part : {"--without-speaker", "--controls-demo", "--arcade-room"})
        {
            const std::string child = "'" + std::string(argv[0]) + "' " + std::to_string(g_Run.frames) + " " + part;
            std::fflush(stdout);
            if (std::system(child.c_str()) != 0)
                std::fprintf(stderr, "the %s run failed: %s\n", part + 2, child.c_str());
        }
    }
    const char* scratch = std::getenv("TMPDIR");
    const fs::path folder = fs::path(scratch && *scratch ? scratch : "/tmp") /
                            (g_Run.controlsDemo  ? "corva-first-scene-benchmark-demo"
                             : g_Run.arcadeRoom  ? "corva-first-scene-benchmark-room"
                             : g_Run.withSpeaker ? "corva-first-scene-benchmark"
                                                 : "corva-first-scene-benchmark-quiet");
    fs::remove_all(folder);
    fs::create_directories(folder);
    g_Run.folder = folder;
    std::vector<ScriptedInputEvent> demoInput;
    if (g_Run.controlsDemo)
    {
        // The built demo bundle on a 1024 x 768 screen, worked by its script.
        fs::copy(CORVA_CONTROLS_DEMO_BUNDLE, folder / "Bundle", fs::copy_options::recursive);
        WriteText(folder / "Bundle/Configuration.json",
                  "{\"device\": {\"systemVersion\": \"8.1\", \"screenWidth\": 1024, \"screenHeight\": 768, "
                  "\"screenScale\": 1, \"nativeScale\": 1}}");
        WriteText(folder / "input.txt", DemoInput(g_Run.frames));
        std::string inputError;
        if (!ReadScriptedInput((folder / "input.txt").string(), demoInput, inputError))
        {
            std::fprintf(stderr, "%s\n", inputError.c_str());
            return 1;
        }
    }
    else if (g_Run.arcadeRoom)
    {
        // The built bundle, linked entry by entry, with its 16:9 screen: 568 x 320 points at scale 2.
        fs::create_directories(folder / "Bundle");
        for (const fs::directory_entry& entry : fs::directory_iterator(CORVA_ARCADE_BUNDLE))
            if (entry.path().filename() != "Configuration.json")
                fs::create_symlink(entry.path(), folder / "Bundle" / entry.path().filename());
        std::ifstream in(fs::path(CORVA_ARCADE_BUNDLE) / "Configuration.json");
        nlohmann::json configuration = nlohmann::json::parse(in);
        configuration["device"]["screenWidth"] = 568;
        configuration["device"]["screenHeight"] = 320;
        WriteText(folder / "Bundle/Configuration.json", configuration.dump(2));
    }
    else
        fs::copy(CORVA_SAMPLE_SOURCE, folder / "Source", fs::copy_options::recursive);
    // The speaker's tone loops so that it plays through every measured frame; the baseline has no
    // speaker (and so no script playing anything).
    if (!g_Run.controlsDemo && !g_Run.arcadeRoom)
    {
        std::ifstream in(folder / "Source/Scenes/Main.scene");
        nlohmann::json scene = nlohmann::json::parse(in);
        nlohmann::json& objects = scene["objects"];
        for (auto it = objects.begin(); it != objects.end(); ++it)
            if ((*it)["name"] == "Speaker")
            {
                if (g_Run.withSpeaker)
                    (*it)["audioSource"]["loop"] = true;
                else
                    objects.erase(it);
                break;
            }
        WriteText(folder / "Source/Scenes/Main.scene", scene.dump(2));
    }
    if (std::getenv("SDL_AUDIODRIVER") == nullptr)
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (folder / "capture.raw").c_str(), 1);
    }
    if (!g_Run.controlsDemo && !g_Run.arcadeRoom)
    {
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
    }
    std::string error;
    SetApplicationFolders(folder, folder / "Bundle");
    InstallManagedAllocationTrace();

    // The application's start, headless, without pictures.
    ConfigurationRecord record;
    if (!ReadConfigurationRecord(GetApplicationContentsPath(), record, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!StartHeadlessEngine(record, argc, argv,
                             {.gfxInited = &OnGfxInited, .framerateChanged = &OnFramerateChange, .present = &OnPresent}))
        return 1;
    // The room runs on past its measured frames until its idle frames after the intro are taken.
    g_Run.stopFrame = g_Run.arcadeRoom ? std::max(g_Run.frames, kMostIntroFrames) + kIdleFrames : g_Run.frames;
    InitializeMainDisplay(MainDisplayRun{g_Run.stopFrame, std::string(), nullptr, nullptr, nullptr});
    // The demo's input through SDL's queue and the input pump, as the application's --input.
    static PlatformView demoView{0.0f, 0.0f, 1024.0f, 768.0f};
    if (g_Run.controlsDemo)
        InstallShellInputAtLaunch(std::move(demoInput), demoView, true);
    CorvaAppController controller;
    RunApplication(argc, argv, controller, nullptr);
    return 0;
}
