/*
 * Keeps polygons in one array, the tile polygon each came from in a parallel array, and the
 * vertices they share in a third, referred to by 16-bit index. CopyTile starts afresh from a tile,
 * AddCarvedPolygon and RemovePolygon then change the list, and Finish rebuilds the links by
 * comparing vertex indices. Finish belongs after the last change, because a neighbour value is a
 * polygon's position plus one and a removal shifts the positions behind it.
 */
#include "Runtime/Navigation/Carving/CarveMesh.h"

#include <cstring>

#include "Runtime/Navigation/Carving/CarveGeometry.h"

CarveMesh::CarveMesh() : m_Polygons(kMemTempAlloc), m_Vertices(kMemTempAlloc), m_Sources(kMemTempAlloc)
{
}

// Vertices are copied in order and not welded, even when quantising makes two equal, so the tile's
// own vertex indices stay valid in the copied polygons.
void CarveMesh::CopyTile(const dtMeshTile& tile, const Vector3f& centre, bool quantise, bool keepNeighbours)
{
    m_Polygons.clear();
    m_Vertices.clear();
    m_Sources.clear();
    const dtMeshHeader& header = *tile.header;
    // The off-mesh connections' two end vertices each come after the ground vertices.
    const int groundVertices = header.vertCount - 2 * header.offMeshConCount;
    for (int v = 0; v < groundVertices; ++v)
    {
        const float* p = &tile.verts[v * 3];
        const Vector3f relative = Vector3f(p[0], p[1], p[2]) - centre;
        m_Vertices.push_back(quantise ? CarveQuantize(relative) : relative);
    }
    for (int p = 0; p < header.polyCount; ++p)
    {
        const dtPoly& poly = tile.polys[p];
        if (poly.getType() != DT_POLYTYPE_GROUND)
            continue;
        CarvePolygon polygon;
        std::memset(&polygon, 0, sizeof(polygon));
        polygon.count = poly.vertCount;
        for (int v = 0; v < poly.vertCount; ++v)
        {
            polygon.vertices[v] = poly.verts[v];
            polygon.neighbours[v] = keepNeighbours ? poly.neis[v] : 0;
        }
        m_Polygons.push_back(polygon);
        // The source is the position in the tile, not in m_Polygons; the tile writer uses it to
        // find the area and detail mesh.
        m_Sources.push_back(p);
    }
}

int CarveMesh::GatherVertices(int index, Vector3f* out) const
{
    const CarvePolygon& polygon = m_Polygons[(size_t)index];
    for (int v = 0; v < polygon.count; ++v)
        out[v] = m_Vertices[polygon.vertices[v]];
    return polygon.count;
}

// The first exact match wins, height included, so points meant to weld must already agree to the
// last bit, as they do once on the grid.
int CarveMesh::FindOrAddVertex(const Vector3f& vertex)
{
    for (size_t i = 0; i < m_Vertices.size(); ++i)
    {
        const Vector3f& known = m_Vertices[i];
        if (known.x == vertex.x && known.y == vertex.y && known.z == vertex.z)
            return (int)i;
    }
    m_Vertices.push_back(vertex);
    return (int)m_Vertices.size() - 1;
}

bool CarveMesh::AddCarvedPolygon(const Vector3f* vertices, int count, int source, int carved)
{
    // The count is tested first because the arrays filled below hold six entries.
    if (count < 3 || count > 6 || !IsUsableCarvePolygon(vertices, count))
        return false;
    CarvePolygon polygon;
    std::memset(&polygon, 0, sizeof(polygon));
    polygon.count = count;
    polygon.carved = carved;
    const size_t verticesBefore = m_Vertices.size();
    Vector3f welded[6];
    for (int v = 0; v < count; ++v)
    {
        const int index = FindOrAddVertex(vertices[v]);
        polygon.vertices[v] = (UInt16)index;
        welded[v] = m_Vertices[(size_t)index];
    }
    // With at most 0xFFFF vertices the highest index is 65534, which fits the UInt16 cast above.
    // New vertices only go to the end, so cutting back to the earlier size fully undoes a refused
    // polygon.
    if (!IsUsableCarvePolygon(welded, count) || m_Vertices.size() > 0xFFFF)
    {
        m_Vertices.resize_uninitialized(verticesBefore);
        return false;
    }
    m_Polygons.push_back(polygon);
    m_Sources.push_back(source);
    return true;
}

void CarveMesh::RemovePolygon(int index)
{
    // Both arrays must lose the same entry or sources would belong to the wrong polygons. Vertices
    // stay, even when nothing refers to them any more.
    m_Polygons.erase(m_Polygons.begin() + index);
    m_Sources.erase(m_Sources.begin() + index);
}

void CarveMesh::Finish()
{
    // Going backwards, a removal shifts only polygons already checked.
    for (int p = (int)m_Polygons.size() - 1; p >= 0; --p)
    {
        Vector3f vertices[6];
        const int count = m_Polygons[(size_t)p].count;
        if (count < 3 || count > 6)
        {
            RemovePolygon(p);
            continue;
        }
        GatherVertices(p, vertices);
        if (!IsUsableCarvePolygon(vertices, count))
            RemovePolygon(p);
    }
    struct Edge
    {
        int low, high, first, second, firstEdge, secondEdge;
    };
    // Edges by their smaller vertex, so that matching one looks only among its own vertex's.
    dynamic_array<Edge> edges(kMemTempAlloc);
    // headByVertex holds the newest edge of each smaller vertex and nextEdge, parallel to edges,
    // the one before it; -1 ends a chain.
    dynamic_array<int> headByVertex(kMemTempAlloc), nextEdge(kMemTempAlloc);
    headByVertex.resize_initialized(m_Vertices.size(), -1);
    for (size_t p = 0; p < m_Polygons.size(); ++p)
    {
        CarvePolygon& polygon = m_Polygons[p];
        for (int k = 0; k < polygon.count; ++k)
        {
            polygon.neighbours[k] = 0;
            const int a = polygon.vertices[k];
            const int b = polygon.vertices[(k + 1) % polygon.count];
            const int low = a < b ? a : b, high = a < b ? b : a;
            int found = -1;
            for (int e = headByVertex[(size_t)low]; e >= 0; e = nextEdge[(size_t)e])
                if (edges[(size_t)e].high == high)
                {
                    found = e;
                    break;
                }
            if (found >= 0)
            {
                // Only the first two polygons on an edge are linked; a third keeps 0 there.
                if (edges[(size_t)found].second < 0)
                {
                    edges[(size_t)found].second = (int)p;
                    edges[(size_t)found].secondEdge = k;
                }
                continue;
            }
            edges.push_back(Edge{low, high, (int)p, -1, k, -1});
            nextEdge.push_back(headByVertex[(size_t)low]);
            headByVertex[(size_t)low] = (int)edges.size() - 1;
        }
    }
    for (const Edge& edge : edges)
    {
        if (edge.second < 0)
            continue;
        // If polygons 0 and 4 share an edge, polygon 0 stores 5 and polygon 4 stores 1.
        m_Polygons[(size_t)edge.first].neighbours[edge.firstEdge] = (UInt16)(edge.second + 1);
        m_Polygons[(size_t)edge.second].neighbours[edge.secondEdge] = (UInt16)(edge.first + 1);
    }
}
