/*
 * Turns a CarveMesh and the tile it came from into one zero-filled block of Detour tile data.
 * BuildCarvedTileData first settles each edge's neighbour or portal value, because the number of
 * portals sets the room for links and so the block's size. It then allocates, places the sections
 * one after another, and fills them in: ground polygons with their detail meshes, then the
 * restored tile's connections, then the extra ones. The counts in the header, the section sizes
 * and the fill loops must agree, since Detour finds each section from the header's counts alone.
 */
#include "Runtime/Navigation/Carving/CarvedTileWriter.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Navigation/Carving/CarveMesh.h"
#include "Runtime/Navigation/NavigationAllocator.h"

namespace
{
// Rounding to the 0.01 grid moves a coordinate by up to half a step, so a vertex on the border may
// end up slightly off it.
constexpr float kBorderTolerance = 0.01f;

int Align4(int value)
{
    // Rounds up to a multiple of four: 13 becomes 16, 12 stays 12.
    return (value + 3) & ~3;
}

bool Near(float value, float border)
{
    return std::fabs(value - border) <= kBorderTolerance;
}

UInt16 PortalFor(const Vector3f& a, const Vector3f& b, const float* bmin, const float* bmax)
{
    // Both ends must lie on the same border; an edge that merely touches it with one end gets 0, a
    // plain wall. For a tiny edge in a corner the first match wins.
    if (Near(a.x, bmax[0]) && Near(b.x, bmax[0]))
        return kPortalPositiveX;
    if (Near(a.z, bmax[2]) && Near(b.z, bmax[2]))
        return kPortalPositiveZ;
    if (Near(a.x, bmin[0]) && Near(b.x, bmin[0]))
        return kPortalNegativeX;
    if (Near(a.z, bmin[2]) && Near(b.z, bmin[2]))
        return kPortalNegativeZ;
    return 0;
}

UInt16 FlagsForArea(int area)
{
    // One flag bit per layer; the flags are 16 bits wide.
    return area < 16 ? (UInt16)(1u << area) : (UInt16)0;
}
} // namespace

int MaxPolygonsPerTile(const dtNavMesh& mesh)
{
    // Detour's own sizing of the polygon field: the bits of the next power of two.
    const int wanted = mesh.getParams()->maxPolys;
    int bits = 0;
    // A wanted count of 1000 gives 1024, and 1024 stays 1024. The limit of 30 keeps the shift
    // within an int.
    while ((1 << bits) < wanted && bits < 30)
        ++bits;
    return 1 << bits;
}

UInt8 ClassifyOffMeshEnd(const float* point, const float* bmin, const float* bmax)
{
    // A point exactly on the upper border counts as outside and one on the lower border as inside,
    // so a point on a border shared by two tiles belongs to just one. Height plays no part.
    const bool px = point[0] >= bmax[0], pz = point[2] >= bmax[2];
    const bool mx = point[0] < bmin[0], mz = point[2] < bmin[2];
    if (px && !pz && !mz)
        return 0;
    if (px && pz)
        return 1;
    if (pz && !px && !mx)
        return 2;
    if (mx && pz)
        return 3;
    if (mx && !pz && !mz)
        return 4;
    if (mx && mz)
        return 5;
    if (mz && !px && !mx)
        return 6;
    if (px && mz)
        return 7;
    return 0xFF;
}

UInt8* BuildCarvedTileData(const CarveMesh& mesh, const dtMeshTile& restored, const Vector3f& centre, int kept,
                           const ExtraOffMeshConnection* extra, int extraCount, int& outSize)
{
    outSize = 0;
    const dtMeshHeader& source = *restored.header;
    const int n = mesh.GetPolygonCount();
    // A negative count, or one larger than the tile has, means all of them.
    const int baked = (kept < 0 || kept > source.offMeshConCount) ? source.offMeshConCount : kept;
    const int g = baked + extraCount;
    const int meshVertices = mesh.GetVertexCount();

    // Portals first: the links Detour makes across the tile border are reserved by them.
    dynamic_array<UInt16> neighbours(kMemTempAlloc);
    neighbours.resize_initialized((size_t)n * 6, 0);
    int edgeCount = 0, portalCount = 0, detailVertices = 0, detailTriangles = 0;
    for (int p = 0; p < n; ++p)
    {
        const CarvePolygon& polygon = mesh.GetPolygon(p);
        edgeCount += polygon.count;
        for (int k = 0; k < polygon.count; ++k)
        {
            UInt16 value = polygon.neighbours[k];
            // Only edges without a value are tested for the border; links between polygons and
            // portals kept by CopyTile pass through unchanged. The centre is added because the
            // tile's bounds are in world coordinates.
            if (value == 0)
            {
                const Vector3f a = mesh.GetVertex(polygon.vertices[k]) + centre;
                const Vector3f b = mesh.GetVertex(polygon.vertices[(k + 1) % polygon.count]) + centre;
                value = PortalFor(a, b, source.bmin, source.bmax);
                portalCount += value != 0;
            }
            neighbours[(size_t)p * 6 + k] = value;
        }
        // A carved polygon no longer matches its source's detail mesh, so it gets a plain fan of
        // count - 2 triangles; an uncarved one keeps the source's detail.
        if (polygon.carved)
            detailTriangles += polygon.count - 2;
        else
        {
            const dtPolyDetail& detail = restored.detailMeshes[mesh.GetSource(p)];
            detailVertices += detail.vertCount;
            detailTriangles += detail.triCount;
        }
    }
    // A border edge can meet several polygons of the neighbouring tile, and Detour links it to
    // up to four of them: three more links each beyond the one its vertex count gives it (with
    // fewer, Detour drops the links it has no room for without a word).
    const int maxLinks = edgeCount + 4 * g + 3 * portalCount;
    const int vertexCount = meshVertices + 2 * g;

    // Each section is rounded up by itself, as Detour does when it steps through the data.
    const int headerSize = Align4((int)sizeof(dtMeshHeader));
    const int vertsSize = Align4(12 * vertexCount);
    const int polysSize = Align4((int)sizeof(dtPoly) * (n + g));
    const int linksSize = Align4((int)sizeof(dtLink) * maxLinks);
    const int detailMeshesSize = Align4((int)sizeof(dtPolyDetail) * n);
    const int detailVertsSize = Align4(12 * detailVertices);
    const int detailTrisSize = Align4(4 * detailTriangles);
    const int offMeshSize = Align4((int)sizeof(dtOffMeshConnection) * g);
    const int size =
        headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize + detailTrisSize + offMeshSize;
    auto* data = static_cast<UInt8*>(NavigationAllocate((size_t)size));
    if (!data)
        return nullptr;
    // Fields not written below, such as the link section and unused neighbour slots, rely on being
    // zero.
    std::memset(data, 0, (size_t)size);

    UInt8* cursor = data;
    auto* header = reinterpret_cast<dtMeshHeader*>(cursor);
    cursor += headerSize;
    auto* verts = reinterpret_cast<float*>(cursor);
    cursor += vertsSize;
    auto* polys = reinterpret_cast<dtPoly*>(cursor);
    // The link section is only stepped over; Detour's addTile sets up its contents.
    cursor += polysSize + linksSize;
    auto* details = reinterpret_cast<dtPolyDetail*>(cursor);
    cursor += detailMeshesSize;
    auto* detailVerts = reinterpret_cast<float*>(cursor);
    cursor += detailVertsSize;
    auto* detailTris = reinterpret_cast<UInt8*>(cursor);
    cursor += detailTrisSize;
    auto* offMesh = reinterpret_cast<dtOffMeshConnection*>(cursor);

    *header = source;
    header->polyCount = n + g;
    header->vertCount = vertexCount;
    header->maxLinkCount = maxLinks;
    header->detailMeshCount = n;
    header->detailVertCount = detailVertices;
    header->detailTriCount = detailTriangles;
    // Without a tree Detour tests the tile's polygons one by one, and the connection records
    // directly follow the detail triangles.
    header->bvNodeCount = 0;
    header->offMeshConCount = g;
    // Detour finds a connection's record by subtracting this base from its polygon index, so
    // polygon n + i and record i must describe the same connection.
    header->offMeshBase = n;

    for (int v = 0; v < meshVertices; ++v)
    {
        // Working vertices are relative to the centre; tile data holds world positions.
        const Vector3f world = mesh.GetVertex(v) + centre;
        verts[v * 3 + 0] = world.x;
        verts[v * 3 + 1] = world.y;
        verts[v * 3 + 2] = world.z;
    }

    int detailVertexBase = 0, detailTriangleBase = 0;
    for (int p = 0; p < n; ++p)
    {
        const CarvePolygon& polygon = mesh.GetPolygon(p);
        const dtPoly& from = restored.polys[mesh.GetSource(p)];
        dtPoly& poly = polys[p];
        poly.vertCount = (unsigned char)polygon.count;
        for (int k = 0; k < polygon.count; ++k)
        {
            poly.verts[k] = polygon.vertices[k];
            poly.neis[k] = neighbours[(size_t)p * 6 + k];
        }
        // A carved polygon inherits the area of the polygon it was cut from, and its flags are
        // derived from that area, not copied.
        const int area = from.getArea();
        poly.setArea((unsigned char)area);
        poly.setType(DT_POLYTYPE_GROUND);
        poly.flags = FlagsForArea(area);

        dtPolyDetail& detail = details[p];
        detail.vertBase = (unsigned int)detailVertexBase;
        detail.triBase = (unsigned int)detailTriangleBase;
        if (polygon.carved)
        {
            // A fan over the polygon's own corners, no inner vertices.
            detail.vertCount = 0;
            detail.triCount = (unsigned char)(polygon.count - 2);
            for (int j = 0; j < polygon.count - 2; ++j)
            {
                UInt8* tri = &detailTris[(size_t)(detailTriangleBase + j) * 4];
                tri[0] = 0;
                tri[1] = (UInt8)(j + 1);
                tri[2] = (UInt8)(j + 2);
                // Two bits per edge mark the ones on the polygon's outline: 1 for the first edge,
                // 4 for the second, 16 for the third. A pentagon's fan gives 5, 4, 20, and a lone
                // triangle 1 + 4 + 16 = 21.
                tri[3] = (UInt8)((j == 0 ? 1 : 0) + 4 + (j == polygon.count - 3 ? 16 : 0));
            }
        }
        else
        {
            const dtPolyDetail& sourceDetail = restored.detailMeshes[mesh.GetSource(p)];
            detail.vertCount = sourceDetail.vertCount;
            detail.triCount = sourceDetail.triCount;
            // Triangle indices count from the polygon's own corners and its own detail vertices,
            // so the bytes can be copied as they are; only the two bases change. This needs the
            // polygon to have kept its corner order.
            std::memcpy(&detailVerts[detailVertexBase * 3], &restored.detailVerts[sourceDetail.vertBase * 3],
                        sizeof(float) * 3 * sourceDetail.vertCount);
            std::memcpy(&detailTris[(size_t)detailTriangleBase * 4], &restored.detailTris[sourceDetail.triBase * 4],
                        4u * sourceDetail.triCount);
        }
        detailVertexBase += detail.vertCount;
        detailTriangleBase += detail.triCount;
    }

    // The restored tile's connections, then the extra ones; two end vertices each after the ground.
    const int sourceGroundVertices = source.vertCount - 2 * source.offMeshConCount;
    // Copied connections keep their area and flags, but links, vertex indices and polygon number
    // belonged to the old layout and are set anew. With 40 mesh vertices, connection 1 uses
    // vertices 42 and 43.
    for (int i = 0; i < baked; ++i)
    {
        const dtOffMeshConnection& con = restored.offMeshCons[i];
        const dtPoly& from = restored.polys[con.poly];
        dtPoly& poly = polys[n + i];
        poly = from;
        poly.firstLink = 0;
        std::memset(poly.neis, 0, sizeof(poly.neis));
        poly.verts[0] = (unsigned short)(meshVertices + 2 * i);
        poly.verts[1] = (unsigned short)(meshVertices + 2 * i + 1);
        // Six floats cover both ends, which lie next to each other in connection order.
        std::memcpy(&verts[(meshVertices + 2 * i) * 3], &restored.verts[(sourceGroundVertices + 2 * i) * 3],
                    sizeof(float) * 6);
        offMesh[i] = con;
        offMesh[i].poly = (unsigned short)(n + i);
    }
    for (int j = 0; j < extraCount; ++j)
    {
        // Numbering goes on after the kept connections, so polygon, vertex pair and record share
        // the same i.
        const int i = baked + j;
        const ExtraOffMeshConnection& link = extra[j];
        dtPoly& poly = polys[n + i];
        poly.vertCount = 2;
        poly.verts[0] = (unsigned short)(meshVertices + 2 * i);
        poly.verts[1] = (unsigned short)(meshVertices + 2 * i + 1);
        poly.setArea(link.area);
        poly.setType(DT_POLYTYPE_OFFMESH_CONNECTION);
        poly.flags = link.flags;
        std::memcpy(&verts[(meshVertices + 2 * i) * 3], link.start, sizeof(float) * 3);
        std::memcpy(&verts[(meshVertices + 2 * i + 1) * 3], link.end, sizeof(float) * 3);
        dtOffMeshConnection& con = offMesh[i];
        // The end points are stored twice, as polygon vertices and in the record.
        std::memcpy(con.pos, link.start, sizeof(float) * 3);
        std::memcpy(con.pos + 3, link.end, sizeof(float) * 3);
        con.rad = link.radius;
        con.poly = (unsigned short)(n + i);
        con.flags = link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0;
        // The side depends on the far end only; 0xFF means the connection lands in this same tile.
        con.side = ClassifyOffMeshEnd(link.end, source.bmin, source.bmax);
        con.userId = link.userId;
    }
    // The size is set only on success, so a failed allocation leaves it at 0.
    outSize = size;
    return data;
}
