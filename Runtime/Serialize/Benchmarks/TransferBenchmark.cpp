// Bulk throughput of the binary transfers over a 64 MB memory stream of mixed records,
// against memcpy of the same number of bytes in the same run.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"

namespace
{
struct MixedRecord
{
    SInt32 m_ID = 0;
    float m_Position[3] = {1.0f, 2.0f, 3.0f};
    UInt8 m_Enabled = 1;
    SInt16 m_Layer = 5;
    std::string m_Name = "record name";
    std::vector<float> m_Weights = std::vector<float>(24, 0.5f);
    double m_Time = 0.25;

    static const char* GetTypeString() { return "MixedRecord"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        for (float& value : m_Position)
            transfer.Transfer(value, "m_Position");
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Align();
        transfer.Transfer(m_Layer, "m_Layer");
        transfer.Align();
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_Time, "m_Time");
    }
};

constexpr size_t kStreamBytes = 64u << 20;

std::vector<MixedRecord>& Records()
{
    static std::vector<MixedRecord> records = [] {
        // Each record takes 4 + 12 + 4 + 4 + 16 + 100 + 8 = 148 bytes.
        std::vector<MixedRecord> made(kStreamBytes / 148);
        for (size_t i = 0; i < made.size(); ++i)
            made[i].m_ID = (SInt32)i;
        return made;
    }();
    return records;
}

// Writes every record once through a memory cache writer into the array.
void WriteAllRecords(dynamic_array<UInt8>& out)
{
    MemoryCacheWriter writer(out);
    BinaryWriteTransfer transfer;
    transfer.GetStream().Init(writer);
    for (MixedRecord& record : Records())
        record.Transfer(transfer);
    transfer.GetStream().Finish();
}

dynamic_array<UInt8>& Written()
{
    static dynamic_array<UInt8> bytes = [] {
        dynamic_array<UInt8> out;
        WriteAllRecords(out);
        return out;
    }();
    return bytes;
}

// Rewrites one array of the stream's size, as a caller that writes into its buffer again does:
// the writer's own cost, against memcpy into an array that exists already.
void BM_WriteMixedRecords(benchmark::State& state)
{
    dynamic_array<UInt8> out;
    WriteAllRecords(out);
    for (auto _ : state)
    {
        WriteAllRecords(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)Written().size());
}

// A new array each time: growing it and its first touch of fresh pages, against the same
// first touch by memcpy into a new array (BM_MemcpyFreshArrayBaseline).
void BM_WriteMixedRecordsFreshArray(benchmark::State& state)
{
    for (auto _ : state)
    {
        dynamic_array<UInt8> out;
        WriteAllRecords(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)Written().size());
}

// Reads every record of the written stream through the given cacher, once per iteration.
void ReadAllRecords(benchmark::State& state, CacheReaderBase& cacher)
{
    const size_t bytes = Written().size();
    const size_t count = Records().size();
    MixedRecord record;
    for (auto _ : state)
    {
        BinaryReadTransfer transfer;
        transfer.GetStream().Init(cacher, 0, bytes);
        for (size_t i = 0; i < count; ++i)
            record.Transfer(transfer);
        transfer.GetStream().End();
        benchmark::DoNotOptimize(record.m_ID);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
}

void BM_ReadMixedRecords(benchmark::State& state)
{
    MemoryCacheReader reader(Written());
    ReadAllRecords(state, reader);
}

// The same stream in the 102,400-byte blocks that serialized files read from memory use.
void BM_ReadMixedRecordsLargeBlocks(benchmark::State& state)
{
    dynamic_array<UInt8>& bytes = Written();
    const size_t blockSize = 102400;
    std::vector<UInt8*> blocks;
    for (size_t offset = 0; offset < bytes.size(); offset += blockSize)
        blocks.push_back(bytes.data() + offset);
    MemoryCacherReadBlocks reader(blocks.data(), bytes.size(), blockSize);
    ReadAllRecords(state, reader);
}

void BM_MemcpyBaseline(benchmark::State& state)
{
    dynamic_array<UInt8>& bytes = Written();
    std::vector<UInt8> target(bytes.size());
    for (auto _ : state)
    {
        memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

void BM_MemcpyFreshArrayBaseline(benchmark::State& state)
{
    dynamic_array<UInt8>& bytes = Written();
    for (auto _ : state)
    {
        dynamic_array<UInt8> target;
        target.resize_uninitialized(bytes.size());
        memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMixedRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMixedRecordsLargeBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMixedRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFreshArrayBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMixedRecordsFreshArray)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
