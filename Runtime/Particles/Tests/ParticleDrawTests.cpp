// Drawing particle renderers through the device's streaming buffer: the mesh builder's chunks, the
// batch routine's groups, the refusals, and the quads' place in view space.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

namespace
{
using namespace ParticleTesting;

// The record of one granted chunk, filled in three steps: GetChunk stores the request,
// ReleaseChunk the written contents, DrawChunk the draw flag and view. A chunk that was released
// but not drawn keeps drawn false.
struct RecordedChunk
{
    uint32_t mask = 0;
    // The room asked for, which can exceed releasedVertices, the number handed back as written.
    uint32_t maxVertices = 0;
    uint32_t maxIndices = 0;
    int mode = -1;
    uint32_t releasedVertices = 0;
    bool drawn = false;
    // The device's view matrix when the chunk was drawn.
    Matrix4x4f viewAtDraw;
    // 52 bytes a vertex whatever the layout: mesh-mode chunks are read as bytes.
    std::vector<ParticleVertex> vertices;
    std::vector<uint16_t> indices;
};

// Lends plain memory in place of a device buffer and keeps a copy of what was written. One storage
// block serves all chunks, so a chunk has to be released before the next is requested.
// ReleaseChunk and DrawChunk act on chunks.back(), so both need a granted chunk first.
class RecordingVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                  uint16_t** outIndices) override
    {
        // Counted before the refusal check, so a refused request raises requests while chunks
        // stays as it was. The refusal tests rely on that difference.
        ++requests;
        if (refuse)
            return false;
        RecordedChunk chunk;
        chunk.mask = channelMask;
        chunk.maxVertices = maxVertices;
        chunk.maxIndices = maxIndices;
        chunk.mode = renderMode;
        chunks.push_back(chunk);
        // Unwritten vertices stay recognisable.
        storage.assign(maxVertices, ParticleVertex{});
        for (ParticleVertex& v : storage)
            v.position = Vector3f(kUnwritten, kUnwritten, kUnwritten);
        // Both assigns may reallocate, so the pointers handed out below hold only until the next
        // GetChunk.
        indexStorage.assign(maxIndices, 0);
        *outVertices = storage.data();
        *outIndices = indexStorage.data();
        // An inherited flag, raised while the chunk is lent out and lowered again in ReleaseChunk.
        m_LendedChunk = true;
        return true;
    }
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override
    {
        chunks.back().releasedVertices = actualVertices;
        // Copies the front of the storage, so actualVertices must not exceed the requested
        // maximum. Mesh mode packs 24 bytes a vertex into these 52-byte elements; copying the same
        // number of elements therefore still takes in all of its bytes.
        chunks.back().vertices.assign(storage.begin(), storage.begin() + actualVertices);
        chunks.back().indices.assign(indexStorage.begin(), indexStorage.begin() + actualIndices);
        m_LendedChunk = false;
    }
    void DrawChunk(const ShaderChannelBindings&) override
    {
        chunks.back().drawn = true;
        // Read at draw time because the renderer puts the camera's view back afterwards. It comes
        // from the global device, so the fixture must have installed the recording device with
        // SetGfxDevice.
        GetGfxDevice().GetViewMatrix(chunks.back().viewAtDraw.m_Data);
    }

    // Compared exactly against position.x. In the quad tests that look for it x stays below about
    // 7 (5.999 for the last of 6000 particles, plus half a size), so a written vertex cannot be
    // mistaken for an untouched one.
    static constexpr float kUnwritten = 12345.0f;
    bool refuse = false;
    int requests = 0;
    std::vector<RecordedChunk> chunks;
    std::vector<ParticleVertex> storage;
    std::vector<uint16_t> indexStorage;
};

// A null device whose dynamic buffer is the recorder, so renderers that fetch the buffer from the
// current device write into vbo without knowing it.
class RecordingDevice : public NullGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return vbo; }
    void AddBatchingStats(int tris, int verts, int calls) override
    {
        // Each entry is {triangles, vertices, calls}; the tests read the calls as element 2.
        stats.push_back({tris, verts, calls});
        GfxDevice::AddBatchingStats(tris, verts, calls);
    }
    RecordingVBO vbo;
    std::vector<std::vector<int>> stats;
};

// A function-local static because ObserveLine is passed as a plain function pointer and has no
// fixture to write to. The list outlives a test, which is why SetUp clears it.
std::vector<std::string>& Warnings()
{
    static std::vector<std::string> warnings;
    return warnings;
}

void ObserveLine(int logType, int, const char* text)
{
    // Keeps warnings alone, so other log lines do not disturb the exact counts the tests expect.
    if (logType == LogTypeForModeFlags(kLogModeWarning))
        Warnings().push_back(text);
}

// Installs the recording device, a shifted view and the warning observer around each test, and
// owns the game objects that the tests add to m_Objects.
class ParticleDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureParticleClasses();
        // Saved before the switch so that TearDown can put the same device back; m_Device dies
        // with the fixture and must not stay installed.
        m_Previous = &GetGfxDevice();
        SetGfxDevice(&m_Device);
        // The view moves the world by (0, 0, 5): particles at world z -15 are at view depth -10.
        m_View.SetIdentity();
        m_View.Get(2, 3) = 5.0f;
        m_Device.SetViewMatrix(m_View.m_Data);
        Warnings().clear();
        SetConsoleLineObserver(&ObserveLine);
    }
    void TearDown() override
    {
        // The observer and device are restored first. Objects then go in reverse order of
        // creation, so a child, made after its parent, is destroyed before it.
        SetConsoleLineObserver(nullptr);
        SetGfxDevice(m_Previous);
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyParticleObject(**it);
    }
    // A system with n particles of size 2 in a row along x at z = -15 (view z -10).
    ParticleSystem& Make(int n, Corva::GameObject* parent = nullptr, bool withRenderer = true)
    {
        Corva::GameObject& object = MakeParticleObject("drawn", withRenderer);
        if (parent)
            object.GetTransform()->SetParent(parent->GetTransform());
        // The newest object is at the back, which tests use to get the game object of the system
        // they just made. They must read it before the next call to Make.
        m_Objects.push_back(&object);
        ParticleSystem& system = SystemOf(object);
        ParticleBuffer& p = system.particles;
        p.Resize(n);
        for (int i = 0; i < n; ++i)
        {
            const size_t k = (size_t)i;
            // The step of 0.001 in x makes a particle recognisable by its place: particle 5333
            // sits at x = 5.333.
            p.position[k] = Vector3f((float)i * 0.001f, 0.0f, -15.0f);
            p.velocity[k] = Vector3f(0.0f, 0.0f, 0.0f);
            p.animatedVelocity[k] = Vector3f(0.0f, 0.0f, 0.0f);
            p.rotation[k] = 0.0f;
            p.size[k] = 2.0f;
            p.color[k] = ColorRGBA32(10, 20, 30, 40);
            // Seeds equal to the index make the mesh choice repeatable, so ExpectedSource can work
            // it out again.
            p.randomSeed[k] = (UInt32)i;
            p.lifetime[k] = 1.0f;
            p.startLifetime[k] = 2.0f;
        }
        return system;
    }
    // Dereferences the renderer unchecked, so the system must have been made with one.
    BatchEntry Entry(ParticleSystem& system) { return Entry(*system.GetRenderer()); }
    BatchEntry Entry(Corva::Component& renderer)
    {
        BatchEntry entry;
        entry.worldMatrix.SetIdentity();
        // An unchecked downcast: the component passed in has to be a particle renderer. The entry
        // holds only a pointer, so the game object must outlive the batch call.
        entry.renderer = static_cast<ParticleSystemRenderer*>(&renderer);
        entry.subsetIndex = 0;
        entry.transformType = 0;
        return entry;
    }
    // Chunk sizes in quads, from the room requested: 21332 vertices count as 5333. This fits quad
    // chunks only; the mesh tests compare releasedVertices instead.
    std::vector<uint32_t> ChunkSizes() const
    {
        std::vector<uint32_t> sizes;
        for (const RecordedChunk& chunk : m_Device.vbo.chunks)
            sizes.push_back(chunk.maxVertices / 4);
        return sizes;
    }

    RecordingDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    Matrix4x4f m_View;
    // Left as constructed, with no normals or tangents bound, which decides the vertex layout that
    // mesh mode picks.
    ShaderChannelBindings m_Channels;
    std::vector<Corva::GameObject*> m_Objects;
};

void ExpectIdentity(const Matrix4x4f& m)
{
    // Elements 0, 5, 10 and 15 are the diagonal whether the matrix is stored by rows or by
    // columns.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.m_Data[i], (i % 5 == 0) ? 1.0f : 0.0f) << "element " << i;
}

TEST_F(ParticleDraw, ALoneRendererWritesItsQuadsInViewSpaceAndDrawsThemWithAnIdentityView)
{
    ParticleSystem& system = Make(1);
    system.GetRenderer()->Render(0, m_Channels);
    ASSERT_EQ(m_Device.vbo.chunks.size(), 1u);
    const RecordedChunk& chunk = m_Device.vbo.chunks[0];
    EXPECT_EQ(chunk.mask, 0x2Fu);
    EXPECT_EQ(chunk.mode, kDrawQuads);
    EXPECT_EQ(chunk.maxIndices, 0u);
    // Asserted rather than expected, because the loop below indexes four vertices.
    ASSERT_EQ(chunk.releasedVertices, 4u);
    EXPECT_TRUE(chunk.drawn);
    // The vertices already carry the view transform (world z -15 became -10), so drawing with the
    // camera's view would apply it twice.
    ExpectIdentity(chunk.viewAtDraw);
    // Size 2 at view (0, 0, -10), rotation 0: top-left, top-right, bottom-right, bottom-left.
    const Vector3f corners[4] = {{-1, 1, -10}, {1, 1, -10}, {1, -1, -10}, {-1, -1, -10}};
    const Vector2f uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(chunk.vertices[k].position.x, corners[k].x, 1e-5f) << "corner " << k;
        EXPECT_NEAR(chunk.vertices[k].position.y, corners[k].y, 1e-5f) << "corner " << k;
        EXPECT_NEAR(chunk.vertices[k].position.z, corners[k].z, 1e-5f) << "corner " << k;
        EXPECT_EQ(chunk.vertices[k].uv.x, uvs[k].x);
        EXPECT_EQ(chunk.vertices[k].uv.y, uvs[k].y);
        EXPECT_EQ(chunk.vertices[k].color.GetUInt32(), ColorRGBA32(10, 20, 30, 40).GetUInt32());
    }
    Matrix4x4f after;
    m_Device.GetViewMatrix(after.m_Data);
    EXPECT_EQ(0, memcmp(after.m_Data, m_View.m_Data, sizeof(after.m_Data))) << "the view is restored";
    EXPECT_EQ(system.particles.size[0], 2.0f) << "the particles keep their own sizes";
}

TEST_F(ParticleDraw, SixThousandParticlesWithoutAnOutputAreDrawnAsChunksOf5333And667)
{
    ParticleSystem& system = Make(6000);
    system.GetRenderer()->Render(0, m_Channels);
    // 5333 quads ask for 21332 vertices, and the remaining 667 ask for 2668.
    EXPECT_EQ(ChunkSizes(), (std::vector<uint32_t>{5333, 667}));
    for (const RecordedChunk& chunk : m_Device.vbo.chunks)
    {
        EXPECT_TRUE(chunk.drawn);
        EXPECT_EQ(chunk.releasedVertices, chunk.maxVertices);
        for (const ParticleVertex& v : chunk.vertices)
            ASSERT_NE(v.position.x, RecordingVBO::kUnwritten) << "every vertex of a chunk is written";
    }
    // Particle 5333 opens the second chunk: its centre is x = 5.333.
    EXPECT_NEAR(m_Device.vbo.chunks[1].vertices[0].position.x, 5.333f - 1.0f, 1e-3f);
}

TEST_F(ParticleDraw, ARefusedChunkEndsTheSystemForTheFrameWithOneWarning)
{
    ParticleSystem& system = Make(6000);
    m_Device.vbo.refuse = true;
    system.GetRenderer()->Render(0, m_Channels);
    // 6000 particles need two chunks, so a single request shows that the refusal also gave up the
    // second one.
    EXPECT_EQ(m_Device.vbo.requests, 1) << "asked once, not until granted";
    EXPECT_TRUE(m_Device.vbo.chunks.empty());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("refused a particle chunk"), std::string::npos) << Warnings()[0];
}

TEST_F(ParticleDraw, TheHierarchyDrawsTheRootAndItsChildrenWithoutARendererOfTheirOwn)
{
    ParticleSystem& root = Make(3);
    // Taken now, since the next Make puts another object at the back of m_Objects.
    Corva::GameObject* rootObject = m_Objects.back();
    ParticleSystem& plain = Make(2, rootObject, false);
    ParticleSystem& drawn = Make(4, rootObject, true);
    // The plain child simulates in local space under a root moved to (0, 3, 0): its particles
    // draw 3 higher.
    rootObject->GetTransform()->SetPosition(Vector3f(0.0f, 3.0f, 0.0f));
    plain.settings.simulateInLocalSpace = true;
    (void)drawn;
    root.GetRenderer()->Render(0, m_Channels);
    // 3 root quads and 2 from the plain child. The 4 of the child with its own renderer are left
    // to that renderer.
    ASSERT_EQ(ChunkSizes(), (std::vector<uint32_t>{5}));
    const RecordedChunk& chunk = m_Device.vbo.chunks[0];
    // Vertex 4 * i is the top-left corner of quad i, one unit above its centre. The root simulates
    // in world space, so moving its transform leaves its particles at y 0 and the corner at 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(chunk.vertices[(size_t)(4 * i)].position.y, 1.0f, 1e-4f) << "root particle " << i;
    // The child's quads follow the root's in the chunk; their corners are at 0 + 3 + 1 = 4.
    for (int i = 3; i < 5; ++i)
        EXPECT_NEAR(chunk.vertices[(size_t)(4 * i)].position.y, 4.0f, 1e-4f) << "local child particle " << i;
}

TEST_F(ParticleDraw, ALocalSpaceSystemDrawsAtItsWorldPositionsAndSortsThere)
{
    // Local x runs along world -z under a quarter turn about y; the system sits at (0, 3, 0).
    ParticleSystem& system = Make(2);
    Corva::GameObject* object = m_Objects.back();
    object->GetTransform()->SetPosition(Vector3f(0.0f, 3.0f, 0.0f));
    // A quaternion takes half the angle: 0.785 is an eighth of a turn, which gives a quarter turn
    // about y.
    object->GetTransform()->SetRotation(Quaternionf(0.0f, std::sin(0.7853982f), 0.0f, std::cos(0.7853982f)));
    system.settings.simulateInLocalSpace = true;
    // Local (0, 0, 0) is world (0, 3, 0), view depth +5 (behind); local (10, 0, 0) is world
    // (0, 3, -10), view depth -5. By distance the farther (more negative) comes first.
    system.particles.position[0] = Vector3f(0.0f, 0.0f, 0.0f);
    system.particles.position[1] = Vector3f(10.0f, 0.0f, 0.0f);
    system.GetRenderer()->sortMode = ParticleSystem::kParticleSortByDistance;
    system.GetRenderer()->Render(0, m_Channels);
    ASSERT_EQ(ChunkSizes(), (std::vector<uint32_t>{2}));
    const RecordedChunk& chunk = m_Device.vbo.chunks[0];
    // Quad 0 is now the particle at local x 10, although it was stored second. Quad 1, starting at
    // vertex 4, is the one behind the camera at depth +5.
    EXPECT_NEAR(chunk.vertices[0].position.z, -5.0f, 1e-4f);
    EXPECT_NEAR(chunk.vertices[0].position.y, 4.0f, 1e-4f);
    EXPECT_NEAR(chunk.vertices[4].position.z, 5.0f, 1e-4f);
    EXPECT_NEAR(chunk.vertices[4].position.x, -1.0f, 1e-4f);
    EXPECT_EQ(system.particles.position[0].x, 10.0f) << "the system's own particles were sorted, still local";
}

// One run of batch entries with the expected quads per chunk and the expected call count per stats
// report. For 3000, 2000, 1000 the first two make 5000 and fit in 5333, but adding the third would
// make 6000, so it is drawn alone. A group of one reports no stats, hence {2}. An entry without a
// system adds no quads yet still counts as a call, hence {3} for 100, -1, 200.
struct GroupCase
{
    const char* name;
    std::vector<int> counts; // -1: an entry whose game object has no particle system
    std::vector<uint32_t> chunks;
    std::vector<int> statsObjects;
};

TEST_F(ParticleDraw, RunsAreGroupedSoThatEachGroupFitsOneChunk)
{
    const GroupCase cases[] = {
        {"3000, 2000, 1000", {3000, 2000, 1000}, {5000, 1000}, {2}},
        {"2000, 6000, 100", {2000, 6000, 100}, {2000, 5333, 667, 100}, {}},
        {"no system inside a group", {100, -1, 200}, {300}, {3}},
        {"exactly one chunk", {5000, 333, 1}, {5333, 1}, {2}},
    };
    for (const GroupCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Device.vbo.chunks.clear();
        m_Device.stats.clear();
        std::vector<BatchEntry> entries;
        for (int count : c.counts)
        {
            if (count >= 0)
                entries.push_back(Entry(Make(count)));
            else
            {
                // A particle renderer on a game object without a particle system.
                Corva::GameObject& bare =
                    CreateGameObjectWithComponentsFlags("bare", 1, 0, {"Transform", "ParticleSystemRenderer"});
                // Listed with the others so that the clean-up at the end of the case destroys it
                // too.
                m_Objects.push_back(&bare);
                entries.push_back(Entry(*bare.GetComponentDerivedFrom(ParticleSystemRenderer::ClassID)));
            }
        }
        ParticleSystemRenderer::RenderBatch(entries.data(), (int)entries.size(), m_Channels);
        EXPECT_EQ(ChunkSizes(), c.chunks);
        std::vector<int> objects;
        for (const auto& s : m_Device.stats)
        {
            objects.push_back(s[2]);
            // A quad is two triangles, so an odd count would mean a partly counted quad.
            EXPECT_EQ(s[0] % 2, 0);
        }
        EXPECT_EQ(objects, c.statsObjects);
        // Covers lone entries as well as groups: both paths must fill what they request and draw
        // under an identity view.
        for (const RecordedChunk& chunk : m_Device.vbo.chunks)
        {
            EXPECT_TRUE(chunk.drawn);
            ExpectIdentity(chunk.viewAtDraw);
            for (const ParticleVertex& v : chunk.vertices)
                ASSERT_NE(v.position.x, RecordingVBO::kUnwritten);
        }
        // The entries point into these objects, so they are destroyed only after the batch has
        // been checked. Clearing the list keeps TearDown from destroying them a second time.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyParticleObject(**it);
        m_Objects.clear();
    }
}

TEST_F(ParticleDraw, AGroupOfTwoCountsItsBatchAndARefusedChunkSkipsTheGroup)
{
    std::vector<BatchEntry> entries = {Entry(Make(3)), Entry(Make(4))};
    ParticleSystemRenderer::RenderBatch(entries.data(), 2, m_Channels);
    ASSERT_EQ(m_Device.stats.size(), 1u);
    // 7 quads in total give 14 triangles and 28 vertices, drawn for 2 renderers.
    EXPECT_EQ(m_Device.stats[0], (std::vector<int>{14, 28, 2}));
    // The second system's quads follow the first's in the chunk.
    ASSERT_EQ(m_Device.vbo.chunks.size(), 1u);
    // Vertex 12 comes after the first system's 3 quads. It is the left corner of the second
    // system's particle 0, at x = 0 - 1.
    EXPECT_NEAR(m_Device.vbo.chunks[0].vertices[12].position.x, -1.0f, 1e-4f);

    m_Device.vbo.chunks.clear();
    m_Device.stats.clear();
    m_Device.vbo.refuse = true;
    ParticleSystemRenderer::RenderBatch(entries.data(), 2, m_Channels);
    // The counter is not reset between the two batches: one request was granted above and one
    // refused here. Trying the members singly would have raised it to 4.
    EXPECT_EQ(m_Device.vbo.requests, 2) << "one request for the group, none for its members";
    EXPECT_TRUE(m_Device.stats.empty());
}

TEST_F(ParticleDraw, MeshModeSystemsTakeNoRoomInTheGroupsQuadChunk)
{
    ParticleSystem& quads = Make(3);
    ParticleSystem& meshes = Make(50);
    meshes.GetRenderer()->renderMode = ParticleSystemRenderer::kMesh;
    std::vector<BatchEntry> entries = {Entry(quads), Entry(meshes)};
    ParticleSystemRenderer::RenderBatch(entries.data(), 2, m_Channels);
    // Had the 50 mesh particles been counted, the chunk would have asked for 53 quads and kept
    // unwritten vertices. With no mesh assigned, the second system draws no chunk of its own.
    ASSERT_EQ(ChunkSizes(), (std::vector<uint32_t>{3}));
    for (const ParticleVertex& v : m_Device.vbo.chunks[0].vertices)
        EXPECT_NE(v.position.x, RecordingVBO::kUnwritten);
}

// A mesh of vertexCount vertices along x (vertex v at (v + 1, 0, 0)) and indexCount indices
// cycling over them.
Mesh& NewMesh(int vertexCount, int indexCount)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    mesh->ResetToDefaults();
    std::vector<Vector3f> positions;
    // Starting at x 1 keeps vertices off the origin, where rotation and scale would leave no
    // trace.
    for (int v = 0; v < vertexCount; ++v)
        positions.push_back(Vector3f((float)(v + 1), 0.0f, 0.0f));
    mesh->SetVertices(positions.data(), (UInt32)positions.size());
    std::vector<SInt32> indices;
    // 4 vertices and 6 indices give 0 1 2 3 0 1. vertexCount must not be zero, and the count
    // should be a multiple of three since these are triangles.
    for (int i = 0; i < indexCount; ++i)
        indices.push_back(i % vertexCount);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(mesh->SetTrianglesFromScript(indices.data(), (UInt32)indices.size()));
    return *mesh;
}

// Positions-only layout of the mesh mode: position, colour, uv.
constexpr size_t kPositionsOnlyStride = 24;

Vector3f MeshVertexPosition(const RecordedChunk& chunk, size_t vertex)
{
    Vector3f p;
    // Steps in 24-byte strides over the raw bytes: vertex 2 starts at byte 48, still inside the
    // first 52-byte element. Indexing chunk.vertices directly would land on the wrong data.
    memcpy(&p, reinterpret_cast<const UInt8*>(chunk.vertices.data()) + vertex * kPositionsOnlyStride, sizeof(p));
    return p;
}

class ParticleMeshMode : public ParticleDraw
{
protected:
    void TearDown() override
    {
        // The base destroys the renderers first, so no renderer is left holding a mesh when the
        // meshes go.
        ParticleDraw::TearDown();
        for (Mesh* mesh : m_Meshes)
            DestroySingleObject(mesh);
    }
    ParticleSystem& MakeMeshSystem(int n, std::initializer_list<Mesh*> slots)
    {
        ParticleSystem& system = Make(n);
        ParticleSystemRenderer& renderer = *system.GetRenderer();
        renderer.renderMode = ParticleSystemRenderer::kMesh;
        int slot = 0;
        for (Mesh* mesh : slots)
        {
            // The fixture takes ownership here, so pass each mesh once only; a repeated one would
            // be destroyed twice.
            m_Meshes.push_back(mesh);
            renderer.SetMesh(slot++, PPtr<Mesh>(mesh));
        }
        return system;
    }
    // The source each particle picks: the seeded draw of the mesh-source offset.
    static int ExpectedSource(UInt32 seed, int n)
    {
        // Unsigned addition, so a large seed wraps round without harm.
        Rand random(seed + 0xBC524E5Fu);
        const float f = random.GetFloat();
        // Splits 0 to 1 into n equal shares. Both ends are included and the first match wins: with
        // n = 2, 0.3 and 0.5 give source 0 and 0.7 gives source 1. The -1 is for a value outside
        // that range.
        for (int k = 0; k < n; ++k)
            if ((float)k / (float)n <= f && f <= (float)(k + 1) / (float)n)
                return k;
        return -1;
    }
    std::vector<Mesh*> m_Meshes;
};

TEST_F(ParticleMeshMode, EachParticlePicksItsSourceBySeedAndIsTurnedScaledAndPlaced)
{
    Mesh& three = NewMesh(3, 3);
    Mesh& four = NewMesh(4, 6);
    ParticleSystem& system = MakeMeshSystem(200, {&three, &four});
    // Particle 0: rotation a quarter turn about a zero axis (so about y), size 2, at (5, 0, -15).
    system.particles.position[0] = Vector3f(5.0f, 0.0f, -15.0f);
    system.particles.rotation[0] = 1.5707964f;
    system.EnableAxisOfRotation();
    system.particles.axisOfRotation[0] = Vector3f(0.0f, 0.0f, 0.0f);
    system.GetRenderer()->Render(0, m_Channels);
    // At most 200 x 4 vertices and 200 x 6 indices, well inside a single batch.
    ASSERT_EQ(m_Device.vbo.chunks.size(), 1u);
    const RecordedChunk& chunk = m_Device.vbo.chunks[0];
    EXPECT_EQ(chunk.mode, kDrawIndexedTriangles);
    EXPECT_EQ(chunk.mask, 0x0Du) << "no normals or tangents bound: positions, colour, uv";
    int picked[2] = {0, 0};
    for (UInt32 i = 0; i < 200; ++i)
        ++picked[ExpectedSource(system.particles.randomSeed[i], 2)];
    // Guards the rest of the test: if nearly all particles picked one mesh, the mixed walk below
    // would prove little.
    EXPECT_GT(picked[0], 60);
    EXPECT_GT(picked[1], 60);
    EXPECT_EQ(chunk.releasedVertices, (uint32_t)(3 * picked[0] + 4 * picked[1]));
    EXPECT_EQ(chunk.indices.size(), (size_t)(3 * picked[0] + 6 * picked[1]));
    // Walk the particles in order: each one's indices name its own vertices.
    size_t vertex = 0, index = 0;
    for (UInt32 i = 0; i < 200; ++i)
    {
        const int source = ExpectedSource(system.particles.randomSeed[i], 2);
        const int vertices = source == 0 ? 3 : 4;
        const int indices = source == 0 ? 3 : 6;
        // A mesh's indices are shifted by the vertices already in the chunk. After one particle of
        // 3 vertices, the four-vertex mesh gives 3 4 5 6 3 4.
        for (int j = 0; j < indices; ++j)
            ASSERT_EQ(chunk.indices[index + (size_t)j], (uint16_t)(vertex + (size_t)(j % vertices))) << "particle " << i;
        // Vertex 0 is at (1, 0, 0) in both meshes, so the check holds whichever source particle 0
        // picked.
        if (i == 0)
        {
            // Local (1, 0, 0) turned a quarter about y is (0, 0, -1); twice that from (5, 0, -15).
            const Vector3f p = MeshVertexPosition(chunk, 0);
            EXPECT_NEAR(p.x, 5.0f, 1e-5f);
            EXPECT_NEAR(p.y, 0.0f, 1e-5f);
            // -15 - 2 = -17 is a world position; in view space it would be -12.
            EXPECT_NEAR(p.z, -17.0f, 1e-5f);
        }
        vertex += (size_t)vertices;
        index += (size_t)indices;
    }
    EXPECT_EQ(0, memcmp(chunk.viewAtDraw.m_Data, m_View.m_Data, sizeof(m_View.m_Data)))
        << "mesh batches are in world space: drawn with the camera's view";
}

TEST_F(ParticleMeshMode, BatchesStayBelow65536VerticesAnd32000Indices)
{
    struct Case
    {
        const char* name;
        int vertices, indices, particles;
        // Vertices released per chunk, in drawing order. In the index case 106 particles x 3
        // vertices give 318 and the other 44 give 132.
        std::vector<uint32_t> batchVertices;
    };
    const Case cases[] = {
        // 65 x 1000 = 65,000 < 65,536; 66 would not be.
        {"vertices", 1000, 3, 100, {65000, 35000}},
        // 106 x 300 = 31,800 < 32,000; 107 would not be.
        {"indices", 3, 300, 150, {318, 132}},
        // Two meshes of 35,000 vertices would make 70,000: one batch each.
        {"a batch per large mesh", 35000, 3, 2, {35000, 35000}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Device.vbo.chunks.clear();
        MakeMeshSystem(c.particles, {&NewMesh(c.vertices, c.indices)}).GetRenderer()->Render(0, m_Channels);
        std::vector<uint32_t> vertices;
        for (const RecordedChunk& chunk : m_Device.vbo.chunks)
        {
            vertices.push_back(chunk.releasedVertices);
            EXPECT_TRUE(chunk.drawn);
            EXPECT_LT(chunk.releasedVertices, 65536u);
            EXPECT_LT(chunk.indices.size(), 32000u);
            // Indices are 16-bit and start again at zero in each chunk, so one that kept counting
            // from the previous batch would fail here.
            for (uint16_t index : chunk.indices)
                ASSERT_LT(index, chunk.releasedVertices);
        }
        EXPECT_EQ(vertices, c.batchVertices);
    }
}

TEST_F(ParticleMeshMode, ASlotWhoseIndicesNameMissingVerticesIsNoSource)
{
    Mesh& first = NewMesh(3, 3);
    Mesh& second = NewMesh(4, 6);
    ParticleSystem& system = MakeMeshSystem(10, {&first, &second});
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    // Goes into the renderer's own index list for slot 0, not into the mesh. That slot has 3
    // vertices, so 7 is out of range.
    renderer.meshIndices[0].push_back(7);
    MeshParticleSource sources[ParticleSystemRenderer::kMeshSlots];
    ASSERT_EQ(renderer.GetMeshSources(sources), 1);
    // The usable sources are packed to the front: the mesh in slot 1 becomes source 0, so a source
    // number is not a slot number.
    EXPECT_EQ(sources[0].vertexCount, 4);
    renderer.Render(0, m_Channels);
    ASSERT_EQ(m_Device.vbo.chunks.size(), 1u);
    EXPECT_EQ(m_Device.vbo.chunks[0].releasedVertices, 40u) << "every particle draws the second mesh";

    m_Device.vbo.chunks.clear();
    m_Device.vbo.refuse = true;
    renderer.Render(0, m_Channels);
    EXPECT_TRUE(m_Device.vbo.chunks.empty());
    // The total for both renders, as the list was last cleared in SetUp.
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST(ParticleBatchRoutine, InstallingTheParticlePassesGivesTheRenderLoopsTheParticleRoutine)
{
    // The routine is global to the process, so this holds only if no earlier test left one
    // installed. The reset to null at the end keeps it true for later ones.
    EXPECT_EQ(GetParticleBatchRoutine(), nullptr) << "nothing before the particle module is installed";
    SetParticleBatchRoutine(&ParticleSystemRenderer::RenderBatch);
    EXPECT_EQ(GetParticleBatchRoutine(), &ParticleSystemRenderer::RenderBatch);
    SetParticleBatchRoutine(nullptr);
}
} // namespace
