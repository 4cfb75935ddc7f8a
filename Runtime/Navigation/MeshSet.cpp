/*
 * Checks MSET containers and copies their tiles into a Detour mesh. A full load checks the header
 * and the mesh parameters, walks all records and validates their tiles, and only then initialises
 * the mesh and adds the copies. Loading a single tile uses the same header check and walk, but
 * replaces one slot of a mesh that is already initialised. Structures are copied out of the bytes
 * with memcpy, so the data needs no particular alignment. Nothing is kept between calls, and
 * failure texts go to an optional string.
 */
#include "Runtime/Navigation/MeshSet.h"

#include <cmath>
#include <cstring>

#include <recastnavigation/DetourAlloc.h>

namespace
{
// Detour's references are 32 bits here; fewer salt bits than this make stale references too
// likely to come back valid.
constexpr int kMinimumSaltBits = 10;
// The polygon flags of this Detour are 16 bits, one per area.
constexpr int kFlagAreaCount = 16;
// A count beyond this cannot fit in a tile of signed 32-bit size anyway.
constexpr SInt64 kMaximumCount = 1 << 24;
// 65536 slots take 16 of the 32 reference bits; with 10 salt bits, 6 remain, so such a mesh can
// have at most 64 polygons per tile.
constexpr int kMaximumTileSlots = 1 << 16;
// Detour's queries visit every tile cell their box touches: tiles thinner than this would turn
// one search into millions of lookups.
constexpr float kMinimumTileSize = 0.1f;
// Farther out than this, squared distances in Detour's searches overflow.
constexpr float kMaximumCoordinate = 1e7f;

// 1 gives 0 bits, 4 gives 2 and 5 gives 3. The value must be at least 1, because 0 would wrap
// round to 32 bits; CheckParams turns away such counts first.
int BitsFor(UInt32 value)
{
    // Detour's own sizing: the bits of the next power of two.
    UInt32 v = value - 1;
    int bits = 0;
    while (v)
    {
        v >>= 1;
        ++bits;
    }
    return bits;
}

// A NaN fails this comparison as well, and so does infinity, so one test covers all unusable
// values.
bool IsUsableCoordinate(float value)
{
    return std::fabs(value) <= kMaximumCoordinate;
}

// Rounds a non-negative size up to a multiple of 4: 5 becomes 8, and 8 stays 8.
SInt64 Align4(SInt64 value)
{
    return (value + 3) & ~SInt64(3);
}

// A null problem means the caller wants only the status.
void Say(std::string* problem, const std::string& text)
{
    if (problem)
        *problem = text;
}

// On success the header is filled in and size is at least the header's, which the later
// subtractions from size rely on. The fields are taken as they lie in memory, so the data must be
// in the machine's byte order.
dtStatus CheckHeader(const UInt8* data, size_t size, MeshSetHeader& header, std::string* problem)
{
    if (!data || size < sizeof(MeshSetHeader))
    {
        Say(problem, "the data (" + std::to_string(size) + " bytes) is shorter than the 40-byte MSET header");
        return DT_FAILURE | DT_WRONG_MAGIC;
    }
    std::memcpy(&header, data, sizeof(header));
    if (header.magic != kMeshSetMagic)
    {
        Say(problem, "the MSET header has the wrong magic");
        return DT_FAILURE | DT_WRONG_MAGIC;
    }
    if (header.version != kMeshSetVersion)
    {
        Say(problem, "the MSET header has version " + std::to_string(header.version) + ", not 1");
        return DT_FAILURE | DT_WRONG_VERSION;
    }
    // An upper limit that counts only the records and not their tile data; WalkRecords does the
    // exact check.
    const size_t recordSpace = (size - sizeof(MeshSetHeader)) / sizeof(MeshSetTileRecord);
    if (header.tileCount < 0 || (size_t)header.tileCount > recordSpace)
    {
        Say(problem, "the tile count " + std::to_string(header.tileCount) + " does not fit the data");
        return DT_FAILURE | DT_INVALID_PARAM;
    }
    return DT_SUCCESS;
}

dtStatus CheckParams(const dtNavMeshParams& params, std::string* problem)
{
    const bool sizesOk = std::isfinite(params.tileWidth) && std::isfinite(params.tileHeight) &&
                         params.tileWidth >= kMinimumTileSize && params.tileHeight >= kMinimumTileSize &&
                         IsUsableCoordinate(params.tileWidth) && IsUsableCoordinate(params.tileHeight) &&
                         IsUsableCoordinate(params.orig[0]) && IsUsableCoordinate(params.orig[1]) &&
                         IsUsableCoordinate(params.orig[2]) && std::isfinite(params.orig[0]) &&
                         std::isfinite(params.orig[1]) && std::isfinite(params.orig[2]);
    // Both counts must be known to be positive before BitsFor gets them below.
    if (!sizesOk || params.maxTiles <= 0 || params.maxPolys <= 0)
    {
        Say(problem, "the mesh parameters are invalid (tile size, origin, maximum tiles or polygons)");
        return DT_FAILURE | DT_INVALID_PARAM;
    }
    // This Detour sizes its tile table by maxTiles: a table far beyond any baked scene would only
    // let the data claim hundreds of megabytes.
    if (params.maxTiles > kMaximumTileSlots)
    {
        Say(problem, "the mesh parameters ask for " + std::to_string(params.maxTiles) + " tile slots (at most " +
                         std::to_string(kMaximumTileSlots) + ")");
        return DT_FAILURE | DT_INVALID_PARAM;
    }
    // 1024 tiles and 4096 polygons take 10 and 12 bits and leave exactly the 10 required; 4097
    // polygons need 13 bits and are refused. The result can be negative for huge counts, so it has
    // to stay signed.
    const int saltBits = 32 - BitsFor((UInt32)params.maxTiles) - BitsFor((UInt32)params.maxPolys);
    if (saltBits < kMinimumSaltBits)
    {
        Say(problem, "the mesh parameters leave " + std::to_string(saltBits) + " salt bits (at least 10 needed)");
        return DT_FAILURE | DT_INVALID_PARAM;
    }
    return DT_SUCCESS;
}

// Walks to record `index` (or through all of them when index is the tile count), checking each
// one on the way. On success `offset` is where record `index` starts.
dtStatus WalkRecords(const UInt8* data, size_t size, int tileCount, int index, size_t& offset, std::string* problem)
{
    offset = sizeof(MeshSetHeader);
    for (int i = 0; i < tileCount; ++i)
    {
        // offset never passes size: it starts behind a header that CheckHeader found complete, and
        // each step below is checked against the bytes left. The subtraction therefore can't wrap.
        if (size - offset < sizeof(MeshSetTileRecord))
        {
            Say(problem, "tile record " + std::to_string(i) + " runs past the end of the data");
            return DT_FAILURE | DT_INVALID_PARAM;
        }
        // The wanted record is returned before its data size and tile are checked, so the caller
        // must do that. With index equal to the tile count this never matches, and all records are
        // checked.
        if (i == index)
            return DT_SUCCESS;
        MeshSetTileRecord record;
        std::memcpy(&record, data + offset, sizeof(record));
        // The sign is tested before the cast, which would turn a negative size into a huge one.
        if (record.dataSize < 0 || (size_t)record.dataSize > size - offset - sizeof(record))
        {
            Say(problem, "tile record " + std::to_string(i) + " declares " + std::to_string(record.dataSize) +
                             " bytes, which run past the end of the data");
            return DT_FAILURE | DT_INVALID_PARAM;
        }
        // A zero reference or zero size marks a record without a tile to load. Its bytes, if it
        // has any, are still stepped over.
        if (record.tileRef != 0 && record.dataSize != 0)
        {
            std::string tileProblem;
            if (!ValidateTileData(data + offset + sizeof(record), (size_t)record.dataSize, tileProblem))
            {
                Say(problem, "tile " + std::to_string(i) + ": " + tileProblem);
                return DT_FAILURE | DT_INVALID_PARAM;
            }
        }
        offset += sizeof(record) + (size_t)record.dataSize;
    }
    return DT_SUCCESS;
}

// Detour writes into the tile memory it is given, so it gets a copy and the caller's bytes can go
// away after the load. lastRef names the slot and salt to restore; 0 lets Detour choose a free
// slot.
dtStatus AddCopy(dtNavMesh* mesh, const UInt8* tileData, int dataSize, dtTileRef lastRef)
{
    // Through Detour's allocator, which also frees the copy with the tile: with the engine's
    // allocator installed both reach the Navigation label.
    auto* copy = static_cast<unsigned char*>(dtAlloc((size_t)dataSize, DT_ALLOC_PERM));
    if (!copy)
        return DT_FAILURE | DT_OUT_OF_MEMORY;
    std::memcpy(copy, tileData, (size_t)dataSize);
    // DT_TILE_FREE_DATA passes the copy to the mesh only if the call succeeds. After a failure it
    // still belongs to this function, which has to free it.
    const dtStatus status = mesh->addTile(copy, dataSize, DT_TILE_FREE_DATA, lastRef, nullptr);
    if (dtStatusFailed(status))
        dtFree(copy);
    return status;
}
} // namespace

// Goes from the header to the counts, then to the total size and last to the contents, since each
// step relies on the one before it to stay inside the data. problem is written only when the
// result is false.
bool ValidateTileData(const UInt8* data, size_t size, std::string& problem)
{
    if (size < sizeof(dtMeshHeader))
    {
        problem = "the tile data is shorter than its header";
        return false;
    }
    dtMeshHeader header;
    std::memcpy(&header, data, sizeof(header));
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
    {
        problem = "the tile data has the wrong magic or version";
        return false;
    }
    const int counts[] = {header.polyCount,      header.vertCount,      header.maxLinkCount, header.detailMeshCount,
                          header.detailVertCount, header.detailTriCount, header.bvNodeCount,  header.offMeshConCount};
    // With the counts limited, the 64-bit size sum below can't overflow, and negative counts can't
    // shrink it.
    for (int count : counts)
    {
        if (count < 0 || count > kMaximumCount)
        {
            problem = "the tile header holds a negative or oversized count";
            return false;
        }
    }
    // Each section is padded by itself and the terms follow their order in the data: header,
    // vertices, polygons, links, detail meshes, detail vertices, detail triangles, bounding-volume
    // nodes, off-mesh connections. A vertex is three floats, 12 bytes, and a detail triangle 4
    // bytes. Bytes left over after the last section are accepted.
    const SInt64 needed = Align4(sizeof(dtMeshHeader)) + Align4(12 * (SInt64)header.vertCount) +
                          Align4((SInt64)sizeof(dtPoly) * header.polyCount) +
                          Align4((SInt64)sizeof(dtLink) * header.maxLinkCount) +
                          Align4((SInt64)sizeof(dtPolyDetail) * header.detailMeshCount) +
                          Align4(12 * (SInt64)header.detailVertCount) + Align4(4 * (SInt64)header.detailTriCount) +
                          Align4((SInt64)sizeof(dtBVNode) * header.bvNodeCount) +
                          Align4((SInt64)sizeof(dtOffMeshConnection) * header.offMeshConCount);
    if (needed > (SInt64)size)
    {
        problem = "the tile's counts need " + std::to_string(needed) + " bytes but the record holds " +
                  std::to_string(size);
        return false;
    }
    // The base is checked first so that the subtraction can't go negative. With 10 polygons and a
    // base of 8, at most 2 connections fit.
    if (header.offMeshBase < 0 || header.offMeshBase > header.polyCount ||
        header.offMeshConCount > header.polyCount - header.offMeshBase)
    {
        problem = "the tile's off-mesh polygons lie outside its polygons";
        return false;
    }

    // The arrays, laid out as Detour lays them out.
    const UInt8* verts = data + Align4(sizeof(dtMeshHeader));
    // From here the cursor moves section by section in the order of the size sum above; a change
    // to one must be made in the other. The sum fits in size, so each section start lies within
    // the data.
    const UInt8* cursor = verts + Align4(12 * (SInt64)header.vertCount);
    const UInt8* polys = cursor;
    // The links are stepped over unchecked because Detour builds its link list anew when it adds
    // the tile.
    cursor += Align4((SInt64)sizeof(dtPoly) * header.polyCount) + Align4((SInt64)sizeof(dtLink) * header.maxLinkCount);
    const UInt8* details = cursor;
    cursor += Align4((SInt64)sizeof(dtPolyDetail) * header.detailMeshCount);
    const UInt8* detailVerts = cursor;
    cursor += Align4(12 * (SInt64)header.detailVertCount);
    // Detour's distance searches find nothing (and then read through a null pointer) when a
    // coordinate is not a finite number or so large that squared distances overflow.
    const float headerFloats[] = {header.walkableHeight, header.walkableRadius, header.walkableClimb,
                                  header.bmin[0], header.bmin[1], header.bmin[2], header.bmax[0], header.bmax[1],
                                  header.bmax[2], header.bvQuantFactor};
    bool finite = true;
    for (float value : headerFloats)
        finite = finite && IsUsableCoordinate(value);
    // Three floats per vertex, read one by one; the loop ends at the first unusable value.
    for (SInt64 i = 0; finite && i < 3 * (SInt64)header.vertCount; ++i)
    {
        float value;
        std::memcpy(&value, verts + 4 * i, 4);
        finite = IsUsableCoordinate(value);
    }
    for (SInt64 i = 0; finite && i < 3 * (SInt64)header.detailVertCount; ++i)
    {
        float value;
        std::memcpy(&value, detailVerts + 4 * i, 4);
        finite = IsUsableCoordinate(value);
    }
    if (!finite)
    {
        problem = "the tile holds a coordinate that is not a finite number within 1e7";
        return false;
    }
    const UInt8* tris = cursor;
    cursor += Align4(4 * (SInt64)header.detailTriCount);
    const UInt8* nodes = cursor;
    cursor += Align4((SInt64)sizeof(dtBVNode) * header.bvNodeCount);
    const UInt8* cons = cursor;

    for (int p = 0; p < header.polyCount; ++p)
    {
        dtPoly poly;
        std::memcpy(&poly, polys + (size_t)p * sizeof(dtPoly), sizeof(poly));
        const bool offMesh = poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        // An off-mesh connection is a segment with two end points, while a ground polygon needs at
        // least three corners. The upper limit keeps the loop over verts and neis inside their
        // fixed arrays.
        if (poly.vertCount > DT_VERTS_PER_POLYGON || poly.vertCount < (offMesh ? 2 : 3))
        {
            problem = "polygon " + std::to_string(p) + " has " + std::to_string(poly.vertCount) + " vertices";
            return false;
        }
        if (poly.getArea() >= kFlagAreaCount)
        {
            problem = "polygon " + std::to_string(p) + " has area " + std::to_string(poly.getArea()) +
                      ", but polygon flags carry areas 0-15 only";
            return false;
        }
        for (int v = 0; v < poly.vertCount; ++v)
        {
            // 0 means no neighbour, and other values are the polygon index plus one, so in a tile
            // of 10 polygons the value 10 is valid and names polygon 9. With DT_EXT_LINK set, the
            // value describes a tile border instead and isn't an index.
            const unsigned short neighbour = poly.neis[v];
            if (poly.verts[v] >= header.vertCount ||
                (!(neighbour & DT_EXT_LINK) && neighbour != 0 && neighbour > header.polyCount))
            {
                problem = "polygon " + std::to_string(p) + " names a vertex or neighbour outside the tile";
                return false;
            }
        }
        if (offMesh)
        {
            // Off-mesh polygons and connection records run in parallel: with a base of 8, polygon
            // 9 uses record 1.
            const int index = p - header.offMeshBase;
            if (index < 0 || index >= header.offMeshConCount)
            {
                problem = "off-mesh polygon " + std::to_string(p) + " has no connection record";
                return false;
            }
            // The detail mesh checks below apply to ground polygons only.
            continue;
        }
        // Ground polygon p uses detail mesh p, so the detail mesh array has to reach that far.
        if (p >= header.detailMeshCount)
        {
            problem = "polygon " + std::to_string(p) + " has no detail mesh";
            return false;
        }
        dtPolyDetail detail;
        std::memcpy(&detail, details + (size_t)p * sizeof(dtPolyDetail), sizeof(detail));
        // The bases are unsigned 32-bit values; adding in 64 bits keeps a base near the limit from
        // wrapping round to a small sum that would pass.
        if ((SInt64)detail.vertBase + detail.vertCount > header.detailVertCount ||
            (SInt64)detail.triBase + detail.triCount > header.detailTriCount)
        {
            problem = "the detail mesh of polygon " + std::to_string(p) + " lies outside the tile's detail data";
            return false;
        }
        // Detour's nearest-edge search on the detail mesh comes back without an answer (and then
        // reads through a null pointer) for a polygon without a triangle edge marked as lying on
        // the polygon's boundary, or with triangles that repeat a corner; the baker writes neither.
        bool boundary = false;
        // A detail mesh without triangles never sets boundary and is refused after the loop.
        for (int t = 0; t < detail.triCount; ++t)
        {
            const UInt8* tri = tris + 4 * ((size_t)detail.triBase + t);
            // The fourth byte holds two bits per edge: a value of 4 has the boundary bit of edge 1
            // set, since 4 >> 2 is 1.
            for (int e = 0; e < 3; ++e)
                boundary = boundary || ((tri[3] >> (e * 2)) & DT_DETAIL_EDGE_BOUNDARY) != 0;
            if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2])
            {
                problem = "a detail triangle of polygon " + std::to_string(p) + " repeats a corner";
                return false;
            }
            for (int k = 0; k < 3; ++k)
            {
                // Indices below vertCount name the polygon's own corners and the rest its detail
                // vertices, as GetDetailHeight reads them. With 5 corners and 3 detail vertices, 0
                // to 7 are valid.
                if (tri[k] >= poly.vertCount && tri[k] - poly.vertCount >= detail.vertCount)
                {
                    problem = "a detail triangle of polygon " + std::to_string(p) + " names a vertex outside the tile";
                    return false;
                }
            }
        }
        if (!boundary)
        {
            problem = "the detail mesh of polygon " + std::to_string(p) + " has no boundary edge";
            return false;
        }

    }
    for (int n = 0; n < header.bvNodeCount; ++n)
    {
        dtBVNode node;
        std::memcpy(&node, nodes + (size_t)n * sizeof(dtBVNode), sizeof(node));
        // A value from 0 up is the polygon of a leaf. A negative one tells how many nodes to skip
        // when the box is missed, so -5 moves on by 5; the limit keeps that jump no longer than
        // the node array.
        if (node.i >= header.polyCount || node.i < -header.bvNodeCount)
        {
            problem = "bounding-volume node " + std::to_string(n) + " names a polygon outside the tile";
            return false;
        }
    }
    for (int c = 0; c < header.offMeshConCount; ++c)
    {
        dtOffMeshConnection con;
        std::memcpy(&con, cons + (size_t)c * sizeof(dtOffMeshConnection), sizeof(con));
        if (con.poly >= header.polyCount)
        {
            problem = "off-mesh connection " + std::to_string(c) + " names a polygon outside the tile";
            return false;
        }
    }
    return true;
}

dtStatus LoadMeshSet(dtNavMesh* mesh, const UInt8* data, size_t size, std::string* problem)
{
    MeshSetHeader header;
    dtStatus status = CheckHeader(data, size, header, problem);
    if (dtStatusFailed(status))
        return status;
    // Success here leaves the mesh uninitialised and the parameters unchecked, so a caller must
    // look at the tile count before using the mesh.
    if (header.tileCount == 0)
        return DT_SUCCESS;
    status = CheckParams(header.params, problem);
    if (dtStatusFailed(status))
        return status;
    // Every record is checked before the mesh takes any, so a refused set leaves nothing behind.
    size_t offset = 0;
    // Passing the tile count as the index makes the walk cover all records.
    status = WalkRecords(data, size, header.tileCount, header.tileCount, offset, problem);
    if (dtStatusFailed(status))
        return status;
    status = mesh->init(&header.params);
    if (dtStatusFailed(status))
    {
        Say(problem, "Detour refused the mesh parameters");
        return status;
    }
    offset = sizeof(MeshSetHeader);
    for (int i = 0; i < header.tileCount; ++i)
    {
        MeshSetTileRecord record;
        std::memcpy(&record, data + offset, sizeof(record));
        if (record.tileRef != 0 && record.dataSize != 0)
        {
            // The stored reference brings the tile back to its old slot and salt, so polygon
            // references made with it stay valid. A second record with the same reference fails,
            // because the slot is no longer free.
            status = AddCopy(mesh, data + offset + sizeof(record), record.dataSize, record.tileRef);
            if (dtStatusFailed(status))
            {
                Say(problem, "tile " + std::to_string(i) + " could not be added in its stored slot");
                return status;
            }
        }
        // No bounds checks are needed in this loop, as the walk above has accepted all the sizes
        // in the same bytes.
        offset += sizeof(record) + (size_t)record.dataSize;
    }
    return DT_SUCCESS;
}

dtStatus LoadTileFromMeshSet(dtNavMesh* mesh, const UInt8* data, size_t size, int n, std::string* problem)
{
    MeshSetHeader header;
    dtStatus status = CheckHeader(data, size, header, problem);
    if (dtStatusFailed(status))
        return status;
    // n selects both the record in the data and the slot in the mesh, so it has to lie within
    // both.
    if (n < 0 || n >= header.tileCount || n >= mesh->getMaxTiles())
    {
        Say(problem, "tile " + std::to_string(n) + " is not in the set");
        return DT_FAILURE | DT_INVALID_PARAM;
    }
    const dtNavMesh& constMesh = *mesh;
    // Detour refuses a tile at a grid position that is already taken, so the old one must go
    // before the new one is added. The slot's current salt with polygon 0 forms the tile's
    // reference; removal changes the salt, which makes older references to the tile stale.
    if (const dtMeshTile* current = constMesh.getTile(n); current && current->header)
        mesh->removeTile(mesh->encodePolyId(current->salt, (unsigned int)n, 0), nullptr, nullptr);
    size_t offset = 0;
    status = WalkRecords(data, size, header.tileCount, n, offset, problem);
    if (dtStatusFailed(status))
        return status;
    MeshSetTileRecord record;
    std::memcpy(&record, data + offset, sizeof(record));
    // The walk stops in front of record n and has checked only the ones before it, so its size and
    // tile are checked here.
    if (record.dataSize < 0 || (size_t)record.dataSize > size - offset - sizeof(record))
    {
        Say(problem, "tile record " + std::to_string(n) + " runs past the end of the data");
        return DT_FAILURE | DT_INVALID_PARAM;
    }
    // A record without a tile is reported as a plain failure, with no text in problem.
    if (record.tileRef == 0 || record.dataSize == 0)
        return DT_FAILURE;
    std::string tileProblem;
    if (!ValidateTileData(data + offset + sizeof(record), (size_t)record.dataSize, tileProblem))
    {
        Say(problem, "tile " + std::to_string(n) + ": " + tileProblem);
        return DT_FAILURE | DT_INVALID_PARAM;
    }
    // Unlike the full load, this passes 0 instead of the stored reference, so the stored salt
    // isn't restored and references have to be looked up again.
    return AddCopy(mesh, data + offset + sizeof(record), record.dataSize, 0);
}
