// The MSET loader against Detour's own mesh made from the same tiles, and what it refuses.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <array>
#include <cstddef>
#include <memory>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Navigation/DetourMesh.h"
#include "Runtime/Navigation/MeshSet.h"
#include "Runtime/Navigation/Tests/NavigationTestSupport.h"

using namespace NavigationTesting;

namespace
{
// Pairs with DetourMesh::Create in Load: a mesh goes back through Destroy even when an ASSERT
// returns from the test early.
struct MeshDeleter
{
    void operator()(DetourMesh* mesh) const { DetourMesh::Destroy(mesh); }
};
// dtAllocNavMesh takes its memory from dtAlloc, so a stock mesh must be released with
// dtFreeNavMesh; a plain delete would not match the allocator.
struct StockDeleter
{
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct QueryDeleter
{
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
using MeshPtr = std::unique_ptr<DetourMesh, MeshDeleter>;
using StockPtr = std::unique_ptr<dtNavMesh, StockDeleter>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, QueryDeleter>;

// The query keeps a raw pointer to the mesh, so the mesh must outlive it. The init check is an
// EXPECT because gtest's fatal ASSERT cannot be used in a function that returns a value.
QueryPtr MakeQuery(const dtNavMesh* mesh)
{
    QueryPtr query(dtAllocNavMeshQuery());
    EXPECT_TRUE(dtStatusSucceed(query->init(mesh, 2048)));
    return query;
}

// Returns the mesh even when loading fails, so that refusals can be examined; callers check status
// before they rely on any tile.
MeshPtr Load(const std::vector<UInt8>& bytes, dtStatus& status, std::string* problem = nullptr)
{
    MeshPtr mesh(DetourMesh::Create());
    status = LoadMeshSet(mesh.get(), bytes.data(), bytes.size(), problem);
    return mesh;
}

// Everything one trip yields, kept by value so that two meshes can be compared. The zero defaults
// matter: a reference of 0 means that no polygon was found.
struct Answers
{
    dtPolyRef start = 0, end = 0;
    float nearestStart[3] = {}, nearestEnd[3] = {};
    std::vector<dtPolyRef> path;
    std::vector<float> corners;
    float height = 0;
    dtStatus heightStatus = 0;
};

// Each step feeds the next: nearest polygons, polygon path, corners, then the height at the end
// point. Only the height status is kept; other failures show as a zero reference or as an empty
// path or corner list.
Answers Ask(dtNavMeshQuery& query, const float* from, const float* to)
{
    Answers a;
    dtQueryFilter filter;
    // Half sizes of the search box: a point at y = 0 finds polygons between y = -4 and 4 and up to
    // 2 away in x and z.
    const float extents[3] = {2, 4, 2};
    query.findNearestPoly(from, extents, &filter, &a.start, a.nearestStart);
    query.findNearestPoly(to, extents, &filter, &a.end, a.nearestEnd);
    dtPolyRef polys[256];
    int count = 0;
    query.findPath(a.start, a.end, a.nearestStart, a.nearestEnd, &filter, polys, &count, 256);
    a.path.assign(polys, polys + count);
    float straight[3 * 64];
    int cornerCount = 0;
    // Without a path cornerCount stays 0, so the assign below copies nothing from the
    // uninitialised straight array.
    if (count > 0)
        query.findStraightPath(a.nearestStart, a.nearestEnd, polys, count, straight, nullptr, nullptr, &cornerCount, 64);
    // Three floats for each corner: a direct path with just its start and end gives 6 values.
    a.corners.assign(straight, straight + 3 * cornerCount);
    a.heightStatus = query.getPolyHeight(a.end, a.nearestEnd, &a.height);
    return a;
}

// Each trip is six floats, start x y z and then end x y z. Floats are compared exactly, since both
// meshes hold the same tiles and run the same Detour code. A failing ASSERT leaves only this
// helper; the calling test carries on.
void ExpectSameAnswers(const dtNavMesh* ours, const dtNavMesh* stock, const std::vector<std::array<float, 6>>& trips)
{
    QueryPtr q1 = MakeQuery(ours), q2 = MakeQuery(stock);
    for (const auto& trip : trips)
    {
        const Answers a = Ask(*q1, &trip[0], &trip[3]);
        const Answers b = Ask(*q2, &trip[0], &trip[3]);
        // Two meshes that both find nothing would agree on zeros and pass, so both ends must
        // really be found in ours before the comparison means anything.
        ASSERT_NE(a.start, 0u) << trip[0] << " " << trip[2];
        ASSERT_NE(a.end, 0u) << trip[3] << " " << trip[5];
        EXPECT_EQ(a.start, b.start);
        EXPECT_EQ(a.end, b.end);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(a.nearestStart[k], b.nearestStart[k]);
            EXPECT_EQ(a.nearestEnd[k], b.nearestEnd[k]);
        }
        EXPECT_EQ(a.path, b.path);
        EXPECT_FALSE(a.path.empty());
        EXPECT_EQ(a.corners, b.corners);
        // Six floats are two corners, the least a path from one point to another can have.
        EXPECT_GE(a.corners.size(), 6u);
        EXPECT_EQ(a.heightStatus, b.heightStatus);
        EXPECT_EQ(a.height, b.height);
    }
}

// The tile references the container stores, slot by slot.
std::vector<UInt32> StoredRefs(const std::vector<UInt8>& bytes)
{
    MeshSetHeader header;
    // Copied out rather than cast, because the byte buffer promises no alignment for the struct.
    std::memcpy(&header, bytes.data(), sizeof(header));
    std::vector<UInt32> refs;
    size_t offset = sizeof(header);
    for (int i = 0; i < header.tileCount; ++i)
    {
        MeshSetTileRecord record;
        std::memcpy(&record, bytes.data() + offset, sizeof(record));
        // Zero references are kept too, so that an index into refs remains the slot number.
        refs.push_back(record.tileRef);
        // Records have varying length: each is followed by its own dataSize bytes of tile. Nothing
        // is checked against the end of the buffer, so this is for intact sets only.
        offset += sizeof(record) + (size_t)record.dataSize;
    }
    return refs;
}

// One input for the stock comparison; tiles is the count the bake must produce, checked before
// anything is loaded.
struct Geometry
{
    const char* name;
    NavMeshBakeInput input;
    NavMeshBakeSettings settings;
    std::vector<std::array<float, 6>> trips;
    size_t tiles;
};

std::vector<Geometry> Geometries()
{
    return {
        {"floor with a box hole", FloorWithBoxHole(), NavMeshBakeSettings(),
         {{1, 0, 5, 9, 0, 5}, {5, 0, 1, 5, 0, 9}, {1, 0, 1, 9, 0, 9}}, 1},
        {"two floors and a ramp", TwoFloorsAndRamp(), NavMeshBakeSettings(), {{1, 0, 2, 15, 1.5f, 2}, {8, 0.75f, 1, 2, 0, 3}}, 1},
        {"four tiles", LargeFloor(), FourTileSettings(), {{1, 0, 1, 19, 0, 19}, {2, 0, 18, 18, 0, 2}}, 4},
    };
}
} // namespace

TEST(MeshSet, LoadsAsTheStockMeshFromTheSameTiles)
{
    for (const Geometry& g : Geometries())
    {
        SCOPED_TRACE(g.name);
        const BakedNavMesh baked = Bake(g.input, g.settings);
        ASSERT_EQ(baked.tiles.size(), g.tiles);
        const std::vector<UInt8> bytes = WriteMeshSet(baked);
        ASSERT_FALSE(bytes.empty());
        // The magic is stored as a little-endian integer, so the letters MSET lie in the stream in
        // reverse order.
        EXPECT_EQ(std::memcmp(bytes.data(), "TESM", 4), 0) << "the magic as the stream reads it";
        dtStatus status = 0;
        MeshPtr ours = Load(bytes, status);
        ASSERT_EQ(status, DT_SUCCESS);
        StockPtr stock(CreateStockNavMesh(baked));
        ASSERT_TRUE(stock);
        EXPECT_EQ(ours->CountLoadedTiles(), (int)g.tiles);

        // Every stored reference is the reference of the tile in that slot, and its polygons'
        // references are built on it.
        const std::vector<UInt32> refs = StoredRefs(bytes);
        // dtNavMesh offers only the const getTile publicly, hence the const reference.
        const dtNavMesh& mesh = *ours;
        for (int i = 0; i < (int)refs.size(); ++i)
        {
            const dtMeshTile* tile = mesh.getTile(i);
            // A stored reference of 0 marks an unused slot, which Detour shows as a tile without a
            // header.
            if (!refs[i])
            {
                EXPECT_EQ(tile->header, nullptr);
                continue;
            }
            ASSERT_NE(tile->header, nullptr);
            EXPECT_EQ(ours->getTileRef(tile), refs[i]);
            // A polygon reference is the tile's reference with the polygon index in the low bits,
            // so the base, index 0, equals the tile reference itself.
            EXPECT_EQ(ours->getPolyRefBase(tile), refs[i]);
        }
        ExpectSameAnswers(ours.get(), stock.get(), g.trips);
    }
}

// Reloads each tile over the one already in its slot. The slot number in the reference must
// survive, while the salt must change so that references held from before are recognised as stale.
TEST(MeshSet, TileComesBackInItsSlotWithANewSalt)
{
    const BakedNavMesh baked = Bake(LargeFloor(), FourTileSettings());
    const std::vector<UInt8> bytes = WriteMeshSet(baked);
    dtStatus status = 0;
    MeshPtr ours = Load(bytes, status);
    ASSERT_EQ(status, DT_SUCCESS);
    const dtNavMesh& mesh = *ours;
    const std::vector<UInt32> refs = StoredRefs(bytes);
    for (int n = 0; n < 4; ++n)
    {
        const dtTileRef before = ours->getTileRef(mesh.getTile(n));
        // Reloading the earlier slots must not have touched this one, so it still has the
        // reference from the container.
        ASSERT_EQ(before, refs[n]);
        ASSERT_EQ(LoadTileFromMeshSet(ours.get(), bytes.data(), bytes.size(), n), DT_SUCCESS) << n;
        const dtMeshTile* tile = mesh.getTile(n);
        ASSERT_NE(tile->header, nullptr);
        const dtTileRef after = ours->getTileRef(tile);
        EXPECT_NE(after, before);
        EXPECT_EQ(ours->decodePolyIdTile(after), (unsigned)n);
        EXPECT_NE(ours->decodePolyIdSalt(after), ours->decodePolyIdSalt(before));
        EXPECT_FALSE(ours->isValidPolyRef(before)) << "the old reference is stale";
    }
    // Paths still cross the restored tiles as the stock mesh's do.
    StockPtr stock(CreateStockNavMesh(baked));
    QueryPtr query = MakeQuery(ours.get());
    const float from[3] = {1, 0, 1}, to[3] = {19, 0, 19};
    const Answers a = Ask(*query, from, to);
    EXPECT_GE(a.corners.size(), 6u);
    // The x of the last corner: with two corners, index 6 - 3 = 3. Detour also returns a partial
    // path when the goal cannot be reached, so a non-empty path alone would not prove the arrival
    // at x = 19.
    EXPECT_NEAR(a.corners[a.corners.size() - 3], 19, 1e-3);
    // Slots run from 0 to 3, so 4 and -1 are the nearest indices outside. Only the failure bit is
    // tested, whatever detail bits come with it.
    EXPECT_NE(LoadTileFromMeshSet(ours.get(), bytes.data(), bytes.size(), 4) & DT_FAILURE, 0u);
    EXPECT_NE(LoadTileFromMeshSet(ours.get(), bytes.data(), bytes.size(), -1) & DT_FAILURE, 0u);
}

TEST(MeshSet, DetourAllocatesOnTheNavigationLabel)
{
    EnsureNavigationEngine();
    BaseAllocator* navigation = GetMemoryManager().GetAllocator(kMemNavigation);
    ASSERT_NE(navigation, nullptr);
    void* block = dtAlloc(100, DT_ALLOC_PERM);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_TRUE(navigation->Contains(block));
    dtFree(block);

    const std::vector<UInt8> bytes = WriteMeshSet(Bake(FloorWithBoxHole()));
    // Taken after the bake and after the probe block is freed, so the difference from here on
    // belongs to the loaded mesh alone.
    const size_t before = navigation->GetAllocatedMemorySize();
    dtStatus status = 0;
    MeshPtr ours = Load(bytes, status);
    ASSERT_EQ(status, DT_SUCCESS);
    const dtNavMesh& mesh = *ours;
    EXPECT_TRUE(navigation->Contains(mesh.getTile(0)->data)) << "the tile copy";
    EXPECT_TRUE(navigation->Contains(mesh.getTile(0))) << "Detour's tile table";
    // The mesh must hold its own copy of the tile data. The container's header and record need no
    // copy, which the 100 bytes of slack allow for.
    EXPECT_GT(navigation->GetAllocatedMemorySize(), before + bytes.size() - 100);
    // Destroyed here rather than at the end of scope so that the return to the baseline can be
    // checked; the reference mesh dangles from now on.
    ours.reset();
    EXPECT_EQ(navigation->GetAllocatedMemorySize(), before);
}

namespace
{
// Writes value at offset into a copy of bytes.
template <class T>
std::vector<UInt8> Patched(std::vector<UInt8> bytes, size_t offset, T value)
{
    // The type of value decides how many bytes are overwritten, hence the casts at the calls.
    // Offset plus that size must lie within bytes; nothing checks it.
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
    return bytes;
}
// The set begins with its header, then the first record, then that record's tile, which itself
// starts with a dtMeshHeader.
constexpr size_t kFirstRecord = sizeof(MeshSetHeader);
constexpr size_t kFirstTile = kFirstRecord + sizeof(MeshSetTileRecord);
} // namespace

// Damages one good set in one way at a time and expects the exact status, a telling message and an
// untouched mesh. The offsets are worked out from the tile's own counts, so they follow the bake.
TEST(MeshSet, RefusesWhatDoesNotFitWithoutReadingPastTheData)
{
    const std::vector<UInt8> good = WriteMeshSet(Bake(TwoFloorsAndRamp()));
    MeshSetTileRecord record;
    std::memcpy(&record, good.data() + kFirstRecord, sizeof(record));
    dtMeshHeader tile;
    std::memcpy(&tile, good.data() + kFirstTile, sizeof(tile));
    ASSERT_GT(tile.polyCount, 1);

    std::vector<UInt8> truncated(good.begin(), good.end() - 1);
    std::vector<UInt8> headerOnly(good.begin(), good.begin() + 20);
    // The first polygon's area byte: the header, the vertices (aligned), then the polygons.
    const size_t polys = kFirstTile + ((sizeof(dtMeshHeader) + 3) & ~size_t(3)) + ((12 * tile.vertCount + 3) & ~3);
    const size_t areaByte = polys + offsetof(dtPoly, areaAndtype);
    std::vector<UInt8> area16 = good;
    // The low six bits hold the area and the top two the polygon type. Keeping 0xC0 changes the
    // area alone: a type bit of 0x40 would give 0x50.
    area16[areaByte] = (UInt8)((area16[areaByte] & 0xC0) | 16);
    // Written as an unsigned short, so only the first vertex index of polygon 0 changes and its
    // neighbours stay valid.
    std::vector<UInt8> badVertex = Patched(good, polys + offsetof(dtPoly, verts), (unsigned short)60000);
    const size_t vertices = kFirstTile + ((sizeof(dtMeshHeader) + 3) & ~size_t(3));
    // Four bytes in is the y of the first vertex; the next case overwrites its x with a finite
    // value that is beyond the 1e7 limit.
    std::vector<UInt8> notANumber = Patched(good, vertices + 4, std::numeric_limits<float>::quiet_NaN());
    std::vector<UInt8> farAway = Patched(good, vertices, 3e7f);
    // The detail triangles follow the polygons, links, detail meshes and detail vertices.
    const size_t details = polys + sizeof(dtPoly) * tile.polyCount + sizeof(dtLink) * tile.maxLinkCount;
    dtPolyDetail firstDetail;
    std::memcpy(&firstDetail, good.data() + details, sizeof(firstDetail));
    const size_t tris = details + sizeof(dtPolyDetail) * tile.detailMeshCount + 12 * tile.detailVertCount;
    // A detail triangle is four bytes, three corner indices and then the edge flags. Clearing the
    // flags in every triangle of polygon 0 leaves it without a boundary edge.
    std::vector<UInt8> noBoundary = good;
    for (int t = 0; t < firstDetail.triCount; ++t)
        noBoundary[tris + 4 * (firstDetail.triBase + t) + 3] = 0;
    std::vector<UInt8> repeated = good;
    // The second corner becomes a copy of the first, which leaves a triangle without area.
    repeated[tris + 4 * firstDetail.triBase + 1] = repeated[tris + 4 * firstDetail.triBase];

    struct Case
    {
        const char* name;
        std::vector<UInt8> bytes;
        dtStatus status;
        const char* problem;
    };
    // Container offsets used: 0 magic, 4 version, 8 tile count, 24 and 28 tile width and height,
    // 32 and 36 the most tiles and polygons. With 2^11 tiles and 2^12 polygons, 32 - 11 - 12
    // leaves 9 salt bits, one short of Detour's minimum of 10. The 131072-slot case needs 17 + 2
    // bits and leaves 13, so there the table size is refused, not the salt.
    const Case cases[] = {
        {"wrong magic", Patched(good, 0, (UInt32)0x12345678), DT_FAILURE | DT_WRONG_MAGIC, "wrong magic"},
        {"version 2", Patched(good, 4, (SInt32)2), DT_FAILURE | DT_WRONG_VERSION, "version 2"},
        {"shorter than the header", headerOnly, DT_FAILURE | DT_WRONG_MAGIC, "shorter than the 40-byte"},
        {"negative tile count", Patched(good, 8, (SInt32)-1), DT_FAILURE | DT_INVALID_PARAM, "tile count -1"},
        {"oversized tile count", Patched(good, 8, (SInt32)0x7FFFFFFF), DT_FAILURE | DT_INVALID_PARAM, "tile count"},
        {"two records where one fits", Patched(good, 8, (SInt32)2), DT_FAILURE | DT_INVALID_PARAM, "record 1"},
        {"negative data size", Patched(good, kFirstRecord + 4, (SInt32)-8), DT_FAILURE | DT_INVALID_PARAM, "-8"},
        {"data size past the end", Patched(good, kFirstRecord + 4, (SInt32)(record.dataSize + 1)),
         DT_FAILURE | DT_INVALID_PARAM, "past the end"},
        {"truncated tile", truncated, DT_FAILURE | DT_INVALID_PARAM, "past the end"},
        {"tile magic", Patched(good, kFirstTile, (int)0x11), DT_FAILURE | DT_INVALID_PARAM, "wrong magic or version"},
        {"tile version", Patched(good, kFirstTile + 4, (int)99), DT_FAILURE | DT_INVALID_PARAM, "wrong magic or version"},
        {"tile counts beyond the record", Patched(good, kFirstTile + offsetof(dtMeshHeader, vertCount), (int)100000),
         DT_FAILURE | DT_INVALID_PARAM, "counts need"},
        {"negative tile count field", Patched(good, kFirstTile + offsetof(dtMeshHeader, detailTriCount), (int)-1),
         DT_FAILURE | DT_INVALID_PARAM, "negative or oversized"},
        {"polygon area 16", area16, DT_FAILURE | DT_INVALID_PARAM, "tile 0: polygon 0 has area 16"},
        {"polygon vertex outside", badVertex, DT_FAILURE | DT_INVALID_PARAM, "outside the tile"},
        {"nine salt bits", Patched(Patched(good, 32, (SInt32)(1 << 11)), 36, (SInt32)(1 << 12)),
         DT_FAILURE | DT_INVALID_PARAM, "9 salt bits"},
        {"zero tile width", Patched(good, 24, 0.0f), DT_FAILURE | DT_INVALID_PARAM, "parameters"},
        {"hair-thin tiles", Patched(good, 28, 0.01f), DT_FAILURE | DT_INVALID_PARAM, "parameters"},
        {"a tile table of 131072 slots", Patched(Patched(good, 32, (SInt32)(1 << 17)), 36, (SInt32)4),
         DT_FAILURE | DT_INVALID_PARAM, "131072 tile slots"},
        {"vertex not a number", notANumber, DT_FAILURE | DT_INVALID_PARAM, "not a finite number"},
        {"vertex far away", farAway, DT_FAILURE | DT_INVALID_PARAM, "not a finite number within 1e7"},
        {"detail mesh without a boundary edge", noBoundary, DT_FAILURE | DT_INVALID_PARAM, "no boundary edge"},
        {"detail triangle repeating a corner", repeated, DT_FAILURE | DT_INVALID_PARAM, "repeats a corner"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Exactly the bytes of the case, so that a read past them is a read past the heap block.
        std::unique_ptr<UInt8[]> exact(new UInt8[c.bytes.size()]);
        std::memcpy(exact.get(), c.bytes.data(), c.bytes.size());
        // A new mesh for each case, so the tile count of 0 below speaks for this refusal alone.
        MeshPtr mesh(DetourMesh::Create());
        std::string problem;
        EXPECT_EQ(LoadMeshSet(mesh.get(), exact.get(), c.bytes.size(), &problem), c.status);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(mesh->CountLoadedTiles(), 0) << "nothing is taken from a refused set";
    }
    // Records without a reference or a size are skipped, not refused.
    dtStatus status = 0;
    // The reference is the record's first field. This set has a single record, so skipping it
    // leaves nothing loaded.
    MeshPtr skipped = Load(Patched(good, kFirstRecord, (UInt32)0), status);
    EXPECT_EQ(status, DT_SUCCESS);
    EXPECT_EQ(skipped->CountLoadedTiles(), 0);
    // No tiles at all: success with nothing loaded.
    std::vector<UInt8> empty(good.begin(), good.begin() + sizeof(MeshSetHeader));
    // The count must be patched to 0 as well; left as it was, it would announce a record that the
    // shortened data no longer holds.
    MeshPtr none = Load(Patched(empty, 8, (SInt32)0), status);
    EXPECT_EQ(status, DT_SUCCESS);
    EXPECT_EQ(none->CountLoadedTiles(), 0);
}

// The counter is 32 bits wide and never shows 0 after a wrap: 0xFFFFFFFF + 1 would be 0, so it
// goes on to 1. The test sets the last value directly rather than counting up to it.
TEST(MeshSet, ChangeCounterStartsAtOneAndSkipsZero)
{
    EnsureNavigationEngine();
    MeshPtr mesh(DetourMesh::Create());
    EXPECT_EQ(mesh->GetChangeCounter(), 1u);
    mesh->IncrementChangeCounter();
    EXPECT_EQ(mesh->GetChangeCounter(), 2u);
    mesh->SetChangeCounterForTesting(0xFFFFFFFFu);
    mesh->IncrementChangeCounter();
    EXPECT_EQ(mesh->GetChangeCounter(), 1u);
}
