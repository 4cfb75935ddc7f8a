// Drawing particle renderers through the device's streaming buffer: the mesh builder's chunks, the
// batch routine's groups, the refusals, and the quads' place in view space.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

namespace
{
using namespace ParticleTesting;

struct RecordedChunk
{
    uint32_t mask = 0;
    uint32_t maxVertices = 0;
    uint32_t maxIndices = 0;
    int mode = -1;
    uint32_t releasedVertices = 0;
    bool drawn = false;
    // The device's view matrix when the chunk was drawn.
    Matrix4x4f viewAtDraw;
    std::vector<ParticleVertex> vertices;
};

class RecordingVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                  uint16_t** outIndices) override
    {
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
        indexStorage.assign(maxIndices, 0);
        *outVertices = storage.data();
        *outIndices = indexStorage.data();
        m_LendedChunk = true;
        return true;
    }
    void ReleaseChunk(uint32_t actualVertices, uint32_t) override
    {
        chunks.back().releasedVertices = actualVertices;
        chunks.back().vertices.assign(storage.begin(), storage.begin() + actualVertices);
        m_LendedChunk = false;
    }
    void DrawChunk(const ShaderChannelBindings&) override
    {
        chunks.back().drawn = true;
        GetGfxDevice().GetViewMatrix(chunks.back().viewAtDraw.m_Data);
    }

    static constexpr float kUnwritten = 12345.0f;
    bool refuse = false;
    int requests = 0;
    std::vector<RecordedChunk> chunks;
    std::vector<ParticleVertex> storage;
    std::vector<uint16_t> indexStorage;
};

class RecordingDevice : public NullGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return vbo; }
    void AddBatchingStats(int tris, int verts, int calls) override
    {
        stats.push_back({tris, verts, calls});
        GfxDevice::AddBatchingStats(tris, verts, calls);
    }
    RecordingVBO vbo;
    std::vector<std::vector<int>> stats;
};

std::vector<std::string>& Warnings()
{
    static std::vector<std::string> warnings;
    return warnings;
}

void ObserveLine(int logType, int, const char* text)
{
    if (logType == LogTypeForModeFlags(kLogModeWarning))
        Warnings().push_back(text);
}

class ParticleDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureParticleClasses();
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
        m_Objects.push_back(&object);
        ParticleSystem& system = SystemOf(object);
        ParticleBuffer& p = system.particles;
        p.Resize(n);
        for (int i = 0; i < n; ++i)
        {
            const size_t k = (size_t)i;
            p.position[k] = Vector3f((float)i * 0.001f, 0.0f, -15.0f);
            p.velocity[k] = Vector3f(0.0f, 0.0f, 0.0f);
            p.animatedVelocity[k] = Vector3f(0.0f, 0.0f, 0.0f);
            p.rotation[k] = 0.0f;
            p.size[k] = 2.0f;
            p.color[k] = ColorRGBA32(10, 20, 30, 40);
            p.randomSeed[k] = (UInt32)i;
            p.lifetime[k] = 1.0f;
            p.startLifetime[k] = 2.0f;
        }
        return system;
    }
    BatchEntry Entry(ParticleSystem& system) { return Entry(*system.GetRenderer()); }
    BatchEntry Entry(Corva::Component& renderer)
    {
        BatchEntry entry;
        entry.worldMatrix.SetIdentity();
        entry.renderer = static_cast<ParticleSystemRenderer*>(&renderer);
        entry.subsetIndex = 0;
        entry.transformType = 0;
        return entry;
    }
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
    ShaderChannelBindings m_Channels;
    std::vector<Corva::GameObject*> m_Objects;
};

void ExpectIdentity(const Matrix4x4f& m)
{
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
    ASSERT_EQ(chunk.releasedVertices, 4u);
    EXPECT_TRUE(chunk.drawn);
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
    EXPECT_EQ(m_Device.vbo.requests, 1) << "asked once, not until granted";
    EXPECT_TRUE(m_Device.vbo.chunks.empty());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("refused a particle chunk"), std::string::npos) << Warnings()[0];
}

TEST_F(ParticleDraw, TheHierarchyDrawsTheRootAndItsChildrenWithoutARendererOfTheirOwn)
{
    ParticleSystem& root = Make(3);
    Corva::GameObject* rootObject = m_Objects.back();
    ParticleSystem& plain = Make(2, rootObject, false);
    ParticleSystem& drawn = Make(4, rootObject, true);
    // The plain child simulates in local space under a root moved to (0, 3, 0): its particles
    // draw 3 higher.
    rootObject->GetTransform()->SetPosition(Vector3f(0.0f, 3.0f, 0.0f));
    plain.settings.simulateInLocalSpace = true;
    (void)drawn;
    root.GetRenderer()->Render(0, m_Channels);
    ASSERT_EQ(ChunkSizes(), (std::vector<uint32_t>{5}));
    const RecordedChunk& chunk = m_Device.vbo.chunks[0];
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(chunk.vertices[(size_t)(4 * i)].position.y, 1.0f, 1e-4f) << "root particle " << i;
    for (int i = 3; i < 5; ++i)
        EXPECT_NEAR(chunk.vertices[(size_t)(4 * i)].position.y, 4.0f, 1e-4f) << "local child particle " << i;
}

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
            EXPECT_EQ(s[0] % 2, 0);
        }
        EXPECT_EQ(objects, c.statsObjects);
        for (const RecordedChunk& chunk : m_Device.vbo.chunks)
        {
            EXPECT_TRUE(chunk.drawn);
            ExpectIdentity(chunk.viewAtDraw);
            for (const ParticleVertex& v : chunk.vertices)
                ASSERT_NE(v.position.x, RecordingVBO::kUnwritten);
        }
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
    EXPECT_EQ(m_Device.stats[0], (std::vector<int>{14, 28, 2}));
    // The second system's quads follow the first's in the chunk.
    ASSERT_EQ(m_Device.vbo.chunks.size(), 1u);
    EXPECT_NEAR(m_Device.vbo.chunks[0].vertices[12].position.x, -1.0f, 1e-4f);

    m_Device.vbo.chunks.clear();
    m_Device.stats.clear();
    m_Device.vbo.refuse = true;
    ParticleSystemRenderer::RenderBatch(entries.data(), 2, m_Channels);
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
    ASSERT_EQ(ChunkSizes(), (std::vector<uint32_t>{3}));
    for (const ParticleVertex& v : m_Device.vbo.chunks[0].vertices)
        EXPECT_NE(v.position.x, RecordingVBO::kUnwritten);
}

TEST(ParticleBatchRoutine, InstallingTheParticlePassesGivesTheRenderLoopsTheParticleRoutine)
{
    EXPECT_EQ(GetParticleBatchRoutine(), nullptr) << "nothing before the particle module is installed";
    SetParticleBatchRoutine(&ParticleSystemRenderer::RenderBatch);
    EXPECT_EQ(GetParticleBatchRoutine(), &ParticleSystemRenderer::RenderBatch);
    SetParticleBatchRoutine(nullptr);
}
} // namespace
