// Vertices (or matrices) per second of every kernel against its plain C++ version, in one run.
// Goals on one core: 1-bone positions >= 100 M vertices/s, 4-bone positions-normals-tangents
// >= 20 M/s, TransformBatchP0NEON >= 150 M/s, MultiplyMatrixArrayNEON >= 30 M matrices/s, and
// each at least twice its plain version.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Kernels/BatchingKernels.h"
#include "Runtime/GfxDevice/Kernels/MatrixKernels.h"
#include "Runtime/GfxDevice/Kernels/SkinningKernels.h"
#include "Runtime/GfxDevice/Kernels/SpriteKernels.h"

namespace
{
constexpr int kVertices = 4096;
constexpr int kBones = 64;
constexpr int kMatrices = 256;

// One generator with a fixed seed feeds all the test data. The sequence repeats from run to run,
// but what a given benchmark draws depends on which ones ran before it.
std::mt19937& Rng()
{
    static std::mt19937 rng(1);
    return rng;
}

float Random(float low, float high) { return std::uniform_real_distribution<float>(low, high)(Rng()); }

Matrix4x4f RandomMatrix()
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = Random(-2.0f, 2.0f);
    // Elements 3, 7 and 11 are the bottom row in column-major order. Setting it to 0, 0, 0, 1
    // makes the matrix affine, which is what the batching kernels assume: they compute no w.
    m[3] = m[7] = m[11] = 0.0f;
    m[15] = 1.0f;
    return m;
}

std::vector<float> RandomFloats(size_t count)
{
    std::vector<float> v(count);
    for (float& f : v)
        f = Random(-10.0f, 10.0f);
    return v;
}

// Input shared by the skinning benchmarks. Ten floats per vertex leave room for a position (3), a
// normal (3) and a tangent with w (4); narrower records use only the front of the buffers.
struct SkinData
{
    std::vector<Matrix4x4f> bones;
    std::vector<float> source, destination;
    std::vector<int32_t> one;
    std::vector<BoneInfluence2> two;
    std::vector<BoneInfluence4> four;
    SkinData() : bones(kBones), source(RandomFloats(size_t(kVertices) * 10)), destination(size_t(kVertices) * 10),
                 one(kVertices), two(kVertices), four(kVertices)
    {
        for (Matrix4x4f& b : bones)
            b = RandomMatrix();
        // Both bounds are inclusive, so kBones - 1 keeps each index inside the bone array.
        std::uniform_int_distribution<int> index(0, kBones - 1);
        for (int v = 0; v < kVertices; ++v)
        {
            one[v] = index(Rng());
            // The weights add up to 1, here and in the four-bone set. The indices are drawn
            // independently, so a vertex may name the same bone twice.
            two[v] = {{0.6f, 0.4f}, {index(Rng()), index(Rng())}};
            four[v] = {{0.4f, 0.3f, 0.2f, 0.1f}, {index(Rng()), index(Rng()), index(Rng()), index(Rng())}};
        }
    }
    // The three influence layouts differ, so the pointer is untyped and must go to a kernel with
    // the same bone count. Any count other than 1 or 2 gets the four-bone data.
    const void* Influences(int bonesPerVertex) const
    {
        return bonesPerVertex == 1 ? static_cast<const void*>(one.data())
               : bonesPerVertex == 2 ? static_cast<const void*>(two.data())
                                     : static_cast<const void*>(four.data());
    }
};

// Built on the first call, which BM_Skin makes ahead of its timed loop, so the setup cost stays
// out of the results.
SkinData& Skin()
{
    static SkinData data;
    return data;
}

void BM_Skin(benchmark::State& state, const SkinKernelEntry* entry, bool reference)
{
    SkinData& d = Skin();
    // The record size is in bytes and the source is an array of floats, hence the division by 4.
    // The end pointer must use this entry's own record size, or the kernel would process a
    // different number of vertices than the 4096 reported.
    const int floats = SkinVertexRecordSize(entry->normals, entry->tangents) / 4;
    const float* end = d.source.data() + size_t(kVertices) * floats;
    SkinKernel kernel = reference ? entry->reference : entry->kernel;
    for (auto _ : state)
    {
        kernel(d.bones.data(), d.source.data(), end, d.Influences(entry->bonesPerVertex), d.destination.data());
        // Makes the compiler treat the written memory as observed, so the stores of one pass
        // cannot be dropped as overwritten by the next.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_Batch(benchmark::State& state, const BatchKernelEntry* entry, bool reference)
{
    // The source is interleaved in the same order as the output record, so its stride equals the
    // output size. The largest is 12 + 12 + 20 + 16 = 60 bytes, which fits the 64 bytes per vertex
    // that both buffers provide.
    const int stride = 12 + (entry->family >= 1 ? 12 : 0) + entry->extraBytes + (entry->family == 2 ? 16 : 0);
    static std::vector<float> source = RandomFloats(size_t(kVertices) * 16);
    static std::vector<unsigned char> destination(size_t(kVertices) * 64);
    const Matrix4x4f world = RandomMatrix();
    const char* begin = reinterpret_cast<const char*>(source.data());
    const char* end = begin + size_t(kVertices) * stride;
    // For family 2 with 20 extra bytes, the extras start at byte 24 and the tangents at 44, ending
    // at the stride of 60. In the other families the tangents pointer is computed but not passed
    // on.
    const char* extras = begin + 12 + (entry->family >= 1 ? 12 : 0);
    const char* tangents = extras + entry->extraBytes;
    for (auto _ : state)
    {
        // Only the pair of members for the entry's family is set, the other pair being null, so
        // the family has to be tested before either is called.
        if (entry->family == 2)
            (reference ? entry->tangentReference : entry->tangentKernel)(begin, end, extras, &world, destination.data(),
                                                                         stride, tangents);
        else
            (reference ? entry->reference : entry->kernel)(begin, end, extras, &world, destination.data(), stride);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_Sprite(benchmark::State& state, const SpriteKernelEntry* entry, bool reference)
{
    // Five floats make up the 20-byte sprite source record. The buffers are static, so they are
    // filled once and serve each later sprite benchmark too.
    static std::vector<float> source = RandomFloats(size_t(kVertices) * 5);
    static std::vector<unsigned char> destination(size_t(kVertices) * 52);
    const Matrix4x4f world = RandomMatrix();
    const float* end = source.data() + size_t(kVertices) * 5;
    for (auto _ : state)
    {
        (reference ? entry->reference : entry->kernel)(source.data(), end, &world, destination.data(), 0xFF8040C0u);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_MatrixArray(benchmark::State& state, bool reference)
{
    // The arrays are local and filled before timing starts; each pass then works on the same 256
    // matrices, and the rate counts matrices, not calls.
    std::vector<Matrix4x4f> M(kMatrices), N(kMatrices), out(kMatrices);
    for (int i = 0; i < kMatrices; ++i)
    {
        M[i] = RandomMatrix();
        N[i] = RandomMatrix();
    }
    const Matrix4x4f a = RandomMatrix();
    for (auto _ : state)
    {
        (reference ? MultiplyMatrixArrayScalar : MultiplyMatrixArrayNEON)(&a, M.data(), N.data(), out.data(),
                                                                          kMatrices);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrices);
}

void BM_Multiply4x4(benchmark::State& state)
{
    Matrix4x4f a = RandomMatrix(), b = RandomMatrix();
    for (auto _ : state)
    {
        // The matrix a is both an operand and the destination, so each multiplication waits for
        // the one before it. The figure is thus the time of a dependent chain, not of independent
        // products running side by side.
        MultiplyMatrices4x4(&a, &b, &a);
        benchmark::DoNotOptimize(a);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Transpose4x4(benchmark::State& state)
{
    Matrix4x4f a = RandomMatrix();
    for (auto _ : state)
    {
        // Source and destination are the same array. Two transpositions restore the matrix, so the
        // values stay the same however many iterations run.
        TransposeMatrix4x4(a.m_Data, a.m_Data);
        benchmark::DoNotOptimize(a);
    }
    state.SetItemsProcessed(state.iterations());
}

// Registers two runs for each table entry, such as TransformBatchP0NEON/sse2 and
// TransformBatchP0NEON/scalar. The loops bind entries by reference because &e is kept until the
// benchmark runs; the address of a loop copy would be dangling by then.
int RegisterAll()
{
    for (const SkinKernelEntry& e : kSkinKernels)
        for (bool reference : {false, true})
            benchmark::RegisterBenchmark((std::string(e.name) + (reference ? "/scalar" : "/sse2")).c_str(), BM_Skin,
                                         &e, reference);
    for (const BatchKernelEntry& e : kBatchKernels)
        for (bool reference : {false, true})
            benchmark::RegisterBenchmark((std::string(e.name) + (reference ? "/scalar" : "/sse2")).c_str(), BM_Batch,
                                         &e, reference);
    for (const SpriteKernelEntry& e : kSpriteKernels)
        for (bool reference : {false, true})
            benchmark::RegisterBenchmark((std::string(e.name) + (reference ? "/scalar" : "/sse2")).c_str(),
                                         BM_Sprite, &e, reference);
    benchmark::RegisterBenchmark("MultiplyMatrixArrayNEON/sse2", BM_MatrixArray, false);
    benchmark::RegisterBenchmark("MultiplyMatrixArrayNEON/scalar", BM_MatrixArray, true);
    benchmark::RegisterBenchmark("MultiplyMatrices4x4/in-place", BM_Multiply4x4);
    benchmark::RegisterBenchmark("TransposeMatrix4x4/in-place", BM_Transpose4x4);
    return 0;
}
// Initialising this constant runs the registration before main starts, which is the only use of
// the returned 0. kBatchKernels holds just literals and function addresses, so it is ready by then
// whatever order the files are initialised in.
const int kRegistered = RegisterAll();
}  // namespace

// Supplies main, which parses the command line and runs the benchmarks registered above.
BENCHMARK_MAIN();
