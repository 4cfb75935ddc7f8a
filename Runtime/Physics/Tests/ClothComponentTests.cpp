// The cloth components over the kit: an interactive cloth hanging from a collider it is attached
// to, the random acceleration of the first steps worked from the generator, the weld map (kept,
// dropped, and read through the first mesh vertex of each welded vertex), the setters' ranges,
// sleeping while disabled, the tear factor's re-creation, a cloth torn by pulling it apart, and
// the tearing bookkeeping as a tearing kit would leave the buffers.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Physics/Cloth.h"
#include "Platform/Physics/Scene.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

using namespace PhysicsTesting;

namespace
{
class Cloths : public PhysicsWorld
{
protected:
    void SetUp() override
    {
        PhysicsWorld::SetUp();
        ClothRandom::Reset();
    }
    void TearDown() override
    {
        PhysicsWorld::TearDown();
        for (Mesh* mesh : meshes)
            DestroySingleObject(mesh);
        meshes.clear();
    }
    Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<UInt16>& indices,
                   const std::vector<Vector2f>& uv = {}, bool normals = true, const char* name = "cloth mesh")
    {
        Mesh* mesh = Produce<Mesh>();
        mesh->SetName(name);
        mesh->SetVertices(positions.data(), UInt32(positions.size()));
        if (normals)
        {
            std::vector<Vector3f> up(positions.size(), Vector3f(0, 1, 0));
            mesh->SetNormals(up.data(), UInt32(up.size()));
        }
        if (!uv.empty())
            mesh->SetUVChannel(0, uv.data(), UInt32(uv.size()));
        mesh->SetSubMeshCount(1);
        mesh->SetIndexData(0, UInt32(indices.size()), indices.data(), kTopologyTriangles, kIndices16Bit);
        meshes.push_back(mesh);
        return *mesh;
    }
    // An n x n grid of side 1 in the x-z plane at height y; local coordinates.
    Mesh& Grid(int n, float y)
    {
        std::vector<Vector3f> points;
        std::vector<UInt16> indices;
        std::vector<Vector2f> uv;
        for (int r = 0; r < n; ++r)
        {
            for (int c = 0; c < n; ++c)
            {
                points.push_back(Vector3f(float(c) / (n - 1), y, float(r) / (n - 1)));
                uv.push_back(Vector2f(float(c) / (n - 1), float(r) / (n - 1)));
            }
        }
        for (int r = 0; r + 1 < n; ++r)
        {
            for (int c = 0; c + 1 < n; ++c)
            {
                UInt16 a = UInt16(r * n + c), b = UInt16(a + 1), d = UInt16(a + n), e = UInt16(d + 1);
                const UInt16 tri[] = {a, d, b, b, d, e};
                indices.insert(indices.end(), tri, tri + 6);
            }
        }
        return MakeMesh(points, indices, uv);
    }
    Corva::InteractiveCloth& ClothOf(Corva::GameObject& gameObject, Mesh& mesh, float tearFactor = 0)
    {
        auto& cloth = Add<Corva::InteractiveCloth>(gameObject);
        cloth.SetMesh(PPtr<Mesh>(&mesh));
        cloth.SetTearFactor(tearFactor);
        cloth.OnAfterLoad(0);
        return cloth;
    }
    void FixedStep(int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            GetFixedBehaviourManager().Update();
            manager->FixedUpdate();
        }
    }
    std::vector<Mesh*> meshes;
    CoreTesting::LogCapture log;
};

// Marsaglia's xorshift128 worked here from the state seeded with 1.
struct Xorshift
{
    UInt32 x = 1, y = 0x6C078966u, z = 0x714ACB3Fu, w = 0xDBFFE6DCu;
    UInt32 Next()
    {
        UInt32 t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    float Uniform()
    {
        float scale;
        const UInt32 bits = 0x34000001u;
        std::memcpy(&scale, &bits, 4);
        return float(Next() & 0x7FFFFFu) * scale;
    }
};

float Distance(const Vector3f& a, const Vector3f& b)
{
    return Magnitude(a - b);
}
} // namespace

TEST_F(Cloths, AClothAttachedAlongOneEdgeHangsBelowItWithoutStretching)
{
    const int n = 10;
    const float y = 5;
    time->SetFixedDeltaTime(0.02f);
    // A static box around the edge z = 0 of the cloth.
    Corva::GameObject& pole = MakeObject("pole", Vector3f(0.5f, y, 0));
    BoxCollider& box = Add<BoxCollider>(pole);
    box.SetSize(Vector3f(1.2f, 0.04f, 0.04f));
    Corva::GameObject& flag = MakeObject("flag");
    Mesh& mesh = Grid(n, y);
    auto& cloth = Add<Corva::InteractiveCloth>(flag);
    cloth.SetMesh(PPtr<Mesh>(&mesh));
    cloth.GetAttachedColliders().push_back(ClothAttachment{PPtr<Collider>(&box), false, false});
    // A reference that resolves to nothing, and a collider without a shape (disabled): skipped.
    cloth.GetAttachedColliders().push_back(ClothAttachment{PPtr<Collider>(), true, false});
    Corva::GameObject& loose = MakeObject("loose", Vector3f(0.5f, y, 0.5f));
    BoxCollider& unused = Add<BoxCollider>(loose);
    unused.SetEnabled(false);
    cloth.GetAttachedColliders().push_back(ClothAttachment{PPtr<Collider>(&unused), false, false});
    cloth.OnAfterLoad(0);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetKitCloth()->getNumberOfAttachedNodes(), n);
    // The grid's duplicates-free vertices with matching attributes: no weld map.
    EXPECT_TRUE(cloth.GetWeldMap().empty());
    FixedStep(150);
    cloth.UpdateMeshData();
    const Vector3f* p = cloth.GetCurrentPositions();
    float lowest = y;
    for (UInt32 i = 0; i < cloth.GetRenderVertexCount(); ++i)
        lowest = std::min(lowest, p[i].y);
    EXPECT_LE(lowest, y - 0.9f);
    const UInt16* indices = cloth.GetCurrentIndices();
    // Vertex i of the grid rests at (i mod n, i div n) / (n - 1).
    auto restPoint = [n](UInt16 i) { return Vector3f(float(i % n) / (n - 1), 0, float(i / n) / (n - 1)); };
    float worst = 0;
    for (UInt32 t = 0; t < cloth.GetRenderIndexCount(); t += 3)
    {
        for (int k = 0; k < 3; ++k)
        {
            UInt16 a = indices[t + UInt32(k)], b = indices[t + UInt32((k + 1) % 3)];
            worst = std::max(worst, Distance(p[a], p[b]) / Distance(restPoint(a), restPoint(b)));
        }
    }
    EXPECT_LT(worst, 1.05f);
}

TEST_F(Cloths, TheRandomAccelerationOfTheFirstStepsComesFromTheGenerator)
{
    // The scale's bits give exactly 1 for the largest 23-bit value.
    float scale;
    const UInt32 bits = 0x34000001u;
    std::memcpy(&scale, &bits, 4);
    EXPECT_EQ(scale, 1.1920930e-07f);
    EXPECT_EQ(float(0x7FFFFF) * scale, 1.0f);

    Corva::GameObject& flag = MakeObject("flag");
    auto& cloth = ClothOf(flag, Grid(3, 5));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    cloth.SetExternalAcceleration(Vector3f(0, 0, 0.25f));
    cloth.SetRandomAcceleration(Vector3f(1, 0, 0));
    Xorshift reference;
    for (int step = 0; step < 5; ++step)
    {
        cloth.FixedUpdate();
        float r[3] = {reference.Uniform(), reference.Uniform(), reference.Uniform()};
        PhysicsKit::Vec3 a = cloth.GetKitCloth()->getExternalAcceleration();
        EXPECT_FLOAT_EQ(a.x, 1 * (1 - r[0]) - 1 * r[0]) << step;
        EXPECT_GE(a.x, -1);
        EXPECT_LE(a.x, 1);
        EXPECT_EQ(a.y, 0);
        EXPECT_FLOAT_EQ(a.z, 0.25f);
    }
    // The reset gives the same sequence again.
    ClothRandom::Reset();
    Xorshift again;
    EXPECT_EQ(ClothRandom::Next(), again.Next());
}

TEST_F(Cloths, TheWeldMapIsKeptOnlyForDifferingAttributesAndReadThroughEachWeldedVertexsFirstMeshVertex)
{
    // Vertex 2 repeats vertex 0's position: welded 0 = mesh 0 and 2, welded 1 = mesh 1, welded 2 =
    // mesh 3. With equal attributes on the duplicates the map goes, and welded vertex 2 shows
    // mesh vertex 3's texture coordinates (not mesh vertex 2's).
    const std::vector<Vector3f> points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 1)};
    const std::vector<UInt16> triangles = {0, 3, 1, 2, 3, 1};
    struct Case
    {
        std::vector<Vector2f> uv;
        bool keepsMap;
    };
    const Case cases[] = {
        {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 0), Vector2f(0, 1)}, false},
        {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(0.5f, 0.5f), Vector2f(0, 1)}, true},
    };
    for (const Case& c : cases)
    {
        Corva::GameObject& holder = MakeObject("holder");
        auto& cloth = ClothOf(holder, MakeMesh(points, triangles, c.uv));
        ASSERT_NE(cloth.GetKitCloth(), nullptr);
        EXPECT_EQ(cloth.GetSimulatedVertexCount(), 3u);
        EXPECT_EQ(cloth.GetWeldMap().empty(), !c.keepsMap);
        const dynamic_array<Vector2f>& uv = cloth.GetUV0();
        if (c.keepsMap)
        {
            // One render vertex per mesh vertex, each with its own coordinates.
            ASSERT_EQ(cloth.GetRenderVertexCount(), 4u);
            ASSERT_EQ(uv.size(), 4u);
            EXPECT_EQ(uv[2].x, 0.5f);
            EXPECT_EQ(cloth.GetRenderIndexCount(), 6u);
            EXPECT_EQ(cloth.GetCurrentIndices()[3], 2);
        }
        else
        {
            ASSERT_EQ(cloth.GetRenderVertexCount(), 3u);
            ASSERT_EQ(uv.size(), 3u);
            EXPECT_EQ(uv[2].x, 0);
            EXPECT_EQ(uv[2].y, 1);
            EXPECT_EQ(cloth.GetCurrentPositions(), cloth.GetSimulationPositions().data());
        }
    }
    // Without normals: one warning and zero normals.
    Corva::GameObject& bare = MakeObject("bare");
    log.Clear();
    auto& noNormals = ClothOf(bare, MakeMesh(points, triangles, {}, false));
    EXPECT_EQ(log.Count("Cloth simulation requires normals!"), 1);
    EXPECT_NE(noNormals.GetKitCloth(), nullptr);
}

TEST_F(Cloths, TheSettersRangesAndTheirKitUpdates)
{
    Corva::GameObject& flag = MakeObject("flag");
    auto& cloth = ClothOf(flag, Grid(3, 5));
    PhysicsKit::Cloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    struct Case
    {
        void (*set)(Corva::InteractiveCloth&, float);
        float (*get)(const Corva::InteractiveCloth&);
        float value, stored;
        const char* error;
    };
    const Case cases[] = {
        {[](Corva::InteractiveCloth& c, float v) { c.SetThickness(v); },
         [](const Corva::InteractiveCloth& c) { return c.GetThickness(); }, -1, 0, "value must be greater than 0"},
        {[](Corva::InteractiveCloth& c, float v) { c.SetBendingStiffness(v); },
         [](const Corva::InteractiveCloth& c) { return c.GetBendingStiffness(); }, -0.5f, 0,
         "value must be greater than or equal to 0"},
        {[](Corva::InteractiveCloth& c, float v) { c.SetBendingStiffness(v); },
         [](const Corva::InteractiveCloth& c) { return c.GetBendingStiffness(); }, 1.5f, 1,
         "value must be smaller than or equal to 1"},
        {[](Corva::InteractiveCloth& c, float v) { c.SetStretchingStiffness(v); },
         [](const Corva::InteractiveCloth& c) { return c.GetStretchingStiffness(); }, 0, 0,
         "value must be greater than 0"},
        {[](Corva::InteractiveCloth& c, float v) { c.SetDamping(v); },
         [](const Corva::InteractiveCloth& c) { return c.GetDamping(); }, 2, 1, "value must be smaller than or equal to 1"},
        {[](Corva::InteractiveCloth& c, float v) { c.SetFriction(v); },
         [](const Corva::InteractiveCloth& c) { return c.GetFriction(); }, -3, 0,
         "value must be greater than or equal to 0"},
        {[](Corva::InteractiveCloth& c, float v) { c.SetDensity(v); },
         [](const Corva::InteractiveCloth& c) { return c.GetDensity(); }, -1, 0, "value must be greater than 0"},
        {[](Corva::InteractiveCloth& c, float v) { c.SetPressure(v); },
         [](const Corva::InteractiveCloth& c) { return c.GetPressure(); }, -1, 0,
         "value must be greater than or equal to 0"},
        {[](Corva::InteractiveCloth& c, float v) { c.SetAttachmentResponse(v); },
         [](const Corva::InteractiveCloth& c) { return c.GetAttachmentResponse(); }, 7, 1,
         "value must be smaller than or equal to 1"},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        c.set(cloth, c.value);
        EXPECT_EQ(c.get(cloth), c.stored) << c.error;
        EXPECT_EQ(log.Count(c.error), 1) << c.error;
    }
    // A value that is not finite is refused and stored nowhere.
    log.Clear();
    cloth.SetFriction(0.3f);
    cloth.SetFriction(std::nanf(""));
    EXPECT_EQ(cloth.GetFriction(), 0.3f);
    EXPECT_EQ(cloth.GetKitCloth()->getFriction(), 0.3f);
    EXPECT_EQ(log.Count("InteractiveCloth on 'flag': m_Friction is nan; value must be a finite number, the setting is "
                        "left as it was."),
              1);
    EXPECT_EQ(log.Count("value must be a finite number"), 1);
    // So are the others, each naming its own setting; the cloth keeps what it had.
    const float tearFactor = cloth.GetTearFactor(), thickness = cloth.GetThickness();
    log.Clear();
    cloth.SetTearFactor(INFINITY);
    cloth.SetThickness(-INFINITY);
    EXPECT_EQ(cloth.GetTearFactor(), tearFactor);
    EXPECT_EQ(cloth.GetThickness(), thickness);
    EXPECT_EQ(log.Count("InteractiveCloth on 'flag': m_TearFactor is inf;"), 1);
    EXPECT_EQ(log.Count("InteractiveCloth on 'flag': m_Thickness is -inf;"), 1);
    EXPECT_EQ(log.Count("value must be a finite number"), 2);
    // Bending on and off through the kit's flag.
    cloth.SetBendingStiffness(0.5f);
    EXPECT_TRUE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothBending);
    EXPECT_EQ(cloth.GetKitCloth()->getBendingStiffness(), 0.5f);
    cloth.SetBendingStiffness(0);
    EXPECT_FALSE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothBending);
    // A setting that changes raises the wake flag for the next step; one set to what it holds does not.
    cloth.FixedUpdate();
    ASSERT_FALSE(cloth.GetWakeFlag());
    cloth.SetFriction(cloth.GetFriction());
    cloth.SetAttachmentResponse(cloth.GetAttachmentResponse());
    EXPECT_FALSE(cloth.GetWakeFlag());
    cloth.SetAttachmentResponse(cloth.GetAttachmentResponse() / 2);
    EXPECT_TRUE(cloth.GetWakeFlag());
}

TEST_F(Cloths, DisablingPutsTheClothToSleepAndEnablingWakesIt)
{
    Corva::GameObject& flag = MakeObject("flag");
    auto& cloth = ClothOf(flag, Grid(3, 5));
    PhysicsKit::Cloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    cloth.SetEnabled(false);
    EXPECT_EQ(cloth.GetKitCloth(), kit);
    EXPECT_TRUE(kit->isSleeping());
    EXPECT_TRUE(kit->getFlags() & PhysicsKit::kClothStatic);
    EXPECT_EQ(cloth.GetSuspendCount(), 1);
    cloth.SetEnabled(true);
    EXPECT_FALSE(kit->isSleeping());
    EXPECT_EQ(kit->getWakeUpCounter(), 0.4f);
    EXPECT_FALSE(kit->getFlags() & PhysicsKit::kClothStatic);
    // An inactive object holds no kit cloth.
    Corva::GameObject& hidden = MakeObject("hidden", Vector3f(0, 0, 0), nullptr, false);
    EXPECT_EQ(ClothOf(hidden, Grid(3, 5)).GetKitCloth(), nullptr);
}

TEST_F(Cloths, ATearFactorMakesTheClothTearableWithRoomForTwiceItsVerticesAndIndices)
{
    Corva::GameObject& flag = MakeObject("flag");
    Mesh& mesh = Grid(3, 5);
    auto& cloth = ClothOf(flag, mesh, 0);
    PhysicsKit::Cloth* first = cloth.GetKitCloth();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->getFlags() & PhysicsKit::kClothTearable);
    EXPECT_EQ(cloth.GetSimulationPositions().size(), 9u);
    // 0 -> positive: made again, tearable, factor + 1, twice the room.
    cloth.SetTearFactor(0.5f);
    PhysicsKit::Cloth* second = cloth.GetKitCloth();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->getFlags() & PhysicsKit::kClothTearable);
    EXPECT_FLOAT_EQ(second->getTearFactor(), 1.5f);
    EXPECT_EQ(cloth.GetSimulationPositions().size(), 18u);
    EXPECT_EQ(cloth.GetSimulationIndices().size(), 2 * 24u);
    // Positive -> positive: the same kit cloth, updated.
    cloth.SetTearFactor(2);
    EXPECT_EQ(cloth.GetKitCloth(), second);
    EXPECT_FLOAT_EQ(second->getTearFactor(), 3);
}

TEST_F(Cloths, AClothPulledApartPastItsTearFactorTearsAndBelowItStaysWhole)
{
    // Held along z = 0 by a static pole and along z = 1 by a kinematic one that moves to z = 1.6:
    // a tear factor of 0.3 (links part at 1.3 times their rest length) tears the cloth, which
    // then has more vertices and no pressure; one of 1.5 keeps it whole, its pressure on.
    const int n = 10;
    float y = 5;
    time->SetFixedDeltaTime(0.02f);
    for (float tearFactor : {0.3f, 1.5f})
    {
        Corva::GameObject& pole = MakeObject("pole", Vector3f(0.5f, y, 0));
        BoxCollider& fixed = Add<BoxCollider>(pole);
        fixed.SetSize(Vector3f(1.2f, 0.04f, 0.04f));
        Corva::GameObject& handle = MakeObject("handle", Vector3f(0.5f, y, 1));
        Rigidbody& body = Add<Rigidbody>(handle);
        body.SetIsKinematic(true);
        BoxCollider& moving = Add<BoxCollider>(handle);
        moving.SetSize(Vector3f(1.2f, 0.04f, 0.04f));
        Corva::GameObject& flag = MakeObject("flag");
        auto& cloth = Add<Corva::InteractiveCloth>(flag);
        cloth.SetMesh(PPtr<Mesh>(&Grid(n, y)));
        cloth.SetTearFactor(tearFactor);
        // Pressure on a flat sheet, which encloses nothing to push on.
        cloth.SetPressure(1);
        cloth.GetAttachedColliders().push_back(ClothAttachment{PPtr<Collider>(&fixed), false, false});
        cloth.GetAttachedColliders().push_back(ClothAttachment{PPtr<Collider>(&moving), false, false});
        cloth.OnAfterLoad(0);
        ASSERT_NE(cloth.GetKitCloth(), nullptr);
        ASSERT_EQ(cloth.GetKitCloth()->getNumberOfAttachedNodes(), 2 * n);
        for (int i = 0; i < 150; ++i)
        {
            body.MovePosition(Vector3f(0.5f, y, 1 + 0.6f * float(i + 1) / 150));
            FixedStep();
        }
        cloth.UpdateMeshData();
        for (UInt32 i = 0; i < cloth.GetRenderVertexCount(); ++i)
            ASSERT_TRUE(std::isfinite(cloth.GetCurrentPositions()[i].y)) << i;
        if (tearFactor < 0.6f)
        {
            EXPECT_TRUE(cloth.IsTorn());
            EXPECT_FALSE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothPressure);
            EXPECT_GT(cloth.GetSimulatedVertexCount(), UInt32(n * n));
            EXPECT_EQ(cloth.GetRenderVertexCount(), cloth.GetSimulatedVertexCount());
        }
        else
        {
            EXPECT_FALSE(cloth.IsTorn());
            EXPECT_TRUE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothPressure);
            EXPECT_EQ(cloth.GetSimulatedVertexCount(), UInt32(n * n));
        }
        // The next cloth hangs well apart from this one.
        y += 20;
    }
}

TEST_F(Cloths, TheTearingBookkeepingFollowsWhatATearingKitLeavesInTheBuffers)
{
    // Distinct texture coordinates on a duplicated corner keep the weld map: 4 mesh vertices over
    // 3 simulation vertices.
    const std::vector<Vector3f> points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 1)};
    const std::vector<UInt16> triangles = {0, 3, 1, 2, 3, 1};
    const std::vector<Vector2f> uv = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0.5f, 0.5f), Vector2f(0, 1)};
    Corva::GameObject& flag = MakeObject("flag");
    auto& cloth = ClothOf(flag, MakeMesh(points, triangles, uv), 0.5f);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    cloth.SetPressure(2);
    ASSERT_TRUE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothPressure);
    ASSERT_EQ(cloth.GetWeldMap().size(), 4u);
    // The kit tore simulation vertex 1 (mesh vertex 1) and vertex 2 (mesh vertex 3) into new
    // vertices 3 and 4, and added a triangle over them.
    std::vector<Vector3f> positions(cloth.GetSimulationPositions().begin(), cloth.GetSimulationPositions().end());
    positions[3] = Vector3f(1, -0.1f, 0);
    positions[4] = Vector3f(0, -0.1f, 1);
    std::vector<UInt16> indices(cloth.GetSimulationIndices().begin(), cloth.GetSimulationIndices().end());
    indices[6] = 0;
    indices[7] = 4;
    indices[8] = 3;
    std::vector<UInt16> parents(5, 0);
    parents[3] = 1;
    parents[4] = 2;
    cloth.ReceiveAsKit(positions.data(), nullptr, 5, indices.data(), 9, parents.data(), 5);
    cloth.FixedUpdate();
    EXPECT_TRUE(cloth.IsTorn());
    EXPECT_FALSE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothPressure);
    cloth.UpdateMeshData();
    EXPECT_EQ(cloth.GetSimulatedVertexCount(), 5u);
    EXPECT_EQ(cloth.GetRenderVertexCount(), 6u);
    const dynamic_array<UInt16>& map = cloth.GetWeldMap();
    ASSERT_EQ(map.size(), 6u);
    EXPECT_EQ(map[4], 3);
    EXPECT_EQ(map[5], 4);
    // The new render vertices take the coordinates of their parents' first mesh vertices: mesh
    // vertex 1 for simulation vertex 1, mesh vertex 3 for simulation vertex 2.
    const dynamic_array<Vector2f>& coordinates = cloth.GetUV0();
    ASSERT_EQ(coordinates.size(), 6u);
    EXPECT_EQ(coordinates[4].x, 1);
    EXPECT_EQ(coordinates[5].y, 1);
    // Their positions show the simulation ones; the new triangle draws through them.
    EXPECT_EQ(cloth.GetCurrentPositions()[5].z, 1);
    EXPECT_EQ(cloth.GetCurrentPositions()[5].y, -0.1f);
    ASSERT_EQ(cloth.GetRenderIndexCount(), 9u);
    EXPECT_EQ(cloth.GetCurrentIndices()[6], 0);
    EXPECT_EQ(cloth.GetCurrentIndices()[7], 5);
    EXPECT_EQ(cloth.GetCurrentIndices()[8], 4);
    // Pressure stays off while torn.
    cloth.SetPressure(3);
    EXPECT_FALSE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothPressure);
}

TEST_F(Cloths, AMeshWithMoreIndicesThanSixteenBitsCountGivesNoClothAndAnErrorNamingIt)
{
    // The mesh holds no more vertices than 16-bit indices reach; its triangles can pass 65535
    // indices.
    const std::vector<Vector3f> points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)};
    std::vector<UInt16> indices;
    for (int t = 0; t < 22000; ++t)
        indices.insert(indices.end(), {0, 1, 2});
    Mesh& huge = MakeMesh(points, indices, {}, true, "huge sheet");
    ASSERT_EQ(huge.GetTotalIndexCount(), 66000u);
    Corva::GameObject& flag = MakeObject("flag");
    log.Clear();
    auto& cloth = ClothOf(flag, huge);
    EXPECT_EQ(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(log.Count("Cloth mesh 'huge sheet' has more welded vertices or indices than 16-bit indices hold"), 1);
}

// The renderer over the cloth, on the device the tests run with (no drawing): what it uploads,
// its bounds, and the cloth paused while invisible.
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/Physics/ClothRenderer.h"

namespace
{
void RegisterClothRendererClasses()
{
    RegisterRendererClasses();
}

EngineExtensionRegistrar g_ClothRenderers(&RegisterClothRendererClasses, nullptr);

ShaderChannelBindings Request(std::initializer_list<int> channels)
{
    ShaderChannelBindings bindings;
    for (int channel : channels)
        bindings.Bind(channel, ShaderChannelBindings::GetDefaultTarget(channel));
    return bindings;
}
} // namespace

TEST_F(Cloths, TheRendererUploadsWhatTheClothHasAndReportsTheRestMissing)
{
    Corva::GameObject& flag = MakeObject("flag");
    auto& cloth = ClothOf(flag, Grid(3, 5));
    ClothRenderer& renderer = Add<ClothRenderer>(flag);
    renderer.OnAfterLoad(0);
    EXPECT_EQ(renderer.GetRendererType(), 3);
    ASSERT_NE(renderer.GetVertexBuffer(), nullptr);
    // The grid has texture coordinates 0 but no second set, no tangents and no colours.
    renderer.Render(0, Request({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(renderer.GetUploadedChannels(), 0b001111u);
    EXPECT_EQ(renderer.GetMissingChannels(), 0b110000u);
    // Colours of a mesh without colours are opaque white.
    ASSERT_EQ(cloth.GetColors().size(), cloth.GetRenderVertexCount());
    for (const ColorRGBA32& c : cloth.GetColors())
        EXPECT_TRUE(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255);
    // The data was taken: the kit's count is back to 0.
    EXPECT_EQ(cloth.GetKitVertexCount(), 0u);
    // Bounds around the cloth's vertices, with an identity world matrix.
    renderer.RefreshTransformInfo();
    const AABB& bounds = renderer.GetClothBounds();
    EXPECT_NEAR(bounds.m_Center.x, 0.5f, 1e-5f);
    EXPECT_NEAR(bounds.m_Extent.x, 0.5f, 1e-5f);
    EXPECT_NEAR(bounds.m_Center.y, 5, 1e-5f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(renderer.GetWorldMatrix().Get(r, c), r == c ? 1.0f : 0.0f);

    // A mesh without texture coordinates reports channel 3 missing.
    Corva::GameObject& plain = MakeObject("plain");
    const std::vector<Vector3f> points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)};
    auto& bare = ClothOf(plain, MakeMesh(points, {0, 2, 1}));
    ClothRenderer& plainRenderer = Add<ClothRenderer>(plain);
    plainRenderer.OnAfterLoad(0);
    plainRenderer.Render(0, Request({0, 1, 3}));
    EXPECT_EQ(plainRenderer.GetMissingChannels(), 1u << 3);
    EXPECT_EQ(plainRenderer.GetUploadedChannels(), 0b011u);
    EXPECT_NE(bare.GetKitCloth(), nullptr);
}

TEST_F(Cloths, AnInvisibleRendererPausesItsClothAndAVisibleOneWakesIt)
{
    Corva::GameObject& flag = MakeObject("flag");
    auto& cloth = ClothOf(flag, Grid(3, 5));
    ClothRenderer& renderer = Add<ClothRenderer>(flag);
    renderer.OnAfterLoad(0);
    renderer.BecameInvisible();
    EXPECT_TRUE(renderer.IsPaused());
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping());
    FixedStep(5);
    EXPECT_FLOAT_EQ(cloth.GetSimulationPositions()[0].y, 5);
    renderer.BecameVisible();
    EXPECT_FALSE(renderer.IsPaused());
    EXPECT_FALSE(cloth.GetKitCloth()->isSleeping());
    FixedStep(5);
    EXPECT_LT(cloth.GetSimulationPositions()[0].y, 5);
    // Not paused when told not to.
    renderer.SetPauseWhenNotVisible(false);
    renderer.BecameInvisible();
    EXPECT_FALSE(cloth.GetKitCloth()->isSleeping());
    // Without an interactive cloth, nothing is drawn or paused.
    Corva::GameObject& empty = MakeObject("empty");
    ClothRenderer& lone = Add<ClothRenderer>(empty);
    lone.OnAfterLoad(0);
    lone.Render(0, Request({0}));
    lone.BecameInvisible();
    EXPECT_FALSE(lone.IsPaused());
    EXPECT_EQ(lone.GetUploadedChannels(), 0u);
}
