/*
 * Tests merging of equal vertex positions and the record that holds a mesh's collision objects.
 * Welding edits its arrays in place, so those tests copy the input first and follow each old
 * vertex through the remap table. The collision tests install a fake physics layer that logs each
 * call, then compare the log to see what was created, reused or released, and in what order. One
 * test runs with no physics installed, and then with physics removed while a mesh is still held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/MeshCollisionData.h"
#include "Runtime/Core/Math/VertexWelding.h"

namespace
{
// A cube of 24 vertices, four per face, with two triangles per face.
void BuildCube(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices)
{
    for (int axis = 0; axis < 3; ++axis)
        for (int side = -1; side <= 1; side += 2)
        {
            // Read before the face's corners are added, so it is the index of the first one.
            const uint16_t base = uint16_t(positions.size());
            // The two axes that span the face, in cyclic order: for axis 2 they are 0 and 1.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners)
            {
                Vector3f p;
                p[axis] = float(side);
                p[u] = c[0];
                p[v] = c[1];
                positions.push_back(p);
            }
            // Two triangles sharing the diagonal from corner 0 to corner 2. On the second face
            // base is 4, giving 4, 5, 6 and 4, 6, 7.
            const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
            for (uint16_t q : quad)
                indices.push_back(uint16_t(base + q));
        }
}

TEST(WeldVertexPositions, CubeWeldsToEightCorners)
{
    dynamic_array<Vector3f> positions;
    dynamic_array<uint16_t> indices;
    BuildCube(positions, indices);
    ASSERT_EQ(24u, positions.size());
    // Copies of the input, because welding shrinks positions and rewrites indices in place.
    const std::vector<Vector3f> original(positions.begin(), positions.end());
    const std::vector<uint16_t> originalIndices(indices.begin(), indices.end());

    dynamic_array<int32_t> remap;
    ASSERT_TRUE(WeldVertexPositions(positions, indices, remap));
    ASSERT_EQ(8u, positions.size());
    // One entry for each old vertex, holding its new index, so its size stays 24 while positions
    // drops to 8.
    ASSERT_EQ(24u, remap.size());
    for (size_t i = 0; i < positions.size(); ++i)
        for (size_t j = i + 1; j < positions.size(); ++j)
            EXPECT_NE(positions[i], positions[j]);
    for (size_t i = 0; i < 24; ++i)
        EXPECT_EQ(original[i], positions[size_t(remap[i])]) << i;
    // Welding changes index values but not their number: 6 faces * 6 indices.
    ASSERT_EQ(36u, indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        EXPECT_EQ(original[originalIndices[i]], positions[indices[i]]) << i;
    // The first occurrence is the one kept.
    EXPECT_EQ(original[0], positions[0]);
    EXPECT_EQ(0, remap[0]);
}

TEST(WeldVertexPositions, DistinctPositionsAreLeftAlone)
{
    dynamic_array<Vector3f> positions;
    positions.push_back(Vector3f(0, 0, 0));
    positions.push_back(Vector3f(1, 0, 0));
    positions.push_back(Vector3f(0, 1, 0));
    dynamic_array<uint16_t> indices;
    indices.push_back(2);
    indices.push_back(1);
    indices.push_back(0);
    dynamic_array<int32_t> remap;
    // False here means that nothing was merged, and both arrays keep their contents. It is not an
    // error.
    EXPECT_FALSE(WeldVertexPositions(positions, indices, remap));
    EXPECT_EQ(3u, positions.size());
    EXPECT_EQ(2, indices[0]);
    EXPECT_EQ(Vector3f(1, 0, 0), positions[1]);

    dynamic_array<Vector3f> none;
    dynamic_array<uint16_t> noIndices;
    // An empty mesh also returns false and leaves the remap table empty.
    EXPECT_FALSE(WeldVertexPositions(none, noIndices, remap));
    EXPECT_EQ(0u, remap.size());
}

TEST(WeldVertexPositions, SignedZerosShareABucket)
{
    // The sign bit of every component falls in the bit the hash masks off, so 0.0 and -0.0
    // always meet in one bucket, and compare equal there.
    dynamic_array<Vector3f> positions;
    positions.push_back(Vector3f(0.0f, 1.0f, 2.0f));
    positions.push_back(Vector3f(-0.0f, 1.0f, 2.0f));
    positions.push_back(Vector3f(3.0f, -0.0f, 0.0f));
    positions.push_back(Vector3f(3.0f, 0.0f, -0.0f));
    dynamic_array<uint16_t> indices;
    // Each vertex is referenced once, so the indices afterwards show directly which vertices were
    // merged: 0, 1, 2, 3 becomes 0, 0, 1, 1.
    for (uint16_t i = 0; i < 4; ++i)
        indices.push_back(i);
    dynamic_array<int32_t> remap;
    ASSERT_TRUE(WeldVertexPositions(positions, indices, remap));
    EXPECT_EQ(2u, positions.size());
    EXPECT_EQ(0, indices[1]);
    EXPECT_EQ(1, indices[3]);
}

TEST(WeldVertexPositions, IndicesPastTheVerticesAreRefused)
{
    dynamic_array<Vector3f> positions;
    positions.push_back(Vector3f(0, 0, 0));
    // Equal to the first position, so there is something to merge; only the bad index can stop it.
    positions.push_back(Vector3f(0, 0, 0));
    dynamic_array<uint16_t> indices;
    indices.push_back(0);
    indices.push_back(1);
    indices.push_back(5);
    dynamic_array<int32_t> remap;
    std::vector<std::string> logged;
    {
        // The inner scope ends the capture before the checks below run, and the lines are copied
        // out while it still exists.
        CoreTesting::LogCapture log;
        EXPECT_FALSE(WeldVertexPositions(positions, indices, remap));
        logged = log.Lines();
    }
    // The refusal comes before any change: the duplicate is still there and the bad index keeps
    // its value.
    EXPECT_EQ(2u, positions.size());
    EXPECT_EQ(5, indices[2]);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(std::string::npos, logged[0].find("index 5 at position 2"));
}

// Records every call; creation can be made to fail.
struct FakePhysics : IMeshCollisionPhysics
{
    // One entry per call in call order; the tests clear it between steps to look at one step
    // alone.
    std::vector<std::string> calls;
    bool failCreate = false;
    int next = 1;
    char storage[64];

    // Hands out a different non-null address each time, so tests can tell one object from another.
    // The addresses serve only as identities, and 64 bytes starting at index 1 allow 63 of them
    // per fake.
    void* Handle() { return &storage[next++]; }
    void* CreateMeshFromStream(int kind, void*) override
    {
        calls.push_back("fromStream " + std::to_string(kind));
        return Handle();
    }
    void ReleaseTriangleMesh(void*) override { calls.push_back("releaseTriangle"); }
    void ReleaseConvexMesh(void*) override { calls.push_back("releaseConvex"); }
    void* CreateMeshFromMesh(Mesh*, int kind, const Matrix4x4f& transform, int flags) override
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        // Runs inside the fake, so each creation from a mesh is checked for an identity transform
        // and zero flags.
        EXPECT_TRUE(MatricesNearlyEqual(identity, transform, 1e-9f));
        EXPECT_EQ(0, flags);
        calls.push_back("fromMesh " + std::to_string(kind));
        // The call is logged before this point, so failed attempts appear in the list too.
        return failCreate ? nullptr : Handle();
    }
    void* CookMeshToNewStream(Mesh*, int kind) override
    {
        calls.push_back("cook " + std::to_string(kind));
        return Handle();
    }
    void ReleaseStream(void*) override { calls.push_back("releaseStream"); }
};

// Installs the fake for one scope. The destructor body runs before members are destroyed, so the
// global pointer is cleared while the fake still exists.
struct PhysicsInstalled
{
    FakePhysics physics;
    PhysicsInstalled() { SetMeshCollisionPhysics(&physics); }
    ~PhysicsInstalled() { SetMeshCollisionPhysics(nullptr); }
};

TEST(MeshCollisionData, CreatesOnDemandAndRetriesAfterFailure)
{
    // Declared before the data, so it is destroyed after it and physics stays installed for the
    // data's whole life.
    PhysicsInstalled installed;
    FakePhysics& p = installed.physics;
    MeshCollisionData data;
    data.MarkDirty();
    EXPECT_FALSE(data.IsDirty());  // nothing made from the mesh yet

    p.failCreate = true;
    // A failed creation is not remembered, so the next request tries again.
    EXPECT_EQ(nullptr, data.GetTriangleMesh(nullptr));
    p.failCreate = false;
    void* tri = data.GetTriangleMesh(nullptr);
    EXPECT_NE(nullptr, tri);
    // The second request returns the stored mesh and adds nothing to the call list.
    EXPECT_EQ(tri, data.GetTriangleMesh(nullptr));
    EXPECT_NE(nullptr, data.GetConvexMesh(nullptr));
    // Kind 0 is the triangle mesh and kind 1 the convex one. The two 0 entries are the failure and
    // the retry. The extra parentheses keep the commas in the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<std::string>{"fromMesh 0", "fromMesh 0", "fromMesh 1"}), p.calls);

    data.MarkDirty();
    // The same call had no effect earlier; now there are meshes that it can mark as outdated.
    EXPECT_TRUE(data.IsDirty());
    p.calls.clear();
    data.Release();
    EXPECT_EQ((std::vector<std::string>{"releaseTriangle", "releaseConvex"}), p.calls);
    EXPECT_FALSE(data.HasTriangleMesh());
}

TEST(MeshCollisionData, StreamsFromLoadingBecomeMeshes)
{
    PhysicsInstalled installed;
    FakePhysics& p = installed.physics;
    MeshCollisionData data;
    data.PrepareStreams(nullptr, MeshCollisionData::kUsageTriangles | MeshCollisionData::kUsageConvex);
    // One stream is cooked for each usage bit, triangles first. These are not meshes yet, which is
    // why HasTriangleMesh is still false.
    EXPECT_EQ((std::vector<std::string>{"cook 0", "cook 1"}), p.calls);
    EXPECT_FALSE(data.HasTriangleMesh());

    p.calls.clear();
    data.FinishLoad(MeshCollisionData::kLoadModeCreateFromStreams);
    EXPECT_TRUE(data.IsDirty());
    // Each stream is released right after its mesh is made, before the next one is converted.
    EXPECT_EQ((std::vector<std::string>{"fromStream 0", "releaseStream", "fromStream 1", "releaseStream"}), p.calls);
    EXPECT_TRUE(data.HasTriangleMesh());
    EXPECT_TRUE(data.HasConvexMesh());

    // Only the triangle stream asked for; kept clean by the load mode.
    MeshCollisionData other;
    p.calls.clear();
    other.PrepareStreams(nullptr, MeshCollisionData::kUsageTriangles);
    other.FinishLoad(MeshCollisionData::kLoadModeKeepClean);
    EXPECT_FALSE(other.IsDirty());
    // A stream is never handed out as a mesh: asking converts it.
    void* mesh = other.GetTriangleMesh(nullptr);
    EXPECT_NE(nullptr, mesh);
    // No fromMesh entry: the prepared stream is used instead of building again from the mesh.
    EXPECT_EQ((std::vector<std::string>{"cook 0", "fromStream 0", "releaseStream"}), p.calls);
}

TEST(MeshCollisionData, WithoutPhysicsNothingIsTouched)
{
    MeshCollisionData data;
    // With no physics there is nothing to cook with, so the later FinishLoad finds no stream and
    // leaves the record clean.
    data.PrepareStreams(nullptr, MeshCollisionData::kUsageTriangles);
    EXPECT_EQ(nullptr, data.GetTriangleMesh(nullptr));
    EXPECT_EQ(nullptr, data.GetConvexMesh(nullptr));
    data.FinishLoad(MeshCollisionData::kLoadModeCreateFromStreams);
    EXPECT_FALSE(data.IsDirty());
    data.Release();

    // Physics torn down after a mesh was made: the record lets go without calling it.
    MeshCollisionData made;
    {
        // Ends at the closing brace, while made lives on with a handle from physics that is no
        // longer installed.
        PhysicsInstalled installed;
        made.GetTriangleMesh(nullptr);
        EXPECT_TRUE(made.HasTriangleMesh());
    }
    // Must not go through the interface, which is null by now; it only forgets the handle.
    made.Release();
    EXPECT_FALSE(made.HasTriangleMesh());
}
}  // namespace
