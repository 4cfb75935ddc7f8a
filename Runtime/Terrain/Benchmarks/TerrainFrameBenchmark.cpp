// The terrain's frame on the real GL ES 3.0 device (llvmpipe, surfaceless), against the same
// triangles through the plain mesh path, in one run:
//   TerrainFrame: CullAllTerrains for the camera (level of detail, seams, the patch renderers
//     queued) plus drawing every queued patch renderer with its material's pass, then glFinish;
//   PlainMeshFrame (the baseline): the visible patches' vertices and indices of that frame gathered
//     once into one static mesh, drawn each frame with the same pass through the mesh draw, then
//     glFinish;
//   LODAndSeams: the renderer's level-of-detail selection and seam pass alone;
//   FillPatchVertices: one 17 x 17 patch's vertices;
//   Basemap: a 512 x 512 basemap composed from four 512 x 512 splat layers.
// A 513 x 513 heightmap (levels 5) seen from a camera above it. Run on one core: taskset -c N.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Culling/IntermediateRendererList.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/TriangleStrips.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/PatchIndexPatterns.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Terrain/TerrainRenderer.h"

namespace
{
// The size of the back buffer, which the window rectangle and the viewport must match.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Everything the benchmarks share. It is built once and kept until the process ends. When no GL
// context can be made, ready stays false and the pointers set later stay null, so a benchmark has
// to test ready before it uses them.
struct World
{
    std::unique_ptr<HeadlessGLContext> context;
    std::unique_ptr<HeadlessBackBuffer> back;
    GfxDevice* device = nullptr;
    Camera* camera = nullptr;
    TerrainData* data = nullptr;
    std::unique_ptr<TerrainInstance> terrain;
    Mesh* plain = nullptr;
    Corva::Material* plainMaterial = nullptr;
    int frame = 0;
    bool ready = false;
};

// The frame number that terrain code receives through BenchmarkFrame. Nothing advances it but the
// code here, so a benchmark that wants a new frame has to increment it.
int g_Frame = 0;
int BenchmarkFrame()
{
    return g_Frame;
}

// Makes a square texture with a single level of detail. The pixels are written to the CPU copy
// first, and UpdateImageData follows once they are complete.
Texture2D* FlatTexture(int side, UInt8 r, UInt8 g, UInt8 b)
{
    Texture2D* texture = CreateTexture2D(kMemTexture);
    texture->InitTexture(side, side, kTexFormatRGBA32, 1, 1);
    UInt8* pixels = texture->GetRawImageData();
    for (int i = 0; i < side * side; ++i)
    {
        // Red repeats over seven values, so 120 gives 120 to 126. A base above 249 would wrap
        // round to 0.
        pixels[4 * i + 0] = UInt8(r + (i % 7));
        pixels[4 * i + 1] = g;
        pixels[4 * i + 2] = b;
        pixels[4 * i + 3] = 255;
    }
    texture->UpdateImageData();
    return texture;
}

// The queued patch renderers, each drawn with its material's first pass.
void DrawQueued(IntermediateRendererList& list)
{
    Corva::Material* current = nullptr;
    const ShaderChannelBindings* channels = nullptr;
    for (size_t i = 0; i < list.GetRendererCount(); ++i)
    {
        // The cast is unchecked: the list may hold nothing but patch renderers. The terrain's draw
        // flags in GetWorld ask for the heightmap alone, which keeps it so.
        auto* renderer = static_cast<QuadTreeNodeRenderer*>(list.GetEntries()[i].renderer);
        Corva::Material* material = renderer->GetMaterial(0).Resolve();
        // The pass is set only when the material changes, so a run of patches with one material
        // pays for it once. A null material, or a pass that yields no channels, skips its patches
        // until another material comes up.
        if (material != current)
        {
            current = material;
            channels = material ? material->SetPass(0, 0) : nullptr;
        }
        if (channels)
        {
            GetGfxDevice().SetWorldMatrix(renderer->GetWorldMatrix().m_Data);
            renderer->Render(0, *channels);
        }
    }
    // Culling appends to this list, so it is emptied here, or the next frame would draw these
    // patches again.
    list.Resize(0);
}

// The drawn patches of the last frame as one mesh: their vertices and their strips as triangles.
Mesh* GatherVisiblePatches(TerrainRenderer& renderer, Heightmap& heightmap)
{
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<SInt32> triangles;
    // A patch has 17 x 17 = 289 vertices of 8 floats each: position at 0, normal at 3, texture
    // coordinate at 6. That makes the stride of 32 bytes passed below.
    std::vector<float> vertex(289 * 8);
    for (const TerrainPatchNode& node : renderer.GetNodes())
    {
        // The tree also holds nodes that were not drawn themselves; taking those would add
        // triangles that the terrain frame never had.
        if (node.mode != TerrainPatchNode::kDrawn)
            continue;
        heightmap.FillPatchVertices(&vertex[0], 32, &vertex[3], 32, &vertex[6], 32, node.x, node.y, node.level, &renderer);
        // Strip indices count from 0 within a patch, so they are moved by the number of vertices
        // already gathered: the second patch starts at 289, the third at 578.
        const SInt32 base = SInt32(positions.size());
        for (int v = 0; v < 289; ++v)
        {
            positions.emplace_back(vertex[8 * v], vertex[8 * v + 1], vertex[8 * v + 2]);
            normals.emplace_back(vertex[8 * v + 3], vertex[8 * v + 4], vertex[8 * v + 5]);
            uvs.emplace_back(vertex[8 * v + 6], vertex[8 * v + 7]);
        }
        int count = 0;
        // The pattern depends on the node's edge mask, so the baseline gets the same seam
        // triangles as the terrain.
        const uint16_t* strip = GetPatchIndexPattern(node.edgeMask, count);
        // The list is sized from the strip's triangle count, three indices for each, before the
        // conversion writes into it.
        std::vector<uint32_t> list(size_t(CountTrianglesInStripUInt16(strip, count)) * 3);
        StripToTrianglesUInt16ToUInt32(strip, count, list.data());
        for (uint32_t index : list)
            triangles.push_back(base + SInt32(index));
    }
    auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    mesh->SetVertices(positions.data(), UInt32(positions.size()));
    mesh->SetNormals(normals.data(), UInt32(normals.size()));
    mesh->SetUVChannel(0, uvs.data(), UInt32(uvs.size()));
    mesh->SetIndicesFromScript(triangles.data(), UInt32(triangles.size()), 0, kTopologyTriangles);
    return mesh;
}

// Builds the world on the first call and returns the same one afterwards. The order matters:
// context, device, back buffer, class registration, managers, camera, terrain, and at last one
// culled and drawn frame from which the baseline mesh is taken.
World& GetWorld()
{
    static World* world = [] {
        // The last argument 0 keeps a value that is already in the environment. Both variables
        // have to be in place before the context is created.
        setenv("EGL_PLATFORM", "surfaceless", 0);
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
        auto* w = new World;
        w->context = std::make_unique<HeadlessGLContext>(3);
        if (!w->context->Valid())
        {
            std::fprintf(stderr, "no GL context: %s\n", w->context->Error().c_str());
            return w;
        }
        w->device = CreateGfxDeviceGLES30();
        SetGfxDevice(w->device);
        w->back = std::make_unique<HeadlessBackBuffer>(kWidth, kHeight);
        // The device does not own a window here, so the headless buffer's colour and depth
        // renderbuffers are wrapped as surfaces and set as its back buffer.
        const RenderSurfaceHandle color = CreateExternalColorSurfaceGLES3(
            RenderSurfaceHandle(), 0, w->back->ColorRenderbuffer(), kWidth, kHeight, true, 1, true);
        const RenderSurfaceHandle depth = CreateExternalDepthSurfaceGLES3(
            RenderSurfaceHandle(), 0, w->back->DepthStencilRenderbuffer(), kWidth, kHeight, true, 1, true);
        SetExternalRenderTargetGLES3(color, depth, w->back->Framebuffer());
        SetBackBufferSurfacesGLES3(color, depth);

        RegisterRenderTextureClass();
        RegisterShaderClasses();
        RegisterMaterialClass();
        RegisterTextureClasses();
        RegisterCameraClass();
        RegisterLightClass();
        RegisterTerrainClasses();
        Mesh::RegisterClassCallbacks();
        GameObjectTesting::EnsureEngineInitialized();
        // Runs after the registrations above and before the first Produce call below, which needs
        // its class to be initialized.
        Object::InitializeAllClasses();
        Camera::InitializeClass();
        GetMessageHandler()->Initialize();
        Lumacrest::InitShaderSystem();
        InstallRenderManager();
        CreateCullingScene();
        CreateRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, float(kWidth), float(kHeight)));
        // Terrain code now takes its frame number from g_Frame.
        SetTerrainFrameCountSource(&BenchmarkFrame);
        w->device->SetViewport(0, 0, kWidth, kHeight);

        Corva::GameObject& cameraObject = GameObjectTesting::MakeGameObject("camera", false);
        w->camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        w->camera->ResetToDefaults();
        cameraObject.AddComponentInternal(*w->camera);
        w->camera->SetFov(60.0f);
        w->camera->SetNear(0.3f);
        // The far corners of the terrain are about 650 units from the camera, so the far plane
        // cuts nothing off.
        w->camera->SetFar(2000.0f);
        // The terrain spans 0 to 512 in x and z, so the camera stands at the middle of its width,
        // 60 units outside the edge at z = 0, and is pitched by 35 degrees.
        GameObjectTesting::TransformOf(cameraObject).SetLocalPosition(Vector3f(256, 180, -60));
        GameObjectTesting::TransformOf(cameraObject).SetLocalEulerAngles(Vector3f(35, 0, 0));
        cameraObject.Activate();
        GetRenderManager().SetCurrentCameraID(w->camera->GetInstanceID());

        w->data = static_cast<TerrainData*>(Object::Produce(TerrainData::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        Heightmap& heightmap = w->data->GetHeightmap();
        // 513 samples give 512 steps. With 16 steps to a patch that is 32 x 32 patches at level 0,
        // and five halvings bring 32 down to the single root.
        heightmap.SetResolution(513, 513, 5, Vector3f(1, 60, 1));
        for (int x = 0; x < 513; ++x)
            for (int z = 0; z < 513; ++z)
                heightmap.GetHeights()[size_t(z + x * 513)] = SInt16(
                    8000 + 6000 * std::sin(x * 0.031) * std::cos(z * 0.027) + 1500 * std::sin(x * 0.21 + z * 0.17));
        // Level selection and culling use errors and bounds derived from the heights, so these are
        // recomputed once the heights are written.
        heightmap.RecomputePatchErrorsAndBounds();
        SplatPrototype layer;
        layer.texture = PPtr<Texture2D>(FlatTexture(64, 120, 160, 80)->GetInstanceID());
        w->data->GetSplatDatabase().GetSplatPrototypes().push_back(layer);
        w->data->GetSplatDatabase().SetAlphamapResolution(128);
        w->data->GetSplatDatabase().SetBaseMapResolution(128);
        // Called after the layers and resolutions are set, so that it works on the finished data.
        w->data->OnAfterLoad(0);

        Corva::GameObject& terrainObject = GameObjectTesting::MakeGameObject("terrain", false);
        terrainObject.Activate();
        TerrainInstanceSettings settings;
        // Only the heightmap is drawn, with no trees or details, so both benchmarks compare ground
        // patches alone.
        settings.drawFlags = TerrainInstance::kDrawHeightmap;
        w->terrain = std::make_unique<TerrainInstance>(&terrainObject, PPtr<TerrainData>(w->data->GetInstanceID()),
                                                       settings);
        GetITerrainManager()->AddTerrainAndSetActive(w->terrain.get());

        // One frame makes the renderers and fills the patches; the baseline mesh is its patches.
        g_Frame = 1;
        // The camera's terrain renderer is made during this cull, so cameraRenderers[0] must not
        // be read before it.
        GetITerrainManager()->CullAllTerrains(~0);
        DrawQueued(w->camera->GetIntermediateRenderers());
        glFinish();
        TerrainRenderer& renderer = *w->terrain->cameraRenderers[0].terrain;
        // The nodes still carry the modes and edge masks of the frame just drawn, which is what
        // the gathering reads.
        w->plain = GatherVisiblePatches(renderer, heightmap);
        int passes = 0;
        SplatMaterials probe(PPtr<TerrainData>(w->data->GetInstanceID()));
        w->plainMaterial = probe.GetSplatMaterials(nullptr, passes)[0];
        // Kept for the baseline: the probe's cleanup would destroy it.
        w->plainMaterial = Corva::Material::CreateMaterial(*w->plainMaterial, 0);
        // Set last, so a world that reports ready has its terrain, baseline mesh and material.
        w->ready = true;
        return w;
    }();
    return *world;
}

// Times one whole terrain frame, from culling to the finished image.
void TerrainFrame(benchmark::State& state)
{
    World& w = GetWorld();
    if (!w.ready)
    {
        state.SkipWithError("no GL context");
        return;
    }
    int drawn = 0;
    for (auto _ : state)
    {
        // A new number each time, so the terrain sees a new frame and not a repeat of the last
        // one.
        ++g_Frame;
        GetITerrainManager()->CullAllTerrains(~0);
        // Counted before DrawQueued, which leaves the list empty.
        drawn = int(w.camera->GetIntermediateRenderers().GetRendererCount());
        DrawQueued(w.camera->GetIntermediateRenderers());
        // GL may return before the drawing is done; waiting here puts the rendering itself into
        // the measured time.
        glFinish();
    }
    state.counters["patches"] = drawn;
}
BENCHMARK(TerrainFrame)->Unit(benchmark::kMillisecond);

// The baseline draws a mesh gathered once, so its time holds neither culling nor level selection.
void PlainMeshFrame(benchmark::State& state)
{
    World& w = GetWorld();
    if (!w.ready)
    {
        state.SkipWithError("no GL context");
        return;
    }
    Matrix4x4f identity;
    identity.SetIdentity();
    for (auto _ : state)
    {
        // Set again in each iteration, so the cost of the pass is part of the baseline frame as it
        // is of the terrain's.
        const ShaderChannelBindings* channels = w.plainMaterial->SetPass(0, 0);
        GetGfxDevice().SetWorldMatrix(identity.m_Data);
        if (channels)
            DrawUtil::DrawMeshRaw(*channels, *w.plain, 0);
        glFinish();
    }
    state.counters["vertices"] = double(w.plain->GetVertexCount());
}
BENCHMARK(PlainMeshFrame)->Unit(benchmark::kMillisecond);

void LODAndSeams(benchmark::State& state)
{
    World& w = GetWorld();
    if (!w.ready)
    {
        state.SkipWithError("no GL context");
        return;
    }
    // The frame run in GetWorld has already created this renderer, so the benchmark does not
    // depend on TerrainFrame having run first.
    TerrainRenderer& renderer = *w.terrain->cameraRenderers[0].terrain;
    for (auto _ : state)
    {
        renderer.ComputeLODParameters(w.camera, 0, 5.0f, 1000.0f);
        // Works on the levels just selected, so it has to follow the selection, and each iteration
        // repeats both.
        renderer.EnforceNeighborLOD();
        benchmark::DoNotOptimize(renderer.GetRoot().mode);
    }
}
BENCHMARK(LODAndSeams)->Unit(benchmark::kMicrosecond);

void FillPatchVertices(benchmark::State& state)
{
    World& w = GetWorld();
    if (!w.ready)
    {
        state.SkipWithError("no GL context");
        return;
    }
    TerrainRenderer& renderer = *w.terrain->cameraRenderers[0].terrain;
    Heightmap& heightmap = w.data->GetHeightmap();
    std::vector<float> vertex(289 * 8);
    int patch = 0;
    for (auto _ : state)
    {
        // Walks the 32 x 32 patches of level 0 so that no single patch is measured over and over:
        // patch 33 is (1, 1), and patch 1024 is back at (0, 0).
        heightmap.FillPatchVertices(&vertex[0], 32, &vertex[3], 32, &vertex[6], 32, patch % 32, (patch / 32) % 32, 0,
                                    &renderer);
        ++patch;
        benchmark::DoNotOptimize(vertex.data());
    }
}
BENCHMARK(FillPatchVertices)->Unit(benchmark::kMicrosecond);

void Basemap(benchmark::State& state)
{
    World& w = GetWorld();
    if (!w.ready)
    {
        state.SkipWithError("no GL context");
        return;
    }
    // The library can call this function several times with different iteration counts. The static
    // keeps the four-layer terrain from being built again, and building it stays outside the timed
    // loop.
    static TerrainData* data = [&] {
        auto* terrain =
            static_cast<TerrainData*>(Object::Produce(TerrainData::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        terrain->GetHeightmap().SetResolution(513, 513, 5, Vector3f(1, 60, 1));
        SplatDatabase& splats = terrain->GetSplatDatabase();
        for (int i = 0; i < 4; ++i)
        {
            SplatPrototype layer;
            // Red starts at 0, 40, 80 and 120, which leaves room for the variation FlatTexture
            // adds.
            layer.texture = PPtr<Texture2D>(FlatTexture(512, UInt8(40 * i), 100, 200)->GetInstanceID());
            // The tile widths are 40, 50, 60 and 70, so the layers do not repeat in step with each
            // other.
            layer.tileSize = Vector2f(40.0f + 10.0f * i, 40.0f);
            splats.GetSplatPrototypes().push_back(layer);
        }
        splats.SetAlphamapResolution(512);
        splats.SetBaseMapResolution(512);
        // Comes after the prototypes and both resolutions, which the recalculation below depends
        // on.
        terrain->OnAfterLoad(0);
        return terrain;
    }();
    for (auto _ : state)
        data->GetSplatDatabase().RecalculateBasemap(0);
}
BENCHMARK(Basemap)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
