// Carving on tiles baked in the test with Recast: what is cut, how the pieces are shaped, wound
// and linked, the portals on the tile border, Detour's own queries on the result, and the tiles
// put back exactly as baked once the obstacles leave.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Navigation/Carving/CarveGeometry.h"
#include "Runtime/Navigation/Carving/NavMeshCarving.h"
#include "Runtime/Navigation/MeshSet.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/Tests/NavMeshWorldTest.h"
#include "Runtime/Navigation/Tests/NavigationTestSupport.h"

using namespace NavigationTesting;

namespace
{
// The agent radius the tests bake with (the tile header's walkable radius).
constexpr float kAgentRadius = 0.5f;
// Sample points this close to the grown hull's outline are left out: the outline moves by the
// 0.01 grid.
constexpr float kOutlineMargin = 0.03f;

struct ObstaclePlace
{
    float x, z;          // centre on the floor
    float halfX, halfZ;  // half sizes
};

bool InPolygonXZ(const dtMeshTile& tile, const dtPoly& poly, float x, float z)
{
    for (int i = 0; i < poly.vertCount; ++i)
    {
        const float* a = &tile.verts[poly.verts[i] * 3];
        const float* b = &tile.verts[poly.verts[(i + 1) % poly.vertCount] * 3];
        if ((b[2] - a[2]) * (x - a[0]) - (b[0] - a[0]) * (z - a[2]) < 0)
            return false;
    }
    return true;
}

int CountCovering(const dtMeshTile& tile, float x, float z)
{
    int count = 0;
    for (int p = 0; p < tile.header->polyCount; ++p)
        if (tile.polys[p].getType() == DT_POLYTYPE_GROUND && InPolygonXZ(tile, tile.polys[p], x, z))
            ++count;
    return count;
}

// Where a grown obstacle's outline is: -1 well inside one, +1 well outside all, 0 on a margin.
int Against(const std::vector<ObstaclePlace>& places, float x, float z)
{
    int result = 1;
    for (const ObstaclePlace& o : places)
    {
        const float dx = std::fabs(x - o.x) - (o.halfX + kAgentRadius);
        const float dz = std::fabs(z - o.z) - (o.halfZ + kAgentRadius);
        if (dx < -kOutlineMargin && dz < -kOutlineMargin)
            return -1;
        if (dx < kOutlineMargin && dz < kOutlineMargin)
            result = 0;
    }
    return result;
}

// The tile's record bytes in the MSET container.
std::vector<UInt8> StoredTile(const dynamic_array<UInt8>& set, int slot)
{
    size_t offset = sizeof(MeshSetHeader);
    for (int i = 0;; ++i)
    {
        MeshSetTileRecord record;
        std::memcpy(&record, set.data() + offset, sizeof(record));
        offset += sizeof(record);
        if (i == slot)
            return std::vector<UInt8>(set.data() + offset, set.data() + offset + record.dataSize);
        offset += (size_t)record.dataSize;
    }
}

// Everything of a live tile Detour does not write itself on adding it: the header, vertices,
// polygons (but their first link), detail data and tree; the links are Detour's.
void ExpectSameAsStored(const dtMeshTile& tile, const std::vector<UInt8>& stored)
{
    ASSERT_EQ((size_t)tile.dataSize, stored.size());
    const UInt8* live = tile.data;
    const dtMeshHeader& h = *tile.header;
    auto align = [](size_t v) { return (v + 3) & ~size_t(3); };
    const size_t header = align(sizeof(dtMeshHeader));
    const size_t verts = align(12 * (size_t)h.vertCount);
    const size_t polys = align(sizeof(dtPoly) * (size_t)h.polyCount);
    const size_t links = align(sizeof(dtLink) * (size_t)h.maxLinkCount);
    EXPECT_EQ(std::memcmp(live, stored.data(), header + verts), 0) << "header or vertices";
    for (int p = 0; p < h.polyCount; ++p)
    {
        dtPoly a, b;
        std::memcpy(&a, live + header + verts + p * sizeof(dtPoly), sizeof(dtPoly));
        std::memcpy(&b, stored.data() + header + verts + p * sizeof(dtPoly), sizeof(dtPoly));
        a.firstLink = b.firstLink = 0;
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(dtPoly)), 0) << "polygon " << p;
    }
    const size_t rest = header + verts + polys + links;
    EXPECT_EQ(std::memcmp(live + rest, stored.data() + rest, stored.size() - rest), 0) << "detail data or tree";
}

class NavMeshCarvingTest : public NavMeshWorldTest
{
protected:
    void TearDown() override
    {
        NavMeshWorldTest::TearDown();
        if (m_Asset)
            DestroySingleObject(m_Asset);
        if (m_Stock)
            dtFreeNavMesh(m_Stock);
    }
    // Loaded with no height mesh, beside the stock build of the same bake.
    NavMesh& LoadMesh(const NavMeshBakeInput& input, const NavMeshBakeSettings& settings)
    {
        m_Baked = Bake(input, settings);
        const std::vector<UInt8> bytes = WriteMeshSet(m_Baked);
        m_Stock = CreateStockNavMesh(m_Baked);
        m_Asset = MakeLoadedAsset(bytes, "Carved NavMesh");
        GetNavMeshManager().LoadNavMesh(m_Asset->GetDetourMesh(), nullptr);
        return *m_Asset;
    }
    NavMeshObstacle& MakeObstacle(const ObstaclePlace& place)
    {
        Corva::GameObject& gameObject = MakeObject(Vector3f(place.x, 0.5f, place.z), "Carver", false);
        auto* obstacle = static_cast<NavMeshObstacle*>(
            Object::Produce(NavMeshObstacle::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        obstacle->ResetToDefaults();
        obstacle->SetCarve(true);
        // Local extents (radius, height, radius): a square box.
        obstacle->SetRadius(place.halfX);
        obstacle->SetHeight(1.0f);
        gameObject.AddComponentInternal(*obstacle);
        gameObject.Activate();
        return *obstacle;
    }
    bool Carve() { return GetNavMeshManager().GetCarving()->UpdateWithAsset(m_Asset); }
    const dtMeshTile* StockTileLike(const dtMeshTile& tile) const
    {
        const dtNavMesh& stock = *m_Stock;
        return stock.getTileAt(tile.header->x, tile.header->y, tile.header->layer);
    }

    // Every check on every tile of the live mesh against the places cut.
    void ExpectCarved(const std::vector<ObstaclePlace>& places)
    {
        const dtNavMesh& mesh = *m_Asset->GetDetourMesh();
        int tiles = 0;
        for (int s = 0; s < mesh.getMaxTiles(); ++s)
        {
            const dtMeshTile* tile = mesh.getTile(s);
            if (!tile || !tile->header)
                continue;
            ++tiles;
            const dtMeshTile* baked = StockTileLike(*tile);
            ASSERT_NE(baked, nullptr);
            ExpectCoverage(*tile, *baked, places);
            ExpectShapesAndLinks(*tile);
        }
        EXPECT_EQ(tiles, (int)m_Baked.tiles.size());
    }
    static void ExpectCoverage(const dtMeshTile& tile, const dtMeshTile& baked, const std::vector<ObstaclePlace>& places)
    {
        const dtMeshHeader& h = *tile.header;
        for (float x = h.bmin[0] + 0.0137f; x < h.bmax[0]; x += 0.0731f)
            for (float z = h.bmin[2] + 0.0113f; z < h.bmax[2]; z += 0.0689f)
            {
                const int where = Against(places, x, z);
                if (where == 0)
                    continue;
                const bool onFloor = CountCovering(baked, x, z) == 1;
                const int want = (where < 0 || !onFloor) ? 0 : 1;
                if (CountCovering(baked, x, z) != 1 && where > 0)
                    continue; // on a baked edge or off the floor
                ASSERT_EQ(CountCovering(tile, x, z), want) << "at " << x << " " << z << " in tile " << h.x << " " << h.y;
            }
    }
    static void ExpectShapesAndLinks(const dtMeshTile& tile)
    {
        const dtMeshHeader& h = *tile.header;
        // Detour drops the links it has no room for without a word: room must be left over.
        EXPECT_NE(tile.linksFreeList, DT_NULL_LINK) << "tile " << h.x << " " << h.y << " ran out of links";
        const Vector3f centre((h.bmin[0] + h.bmax[0]) * 0.5f, 0, (h.bmin[2] + h.bmax[2]) * 0.5f);
        for (int p = 0; p < h.polyCount; ++p)
        {
            const dtPoly& poly = tile.polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND)
                continue;
            ASSERT_LE(poly.vertCount, 6);
            Vector3f v[6];
            for (int k = 0; k < poly.vertCount; ++k)
            {
                const float* q = &tile.verts[poly.verts[k] * 3];
                v[k] = Vector3f(q[0], q[1], q[2]) - centre;
            }
            EXPECT_TRUE(IsUsableCarvePolygon(v, poly.vertCount)) << "polygon " << p;
            for (int k = 0; k < poly.vertCount; ++k)
            {
                // Convex: every corner turns the tile's way.
                const Vector3f& a = v[(k + poly.vertCount - 1) % poly.vertCount];
                const Vector3f& b = v[k];
                const Vector3f& c = v[(k + 1) % poly.vertCount];
                EXPECT_GT((b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z), 0) << "polygon " << p;
                const unsigned short va = poly.verts[k], vb = poly.verts[(k + 1) % poly.vertCount];
                const unsigned short nei = poly.neis[k];
                // Every other polygon with this edge is the one named, and names this one back.
                for (int q = 0; q < h.polyCount; ++q)
                {
                    const dtPoly& other = tile.polys[q];
                    if (q == p || other.getType() != DT_POLYTYPE_GROUND)
                        continue;
                    for (int j = 0; j < other.vertCount; ++j)
                    {
                        if (other.verts[j] != vb || other.verts[(j + 1) % other.vertCount] != va)
                            continue;
                        EXPECT_EQ(nei, q + 1) << "edge " << k << " of polygon " << p;
                        EXPECT_EQ(other.neis[j], p + 1);
                    }
                }
                {
                    // An edge along the tile border (both ends within 0.01) is a portal to the
                    // neighbour there; every portal lies on its border.
                    const float* pa = &tile.verts[va * 3];
                    const float* pb = &tile.verts[vb * 3];
                    auto on = [&](int axis, float border) {
                        return std::fabs(pa[axis] - border) <= 0.01f && std::fabs(pb[axis] - border) <= 0.01f;
                    };
                    const unsigned short want = on(0, h.bmax[0])   ? 0x8000
                                                : on(2, h.bmax[2]) ? 0x8002
                                                : on(0, h.bmin[0]) ? 0x8004
                                                : on(2, h.bmin[2]) ? 0x8006
                                                                   : 0;
                    if (want || (nei & DT_EXT_LINK))
                    {
                        EXPECT_EQ(nei, want) << "edge " << k << " of polygon " << p;
                    }
                }
                if (nei & DT_EXT_LINK)
                {
                    const float* pa = &tile.verts[va * 3];
                    const float* pb = &tile.verts[vb * 3];
                    const int side = nei & 0xFF;
                    const float border = side == 0 ? h.bmax[0] : side == 2 ? h.bmax[2] : side == 4 ? h.bmin[0] : h.bmin[2];
                    const int axis = (side == 0 || side == 4) ? 0 : 2;
                    EXPECT_LE(std::fabs(pa[axis] - border), 0.01f);
                    EXPECT_LE(std::fabs(pb[axis] - border), 0.01f);
                }
            }
        }
    }
    // Detour's own search from one point to another: the straight path's corners.
    std::vector<float> StraightPath(const float* from, const float* to)
    {
        dtNavMeshQuery* query = m_Asset->GetDetourQuery();
        dtQueryFilter filter;
        const float extents[3] = {1, 2, 1};
        dtPolyRef a = 0, b = 0;
        float pa[3], pb[3];
        query->findNearestPoly(from, extents, &filter, &a, pa);
        query->findNearestPoly(to, extents, &filter, &b, pb);
        dtPolyRef path[256];
        int count = 0;
        if (!a || !b || dtStatusFailed(query->findPath(a, b, pa, pb, &filter, path, &count, 256)))
            return {};
        std::vector<float> corners(3 * 64);
        int cornerCount = 0;
        query->findStraightPath(pa, pb, path, count, corners.data(), nullptr, nullptr, &cornerCount, 64);
        corners.resize((size_t)cornerCount * 3);
        return corners;
    }

    BakedNavMesh m_Baked;
    dtNavMesh* m_Stock = nullptr;
    NavMesh* m_Asset = nullptr;
};

// The straight path never runs through the obstacle box grown by less than the agent radius.
void ExpectPathAvoids(const std::vector<float>& corners, const ObstaclePlace& o, float to[3])
{
    ASSERT_GE(corners.size(), 9u) << "a way round needs a corner";
    const size_t n = corners.size() / 3;
    EXPECT_NEAR(corners[(n - 1) * 3], to[0], 0.1f);
    EXPECT_NEAR(corners[(n - 1) * 3 + 2], to[2], 0.1f);
    for (size_t c = 0; c + 1 < n; ++c)
        for (int s = 0; s <= 100; ++s)
        {
            const float t = s / 100.0f;
            const float x = corners[c * 3] + (corners[(c + 1) * 3] - corners[c * 3]) * t;
            const float z = corners[c * 3 + 2] + (corners[(c + 1) * 3 + 2] - corners[c * 3 + 2]) * t;
            const bool inside = std::fabs(x - o.x) < o.halfX + kAgentRadius - 0.05f &&
                                std::fabs(z - o.z) < o.halfZ + kAgentRadius - 0.05f;
            ASSERT_FALSE(inside) << "leg " << c << " at " << x << " " << z;
        }
}
} // namespace

TEST_F(NavMeshCarvingTest, OneObstacleIsCutOutAndDetourRoutesAroundIt)
{
    NavMesh& asset = LoadMesh(LargeFloor(), FourTileSettings());
    const ObstaclePlace place{5, 5, 1, 1};
    MakeObstacle(place);
    EXPECT_TRUE(Carve());
    ExpectCarved({place});
    float from[3] = {5, 0, 1.5f}, to[3] = {5, 0, 8.5f};
    ExpectPathAvoids(StraightPath(from, to), place, to);
    // Unchanged: nothing to do.
    EXPECT_FALSE(Carve());
    (void)asset;
}

TEST_F(NavMeshCarvingTest, ObstaclesAcrossBordersAndOverlappingAreCutWherever)
{
    struct Case
    {
        const char* what;
        std::vector<ObstaclePlace> places;
    };
    const Case cases[] = {
        {"two overlapping in one tile", {{4, 4, 1, 1}, {5.2f, 4.6f, 0.8f, 0.8f}}},
        {"one on the border of four tiles", {{10, 10, 1.2f, 1.2f}}},
        {"two in neighbouring tiles", {{7.5f, 5, 0.7f, 0.7f}, {12.5f, 5, 0.7f, 0.7f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        m_Objects.clear();
        m_Asset = nullptr;
        m_Stock = nullptr;
        LoadMesh(LargeFloor(), FourTileSettings());
        for (const ObstaclePlace& place : c.places)
            MakeObstacle(place);
        EXPECT_TRUE(Carve());
        ExpectCarved(c.places);
        // Paths cross the carved borders: from one tile corner region to the opposite one.
        float from[3] = {1.5f, 0, 1.5f}, to[3] = {18.5f, 0, 18.5f};
        const std::vector<float> corners = StraightPath(from, to);
        ASSERT_FALSE(corners.empty());
        const size_t n = corners.size() / 3;
        EXPECT_NEAR(corners[(n - 1) * 3], to[0], 0.1f);
        EXPECT_NEAR(corners[(n - 1) * 3 + 2], to[2], 0.1f);
    }
}

namespace
{
// A 30 x 30 floor in 3 x 3 tiles of 10 m, in 0.4 m stripes of areas 0 and 3 running along x
// (rows of z) or along z, or plain.
enum class Stripes
{
    kNone,
    kRows,
    kColumns,
};

NavMeshBakeInput StripedFloor(Stripes stripes)
{
    NavMeshBakeInput input;
    int index = 0;
    for (float t = 0; t < 30 - 1e-3f; t += 0.4f, ++index)
    {
        const float u = std::fmin(t + 0.4f, 30.0f);
        const UInt8 area = (stripes != Stripes::kNone && (index % 2)) ? 3 : 0;
        if (stripes == Stripes::kColumns)
        {
            const float a[3] = {t, 0, 0}, b[3] = {u, 0, 0}, c[3] = {u, 0, 30}, d[3] = {t, 0, 30};
            input.AddQuad(a, b, c, d, area);
        }
        else
        {
            const float a[3] = {0, 0, t}, b[3] = {30, 0, t}, c[3] = {30, 0, u}, d[3] = {0, 0, u};
            input.AddQuad(a, b, c, d, area);
        }
    }
    return input;
}

const BakedTile* TileAt(const BakedNavMesh& baked, int x, int y)
{
    for (const BakedTile& tile : baked.tiles)
        if (tile.x == x && tile.y == y)
            return &tile;
    return nullptr;
}

// The tile's data with room for `extra` more links (the sections after the links moved along).
std::vector<UInt8> WithRoomForLinks(const dtMeshTile& tile, int extra)
{
    auto align = [](size_t v) { return (v + 3) & ~size_t(3); };
    const dtMeshHeader& h = *tile.header;
    const size_t before = align(sizeof(dtMeshHeader)) + align(12 * (size_t)h.vertCount) + align(sizeof(dtPoly) * (size_t)h.polyCount);
    const size_t links = align(sizeof(dtLink) * (size_t)h.maxLinkCount);
    const size_t wider = align(sizeof(dtLink) * (size_t)(h.maxLinkCount + extra));
    std::vector<UInt8> out((size_t)tile.dataSize - links + wider, 0);
    std::memcpy(out.data(), tile.data, before);
    std::memcpy(out.data() + before + wider, tile.data + before + links, (size_t)tile.dataSize - before - links);
    reinterpret_cast<dtMeshHeader*>(out.data())->maxLinkCount = h.maxLinkCount + extra;
    return out;
}

int CountBorderEdges(const dtMeshTile& tile)
{
    int count = 0;
    for (int p = 0; p < tile.header->polyCount; ++p)
        for (int k = 0; k < tile.polys[p].vertCount; ++k)
            count += (tile.polys[p].neis[k] & DT_EXT_LINK) != 0;
    return count;
}

int CountExternalLinks(const dtMeshTile& tile)
{
    int count = 0;
    for (int p = 0; p < tile.header->polyCount; ++p)
        for (unsigned int l = tile.polys[p].firstLink; l != DT_NULL_LINK; l = tile.links[l].next)
            count += tile.links[l].side != 0xFF;
    return count;
}
} // namespace

// The middle tile is baked plain and its neighbours striped across the shared borders, so that the
// middle tile's few long border edges each meet many polygons: with one link an edge, as the
// polygons' vertex counts reserve, Detour would run out and drop links without a word.
TEST_F(NavMeshCarvingTest, BorderEdgesMeetingManyNeighbourPolygonsKeepAllTheirLinks)
{
    NavMeshBakeSettings settings = FourTileSettings();
    const BakedNavMesh plain = Bake(StripedFloor(Stripes::kNone), settings);
    const BakedNavMesh rows = Bake(StripedFloor(Stripes::kRows), settings);
    const BakedNavMesh columns = Bake(StripedFloor(Stripes::kColumns), settings);
    ASSERT_EQ(plain.tiles.size(), 9u);
    m_Baked = plain;
    for (BakedTile& tile : m_Baked.tiles)
    {
        // Left and right of the middle the rows cross its x borders, above and below the columns
        // its z borders.
        if (tile.x != 1 && tile.y == 1)
            tile = *TileAt(rows, tile.x, tile.y);
        else if (tile.x == 1 && tile.y != 1)
            tile = *TileAt(columns, tile.x, tile.y);
    }
    const std::vector<UInt8> bytes = WriteMeshSet(m_Baked);
    m_Stock = CreateStockNavMesh(m_Baked);
    m_Asset = MakeLoadedAsset(bytes, "Striped NavMesh");
    GetNavMeshManager().LoadNavMesh(m_Asset->GetDetourMesh(), nullptr);

    const dtNavMesh& mesh = *m_Asset->GetDetourMesh();
    const dtMeshTile* middle = mesh.getTileAt(1, 1, 0);
    ASSERT_TRUE(middle && middle->header);
    const int borderEdges = CountBorderEdges(*middle);
    ASSERT_GT(CountExternalLinks(*middle), 2 * borderEdges) << "the border edges meet several polygons each";

    const ObstaclePlace place{15, 15, 0.3f, 0.3f};
    MakeObstacle(place);
    ASSERT_TRUE(Carve());
    ExpectCarved({place});
    middle = mesh.getTileAt(1, 1, 0);
    // The links Detour makes across the carved tile's border when it has room to spare.
    dtNavMesh* roomy = dtAllocNavMesh();
    ASSERT_TRUE(dtStatusSucceed(roomy->init(&m_Baked.params)));
    for (const BakedTile& tile : m_Baked.tiles)
    {
        std::vector<UInt8> data = tile.data;
        if (tile.x == 1 && tile.y == 1)
            data = WithRoomForLinks(*middle, 1000);
        auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
        std::memcpy(copy, data.data(), data.size());
        ASSERT_TRUE(dtStatusSucceed(roomy->addTile(copy, (int)data.size(), DT_TILE_FREE_DATA, 0, nullptr)));
    }
    const dtNavMesh& reference = *roomy;
    const int wanted = CountExternalLinks(*reference.getTileAt(1, 1, 0));
    dtFreeNavMesh(roomy);
    EXPECT_GT(wanted, 2 * borderEdges);
    EXPECT_EQ(CountExternalLinks(*middle), wanted);
}

TEST_F(NavMeshCarvingTest, MovingTheObstacleAwayRestoresTheBakedTilesExactly)
{
    NavMesh& asset = LoadMesh(LargeFloor(), FourTileSettings());
    NavMeshObstacle& obstacle = MakeObstacle({5, 5, 1, 1});
    ASSERT_TRUE(Carve());
    const dtNavMesh& mesh = *asset.GetDetourMesh();
    const UInt32 counter = asset.GetDetourMesh()->GetChangeCounter();
    // Off the floor altogether.
    obstacle.GetGameObject()->GetTransform()->SetPosition(Vector3f(50, 0.5f, 50));
    EXPECT_TRUE(Carve());
    EXPECT_NE(asset.GetDetourMesh()->GetChangeCounter(), counter);
    for (int s = 0; s < mesh.getMaxTiles(); ++s)
    {
        const dtMeshTile* tile = mesh.getTile(s);
        ASSERT_TRUE(tile && tile->header);
        ExpectSameAsStored(*tile, StoredTile(asset.GetMeshData(), s));
    }
    float from[3] = {5, 0, 1.5f}, to[3] = {5, 0, 8.5f};
    EXPECT_EQ(StraightPath(from, to).size(), 6u) << "straight across again";

    // Back in, then carving switched off: restored as well.
    obstacle.GetGameObject()->GetTransform()->SetPosition(Vector3f(5, 0.5f, 5));
    EXPECT_TRUE(Carve());
    EXPECT_GT(StraightPath(from, to).size(), 6u);
    obstacle.SetCarve(false);
    obstacle.UpdateCarvingState();
    EXPECT_TRUE(Carve());
    for (int s = 0; s < mesh.getMaxTiles(); ++s)
        ExpectSameAsStored(*mesh.getTile(s), StoredTile(asset.GetMeshData(), s));
}

TEST(CarveRecordOrder, ByTranslationXThenZThenYThenTheLargerFirst)
{
    struct Case
    {
        float x, y, z, extent;
    };
    // Listed in the order expected.
    const Case cases[] = {{-3, 9, 9, 1}, {1, 5, -2, 1}, {1, -1, 0, 1}, {1, 0, 0, 3}, {1, 0, 0, 2}, {1, 0, 0, 0.5f}, {2, 0, -9, 1}};
    std::vector<CarveRecord> records(std::size(cases));
    for (size_t i = 0; i < records.size(); ++i)
    {
        std::memset(&records[i], 0, sizeof(CarveRecord));
        records[i].matrix.SetIdentity();
        records[i].matrix.m_Data[12] = cases[i].x;
        records[i].matrix.m_Data[13] = cases[i].y;
        records[i].matrix.m_Data[14] = cases[i].z;
        records[i].extents = Vector3f(cases[i].extent, cases[i].extent, cases[i].extent);
    }
    dynamic_array<const CarveRecord*> order(kMemTempAlloc);
    for (size_t i : {4u, 6u, 0u, 2u, 5u, 1u, 3u})
        order.push_back(&records[i]);
    SortCarveRecords(order);
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(order[i], &records[i]) << "place " << i;
}

TEST_F(NavMeshCarvingTest, CarvedTilesKeepTheirOffMeshConnectionsAfterTheGroundAndFanTheirCutPolygons)
{
    NavMeshBakeInput input;
    const float a[3] = {0, 0, 0}, b[3] = {5, 0, 0}, c[3] = {5, 0, 4}, d[3] = {0, 0, 4};
    input.AddQuad(a, b, c, d);
    const float e[3] = {7, 0, 0}, f[3] = {12, 0, 0}, g[3] = {12, 0, 4}, h[3] = {7, 0, 4};
    input.AddQuad(e, f, g, h);
    input.offMeshConnections.push_back({{4.3f, 0, 2}, {7.7f, 0, 2}});
    LoadMesh(input, NavMeshBakeSettings());
    const dtNavMesh& mesh = *m_Asset->GetDetourMesh();
    const dtMeshTile* baked = StockTileLike(*mesh.getTile(0));
    ASSERT_EQ(baked->header->offMeshConCount, 1);
    const dtOffMeshConnection bakedConnection = baked->offMeshCons[0];
    MakeObstacle({2, 2, 0.4f, 0.4f});
    ASSERT_TRUE(Carve());
    const dtMeshTile& tile = *mesh.getTile(0);
    const dtMeshHeader& header = *tile.header;
    int ground = 0;
    for (int p = 0; p < header.polyCount; ++p)
        ground += tile.polys[p].getType() == DT_POLYTYPE_GROUND;
    // Ground first, then the connection, its two end vertices last.
    EXPECT_EQ(header.offMeshBase, ground);
    EXPECT_EQ(header.polyCount, ground + 1);
    EXPECT_EQ(header.detailMeshCount, ground);
    EXPECT_EQ(header.bvNodeCount, 0);
    ASSERT_EQ(header.offMeshConCount, 1);
    const dtPoly& link = tile.polys[header.offMeshBase];
    EXPECT_EQ(link.getType(), DT_POLYTYPE_OFFMESH_CONNECTION);
    EXPECT_EQ(link.verts[0], header.vertCount - 2);
    EXPECT_EQ(link.verts[1], header.vertCount - 1);
    EXPECT_EQ(tile.offMeshCons[0].poly, header.offMeshBase);
    EXPECT_EQ(tile.offMeshCons[0].rad, bakedConnection.rad);
    EXPECT_EQ(std::memcmp(tile.offMeshCons[0].pos, bakedConnection.pos, sizeof(bakedConnection.pos)), 0);
    EXPECT_EQ(link.flags, baked->polys[baked->header->offMeshBase].flags);
    EXPECT_GT(header.polyCount, baked->header->polyCount) << "the cut made more polygons";

    // Cut polygons (corners on the 0.01 grid off the baked ones) are fans without inner vertices:
    // edge flags (1 for the first) + 4 + (16 for the last).
    int fans = 0;
    for (int p = 0; p < ground; ++p)
    {
        const dtPolyDetail& detail = tile.detailMeshes[p];
        if (detail.vertCount != 0 || detail.triCount != tile.polys[p].vertCount - 2)
            continue;
        bool fan = true;
        for (int j = 0; j < detail.triCount; ++j)
        {
            const unsigned char* tri = &tile.detailTris[(detail.triBase + j) * 4];
            fan = fan && tri[0] == 0 && tri[1] == j + 1 && tri[2] == j + 2;
        }
        if (!fan)
            continue;
        ++fans;
        for (int j = 0; j < detail.triCount; ++j)
        {
            const unsigned char* tri = &tile.detailTris[(detail.triBase + j) * 4];
            EXPECT_EQ(tri[3], (j == 0 ? 1 : 0) + 4 + (j == detail.triCount - 1 ? 16 : 0)) << "polygon " << p;
        }
    }
    EXPECT_GT(fans, 0);
    // Stock queries still cross the link from the carved tile.
    float from[3] = {1, 0, 3.5f}, to[3] = {11, 0, 2};
    const std::vector<float> corners = StraightPath(from, to);
    ASSERT_FALSE(corners.empty());
    EXPECT_NEAR(corners[corners.size() - 3], 11, 0.1f);
}

// A mesh whose references leave room for no more polygons per tile than the baked ones need: a
// carve that would make more leaves the tile as baked rather than hand out references that name
// another tile.
TEST_F(NavMeshCarvingTest, ACarveBeyondThePolygonsATileCanNameLeavesTheTileAsBaked)
{
    m_Baked = Bake(LargeFloor());
    ASSERT_EQ(m_Baked.tiles.size(), 1u);
    std::vector<UInt8> bytes = WriteMeshSet(m_Baked);
    MeshSetHeader header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    m_Stock = CreateStockNavMesh(m_Baked);
    const dtNavMesh& stock = *m_Stock;
    header.params.maxPolys = stock.getTile(0)->header->polyCount;
    ASSERT_LE(header.params.maxPolys, 4) << "a plain floor needs few polygons";
    std::memcpy(bytes.data(), &header, sizeof(header));
    m_Asset = MakeLoadedAsset(bytes, "Tight NavMesh");
    ASSERT_NE(m_Asset->GetDetourMesh(), nullptr);
    GetNavMeshManager().LoadNavMesh(m_Asset->GetDetourMesh(), nullptr);
    MakeObstacle({10, 10, 1, 1});
    EXPECT_TRUE(Carve());
    const dtNavMesh& mesh = *m_Asset->GetDetourMesh();
    ExpectSameAsStored(*mesh.getTile(0), StoredTile(m_Asset->GetMeshData(), 0));
}
