/*
 * Bakes triangle geometry into Detour tiles and packs them into a mesh set. BakeNavMesh lays a
 * grid of tiles over the bounds of the geometry and runs the whole Recast chain once per tile,
 * skipping tiles that yield nothing. The baked tiles own plain copies of their data, so
 * CreateStockNavMesh can build a mesh from them repeatedly. WriteMeshSet builds such a mesh for a
 * moment, because tile references come from a mesh and not from the baked data.
 */
#include "Runtime/Navigation/Bake/NavMeshBaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "Runtime/Navigation/MeshSet.h"

namespace
{
// Recast's area 0 means "not walkable", so engine area a is carried as a + 1 through Recast.
constexpr int kRecastAreaOffset = 1;

// Owns the intermediate Recast results, so each early return in BakeTile frees whatever was built
// so far. Members still null are fine, as Recast's free functions accept null.
struct RecastParts
{
    rcHeightfield* heightfield = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polyMesh = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastParts()
    {
        rcFreeHeightField(heightfield);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polyMesh);
        rcFreePolyMeshDetail(detail);
    }
};

// Covers every vertex, including those no triangle uses. The vertex list must not be empty, since
// Recast starts from the first vertex.
void Bounds(const NavMeshBakeInput& input, float* minimum, float* maximum)
{
    rcCalcBounds(input.vertices.data(), (int)input.vertices.size() / 3, minimum, maximum);
}

// Bakes the tile at grid position tx, ty. False means either that a step failed or that the tile
// has no walkable surface; the two are not told apart. The output is written at the very end, so
// it stays untouched on false.
bool BakeTile(const NavMeshBakeInput& input, const NavMeshBakeSettings& s, const float* meshMin, const float* meshMax,
              int tileSize, int tx, int ty, BakedTile& out)
{
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so rounding to cells doesn't make the
    // agent smaller or more able than asked. A radius of 0.5 with cells of 0.2 is 2.5 cells and
    // becomes 3.
    cfg.walkableHeight = (int)std::ceil(s.agentHeight / s.cellHeight);
    cfg.walkableClimb = (int)std::floor(s.agentClimb / s.cellHeight);
    cfg.walkableRadius = (int)std::ceil(s.agentRadius / s.cellSize);
    cfg.maxEdgeLen = (int)(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region limits are in cells: islands under 64 cells are dropped, which is 0.64 square units
    // with cells of 0.1, and regions under 400 cells are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = 6.0f * s.cellSize;
    cfg.detailSampleMaxError = 1.0f * s.cellHeight;
    cfg.tileSize = tileSize;
    // The grid reaches past the tile on every side, so erosion and regions near the edge see the
    // neighbour's geometry and adjoining tiles match. A radius of 3 cells gives a border of 6, and
    // a 50-cell tile is then built on 62 x 62 cells.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = tileSize + cfg.borderSize * 2;
    cfg.height = tileSize + cfg.borderSize * 2;
    const float tileWorld = tileSize * s.cellSize;
    // With 50 cells of 0.2 a tile is 10 units wide. Tile 1 covers 10 to 20 from the mesh minimum,
    // and a border of 6 cells widens that to 8.8 to 21.2. Height is not tiled, so y takes the full
    // range.
    cfg.bmin[0] = meshMin[0] + tx * tileWorld - cfg.borderSize * s.cellSize;
    cfg.bmin[1] = meshMin[1];
    cfg.bmin[2] = meshMin[2] + ty * tileWorld - cfg.borderSize * s.cellSize;
    cfg.bmax[0] = meshMin[0] + (tx + 1) * tileWorld + cfg.borderSize * s.cellSize;
    cfg.bmax[1] = meshMax[1];
    cfg.bmax[2] = meshMin[2] + (ty + 1) * tileWorld + cfg.borderSize * s.cellSize;

    rcContext context(false);
    RecastParts parts;
    const int vertexCount = (int)input.vertices.size() / 3;
    const int triangleCount = (int)input.triangles.size() / 3;
    parts.heightfield = rcAllocHeightfield();
    if (!parts.heightfield ||
        !rcCreateHeightfield(&context, *parts.heightfield, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    // Zero is Recast's null area. The marking call changes just the triangles within the slope
    // limit, so steep ones remain unwalkable.
    std::vector<unsigned char> areas((size_t)triangleCount, 0);
    rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, input.vertices.data(), vertexCount,
                            input.triangles.data(), triangleCount, areas.data());
    for (int t = 0; t < triangleCount; ++t)
    {
        // Swaps Recast's walkable mark for the engine area plus one: area 0 becomes 1 and area 3
        // becomes 4. Null triangles are skipped, or steep faces would turn walkable here.
        if (areas[t] != RC_NULL_AREA)
            areas[t] = (unsigned char)((input.areas.empty() ? 0 : input.areas[t]) + kRecastAreaOffset);
    }
    // Every tile is given all triangles; Recast clips them to the bounds of the heightfield.
    if (!rcRasterizeTriangles(&context, input.vertices.data(), vertexCount, input.triangles.data(), areas.data(),
                              triangleCount, *parts.heightfield, cfg.walkableClimb))
        return false;
    // This filter makes spans walkable again and the next two take walkability away, so it has to
    // run first or it could restore spans they had removed.
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *parts.heightfield);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *parts.heightfield);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *parts.heightfield);
    parts.compact = rcAllocCompactHeightfield();
    if (!parts.compact ||
        !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *parts.heightfield, *parts.compact))
        return false;
    // Erosion comes first, so the regions cover ground where the agent's centre fits. The region
    // step needs the distance field built just before it.
    if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *parts.compact) ||
        !rcBuildDistanceField(&context, *parts.compact) ||
        !rcBuildRegions(&context, *parts.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return false;
    parts.contours = rcAllocContourSet();
    if (!parts.contours ||
        !rcBuildContours(&context, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.contours))
        return false;
    // A tile without walkable ground ends here, which is a normal outcome for gaps in the
    // geometry.
    if (parts.contours->nconts == 0)
        return false;
    parts.polyMesh = rcAllocPolyMesh();
    if (!parts.polyMesh || !rcBuildPolyMesh(&context, *parts.contours, cfg.maxVertsPerPoly, *parts.polyMesh))
        return false;
    parts.detail = rcAllocPolyMeshDetail();
    if (!parts.detail || !rcBuildPolyMeshDetail(&context, *parts.polyMesh, *parts.compact, cfg.detailSampleDist,
                                                cfg.detailSampleMaxError, *parts.detail))
        return false;
    rcPolyMesh& mesh = *parts.polyMesh;
    if (mesh.npolys == 0)
        return false;
    for (int p = 0; p < mesh.npolys; ++p)
    {
        // Undoes the offset and gives each area its own flag bit, for queries that filter by area.
        // A polygon carried as 4 becomes area 3 with flag 8. The flags have 16 bits, which fits
        // areas 0 to 15.
        const int area = mesh.areas[p] - kRecastAreaOffset;
        mesh.areas[p] = (unsigned char)area;
        mesh.flags[p] = (unsigned short)(1u << area);
    }

    dtNavMeshCreateParams params{};
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.detailMeshes = parts.detail->meshes;
    params.detailVerts = parts.detail->verts;
    params.detailVertsCount = parts.detail->nverts;
    params.detailTris = parts.detail->tris;
    params.detailTriCount = parts.detail->ntris;
    // Detour wants the agent's size in world units here, so the settings are passed and not the
    // cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tx;
    params.tileY = ty;
    // The bounds come from the polygon mesh because Recast has already taken the border off them;
    // those in cfg would shift the tile by the border width.
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // Detour keeps the connections whose start lies in the tile; the rest it drops.
    std::vector<float> linkVerts, linkRadii;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned char> linkAreas, linkDirections;
    std::vector<unsigned int> linkIds;
    for (const NavMeshBakeInput::OffMeshConnection& link : input.offMeshConnections)
    {
        linkVerts.insert(linkVerts.end(), link.start, link.start + 3);
        linkVerts.insert(linkVerts.end(), link.end, link.end + 3);
        linkRadii.push_back(link.radius);
        // The mask keeps the shift within the 16 flag bits. The default area 2 gives flag 4.
        linkFlags.push_back((unsigned short)(1u << (link.area & 15)));
        linkAreas.push_back(link.area);
        linkDirections.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        // IDs start at 1 and follow the input order. Each tile gets the full list, so a connection
        // has the same ID whichever tile keeps it.
        linkIds.push_back((unsigned int)linkIds.size() + 1);
    }
    if (!linkRadii.empty())
    {
        params.offMeshConVerts = linkVerts.data();
        params.offMeshConRad = linkRadii.data();
        params.offMeshConFlags = linkFlags.data();
        params.offMeshConAreas = linkAreas.data();
        params.offMeshConDir = linkDirections.data();
        params.offMeshConUserID = linkIds.data();
        params.offMeshConCount = (int)linkRadii.size();
    }
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return false;
    out.x = tx;
    out.y = ty;
    // Detour allocated this buffer, so it is copied into the vector and then released with dtFree,
    // not delete.
    out.data.assign(data, data + dataSize);
    dtFree(data);
    return true;
}
} // namespace

// Adds four vertices of its own and two triangles, a-c-b and a-d-c. One area is pushed per
// triangle, which keeps the area list parallel to the triangle list; BakeTile indexes it by
// triangle as soon as it is not empty.
void NavMeshBakeInput::AddQuad(const float* a, const float* b, const float* c, const float* d, UInt8 area)
{
    // Taken before the insertion, so it is the index of a. With 4 vertices present the new
    // triangles are 4, 6, 5 and 4, 7, 6.
    const int base = (int)vertices.size() / 3;
    for (const float* v : {a, b, c, d})
        vertices.insert(vertices.end(), v, v + 3);
    // Wound so that Recast sees a quad going +x then +z as facing up.
    const int indices[] = {base, base + 2, base + 1, base, base + 3, base + 2};
    triangles.insert(triangles.end(), indices, indices + 6);
    areas.push_back(area);
    areas.push_back(area);
}

void NavMeshBakeInput::AddBox(const float* mn, const float* mx, UInt8 area)
{
    // Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order, so corner i +
    // 4 lies above corner i.
    const float p[8][3] = {{mn[0], mn[1], mn[2]}, {mx[0], mn[1], mn[2]}, {mx[0], mn[1], mx[2]}, {mn[0], mn[1], mx[2]},
                           {mn[0], mx[1], mn[2]}, {mx[0], mx[1], mn[2]}, {mx[0], mx[1], mx[2]}, {mn[0], mx[1], mx[2]}};
    AddQuad(p[4], p[5], p[6], p[7], area);  // top, facing up
    AddQuad(p[0], p[3], p[2], p[1], area);  // bottom, facing down
    // The four sides are vertical, so the slope test leaves them unwalkable, but they are still
    // rasterized as solid obstacles.
    AddQuad(p[0], p[4], p[5], p[1], area);
    AddQuad(p[1], p[5], p[6], p[2], area);
    AddQuad(p[2], p[6], p[7], p[3], area);
    AddQuad(p[3], p[7], p[4], p[0], area);
}

// The output is cleared first, so it holds no tiles whenever the result is false.
bool BakeNavMesh(const NavMeshBakeInput& input, const NavMeshBakeSettings& settings, BakedNavMesh& out)
{
    out = BakedNavMesh();
    if (input.vertices.empty() || input.triangles.empty())
        return false;
    float meshMin[3], meshMax[3];
    Bounds(input, meshMin, meshMax);
    int gridWidth = 0, gridHeight = 0;
    rcCalcGridSize(meshMin, meshMax, settings.cellSize, &gridWidth, &gridHeight);
    // Without a tile size the longer side is used, giving one square tile. The counts below round
    // up: a 120 x 80 grid with tiles of 50 gives 3 x 2.
    const int tileSize = settings.tileSize > 0 ? settings.tileSize : std::max(gridWidth, gridHeight);
    const int tilesX = (gridWidth + tileSize - 1) / tileSize;
    const int tilesY = (gridHeight + tileSize - 1) / tileSize;
    for (int ty = 0; ty < tilesY; ++ty)
    {
        for (int tx = 0; tx < tilesX; ++tx)
        {
            BakedTile tile;
            // A tile that fails is left out and the bake goes on. The list may therefore be
            // shorter than the grid, and each tile carries its own x and y.
            if (BakeTile(input, settings, meshMin, meshMax, tileSize, tx, ty, tile))
                out.tiles.push_back(std::move(tile));
        }
    }
    if (out.tiles.empty())
        return false;
    // The origin must be the same minimum the tiles were laid out from, without border, because
    // Detour finds a tile by dividing the distance from it by the tile size.
    rcVcopy(out.params.orig, meshMin);
    out.params.tileWidth = tileSize * settings.cellSize;
    out.params.tileHeight = tileSize * settings.cellSize;
    // Counts the whole grid, so skipped tiles leave free slots in the mesh. The limit of 4096
    // polygons per tile takes 12 bits of each polygon reference.
    out.params.maxTiles = std::max(1, tilesX * tilesY);
    out.params.maxPolys = 1 << 12;
    return true;
}

dtNavMesh* CreateStockNavMesh(const BakedNavMesh& baked)
{
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&baked.params)))
    {
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    for (const BakedTile& tile : baked.tiles)
    {
        // The mesh frees tile data with dtFree, so the copy must come from dtAlloc.
        auto* copy = static_cast<unsigned char*>(dtAlloc(tile.data.size(), DT_ALLOC_PERM));
        std::memcpy(copy, tile.data.data(), tile.data.size());
        // The flag hands the copy to the mesh once the call succeeds. After a failure it still
        // belongs to this function and is freed before the mesh.
        if (dtStatusFailed(mesh->addTile(copy, (int)tile.data.size(), DT_TILE_FREE_DATA, 0, nullptr)))
        {
            dtFree(copy);
            dtFreeNavMesh(mesh);
            return nullptr;
        }
    }
    return mesh;
}

// Returns an empty vector when the mesh can't be built. Otherwise the header is followed by one
// record per slot, each with its tile data directly behind it.
std::vector<UInt8> WriteMeshSet(const BakedNavMesh& baked)
{
    std::vector<UInt8> bytes;
    dtNavMesh* mesh = CreateStockNavMesh(baked);
    if (!mesh)
        return bytes;
    MeshSetHeader header{};
    header.magic = kMeshSetMagic;
    header.version = kMeshSetVersion;
    header.tileCount = mesh->getMaxTiles();
    header.params = baked.params;
    // Copies structures byte for byte, so a reader needs the same layout of header and record.
    auto append = [&bytes](const void* data, size_t size) {
        const auto* p = static_cast<const UInt8*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    append(&header, sizeof(header));
    // Detour's public getTile by index is the const one, hence the const reference.
    const dtNavMesh& constMesh = *mesh;
    for (int i = 0; i < constMesh.getMaxTiles(); ++i)
    {
        const dtMeshTile* tile = constMesh.getTile(i);
        // A free slot keeps this zeroed record and has no data after it, so the number of records
        // still equals tileCount.
        MeshSetTileRecord record{};
        if (tile && tile->header)
        {
            record.tileRef = mesh->getTileRef(tile);
            record.dataSize = tile->dataSize;
        }
        append(&record, sizeof(record));
        if (record.dataSize)
            append(tile->data, (size_t)tile->dataSize);
    }
    dtFreeNavMesh(mesh);
    return bytes;
}
