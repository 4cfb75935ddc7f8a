// Emulated instructions per second on one core. Baseline in the same run: a host loop that
// calls through a table of function pointers, the dispatch shape the core uses.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "Assets/Editor/EmulationCode/Code/M68000/M68000Cpu.h"

namespace
{
constexpr uint32_t kImageSize = 0x10000;
constexpr uint32_t kLoop = 0x1000;
constexpr int kInstructionsPerIteration = 9;

// A loop of ordinary work: a displaced load, register arithmetic, a long store, a shift, an
// immediate compare with a branch not taken, a NOP, the iteration count and the loop branch.
const uint16_t kProgram[] = {
    0x3228, 0x0010,  // MOVE.W $10(A0),D1
    0xD041,          // ADD.W D1,D0
    0x2280,          // MOVE.L D0,(A1)
    0xE38A,          // LSL.L #1,D2
    0x0C40, 0x1234,  // CMPI.W #$1234,D0 (D0 stays odd: never equal)
    0x6702,          // BEQ.S +2
    0x4E71,          // NOP
    0x5287,          // ADDQ.L #1,D7
    0x60EA,          // BRA.S loop
};

struct Bench
{
    Bench() : image(new uint8_t[kImageSize]())
    {
        uint32_t a = kLoop;
        for (uint16_t w : kProgram)
        {
            image[a] = uint8_t(w >> 8);
            image[a + 1] = uint8_t(w);
            a += 2;
        }
        image[0x2010] = 0;
        image[0x2011] = 2;
        M68000MemoryMap map;
        map.fields[M68000MemoryMap::kAddressMask] = 0xFFFFFF;
        map.fields[M68000MemoryMap::kMemorySize] = kImageSize;
        cpu.Initialize(map, image.get());
        cpu.pc = kLoop;
        cpu.sr = 0x2700;
        cpu.registers[0] = 1;
        cpu.registers[8] = 0x2000;
        cpu.registers[9] = 0x3000;
        cpu.registers[15] = 0x8000;
    }
    std::unique_ptr<uint8_t[]> image;
    M68000Cpu cpu;
};

void BM_M68000Execute(benchmark::State& state)
{
    Bench b;
    for (auto _ : state)
    {
        b.cpu.cycles = 1000000;
        b.cpu.Execute();
    }
    state.counters["instructions/s"] = benchmark::Counter(double(b.cpu.registers[7]) * kInstructionsPerIteration,
                                                          benchmark::Counter::kIsRate);
    state.counters["emulated cycles/s"] =
        benchmark::Counter(double(state.iterations()) * 1000000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_M68000Execute);

uint32_t gSink = 0;
void AddOne(uint32_t& v) { v += 1; }
void AddTwo(uint32_t& v) { v += 2; }
using HostHandler = void (*)(uint32_t&);

void BM_HostIndirectCallLoop(benchmark::State& state)
{
    HostHandler table[2] = {AddOne, AddTwo};
    benchmark::DoNotOptimize(table);
    uint32_t value = 0;
    uint64_t calls = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 100000; ++i)
            table[i & 1](value);
        calls += 100000;
    }
    gSink = value;
    state.counters["calls/s"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HostIndirectCallLoop);
}  // namespace

BENCHMARK_MAIN();
