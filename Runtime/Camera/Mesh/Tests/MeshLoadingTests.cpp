// A mesh read from a serialized file through the persistent manager on a loading thread, with
// its collision preparation asked for by its usage flags.

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/MeshCollisionData.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"

using namespace SerializeTesting;

namespace
{
// Records which collision meshes are asked for, and on which thread.
class RecordingPhysics final : public IMeshCollisionPhysics
{
public:
    // Hands the stream back as the finished mesh: a non-null result with nothing allocated, which
    // is why the release calls have nothing to do.
    void* CreateMeshFromStream(int kind, void* stream) override { return stream; }
    void ReleaseTriangleMesh(void*) override {}
    void ReleaseConvexMesh(void*) override {}
    void* CreateMeshFromMesh(Mesh*, int, const Matrix4x4f&, int) override { return nullptr; }
    // Called on the loading thread while the fixture belongs to the test's thread, so the records
    // are written under the lock. The address of a member serves as a non-null stream.
    void* CookMeshToNewStream(Mesh* mesh, int kind) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Kinds.push_back(kind);
        m_Threads.push_back(Thread::GetCurrentThreadID());
        m_VertexCounts.push_back(mesh->GetVertexCount());
        return &m_Stream;
    }
    void ReleaseStream(void*) override {}

    std::mutex m_Lock;
    std::vector<int> m_Kinds;
    std::vector<Thread::ThreadID> m_Threads;
    std::vector<UInt32> m_VertexCounts;
    int m_Stream = 0;
};

class MeshLoading : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        Mesh::RegisterClassCallbacks();
        PersistentManagerTest::SetUp();
        SetMeshCollisionPhysics(&m_Physics);
    }
    // The base fixture is torn down while the recorder is still installed. The pointer is cleared
    // after that, since m_Physics dies with the fixture and must not stay registered.
    void TearDown() override
    {
        PersistentManagerTest::TearDown();
        SetMeshCollisionPhysics(nullptr);
    }
    RecordingPhysics m_Physics;
};

struct LoadJob
{
    PersistentManager* manager;
    // Starts as true, so a job whose entry never ran counts as a failure.
    bool failed = true;
    // A static function with a void pointer, as Thread::Run takes it; the job itself is the
    // argument and carries the result back.
    static void* Entry(void* self)
    {
        LoadJob* job = static_cast<LoadJob*>(self);
        job->failed = job->manager->LoadFileCompletelyThreaded("meshes.assets", nullptr, nullptr, -1, false, nullptr);
        return nullptr;
    }
};

TEST_F(MeshLoading, MeshLoadsOnTheLoadingThreadAndPreparesTheCollisionItsFlagsAskFor)
{
    FixtureFile file;
    // Flags 0x6 become the object with local ID 1, named collider; flags 0 become ID 2, named
    // plain.
    for (SInt32 flags : {0x6, 0x0})
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        mesh->SetName(flags ? "collider" : "plain");
        const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
        mesh->SetVertices(positions, 3);
        const SInt32 triangle[3] = {0, 1, 2};
        mesh->SetTrianglesFromScript(triangle, 3);
        mesh->SetMeshUsageFlags(flags);
        FixtureObject object;
        object.localID = flags ? 1 : 2;
        object.classID = Mesh::ClassID;
        object.bytes = SerializeObjectBytes(*mesh);
        file.objects.push_back(object);
        // The bytes are already kept in the fixture object. With the original gone, the mesh found
        // later can only be the one read from the file.
        DestroySingleObject(mesh);
    }
    WriteFile("meshes.assets", file);

    LoadJob job{&Manager()};
    Thread loader;
    loader.SetName("CorvaPreload");
    loader.Run(&LoadJob::Entry, &job);
    // The job lives on this stack, so the thread must end before it goes out of scope. After the
    // join the result and the recorder's lists can be read without the lock.
    loader.WaitForExit();
    ASSERT_FALSE(job.failed);
    // Finishes on this thread what the loading thread began; the lookup by instance ID below comes
    // after it.
    Manager().IntegrateAllThreadedObjects();

    // Triangles (0x4) then convex (0x2), both from the loading thread, for the 3-vertex mesh; the
    // mesh without flags asks for nothing.
    EXPECT_EQ((std::vector<int>{IMeshCollisionPhysics::kTriangleMesh, IMeshCollisionPhysics::kConvexMesh}),
              m_Physics.m_Kinds);
    // Exactly two entries, and both saw all 3 vertices: the vertex data was already read when
    // cooking was asked for.
    EXPECT_EQ((std::vector<UInt32>{3, 3}), m_Physics.m_VertexCounts);
    for (Thread::ThreadID id : m_Physics.m_Threads)
        EXPECT_NE(Thread::GetCurrentThreadID(), id);

    Mesh* loaded = dynamic_cast<Mesh*>(FindInstanceID(IDFor("meshes.assets", 1)));
    ASSERT_NE(nullptr, loaded);
    EXPECT_STREQ("collider", loaded->GetName());
    EXPECT_EQ(3u, loaded->GetVertexCount());
    EXPECT_EQ(3u, loaded->GetTotalIndexCount());
    EXPECT_NE(0u, loaded->GetInternalMeshID());  // after-load ran on the main thread
}
}  // namespace
