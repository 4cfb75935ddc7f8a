// Cloth of the kit: a square attached along one edge hangs under gravity without stretching, the
// receive buffers, gravity off and an external acceleration, sleeping, the skinned constraints'
// projection, cooked meshes and descriptors the kit refuses, and tearing past the tear factor.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/Physics/Cloth.h"
#include "Platform/Physics/CollisionMesh.h"
#include "Platform/Physics/Tests/KitTestSupport.h"

using namespace PhysicsKitTest;

namespace
{
const float kDt = 0.02f;

// An n x n grid of side `side` in the x-z plane at height y, z from 0 to side.
struct Grid
{
    Grid(int n, float side, float y)
    {
        for (int r = 0; r < n; ++r)
        {
            for (int c = 0; c < n; ++c)
                points.push_back(Vec3{side * c / (n - 1), y, side * r / (n - 1)});
        }
        for (int r = 0; r + 1 < n; ++r)
        {
            for (int c = 0; c + 1 < n; ++c)
            {
                uint16_t a = uint16_t(r * n + c), b = uint16_t(a + 1), d = uint16_t(a + n), e = uint16_t(d + 1);
                const uint16_t tri[] = {a, d, b, b, d, e};
                indices.insert(indices.end(), tri, tri + 6);
            }
        }
    }
    ClothMesh* Cook(SDK& sdk) const
    {
        ClothMeshDesc desc;
        desc.numVertices = uint32_t(points.size());
        desc.points = points.data();
        desc.numTriangles = uint32_t(indices.size() / 3);
        desc.triangles = indices.data();
        desc.flags = kClothMesh16BitIndices;
        BytesStream stream;
        if (!CookClothMesh(desc, stream))
            return nullptr;
        return sdk.createClothMesh(stream);
    }
    std::vector<Vec3> points;
    std::vector<uint16_t> indices;
};

struct Buffers
{
    explicit Buffers(size_t vertices, size_t indexCount)
        : positions(vertices), normals(vertices), indices(indexCount)
    {
    }
    ClothMeshData Data()
    {
        ClothMeshData data;
        data.verticesPosBegin = positions.data();
        data.verticesNormalBegin = normals.data();
        data.maxVertices = uint32_t(positions.size());
        data.numVerticesPtr = &vertexCount;
        data.indicesBegin = indices.data();
        data.maxIndices = uint32_t(indices.size());
        data.numIndicesPtr = &indexCount;
        data.parentIndicesBegin = parents.data();
        data.maxParentIndices = 0;
        data.numParentIndicesPtr = &parentCount;
        data.flags = kClothMesh16BitIndices;
        return data;
    }
    std::vector<Vec3> positions, normals;
    std::vector<uint16_t> indices, parents;
    uint32_t vertexCount = 99, indexCount = 99, parentCount = 99;
};

float Distance(const Vec3& a, const Vec3& b)
{
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

TEST(KitCloth, ASquareAttachedAlongOneEdgeHangsWithoutStretching)
{
    const int n = 12;
    const float side = 1, y = 5;
    KitWorld world;
    Grid grid(n, side, y);
    ClothMesh* mesh = grid.Cook(*world.sdk);
    ASSERT_NE(mesh, nullptr);
    // A thin static box around the edge z = 0.
    Actor* pole = world.StaticBox(Vec3{0.5f, y, 0}, Vec3{0.6f, 0.02f, 0.02f});
    Buffers buffers(grid.points.size(), grid.indices.size());
    ClothDesc desc;
    desc.clothMesh = mesh;
    desc.meshData = buffers.Data();
    desc.stretchingStiffness = 1;
    desc.flags = kClothGravity;
    Cloth* cloth = world.scene->createCloth(desc);
    ASSERT_NE(cloth, nullptr);
    // The buffers hold the start at once.
    EXPECT_EQ(buffers.vertexCount, uint32_t(n * n));
    EXPECT_EQ(buffers.indexCount, uint32_t(grid.indices.size()));
    EXPECT_EQ(buffers.parentCount, 0u);
    EXPECT_EQ(buffers.indices, grid.indices);
    cloth->attachToShape(pole->getShapes()[0], 0);
    EXPECT_EQ(cloth->getNumberOfAttachedNodes(), n);
    world.Step(kDt, 150);
    float lowest = y;
    for (const Vec3& p : buffers.positions)
        lowest = std::min(lowest, p.y);
    EXPECT_LE(lowest, y - 0.9f * side);
    // The attached edge stays where it was.
    for (int c = 0; c < n; ++c)
        EXPECT_LT(Distance(buffers.positions[size_t(c)], grid.points[size_t(c)]), 1e-3f) << c;
    // No triangle edge longer than 1.05 x its rest length.
    float worst = 0;
    for (size_t t = 0; t < grid.indices.size(); t += 3)
    {
        for (int k = 0; k < 3; ++k)
        {
            uint16_t a = grid.indices[t + size_t(k)], b = grid.indices[t + size_t((k + 1) % 3)];
            float rest = Distance(grid.points[a], grid.points[b]);
            worst = std::max(worst, Distance(buffers.positions[a], buffers.positions[b]) / rest);
        }
    }
    EXPECT_LT(worst, 1.05f);
    // Hanging below its edge along x, in the x-y plane: the normals lie along z.
    EXPECT_NEAR(std::fabs(buffers.normals[size_t(n * n / 2)].z), 1, 0.2f);
    world.scene->releaseCloth(*cloth);
    EXPECT_TRUE(world.sdk->releaseClothMesh(*mesh));
}

TEST(KitCloth, GravityOffHoldsStillAndAnExternalAccelerationMovesIt)
{
    struct Case
    {
        uint32_t flags;
        Vec3 acceleration;
        Vec3 expected;  // displacement after t: a t^2 / 2 for a free cloth
    };
    const float t = 0.5f;
    const int steps = int(t / kDt + 0.5f);
    // Semi-implicit Euler: x_n = a dt^2 n (n + 1) / 2.
    const float factor = kDt * kDt * steps * (steps + 1) / 2;
    for (Case c : {Case{0, Vec3{0, 0, 0}, Vec3{0, 0, 0}}, Case{0, Vec3{2, 0, 0}, Vec3{2 * factor, 0, 0}},
                   Case{kClothGravity, Vec3{0, 0, 0}, Vec3{0, -9.81f * factor, 0}}})
    {
        KitWorld world;
        Grid grid(4, 1, 5);
        ClothMesh* mesh = grid.Cook(*world.sdk);
        Buffers buffers(grid.points.size(), grid.indices.size());
        ClothDesc desc;
        desc.clothMesh = mesh;
        desc.meshData = buffers.Data();
        desc.dampingCoefficient = 0;
        desc.flags = c.flags;
        Cloth* cloth = world.scene->createCloth(desc);
        ASSERT_NE(cloth, nullptr);
        cloth->setExternalAcceleration(c.acceleration);
        world.Step(kDt, steps);
        for (size_t i = 0; i < grid.points.size(); ++i)
        {
            EXPECT_NEAR(buffers.positions[i].x - grid.points[i].x, c.expected.x, 2e-3f) << c.flags;
            EXPECT_NEAR(buffers.positions[i].y - grid.points[i].y, c.expected.y, 2e-3f) << c.flags;
        }
    }
}

TEST(KitCloth, ASleepingClothKeepsStillUntilWoken)
{
    KitWorld world;
    Grid grid(4, 1, 5);
    ClothMesh* mesh = grid.Cook(*world.sdk);
    Buffers buffers(grid.points.size(), grid.indices.size());
    ClothDesc desc;
    desc.clothMesh = mesh;
    desc.meshData = buffers.Data();
    Cloth* cloth = world.scene->createCloth(desc);
    cloth->putToSleep();
    EXPECT_TRUE(cloth->isSleeping());
    world.Step(kDt, 10);
    EXPECT_FLOAT_EQ(buffers.positions[0].y, 5);
    cloth->wakeUp(0.4f);
    EXPECT_FALSE(cloth->isSleeping());
    EXPECT_FLOAT_EQ(cloth->getWakeUpCounter(), 0.4f);
    world.Step(kDt, 10);
    EXPECT_LT(buffers.positions[0].y, 4.95f);
}

TEST(KitCloth, SkinnedConstraintsPullNodesIntoTheirSphereAndOutOfTheCollisionSphere)
{
    KitWorld world;
    Grid grid(3, 1, 5);
    ClothMesh* mesh = grid.Cook(*world.sdk);
    Buffers buffers(grid.points.size(), grid.indices.size());
    ClothDesc desc;
    desc.clothMesh = mesh;
    desc.meshData = buffers.Data();
    Cloth* cloth = world.scene->createCloth(desc);
    std::vector<ClothConstrainCoefficients> coefficients(grid.points.size(), {0.1f, 0.05f, 0, 0});
    std::vector<Vec3> normals(grid.points.size(), Vec3{0, 1, 0});
    // Node 4 (the centre): a collision sphere of 0.5 whose centre sits 0.45 below its constrain
    // position, so the node (pulled to within 0.15 of it) must end at least 0.5 from that centre.
    coefficients[4] = {1, 0, 0.5f, 0.45f};
    cloth->setConstrainPositions(grid.points.data(), 12);
    cloth->setConstrainNormals(normals.data(), 12);
    cloth->setConstrainCoefficients(coefficients.data(), 16);
    world.Step(kDt, 50);
    for (size_t i = 0; i < grid.points.size(); ++i)
    {
        float d = Distance(buffers.positions[i], grid.points[i]);
        if (i == 4)
        {
            Vec3 centre{grid.points[4].x, grid.points[4].y - 0.45f, grid.points[4].z};
            EXPECT_GE(Distance(buffers.positions[4], centre), 0.5f - 1e-4f);
        }
        else
            EXPECT_LE(d, 0.15f + 1e-5f) << i;
    }
    // Maximum distance 0: the nodes are the constrain positions.
    for (ClothConstrainCoefficients& c : coefficients)
        c = {0, 0, 0, 0};
    cloth->setConstrainCoefficients(coefficients.data(), 16);
    world.Step(kDt);
    for (size_t i = 0; i < grid.points.size(); ++i)
        EXPECT_LT(Distance(buffers.positions[i], grid.points[i]), 1e-6f) << i;
}

TEST(KitCloth, MeshesAndDescriptorsThatAreNotValidAreRefused)
{
    KitWorld world;
    Grid grid(3, 1, 5);
    ClothMeshDesc desc;
    desc.numVertices = uint32_t(grid.points.size());
    desc.points = grid.points.data();
    desc.numTriangles = uint32_t(grid.indices.size() / 3);
    desc.triangles = grid.indices.data();
    desc.flags = kClothMesh16BitIndices;
    BytesStream stream;
    std::vector<uint16_t> past = grid.indices;
    past[4] = 9;
    desc.triangles = past.data();
    EXPECT_FALSE(CookClothMesh(desc, stream));
    std::vector<Vec3> nan = grid.points;
    nan[2].y = std::nanf("");
    desc.triangles = grid.indices.data();
    desc.points = nan.data();
    EXPECT_FALSE(CookClothMesh(desc, stream));
    EXPECT_TRUE(stream.bytes.empty());
    // A short stream gives no mesh.
    desc.points = grid.points.data();
    ASSERT_TRUE(CookClothMesh(desc, stream));
    stream.bytes.resize(stream.bytes.size() - 4);
    EXPECT_EQ(world.sdk->createClothMesh(stream), nullptr);
    EXPECT_EQ(world.output.errors.size(), 1u);
    ClothMesh* mesh = grid.Cook(*world.sdk);
    ClothDesc cloth;
    cloth.clothMesh = mesh;
    cloth.friction = INFINITY;
    EXPECT_EQ(world.scene->createCloth(cloth), nullptr);
    cloth.friction = 0.5f;
    cloth.externalAcceleration.x = std::nanf("");
    EXPECT_EQ(world.scene->createCloth(cloth), nullptr);
    EXPECT_EQ(world.scene->getNbCloths(), 0);
    // A mesh a cloth uses stays.
    cloth.externalAcceleration.x = 0;
    Cloth* made = world.scene->createCloth(cloth);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(world.sdk->releaseClothMesh(*mesh));
    world.scene->releaseCloth(*made);
    EXPECT_TRUE(world.sdk->releaseClothMesh(*mesh));
}

namespace
{
// The vertices of the largest piece: vertices sharing a face are in one piece.
size_t LargestPiece(const std::vector<uint16_t>& indices, uint32_t indexCount, uint32_t vertexCount)
{
    std::vector<uint32_t> parent(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i)
        parent[i] = i;
    auto root = [&](uint32_t v) {
        while (parent[v] != v)
            v = parent[v] = parent[parent[v]];
        return v;
    };
    std::vector<bool> used(vertexCount, false);
    for (uint32_t t = 0; t + 2 < indexCount; t += 3)
    {
        for (int k = 0; k < 3; ++k)
            used[indices[t + uint32_t(k)]] = true;
        parent[root(indices[t])] = root(indices[t + 1]);
        parent[root(indices[t + 1])] = root(indices[t + 2]);
    }
    std::vector<size_t> size(vertexCount, 0);
    size_t largest = 0;
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        if (used[v])
            largest = std::max(largest, ++size[root(v)]);
    }
    return largest;
}
} // namespace

TEST(KitCloth, AClothStretchedPastItsTearFactorSplitsAndBelowItStaysWhole)
{
    // A square held along z = 0 by a static pole and along z = 1 by a kinematic pole that moves
    // away to z = 1.6 over three seconds. With a tear factor of 1.3 its links pass the factor
    // and it comes apart; with 2.5 every link stays below the factor and it stays whole.
    const int n = 10;
    const float side = 1;
    for (float factor : {1.3f, 2.5f})
    {
        KitWorld world(Vec3{0, 0, 0});
        Grid grid(n, side, 0);
        ClothMesh* mesh = grid.Cook(*world.sdk);
        ASSERT_NE(mesh, nullptr);
        Actor* fixed = world.StaticBox(Vec3{0.5f, 0, 0}, Vec3{0.6f, 0.02f, 0.02f});
        Actor* moving = world.Body(Vec3{0.5f, 0, side}, BoxDesc(Vec3{0.6f, 0.02f, 0.02f}), 1);
        moving->raiseBodyFlag(kBodyKinematic);
        // Room for twice the vertices, as a tearable cloth's owner gives it.
        Buffers buffers(2 * grid.points.size(), grid.indices.size());
        buffers.parents.assign(buffers.positions.size(), 0xFFFF);
        ClothDesc desc;
        desc.clothMesh = mesh;
        desc.meshData = buffers.Data();
        desc.meshData.maxParentIndices = uint32_t(buffers.parents.size());
        desc.stretchingStiffness = 1;
        desc.tearFactor = factor;
        desc.flags = kClothTearable;
        Cloth* cloth = world.scene->createCloth(desc);
        ASSERT_NE(cloth, nullptr);
        cloth->attachToShape(fixed->getShapes()[0], 0);
        cloth->attachToShape(moving->getShapes()[0], 0);
        ASSERT_EQ(cloth->getNumberOfAttachedNodes(), 2 * n);
        EXPECT_EQ(LargestPiece(buffers.indices, buffers.indexCount, buffers.vertexCount), size_t(n * n));
        EXPECT_EQ(buffers.parentCount, uint32_t(n * n));
        float worst = 0;  // the most stretched link of the mesh, over the run
        for (int i = 0; i < 150; ++i)
        {
            moving->moveGlobalPosition(Vec3{0.5f, 0, side * (1 + 0.6f * float(i + 1) / 150)});
            world.Step(kDt);
            if (buffers.vertexCount != uint32_t(n * n))
                continue;
            for (size_t t = 0; t < grid.indices.size(); t += 3)
                for (int k = 0; k < 3; ++k)
                {
                    const uint16_t a = grid.indices[t + size_t(k)], b = grid.indices[t + size_t((k + 1) % 3)];
                    worst = std::max(worst, Distance(buffers.positions[a], buffers.positions[b]) /
                                                Distance(grid.points[a], grid.points[b]));
                }
        }
        world.Step(kDt, 10);
        const size_t largest = LargestPiece(buffers.indices, buffers.indexCount, buffers.vertexCount);
        if (factor < 1.6f)
        {
            EXPECT_GT(buffers.vertexCount, uint32_t(n * n)) << "the kit added vertices";
            EXPECT_LT(largest, size_t(n * n)) << "it came apart";
            EXPECT_EQ(cloth->getNumberOfParticles(), int(buffers.vertexCount));
            // The held edges stay on their poles, torn or not.
            for (int c = 0; c < n; ++c)
            {
                EXPECT_NEAR(buffers.positions[size_t(c)].z, 0, 1e-3f) << c;
                EXPECT_NEAR(buffers.positions[size_t(n * (n - 1) + c)].z, 1.6f * side, 1e-3f) << c;
            }
            // Every vertex names the mesh vertex it came from; the mesh's own name themselves.
            ASSERT_EQ(buffers.parentCount, buffers.vertexCount);
            for (uint32_t v = 0; v < buffers.vertexCount; ++v)
            {
                ASSERT_LT(buffers.parents[v], n * n) << v;
                if (v < uint32_t(n * n))
                {
                    EXPECT_EQ(buffers.parents[v], v);
                }
            }
        }
        else
        {
            EXPECT_LT(worst, factor);
            EXPECT_GT(worst, 1.3f) << "stretched as far as the torn one was";
            EXPECT_EQ(buffers.vertexCount, uint32_t(n * n));
            EXPECT_EQ(largest, size_t(n * n));
        }
        world.scene->releaseCloth(*cloth);
    }
}
