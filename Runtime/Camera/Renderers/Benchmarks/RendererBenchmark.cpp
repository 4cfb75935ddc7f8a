// Drawing and skinning figures on the ES 3.0 device over a headless Mesa context, each against a
// baseline measured in the same run:
// - 1,000 cubes of 24 vertices (positions, normals, texture coordinates) drawn through
//   MeshRenderer::RenderBatch with dynamic batching on, against the same frame with it off;
// - TransformVerticesForBatching on the cube layout, against its general per-channel routine;
// - one 10,000-vertex, 4-bone mesh with normals and tangents skinned a frame (the deformation
//   alone, and the renderer's whole preparation), against a plain reference loop;
// - the per-frame pass over 16 such renderers with the job scheduler's workers and with none.
// Frames that draw end with glFinish so the rasteriser's work is inside the timing.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdarg>
#include <memory>
#include <random>
#include <vector>

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Camera/Renderers/SkinningDeform.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/Kernels/BatchingDispatch.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"

namespace
{
constexpr int kCubes = 1000;
constexpr int kSkinVertices = 10000;
constexpr int kSkinBones = 32;
constexpr int kPassRenderers = 16;

int Quiet(int, const char*, va_list) { return 0; }

ShaderChannelBindings CubeChannels()
{
    // The three channels are the ones FillCube fills; a channel added to one has to be added to
    // the other.
    ShaderChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, 1);
    bindings.Bind(kShaderChannelNormal, 2);
    bindings.Bind(kShaderChannelTexCoord0, 3);
    return bindings;
}

// A unit cube: four vertices a face with the face's normal and corner texture coordinates.
void FillCube(Mesh& mesh)
{
    // Each pass of the two loops makes one face: axis is the direction it looks along, u and v are
    // the two axes it spans. For axis 0 and side -0.5, u is y and v is z, and the corners run
    // (-,-), (+,-), (+,+), (-,+) in those two. Corners are not shared between faces because their
    // normals differ, hence 24 vertices and 36 indices.
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<SInt32> indices;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f})
        {
            // The number of vertices so far is the index of this face's first one. The third face
            // starts at 8 and adds the triangles 8, 9, 10 and 8, 10, 11.
            const int first = int(positions.size());
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (int corner = 0; corner < 4; ++corner)
            {
                Vector3f p(0, 0, 0), n(0, 0, 0);
                p[axis] = side;
                p[u] = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
                p[v] = corner >= 2 ? 0.5f : -0.5f;
                // Side is half a unit, so doubling it gives a normal of length 1 pointing out of
                // the cube.
                n[axis] = side * 2;
                positions.push_back(p);
                normals.push_back(n);
                uvs.push_back(Vector2f(p[u] + 0.5f, p[v] + 0.5f));
            }
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    mesh.SetVertices(positions.data(), UInt32(positions.size()));
    mesh.SetNormals(normals.data(), UInt32(normals.size()));
    mesh.SetUVChannel(0, uvs.data(), UInt32(uvs.size()));
    mesh.SetSubMeshCount(1);
    mesh.SetIndicesFromScript(indices.data(), UInt32(indices.size()), 0, kTopologyTriangles);
}

// The skinned mesh: random positions, unit normals and tangents, four random influences.
void FillSkinnedMesh(Mesh& mesh, unsigned seed)
{
    // The fixed seed gives the same mesh on every run of the same build, which keeps timings
    // comparable.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f), weight(0.05f, 1.0f);
    std::uniform_int_distribution<int> bone(0, kSkinBones - 1);
    std::vector<Vector3f> positions, normals;
    std::vector<Vector4f> tangents;
    std::vector<BoneInfluence> skin(kSkinVertices);
    std::vector<SInt32> indices;
    for (int i = 0; i < kSkinVertices; ++i)
    {
        positions.push_back(Vector3f(value(random), value(random), value(random)));
        // The constant z of 2 keeps the vector well away from zero length, so normalizing it
        // cannot divide by zero.
        normals.push_back(Normalize(Vector3f(value(random), value(random), 2)));
        tangents.push_back(Vector4f(1, 0, 0, 1));
        // Weights are drawn at random and then divided by their sum, so the four add up to 1. The
        // lower bound of 0.05 keeps the sum at 0.2 or more. The same bone may be drawn twice for
        // one vertex.
        float sum = 0;
        for (int k = 0; k < 4; ++k)
        {
            skin[size_t(i)].weight[k] = weight(random);
            sum += skin[size_t(i)].weight[k];
            skin[size_t(i)].boneIndex[k] = bone(random);
        }
        for (float& w : skin[size_t(i)].weight)
            w /= sum;
    }
    // Takes the vertices three at a time without sharing. 10,000 is not a multiple of 3, so this
    // gives 3,333 triangles, the last one 9996, 9997, 9998; vertex 9999 is in no triangle but is
    // still among the vertices to skin.
    for (int i = 0; i + 2 < kSkinVertices; i += 3)
        indices.insert(indices.end(), {i, i + 1, i + 2});
    mesh.SetVertices(positions.data(), kSkinVertices);
    mesh.SetNormals(normals.data(), kSkinVertices);
    mesh.SetTangents(tangents.data(), kSkinVertices);
    mesh.SetSubMeshCount(1);
    mesh.SetIndicesFromScript(indices.data(), UInt32(indices.size()), 0, kTopologyTriangles);
    mesh.SetBoneWeights(skin.data(), kSkinVertices);
    // One bind pose for every bone an influence can name. Identity poses mean the mesh's vertices
    // count as already being in each bone's own space.
    std::vector<Matrix4x4f> poses;
    poses.resize(kSkinBones);
    for (Matrix4x4f& pose : poses)
        pose.SetIdentity();
    mesh.SetBindposes(poses.data(), kSkinBones);
}

// The device, cubes and skinned renderers that the drawing and skinning benchmarks share. The
// constructor can stop early, so ok has to be tested before anything else is used: without a
// context the device is null and the lists are empty.
struct Scene
{
    std::unique_ptr<HeadlessGLContext> context;
    std::unique_ptr<HeadlessBackBuffer> backBuffer;
    GfxDevice* device = nullptr;
    BuildSettings* buildSettings = nullptr;
    std::vector<BatchEntry> cubes;
    std::vector<SkinnedMeshRenderer*> skinned;
    std::vector<Corva::GameObject*> bones;
    bool ok = false;

    // The steps depend on each other: GL entry points are loaded once there is a context, the
    // device is created after them, and the back buffer is attached to that device. Only then are
    // game objects made.
    Scene()
    {
        SetConsoleOutputHook(Quiet);
        InstallBuiltinShaderParamNames();
        context = std::make_unique<HeadlessGLContext>(3);
        // A non-null result from the loader counts as failure. Leaving here keeps ok false, and
        // the benchmarks report an error instead of running.
        if (!context->Valid() || LoadGLFunctions() != nullptr)
            return;
        LoadGLExtensionEntryPoints();
        device = CreateGfxDeviceForTest();
        SetGfxDevice(device);
        backBuffer = std::make_unique<HeadlessBackBuffer>(256, 256);
        AttachBackBufferForTest(*device, *backBuffer);
        MeshRendererTesting::EnsureEngineInitialized();
        buildSettings = static_cast<BuildSettings*>(CreateGameManagerFromCode(BuildSettings::ClassID));
        SetGlobalManager(kBuildSettingsSlot, buildSettings);

        // Cubes on a 40 x 25 grid, each in its own mesh and renderer, a tenth of a unit big.
        for (int i = 0; i < kCubes; ++i)
        {
            Mesh& mesh = MeshRendererTesting::NewMesh("cube");
            FillCube(mesh);
            Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("cube");
            MeshRendererTesting::AddFilter(gameObject, &mesh);
            MeshRenderer& renderer = MeshRendererTesting::AddRenderer(gameObject);
            BatchEntry entry;
            // Elements 12 and 13 are the x and y translation. Cube 41 is column 1, row 1 and lands
            // at (-0.925, -0.88); the last, 999, at (0.975, 0.96), so all centres lie within -1 to
            // 1. Steps of 0.05 and 0.08 against sizes of 0.04 and 0.06 leave gaps, so neighbours
            // do not overlap.
            entry.worldMatrix.SetScale(Vector3f(0.04f, 0.06f, 0.04f));
            entry.worldMatrix.m_Data[12] = -0.975f + 0.05f * float(i % 40);
            entry.worldMatrix.m_Data[13] = -0.96f + 0.08f * float(i / 40);
            entry.renderer = &renderer;
            entry.subsetIndex = 0;
            entry.transformType = 2;
            cubes.push_back(entry);
        }

        // Skinned renderers sharing one skeleton of turned and moved bones.
        for (int b = 0; b < kSkinBones; ++b)
        {
            Corva::GameObject& bone = GameObjectTesting::MakeGameObject("bone");
            Transform& transform = GameObjectTesting::TransformOf(bone);
            // Position and rotation both vary with b, so no two bones give the same matrix. The
            // four quaternion components do not have length 1 as written, hence the Normalize.
            transform.SetPosition(Vector3f(0.01f * float(b), -0.02f * float(b), 0.5f));
            transform.SetRotation(Normalize(Quaternionf(0.01f * float(b), 0.2f, 0.1f, 0.95f)));
            bones.push_back(&bone);
        }
        // The order matters: an influence's boneIndex is a position in this list, which has
        // kSkinBones entries like the bind poses.
        dynamic_array<PPtr<Transform>> references(kMemRenderer);
        for (Corva::GameObject* bone : bones)
            references.push_back(PPtr<Transform>(&GameObjectTesting::TransformOf(*bone)));
        for (int r = 0; r < kPassRenderers; ++r)
        {
            Mesh& mesh = MeshRendererTesting::NewMesh("skinned");
            // A different seed for each renderer gives meshes of equal size but different
            // contents.
            FillSkinnedMesh(mesh, unsigned(r + 1));
            Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("skinned");
            SkinnedMeshRenderer& renderer = MeshRendererTesting::AddSkinnedRenderer(gameObject, &mesh);
            renderer.SetQuality(4);
            renderer.SetBones(references);
            skinned.push_back(&renderer);
        }
        // Set last, so true means that every step above was completed.
        ok = true;
    }

    // One whole frame. With draw false everything but the cubes still happens, which is how
    // EmptyFrame measures the cost contained in both cube figures.
    void DrawCubes(bool batched, bool draw = true)
    {
        // Written on every frame because the scene is shared: a benchmark would otherwise run with
        // the setting the previous one left behind.
        buildSettings->enableDynamicBatching = batched;
        BeginBackBufferFrameForTest(*device);
        device->BeginFrame();
        ResetSceneState(*device, 256, 256);
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        // Clearing the statistics each frame makes the counters read after a timing loop describe
        // its last frame alone, not a total over all iterations.
        device->GetFrameStats().ResetDrawStats();
        if (draw)
            MeshRenderer::RenderBatch(cubes.data(), int(cubes.size()), CubeChannels());
        // Ending the frame lets the device reuse the dynamic buffers the frame used.
        device->EndFrame();
        glFinish();
    }
};

// Built on the first call and kept for the rest of the process. Benchmarks call this ahead of
// their timing loop, so the set-up is not part of any figure.
Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void CubesBatched(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ok)
        return state.SkipWithError("no ES 3.0 context");
    for (auto _ : state)
        s.DrawCubes(true);
    // Shows how far batching went: fewer batches than the 1,000 cubes means that cubes were
    // merged.
    state.counters["batches"] = double(s.device->GetFrameStats().GetDrawStats().batches);
    state.SetItemsProcessed(state.iterations() * kCubes);
}

// The frame around the cubes: clear and finish.
void EmptyFrame(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ok)
        return state.SkipWithError("no ES 3.0 context");
    for (auto _ : state)
        s.DrawCubes(false, false);
}

void CubesOneByOne(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ok)
        return state.SkipWithError("no ES 3.0 context");
    for (auto _ : state)
        s.DrawCubes(false);
    state.counters["calls"] = double(s.device->GetFrameStats().GetDrawStats().calls);
    state.SetItemsProcessed(state.iterations() * kCubes);
}

// Interleaved position, normal and uv records of the cube layout, many of them.
struct BatchingInput
{
    // As many vertices as the 1,000 cubes have together, at 8 floats each.
    static constexpr int kVertices = 24 * 1000;
    std::vector<float> source = std::vector<float>(size_t(kVertices) * 8);
    std::vector<float> destination = std::vector<float>(size_t(kVertices) * 8);
    BatchVertexChannels channels;
    Matrix4x4f world;

    BatchingInput()
    {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        for (float& f : source)
            f = value(random);
        // Each record is 32 bytes: position in floats 0 to 2, normal in 3 to 5, uv in 6 and 7. The
        // channels point into source, so that vector must not be resized, nor this struct copied,
        // once they are set.
        channels.position = {source.data(), 32};
        channels.normal = {source.data() + 3, 32};
        channels.uv0 = {source.data() + 6, 32};
        world.SetTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)), Vector3f(2, 2, 2));
    }
};

void TransformForBatching(benchmark::State& state, bool generalRoutine)
{
    // Static in the shared function, so both variants read the same vertices and write to the same
    // destination; only the generalRoutine flag differs between them.
    static BatchingInput input;
    for (auto _ : state)
    {
        TransformVerticesForBatching(input.channels, input.world, input.destination.data(), BatchingInput::kVertices,
                                     generalRoutine);
        benchmark::DoNotOptimize(input.destination.data());
    }
    state.SetItemsProcessed(state.iterations() * BatchingInput::kVertices);
}
void TransformVerticesKernels(benchmark::State& state) { TransformForBatching(state, false); }
void TransformVerticesScalarRoutine(benchmark::State& state) { TransformForBatching(state, true); }

// One renderer's record prepared once; the deformation alone is timed.
struct SkinRecord
{
    // The record is filled once from the first skinned renderer and then used by both
    // SkinDeformation and SkinReferenceLoop, so the two read the same vertices, influences and
    // bone matrices. It needs the scene, and ok stays false without one.
    SkinMeshInfo info;
    std::vector<UInt8> out;
    bool ok = false;

    SkinRecord()
    {
        Scene& s = GetScene();
        if (!s.ok)
            return;
        SkinnedMeshRenderer& renderer = *s.skinned[0];
        Mesh& mesh = *renderer.GetCachedMesh();
        ok = renderer.PrepareSkin(mesh.GetAvailableChannels(), kSkinNoVertexBuffer | kSkinToCPUBuffer, info, nullptr);
        // The stride and vertex count are known only after PrepareSkin has filled the record.
        // Pointing outVertices at this vector then sends the deformation's result here, into
        // memory that lives as long as the record.
        out.resize(size_t(info.outStride) * size_t(info.vertexCount));
        info.outVertices = out.data();
    }
};

SkinRecord& GetSkinRecord()
{
    static SkinRecord record;
    return record;
}

void SkinDeformation(benchmark::State& state)
{
    SkinRecord& r = GetSkinRecord();
    if (!r.ok)
        return state.SkipWithError("no record");
    // Bone matrices and record are ready by now, so preparation is outside the figure;
    // SkinRendererPreparedAndDeformed includes it.
    for (auto _ : state)
    {
        DeformSkinnedMesh(r.info);
        benchmark::DoNotOptimize(r.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kSkinVertices);
}

// The plain loop: blend the four matrices, apply to position, normal and tangent.
void SkinReferenceLoop(benchmark::State& state)
{
    SkinRecord& r = GetSkinRecord();
    if (!r.ok)
        return state.SkipWithError("no record");
    const SkinMeshInfo& info = r.info;
    const auto* influences = static_cast<const BoneInfluence*>(info.influences);
    for (auto _ : state)
    {
        for (int v = 0; v < info.vertexCount; ++v)
        {
            // Strides are in bytes, so the step to vertex v is made on a byte pointer before the
            // cast to float. The loop expects position in floats 0 to 2, normal in 3 to 5 and
            // tangent in 6 to 9.
            const float* in = reinterpret_cast<const float*>(static_cast<const UInt8*>(info.inVertices) + v * info.inStride);
            float* out = reinterpret_cast<float*>(r.out.data() + v * info.outStride);
            float m[16] = {};
            // Weighted sum of four whole matrices. Two bones with weights of 0.5 and x
            // translations of 1 and 3, for example, give m[12] = 2.
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < 16; ++i)
                    m[i] += influences[v].weight[k] * info.boneMatrices[influences[v].boneIndex[k]].m_Data[i];
            for (int row = 0; row < 3; ++row)
            {
                // Matrices are column-major, so a row is read at steps of 4. Only the position
                // adds the translation in m[12 + row]; normal and tangent are directions and must
                // not move with the bone. Neither is normalized again afterwards.
                out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row];
                out[3 + row] = m[row] * in[3] + m[4 + row] * in[4] + m[8 + row] * in[5];
                out[6 + row] = m[row] * in[6] + m[4 + row] * in[7] + m[8 + row] * in[8];
            }
            // The tangent's w is a sign, not a coordinate, so it is copied and not transformed.
            out[9] = in[9];
        }
        benchmark::DoNotOptimize(r.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kSkinVertices);
}

// The renderer's whole skin a frame: bone matrices, record and deformation into its CPU buffer.
void SkinRendererPreparedAndDeformed(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ok)
        return state.SkipWithError("no ES 3.0 context");
    SkinnedMeshRenderer& renderer = *s.skinned[0];
    Mesh& mesh = *renderer.GetCachedMesh();
    for (auto _ : state)
    {
        // A new record for each iteration, since building it is part of what is timed here. It is
        // freed only after the deformation that reads it.
        SkinMeshInfo info;
        renderer.PrepareSkin(mesh.GetAvailableChannels(), kSkinNoVertexBuffer | kSkinToCPUBuffer, info, nullptr);
        DeformSkinnedMesh(info);
        info.FreeBuffer();
        // Unlike SkinRecord, this leaves the output where PrepareSkin directed it, so the result
        // is read from the renderer's own buffer.
        benchmark::DoNotOptimize(renderer.GetCPUOutputBuffer().data());
    }
    state.SetItemsProcessed(state.iterations() * kSkinVertices);
}

// UpdateAllSkinnedMeshes over the 16 visible renderers into their vertex buffers.
void PerFramePass(benchmark::State& state, bool workers)
{
    Scene& s = GetScene();
    if (!s.ok)
        return state.SkipWithError("no ES 3.0 context");
    // Workers are started before the timing loop and stopped after it, so their start-up is not
    // measured and the scheduler is gone for whatever runs next.
    if (workers)
        CreateJobScheduler();
    // The pass covers visible renderers, and nothing here draws a scene that would make them so.
    // The matching BecameInvisible calls below undo it, since other benchmarks share these
    // renderers.
    for (SkinnedMeshRenderer* renderer : s.skinned)
        renderer->BecameVisible();
    for (auto _ : state)
    {
        // The skins go into vertex buffers, so each pass runs inside a device frame, and that
        // frame's own cost is in the figure. There is no glFinish here, so the timing does not
        // wait for the GPU.
        BeginBackBufferFrameForTest(*s.device);
        s.device->BeginFrame();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
        s.device->EndFrame();
    }
    for (SkinnedMeshRenderer* renderer : s.skinned)
        renderer->BecameInvisible();
    if (workers)
        DestroyJobScheduler();
    // An iteration skins all 16 meshes, 160,000 vertices, so the rate is per vertex as in the
    // single-mesh benchmarks.
    state.SetItemsProcessed(state.iterations() * kSkinVertices * kPassRenderers);
}
void PerFramePassWithWorkers(benchmark::State& state) { PerFramePass(state, true); }
void PerFramePassWithoutWorkers(benchmark::State& state) { PerFramePass(state, false); }
} // namespace

// Each baseline is registered ahead of what it is compared with: the empty and unbatched frames
// before the batched one, the general routine before the kernels, the reference loop before the
// deformation. Whole frames are reported in milliseconds, the rest in microseconds.
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(CubesOneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK(CubesBatched)->Unit(benchmark::kMillisecond);
BENCHMARK(TransformVerticesScalarRoutine)->Unit(benchmark::kMicrosecond);
BENCHMARK(TransformVerticesKernels)->Unit(benchmark::kMicrosecond);
BENCHMARK(SkinReferenceLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(SkinDeformation)->Unit(benchmark::kMicrosecond);
BENCHMARK(SkinRendererPreparedAndDeformed)->Unit(benchmark::kMicrosecond);
BENCHMARK(PerFramePassWithoutWorkers)->Unit(benchmark::kMicrosecond);
BENCHMARK(PerFramePassWithWorkers)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
