// Two comparisons in one run on the ES 2.0 device over headless Mesa (llvmpipe):
// - CullShadowCasters of a directional light over 10,000 renderers against the culling scene's
//   frustum cull (CullSceneFrustum) of the same renderers for the camera; goal: under 0.3 ms.
// - RenderShadowMap of a directional light over 500 mesh-renderer casters against drawing the same
//   casters with the same caster pass through the batch renderer into a plain colour target of
//   the map's size; goal: within 1.5 times the plain draws. Both wait for the GPU (glFinish).
// Run build/Runtime/Camera/Shadows/Benchmarks/ShadowBenchmark (pin to one core with taskset).

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdarg>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Culling/CullingRoutines.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/ShadowCullData.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Camera/Shadows/ShadowCasterCulling.h"
#include "Runtime/Camera/Shadows/ShadowMap.h"
#include "Runtime/Camera/Shadows/ShadowRenderContext.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GLES20/Tests/HeadlessBackBufferGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

namespace
{
// Make installs this as the console output hook, so engine log text does not mix with the
// benchmark results.
int Quiet(int, const char*, va_list) { return 0; }

// The least a caster pass can do: one matrix transform per vertex and a constant colour. The
// LightMode tag marks the pass as the shadow caster, and Cull Off keeps the quads visible
// whichever side faces the light or the plain view.
const char* kCasterShader = R"(Shader "Bench/ShadowCaster" {
    SubShader { Pass { Name "CASTER" Tags { "LightMode"="ShadowCaster" } ZWrite On ZTest LEqual Cull Off
        Program "vp" { SubProgram "gles " { Bind "vertex" Vertex "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0); }
#endif
" } } } } })";

// The rotation of angle degrees about a unit axis.
Quaternionf AxisAngle(const Vector3f& axis, float degrees)
{
    // A quaternion holds half the angle, hence 360 and not 180 in the divisor: 90 degrees gives
    // half = 0.785, and both s and the cosine are 0.707. The axis must have unit length, or the
    // result is not a unit quaternion.
    const float half = degrees * 3.14159265f / 360.0f;
    const float s = std::sin(half);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
}

// A renderer that is only a box, for the culling comparison.
class BoxRenderer : public BaseRenderer
{
public:
    explicit BoxRenderer(const AABB& box) : BaseRenderer(1)
    {
        // World and local box can be the same because the world matrix is the identity.
        m_WorldAABB = box;
        m_LocalAABB = box;
        m_WorldMatrix.SetIdentity();
        // Marks the values above as current. RefreshTransformInfo is empty here, so nothing could
        // compute them later.
        m_TransformDirty = m_BoundsDirty = false;
    }
    void Render(int, const ShaderChannelBindings&) override {}
    void RefreshTransformInfo() override {}
    // The all-ones culling mask in Setup includes this layer.
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Corva::Material> GetMaterial(int) const override { return PPtr<Corva::Material>(); }
};

// Fills in by hand what a camera component would supply. The clip distances and field of view
// appear both as fields and in SetPerspective, and the aspect of 2 is the 200 x 100 viewport, so a
// change to one needs the same change to the other.
ShadowCullCameraInput CameraAt(const Vector3f& eye, const Quaternionf& rotation)
{
    ShadowCullCameraInput c;
    c.pixelViewport = Rectf(0, 0, 200, 100);
    c.nearClip = 0.3f;
    c.farClip = 200.0f;
    c.fieldOfView = 60.0f;
    c.position = eye;
    c.cameraToWorld.SetTR(eye, rotation);
    // The camera looks down its own negative z axis, so forward is the negated z column.
    c.forward = -c.cameraToWorld.GetAxisZ();
    InvertMatrix4x4Full(c.cameraToWorld.m_Data, c.worldToCamera.m_Data);
    c.projection.SetPerspective(60.0f, 2.0f, 0.3f, 200.0f);
    // Projection times view: a world point goes through worldToCamera first, then the projection.
    // The inverse above must therefore be ready.
    MultiplyMatrices4x4(&c.projection, &c.worldToCamera, &c.worldToClip);
    return c;
}

// Owns the arrays that culling parameters and output only point into. Entry i of bounds belongs to
// entry i of nodes. After Link, neither vector may grow and the struct may not be copied or moved
// away, or the stored pointers go stale.
struct NodeLists
{
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    std::vector<int32_t> indices[kCullingListCount];
    CullingOutput output;

    void Link(SceneCullingParameters& params)
    {
        params.nodeLists[kDynamicSceneNodes].nodes = nodes.data();
        params.nodeLists[kDynamicSceneNodes].bounds = bounds.data();
        params.nodeLists[kDynamicSceneNodes].count = (int)nodes.size();
        for (int l = 0; l < kCullingListCount; ++l)
        {
            // Each list has room for every node, so a cull that keeps them all still fits. The
            // extra entry means that data() points at real storage even with no nodes.
            indices[l].assign(nodes.size() + 1, 0);
            output.visible[l].indices = indices[l].data();
        }
    }
};

// The fixture shared by the four benchmarks, built once by Make. The smart pointers own the GL
// objects and the boxes; device, light, caster, renderers and plainTarget are plain pointers that
// World does not delete.
struct World
{
    // Members are destroyed in reverse order of declaration, so the handover and the back buffer
    // go while the GL context still exists. Keep this order.
    std::unique_ptr<HeadlessGLContext> context;
    std::unique_ptr<HeadlessBackBuffer> backBuffer;
    std::unique_ptr<HeadlessBackBufferGLES20> handover;
    GfxDeviceGLES20* device = nullptr;
    std::string error;

    QualitySetting quality;
    Light* light = nullptr;
    ShadowCullCameraInput camera;

    // Culling: 10,000 boxes around the camera.
    std::vector<std::unique_ptr<BoxRenderer>> boxes;
    SceneCullingParameters cullParams;
    ShadowCullData cullData;
    NodeLists cullLists;

    // Drawing: 500 quads of one mesh on a 25 x 20 grid under the camera.
    Corva::Material* caster = nullptr;
    std::vector<MeshRenderer*> renderers;
    SceneCullingParameters drawParams;
    NodeLists drawLists;
    ShadowRenderContext shadowContext;
    RenderTexture* plainTarget = nullptr;

    // Returns false so that a setup step can fail in one statement. A non-empty error is what
    // makes the benchmarks skip.
    bool Fail(const std::string& why)
    {
        error = why;
        return false;
    }

    // The order matters: a GL context first, then the GL functions, the device and its back
    // buffer, then class registration, and only then the engine objects and scenes that need them
    // all.
    bool Make()
    {
        SetConsoleOutputHook(Quiet);
        InstallBuiltinShaderParamNames();
        context = std::make_unique<HeadlessGLContext>(2);
        if (!context->Valid())
            return Fail(context->Error());
        // The result is null on success and otherwise the reason for the failure.
        if (const char* failure = LoadGLFunctions())
            return Fail(failure);
        LoadGLExtensionEntryPoints();
        device = CreateGfxDeviceGLES20();
        SetGfxDevice(device);
        backBuffer = std::make_unique<HeadlessBackBuffer>(64, 64);
        if (!backBuffer->Valid())
            return Fail("the back buffer is incomplete");
        handover = std::make_unique<HeadlessBackBufferGLES20>(*backBuffer);
        handover->BeginFrame();
        // The back buffer surfaces are handed over before BeginFrame, so the device starts its
        // frame with a target to draw to.
        device->SetBackBufferColorSurface(RenderSurfaceHandle(handover->Color()));
        device->SetBackBufferDepthSurface(RenderSurfaceHandle(handover->Depth()));
        device->BeginFrame();
        // Cleared whatever the driver reports, so the shadow map path timed here does not depend
        // on that capability.
        GetGraphicsCaps().hasNativeShadowMap = false;

        // Classes have to be registered before Object::Produce can create their instances further
        // down.
        RegisterLightClass();
        RegisterTextureClasses();
        RegisterRenderTextureClass();
        RegisterMaterialClass();
        MeshRendererTesting::EnsureEngineInitialized();
        ShaderTesting::EnsureShaderClassesRegistered();
        Light::InitializeClass();
        GetMessageHandler()->Initialize();
        CreateRenderBufferManager();

        quality.shadowDistance = 100.0f;
        // Not 1, so FitDirectionalCascade takes the tight hull fit and not the stable sphere fit.
        // With a single cascade the whole shadow range goes into one map.
        quality.shadowProjection = 0;
        quality.shadowCascades = 1;
        quality.shadowResolution = 3;
        // A directional light slanting down, a camera looking down at 45 degrees.
        Corva::GameObject& lightObject = GameObjectTesting::MakeGameObject("light");
        // The light shines along its z axis, which 70 degrees about x turns to about (0, -0.94,
        // 0.34).
        GameObjectTesting::TransformOf(lightObject).SetLocalRotation(AxisAngle(Vector3f(1, 0, 0), 70.0f));
        light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        light->ResetToDefaults();
        light->SetType(kLightDirectional);
        lightObject.AddComponentInternal(*light);
        light->OnAfterLoad(0);
        light->GetShadows().m_Type = 1;
        // Turning -45 degrees about x makes forward (0, -0.71, -0.71), so the central ray from (0,
        // 30, 30) meets the ground at the origin, in the middle of the caster grid.
        camera = CameraAt(Vector3f(0, 30, 30), AxisAngle(Vector3f(1, 0, 0), -45.0f));

        // Both scenes call Setup, which reads camera and quality, so those must be filled in by
        // now.
        MakeCullingScene();
        return MakeDrawingScene();
    }

    // Prepares one scene for both kinds of culling: the camera's frustum planes go into params,
    // and the shadow culling data is derived from the same camera. Call it after the node lists
    // are complete, because Link stores their addresses and count.
    void Setup(SceneCullingParameters& params, NodeLists& lists, ShadowCullData& data)
    {
        params = SceneCullingParameters();
        params.worldToClipMatrix = camera.worldToClip;
        ExtractFrustumPlanes(camera.worldToClip, params.cullingPlanes);
        params.planeCount = 6;
        params.cullingMask = ~0u;
        params.cameraPosition = camera.position;
        // Has to follow the reset of params above, which would wipe the links, and precede
        // SetupShadowCullData, which is given params.
        lists.Link(params);
        SetupShadowCullData(camera, quality, camera.position, ShadowReplacementShader{}, &params, data);
    }

    void MakeCullingScene()
    {
        // The fixed seed repeats the same boxes on each run of a build, so timings and kept counts
        // can be compared.
        std::mt19937 random(212);
        // The boxes spread 150 units to each side, much wider than a 60 degree view covers, so the
        // cull has nodes to reject as well as nodes to keep.
        std::uniform_real_distribution<float> xz(-150.0f, 150.0f), y(0.0f, 20.0f), extent(0.2f, 2.0f);
        for (int i = 0; i < 10000; ++i)
        {
            const AABB box(Vector3f(xz(random), y(random), xz(random)),
                           Vector3f(extent(random), extent(random), extent(random)));
            // The vector holds pointers, so the renderer addresses put in the nodes stay valid
            // while it grows.
            boxes.push_back(std::make_unique<BoxRenderer>(box));
            SceneNode node;
            node.renderer = boxes.back().get();
            cullLists.nodes.push_back(node);
            cullLists.bounds.push_back(box);
        }
        Setup(cullParams, cullLists, cullData);
    }

    bool MakeDrawingScene()
    {
        auto* shader = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
        if (!shader->SetScriptText(kCasterShader, true))
            return Fail("the caster shader does not run here");
        caster = Corva::Material::CreateMaterial(*shader, 0);
        Mesh& mesh = MeshRendererTesting::NewMesh("caster");
        // A 0.8 unit square, smaller than the grid step of 1, so neighbours leave gaps.
        MeshRendererTesting::AppendQuad(mesh, -0.4f, -0.4f, 0.4f, 0.4f, ColorRGBA32(255, 255, 255, 255));
        for (int i = 0; i < 500; ++i)
        {
            Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("caster");
            Transform& transform = GameObjectTesting::TransformOf(gameObject);
            // Columns run over x from -12 to 12, rows over z from -10 to 9, and heights cycle
            // through 1, 2 and 3. For i = 52 the column is 2, the row 2 and the height step 1,
            // which gives (-10, 2, -8).
            transform.SetLocalPosition(Vector3f(-12.0f + (i % 25), 1.0f + (i % 3), -10.0f + (i / 25)));
            // The quad is built in the xy plane; a quarter turn about x lays it flat, so a view
            // from above sees its full area.
            transform.SetLocalRotation(AxisAngle(Vector3f(1, 0, 0), 90.0f));
            MeshRendererTesting::AddFilter(gameObject, &mesh);
            MeshRenderer& renderer = MeshRendererTesting::AddRenderer(gameObject);
            renderer.SetMaterialCount(1);
            renderer.SetMaterialEntry(PPtr<Corva::Material>(caster), 0);
            renderers.push_back(&renderer);
            SceneNode node;
            node.renderer = &renderer;
            drawLists.nodes.push_back(node);
            AABB box;
            // Read only after position, rotation and mesh are set, since the world box depends on
            // them.
            renderer.GetWorldAABB(box);
            drawLists.bounds.push_back(box);
        }
        // Fills the cull data inside shadowContext, which RenderShadowMap uses later. Camera and
        // quality below must be the ones used here.
        Setup(drawParams, drawLists, shadowContext.cullData);
        shadowContext.camera = camera;
        shadowContext.quality = &quality;

        plainTarget = static_cast<RenderTexture*>(
            Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
        plainTarget->ResetToDefaults();
        plainTarget->SetWidth(1024);
        plainTarget->SetHeight(1024);
        plainTarget->SetColorFormat(0);
        plainTarget->SetDepthFormat(1);
        plainTarget->OnAfterLoad(4);
        if (!plainTarget->Create())
            return Fail("the plain target cannot be made");
        return true;
    }
};

// The static flag runs Make on the first call alone, after world itself is constructed. Each
// benchmark calls this before its timing loop, so setup is not timed, and a failed setup is not
// retried: its error makes each benchmark skip.
World& GetWorld()
{
    static World world;
    static const bool made = world.Make();
    (void)made;
    return world;
}

void BM_CameraFrustumCull(benchmark::State& state)
{
    World& world = GetWorld();
    if (!world.error.empty())
        return state.SkipWithError(world.error.c_str());
    int kept = 0;
    for (auto _ : state)
    {
        // A fresh copy per iteration leaves the shared parameters as Setup made them. The copy is
        // part of the measured time.
        SceneCullingParameters params = world.cullParams;
        CullSceneFrustum(params, world.cullLists.output);
        // Only the dynamic list was given nodes, so its size is the whole result.
        kept = world.cullLists.output.visible[kDynamicSceneNodes].size;
        // Makes the compiler treat the written index lists as used, so the work cannot be
        // optimised away.
        benchmark::ClobberMemory();
    }
    state.counters["kept"] = kept;
}

void BM_CullShadowCasters(benchmark::State& state)
{
    World& world = GetWorld();
    if (!world.error.empty())
        return state.SkipWithError(world.error.c_str());
    int kept = 0;
    for (auto _ : state)
    {
        // Writes into the same output lists as the camera cull. That is fine because each
        // benchmark reads its count right after its own call.
        CullShadowCasters(*world.light, world.cullData, false, world.cullLists.output);
        kept = world.cullLists.output.visible[kDynamicSceneNodes].size;
        benchmark::ClobberMemory();
    }
    state.counters["kept"] = kept;
}

// The same casters, their caster pass set once, drawn through the batch renderer.
void BM_PlainCasterDraws(benchmark::State& state)
{
    World& world = GetWorld();
    if (!world.error.empty())
        return state.SkipWithError(world.error.c_str());
    const float white[4] = {1, 1, 1, 1};
    Matrix4x4f projection;
    // Forty units across, which holds the grid with its reach of about 12.4 on each side.
    projection.SetOrtho(-20, 20, -20, 20, 0.1f, 100);
    Matrix4x4f view;
    // A view from straight above: a world point (x, y, z) becomes (x, -z, y - 50). The caster at
    // (-10, 2, -8) lands at (-10, 8, -48), within the 0.1 to 100 depth range.
    view.SetTR(Vector3f(0, 0, -50), AxisAngle(Vector3f(1, 0, 0), 90.0f));
    for (auto _ : state)
    {
        // Target, clear and matrices are set in each iteration, so this side also pays for
        // starting a pass and not just for the draws.
        RenderTexture::SetActive(world.plainTarget);
        world.device->Clear(kGfxClearAll, white, 1.0f, 0);
        world.device->SetProjectionMatrix(projection);
        world.device->SetViewMatrix(view.m_Data);
        BatchRendererRoutines routines;
        routines.meshes = &MeshRenderer::RenderBatch;
        routines.setupObjectMatrix = &SetupObjectMatrix;
        BatchRenderer batch(routines);
        // The channel bindings of this one pass serve all the casters, as they share the material.
        const ShaderChannelBindings* channels = world.caster->SetShadowCasterPass(0);
        for (MeshRenderer* renderer : world.renderers)
            batch.Add(*renderer, 0, channels, renderer->GetWorldMatrix(), renderer->GetTransformType());
        // Add may leave draws pending; Flush issues them, so it must come before glFinish.
        batch.Flush();
        // Blocks until the commands have completed. Without it the loop would time little more
        // than their submission.
        glFinish();
    }
}

void BM_RenderShadowMap(benchmark::State& state)
{
    World& world = GetWorld();
    if (!world.error.empty())
        return state.SkipWithError(world.error.c_str());
    ActiveLight active;
    active.light = world.light;
    // A thin slab at ground level, 60 units wide, below the casters at heights 1 to 3.
    const MinMaxAABB receivers(Vector3f(-30, -0.1f, -30), Vector3f(30, 0.1f, 30));
    int size = 0;
    // The counter keeps running over the iterations, so its start value is subtracted below.
    const int castersBefore = world.device->GetFrameStats().GetDrawStats().shadowCasters;
    for (auto _ : state)
    {
        // Room for four cascades, although quality asks for one.
        Matrix4x4f worldToShadow[4];
        RenderTexture* map = RenderShadowMap(world.shadowContext, active, receivers, worldToShadow);
        if (map == nullptr)
            return state.SkipWithError("no shadow map");
        size = map->GetWidth();
        glFinish();
        // Goes back to the pool so that the next iteration can reuse it; otherwise each one would
        // hold on to another texture. The width is read before this.
        GetRenderBufferManager().ReleaseTempBuffer(map);
    }
    state.counters["size"] = size;
    // Averaged over iterations: 50,000 casters counted in 100 iterations are reported as 500.
    state.counters["casters"] = benchmark::Counter(
        world.device->GetFrameStats().GetDrawStats().shadowCasters - castersBefore, benchmark::Counter::kAvgIterations);
}

// Results are in microseconds, so the 0.3 ms goal reads as 300.
BENCHMARK(BM_CameraFrustumCull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CullShadowCasters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCasterDraws)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderShadowMap)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
