// Ground heights from the detail mesh and from real terrain assets under it.

#include <gtest/gtest.h>

#include <recastnavigation/DetourNavMeshQuery.h>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Navigation/DetourMesh.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/MeshSet.h"
#include "Runtime/Navigation/Tests/NavigationTestSupport.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

using namespace NavigationTesting;

namespace
{
class HeightMeshQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureNavigationEngine();
        TerrainTesting::EnsureTerrainEngine();
        if (!GetITerrainManager())
            SetITerrainManager(NewTerrainManager());
        const std::vector<UInt8> bytes = WriteMeshSet(Bake(FloorWithBoxHole()));
        m_Mesh = DetourMesh::Create();
        ASSERT_EQ(LoadMeshSet(m_Mesh, bytes.data(), bytes.size()), DT_SUCCESS);
        m_Query = dtAllocNavMeshQuery();
        ASSERT_EQ(m_Query->init(m_Mesh, 2048), DT_SUCCESS);
        const float point[3] = {2, 0, 2}, extents[3] = {1, 2, 1};
        dtQueryFilter filter;
        float nearest[3];
        ASSERT_EQ(m_Query->findNearestPoly(point, extents, &filter, &m_Ref, nearest), DT_SUCCESS);
        ASSERT_NE(m_Ref, 0u);
        m_Mesh->getTileAndPolyByRefUnsafe(m_Ref, &m_Tile, &m_Poly);
        // Detour's own detail height at the point is what the detail lookup must find.
        ASSERT_EQ(m_Query->getPolyHeight(m_Ref, point, &m_DetailHeight), DT_SUCCESS);
    }
    void TearDown() override
    {
        dtFreeNavMeshQuery(m_Query);
        DetourMesh::Destroy(m_Mesh);
        for (TerrainData* terrain : m_Terrains)
            DestroySingleObject(terrain);
    }
    // A flat terrain 20 x 20 from the origin at height y (raw samples 0, so the height is y exactly).
    HeightmapData Terrain(float y)
    {
        TerrainData& terrain = TerrainTesting::NewTerrainData("Ground", 3, 3, 0, Vector3f(10, 600, 10));
        m_Terrains.push_back(&terrain);
        HeightmapData entry;
        entry.position = Vector3f(0, y, 0);
        entry.terrainData = PPtr<Object>(terrain.GetInstanceID());
        return entry;
    }

    DetourMesh* m_Mesh = nullptr;
    dtNavMeshQuery* m_Query = nullptr;
    dtPolyRef m_Ref = 0;
    const dtMeshTile* m_Tile = nullptr;
    const dtPoly* m_Poly = nullptr;
    float m_DetailHeight = 0;
    std::vector<TerrainData*> m_Terrains;
};
} // namespace

TEST_F(HeightMeshQueryTest, NearerOfDetailAndTerrainWinsAndTiesGoToTheTerrain)
{
    dynamic_array<HeightmapData> heightmaps(kMemDynamicArray);
    const float h = m_DetailHeight;
    // The raised point 0.2 above the detail height and 0.1 below the terrain: the terrain.
    heightmaps.push_back(Terrain(h + 0.3f));
    HeightMeshQuery raised(&heightmaps, 0.42f);
    float position[3] = {2, h + 0.2f - 0.42f, 2};
    float height = -100;
    EXPECT_EQ(raised.GetHeight(m_Tile, m_Poly, position, &height), DT_SUCCESS);
    EXPECT_FLOAT_EQ(height, h + 0.3f);
    // A terrain further than the detail mesh: the detail height.
    heightmaps[0].position.y = h + 0.5f;
    EXPECT_EQ(raised.GetHeight(m_Tile, m_Poly, position, &height), DT_SUCCESS);
    EXPECT_FLOAT_EQ(height, h);

    // Both exactly 0.25 away (no offset, so every value is exact): the terrain.
    heightmaps[0].position.y = h + 0.5f;
    HeightMeshQuery level(&heightmaps, 0.0f);
    float middle[3] = {2, h + 0.25f, 2};
    ASSERT_EQ((middle[1] - h), (heightmaps[0].position.y - middle[1]));
    EXPECT_EQ(level.GetHeight(m_Tile, m_Poly, middle, &height), DT_SUCCESS);
    EXPECT_EQ(height, h + 0.5f);

    // Of two terrains the nearer one; a terrain reference that does not resolve is passed over.
    heightmaps.push_back(Terrain(h + 0.3f));
    HeightmapData dangling;
    dangling.terrainData = PPtr<Object>(123456789);
    heightmaps.push_back(dangling);
    EXPECT_EQ(level.GetHeight(m_Tile, m_Poly, middle, &height), DT_SUCCESS);
    EXPECT_FLOAT_EQ(height, h + 0.3f);
}

TEST_F(HeightMeshQueryTest, OutsideEverythingFailsWithTheUnraisedHeight)
{
    dynamic_array<HeightmapData> heightmaps(kMemDynamicArray);
    heightmaps.push_back(Terrain(1.0f));
    HeightMeshQuery query(&heightmaps, 0.42f);
    // Far beyond the polygon's triangles and the terrain's edge.
    float position[3] = {50, 0.7f, 50};
    float height = -100;
    EXPECT_NE(query.GetHeight(m_Tile, m_Poly, position, &height) & DT_FAILURE, 0u);
    EXPECT_EQ(height, 0.7f);
    // Without heightmaps the detail mesh alone answers.
    HeightMeshQuery detailOnly(nullptr, 0.42f);
    float onFloor[3] = {2, 0, 2};
    EXPECT_EQ(detailOnly.GetHeight(m_Tile, m_Poly, onFloor, &height), DT_SUCCESS);
    EXPECT_FLOAT_EQ(height, m_DetailHeight);
}

TEST_F(HeightMeshQueryTest, DetailIndicesOutsideTheTileAreSkipped)
{
    HeightMeshQuery query(nullptr, 0.0f);
    const long polyIndex = m_Poly - m_Tile->polys;
    const dtPolyDetail& detail = m_Tile->detailMeshes[polyIndex];
    ASSERT_GT(detail.triCount, 0);
    unsigned char* tris = const_cast<unsigned char*>(m_Tile->detailTris);
    std::vector<unsigned char> saved(tris + detail.triBase * 4, tris + (detail.triBase + detail.triCount) * 4);
    // Every triangle of the polygon names a detail vertex beyond the tile's last one.
    const int beyond = m_Poly->vertCount + (m_Tile->header->detailVertCount - (int)detail.vertBase);
    ASSERT_LT(beyond, 256);
    for (int t = 0; t < detail.triCount; ++t)
        tris[(detail.triBase + t) * 4 + 1] = (unsigned char)beyond;
    float point[3] = {2, 0, 2};
    float height = -100;
    EXPECT_FALSE(query.GetDetailHeight(m_Tile, m_Poly, point, height));
    EXPECT_EQ(height, -100);
    std::copy(saved.begin(), saved.end(), tris + detail.triBase * 4);
    EXPECT_TRUE(query.GetDetailHeight(m_Tile, m_Poly, point, height));
}

TEST(TriangleHeight, InsideWithinTheBarycentricTolerance)
{
    const float a[3] = {0, 1, 0}, b[3] = {0, 1, 1}, c[3] = {1, 3, 0};
    struct Case
    {
        float x, z;
        bool inside;
        float height;
    };
    const Case cases[] = {
        {0.25f, 0.25f, true, 1.5f}, {0, 0, true, 1},        {1, 0, true, 3},
        {0.5f, 0.5f, true, 2},      {-5e-5f, 0.5f, true, 1}, {-3e-4f, 0.5f, false, 0},
        {0.6f, 0.6f, false, 0},     {2, 2, false, 0},
    };
    for (const Case& c2 : cases)
    {
        const float p[3] = {c2.x, 100, c2.z};
        float h = -1;
        EXPECT_EQ(ClosestHeightOnTriangle(p, a, b, c, h), c2.inside) << c2.x << " " << c2.z;
        if (c2.inside)
        {
            EXPECT_NEAR(h, c2.height, 1e-3f) << c2.x << " " << c2.z;
        }
    }
    const float flat[3] = {0, 0, 0}, same[3] = {0, 5, 0};
    float h = -1;
    const float p[3] = {0, 0, 0};
    EXPECT_FALSE(ClosestHeightOnTriangle(p, flat, same, flat, h)) << "no area in x/z";
}
