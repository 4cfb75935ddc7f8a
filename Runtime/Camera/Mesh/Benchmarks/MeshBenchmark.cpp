// Mesh reading from memory against memcpy of the same bytes, float unpacking, and the
// stripifier on a grid.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Camera/Mesh/PackedBitVector.h"
#include "Runtime/Camera/Mesh/Tests/MeshTestSupport.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/TriangleStrips.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"

namespace
{
// 60,000 vertices are a 300 x 200 grid, which keeps every index below 65,536 so that it fits in 16
// bits.
constexpr UInt32 kVertices = 60000;

// Width and height count cells, so the indices span (width + 1) * (height + 1) vertices, row by
// row. Each cell gives two triangles that share the v00-v11 diagonal: 299 x 199 cells use 60,000
// vertices and give 119,002 triangles.
std::vector<UInt32> GridTriangles(UInt32 width, UInt32 height)
{
    std::vector<UInt32> tris;
    for (UInt32 y = 0; y < height; ++y)
        for (UInt32 x = 0; x < width; ++x)
        {
            // With width 299, the cell at x = 0, y = 1 has v00 = 300, v10 = 301, v01 = 600 and v11
            // = 601.
            const UInt32 v00 = y * (width + 1) + x, v10 = v00 + 1, v01 = v00 + width + 1, v11 = v01 + 1;
            tris.insert(tris.end(), {v00, v10, v11, v00, v11, v01});
        }
    return tris;
}

// Builds a full mesh, serializes it at the given compression level and destroys it again, so only
// the byte buffer outlives the call.
dynamic_array<UInt8> MeshBytes(int compression)
{
    Mesh& mesh = MeshTesting::NewMesh("bench");
    std::vector<Vector3f> positions(kVertices), normals(kVertices);
    std::vector<Vector4f> tangents(kVertices);
    std::vector<Vector2f> uvs(kVertices);
    std::vector<ColorRGBA32> colors(kVertices);
    for (UInt32 v = 0; v < kVertices; ++v)
    {
        // Column and row of the vertex. The last one, 59,999, lands on (299, 199), which matches
        // the 299 x 199 cells passed to GridTriangles; the 300 here and that width must change
        // together.
        const float x = float(v % 300), y = float(v / 300);
        positions[v] = Vector3f(x, y, float((v * 7) % 13));
        normals[v] = Vector3f(0, 0.6f, 0.8f);
        tangents[v] = Vector4f(1, 0, 0, 1);
        uvs[v] = Vector2f(x / 300, y / 200);
        colors[v] = ColorRGBA32(UInt8(v), 2, 3, 255);
    }
    mesh.SetVertices(positions.data(), kVertices);
    mesh.SetNormals(normals.data(), kVertices);
    mesh.SetTangents(tangents.data(), kVertices);
    mesh.SetUVChannel(0, uvs.data(), kVertices);
    mesh.SetColors32(colors.data(), kVertices);
    const std::vector<UInt32> tris = GridTriangles(299, 199);
    std::vector<SInt32> indices(tris.begin(), tris.end());
    mesh.SetTrianglesFromScript(indices.data(), UInt32(indices.size()));
    mesh.SetMeshCompression(UInt8(compression));
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter writer(buffer);
    BinaryWriteTransfer transfer;
    transfer.GetStream().Init(writer);
    mesh.SerializeWrite(transfer);
    transfer.GetStream().Finish();
    MeshTesting::DestroyMesh(mesh);
    return buffer;
}

// Building the bytes and the target mesh stays outside the timed loop. One mesh is the target of
// every iteration, so from the second one on it is read over its earlier contents.
void ReadMesh(benchmark::State& state, int compression)
{
    dynamic_array<UInt8> bytes = MeshBytes(compression);
    Mesh& mesh = MeshTesting::NewMesh("target");
    for (auto _ : state)
    {
        // Reader and transfer are made anew for each iteration so that each read starts at offset
        // 0.
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer;
        transfer.GetStream().Init(reader, 0, bytes.size());
        mesh.SerializeRead(transfer);
        transfer.GetStream().End();
        if (transfer.HasFailed())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(mesh.GetVertexData().GetDataPtr());
    }
    // Throughput counts serialized bytes, so a compressed mesh reports fewer bytes for the same
    // vertices. The "bytes" counter shows the size needed to compare the levels.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["bytes"] = double(bytes.size());
    MeshTesting::DestroyMesh(mesh);
}

void BM_MeshReadUncompressed(benchmark::State& state)
{
    ReadMesh(state, 0);
}

void BM_MeshReadCompressedLevel2(benchmark::State& state)
{
    ReadMesh(state, 2);
}

// Baseline: memcpy of as many bytes as the uncompressed mesh takes.
void BM_MemcpyOfMeshBytes(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count, and the mesh is then built just once.
    static const dynamic_array<UInt8> bytes = MeshBytes(0);
    std::vector<UInt8> destination(bytes.size());
    for (auto _ : state)
    {
        memcpy(destination.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// The benchmark argument is the number of bits per packed float. About a million values (1 << 20)
// cycle from 0 to 9.99 in steps of 0.01, and only the unpacking is timed.
void BM_UnpackFloats(benchmark::State& state)
{
    std::vector<float> source(1 << 20);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = float(i % 1000) * 0.01f;
    PackedBitVector packed;
    PackFloats(packed, source.data(), 1, 4, int(source.size()), int(state.range(0)), false);
    std::vector<float> out(source.size());
    for (auto _ : state)
    {
        UnpackFloats(packed, out.data(), 1, 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

// Baseline for the unpacking: a plain loop scaling the same number of floats.
void BM_PlainFloatLoop(benchmark::State& state)
{
    std::vector<float> source(1 << 20, 1.5f), out(source.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < source.size(); ++i)
            out[i] = source[i] * 0.5f + 1.0f;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

void BM_StripifyGrid(benchmark::State& state)
{
    const std::vector<UInt32> tris = GridTriangles(250, 130);  // 65,000 triangles
    dynamic_array<UInt32> strip;
    for (auto _ : state)
    {
        if (!Stripify(tris.data(), int(tris.size()), strip))
            state.SkipWithError("no strip");
        benchmark::DoNotOptimize(strip.data());
    }
    // Items are triangles, three indices each, not strip entries.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(tris.size() / 3));
}
}  // namespace

BENCHMARK(BM_MemcpyOfMeshBytes);
BENCHMARK(BM_MeshReadUncompressed);
BENCHMARK(BM_MeshReadCompressedLevel2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFloatLoop);
// 16 and 20 bits are position widths used by mesh compression, 8 bits is a normal width.
BENCHMARK(BM_UnpackFloats)->Arg(8)->Arg(16)->Arg(20);
BENCHMARK(BM_StripifyGrid)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Runs first because the benchmarks create Mesh objects.
    MeshTesting::EnsureEngineInitialized();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
