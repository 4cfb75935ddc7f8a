// Mesh colliders and collision meshes: the memory stream's growth and bounded reads, what cooking
// makes of single triangles, strips, degenerate strips and mirrored scales, the refused meshes,
// the shared and private kit meshes of a collider, rays with their texture coordinates, and a
// stream cooked on a second thread.

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Physics/CollisionMesh.h"
#include "Platform/Physics/SDK.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CollisionMeshCooking.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

using namespace PhysicsTesting;

namespace
{
void RegisterMeshClasses()
{
    Mesh::RegisterClassCallbacks();
    MeshFilter::RegisterMeshFilterClass();
}

EngineExtensionRegistrar g_Meshes(&RegisterMeshClasses, nullptr);

class MeshColliders : public PhysicsWorld
{
protected:
    void TearDown() override
    {
        PhysicsWorld::TearDown();
        for (Mesh* mesh : meshes)
            DestroySingleObject(mesh);
        meshes.clear();
    }
    // A mesh of the positions and one submesh of the indices (16-bit) with the topology.
    Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<UInt16>& indices,
                   int topology = kTopologyTriangles, const char* name = "mesh")
    {
        Mesh* mesh = Produce<Mesh>();
        mesh->SetName(name);
        mesh->SetVertices(positions.data(), UInt32(positions.size()));
        mesh->SetSubMeshCount(1);
        mesh->SetIndexData(0, UInt32(indices.size()), indices.data(), topology, kIndices16Bit);
        meshes.push_back(mesh);
        return *mesh;
    }
    // The 2 x 2 quad y = 0, x and z in [-1, 1], two triangles facing up, with texture coordinates
    // (x, z) mapped to [0, 1] and a second set of their doubles.
    Mesh& Quad(bool secondSet = true)
    {
        std::vector<Vector3f> corners = {Vector3f(-1, 0, -1), Vector3f(1, 0, -1), Vector3f(1, 0, 1), Vector3f(-1, 0, 1)};
        Mesh& mesh = MakeMesh(corners, {0, 2, 1, 0, 3, 2}, kTopologyTriangles, "quad");
        std::vector<Vector2f> uv, uv2;
        for (const Vector3f& c : corners)
        {
            uv.push_back(Vector2f((c.x + 1) / 2, (c.z + 1) / 2));
            uv2.push_back(Vector2f(c.x + 1, c.z + 1));
        }
        mesh.SetUVChannel(0, uv.data(), UInt32(uv.size()));
        if (secondSet)
            mesh.SetUVChannel(1, uv2.data(), UInt32(uv2.size()));
        return mesh;
    }
    MeshCollider& Collide(Corva::GameObject& gameObject, Mesh& mesh)
    {
        MeshCollider& collider = Add<MeshCollider>(gameObject);
        collider.SetSharedMesh(PPtr<Mesh>(&mesh));
        return collider;
    }
    std::vector<Mesh*> meshes;
};

PhysicsKit::TriangleMesh* KitTriangles(const MeshCollider& collider)
{
    return collider.GetShape() ? collider.GetShape()->GetDesc().triangleMesh : nullptr;
}
} // namespace

TEST_F(MeshColliders, TheMemoryStreamGrowsAndReadsOnlyWhatIsThere)
{
    struct Row
    {
        UInt32 capacity, first, second, expectedCapacity;
    } rows[] = {
        {0, 5000, 0, 10000},  // more than 4096: twice the write
        {0, 10, 0, 4096},
        {4096, 4086, 10, 8192},  // exactly filling the rest still grows
        {4096, 4095, 0, 4096},
    };
    for (const Row& row : rows)
    {
        MemoryStream stream(nullptr, row.capacity);
        std::vector<UInt8> bytes(row.first + row.second);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = UInt8(i * 7);
        stream.storeBuffer(bytes.data(), row.first);
        if (row.second)
            stream.storeBuffer(bytes.data() + row.first, row.second);
        EXPECT_EQ(stream.GetCapacity(), row.expectedCapacity) << row.capacity << " " << row.first;
        EXPECT_EQ(stream.GetSize(), row.first + row.second);
        std::vector<UInt8> back(bytes.size());
        stream.readBuffer(back.data(), UInt32(back.size()));
        EXPECT_EQ(back, bytes);
        // Past the bytes written, within the capacity: nothing.
        EXPECT_EQ(stream.readDword(), 0u);
        EXPECT_EQ(stream.GetReadPosition(), row.first + row.second);
    }
    // Over caller data: 4 bytes at capacity - 2 copy nothing and answer 0.
    UInt8 data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    MemoryStream reader(data, 8);
    UInt8 skip[6];
    reader.readBuffer(skip, 6);
    EXPECT_EQ(reader.readDword(), 0u);
    EXPECT_EQ(reader.GetReadPosition(), 6u);
    EXPECT_EQ(reader.readWord(), UInt16(7 | 8 << 8));
    // Typed values round-trip.
    MemoryStream typed(nullptr, 0);
    typed.storeByte(9).storeWord(0xBEEF).storeDword(0xCAFEF00Du).storeFloat(1.5f).storeDouble(-2.25);
    EXPECT_EQ(typed.readByte(), 9);
    EXPECT_EQ(typed.readWord(), 0xBEEF);
    EXPECT_EQ(typed.readDword(), 0xCAFEF00Du);
    EXPECT_EQ(typed.readFloat(), 1.5f);
    EXPECT_EQ(typed.readDouble(), -2.25);
    EXPECT_EQ(typed.readDouble(), 0.0);
}

TEST_F(MeshColliders, CookingMakesTrianglesOfSinglesStripsAndMirroredScales)
{
    const std::vector<Vector3f> row = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1),
                                       Vector3f(2, 0, 0)};
    Matrix4x4f identity;
    identity.SetIdentity();
    struct Case
    {
        const char* what;
        std::vector<UInt16> indices;
        int topology;
        std::vector<uint32_t> triangles;  // as the kit holds them
    } cases[] = {
        {"one triangle, cooked twice", {0, 1, 2}, kTopologyTriangles, {0, 1, 2, 0, 1, 2}},
        // Strip (0 1 2)(1 2 3)(2 3 4), odd ones with their first two swapped.
        {"strip of five", {0, 1, 2, 3, 4}, kTopologyTriangleStrip, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
        // The repeated 2 makes (1 2 2) and (2 2 3) degenerate: they go; (2 3 4) stands at an odd
        // position of the strip and keeps its orientation swapped.
        {"strip with a repeat", {0, 1, 2, 2, 3, 4}, kTopologyTriangleStrip, {0, 1, 2, 3, 2, 4}},
    };
    for (const Case& c : cases)
    {
        Mesh& mesh = MakeMesh(row, c.indices, c.topology);
        auto* kit = static_cast<PhysicsKit::TriangleMesh*>(CreateMeshFromMesh(mesh, false, identity, 0));
        ASSERT_NE(kit, nullptr) << c.what;
        EXPECT_EQ(kit->GetIndices(), c.triangles) << c.what;
        GetPhysicsSDK()->releaseTriangleMesh(*kit);
    }
    // A mirrored scale (x -2) flips the winding; scale (2, 1, 1) does not; both scale the points.
    Mesh& mesh = MakeMesh(row, {0, 1, 2, 1, 3, 2});
    Corva::GameObject& mirrored = MakeObject("mirrored");
    mirrored.GetTransform()->SetLocalScale(Vector3f(-2, 1, 1));
    Matrix4x4f scale;
    const int type = mirrored.GetTransform()->CalculateScaleMatrix(scale);
    EXPECT_EQ(type, 2 | 4);
    auto* flipped = static_cast<PhysicsKit::TriangleMesh*>(CreateMeshFromMesh(mesh, false, scale, type));
    ASSERT_NE(flipped, nullptr);
    EXPECT_EQ(flipped->GetIndices(), (std::vector<uint32_t>{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(flipped->GetVertices()[1].x, -2.0f);
    mirrored.GetTransform()->SetLocalScale(Vector3f(2, 1, 1));
    const int plain = mirrored.GetTransform()->CalculateScaleMatrix(scale);
    EXPECT_EQ(plain, 2);
    auto* kept = static_cast<PhysicsKit::TriangleMesh*>(CreateMeshFromMesh(mesh, false, scale, plain));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetIndices(), (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));
    GetPhysicsSDK()->releaseTriangleMesh(*flipped);
    GetPhysicsSDK()->releaseTriangleMesh(*kept);
    // The scale types: none, uniform, uniform mirrored.
    mirrored.GetTransform()->SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_EQ(mirrored.GetTransform()->CalculateScaleMatrix(scale), 0);
    mirrored.GetTransform()->SetLocalScale(Vector3f(3, 3, 3));
    EXPECT_EQ(mirrored.GetTransform()->CalculateScaleMatrix(scale), 1);
    EXPECT_EQ(scale.Get(1, 1), 3.0f);
    mirrored.GetTransform()->SetLocalScale(Vector3f(3, -3, 3));
    EXPECT_EQ(mirrored.GetTransform()->CalculateScaleMatrix(scale), 1 | 4);
}

TEST_F(MeshColliders, MeshesThatCannotBeCookedAreReportedAndGiveNothing)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    const std::vector<Vector3f> points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)};
    struct Case
    {
        const char* what;
        std::vector<UInt16> indices;
        int topology;
        bool readable;
        const char* error;
    } cases[] = {
        {"not readable", {0, 1, 2}, kTopologyTriangles, false,
         "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible"},
        {"lines", {0, 1, 1, 2}, kTopologyLines, true, "Failed to extract collision data: non-triangle mesh."},
        {"index past the vertices", {0, 1, 7}, kTopologyTriangles, true, "the mesh 'broken'"},
    };
    for (const Case& c : cases)
    {
        Mesh& mesh = MakeMesh(points, c.indices, c.topology, "broken");
        mesh.SetIsReadable(c.readable);
        CoreTesting::LogCapture log;
        EXPECT_EQ(CreateMeshFromMesh(mesh, false, identity, 0), nullptr) << c.what;
        std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0];
    }
    // Without vertices: nothing and no error.
    Mesh& empty = MakeMesh({}, {});
    CoreTesting::LogCapture log;
    EXPECT_EQ(CreateMeshFromMesh(empty, false, identity, 0), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MeshColliders, UnscaledCollidersShareTheMeshCacheAndScaledOnesCookTheirOwn)
{
    Mesh& quad = Quad();
    PhysicsKit::SDK& sdk = *GetPhysicsSDK();
    const int before = sdk.getNbTriangleMeshes();
    Corva::GameObject& plain = MakeObject("plain");
    MeshCollider& shared = Collide(plain, quad);
    ASSERT_NE(shared.GetShape(), nullptr);
    EXPECT_TRUE(shared.UsesSharedKitMesh());
    EXPECT_EQ(KitTriangles(shared), quad.GetCollisionTriangleMesh());
    EXPECT_EQ(sdk.getNbTriangleMeshes(), before + 1) << "the cache's one";
    Corva::GameObject& second = MakeObject("second", Vector3f(5, 0, 0));
    MeshCollider& alsoShared = Collide(second, quad);
    EXPECT_EQ(KitTriangles(alsoShared), KitTriangles(shared));
    EXPECT_EQ(sdk.getNbTriangleMeshes(), before + 1);

    Corva::GameObject& wide = MakeObject("wide", Vector3f(0, 5, 0));
    wide.GetTransform()->SetLocalScale(Vector3f(2, 1, 1));
    MeshCollider& own = Collide(wide, quad);
    ASSERT_NE(own.GetShape(), nullptr);
    EXPECT_FALSE(own.UsesSharedKitMesh());
    EXPECT_NE(KitTriangles(own), KitTriangles(shared));
    EXPECT_EQ(KitTriangles(own)->GetVertices()[1].x, 2.0f);
    EXPECT_EQ(sdk.getNbTriangleMeshes(), before + 2);
    // Destroying the scaled one releases only its own.
    GameObjectTesting::DestroyHierarchy(wide);
    objects.pop_back();
    EXPECT_EQ(sdk.getNbTriangleMeshes(), before + 1);
    EXPECT_NE(shared.GetShape(), nullptr);
    // The physics module answers the collider's mesh, and nothing for another class.
    EXPECT_EQ(GetIPhysics()->GetMeshColliderSharedMesh(shared), quad.GetInstanceID());
    EXPECT_EQ(GetIPhysics()->GetMeshColliderSharedMesh(quad), 0);
    // The same mesh again changes nothing; null clears.
    PhysicsKit::Shape* shape = shared.GetShape();
    shared.SetSharedMesh(PPtr<Mesh>(&quad));
    EXPECT_EQ(shared.GetShape(), shape);
    shared.SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(shared.GetShape(), nullptr);
    EXPECT_EQ(shared.GetSharedMesh().GetInstanceID(), 0);
    EXPECT_EQ(shared.GetMeshInUse(), 0);
    // The flat quad has no hull: convex, it has no shape.
    alsoShared.SetConvex(true);
    EXPECT_EQ(alsoShared.GetShape(), nullptr);
    // A tetrahedron has one: the cache's convex mesh; smooth spheres rebuild with the flag.
    Mesh& tetra = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)},
                           {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0});
    alsoShared.SetSharedMesh(PPtr<Mesh>(&tetra));
    ASSERT_NE(alsoShared.GetShape(), nullptr);
    EXPECT_EQ(alsoShared.GetShape()->getType(), PhysicsKit::kShapeConvex);
    EXPECT_EQ(alsoShared.GetShape()->GetDesc().convexMesh, tetra.GetCollisionConvexMesh());
    alsoShared.SetSmoothSphereCollisions(true);
    EXPECT_EQ(alsoShared.GetShape()->GetDesc().meshFlags, 1u);
}

TEST_F(MeshColliders, ResetTakesTheFiltersMeshAndAnInactiveObjectBuildsNothing)
{
    Mesh& quad = Quad();
    Corva::GameObject& filtered = MakeObject("filtered", Vector3f(0, 0, 0), nullptr, false);
    MeshFilter& filter = Add<MeshFilter>(filtered);
    filter.SetSharedMesh(PPtr<Mesh>(&quad));
    MeshCollider& collider = *Produce<MeshCollider>();
    filtered.AddComponentInternal(collider);
    collider.ResetToDefaults();
    EXPECT_EQ(collider.GetSharedMesh().GetInstanceID(), quad.GetInstanceID());
    EXPECT_EQ(collider.GetShape(), nullptr) << "inactive";
    filtered.Activate();
    EXPECT_NE(collider.GetShape(), nullptr);
    // Destroying the mesh tells the collider, which lets go of its shape.
    DestroySingleObject(&quad);
    meshes.clear();
    EXPECT_EQ(collider.GetShape(), nullptr);
}

TEST_F(MeshColliders, RaysOnAMeshGiveFaceWeightsAndTheInterpolatedTextureCoordinate)
{
    Mesh& quad = Quad();
    Corva::GameObject& floor = MakeObject("floor", Vector3f(10, 1, 20));
    MeshCollider& collider = Collide(floor, quad);
    struct Row
    {
        float x, z;  // in the quad's frame
    } rows[] = {{0.5f, -0.25f}, {-0.75f, 0.5f}, {0.1f, 0.9f}, {-0.9f, -0.1f}};
    for (const Row& row : rows)
    {
        RaycastHit hit{};
        ASSERT_TRUE(manager->Raycast(Vector3f(10 + row.x, 5, 20 + row.z), Vector3f(0, -1, 0), 100, hit, -1));
        EXPECT_EQ(hit.collider, &collider);
        EXPECT_NEAR(hit.distance, 4, 1e-5);
        EXPECT_NEAR(hit.normal.y, 1, 1e-5);
        // Triangle 0 is (0, 2, 1): corners (-1,-1), (1,1), (1,-1), the half with x > z.
        const bool first = row.x > row.z;
        EXPECT_EQ(hit.faceID, first ? 0u : 1u);
        const Vector3f p(row.x, 0, row.z);
        const Vector3f a(-1, 0, -1);
        const Vector3f b = first ? Vector3f(1, 0, 1) : Vector3f(-1, 0, 1);
        const Vector3f c = first ? Vector3f(1, 0, -1) : Vector3f(1, 0, 1);
        // Weights of b and c solving p = a + u (b - a) + v (c - a) in x and z.
        const float bx = b.x - a.x, bz = b.z - a.z, cx = c.x - a.x, cz = c.z - a.z, px = p.x - a.x, pz = p.z - a.z;
        const float det = bx * cz - bz * cx;
        const float u = (px * cz - pz * cx) / det, v = (bx * pz - bz * px) / det;
        EXPECT_NEAR(hit.barycentric.x, u, 1e-4);
        EXPECT_NEAR(hit.barycentric.y, v, 1e-4);
        // The first set is ((x + 1) / 2, (z + 1) / 2), the second (x + 1, z + 1).
        Vector2f uv = RaycastHit::CalculateRaycastTexCoord(hit.collider, hit.barycentric, hit.point, hit.faceID, 0);
        EXPECT_NEAR(uv.x, (row.x + 1) / 2, 1e-4);
        EXPECT_NEAR(uv.y, (row.z + 1) / 2, 1e-4);
        Vector2f uv2 = RaycastHit::CalculateRaycastTexCoord(hit.collider, hit.barycentric, hit.point, hit.faceID, 1);
        EXPECT_NEAR(uv2.x, row.x + 1, 1e-4);
        EXPECT_NEAR(uv2.y, row.z + 1, 1e-4);
    }
    // Without a second set the first answers; without any, (0, 0); a box has none.
    Mesh& single = Quad(false);
    Corva::GameObject& other = MakeObject("other", Vector3f(-10, 0, 0));
    MeshCollider& plain = Collide(other, single);
    RaycastHit hit{};
    ASSERT_TRUE(manager->Raycast(Vector3f(-10.5f, 5, 0.25f), Vector3f(0, -1, 0), 100, hit, -1));
    EXPECT_EQ(hit.collider, &plain);
    Vector2f fallback = RaycastHit::CalculateRaycastTexCoord(hit.collider, hit.barycentric, hit.point, hit.faceID, 1);
    EXPECT_NEAR(fallback.x, 0.25f, 1e-4);
    EXPECT_NEAR(fallback.y, 0.625f, 1e-4);
    Mesh& bare = MakeMesh({Vector3f(-1, 0, -1), Vector3f(1, 0, -1), Vector3f(1, 0, 1)}, {0, 2, 1});
    Corva::GameObject& third = MakeObject("third", Vector3f(0, 0, -10));
    MeshCollider& untextured = Collide(third, bare);
    ASSERT_TRUE(manager->Raycast(Vector3f(0.5f, 5, -10.5f), Vector3f(0, -1, 0), 100, hit, -1));
    EXPECT_EQ(hit.collider, &untextured);
    Vector2f none = RaycastHit::CalculateRaycastTexCoord(hit.collider, hit.barycentric, hit.point, hit.faceID, 0);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    Corva::GameObject& boxObject = MakeObject("box", Vector3f(0, 0, 30));
    BoxCollider& box = Add<BoxCollider>(boxObject);
    ASSERT_TRUE(manager->Raycast(Vector3f(0, 5, 30), Vector3f(0, -1, 0), 100, hit, -1));
    EXPECT_EQ(hit.collider, &box);
    Vector2f boxed = RaycastHit::CalculateRaycastTexCoord(hit.collider, hit.barycentric, hit.point, hit.faceID, 0);
    EXPECT_EQ(boxed.x, 0);
    EXPECT_EQ(boxed.y, 0);
}

TEST_F(MeshColliders, ALoneTrianglesHitsNameItAndMissingSetsOrTrianglesGiveZero)
{
    // One triangle (0, 2, 1) of the quad's corners (-1,-1), (1,1), (1,-1), with the first set
    // ((x + 1) / 2, (z + 1) / 2). The kit holds it twice and may report its copy (face 1); the hit
    // names the mesh's own triangle 0 and interpolates there.
    const std::vector<Vector3f> corners = {Vector3f(-1, 0, -1), Vector3f(1, 0, -1), Vector3f(1, 0, 1)};
    std::vector<Vector2f> uv;
    for (const Vector3f& c : corners)
        uv.push_back(Vector2f((c.x + 1) / 2, (c.z + 1) / 2));
    Mesh& lone = MakeMesh(corners, {0, 2, 1}, kTopologyTriangles, "lone");
    lone.SetUVChannel(0, uv.data(), UInt32(uv.size()));
    Corva::GameObject& object = MakeObject("lone", Vector3f(0, 0, 0));
    MeshCollider& collider = Collide(object, lone);
    ASSERT_NE(KitTriangles(collider), nullptr);
    ASSERT_EQ(KitTriangles(collider)->getCount(1), 2u) << "the kit keeps a lone triangle twice";
    struct Row
    {
        float x, z;
    } rows[] = {{0.5f, -0.5f}, {0.9f, 0.1f}, {-0.6f, -0.8f}};
    for (const Row& row : rows)
    {
        RaycastHit hit{};
        ASSERT_TRUE(manager->Raycast(Vector3f(row.x, 5, row.z), Vector3f(0, -1, 0), 100, hit, -1));
        EXPECT_EQ(hit.collider, &collider);
        EXPECT_EQ(hit.faceID, 0u);
        Vector2f at = RaycastHit::CalculateRaycastTexCoord(hit.collider, hit.barycentric, hit.point, hit.faceID, 0);
        EXPECT_NEAR(at.x, (row.x + 1) / 2, 1e-4);
        EXPECT_NEAR(at.y, (row.z + 1) / 2, 1e-4);
        // Asking for a second set the mesh lacks reads the first.
        at = RaycastHit::CalculateRaycastTexCoord(hit.collider, hit.barycentric, hit.point, hit.faceID, 1);
        EXPECT_NEAR(at.x, (row.x + 1) / 2, 1e-4);
    }
    // A sweep onto it names triangle 0 as well.
    RaycastHit swept{};
    ASSERT_TRUE(manager->CapsuleCast(Vector3f(0.5f, 5, -0.6f), Vector3f(0.5f, 5, -0.4f), 0.05f, Vector3f(0, -1, 0),
                                     100, swept, -1));
    EXPECT_EQ(swept.collider, &collider);
    EXPECT_EQ(swept.faceID, 0u);

    // A triangle the mesh does not have gives (0, 0), whatever the barycentric.
    const Vector2f middle(0.25f, 0.25f);
    Mesh& quad = Quad();
    Corva::GameObject& floor = MakeObject("floor", Vector3f(0, 0, 40));
    MeshCollider& quadCollider = Collide(floor, quad);
    struct Missing
    {
        MeshCollider* collider;
        int triangle;
    } missing[] = {{&collider, 1}, {&collider, 7}, {&quadCollider, 2}, {&quadCollider, -1}};
    for (const Missing& m : missing)
    {
        const Vector2f none = RaycastHit::CalculateRaycastTexCoord(m.collider, middle, Vector3f(0, 0, 0), m.triangle, 0);
        EXPECT_EQ(none.x, 0) << m.triangle;
        EXPECT_EQ(none.y, 0) << m.triangle;
    }
    const Vector2f present = RaycastHit::CalculateRaycastTexCoord(&quadCollider, middle, Vector3f(0, 0, 0), 1, 0);
    // Triangle 1 is (0, 3, 2): 0.5 (0, 0) + 0.25 (0, 1) + 0.25 (1, 1).
    EXPECT_NEAR(present.x, 0.25f, 1e-5);
    EXPECT_NEAR(present.y, 0.5f, 1e-5);

    // A mesh with only a second set: the first set is asked for and missing, so (0, 0); the
    // second answers when asked for.
    std::vector<Vector2f> doubled;
    for (const Vector3f& c : corners)
        doubled.push_back(Vector2f(c.x + 1, c.z + 1));
    Mesh& secondOnly = MakeMesh(corners, {0, 2, 1}, kTopologyTriangles, "second only");
    secondOnly.SetUVChannel(1, doubled.data(), UInt32(doubled.size()));
    Corva::GameObject& third = MakeObject("second only", Vector3f(0, 0, -40));
    MeshCollider& secondCollider = Collide(third, secondOnly);
    RaycastHit hit{};
    ASSERT_TRUE(manager->Raycast(Vector3f(0.5f, 5, -40.5f), Vector3f(0, -1, 0), 100, hit, -1));
    ASSERT_EQ(hit.collider, &secondCollider);
    const Vector2f firstAsked =
        RaycastHit::CalculateRaycastTexCoord(hit.collider, hit.barycentric, hit.point, hit.faceID, 0);
    EXPECT_EQ(firstAsked.x, 0);
    EXPECT_EQ(firstAsked.y, 0);
    const Vector2f secondAsked =
        RaycastHit::CalculateRaycastTexCoord(hit.collider, hit.barycentric, hit.point, hit.faceID, 1);
    EXPECT_NEAR(secondAsked.x, 1.5f, 1e-4);
    EXPECT_NEAR(secondAsked.y, 0.5f, 1e-4);
}

TEST_F(MeshColliders, AStreamCookedOnASecondThreadGivesTheSameKitMesh)
{
    // A 40 x 40 grid of quads with a height bump.
    std::vector<Vector3f> points;
    std::vector<UInt16> indices;
    const int n = 41;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            points.push_back(Vector3f(float(i), std::sin(float(i) * 0.3f) * std::cos(float(j) * 0.2f), float(j)));
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j)
        {
            const UInt16 a = UInt16(i * n + j), b = UInt16(a + 1), c = UInt16(a + n), d = UInt16(c + 1);
            indices.insert(indices.end(), {a, b, c, b, d, c});
        }
    Mesh& mesh = MakeMesh(points, indices);
    MemoryStream* stream = nullptr;
    std::thread cook([&] { stream = CookMeshToNewStream(mesh, false); });
    cook.join();
    ASSERT_NE(stream, nullptr);
    EXPECT_GT(stream->GetSize(), 0u);
    auto* fromStream = static_cast<PhysicsKit::TriangleMesh*>(CreateMeshFromStream(false, *stream));
    DeleteObjectWithLabel(stream, kMemPhysics);
    Matrix4x4f identity;
    identity.SetIdentity();
    auto* direct = static_cast<PhysicsKit::TriangleMesh*>(CreateMeshFromMesh(mesh, false, identity, 0));
    ASSERT_NE(fromStream, nullptr);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(fromStream->GetIndices(), direct->GetIndices());
    ASSERT_EQ(fromStream->GetVertices().size(), direct->GetVertices().size());
    EXPECT_EQ(0, std::memcmp(fromStream->GetVertices().data(), direct->GetVertices().data(),
                             direct->GetVertices().size() * sizeof(PhysicsKit::Vec3)));
    EXPECT_EQ(fromStream->getCount(1), 3200u);
    GetPhysicsSDK()->releaseTriangleMesh(*fromStream);
    GetPhysicsSDK()->releaseTriangleMesh(*direct);
    // The module cooks into a stream of its own too, the same bytes.
    MemoryStream* again = static_cast<MemoryStream*>(GetIPhysics()->CookMeshToNewStream(&mesh, 0));
    MemoryStream* into = NewObjectWithLabel<MemoryStream>(kMemPhysics, nullptr, 0u);
    ASSERT_TRUE(GetIPhysics()->CookMeshToStream(&mesh, 0, identity, 0, into));
    ASSERT_EQ(into->GetSize(), again->GetSize());
    EXPECT_EQ(0, std::memcmp(into->GetData(), again->GetData(), into->GetSize()));
    GetIPhysics()->ReleaseStream(again);
    GetIPhysics()->ReleaseStream(into);
    GetIPhysics()->ReleaseStream(nullptr);
    // An empty stream (a cooking that failed) gives no kit mesh.
    MemoryStream empty(nullptr, 0);
    CoreTesting::LogCapture log;
    EXPECT_EQ(CreateMeshFromStream(false, empty), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}
