// The shape module's sampling copy of its emission mesh, made on the main thread: the job reads
// only these arrays, never the mesh. Indices are checked against the vertex count here, once, so
// that sampling can index without checks.
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Mesh/VertexData.h"
#include "Runtime/Particles/Modules/ShapeModule.h"

namespace
{
// FNV-1a over bytes, continued from h.
UInt64 Digest(UInt64 h, const void* data, size_t bytes)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // The product wraps modulo 2^64, which unsigned arithmetic defines. Zero bytes return h
    // unchanged, and hashing two blocks in turn equals hashing them joined.
    for (size_t i = 0; i < bytes; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

UInt64 MeshDigest(const Mesh& mesh)
{
    const VertexData& data = mesh.GetVertexData();
    UInt64 h = 1469598103934665603ull;
    const UInt32 count = mesh.GetVertexCount();
    h = Digest(h, &count, sizeof(count));
    // Only the channels that BuildMeshArrays copies are hashed, so edits to other channels do not
    // cause a rebuild.
    const int channels[3] = {kChannelPosition, kChannelNormal, kChannelColor};
    for (int channel : channels)
    {
        if (!data.HasChannel(channel))
            continue;
        if (channel == kChannelColor)
        {
            StrideIterator<ColorRGBA32> it = data.MakeStrideIterator<ColorRGBA32>(channel);
            for (UInt32 v = 0; v < count; ++v)
                h = Digest(h, &it[v], sizeof(ColorRGBA32));
        }
        else
        {
            // Elements are hashed one by one because a channel may be interleaved with others, and
            // the bytes between its elements must stay out of the digest.
            StrideIterator<Vector3f> it = data.MakeStrideIterator<Vector3f>(channel);
            for (UInt32 v = 0; v < count; ++v)
                h = Digest(h, &it[v], sizeof(Vector3f));
        }
    }
    const dynamic_array<UInt8>& indices = mesh.GetIndexBuffer();
    h = Digest(h, indices.data(), indices.size());
    return h;
}
} // namespace

void ShapeModule::BuildMeshArrays(ShapeModule& module, const Mesh* mesh)
{
    // Everything is reset before the early returns, so a missing or empty mesh leaves empty
    // arrays, not those of the previous mesh.
    module.meshVertices.clear();
    module.meshTriangles.clear();
    module.meshTotalArea = 0.0f;
    module.sampledMeshCenter = module.sampledMeshExtent = Vector3f(0.0f, 0.0f, 0.0f);
    if (!mesh)
        return;
    const VertexData& data = mesh->GetVertexData();
    const UInt32 count = mesh->GetVertexCount();
    if (count == 0 || !data.HasChannel(kChannelPosition))
        return;
    // The new elements start with undefined contents; the loop below has to write every field that
    // is read later.
    module.meshVertices.resize_uninitialized(count);
    StrideIterator<Vector3f> positions = data.MakeStrideIterator<Vector3f>(kChannelPosition);
    const bool hasNormals = data.HasChannel(kChannelNormal), hasColors = data.HasChannel(kChannelColor);
    for (UInt32 v = 0; v < count; ++v)
    {
        ShapeMeshVertex& out = module.meshVertices[v];
        out.position = positions[v];
        // A zero normal later normalises to a zero direction, so such particles get no velocity
        // unless the direction is randomised.
        out.normal = hasNormals ? data.MakeStrideIterator<Vector3f>(kChannelNormal)[v] : Vector3f(0.0f, 0.0f, 0.0f);
        // White leaves the particle's colour unchanged when StartMesh tints it.
        out.color = hasColors ? data.MakeStrideIterator<ColorRGBA32>(kChannelColor)[v] : ColorRGBA32(255, 255, 255, 255);
    }
    MeshIndexList triangles(kMemTempAlloc);
    mesh->GetTriangles(triangles);
    float total = 0.0f;
    // A trailing incomplete triple is ignored: seven indices give triangles at 0 and 3 only.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const UInt32 i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
        // Indices beyond the vertices (or beyond what the record's 16 bits hold) drop the triangle.
        if (i0 >= count || i1 >= count || i2 >= count || count > 65536u)
            continue;
        const Vector3f& a = module.meshVertices[i0].position;
        const Vector3f& b = module.meshVertices[i1].position;
        const Vector3f& c = module.meshVertices[i2].position;
        // Half the cross product's length: edges (2, 0, 0) and (0, 3, 0) give a length of 6 and an
        // area of 3.
        const float area = 0.5f * Magnitude(Cross(b - a, c - a));
        // The casts lose nothing, since a mesh of at most 65536 vertices has indices up to 65535.
        module.meshTriangles.push_back(ShapeMeshTriangle{area, (UInt16)i0, (UInt16)i1, (UInt16)i2});
        total += area;
    }
    // A mesh without area places nothing, as one without triangles.
    if (!(total > 0.0f))
        module.meshTriangles.clear();
    // SampleMeshSurface scales its draw by this sum, so it must cover exactly the triangles kept,
    // added in the same order.
    module.meshTotalArea = module.meshTriangles.empty() ? 0.0f : total;
    module.sampledMeshCenter = mesh->GetBounds().GetCenter();
    module.sampledMeshExtent = mesh->GetBounds().GetExtent();
}

void ShapeModule::PrepareMesh(ShapeModule& module)
{
    if (!module.enabled || module.type != kShapeMesh)
        return;
    Mesh* mesh = module.mesh.Resolve();
    const int id = mesh ? mesh->GetInstanceID() : 0;
    const UInt64 digest = mesh ? MeshDigest(*mesh) : 0;
    // The ID alone would miss a mesh edited in place, which the digest catches. With no mesh, the
    // copy counts as current only if it is already empty.
    if (id == module.sampledMeshID && digest == module.sampledMeshDigest && (id != 0 || module.meshVertices.empty()))
        return;
    BuildMeshArrays(module, mesh);
    // Recorded after the build, so that the next call with an unchanged mesh returns early.
    module.sampledMeshID = id;
    module.sampledMeshDigest = digest;
}
