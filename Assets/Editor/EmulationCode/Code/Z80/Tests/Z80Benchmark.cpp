// Emulated Z80 T-states per second on one core: the documented-flags exerciser (when the test data is
// there) and a home-made workload, against a plain byte loop over the same image as the baseline.

#include "Assets/Editor/EmulationCode/Code/Z80/Tests/CpmHarness.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

CORVA_EMBEDDED_FILE(Z80BenchmarkLoop);

namespace
{
constexpr uint64_t kTStatesPerIteration = 1000000000ull;

std::vector<uint8_t> ReadExerciser()
{
    const char* folder = getenv("CORVA_TESTDATA_DIR");
    const std::string path = std::string(folder != nullptr ? folder : CORVA_DEFAULT_TESTDATA_DIR) + "/z80/zexdoc.com";
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RunProgram(benchmark::State& state, const std::vector<uint8_t>& program)
{
    CpmHarness cpu;
    cpu.Load(program);
    uint64_t total = 0;
    for (auto _ : state)
    {
        // Slices of a video frame's size, as the Z80 machines run them.
        const uint64_t ran = cpu.Run(kTStatesPerIteration, 166000);
        total += ran;
        if (cpu.finished)
            cpu.Load(program);
    }
    state.counters["T-states/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}

void BM_Z80_Exerciser(benchmark::State& state)
{
    const std::vector<uint8_t> program = ReadExerciser();
    if (program.empty())
    {
        state.SkipWithError("zexdoc.com not found: set CORVA_TESTDATA_DIR");
        return;
    }
    RunProgram(state, program);
}

void BM_Z80_HomeMadeLoop(benchmark::State& state)
{
    const std::vector<uint8_t> program(Z80BenchmarkLoop, Z80BenchmarkLoop + Z80BenchmarkLoop_size);
    RunProgram(state, program);
    // The figure means something only if the loop is still running its own code.
    CpmHarness check;
    check.Load(program);
    check.Run(10000000, 166000);
    if (check.PC < 0x0100 || check.PC >= 0x0100 + program.size())
        state.SkipWithError("the home-made loop left its code");
}

// Baseline: one pass of a plain loop that reads and sums a byte per emulated T-state.
void BM_Baseline_PlainByteLoop(benchmark::State& state)
{
    std::vector<uint8_t> image(0x10000, 1);
    uint64_t total = 0;
    for (auto _ : state)
    {
        uint32_t sum = 0;
        for (uint64_t i = 0; i < kTStatesPerIteration / 8; ++i)
            sum += image[i & 0xFFFF];
        benchmark::DoNotOptimize(sum);
        total += kTStatesPerIteration / 8;
    }
    state.counters["bytes/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(BM_Z80_Exerciser)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Z80_HomeMadeLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Baseline_PlainByteLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
