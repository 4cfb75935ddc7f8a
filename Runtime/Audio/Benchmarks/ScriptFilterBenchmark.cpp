// A script filter that halves the mix (C#, OnAudioFilterRead on the real Mono host) against the
// same multiply as a C++ custom unit, each on 1024-frame stereo blocks of the offline output with
// one source playing. Goals: the script at most 20 × the C++ unit and under 50 µs a block.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Audio/Tests/ScriptFilterWorld.h"
#include "Runtime/Core/GameObjects/GameObjectDestruction.h"

using namespace ScriptFilterWorld;

namespace
{
constexpr unsigned kBlock = 1024;

int HalveUnit(AudioKit::DSPState*, float* in, float* out, unsigned length, int inChannels, int)
{
    for (unsigned i = 0; i < length * unsigned(inChannels); ++i)
        out[i] = in[i] * 0.5f;
    return 0;
}

void Run(benchmark::State& state, bool script)
{
    if (!Start())
    {
        state.SkipWithError("the managed host did not start");
        return;
    }
    AudioTesting::ScopedAudioManager manager(true);
    AudioClip* clip = NoiseClip();
    Corva::GameObject& speaker = MakeGameObject("speaker");
    if (script)
        AddScript(speaker, "HalfFilter");
    AudioSource& source = AddComponent<AudioSource>(speaker);
    source.SetPlayOnAwake(false);
    source.SetAudioClip(clip);
    source.SetLoop(true);
    source.OnAfterLoad(0x1);
    if (!script)
    {
        AudioKit::DSPDescription description;
        description.read = &HalveUnit;
        AudioKit::DSP unit;
        manager->GetFMODSystem().createDSP(&description, &unit);
        manager->GetMasterGroup().addDSP(unit);
    }
    source.Play();
    manager->Update();
    std::vector<float> out(kBlock * 2);
    for (auto _ : state)
    {
        manager->GetFMODSystem().renderOffline(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    DestroyGameObjectHierarchy(speaker);
    AudioTesting::DestroyClip(clip);
}

void BM_ScriptFilterBlock(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_ScriptFilterBlock)->Unit(benchmark::kMicrosecond);

void BM_NativeUnitBlock(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_NativeUnitBlock)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
