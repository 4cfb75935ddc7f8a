// The off-mesh connection services of DetourMesh: dynamic connections written into their start
// tile, baked connections switched on and off, and cost overrides through the areas 32-63.

#include "Runtime/Navigation/DetourMesh.h"

#include <cmath>

#include <recastnavigation/DetourNavMeshQuery.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Navigation/Carving/CarveMesh.h"
#include "Runtime/Navigation/Carving/CarvedTileWriter.h"
#include "Runtime/Navigation/NavigationAllocator.h"

namespace
{
// Layers 16 and up have no flag bit in Detour's 16-bit polygon flags.
constexpr int kFlagLayers = 16;

// Layer 2 gives 4 and layer 15 gives 0x8000; 16 or -1 gives 0, which no Detour filter lets
// through.
UInt16 FlagsForLayer(int layer)
{
    return (layer >= 0 && layer < kFlagLayers) ? (UInt16)(1u << layer) : (UInt16)0;
}

// Tile steps of Detour's eight neighbour directions.
constexpr int kSideSteps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
} // namespace

// Resolves a reference to its tile, or null for 0 and for references whose tile or polygon is
// gone. The outputs are optional and are written only on success.
const dtMeshTile* DetourMesh::TileOf(dtPolyRef ref, const dtPoly** poly, int* tileIndex) const
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* found = nullptr;
    if (!ref || dtStatusFailed(getTileAndPolyByRef(ref, &tile, &found)))
        return nullptr;
    if (poly)
        *poly = found;
    if (tileIndex)
        *tileIndex = (int)decodePolyIdTile(ref);
    return tile;
}

// Gives the list of dynamic connections for a tile slot and starts it afresh when the slot holds
// another tile than the one last written. The tile must have a header.
DetourMesh::TileConnections* DetourMesh::ConnectionsOf(int tileIndex, const dtMeshTile& tile)
{
    if ((int)m_Connections.size() < getMaxTiles())
        m_Connections.resize((size_t)getMaxTiles());
    TileConnections& list = m_Connections[(size_t)tileIndex];
    // A tile put back or carved since it was last written holds only its own connections.
    const dtTileRef ref = getTileRef(&tile);
    if (list.writtenRef != ref)
    {
        list.writtenRef = ref;
        // With a tile not written by RewriteTile, all its off-mesh connections are its own, so the
        // count marks where the dynamic ones will begin.
        list.baked = tile.header->offMeshConCount;
        list.entries.clear();
    }
    return &list;
}

bool DetourMesh::IsBakedConnection(dtPolyRef ref) const
{
    return GetBakedConnectionIndex(ref) >= 0;
}

// Off-mesh polygons follow the ground polygons from offMeshBase on, baked ones first. With a base
// of 10 and 3 baked out of 5 connections, polygon 12 gives index 2, while polygon 13 is dynamic
// and gives -1.
int DetourMesh::GetBakedConnectionIndex(dtPolyRef ref) const
{
    const dtPoly* poly = nullptr;
    int tileIndex = 0;
    const dtMeshTile* tile = TileOf(ref, &poly, &tileIndex);
    if (!tile || poly->getType() != DT_POLYTYPE_OFFMESH_CONNECTION)
        return -1;
    const int index = (int)decodePolyIdPoly(ref) - tile->header->offMeshBase;
    int baked = tile->header->offMeshConCount;
    // The header's count includes dynamic connections once the tile was rewritten, so the
    // remembered count is used as long as the list still matches the tile.
    if (tileIndex < (int)m_Connections.size() && m_Connections[(size_t)tileIndex].writtenRef == getTileRef(tile))
        baked = m_Connections[(size_t)tileIndex].baked;
    return (index >= 0 && index < baked) ? index : -1;
}

UInt32 DetourMesh::GetConnectionUserId(dtPolyRef ref) const
{
    const dtPoly* poly = nullptr;
    const dtMeshTile* tile = TileOf(ref, &poly, nullptr);
    if (!tile || poly->getType() != DT_POLYTYPE_OFFMESH_CONNECTION)
        return 0;
    const int index = (int)decodePolyIdPoly(ref) - tile->header->offMeshBase;
    // Checks against the full count, so dynamic connections are answered too.
    return (index >= 0 && index < tile->header->offMeshConCount) ? tile->offMeshCons[index].userId : 0;
}

bool DetourMesh::SetConnectionUserId(dtPolyRef ref, UInt32 userId)
{
    const int index = GetBakedConnectionIndex(ref);
    if (index < 0)
        return false;
    const dtMeshTile* tile = TileOf(ref, nullptr, nullptr);
    tile->offMeshCons[index].userId = userId;
    // Recorded besides the tile's copy, so that ReapplyBakedState can write it again after the
    // tile's data was replaced. The state cannot be null here, since the index was checked above.
    BakedStateOf(ref)->userId = userId;
    return true;
}

// Finds the record of a baked connection or adds one that changes nothing: no user, not switched,
// cost -1. Records are keyed by tile slot and index instead of the reference, so they outlive a
// change of the tile's salt. The pointer holds only until the next record is added.
DetourMesh::BakedState* DetourMesh::BakedStateOf(dtPolyRef ref)
{
    const int index = GetBakedConnectionIndex(ref);
    if (index < 0)
        return nullptr;
    const int tile = (int)decodePolyIdTile(ref);
    for (BakedState& state : m_BakedStates)
        if (state.tile == tile && state.connection == index)
            return &state;
    m_BakedStates.push_back(BakedState{tile, index, 0, false, true, -1.0f});
    return &m_BakedStates.back();
}

void DetourMesh::ReapplyBakedState(int tileIndex)
{
    // Detour has a private non-const getTile, which a call on a non-const mesh would pick; the
    // const reference selects the public one.
    const dtNavMesh& self = *this;
    const dtMeshTile* tile = self.getTile(tileIndex);
    if (!tile || !tile->header)
        return;
    // Copies: the setters below look the states up again.
    const std::vector<BakedState> states = m_BakedStates;
    for (const BakedState& state : states)
    {
        if (state.tile != tileIndex || state.connection >= tile->header->offMeshConCount)
            continue;
        // Built from the tile's present salt, because references from before the tile was replaced
        // may no longer resolve.
        const dtPolyRef ref =
            encodePolyId(tile->salt, (unsigned int)tileIndex, (unsigned int)(tile->header->offMeshBase + state.connection));
        if (state.userId)
            tile->offMeshCons[state.connection].userId = state.userId;
        if (state.cost >= 0)
            SetConnectionCost(ref, state.cost);
        if (state.switched)
            SetConnectionActive(ref, state.active);
    }
}

// Checks both ends against the mesh, stores the connection in the tile's list and rewrites the
// tile with it. The returned handle is the reference of the new off-mesh polygon; 0 means the
// connection was not added.
dtPolyRef DetourMesh::AddDynamicConnection(const float* start, const float* end, UInt32 userId, bool bidirectional,
                                           UInt8 layer)
{
    if (layer >= kFlagLayers)
        return 0;
    int tx = 0, ty = 0;
    calcTileLoc(start, &tx, &ty);
    const dtNavMesh& self = *this;
    const dtMeshTile* tile = self.getTileAt(tx, ty, 0);
    dtNavMeshQuery* query = Query();
    if (!tile || !tile->header || !query)
        return 0;
    const dtMeshHeader& header = *tile->header;
    const float r = header.walkableRadius;
    const float extents[3] = {r, header.walkableClimb, r};
    dtQueryFilter any;
    // Accepts polygons with at least one flag set; one whose flags are 0 is still passed over.
    any.setIncludeFlags(0xFFFF);
    dtPolyRef startRef = 0, endRef = 0;
    float startPoint[3], endPoint[3];
    query->findNearestPoly(start, extents, &any, &startRef, startPoint);
    query->findNearestPoly(end, extents, &any, &endRef, endPoint);
    if (!startRef || !endRef)
        return 0;
    const dtMeshTile* startTile = TileOf(startRef, nullptr, nullptr);
    const dtMeshTile* endTile = TileOf(endRef, nullptr, nullptr);
    // The search box can reach over the tile's border, so the nearest polygon may belong to a
    // neighbour; such a start is refused.
    if (startTile != tile)
        return 0;
    if (endTile != tile)
    {
        // An end in another tile must lie in the neighbour its direction points to. From tile
        // (4,2), side 3 steps by (-1,1), so only a polygon in tile (3,3) is accepted.
        const UInt8 side = ClassifyOffMeshEnd(end, header.bmin, header.bmax);
        if (side == 0xFF || endTile->header->x != tx + kSideSteps[side][0] || endTile->header->y != ty + kSideSteps[side][1])
            return 0;
    }
    auto flatDistanceSquared = [](const float* a, const float* b) {
        return (a[0] - b[0]) * (a[0] - b[0]) + (a[2] - b[2]) * (a[2] - b[2]);
    };
    // The box reaches further at its corners than the radius. With r = 0.5, a point off by 0.4 in
    // x and z fits the box, but 0.32 is more than 0.25 and it is refused.
    if (flatDistanceSquared(start, startPoint) > r * r || flatDistanceSquared(end, endPoint) > r * r)
        return 0;

    const int tileIndex = (int)decodePolyIdTile(startRef);
    TileConnections& list = *ConnectionsOf(tileIndex, *tile);
    // Holds the points as the caller gave them; the snapped ones serve only for the checks above.
    DynamicConnection connection{};
    for (int k = 0; k < 3; ++k)
    {
        connection.start[k] = start[k];
        connection.end[k] = end[k];
    }
    connection.radius = r;
    connection.layer = layer;
    connection.bidirectional = bidirectional;
    connection.used = true;
    connection.userId = userId;
    // Takes the first free position before growing the list, so a placeholder left by a removal is
    // filled again. The new connection then has the same reference the removed one had.
    size_t position = 0;
    while (position < list.entries.size() && list.entries[position].used)
        ++position;
    if (position == list.entries.size())
        list.entries.push_back(connection);
    else
        list.entries[position] = connection;
    if (!RewriteTile(tileIndex))
    {
        list.entries[position].used = false;
        return 0;
    }
    // The rewrite replaced the tile's data, so the header read at the start must not be used any
    // more. With a base of 10, 3 baked connections and position 1, the handle names polygon 14.
    const dtMeshTile* written = self.getTile(tileIndex);
    IncrementChangeCounter();
    return encodePolyId(written->salt, (unsigned int)tileIndex,
                        (unsigned int)(written->header->offMeshBase + list.baked + (int)position));
}

// Turns the polygon index into a list position: polygon 14 with a base of 10 and 3 baked
// connections is entry 1. Placeholders and lists that belong to an earlier tile give null. The
// pointer holds only until the tile's list changes.
const DetourMesh::DynamicConnection* DetourMesh::FindDynamicConnection(dtPolyRef ref) const
{
    const dtPoly* poly = nullptr;
    int tileIndex = 0;
    const dtMeshTile* tile = TileOf(ref, &poly, &tileIndex);
    if (!tile || poly->getType() != DT_POLYTYPE_OFFMESH_CONNECTION || tileIndex >= (int)m_Connections.size())
        return nullptr;
    const TileConnections& list = m_Connections[(size_t)tileIndex];
    if (list.writtenRef != getTileRef(tile))
        return nullptr;
    const int index = (int)decodePolyIdPoly(ref) - tile->header->offMeshBase - list.baked;
    if (index < 0 || index >= (int)list.entries.size() || !list.entries[(size_t)index].used)
        return nullptr;
    return &list.entries[(size_t)index];
}

bool DetourMesh::RemoveDynamicConnection(dtPolyRef ref)
{
    if (!FindDynamicConnection(ref))
        return false;
    // The override has to go with the connection: a later one in the same position gets the same
    // reference and would take over its area and cost.
    const int slot = FindOverride(ref);
    if (slot >= 0)
        m_Overrides[slot] = CostOverride();
    const int tileIndex = (int)decodePolyIdTile(ref);
    const dtNavMesh& self = *this;
    const dtMeshTile* tile = self.getTile(tileIndex);
    TileConnections& list = m_Connections[(size_t)tileIndex];
    const int index = (int)decodePolyIdPoly(ref) - tile->header->offMeshBase - list.baked;
    list.entries[(size_t)index].used = false;
    // Only unused entries at the end can go, as dropping one in the middle would shift the
    // references after it. With A, B and C, removing B leaves a placeholder; removing C then drops
    // both and leaves A.
    while (!list.entries.empty() && !list.entries.back().used)
        list.entries.pop_back();
    RewriteTile(tileIndex);
    IncrementChangeCounter();
    return true;
}

void DetourMesh::ClearDynamicConnections()
{
    const dtNavMesh& self = *this;
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        TileConnections& list = m_Connections[i];
        const dtMeshTile* tile = self.getTile((int)i);
        // Checked before the list is cleared: a tile that was replaced since, or holds no entries,
        // has nothing to take out and is not rewritten.
        const bool stillWritten = tile && tile->header && list.writtenRef == getTileRef(tile) && !list.entries.empty();
        list.entries.clear();
        if (stillWritten)
            RewriteTile((int)i);
    }
    // Overrides of baked connections stay, since those connections are still in the mesh.
    for (CostOverride& entry : m_Overrides)
        if (entry.used && !IsBakedConnection(entry.ref))
            entry = CostOverride();
}

// Builds new tile data from the tile's polygons, its baked connections and the entries in the
// list, then swaps it in under the same reference. The list must exist already, and the baked
// count in it must be right, since it sets where the entries start.
bool DetourMesh::RewriteTile(int tileIndex)
{
    const dtNavMesh& self = *this;
    const dtMeshTile* tile = self.getTile(tileIndex);
    if (!tile || !tile->header)
        return false;
    TileConnections& list = m_Connections[(size_t)tileIndex];
    CarveMesh copy;
    copy.CopyTile(*tile, Vector3f(0, 0, 0), false, true);
    // Tested before the old tile is touched, so a tile with too many polygons stays as it was.
    // Placeholders count as well, because each takes up a polygon.
    if (copy.GetPolygonCount() + list.baked + (int)list.entries.size() > MaxPolygonsPerTile(*this))
        return false;
    std::vector<ExtraOffMeshConnection> extra;
    extra.reserve(list.entries.size());
    const dtTileRef ref = getTileRef(tile);
    for (size_t j = 0; j < list.entries.size(); ++j)
    {
        const DynamicConnection& entry = list.entries[j];
        ExtraOffMeshConnection connection{};
        for (int k = 0; k < 3; ++k)
        {
            connection.start[k] = entry.start[k];
            connection.end[k] = entry.end[k];
        }
        connection.radius = entry.radius;
        connection.bidirectional = entry.bidirectional;
        connection.userId = entry.userId;
        connection.area = entry.layer;
        // A placeholder keeps the later connections' references; with no flags nothing uses it.
        connection.flags = entry.used ? FlagsForLayer(entry.layer) : 0;
        if (entry.used)
        {
            // The reference the entry will have after the swap, put together as in
            // AddDynamicConnection. An entry that holds override slot 5 is written with area 37
            // instead of its layer, so its cost survives the rewrite.
            const dtPolyRef own =
                encodePolyId(tile->salt, (unsigned int)tileIndex,
                             (unsigned int)(copy.GetPolygonCount() + list.baked + (int)j));
            const int slot = FindOverride(own);
            if (slot >= 0)
                connection.area = (UInt8)(kFirstOverrideArea + slot);
        }
        extra.push_back(connection);
    }
    int size = 0;
    UInt8* data = BuildCarvedTileData(copy, *tile, Vector3f(0, 0, 0), list.baked, extra.data(), (int)extra.size(), size);
    if (!data)
        return false;
    // The new data is complete before the old tile goes. Handing the old reference to addTile
    // restores the same slot and salt, which keeps the handles of the tile's other connections
    // valid.
    removeTile(ref, nullptr, nullptr);
    if (dtStatusFailed(addTile(data, size, DT_TILE_FREE_DATA, ref, nullptr)))
    {
        // The mesh takes over the data only when addTile succeeds, so it is freed here. A
        // writtenRef of 0 matches no tile, which makes ConnectionsOf start a new list.
        NavigationFree(data);
        list.writtenRef = 0;
        return false;
    }
    list.writtenRef = ref;
    return true;
}

int DetourMesh::FindOverride(dtPolyRef ref) const
{
    for (int i = 0; i < kOverrideSlots; ++i)
        if (m_Overrides[i].used && m_Overrides[i].ref == ref)
            return i;
    return -1;
}

// Asks the override first, because the polygon's area is then 32 or more and no longer tells the
// layer. Gives -1 for a reference the mesh does not know.
int DetourMesh::GetConnectionLayer(dtPolyRef ref) const
{
    const int slot = FindOverride(ref);
    if (slot >= 0)
        return m_Overrides[slot].layer;
    const dtPoly* poly = nullptr;
    return TileOf(ref, &poly, nullptr) ? poly->getArea() : -1;
}

// Free slots and areas outside the override range cost 1, so the crowd can ask for each area from
// 32 up.
float DetourMesh::GetOverrideAreaCost(int area) const
{
    const int slot = area - kFirstOverrideArea;
    return (slot >= 0 && slot < kOverrideSlots && m_Overrides[slot].used) ? m_Overrides[slot].cost : 1.0f;
}

// Moves a connection into an area of its own to give it a cost, or back to its layer's area when
// the cost is negative. Baked connections also have the cost recorded for ReapplyBakedState; a
// dynamic one has it only in its override slot.
dtStatus DetourMesh::SetConnectionCost(dtPolyRef ref, float cost)
{
    const dtPoly* poly = nullptr;
    if (!TileOf(ref, &poly, nullptr) || poly->getType() != DT_POLYTYPE_OFFMESH_CONNECTION ||
        (!IsBakedConnection(ref) && !FindDynamicConnection(ref)))
        return DT_FAILURE | DT_INVALID_PARAM;
    int slot = FindOverride(ref);
    // Slots whose polygon left the mesh (its tile put back or rewritten) are free again.
    for (int i = 0; i < kOverrideSlots; ++i)
    {
        CostOverride& entry = m_Overrides[i];
        unsigned char area = 0;
        // A slot is in use only while its polygon sits in the matching area: slot 3 needs a
        // polygon with area 35.
        if (entry.used && (dtStatusFailed(getPolyArea(entry.ref, &area)) || area != kFirstOverrideArea + i))
            entry = CostOverride();
    }
    // Looked up after the sweep, which may have freed this connection's own slot.
    slot = FindOverride(ref);
    // Recorded even when no slot is free, so a later ReapplyBakedState tries again.
    if (BakedState* state = BakedStateOf(ref))
        state->cost = cost >= 0 ? cost : -1.0f;
    // Written as a negation so that NaN also ends here and removes the override. A cost of 0
    // counts as an override.
    if (!(cost >= 0))
    {
        if (slot >= 0)
        {
            setPolyArea(ref, m_Overrides[slot].layer);
            m_Overrides[slot] = CostOverride();
        }
    }
    else
    {
        if (slot < 0)
        {
            for (int i = 0; i < kOverrideSlots && slot < 0; ++i)
                if (!m_Overrides[i].used)
                    slot = i;
            if (slot >= 0)
            {
                m_Overrides[slot].used = true;
                m_Overrides[slot].ref = ref;
                // Must be read before setPolyArea, which replaces the layer in the polygon with
                // the override area.
                m_Overrides[slot].layer = poly->getArea();
                setPolyArea(ref, (unsigned char)(kFirstOverrideArea + slot));
            }
            else if (!m_WarnedOverrides)
            {
                m_WarnedOverrides = true;
                WarningString("More than 32 off-mesh connections have a cost override; the later ones keep their "
                              "layer's cost");
            }
        }
        if (slot >= 0)
            m_Overrides[slot].cost = cost;
    }
    // Tells the crowd to rebuild its filters, which hold copies of the override costs.
    IncrementChangeCounter();
    return DT_SUCCESS;
}

// Switches a connection through its flags alone, so its area and any cost override stay as they
// are. A dynamic connection has no baked state and is refused.
dtStatus DetourMesh::SetConnectionActive(dtPolyRef ref, bool active)
{
    BakedState* state = BakedStateOf(ref);
    if (!state)
        return DT_FAILURE | DT_INVALID_PARAM;
    state->switched = true;
    state->active = active;
    // Taken from GetConnectionLayer because the area alone misleads under an override: a
    // connection of layer 2 in area 37 still gets flag 4.
    const int layer = GetConnectionLayer(ref);
    // The layer's flag; none for the override areas' range and beyond the 16 flag bits.
    const UInt16 flags = (active && layer < kFirstOverrideArea) ? FlagsForLayer(layer) : 0;
    setPolyFlags(ref, flags);
    IncrementChangeCounter();
    return DT_SUCCESS;
}
