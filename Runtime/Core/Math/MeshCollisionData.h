#pragma once
// The physics-side meshes made from a render mesh: a triangle mesh for mesh colliders and a
// convex mesh for convex colliders. The record reaches the physics module only through
// IMeshCollisionPhysics, so meshes work without physics.

class Mesh;
class Matrix4x4f;

// The mesh operations of the physics module's interface. Handles and streams are opaque.
class IMeshCollisionPhysics
{
public:
    enum
    {
        kTriangleMesh = 0,
        kConvexMesh = 1
    };

    virtual void* CreateMeshFromStream(int kind, void* stream) = 0;
    virtual void ReleaseTriangleMesh(void* mesh) = 0;
    virtual void ReleaseConvexMesh(void* mesh) = 0;
    // Null when the mesh cannot be cooked.
    virtual void* CreateMeshFromMesh(Mesh* mesh, int kind, const Matrix4x4f& transform, int flags) = 0;
    virtual void* CookMeshToNewStream(Mesh* mesh, int kind) = 0;
    virtual void ReleaseStream(void* stream) = 0;

protected:
    ~IMeshCollisionPhysics() = default;
};

// Null when the physics module is absent. Callers test it on every use: the module may be torn
// down while the engine runs.
IMeshCollisionPhysics* GetMeshCollisionPhysics();
void SetMeshCollisionPhysics(IMeshCollisionPhysics* physics);

class MeshCollisionData
{
public:
    // Collision-usage flags of a mesh.
    enum
    {
        kUsageConvex = 1 << 1,
        kUsageTriangles = 1 << 2
    };
    // Load-mode bits of the mesh's after-load step.
    enum
    {
        kLoadModeKeepClean = 1 << 0,
        kLoadModeCreateFromStreams = 1 << 1
    };

    MeshCollisionData() = default;
    ~MeshCollisionData() { Release(); }
    MeshCollisionData(const MeshCollisionData&) = delete;
    MeshCollisionData& operator=(const MeshCollisionData&) = delete;

    // Frees both physics meshes (or cooked streams not yet turned into meshes).
    void Release();
    // The mesh's vertices or indices changed: marks dirty when a physics mesh exists.
    void MarkDirty();
    // The physics mesh, created on first use; null when absent or when cooking fails (retried on
    // the next call).
    void* GetTriangleMesh(Mesh* mesh);
    void* GetConvexMesh(Mesh* mesh);
    // On the loading thread, right after the mesh was read: cooks the streams its flags ask for.
    void PrepareStreams(Mesh* mesh, int collisionUsageFlags);
    // In the mesh's after-load step.
    void FinishLoad(int loadMode);

    bool IsDirty() const { return m_Dirty; }
    bool HasTriangleMesh() const { return m_TriangleMesh != nullptr && !m_TriangleIsStream; }
    bool HasConvexMesh() const { return m_ConvexMesh != nullptr && !m_ConvexIsStream; }

private:
    void* GetMesh(Mesh* mesh, int kind, void*& slot, bool& isStream);
    void ReleaseSlot(int kind, void*& slot, bool& isStream);
    void CreateFromStream(int kind, void*& slot, bool& isStream);

    void* m_ConvexMesh = nullptr;
    void* m_TriangleMesh = nullptr;
    bool m_Dirty = false;
    // A slot may hold a cooked stream between loading and the after-load step.
    bool m_ConvexIsStream = false;
    bool m_TriangleIsStream = false;
};
