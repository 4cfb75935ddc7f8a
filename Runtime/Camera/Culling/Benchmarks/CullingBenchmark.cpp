// One camera's frustum cull of 10,000 renderers through the scene's node arrays (CullSceneFrustum
// with its filter) against a plain walk over the same renderers that asks each for its world
// bounds and tests the planes. Random boxes, a 60-degree frustum, about half of them visible.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Culling/CullingRoutines.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Culling/Tests/CullingTestFrustum.h"
#include "Runtime/Core/Math/Intersection.h"

namespace
{
constexpr int kRenderers = 10000;

class BoxRenderer : public BaseRenderer
{
public:
    explicit BoxRenderer(const AABB& box) : BaseRenderer(1), m_Box(box) {}
    void Render(int, const ShaderChannelBindings&) override {}
    // The box is already in world space, so the matrix is identity and the local and world bounds
    // are the same.
    void RefreshTransformInfo() override
    {
        m_WorldMatrix.SetIdentity();
        m_TransformType = 0;
        m_InverseScale = 1.0f;
        m_LocalAABB = m_Box;
        m_WorldAABB = m_Box;
    }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Corva::Material> GetMaterial(int) const override { return PPtr<Corva::Material>(); }
    SceneHandle handle = kInvalidSceneHandle;

private:
    AABB m_Box;
};

// Both benchmarks share one scene, one set of renderers and one set of planes, so their times and
// visible counts can be compared.
struct Fixture
{
    CullingScene scene;
    std::vector<std::unique_ptr<BoxRenderer>> renderers;
    SceneCullingParameters params;
    std::vector<int32_t> indices[kCullingListCount];
    CullingOutput output;

    Fixture()
    {
        // The fixed seed repeats the same boxes from run to run of one build.
        std::mt19937 rng(60);
        std::uniform_real_distribution<float> xy(-40.0f, 40.0f), z(0.0f, 100.0f), ext(0.2f, 1.5f);
        for (int i = 0; i < kRenderers; ++i)
        {
            AABB box(Vector3f(xy(rng), xy(rng), z(rng)), Vector3f(ext(rng), ext(rng), ext(rng)));
            renderers.push_back(std::make_unique<BoxRenderer>(box));
            // The scene is given a raw pointer while the vector owns the object. Growth of the
            // vector moves only the owning pointers, so the addresses handed out stay valid.
            renderers.back()->handle = scene.AddRenderer(renderers.back().get());
        }
        // At depth 50 this frustum reaches about 29 to each side, while box centres spread to 40;
        // from about depth 69 it covers the whole spread. That works out at roughly 54 percent
        // visible.
        CullingTesting::MakeFrustum(Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0), 60.0f, 1.0f, 0.3f,
                                    100.0f, params.cullingPlanes);
        // Exactly six planes select the vector test in CullSceneFrustum.
        params.planeCount = 6;
        params.cullingMask = ~0u;
        // Taken after the last renderer is added, since adding may move the node arrays. The other
        // four lists keep a count of 0.
        params.nodeLists[kDynamicSceneNodes] = {scene.GetDynamicNodeBounds(), scene.GetDynamicNodes(),
                                                scene.GetDynamicNodeCount()};
        for (int l = 0; l < kCullingListCount; ++l)
        {
            // The cull writes indices without a bounds check, so each buffer has room for every
            // renderer.
            indices[l].resize(kRenderers);
            output.visible[l].indices = indices[l].data();
        }
    }
};

Fixture& GetFixture()
{
    // Built on first use, before the timed loop of whichever benchmark runs first, so the setup is
    // not measured.
    static Fixture fixture;
    return fixture;
}

void CullSceneFrustumWithFilter(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        CullSceneFrustum(f.params, f.output);
        // Keeps the result in use so that the compiler cannot drop the work being timed.
        benchmark::DoNotOptimize(f.output.visible[kDynamicSceneNodes].size);
    }
    state.counters["visible"] = f.output.visible[kDynamicSceneNodes].size;
    state.counters["renderers"] = kRenderers;
}
BENCHMARK(CullSceneFrustumWithFilter)->Unit(benchmark::kMicrosecond);

// Baseline: every renderer asked for its bounds, then the planes.
void PlainWalkOverRenderers(benchmark::State& state)
{
    Fixture& f = GetFixture();
    // Borrows the buffer of the empty static list, so the timed walk allocates nothing.
    std::vector<int32_t>& out = f.indices[0];
    int32_t visible = 0;
    for (auto _ : state)
    {
        // Reset for each iteration, so the counter reports one walk and the writes stay within the
        // buffer.
        visible = 0;
        for (int i = 0; i < kRenderers; ++i)
        {
            AABB bounds;
            f.renderers[i]->GetWorldAABB(bounds);
            if (IntersectAABBPlaneBounds(bounds, f.params.cullingPlanes, f.params.planeCount))
                out[visible++] = i;
        }
        benchmark::DoNotOptimize(visible);
    }
    state.counters["visible"] = visible;
}
BENCHMARK(PlainWalkOverRenderers)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
