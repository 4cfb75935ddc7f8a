// Objects loaded per second from a 10,000-object serialized file, against reading the file's
// bytes alone (the baseline), measured in the same run.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"
#include "Runtime/Serialize/Tests/PersistTestClasses.h"

using namespace SerializeTesting;

namespace
{
// Local IDs run from 1 to this count. The file writer, the ID lists and the items-per-second
// figures all depend on it.
constexpr int kObjectCount = 10000;
// The manager is given this bare name, relative to the application folder; the baseline opens the
// full path instead.
const char kFileName[] = "bench.assets";

// Writes the test file on construction and deletes its folder on destruction.
struct BenchmarkFile
{
    BenchmarkFile()
    {
        EnsurePersistTestClasses();
        const char* temp = getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. The process ID keeps runs at the same time
        // out of each other's folder.
        folder = std::string(temp && *temp ? temp : "/tmp") + "/corva-load-benchmark-" + std::to_string(getpid());
        CreateDirectoryRecursive(folder);
        SetApplicationFolder(folder);
        FixtureFile file;
        for (int i = 1; i <= kObjectCount; ++i)
        {
            // A stack object that only supplies values to serialize; it is gone at the end of each
            // pass.
            PersistTestAsset asset(0, kCreateDeferRegistration);
            asset.SetName(("asset" + std::to_string(i)).c_str());
            asset.m_Value = i;
            asset.m_Numbers = {i, i + 1, i + 2, i + 3};
            asset.m_Strong.SetInstanceID(1);
            FixtureObject object;
            object.localID = i;
            object.classID = PersistTestAsset::ClassID;
            // Maps the placeholder instance ID 1, set on m_Strong above, to the next object's
            // local ID. Object 1 refers to 2, and object 10000 wraps round to 10000 % 10000 + 1 =
            // 1, so the references form a ring.
            object.bytes = SerializeObjectBytes(asset, {{1, {0, i % kObjectCount + 1}}});
            file.objects.push_back(std::move(object));
        }
        bytes = WriteFixtureFile(file);
        path = AppendPathName(folder, kFileName);
        WriteFileBytes(path, bytes);
    }
    ~BenchmarkFile() { DeleteFileOrDirectory(folder); }
    std::string folder, path;
    std::vector<UInt8> bytes;
};

// The static is built on the first call, which each benchmark makes before its timed loop, so
// writing the file is not measured. It is destroyed at normal process exit.
BenchmarkFile& File()
{
    static BenchmarkFile file;
    return file;
}

void UnloadAll(std::vector<SInt32>& ids)
{
    for (SInt32 id : ids)
    {
        // IDs without a live object are skipped, so a partly loaded list is fine.
        if (Object* object = FindInstanceID(id))
        {
            object->SetIsPersistent(false);
            DestroySingleObject(object);
        }
    }
}

// Baseline: the file's bytes read from disk through the C library.
void BM_ReadFileBytes(benchmark::State& state)
{
    BenchmarkFile& file = File();
    // Allocated once outside the loop, so the baseline times only opening, reading and closing.
    std::vector<UInt8> buffer(file.bytes.size());
    for (auto _ : state)
    {
        FILE* handle = fopen(file.path.c_str(), "rb");
        const size_t read = fread(buffer.data(), 1, buffer.size(), handle);
        fclose(handle);
        // Together with ClobberMemory this stops the compiler from discarding a read whose result
        // is otherwise unused.
        benchmark::DoNotOptimize(read);
        benchmark::ClobberMemory();
    }
    // No objects are made here; counting them anyway makes the items-per-second figure comparable
    // with the loading benchmarks.
    state.SetItemsProcessed(state.iterations() * kObjectCount);
    state.SetBytesProcessed(state.iterations() * (int64_t)file.bytes.size());
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

// Every object loaded on the main thread (read, registered, after-load step), file opened each time.
void BM_LoadObjectsMainThread(benchmark::State& state)
{
    BenchmarkFile& file = File();
    PersistentManager* manager = InitPathNamePersistentManager();
    std::vector<SInt32> ids;
    // The IDs are assigned before timing starts, so the loop measures loading and not the path
    // lookup.
    for (int i = 1; i <= kObjectCount; ++i)
        ids.push_back(manager->InstanceIDForPathAndLocalID(kFileName, i));
    for (auto _ : state)
    {
        for (SInt32 id : ids)
            benchmark::DoNotOptimize(LoadObjectByInstanceID(id));
        // Cleanup is not timed, but it is needed: objects left alive would already be there in the
        // next iteration, and an open stream would spare it the opening of the file.
        state.PauseTiming();
        UnloadAll(ids);
        manager->UnloadStream(kFileName);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
    state.SetBytesProcessed(state.iterations() * (int64_t)file.bytes.size());
    DeletePersistentManager();
}
BENCHMARK(BM_LoadObjectsMainThread)->Unit(benchmark::kMillisecond);

// The whole file read as the loading thread would, then integrated at once.
void BM_LoadFileCompletelyAndIntegrate(benchmark::State& state)
{
    BenchmarkFile& file = File();
    PersistentManager* manager = InitPathNamePersistentManager();
    std::vector<SInt32> ids;
    for (int i = 1; i <= kObjectCount; ++i)
        ids.push_back(manager->InstanceIDForPathAndLocalID(kFileName, i));
    for (auto _ : state)
    {
        // Runs on the benchmark's own thread, so the time is the sum of reading and integrating,
        // with no overlap between them.
        manager->LoadFileCompletelyThreaded(kFileName, nullptr, nullptr, -1, false, nullptr);
        manager->IntegrateAllThreadedObjects();
        state.PauseTiming();
        UnloadAll(ids);
        manager->UnloadStream(kFileName);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
    state.SetBytesProcessed(state.iterations() * (int64_t)file.bytes.size());
    // Pairs with the Init call above, so the next benchmark starts with a new manager.
    DeletePersistentManager();
}
BENCHMARK(BM_LoadFileCompletelyAndIntegrate)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
