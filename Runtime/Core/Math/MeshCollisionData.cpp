/*
 * Holds up to two physics handles for a mesh, one per kind, and takes each slot through three
 * states: empty, cooked stream, finished mesh. The stream flag beside a slot tells the last two
 * apart and picks the release call. PrepareStreams fills slots with streams, and FinishLoad or the
 * first Get turns them into meshes. Physics is reached through one global pointer, which may be
 * null.
 */
#include "Runtime/Core/Math/MeshCollisionData.h"

#include "Runtime/Core/Math/Matrix4x4.h"

namespace
{
IMeshCollisionPhysics* g_MeshCollisionPhysics = nullptr;
}  // namespace

IMeshCollisionPhysics* GetMeshCollisionPhysics()
{
    return g_MeshCollisionPhysics;
}

void SetMeshCollisionPhysics(IMeshCollisionPhysics* physics)
{
    g_MeshCollisionPhysics = physics;
}

// Leaves the slot empty with its flag cleared, so a second call does nothing.
void MeshCollisionData::ReleaseSlot(int kind, void*& slot, bool& isStream)
{
    if (slot == nullptr)
        return;
    if (IMeshCollisionPhysics* physics = GetMeshCollisionPhysics())
    {
        // A stream goes to ReleaseStream whatever its kind; the kind matters only for a finished
        // mesh.
        if (isStream)
            physics->ReleaseStream(slot);
        else if (kind == IMeshCollisionPhysics::kTriangleMesh)
            physics->ReleaseTriangleMesh(slot);
        else
            physics->ReleaseConvexMesh(slot);
    }
    slot = nullptr;
    isStream = false;
}

void MeshCollisionData::Release()
{
    ReleaseSlot(IMeshCollisionPhysics::kTriangleMesh, m_TriangleMesh, m_TriangleIsStream);
    ReleaseSlot(IMeshCollisionPhysics::kConvexMesh, m_ConvexMesh, m_ConvexIsStream);
}

void MeshCollisionData::MarkDirty()
{
    if (m_TriangleMesh != nullptr || m_ConvexMesh != nullptr)
        m_Dirty = true;
}

void MeshCollisionData::CreateFromStream(int kind, void*& slot, bool& isStream)
{
    if (slot == nullptr || !isStream)
        return;
    IMeshCollisionPhysics* physics = GetMeshCollisionPhysics();
    if (physics == nullptr)
        return;
    // The slot is overwritten next, so the stream is held here until the mesh is built, then
    // freed. If creation returns null the slot ends up empty, and GetMesh goes on to build from
    // the mesh itself.
    void* stream = slot;
    slot = physics->CreateMeshFromStream(kind, stream);
    isStream = false;
    physics->ReleaseStream(stream);
}

void* MeshCollisionData::GetMesh(Mesh* mesh, int kind, void*& slot, bool& isStream)
{
    // A stream still waiting for the after-load step is turned into its mesh here, never handed
    // out as one.
    CreateFromStream(kind, slot, isStream);
    if (slot != nullptr)
        return slot;
    IMeshCollisionPhysics* physics = GetMeshCollisionPhysics();
    if (physics == nullptr)
        return nullptr;
    Matrix4x4f identity;
    identity.SetIdentity();
    slot = physics->CreateMeshFromMesh(mesh, kind, identity, 0);
    return slot;
}

void* MeshCollisionData::GetTriangleMesh(Mesh* mesh)
{
    return GetMesh(mesh, IMeshCollisionPhysics::kTriangleMesh, m_TriangleMesh, m_TriangleIsStream);
}

void* MeshCollisionData::GetConvexMesh(Mesh* mesh)
{
    return GetMesh(mesh, IMeshCollisionPhysics::kConvexMesh, m_ConvexMesh, m_ConvexIsStream);
}

void MeshCollisionData::PrepareStreams(Mesh* mesh, int collisionUsageFlags)
{
    IMeshCollisionPhysics* physics = GetMeshCollisionPhysics();
    if (physics == nullptr)
        return;
    if (collisionUsageFlags & kUsageTriangles)
    {
        // The old handle must be freed before its slot is reused. Flags of 6 cook both kinds, 4
        // only triangles.
        ReleaseSlot(IMeshCollisionPhysics::kTriangleMesh, m_TriangleMesh, m_TriangleIsStream);
        m_TriangleMesh = physics->CookMeshToNewStream(mesh, IMeshCollisionPhysics::kTriangleMesh);
        // A failed cook leaves an empty slot, not a stream, so the first Get tries again.
        m_TriangleIsStream = m_TriangleMesh != nullptr;
    }
    if (collisionUsageFlags & kUsageConvex)
    {
        ReleaseSlot(IMeshCollisionPhysics::kConvexMesh, m_ConvexMesh, m_ConvexIsStream);
        m_ConvexMesh = physics->CookMeshToNewStream(mesh, IMeshCollisionPhysics::kConvexMesh);
        m_ConvexIsStream = m_ConvexMesh != nullptr;
    }
}

void MeshCollisionData::FinishLoad(int loadMode)
{
    // Tested before the streams are converted, since a failed conversion empties its slot. With a
    // filled slot, mode 2 marks dirty and converts, 3 converts without marking, and 0 marks and
    // leaves the streams waiting.
    if ((m_TriangleMesh != nullptr || m_ConvexMesh != nullptr) && !(loadMode & kLoadModeKeepClean))
        m_Dirty = true;
    if (loadMode & kLoadModeCreateFromStreams)
    {
        CreateFromStream(IMeshCollisionPhysics::kTriangleMesh, m_TriangleMesh, m_TriangleIsStream);
        CreateFromStream(IMeshCollisionPhysics::kConvexMesh, m_ConvexMesh, m_ConvexIsStream);
    }
}
