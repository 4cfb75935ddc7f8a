/*
 * Finds which triangles share an edge by sorting instead of searching. Build records three edges
 * per triangle with the smaller vertex first, and LinkEdges sorts them so that equal edges become
 * neighbours. LinkTriangles then stores in both triangles a link to the other. The edge list
 * serves only during Build; afterwards the Find methods and OppositeVertex work on the triangle
 * records alone.
 */
#include "Runtime/Core/Math/TriangleAdjacency.h"

#include "Runtime/Core/Math/RadixSorter.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

TriangleAdjacency::TriangleAdjacency() : m_Triangles(kMemGeometry), m_Edges(kMemTempAlloc)
{
}

bool TriangleAdjacency::Build(uint32_t triangleCount, const uint32_t* indices32, const uint16_t* indices16)
{
    // AddTriangle writes at running counters, so a second Build must start them from zero. It also
    // means that the early returns leave no old data behind.
    Release();
    if (triangleCount == 0 || (indices16 == nullptr && indices32 == nullptr))
        return false;
    // Triangle numbers must fit the 30 bits of a link.
    if (triangleCount > kLinkTriangleMask)
        return false;
    m_TriangleCount = triangleCount;
    // Uninitialised storage is enough: AddTriangle fills every field of one triangle record and
    // three edge records per call.
    m_Triangles.resize_uninitialized(triangleCount);
    m_Edges.resize_uninitialized(size_t(triangleCount) * 3);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const size_t i = size_t(t) * 3;
        if (indices16)
            AddTriangle(indices16[i], indices16[i + 1], indices16[i + 2]);
        else
            AddTriangle(indices32[i], indices32[i + 1], indices32[i + 2]);
    }
    const bool ok = LinkEdges();
    m_Edges.clear();
    m_EdgeCount = 0;
    if (!ok)
        Release();
    return ok;
}

void TriangleAdjacency::Release()
{
    m_Triangles.clear();
    m_Edges.clear();
    m_TriangleCount = 0;
    m_AddedTriangles = 0;
    m_EdgeCount = 0;
}

void TriangleAdjacency::AddTriangle(uint32_t a, uint32_t b, uint32_t c)
{
    const uint32_t t = m_AddedTriangles++;
    AdjacencyTriangle& triangle = m_Triangles[t];
    triangle.vertices[0] = a;
    triangle.vertices[1] = b;
    triangle.vertices[2] = c;
    triangle.links[0] = triangle.links[1] = triangle.links[2] = kNoLink;
    // Ordering the ends makes an edge compare equal whichever way a triangle runs along it.
    // Triangle (7, 3, 5) records {3, 7}, {5, 7} and {3, 5}, in edge number order 0, 1, 2.
    m_Edges[m_EdgeCount++] = Edge{a < b ? a : b, a < b ? b : a, t};
    m_Edges[m_EdgeCount++] = Edge{a < c ? a : c, a < c ? c : a, t};
    m_Edges[m_EdgeCount++] = Edge{b < c ? b : c, b < c ? c : b, t};
}

bool TriangleAdjacency::LinkEdges()
{
    const uint32_t count = m_EdgeCount;
    dynamic_array<uint32_t> keys(kMemTempAlloc);
    keys.resize_uninitialized(count);
    RadixSorter sorter;
    const uint32_t* ranks = nullptr;
    // Three stable passes: the edges end up ordered by larger vertex, smaller vertex, triangle.
    for (int field = 0; field < 3; ++field)
    {
        // The least significant key goes first. The keys are refilled in the original edge order
        // for each pass, so the ranks index m_Edges directly.
        for (uint32_t i = 0; i < count; ++i)
            keys[i] = field == 0 ? m_Edges[i].triangle : field == 1 ? m_Edges[i].smaller : m_Edges[i].larger;
        ranks = sorter.Sort(keys.data(), count, true);
    }

    uint32_t i = 0;
    while (i < count)
    {
        const Edge& first = m_Edges[ranks[i]];
        uint32_t run = 1;
        while (i + run < count && m_Edges[ranks[i + run]].smaller == first.smaller &&
               m_Edges[ranks[i + run]].larger == first.larger)
            ++run;
        if (run > 2)
            return false;  // an edge shared by more than two triangles
        // A run of one is a border edge and keeps kNoLink. For (0, 1, 2) and (2, 1, 3) only {1, 2}
        // gives a run of two.
        if (run == 2 && !LinkTriangles(first.triangle, m_Edges[ranks[i + 1]].triangle, first))
            return false;
        i += run;
    }
    return true;
}

bool TriangleAdjacency::LinkTriangles(uint32_t t0, uint32_t t1, const Edge& edge)
{
    const uint8_t e0 = FindEdge(t0, edge.smaller, edge.larger);
    const uint8_t e1 = FindEdge(t1, edge.smaller, edge.larger);
    if (e0 == kNoEdge || e1 == kNoEdge)
        return false;
    // With triangle 0 = (0, 1, 2), triangle 1 = (2, 1, 3) and edge {1, 2}, e0 is 2 and e1 is 0.
    // Triangle 0 gets links[2] = 1, and triangle 1 gets links[0] = 2 << 30 = 0x80000000.
    m_Triangles[t0].links[e0] = t1 | (uint32_t(e1) << 30);
    m_Triangles[t1].links[e1] = t0 | (uint32_t(e0) << 30);
    return true;
}

uint8_t TriangleAdjacency::FindEdge(uint32_t t, uint32_t a, uint32_t b) const
{
    const uint32_t* v = m_Triangles[t].vertices;
    if ((v[0] == a && v[1] == b) || (v[0] == b && v[1] == a))
        return 0;
    if ((v[0] == a && v[2] == b) || (v[0] == b && v[2] == a))
        return 1;
    if ((v[1] == a && v[2] == b) || (v[1] == b && v[2] == a))
        return 2;
    return kNoEdge;
}

// Unlike FindEdge, this depends on direction: in (0, 1, 2), 2 to 0 is edge 1, while 0 to 2 gives
// kNoEdge.
uint8_t TriangleAdjacency::FindDirectedEdge(uint32_t t, uint32_t a, uint32_t b) const
{
    const uint32_t* v = m_Triangles[t].vertices;
    if (v[0] == a && v[1] == b)
        return 0;
    if (v[1] == a && v[2] == b)
        return 2;
    if (v[2] == a && v[0] == b)
        return 1;
    return kNoEdge;
}

// The 64-bit result keeps -1 apart from every 32-bit vertex index.
int64_t TriangleAdjacency::OppositeVertex(uint32_t t, uint32_t a, uint32_t b) const
{
    switch (FindEdge(t, a, b))
    {
        case 0: return m_Triangles[t].vertices[2];
        case 1: return m_Triangles[t].vertices[1];
        case 2: return m_Triangles[t].vertices[0];
        default: return -1;
    }
}
