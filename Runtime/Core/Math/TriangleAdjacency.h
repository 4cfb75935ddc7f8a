#pragma once
// Edge adjacency of an indexed triangle list, for the stripifier. Each triangle keeps one link
// per edge: the neighbour's index in the low 30 bits and the number of the shared edge inside
// the neighbour in the top 2 bits; all bits set means no neighbour. Edges of a triangle
// (P, Q, R): 0 = {P, Q}, 1 = {P, R}, 2 = {Q, R}; along the winding 0 runs P to Q, 2 Q to R and
// 1 R to P.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

struct AdjacencyTriangle
{
    uint32_t vertices[3];
    uint32_t links[3];
};
static_assert(sizeof(AdjacencyTriangle) == 24, "triangle records are 24 bytes");

class TriangleAdjacency
{
public:
    static constexpr uint32_t kNoLink = 0xFFFFFFFFu;
    static constexpr uint32_t kLinkTriangleMask = 0x3FFFFFFFu;
    static constexpr uint8_t kNoEdge = 255;

    TriangleAdjacency();

    // From the 16-bit indices when given, else from the 32-bit ones. False, with nothing kept,
    // when an edge is shared by more than two triangles or a link cannot be placed.
    bool Build(uint32_t triangleCount, const uint32_t* indices32, const uint16_t* indices16);
    void Release();

    uint32_t GetTriangleCount() const { return m_TriangleCount; }
    const AdjacencyTriangle& GetTriangle(uint32_t t) const { return m_Triangles[t]; }

    // Edge number of {a, b} in triangle t, kNoEdge when t has no such edge.
    uint8_t FindEdge(uint32_t t, uint32_t a, uint32_t b) const;
    // Edge number of the edge running from a to b along t's winding, kNoEdge when none.
    uint8_t FindDirectedEdge(uint32_t t, uint32_t a, uint32_t b) const;
    // The vertex of t not on edge {a, b}; -1 when t has no such edge.
    int64_t OppositeVertex(uint32_t t, uint32_t a, uint32_t b) const;

private:
    struct Edge
    {
        uint32_t smaller;
        uint32_t larger;
        uint32_t triangle;
    };
    static_assert(sizeof(Edge) == 12, "edge records are 12 bytes");

    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    bool LinkEdges();
    bool LinkTriangles(uint32_t t0, uint32_t t1, const Edge& edge);

    uint32_t m_TriangleCount = 0;
    uint32_t m_AddedTriangles = 0;
    dynamic_array<AdjacencyTriangle> m_Triangles;
    dynamic_array<Edge> m_Edges;
    uint32_t m_EdgeCount = 0;
};
