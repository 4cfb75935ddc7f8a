#pragma once
// Bakes navigation tiles from triangle geometry with Recast and writes them into the MSET
// container the navigation-mesh asset loads. The engine never bakes; the bundle tool and the
// tests do, so this library stands beside the navigation library rather than inside it.

#include <vector>

#include <recastnavigation/DetourNavMesh.h>

#include "Runtime/Core/BaseTypes.h"

struct NavMeshBakeInput
{
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle
    std::vector<UInt8> areas;     // engine area (0-15) per triangle; empty means area 0 everywhere

    // Off-mesh connections: a link from start to end (both ways when bidirectional), whose ends
    // snap to the mesh within radius; each goes into the tile its start lies in.
    struct OffMeshConnection
    {
        float start[3];
        float end[3];
        float radius = 0.5f;
        bool bidirectional = true;
        UInt8 area = 2;
    };
    std::vector<OffMeshConnection> offMeshConnections;

    // Appends an axis-aligned box (every face) of the given area.
    void AddBox(const float* minimum, const float* maximum, UInt8 area = 0);
    // Appends a quad a-b-c-d; going from a towards +x (b) and then +z (c) it faces up.
    void AddQuad(const float* a, const float* b, const float* c, const float* d, UInt8 area = 0);
};

struct NavMeshBakeSettings
{
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float agentHeight = 2.0f;
    float agentRadius = 0.5f;
    float agentClimb = 0.4f;
    float maxSlope = 45.0f;
    // Cells per tile side; 0 bakes one tile over everything.
    int tileSize = 0;
};

struct BakedTile
{
    int x = 0;
    int y = 0;
    std::vector<UInt8> data;  // Detour tile data
};

struct BakedNavMesh
{
    dtNavMeshParams params{};
    std::vector<BakedTile> tiles;
};

// False when Recast fails or nothing is walkable.
bool BakeNavMesh(const NavMeshBakeInput& input, const NavMeshBakeSettings& settings, BakedNavMesh& out);

// A Detour mesh made directly from the baked tiles (their data copied, freed with the mesh); the
// tiles land in slots in bake order. Null on failure. Free with dtFreeNavMesh.
dtNavMesh* CreateStockNavMesh(const BakedNavMesh& baked);

// The MSET bytes of the baked tiles: one record per tile slot of the stock mesh, each with the
// reference its tile has there.
std::vector<UInt8> WriteMeshSet(const BakedNavMesh& baked);
