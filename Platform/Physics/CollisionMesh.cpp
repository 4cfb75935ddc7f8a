/*
 * Cooking turns a caller's triangles or points into a checked byte stream, and the read functions
 * check that stream again before they build a mesh from it. A triangle mesh keeps its own vertex
 * and index arrays and lays the library's tree over them without a copy; its rays, neighbour table
 * and collision shapes all use those same arrays. A convex mesh is rebuilt from its points into
 * two hulls: the full one gives bounds, volume and ray planes, the one pulled in by the margin
 * gives the collision shape. The neighbour table is made on request and has to exist before
 * neighbours are asked for.
 */
#include "Platform/Physics/CollisionMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/Gimpact/btGImpactShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include "Platform/Physics/BulletMath.h"

namespace PhysicsKit
{
namespace
{
// Four bytes without a terminating zero, so they are compared and stored by length, not as a
// string.
constexpr char kMagic[4] = {'C', 'K', 'M', 'S'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kKindTriangles = 1;
// Written into the header so that one kind of mesh is refused where the other is expected.
constexpr uint32_t kKindConvex = 2;
// The library's collision margin, taken off the hull so that its outer surface is the hull's.
constexpr float kHullMargin = 0.04f;

// Low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01. ReadWord
// must mirror this.
void StoreWord(Stream& stream, uint32_t value)
{
    const unsigned char bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    stream.StoreBytes(bytes, 4);
}

// The float's bits travel unchanged, so a position is read back exactly as it was cooked.
void StoreFloat(Stream& stream, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    StoreWord(stream, bits);
}

// On a short read the value is left as it was. Each byte is widened before its shift, since a byte
// of 0x80 or more moved up 24 bits would overflow a signed int.
bool ReadWord(Stream& stream, uint32_t& value)
{
    unsigned char bytes[4];
    if (!stream.ReadBytes(bytes, 4))
        return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

bool ReadFloat(Stream& stream, float& value)
{
    uint32_t bits;
    if (!ReadWord(stream, bits))
        return false;
    std::memcpy(&value, &bits, 4);
    return true;
}

// The copy allows points at any alignment and stride, and widening the index first keeps the
// offset from wrapping at 32 bits in a large array.
Vec3 PointAt(const void* points, uint32_t stride, uint32_t i)
{
    Vec3 p;
    std::memcpy(&p, static_cast<const char*>(points) + size_t(i) * stride, sizeof(Vec3));
    return p;
}

bool Finite(const Vec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

Vec3 Sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Six words, 24 bytes in all. ReadHeader takes them in this same order, so a change here needs one
// there and a new version number.
void StoreHeader(Stream& stream, uint32_t kind, uint32_t flags, uint32_t vertices, uint32_t triangles)
{
    stream.StoreBytes(kMagic, 4);
    StoreWord(stream, kVersion);
    StoreWord(stream, kind);
    StoreWord(stream, flags);
    StoreWord(stream, vertices);
    StoreWord(stream, triangles);
}

// The header of the expected kind; vertices and triangles bounded so that nothing is allocated
// for data a short stream cannot hold (the reads fail at its end anyway).
bool ReadHeader(Stream& stream, uint32_t kind, uint32_t& flags, uint32_t& vertices, uint32_t& triangles,
                const char*& error)
{
    char magic[4];
    uint32_t version = 0, found = 0;
    // The chain stops at the first failed read, so after a failure some of the outputs may be set
    // and others not.
    if (!stream.ReadBytes(magic, 4) || !ReadWord(stream, version) || !ReadWord(stream, found) ||
        !ReadWord(stream, flags) || !ReadWord(stream, vertices) || !ReadWord(stream, triangles))
    {
        error = "the cooked mesh stream ends inside its header";
        return false;
    }
    // Checked before the version, so that a foreign stream is reported as such and not as an
    // unknown version.
    if (std::memcmp(magic, kMagic, 4) != 0)
    {
        error = "the stream holds no cooked mesh";
        return false;
    }
    if (version != kVersion)
    {
        error = "the cooked mesh is of another format version";
        return false;
    }
    if (found != kind)
    {
        error = kind == kKindTriangles ? "the cooked mesh is not a triangle mesh" : "the cooked mesh is not a convex mesh";
        return false;
    }
    // At most 16,777,216 of each. Three indices per triangle then come to at most 50,331,648,
    // which fits 32 bits and the library's int counts.
    if (vertices > (1u << 24) || triangles > (1u << 24))
    {
        error = "the cooked mesh's counts are out of range";
        return false;
    }
    return true;
}

// The list grows with what is really read and is not reserved from the count, so a false count
// costs no more memory than the stream can fill. Values are not checked here: the callers test
// that they are finite.
bool ReadPositions(Stream& stream, uint32_t count, std::vector<Vec3>& positions)
{
    positions.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        Vec3 p;
        if (!ReadFloat(stream, p.x) || !ReadFloat(stream, p.y) || !ReadFloat(stream, p.z))
            return false;
        positions.push_back(p);
    }
    return true;
}

// The closest front- or back-face crossing of the triangles the tree offers.
struct RayTriangles : public btTriangleCallback
{
    Vec3 o, d;
    // Has no starting value: Raycast must set it to the maximum distance before the walk. Each
    // accepted hit lowers it, which is how the closest one wins in whatever order the triangles
    // come.
    float best;
    bool found = false;
    int triangle = -1;
    float u = 0, v = 0;
    Vec3 normal;

    // Solves o + t*d = a + u*(b - a) + v*(c - a). For a (0,0,0), b (1,0,0), c (0,1,0) and a ray
    // from (0.25,0.25,1) along (0,0,-1), det is 1, u and v are 0.25 and t is 1.
    void processTriangle(btVector3* p, int, int triangleIndex) override
    {
        const Vec3 a = FromBt(p[0]), b = FromBt(p[1]), c = FromBt(p[2]);
        const Vec3 e1 = Sub(b, a), e2 = Sub(c, a);
        const Vec3 h = Cross(d, e2);
        const float det = Dot(e1, h);
        // Near zero the ray runs along the triangle's plane or the triangle has no area. Only the
        // size is tested, not the sign, so both faces can be hit.
        if (std::fabs(det) < 1e-12f)
            return;
        const float inv = 1.0f / det;
        const Vec3 s = Sub(o, a);
        const float bu = Dot(s, h) * inv;
        if (bu < 0 || bu > 1)
            return;
        const Vec3 q = Cross(s, e1);
        const float bv = Dot(d, q) * inv;
        // A sum above 1 lies past the edge from b to c.
        if (bv < 0 || bu + bv > 1)
            return;
        const float t = Dot(e2, q) * inv;
        // A hit at exactly the maximum distance counts, and between two equally near triangles the
        // one visited later is kept.
        if (t < 0 || t > best)
            return;
        best = t;
        found = true;
        triangle = triangleIndex;
        u = bu;
        v = bv;
        // Not a zero vector: det is minus its dot product with d, so triangles without area were
        // turned away above and the division by the length holds.
        Vec3 n = Cross(e1, e2);
        const float length = std::sqrt(Dot(n, n));
        n = Vec3{n.x / length, n.y / length, n.z / length};
        // The normal faces the ray.
        if (Dot(n, d) > 0)
            n = Vec3{-n.x, -n.y, -n.z};
        normal = n;
    }
};
} // namespace

// Every index and position is checked before the first byte is stored, so a refused mesh leaves
// the stream untouched. A result takes 24 + 12 bytes per vertex + 12 per triangle: 96 for a quad
// of 4 vertices and 2 triangles.
bool CookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream)
{
    if (desc.numVertices == 0 || desc.numTriangles == 0 || !desc.points || !desc.triangles)
        return false;
    const bool small = (desc.flags & kMesh16BitIndices) != 0;
    std::vector<uint32_t> indices(size_t(desc.numTriangles) * 3);
    for (uint32_t t = 0; t < desc.numTriangles; ++t)
    {
        // The stride is per triangle, so rows may carry other data after their three indices.
        const char* row = static_cast<const char*>(desc.triangles) + size_t(t) * desc.triangleStrideBytes;
        for (int k = 0; k < 3; ++k)
        {
            uint32_t index;
            if (small)
            {
                uint16_t value;
                std::memcpy(&value, row + 2 * k, 2);
                index = value;
            }
            else
                std::memcpy(&index, row + 4 * k, 4);
            if (index >= desc.numVertices)
                return false;
            indices[size_t(t) * 3 + size_t(k)] = index;
        }
        // Flipped normals: the other winding.
        if (desc.flags & kMeshFlipNormals)
            std::swap(indices[size_t(t) * 3 + 1], indices[size_t(t) * 3 + 2]);
    }
    for (uint32_t i = 0; i < desc.numVertices; ++i)
    {
        if (!Finite(PointAt(desc.points, desc.pointStrideBytes, i)))
            return false;
    }
    // Only the flip flag is kept. The index width no longer matters, as indices are stored as 32
    // bits, and the winding is already swapped; the flag tells Raycast to swap the weights back.
    StoreHeader(stream, kKindTriangles, desc.flags & kMeshFlipNormals, desc.numVertices, desc.numTriangles);
    for (uint32_t i = 0; i < desc.numVertices; ++i)
    {
        const Vec3 p = PointAt(desc.points, desc.pointStrideBytes, i);
        StoreFloat(stream, p.x);
        StoreFloat(stream, p.y);
        StoreFloat(stream, p.z);
    }
    for (uint32_t index : indices)
        StoreWord(stream, index);
    return true;
}

bool CookConvexMesh(const ConvexMeshDesc& desc, Stream& stream)
{
    // Fewer than four points cannot enclose a volume.
    if (desc.numVertices < 4 || !desc.points)
        return false;
    std::vector<Vec3> points;
    for (uint32_t i = 0; i < desc.numVertices; ++i)
    {
        const Vec3 p = PointAt(desc.points, desc.pointStrideBytes, i);
        if (!Finite(p))
            return false;
        points.push_back(p);
    }
    // Only the hull's own vertices are kept.
    btConvexHullComputer hull;
    // A negative answer or fewer than four faces means the points are flat or otherwise make no
    // solid.
    if (hull.compute(&points[0].x, sizeof(Vec3), int(points.size()), 0, 0) < 0 || hull.faces.size() < 4)
        return false;
    // The triangle count is zero because faces are not stored: ConvexMesh::Create works them out
    // again from the points on reading.
    StoreHeader(stream, kKindConvex, desc.flags, uint32_t(hull.vertices.size()), 0);
    for (int i = 0; i < hull.vertices.size(); ++i)
    {
        StoreFloat(stream, float(hull.vertices[i].x()));
        StoreFloat(stream, float(hull.vertices[i].y()));
        StoreFloat(stream, float(hull.vertices[i].z()));
    }
    return true;
}

// Returns null with the reason in error, or a new mesh. The winding is taken as stored, since
// cooking already flipped it; flipping by the flag here would undo that.
TriangleMesh* ReadTriangleMesh(Stream& stream, const char*& error)
{
    uint32_t flags = 0, vertexCount = 0, triangleCount = 0;
    if (!ReadHeader(stream, kKindTriangles, flags, vertexCount, triangleCount, error))
        return nullptr;
    if (vertexCount == 0 || triangleCount == 0)
    {
        error = "the cooked triangle mesh is empty";
        return nullptr;
    }
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    if (!ReadPositions(stream, vertexCount, vertices))
    {
        error = "the cooked mesh stream ends inside its positions";
        return nullptr;
    }
    for (uint32_t i = 0; i < triangleCount * 3; ++i)
    {
        uint32_t index;
        if (!ReadWord(stream, index))
        {
            error = "the cooked mesh stream ends inside its triangles";
            return nullptr;
        }
        // Neither the tree nor the neighbour search checks indices later, so one past the vertices
        // would read outside the array.
        if (index >= vertexCount)
        {
            error = "a cooked triangle refers past the vertices";
            return nullptr;
        }
        indices.push_back(index);
    }
    // Positions that are not finite would spoil the tree's boxes and the ordering
    // PrepareNeighbours sorts by.
    for (const Vec3& p : vertices)
    {
        if (!Finite(p))
        {
            error = "a cooked position is not finite";
            return nullptr;
        }
    }
    return new TriangleMesh(std::move(vertices), std::move(indices), flags);
}

ConvexMesh* ReadConvexMesh(Stream& stream, const char*& error)
{
    uint32_t flags = 0, vertexCount = 0, triangleCount = 0;
    if (!ReadHeader(stream, kKindConvex, flags, vertexCount, triangleCount, error))
        return nullptr;
    std::vector<Vec3> points;
    if (!ReadPositions(stream, vertexCount, points))
    {
        error = "the cooked mesh stream ends inside its positions";
        return nullptr;
    }
    for (const Vec3& p : points)
    {
        if (!Finite(p))
        {
            error = "a cooked position is not finite";
            return nullptr;
        }
    }
    // A vertex count of zero is not refused earlier: Create answers null for fewer than four
    // points, which gives the error below.
    ConvexMesh* mesh = ConvexMesh::Create(points);
    if (!mesh)
        error = "the cooked convex mesh spans no volume";
    return mesh;
}

// The library gets pointers into m_Vertices and m_Indices, not copies, so neither may be resized
// or replaced while the mesh lives. They are moved in before the pointers are taken.
TriangleMesh::TriangleMesh(std::vector<Vec3>&& vertices, std::vector<uint32_t>&& indices, uint32_t flags)
    : m_Vertices(std::move(vertices)), m_Indices(std::move(indices)), m_Flags(flags)
{
    btIndexedMesh part;
    part.m_numTriangles = int(m_Indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m_Indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = int(m_Vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(m_Vertices.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    // Says that the positions are floats, whichever scalar type the library itself works in.
    part.m_vertexType = PHY_FLOAT;
    m_Arrays = new btTriangleIndexVertexArray();
    m_Arrays->addIndexedMesh(part, PHY_INTEGER);
    // The two flags ask for compressed boxes and for the tree to be built at once. It reflects the
    // positions as they are now.
    m_Tree = new btBvhTriangleMeshShape(m_Arrays, true, true);
}

TriangleMesh::~TriangleMesh()
{
    // The tree refers to the arrays, so it goes first. Shapes made by CreateBulletShape use one or
    // the other and must be gone by then.
    delete m_Tree;
    delete m_Arrays;
}

// Kind 0 asks for the vertices; any other value gives the triangles.
uint32_t TriangleMesh::getCount(int kind) const
{
    return kind == 0 ? uint32_t(m_Vertices.size()) : uint32_t(m_Indices.size() / 3);
}

void TriangleMesh::GetBounds(Vec3& min, Vec3& max) const
{
    const float big = std::numeric_limits<float>::max();
    // Starts inside out so that the first vertex sets both corners; with no vertices the box would
    // stay inverted.
    min = Vec3{big, big, big};
    max = Vec3{-big, -big, -big};
    for (const Vec3& p : m_Vertices)
    {
        min = Vec3{std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = Vec3{std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

// The direction is taken to have length 1, so that t and maxDistance are distances. On a miss the
// outputs are not written.
bool TriangleMesh::Raycast(const Vec3& o, const Vec3& d, float maxDistance, float& t, Vec3& normal,
                           uint32_t& faceID, float& u, float& v) const
{
    RayTriangles callback;
    callback.o = o;
    callback.d = d;
    // The tree walks a finite segment: no farther than the far corner of the mesh's box.
    Vec3 min, max;
    GetBounds(min, max);
    // The larger offset per axis. For a box from 0 to 10 and a ray from (-5,5,5) this is (15,5,5),
    // about 16.6 long, so a huge maxDistance is cut to about 17.6 and the segment keeps its
    // precision.
    const Vec3 corner{std::max(std::fabs(o.x - min.x), std::fabs(o.x - max.x)),
                      std::max(std::fabs(o.y - min.y), std::fabs(o.y - max.y)),
                      std::max(std::fabs(o.z - min.z), std::fabs(o.z - max.z))};
    const float reach = std::sqrt(Dot(corner, corner)) + 1.0f;
    const float length = std::min(maxDistance, reach);
    callback.best = maxDistance;
    const btVector3 from = ToBt(o);
    const btVector3 to = from + ToBt(d) * length;
    // Offers triangles whose boxes the segment meets, not nearest first, so the callback has to
    // compare them all.
    m_Tree->performRaycast(&callback, from, to);
    if (!callback.found)
        return false;
    t = callback.best;
    normal = callback.normal;
    faceID = uint32_t(callback.triangle);
    u = callback.u;
    v = callback.v;
    // A flipped triangle is stored as (0, 2, 1): its weights go back to the given order.
    if (m_Flags & kMeshFlipNormals)
        std::swap(u, v);
    return true;
}

// Sorts all edges by position so that shared ones become adjacent, then pairs them. For triangles
// (0,1,2) and (0,2,3) the shared edge is edge 2 of the first and edge 0 of the second: slot 2 gets
// 1, slot 3 gets 0, the other four stay -1. A second call returns at once.
void TriangleMesh::PrepareNeighbours()
{
    if (!m_Neighbours.empty() || m_Indices.empty())
        return;
    // Each edge by its two end positions, the smaller first, so the two sides of a seam meet
    // whatever their winding or vertex numbers.
    struct EdgeKey
    {
        float a[3], b[3];
        uint32_t triangle;
        int edge;
    };
    // Exact comparison, without tolerance: vertices that differ in the last bit do not join.
    auto less = [](const float* p, const float* q) { return std::lexicographical_compare(p, p + 3, q, q + 3); };
    const uint32_t triangles = uint32_t(m_Indices.size() / 3);
    std::vector<EdgeKey> edges;
    edges.reserve(size_t(triangles) * 3);
    for (uint32_t t = 0; t < triangles; ++t)
        for (int k = 0; k < 3; ++k)
        {
            const Vec3 p = GetCorner(t, k), q = GetCorner(t, (k + 1) % 3);
            EdgeKey key{{p.x, p.y, p.z}, {q.x, q.y, q.z}, t, k};
            if (less(key.b, key.a))
                std::swap(key.a, key.b);
            edges.push_back(key);
        }
    // Triangle and edge number are left out, so edges at the same place count as equal and end up
    // side by side.
    auto order = [&](const EdgeKey& x, const EdgeKey& y) {
        if (less(x.a, y.a))
            return true;
        if (less(y.a, x.a))
            return false;
        return less(x.b, y.b);
    };
    std::sort(edges.begin(), edges.end(), order);
    m_Neighbours.assign(size_t(triangles) * 3, -1);
    for (size_t i = 0; i < edges.size();)
    {
        size_t j = i + 1;
        // In sorted order, not being less than the next one means being equal to it, so i up to j
        // is one shared place.
        while (j < edges.size() && !order(edges[i], edges[j]))
            ++j;
        // Exactly two triangles on an edge make a seam; a lone edge is open and three or more
        // (a fin) have no single neighbour.
        if (j - i == 2 && edges[i].triangle != edges[i + 1].triangle)
        {
            // The triangle test above matters when two corners of a triangle coincide: it then has
            // the same edge twice and would become its own neighbour.
            m_Neighbours[edges[i].triangle * 3 + uint32_t(edges[i].edge)] = int32_t(edges[i + 1].triangle);
            m_Neighbours[edges[i + 1].triangle * 3 + uint32_t(edges[i + 1].edge)] = int32_t(edges[i].triangle);
        }
        i = j;
    }
}

// Gives -1 for an open edge, and for everything until PrepareNeighbours has run. The edge must be
// 0 to 2: only the slot is bounded, so 3 would land on the next triangle's first edge.
int32_t TriangleMesh::GetNeighbour(uint32_t triangle, int edge) const
{
    const size_t slot = size_t(triangle) * 3 + size_t(edge);
    return slot < m_Neighbours.size() ? m_Neighbours[slot] : -1;
}

btCollisionShape* TriangleMesh::CreateBulletShape(bool movingBody) const
{
    if (movingBody)
    {
        // The library's tree shape is meant for bodies that do not move, so a moving one gets a
        // shape of its own over the same arrays. Its bounds must be computed before it is used.
        btGImpactMeshShape* shape = new btGImpactMeshShape(m_Arrays);
        shape->updateBound();
        return shape;
    }
    // A thin wrapper of scale 1: each caller gets a separate shape while the costly tree is
    // shared.
    return new btScaledBvhTriangleMeshShape(m_Tree, btVector3(1, 1, 1));
}

// Returns null unless the points span a volume. It rebuilds the hull even from cooked points,
// because faces are needed for the planes and the stream holds none.
ConvexMesh* ConvexMesh::Create(const std::vector<Vec3>& points)
{
    if (points.size() < 4)
        return nullptr;
    btConvexHullComputer hull;
    if (hull.compute(&points[0].x, sizeof(Vec3), int(points.size()), 0, 0) < 0 || hull.faces.size() < 4)
        return nullptr;
    ConvexMesh* mesh = new ConvexMesh();
    for (int i = 0; i < hull.vertices.size(); ++i)
        mesh->m_Vertices.push_back(FromBt(hull.vertices[i]));
    // The average of the vertices lies inside a convex hull, which makes it a fit apex for the
    // volume and a reference for which way is outward.
    Vec3 centre{0, 0, 0};
    for (const Vec3& p : mesh->m_Vertices)
        centre = Vec3{centre.x + p.x, centre.y + p.y, centre.z + p.z};
    const float n = float(mesh->m_Vertices.size());
    centre = Vec3{centre.x / n, centre.y / n, centre.z / n};
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        // The face's loop of vertices, fanned from its first.
        std::vector<Vec3> loop;
        const btConvexHullComputer::Edge* start = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* edge = start;
        do
        {
            loop.push_back(FromBt(hull.vertices[edge->getSourceVertex()]));
            // Follows the face's ring back to its start; the limit of 1024 ends the walk should
            // the ring not close.
            edge = edge->getNextEdgeOfFace();
        } while (edge != start && loop.size() < 1024);
        if (loop.size() < 3)
            continue;
        Vec3 normal{0, 0, 0};
        for (size_t i = 1; i + 1 < loop.size(); ++i)
        {
            // Twice the fan triangle's area in length. Adding these up lets large triangles
            // outweigh slivers, so vertices almost in line do not spoil the face normal. For a
            // cube of side 2 each face adds 8/6 to the volume, 8 in all.
            const Vec3 c = Cross(Sub(loop[i], loop[0]), Sub(loop[i + 1], loop[0]));
            normal = Vec3{normal.x + c.x, normal.y + c.y, normal.z + c.z};
            // Volume of the tetrahedron from the centre.
            mesh->m_Volume += std::fabs(Dot(Sub(loop[0], centre), c)) / 6.0f;
        }
        const float length = std::sqrt(Dot(normal, normal));
        // Written this way round so that a length that is not a number is skipped too.
        if (!(length > 0))
            continue;
        normal = Vec3{normal.x / length, normal.y / length, normal.z / length};
        // Turned away from the centre whatever the order of the loop. Raycast relies on it: a
        // point is inside when its distance to every plane is zero or less.
        if (Dot(normal, Sub(loop[0], centre)) < 0)
            normal = Vec3{-normal.x, -normal.y, -normal.z};
        mesh->m_Planes.push_back({normal, Dot(normal, loop[0])});
    }
    // No solid is bounded by fewer than four planes.
    if (mesh->m_Planes.size() < 4 || !(mesh->m_Volume > 0))
    {
        delete mesh;
        return nullptr;
    }
    btConvexHullComputer shrunk;
    // The hull computer answers the shrink it could apply; less than the margin leaves the hull.
    if (shrunk.compute(&points[0].x, sizeof(Vec3), int(points.size()), kHullMargin, kHullMargin) >= kHullMargin * 0.999f)
    {
        for (int i = 0; i < shrunk.vertices.size(); ++i)
            mesh->m_Shrunk.push_back(FromBt(shrunk.vertices[i]));
    }
    // With too small a shrink or too few vertices left, the full hull stands in and
    // CreateBulletShape drops the margin to match.
    mesh->m_ShrunkByMargin = mesh->m_Shrunk.size() >= 4;
    if (!mesh->m_ShrunkByMargin)
        mesh->m_Shrunk = mesh->m_Vertices;
    return mesh;
}

// Measured on the full hull, not the one pulled in, so the box covers the real surface.
void ConvexMesh::GetBounds(Vec3& min, Vec3& max) const
{
    const float big = std::numeric_limits<float>::max();
    min = Vec3{big, big, big};
    max = Vec3{-big, -big, -big};
    for (const Vec3& p : m_Vertices)
    {
        min = Vec3{std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = Vec3{std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

// For a cube from -1 to 1 and a ray from (-3,0,0) along (1,0,0), the -x plane gives an entry at 2
// and the +x plane an exit at 4, so t is 2 with normal (-1,0,0). An entry that starts at 0 keeps
// planes behind the origin from counting.
bool ConvexMesh::Raycast(const Vec3& o, const Vec3& d, float maxDistance, float& t, Vec3& normal) const
{
    // Clipped against every face plane: the ray enters at the last entering plane.
    float enter = 0, leave = maxDistance;
    Vec3 enterNormal{0, 0, 0};
    bool inside = true;
    for (const Plane& plane : m_Planes)
    {
        const float distance = Dot(plane.normal, o) - plane.offset;
        const float speed = Dot(plane.normal, d);
        if (distance > 0)
            inside = false;
        // Parallel to the plane the ray never crosses it: outside it misses the whole hull,
        // otherwise this plane sets no limit.
        if (std::fabs(speed) < 1e-12f)
        {
            if (distance > 0)
                return false;
            continue;
        }
        // Against the normal the ray comes in through the plane, along it the ray goes out.
        const float crossing = -distance / speed;
        if (speed < 0)
        {
            if (crossing > enter)
            {
                enter = crossing;
                enterNormal = plane.normal;
            }
        }
        else if (crossing < leave)
            leave = crossing;
        // Once the ray leaves one plane before it has entered another, no later plane can restore
        // an overlap.
        if (enter > leave)
            return false;
    }
    // An origin inside or on the surface is a hit at once, with the reversed direction as normal,
    // unlike a triangle mesh, which reports the surface ahead.
    if (inside)
    {
        t = 0;
        normal = Vec3{-d.x, -d.y, -d.z};
        return true;
    }
    if (enter > maxDistance)
        return false;
    // An outside origin that gets this far has crossed at least one plane inwards, so the normal
    // has been set.
    t = enter;
    normal = enterNormal;
    return true;
}

btCollisionShape* ConvexMesh::CreateBulletShape() const
{
    // The library copies the points, so this shape does not depend on the mesh afterwards. A cube
    // of half width 2 pulled in to 1.96 meets its true surface again once the 0.04 margin is
    // added.
    btConvexHullShape* shape = new btConvexHullShape(&m_Shrunk[0].x, int(m_Shrunk.size()), sizeof(Vec3));
    // A hull too thin to pull in keeps its own surface.
    shape->setMargin(m_ShrunkByMargin ? kHullMargin : 0.0f);
    return shape;
}
} // namespace PhysicsKit
