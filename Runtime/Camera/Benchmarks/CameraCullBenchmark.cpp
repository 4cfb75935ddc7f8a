// A camera's whole cull (Camera::Cull: messages, culling parameters, the scene's frustum cull,
// the visible nodes with their transform snapshots, lights) over 10,000 mesh renderers on real
// game objects, about half of them in view, against a plain loop testing the same 10,000 world
// boxes against the camera's six planes. Seeded positions; one run measures both.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"

namespace
{
constexpr int kRenderers = 10000;

struct CullWorld
{
    Camera* camera = nullptr;
    Light* sun = nullptr;
    std::vector<MeshRenderer*> renderers;
    std::vector<AABB> boxes;
    Plane planes[6];

    CullWorld()
    {
        // Every class of both halves of the binary is registered before the engine starts, whichever
        // half runs first: classes registered after it have no factory.
        RegisterLightClass();
        RenderLoopTesting::EnsureWorld();
        Light::InitializeClass();
        CreateCullingScene();
        CreateRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 512, 512));

        Corva::GameObject& cameraObject = GameObjectTesting::MakeGameObject("camera", false);
        camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        camera->ResetToDefaults();
        camera->SetFar(100.0f);
        cameraObject.AddComponentInternal(*camera);
        cameraObject.Activate();

        // A unit cube's bounds shared by every renderer.
        Mesh& mesh = MeshRendererTesting::NewMesh("cube");
        mesh.SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
        std::mt19937 rng(60);
        std::uniform_real_distribution<float> xy(-40.0f, 40.0f), z(0.0f, 100.0f), size(0.4f, 3.0f);
        for (int i = 0; i < kRenderers; ++i)
        {
            Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("box", false);
            Transform& transform = GameObjectTesting::TransformOf(gameObject);
            transform.SetLocalPosition(Vector3f(xy(rng), xy(rng), z(rng)));
            const float s = size(rng);
            transform.SetLocalScale(Vector3f(s, s, s));
            MeshRendererTesting::AddFilter(gameObject, &mesh);
            renderers.push_back(&MeshRendererTesting::AddRenderer(gameObject));
            gameObject.Activate();
        }
        UpdateRendererList();
        for (MeshRenderer* renderer : renderers)
        {
            AABB box;
            renderer->GetWorldAABB(box);
            boxes.push_back(box);
        }
        ExtractFrustumPlanes(camera->GetWorldToClipMatrix(), planes);

        // A directional light (type 1) for the lit variant, off unless that variant runs.
        Corva::GameObject& lightObject = GameObjectTesting::MakeGameObject("sun", false);
        sun = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        sun->ResetToDefaults();
        sun->SetType(1);
        sun->SetEnabled(false);
        lightObject.AddComponentInternal(*sun);
        lightObject.Activate();
    }
};

CullWorld& World()
{
    static CullWorld world;
    return world;
}

void CameraCull(benchmark::State& state)
{
    CullWorld& world = World();
    size_t visible = 0;
    for (auto _ : state)
    {
        CullResults results;
        world.camera->Cull(results);
        visible = results.nodes.size();
        benchmark::DoNotOptimize(results.nodes.data());
    }
    state.counters["visible"] = (double)visible;
    state.counters["renderers"] = kRenderers;
}
BENCHMARK(CameraCull)->Unit(benchmark::kMicrosecond);

// The same with one directional light: every visible node gets its light slice.
void CameraCullOneDirectionalLight(benchmark::State& state)
{
    CullWorld& world = World();
    world.sun->SetEnabled(true);
    size_t indices = 0;
    for (auto _ : state)
    {
        CullResults results;
        world.camera->Cull(results);
        indices = results.forwardLightIndices.size();
        benchmark::DoNotOptimize(results.nodes.data());
    }
    world.sun->SetEnabled(false);
    state.counters["lightIndices"] = (double)indices;
}
BENCHMARK(CameraCullOneDirectionalLight)->Unit(benchmark::kMicrosecond);

// Baseline: the same world boxes against the six planes, visible indices written out.
void PlainSixPlaneLoop(benchmark::State& state)
{
    CullWorld& world = World();
    std::vector<int32_t> out((size_t)kRenderers);
    int32_t visible = 0;
    for (auto _ : state)
    {
        visible = 0;
        for (int i = 0; i < kRenderers; ++i)
            if (IntersectAABBPlaneBounds(world.boxes[(size_t)i], world.planes, 6))
                out[(size_t)visible++] = i;
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(visible);
    }
    state.counters["visible"] = visible;
}
BENCHMARK(PlainSixPlaneLoop)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
