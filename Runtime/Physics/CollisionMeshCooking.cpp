/*
 * Turns a mesh into cooked collision data and then into kit meshes. Extraction joins the submeshes
 * into one triangle list, checks it and welds the positions; cooking scales the result if asked
 * and writes it to a stream, from which the SDK builds a convex or triangle mesh. The two stages
 * can run together through CreateMeshFromMesh or apart, with the stream kept in between. The
 * convex flag has to stay the same from cooking to release, because the kit mesh travels as void*.
 */
#include "Runtime/Physics/CollisionMeshCooking.h"

#include <string>

#include "Platform/Physics/CollisionMesh.h"
#include "Platform/Physics/SDK.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/TriangleStrips.h"
#include "Runtime/Core/Math/VertexWelding.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
// The submesh topologies collision data takes.
constexpr int kCollisionTriangles = 0;
constexpr int kCollisionStrip = 1;
} // namespace

// The three arrays are outputs whose former contents are replaced. After a false return they may
// be partly filled, so a caller must not use them.
bool ExtractCollisionData(Mesh& mesh, dynamic_array<Vector3f>& positions, dynamic_array<UInt16>& indices,
                          dynamic_array<int32_t>& remap)
{
    const UInt32 vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    if (!mesh.GetIsReadable())
    {
        ErrorStringObject("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible",
                          mesh.GetInstanceID());
        return false;
    }
    positions.resize_uninitialized(vertexCount);
    mesh.ExtractVertexArray(positions.data());
    // Submeshes are appended one after another, so the list has to start empty even if the caller
    // passes a used array.
    indices.resize_uninitialized(0);
    for (UInt32 i = 0; i < mesh.GetSubMeshCount(); ++i)
    {
        const SubMesh& submesh = mesh.GetSubMesh(i);
        const UInt16* data = mesh.GetSubMeshIndexData(i);
        const int count = int(submesh.indexCount);
        if (submesh.topology == kCollisionTriangles)
        {
            for (int k = 0; k < count; ++k)
                indices.push_back(data[k]);
        }
        else if (submesh.topology == kCollisionStrip)
        {
            const int triangles = CountTrianglesInStripUInt16(data, count);
            // The strip's triangles go after what is already there: with 12 indices present and 2
            // triangles in the strip, the list grows to 18 and writing starts at 12.
            const size_t start = indices.size();
            indices.resize_uninitialized(start + size_t(triangles) * 3);
            StripToTrianglesUInt16(data, count, indices.data() + start);
        }
        else
        {
            ErrorStringObject("Failed to extract collision data: non-triangle mesh.", mesh.GetInstanceID());
            return false;
        }
    }
    // Checked before welding, which works on these indices. With 100 vertices, 99 passes and 100
    // is refused.
    for (size_t k = 0; k < indices.size(); ++k)
    {
        if (indices[k] >= vertexCount)
        {
            ErrorStringObject(std::string("Failed to extract collision data: the mesh '") + mesh.GetName() +
                                  "' has a triangle index beyond its vertices.",
                              mesh.GetInstanceID());
            return false;
        }
    }
    // Rewrites positions and indices in place, so callers take the vertex count from
    // positions.size() and not from the mesh.
    WeldVertexPositions(positions, indices, remap);
    return true;
}

bool CookMeshToStream(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleType, MemoryStream& stream)
{
    dynamic_array<Vector3f> positions(kMemPhysics);
    dynamic_array<UInt16> indices(kMemPhysics);
    dynamic_array<int32_t> remap(kMemPhysics);
    if (!ExtractCollisionData(mesh, positions, indices, remap))
        return false;
    // Type 0 means no scaling, and the matrix is then not read.
    if (scaleType != 0)
    {
        for (size_t i = 0; i < positions.size(); ++i)
        {
            const Vector3f p = positions[i];
            // Only the 3x3 part is applied, so a translation in the matrix has no effect. Scaling
            // x by 2 takes (1, 1, 0) to (2, 1, 0).
            positions[i] = Vector3f(scale.Get(0, 0) * p.x + scale.Get(0, 1) * p.y + scale.Get(0, 2) * p.z,
                                    scale.Get(1, 0) * p.x + scale.Get(1, 1) * p.y + scale.Get(1, 2) * p.z,
                                    scale.Get(2, 0) * p.x + scale.Get(2, 1) * p.y + scale.Get(2, 2) * p.z);
        }
    }
    // One triangle is cooked as two.
    if (indices.size() == 3)
    {
        // Indices 0, 1, 2 become 0, 1, 2, 0, 1, 2, which gives numTriangles 2 below.
        for (int k = 0; k < 3; ++k)
            indices.push_back(indices[size_t(k)]);
    }
    if (convex)
    {
        // A convex mesh gets points alone and the kit computes the hull, so the indices and the
        // flip bit play no part.
        PhysicsKit::ConvexMeshDesc desc;
        desc.numVertices = UInt32(positions.size());
        desc.points = positions.data();
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.flags = PhysicsKit::kConvexComputeHull;
        return PhysicsKit::CookConvexMesh(desc, stream);
    }
    PhysicsKit::TriangleMeshDesc desc;
    desc.numVertices = UInt32(positions.size());
    desc.points = positions.data();
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.numTriangles = UInt32(indices.size() / 3);
    desc.triangles = indices.data();
    desc.triangleStrideBytes = 3 * sizeof(UInt16);
    // Bit 4 is tested by itself: a scaleType of 5 flips the normals, 3 does not.
    desc.flags = PhysicsKit::kMesh16BitIndices | ((scaleType & 4) ? uint32_t(PhysicsKit::kMeshFlipNormals) : 0u);
    return PhysicsKit::CookTriangleMesh(desc, stream);
}

MemoryStream* CookMeshToNewStream(Mesh& mesh, bool convex)
{
    MemoryStream* stream = NewObjectWithLabel<MemoryStream>(kMemPhysics, nullptr, 0u);
    // A placeholder for the parameter; scale type 0 keeps it from being applied.
    Matrix4x4f identity;
    identity.SetIdentity();
    CookMeshToStream(mesh, convex, identity, 0, *stream);
    return stream;
}

// The pointer's real type depends on convex, so the caller has to keep that flag beside it for
// ReleaseKitMesh.
void* CreateMeshFromStream(bool convex, MemoryStream& stream)
{
    PhysicsKit::SDK* sdk = GetPhysicsSDK();
    if (!sdk)
        return nullptr;
    if (convex)
        return sdk->createConvexMesh(stream);
    return sdk->createTriangleMesh(stream);
}

void* CreateMeshFromMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleType)
{
    // Tested before cooking, so no work is spent on a stream that nothing could read.
    if (!GetPhysicsSDK())
        return nullptr;
    MemoryStream stream(nullptr, 0);
    if (!CookMeshToStream(mesh, convex, scale, scaleType, stream))
        return nullptr;
    return CreateMeshFromStream(convex, stream);
}

// The casts are unchecked, so convex has to be the value the mesh was created with. A null mesh is
// ignored.
void ReleaseKitMesh(bool convex, void* mesh)
{
    PhysicsKit::SDK* sdk = GetPhysicsSDK();
    if (!sdk || !mesh)
        return;
    if (convex)
        sdk->releaseConvexMesh(*static_cast<PhysicsKit::ConvexMesh*>(mesh));
    else
        sdk->releaseTriangleMesh(*static_cast<PhysicsKit::TriangleMesh*>(mesh));
}
