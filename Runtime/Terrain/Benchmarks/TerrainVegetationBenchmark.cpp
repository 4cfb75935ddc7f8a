// The vegetation's per-frame and per-patch costs against plain baselines in the same run, on the
// real GL ES 3.0 device (llvmpipe, surfaceless) so that billboards and imposters are live:
// - TreeRenderFrame: TreeRenderer::Render plus CollectTreeRenderers for 10,000 trees with a camera
//   in the middle, the queued billboard draws emptied each time; with billboard start 0 (no mesh
//   trees) and with 50 and a cross-fade of 5 (mesh trees' cost apart, by the difference);
// - the tree cull and collection for 10,000 trees with the camera in the middle of the terrain,
//   against a loop over the same trees that computes each squared horizontal distance and
//   appends the index; once with the mesh distance 0 (every tree beyond it) and once with the
//   Part's 55 (the mesh trees' extra cost reported apart by the difference);
// - building one full 8 x 8 patch mesh, against copying as many vertices with memcpy.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Culling/IntermediateRendererList.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"
#include "Runtime/Terrain/TreeNode.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace
{
// The terrain's side in world units. Tree positions are stored as fractions of it.
constexpr float kSize = 1024.0f;
constexpr int kTrees = 10000;

constexpr int kWidth = 512;
constexpr int kHeight = 384;

// Shared by all benchmarks here and never freed. The constructor either completes or ends the
// process, so the benchmarks need no check for readiness.
struct World
{
    std::unique_ptr<HeadlessGLContext> context;
    std::unique_ptr<HeadlessBackBuffer> back;
    TerrainData* terrain = nullptr;
    TerrainTesting::ShaderScope* shaders = nullptr;
    TreeRenderer* trees = nullptr;
    Texture2D* texture = nullptr;
    Camera* camera = nullptr;

    World()
    {
        // A value already set in the environment wins, because the last argument is 0. This must
        // come before the context is created.
        setenv("EGL_PLATFORM", "surfaceless", 0);
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
        context = std::make_unique<HeadlessGLContext>(3);
        if (!context->Valid())
        {
            std::fprintf(stderr, "no GL context: %s\n", context->Error().c_str());
            // There is no ready flag to report a failure, so the process stops before a benchmark
            // can touch a half-built world.
            std::exit(1);
        }
        SetGfxDevice(CreateGfxDeviceGLES30());
        back = std::make_unique<HeadlessBackBuffer>(kWidth, kHeight);
        const RenderSurfaceHandle color = CreateExternalColorSurfaceGLES3(RenderSurfaceHandle(), 0,
                                                                          back->ColorRenderbuffer(), kWidth, kHeight,
                                                                          true, 1, true);
        const RenderSurfaceHandle depth = CreateExternalDepthSurfaceGLES3(
            RenderSurfaceHandle(), 0, back->DepthStencilRenderbuffer(), kWidth, kHeight, true, 1, true);
        SetExternalRenderTargetGLES3(color, depth, back->Framebuffer());
        SetBackBufferSurfacesGLES3(color, depth);
        RegisterRenderTextureClass();
        RegisterCameraClass();
        RegisterLightClass();
        TerrainTesting::EnsureTerrainEngine();
        GameObjectTesting::EnsureEngineInitialized();
        // Every class registered above is initialized here, before the camera and the terrain are
        // produced.
        Object::InitializeAllClasses();
        Camera::InitializeClass();
        GetMessageHandler()->Initialize();
        Lumacrest::InitShaderSystem();
        InstallRenderManager();
        CreateCullingScene();
        CreateRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, float(kWidth), float(kHeight)));
        GetGfxDevice().SetViewport(0, 0, kWidth, kHeight);
        Corva::GameObject& cameraObject = GameObjectTesting::MakeGameObject("camera", false);
        camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        camera->ResetToDefaults();
        cameraObject.AddComponentInternal(*camera);
        camera->SetFov(60.0f);
        camera->SetNear(0.3f);
        camera->SetFar(5000.0f);
        // The middle of the terrain, (512, 10, 512). TreeCullAndCollect and the plain loop measure
        // from the same point, so the distances are comparable.
        GameObjectTesting::TransformOf(cameraObject).SetLocalPosition(Vector3f(kSize / 2, 10, kSize / 2));
        GameObjectTesting::TransformOf(cameraObject).SetLocalEulerAngles(Vector3f(5, 30, 0));
        cameraObject.Activate();
        GetRenderManager().SetCurrentCameraID(camera->GetInstanceID());
        shaders = new TerrainTesting::ShaderScope();
        Shader* shader = shaders->MakeShader(R"(Shader "Bench/Bark" { SubShader { Pass { } } })");
        // 129 samples make 128 steps of 1024 / 128 = 8 units, which adds up to kSize.
        terrain = &TerrainTesting::NewTerrainData("Bench", 129, 129, 0, Vector3f(kSize / 128, 100, kSize / 128),
                                                  [](int x, int z) { return 200 * x + 100 * z; });
        // The mesh gets bounds and two submeshes but no vertices: these benchmarks cull and
        // collect trees and do not measure drawing their meshes.
        Mesh* mesh = CreateRuntimeMesh(4, kMemBaseObject);
        mesh->SetSubMeshCount(2);
        const AABB box(Vector3f(0, 3, 0), Vector3f(1, 3, 1));
        mesh->SetBounds(box);
        TreePrototypeData prototype;
        prototype.mesh = PPtr<Mesh>(mesh);
        // One material for each of the two submeshes.
        prototype.materials = {Corva::Material::CreateMaterial(*shader, 0), Corva::Material::CreateMaterial(*shader, 0)};
        prototype.bounds = box;
        TreeDatabase& database = terrain->GetTreeDatabase();
        database.GetPrototypeData().push_back(std::move(prototype));
        // The fixed seed puts the trees in the same places on every run, so results can be
        // compared.
        std::mt19937 random(10000);
        std::uniform_real_distribution<float> place(0.0f, 1.0f);
        for (int i = 0; i < kTrees; ++i)
        {
            TreeInstance tree;
            // Fractions from 0 to 1, not world units: 0.75 stands for 768 on this terrain.
            tree.position = Vector3f(place(random), 0, place(random));
            database.GetInstances().push_back(tree);
        }
        // Created after the prototype and all instances are in the database, so the renderer is
        // built over the full set of trees.
        trees = new TreeRenderer(database, Vector3f(0, 0, 0), -1);

        texture = CreateTexture2D(kMemTexture);
        DetailDatabase& details = terrain->GetDetailDatabase();
        // 16 x 16 patches of 8 x 8 cells each, which is why 256 patches are allocated next.
        details.SetPatchLayout(16, 8);
        details.GetPatches().resize(16 * 16);
        DetailPrototype grass;
        grass.prototypeTexture = PPtr<Texture2D>(texture);
        grass.renderMode = DetailDatabase::kWavingGrass;
        details.GetDetailPrototypes().push_back(grass);
        // Patches are stored row by row, so this is entry 117, patch (5, 7). BM_DetailPatchMesh
        // has to ask for the same pair, because every other patch is left empty.
        DetailPatch& patch = details.GetPatches()[5 + 7 * 16];
        patch.layerIndices.push_back(0);
        // One count for each of the 8 x 8 cells. With 8 objects in each, the patch holds 512
        // objects.
        for (int i = 0; i < 64; ++i)
            patch.numberOfObjects.push_back(8);
        // The pending update is done now, so that its cost does not fall into the first timed
        // patch.
        details.SetDirty();
        details.UpdateIfDirty();
    }
};

World& GetWorld()
{
    static World* world = new World();
    return *world;
}

// Each plane faces up and lies a million units below the origin, so everything in the scene is on
// its inner side. The cull then rejects nothing by frustum and every tree reaches the distance
// test.
void AllInside(Plane planes[6])
{
    for (int i = 0; i < 6; ++i)
        planes[i] = Plane(0, 1, 0, 1e6f);
}

// Measures the cull and the collection without the rest of the frame. The mesh distance decides
// how many trees become mesh trees: with 0 they all lie beyond it.
void TreeCullAndCollect(benchmark::State& state, float meshDistance)
{
    World& world = GetWorld();
    TreeRenderer& renderer = *world.trees;
    Plane planes[6];
    AllInside(planes);
    const Vector3f camera(kSize / 2, 10, kSize / 2);
    dynamic_array<int32_t> billboards(kMemTerrain);
    dynamic_array<SceneNode> entries(kMemTerrain);
    dynamic_array<AABB> bounds(kMemTerrain);
    renderer.SetDistances(meshDistance, 5000.0f, 0.0f, true);
    for (auto _ : state)
    {
        // The cull appends to the mesh trees and the billboards, so all lists are emptied first;
        // otherwise each iteration would carry the trees of those before it.
        renderer.GetMeshTrees().resize_uninitialized(0);
        billboards.resize_uninitialized(0);
        entries.resize_uninitialized(0);
        bounds.resize_uninitialized(0);
        renderer.CullNode(renderer.GetRoot(), planes, billboards, camera);
        // Follows the cull because it collects from the mesh trees that the cull has just chosen.
        renderer.CollectTreeRenderers(entries, bounds);
        benchmark::DoNotOptimize(entries.data());
        benchmark::DoNotOptimize(billboards.data());
    }
    state.counters["meshTrees"] = (double)renderer.GetMeshTrees().size();
    // The rate is trees per second over all iterations, and the invert flag turns it into seconds
    // per tree. An iteration of 1 ms gives 1 ms / 10000 = 100 ns.
    state.counters["ns/tree"] = benchmark::Counter((double)kTrees, benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}

// The frame as the terrain manager runs it for a camera, then the camera's collection.
void TreeRenderFrame(benchmark::State& state, float billboardStart, float crossFade)
{
    World& world = GetWorld();
    TreeRenderer& renderer = *world.trees;
    // Left empty: no light takes part in these frames.
    dynamic_array<Light*> lights(kMemTempAlloc);
    dynamic_array<SceneNode> entries(kMemTerrain);
    dynamic_array<AABB> bounds(kMemTerrain);
    IntermediateRendererList& queued = world.camera->GetIntermediateRenderers();
    // One device frame encloses the whole loop, so beginning and ending it is not part of the cost
    // per iteration.
    GetGfxDevice().BeginFrame();
    for (auto _ : state)
    {
        entries.resize_uninitialized(0);
        bounds.resize_uninitialized(0);
        renderer.Render(*world.camera, lights, billboardStart, 5000.0f, crossFade, 0);
        renderer.CollectTreeRenderers(entries, bounds);
        benchmark::DoNotOptimize(entries.data());
        // Render queues billboard draws on the camera and nothing here draws them. Without this
        // the queue would grow with every iteration.
        queued.Resize(0);
    }
    GetGfxDevice().EndFrame();
    // Read after the loop, so both tree counts describe the last frame. They are the same in each
    // frame because neither camera nor trees move.
    state.counters["meshTrees"] = (double)renderer.GetMeshTrees().size();
    state.counters["billboards"] = (double)renderer.GetBillboardCount();
    state.counters["ns/tree"] = benchmark::Counter((double)kTrees, benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}

// With a start distance of 0 no tree is near enough for a mesh, so the time is that of billboards
// alone.
void BM_TreeRenderFrameNoMeshTrees(benchmark::State& state)
{
    TreeRenderFrame(state, 0.0f, 0.0f);
}
// Trees within 50 units become mesh trees, with a cross-fade over 5 units.
void BM_TreeRenderFrameStart50Fade5(benchmark::State& state)
{
    TreeRenderFrame(state, 50.0f, 5.0f);
}

void BM_TreeCullAllBeyondMeshDistance(benchmark::State& state)
{
    TreeCullAndCollect(state, 0.0f);
}
void BM_TreeCullMeshDistance55(benchmark::State& state)
{
    TreeCullAndCollect(state, 55.0f);
}

// The least work a cull could do: one distance and one append per tree, with no tree structure, no
// planes and no choice between mesh and billboard.
void BM_TreePlainDistanceLoop(benchmark::State& state)
{
    World& world = GetWorld();
    const dynamic_array<TreeInstance>& instances = world.terrain->GetTreeDatabase().GetInstances();
    const float cx = kSize / 2, cz = kSize / 2;
    dynamic_array<int32_t> out(kMemTerrain);
    std::vector<float> distances(kTrees);
    for (auto _ : state)
    {
        out.resize_uninitialized(0);
        for (int i = 0; i < kTrees; ++i)
        {
            // Fractions are scaled to world units before the camera is subtracted: 0.75 gives 768
            // - 512 = 256, and adds 65536 to the square.
            const float dx = instances[i].position.x * kSize - cx, dz = instances[i].position.z * kSize - cz;
            distances[i] = dx * dx + dz * dz;
            out.push_back(i);
        }
        benchmark::DoNotOptimize(out.data());
        // The distances are not used otherwise, so they are handed to the library to keep the
        // compiler from dropping the work.
        benchmark::DoNotOptimize(distances.data());
    }
    state.counters["ns/tree"] = benchmark::Counter((double)kTrees, benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}

void BM_DetailPatchMesh(benchmark::State& state)
{
    World& world = GetWorld();
    DetailDatabase& details = world.terrain->GetDetailDatabase();
    const Vector3f size = world.terrain->GetHeightmap().GetSize();
    // Made once and filled again in each iteration, so creating the mesh is not timed.
    Mesh* mesh = CreateRuntimeMesh(4, kMemBaseObject);
    for (auto _ : state)
    {
        // Patch (5, 7) is the one filled in the World constructor.
        details.GeneratePatchMesh(*mesh, 5, 7, size, DetailDatabase::kWavingGrass, 1.0f);
        benchmark::DoNotOptimize(mesh->GetVertexData().GetDataPtr());
    }
    state.counters["vertices"] = (double)mesh->GetVertexCount();
    DestroySingleObject(mesh);
}

// The same number of vertices of the same size written with memcpy.
void BM_DetailPatchMemcpy(benchmark::State& state)
{
    // 64 cells with 8 objects of 4 vertices each are 2048 vertices. At 44 bytes apiece the copy
    // moves 90112 bytes. These numbers have to follow the patch set up in World, or the two
    // results no longer compare.
    const size_t vertices = 64 * 8 * 4;
    const size_t bytes = vertices * (12 + 12 + 4 + 8 + 8);
    std::vector<char> source(bytes, 1), target(bytes);
    for (auto _ : state)
    {
        memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler treat the copied memory as read, so the repeated copies are not
        // removed.
        benchmark::ClobberMemory();
    }
}
} // namespace

// The plain loop is registered first, so its figure stands above the tree results it is compared
// with.
BENCHMARK(BM_TreePlainDistanceLoop);
BENCHMARK(BM_TreeRenderFrameNoMeshTrees);
BENCHMARK(BM_TreeRenderFrameStart50Fade5);
BENCHMARK(BM_TreeCullAllBeyondMeshDistance);
BENCHMARK(BM_TreeCullMeshDistance55);
BENCHMARK(BM_DetailPatchMemcpy);
BENCHMARK(BM_DetailPatchMesh);
BENCHMARK_MAIN();
