#pragma once
// A loaded Detour navigation mesh with the change counter that paths record: it starts at 1,
// goes up whenever tiles or connection costs change, and skips 0 when it wraps, so that 0 can
// mean "never built". Made and freed on the Navigation label.
//
// It also carries what this Detour lacks for off-mesh links:
//   - dynamic connections, kept per tile and written into the tile that holds their start (the
//     tile is rewritten through the carving tile writer, the connections after its own ones);
//     a connection's handle is its off-mesh polygon's reference, which stays put while other
//     connections of the tile come and go (a removed one leaves a switched-off placeholder);
//   - cost overrides: the query filter's costs are per area, so a connection with an override
//     moves to one of the areas 32-63, which no layer uses, keeping its layer's flag; the crowd
//     gives those areas the overrides' costs.

#include <vector>

#include <recastnavigation/DetourNavMesh.h>

#include "Runtime/Core/BaseTypes.h"

class dtNavMeshQuery;

class DetourMesh : public dtNavMesh
{
public:
    DetourMesh() = default;
    DetourMesh(const DetourMesh&) = delete;
    DetourMesh& operator=(const DetourMesh&) = delete;

    UInt32 GetChangeCounter() const { return m_ChangeCounter; }
    void IncrementChangeCounter()
    {
        ++m_ChangeCounter;
        if (m_ChangeCounter == 0)
            m_ChangeCounter = 1;
    }
    void SetChangeCounterForTesting(UInt32 value) { m_ChangeCounter = value; }

    // Null when the heap refuses.
    static DetourMesh* Create();
    static void Destroy(DetourMesh* mesh);

    // The number of tile slots that hold a tile.
    int CountLoadedTiles() const;

    static constexpr int kFirstOverrideArea = 32;
    static constexpr int kOverrideSlots = 32;

    struct DynamicConnection
    {
        float start[3];
        float end[3];
        float radius;
        UInt8 layer;
        bool bidirectional;
        bool used;
        UInt32 userId;
    };

    ~DetourMesh();

    // An off-mesh connection polygon of a tile's own (baked) connections.
    bool IsBakedConnection(dtPolyRef ref) const;
    // Index of the baked connection within its tile, -1 when the reference names none.
    int GetBakedConnectionIndex(dtPolyRef ref) const;
    // The user value of an off-mesh connection polygon (0 for none).
    UInt32 GetConnectionUserId(dtPolyRef ref) const;
    bool SetConnectionUserId(dtPolyRef ref, UInt32 userId);

    // Snaps the start to the nearest polygon of the tile containing it and the end to that tile
    // or the neighbour in its direction, within the tile's walkable radius (x-z) and climb (y);
    // 0 when either end finds none. The layer must be below 16 (its flag is 1 << layer).
    dtPolyRef AddDynamicConnection(const float* start, const float* end, UInt32 userId, bool bidirectional,
                                   UInt8 layer);
    bool RemoveDynamicConnection(dtPolyRef ref);
    // Null when the mesh no longer knows the connection.
    const DynamicConnection* FindDynamicConnection(dtPolyRef ref) const;
    // Takes every dynamic connection out (the tiles still holding some are rewritten without).
    void ClearDynamicConnections();

    // A negative cost gives the connection back its layer's cost. Fails for a reference that
    // names no off-mesh connection.
    dtStatus SetConnectionCost(dtPolyRef ref, float cost);
    // Baked connections only: flags 1 << layer when active, 0 when not.
    dtStatus SetConnectionActive(dtPolyRef ref, bool active);
    // The cost of area 32 + slot (1 when no override holds it).
    float GetOverrideAreaCost(int area) const;
    // The layer a connection polygon belongs to, also while it sits in an override area.
    int GetConnectionLayer(dtPolyRef ref) const;
    // After tile slot s was put back from the baked data (and carved): its baked connections get
    // again the owner, switch and cost their links gave them.
    void ReapplyBakedState(int tileIndex);

private:
    struct TileConnections
    {
        dtTileRef writtenRef = 0;
        int baked = 0;
        std::vector<DynamicConnection> entries;
    };
    // What links made of a baked connection, by tile slot and connection index.
    struct BakedState
    {
        int tile;
        int connection;
        UInt32 userId;
        bool switched;
        bool active;
        float cost; // negative: the layer's
    };
    BakedState* BakedStateOf(dtPolyRef ref);

    struct CostOverride
    {
        bool used = false;
        dtPolyRef ref = 0;
        float cost = 1.0f;
        UInt8 layer = 0;
    };

    const dtMeshTile* TileOf(dtPolyRef ref, const dtPoly** poly, int* tileIndex) const;
    TileConnections* ConnectionsOf(int tileIndex, const dtMeshTile& tile);
    bool RewriteTile(int tileIndex);
    int FindOverride(dtPolyRef ref) const;
    dtNavMeshQuery* Query();

    UInt32 m_ChangeCounter = 1;
    std::vector<TileConnections> m_Connections;
    std::vector<BakedState> m_BakedStates;
    CostOverride m_Overrides[kOverrideSlots];
    bool m_WarnedOverrides = false;
    dtNavMeshQuery* m_Query = nullptr;
};
