// Rebuilding the batches of a canvas of 1,000 quads against its baseline measured in the same
// run: a plain loop taking the same 4,000 vertices through the same matrices. The rebuild must stay
// within 10x of it. Measured with the quads in one renderer and in 1,000 renderers of one quad.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/IMGUI/Canvas/CanvasBatcher.h"
#include "Runtime/IMGUI/Canvas/Tests/CanvasTestWorld.h"

namespace
{
constexpr int kQuads = 1000;

std::vector<UIVertex> Vertices()
{
    std::vector<UIVertex> vertices;
    for (int q = 0; q < kQuads; ++q)
    {
        const float x = float(q % 40) * 12.0f, y = float(q / 40) * 12.0f;
        const std::vector<UIVertex> quad = CanvasTesting::Quad(x, y, x + 10, y + 10, ColorRGBA32(200, 100, 50, 255));
        vertices.insert(vertices.end(), quad.begin(), quad.end());
    }
    return vertices;
}

Matrix4x4f Matrix()
{
    Matrix4x4f m;
    m.SetIdentity();
    m[0] = 0.9f;
    m[1] = 0.1f;
    m[4] = -0.1f;
    m[5] = 0.9f;
    m[12] = 30.0f;
    m[13] = -7.0f;
    return m;
}

void BM_PlainTransformOfTheVertices(benchmark::State& state)
{
    const std::vector<UIVertex> vertices = Vertices();
    const Matrix4x4f m = Matrix();
    std::vector<UIVertex> out(vertices.size());
    for (auto _ : state)
    {
        for (size_t v = 0; v < vertices.size(); ++v)
        {
            out[v].position = m.MultiplyPoint3(vertices[v].position);
            out[v].color = vertices[v].color;
            out[v].uv = vertices[v].uv;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainTransformOfTheVertices);

// One entry per renderer: its quads, the matrix, the bounds' rectangle in the canvas.
std::vector<UI::CanvasRendererEntry> Entries(const std::vector<UIVertex>& vertices, int renderers)
{
    std::vector<UI::CanvasRendererEntry> entries((size_t)renderers);
    const int perRenderer = (int)vertices.size() / renderers;
    for (int r = 0; r < renderers; ++r)
    {
        UI::CanvasRendererEntry& e = entries[(size_t)r];
        e.matrix = Matrix();
        e.material = 1;
        e.vertices = vertices.data() + r * perRenderer;
        e.vertexCount = perRenderer;
        const Vector3f& low = e.vertices[0].position;
        const Vector3f& high = e.vertices[perRenderer - 2].position;
        e.canvasRect = renderers == 1 ? Rectf(0, 0, 480, 300) : Rectf(low.x, low.y, high.x - low.x, high.y - low.y);
    }
    return entries;
}

void Rebuild(benchmark::State& state, int renderers)
{
    CanvasTesting::EnsureCanvasWorld();
    const std::vector<UIVertex> vertices = Vertices();
    const std::vector<UI::CanvasRendererEntry> entries = Entries(vertices, renderers);
    UI::CanvasBatches batches;
    for (auto _ : state)
    {
        UI::CanvasBatcher::BuildBatches(entries.data(), (int)entries.size(), 1.0f, false, false, batches);
        benchmark::DoNotOptimize(batches.meshes.data());
    }
}

void BM_RebuildBatchesOneRendererOfAThousandQuads(benchmark::State& state)
{
    Rebuild(state, 1);
}
BENCHMARK(BM_RebuildBatchesOneRendererOfAThousandQuads);

void BM_RebuildBatchesAThousandRenderersOfOneQuad(benchmark::State& state)
{
    Rebuild(state, kQuads);
}
BENCHMARK(BM_RebuildBatchesAThousandRenderersOfOneQuad);
} // namespace

BENCHMARK_MAIN();
