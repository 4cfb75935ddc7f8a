// Preference reads and writes on the SQLite store against the in-memory store, same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Platform/Preferences/MemoryPreferenceStore.h"
#include "Platform/Preferences/PlayerPrefs.h"
#include "Platform/Preferences/SQLitePreferenceStore.h"

namespace
{
std::unique_ptr<PreferenceStore> MakeStore(bool sqlite)
{
    if (!sqlite)
        return std::make_unique<MemoryPreferenceStore>();
    const std::string path = "/tmp/corva-preferences-benchmark.sqlite";
    // The journal files go with the database, so each call starts from an empty table. A name that
    // does not exist makes std::remove fail, which is ignored here.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::remove((path + suffix).c_str());
    std::string error;
    std::unique_ptr<PreferenceStore> store = SQLitePreferenceStore::Open(path, error);
    if (!store)
        std::fprintf(stderr, "%s\n", error.c_str());
    return store;
}

void Write(benchmark::State& state)
{
    std::unique_ptr<PreferenceStore> store = MakeStore(state.range(0) != 0);
    PlayerPrefs::SetStore(store.get());
    int index = 0;
    for (auto _ : state)
    {
        // The keys wrap after 1000: iteration 1000 writes score0 again, so a long run mostly
        // replaces values instead of growing the store.
        PlayerPrefs::TrySetInt("score" + std::to_string(index % 1000), index);
        ++index;
    }
    // SetStore does not take ownership, so the pointer is withdrawn before the local store is
    // destroyed.
    PlayerPrefs::SetStore(nullptr);
}

void Read(benchmark::State& state)
{
    std::unique_ptr<PreferenceStore> store = MakeStore(state.range(0) != 0);
    PlayerPrefs::SetStore(store.get());
    // Filled outside the timed loop with the same 1000 names the loop asks for.
    for (int index = 0; index < 1000; ++index)
        PlayerPrefs::TrySetInt("score" + std::to_string(index), index);
    int index = 0;
    // DoNotOptimize keeps the compiler from dropping a read whose result nobody uses.
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerPrefs::GetInt("score" + std::to_string(index++ % 1000), -1));
    PlayerPrefs::SetStore(nullptr);
}
} // namespace

// Argument 0: the in-memory baseline; 1: the SQLite file.
BENCHMARK(Write)->Arg(0)->Arg(1);
BENCHMARK(Read)->Arg(0)->Arg(1);
BENCHMARK_MAIN();
