// A 10,000-object level read on a loading thread and integrated on the main thread within the
// per-frame budget of each background-loading priority, through the preload manager's frame
// step (the loading thread announces the batch first, as a level load does). Prints, per priority, the frames it
// took and the longest frame against the budget plus one object's integration, where one
// object's integration is measured in the same run (budget 0 integrates exactly one per call).

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"

namespace
{
constexpr int kObjectCount = 10000;
// Objects whose after-load step (the end of their integration) has run.
int g_Integrated = 0;

// The main thread's own processor time: what a frame spent integrating, without the time the
// machine gave other processes (the wall time is printed beside it).
double ThreadNow()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void DestroyLoaded()
{
    std::vector<Object*> all;
    FindAllDerivedObjects(0, &all, 0);
    for (Object* object : all)
        if (object->GetInstanceID() > 0)
            DestroySingleObject(object);
}

struct Frame
{
    double seconds;
    double cpuSeconds;
    int objects;
};

// Reads the whole file on a loading thread, then integrates it in frames, each one call of the
// frame step; returns the frames that integrated something.
std::vector<Frame> LoadInFrames(PersistentManager& persistent, const std::string& file,
                                const std::function<void()>& frameStep)
{
    g_Integrated = 0;
    // The test asset logs each after-load step; room for all of them keeps a growing log from
    // adding its reallocations to single objects.
    SerializeTesting::PersistTestAsset::AfterLoadLog().clear();
    SerializeTesting::PersistTestAsset::AfterLoadLog().reserve(kObjectCount);
    std::atomic<bool> finished{false};
    std::thread loader([&] {
        GetPreloadManager().AnnounceObjectsToLoad(kObjectCount);
        persistent.LoadFileCompletelyThreaded(file, nullptr, nullptr, -1, false, nullptr);
        persistent.WaitForThreadedIntegration();
        finished = true;
    });
    std::vector<Frame> frames;
    while (!finished)
    {
        const int before = g_Integrated;
        const double cpuStart = ThreadNow();
        const double start = Now();
        frameStep();
        const double elapsed = Now() - start;
        const double cpu = ThreadNow() - cpuStart;
        if (g_Integrated > before)
            frames.push_back({elapsed, cpu, g_Integrated - before});
        else
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    loader.join();
    SerializeTesting::PersistTestAsset::AfterLoadLog().clear();
    return frames;
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}
} // namespace

int main()
{
    SetConsoleOutputHook([](int, const char*, va_list) { return 0; });
    SerializeTesting::EnsurePersistTestClasses();
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    const std::string folder = "/tmp/corva-integration-bench-" + std::to_string(getpid());
    CreateDirectoryRecursive(folder);
    SetApplicationFolder(folder);
    // One file per run: each run reads a level nothing has loaded before.
    const std::vector<UInt8> level = SerializeTesting::WriteFixtureFile(SerializeTesting::ManyAssets(kObjectCount));
    for (int run = 0; run < 6; ++run)
        SerializeTesting::WriteFileBytes(AppendPathName(folder, "level" + std::to_string(run) + ".assets"), level);
    PersistentManager* persistent = InitPathNamePersistentManager();

    SerializeTesting::PersistTestAsset::AfterLoadHook() = [](SerializeTesting::PersistTestAsset&, int) { ++g_Integrated; };
    // Baseline: one object per call. The slowest single object (a registry growth lands on one)
    // is the "one object" of the limit; processor time keeps other processes' turns out of it.
    std::vector<double> single;
    double oneObjectWorst = 0.0;
    PreloadManager& manager = GetPreloadManager();
    for (const Frame& frame : LoadInFrames(*persistent, "level5.assets", [&] { manager.IntegrateLoadedObjects(0.0f); }))
    {
        single.push_back(frame.cpuSeconds);
        oneObjectWorst = std::max(oneObjectWorst, frame.cpuSeconds);
    }
    DestroyLoaded();
    std::printf("baseline: %zu objects integrated one per call, processor time median %.2f us, 99.9th percentile "
                "%.2f us, slowest %.2f us\n",
                single.size(), Percentile(single, 0.5) * 1e6, Percentile(single, 0.999) * 1e6, oneObjectWorst * 1e6);

    bool allWithin = true;
    for (int priority : {0, 1, 2, 3, 4})
    {
        const float budget = PreloadManager::IntegrationBudgetSeconds(priority);
        const std::vector<Frame> frames = LoadInFrames(*persistent, "level" + std::to_string(priority) + ".assets",
                                                       [&] { manager.IntegrateLoadedObjects(budget); });
        DestroyLoaded();
        std::vector<double> seconds;
        double longestCpu = 0.0;
        int objects = 0;
        for (const Frame& frame : frames)
        {
            seconds.push_back(frame.seconds);
            longestCpu = std::max(longestCpu, frame.cpuSeconds);
            objects += frame.objects;
        }
        const double longest = seconds.empty() ? 0.0 : *std::max_element(seconds.begin(), seconds.end());
        const double limit = budget + oneObjectWorst;
        int over = 0;
        for (const Frame& frame : frames)
            over += frame.cpuSeconds > limit;
        allWithin = allWithin && over == 0 && objects == kObjectCount;
        std::printf("priority %d: budget %.1f ms, %d objects in %zu frames; longest frame %.3f ms processor time "
                    "(%.3f ms wall), limit budget + one object %.3f ms; frames over the limit: %d\n",
                    priority, budget * 1e3, objects, frames.size(), longestCpu * 1e3, longest * 1e3, limit * 1e3,
                    over);
    }
    SerializeTesting::PersistTestAsset::AfterLoadHook() = nullptr;
    DeletePreloadManager();
    DeletePersistentManager();
    DeleteFileOrDirectory(folder);
    std::printf("%s\n", allWithin ? "every frame within its budget plus one object" : "some frames over the limit");
    return 0;
}
