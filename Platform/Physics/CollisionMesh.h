#pragma once
// Kit meshes for collision: triangle meshes and convex meshes, made in two stages. Cooking turns
// plain positions and indices into the kit's own byte format on a stream; the SDK creates the kit
// mesh by reading a stream back (SDK::createTriangleMesh, SDK::createConvexMesh).
//
// The cooked format, little-endian: the magic "CKMS", the format version (1), the kind (1
// triangle mesh, 2 convex mesh), the mesh flags, the vertex count and the triangle count (each a
// 32-bit word), then the positions (three 32-bit floats each), then for a triangle mesh three
// 32-bit indices per triangle. A stream that is short, of another kind or version, or whose
// indices pass the vertex count, gives no kit mesh and an error.
//
// - A triangle mesh owns its copy of the positions and indices and a bounding-volume tree over
//   them; flipping normals reverses each triangle's winding. On a shape of a moving, non-
//   kinematic body the library's GImpact mesh shape stands in for the tree, which suits only
//   static and kinematic actors. Rays report the triangle index as the face ID and the
//   barycentric (u, v) of the hit in the triangle as given (point = (1 - u - v) p0 + u p1 + v p2,
//   whatever the flip).
// - A convex mesh is the hull of the points (the library's hull computer); rays cross its face
//   planes, face ID 0 and (u, v) (0, 0).
// - Smooth sphere collisions (mesh flag 1): a sphere's contact on an edge or corner that the mesh
//   shares with a neighbour (matched by position, so split vertices count as shared) takes the
//   face normal of the triangle whose face the sphere is over, so it rolls across seams without
//   a kick (SmoothSphere.h). Open edges and genuine convex edges keep the library's contact.

#include <cstddef>
#include <vector>

#include "Platform/Physics/KitMemory.h"
#include "Platform/Physics/PhysicsKitTypes.h"

class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;
class btCollisionShape;

namespace PhysicsKit
{
// What the kit cooks into and reads from.
class Stream
{
public:
    // False, copying nothing, when fewer than size bytes remain.
    virtual bool ReadBytes(void* destination, size_t size) = 0;
    virtual void StoreBytes(const void* source, size_t size) = 0;

protected:
    ~Stream() = default;
};

// Flags of a triangle mesh description.
enum MeshFlag : uint32_t
{
    kMeshFlipNormals = 1,
    kMesh16BitIndices = 2
};

// A mesh shape's flags (ShapeDesc::meshFlags).
enum MeshShapeFlag : uint32_t
{
    kMeshSmoothSphereCollisions = 1
};

enum ConvexFlag : uint32_t
{
    kConvexComputeHull = 4
};

struct TriangleMeshDesc
{
    uint32_t numVertices = 0;
    const void* points = nullptr;
    uint32_t pointStrideBytes = 12;
    uint32_t numTriangles = 0;
    const void* triangles = nullptr;
    uint32_t triangleStrideBytes = 12;  // three indices of 16 bits (flag 2) or 32 bits
    uint32_t flags = 0;
};

struct ConvexMeshDesc
{
    uint32_t numVertices = 0;
    const void* points = nullptr;
    uint32_t pointStrideBytes = 12;
    uint32_t flags = kConvexComputeHull;
};

// False (nothing written) when the description has no vertices, no triangles, an index past the
// vertices or a position that is not finite; a convex mesh needs at least 4 points that span a
// volume.
bool CookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream);
bool CookConvexMesh(const ConvexMeshDesc& desc, Stream& stream);

class TriangleMesh : public KitObject
{
public:
    TriangleMesh(std::vector<Vec3>&& vertices, std::vector<uint32_t>&& indices, uint32_t flags);
    ~TriangleMesh();
    TriangleMesh(const TriangleMesh&) = delete;
    TriangleMesh& operator=(const TriangleMesh&) = delete;

    uint32_t getCount(int kind) const;  // 0 vertices, 1 triangles
    const std::vector<Vec3>& GetVertices() const { return m_Vertices; }
    const std::vector<uint32_t>& GetIndices() const { return m_Indices; }  // winding as cooked
    uint32_t GetFlags() const { return m_Flags; }
    int getReferenceCount() const { return m_Users; }
    void AddUser() { ++m_Users; }
    void RemoveUser() { --m_Users; }

    // In the mesh's frame; the closest crossing from the triangles' front or back.
    bool Raycast(const Vec3& o, const Vec3& d, float maxDistance, float& t, Vec3& normal, uint32_t& faceID, float& u,
                 float& v) const;
    void GetBounds(Vec3& min, Vec3& max) const;
    // A new library shape for one kit shape: over the shared tree, or a GImpact shape.
    btCollisionShape* CreateBulletShape(bool movingBody) const;
    // The triangle across edge k (corner k to corner k + 1) of a triangle, -1 for an open edge;
    // built on first use on the main thread (a smooth shape's creation), read by contacts.
    void PrepareNeighbours();
    int32_t GetNeighbour(uint32_t triangle, int edge) const;
    Vec3 GetCorner(uint32_t triangle, int corner) const { return m_Vertices[m_Indices[triangle * 3 + corner]]; }

private:
    std::vector<Vec3> m_Vertices;
    std::vector<uint32_t> m_Indices;
    uint32_t m_Flags;
    int m_Users = 0;
    std::vector<int32_t> m_Neighbours;  // three a triangle once prepared
    btTriangleIndexVertexArray* m_Arrays = nullptr;
    btBvhTriangleMeshShape* m_Tree = nullptr;
};

class ConvexMesh : public KitObject
{
public:
    // Null when the points span no volume.
    static ConvexMesh* Create(const std::vector<Vec3>& points);
    ~ConvexMesh() = default;
    ConvexMesh(const ConvexMesh&) = delete;
    ConvexMesh& operator=(const ConvexMesh&) = delete;

    const std::vector<Vec3>& GetHullVertices() const { return m_Vertices; }
    int getReferenceCount() const { return m_Users; }
    void AddUser() { ++m_Users; }
    void RemoveUser() { --m_Users; }
    bool Raycast(const Vec3& o, const Vec3& d, float maxDistance, float& t, Vec3& normal) const;
    void GetBounds(Vec3& min, Vec3& max) const;
    float GetVolume() const { return m_Volume; }
    btCollisionShape* CreateBulletShape() const;

private:
    ConvexMesh() = default;
    struct Plane
    {
        Vec3 normal;  // outward, unit
        float offset;  // normal . x = offset on the face
    };
    std::vector<Vec3> m_Vertices;
    std::vector<Vec3> m_Shrunk;  // the hull pulled in by the library's margin
    bool m_ShrunkByMargin = false;
    std::vector<Plane> m_Planes;
    float m_Volume = 0;
    int m_Users = 0;
};

// Reads a cooked mesh back; null, with the reason, for a stream the kit refuses.
TriangleMesh* ReadTriangleMesh(Stream& stream, const char*& error);
ConvexMesh* ReadConvexMesh(Stream& stream, const char*& error);
} // namespace PhysicsKit
