#pragma once
// The working copy of one tile's ground polygons that carving cuts: vertices relative to the tile
// centre, polygons of up to six vertices with the tile polygon each came from, and the re-linking
// of shared edges once the cutting is done.

#include <recastnavigation/DetourNavMesh.h>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"

struct CarvePolygon
{
    UInt16 neighbours[6]; // 0 = none, else polygon index + 1
    UInt16 vertices[6];
    SInt32 count;
    SInt32 carved; // 1 for polygons carving made
};

class CarveMesh
{
public:
    CarveMesh();

    // Every ground polygon and vertex of the tile (off-mesh connections stay out), relative to
    // centre; on the 0.01 grid when quantise is set. Without keepNeighbours no polygon has
    // neighbours yet; with it each keeps the tile's own (inner links and portals alike).
    void CopyTile(const dtMeshTile& tile, const Vector3f& centre, bool quantise, bool keepNeighbours = false);

    // Welds the vertices into the mesh (exact equality) and appends the polygon unless it, or its
    // welded form, is unusable.
    bool AddCarvedPolygon(const Vector3f* vertices, int count, int source, int carved);
    void RemovePolygon(int index);
    // Drops unusable polygons and links every edge two polygons share, both ways.
    void Finish();

    int GetPolygonCount() const { return (int)m_Polygons.size(); }
    const CarvePolygon& GetPolygon(int index) const { return m_Polygons[(size_t)index]; }
    int GetSource(int index) const { return m_Sources[(size_t)index]; }
    int GetVertexCount() const { return (int)m_Vertices.size(); }
    const Vector3f& GetVertex(int index) const { return m_Vertices[(size_t)index]; }
    // The polygon's vertices into out (at least six).
    int GatherVertices(int index, Vector3f* out) const;

private:
    int FindOrAddVertex(const Vector3f& vertex);

    dynamic_array<CarvePolygon> m_Polygons;
    dynamic_array<Vector3f> m_Vertices;
    dynamic_array<SInt32> m_Sources;
};
