// Height fields: the library's own triangles of a cell, rays straight down and slanted against
// triangles worked out here, reloading, a ball resting on the surface, and the descriptions and
// uses the kit refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include "Platform/Physics/HeightField.h"
#include "Platform/Physics/Tests/KitTestSupport.h"

using namespace PhysicsKitTest;

namespace
{
constexpr uint32_t kDiagonal = 1u << 23;

// rows x columns sample words, row-major, every cell split from (r, c) to (r + 1, c + 1).
std::vector<uint32_t> Samples(int rows, int columns, int (*height)(int row, int column))
{
    std::vector<uint32_t> words(size_t(rows) * columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            words[size_t(r) * columns + c] = uint32_t(uint16_t(int16_t(height(r, c)))) | kDiagonal;
    return words;
}

HeightFieldDesc Desc(int rows, int columns, const std::vector<uint32_t>& words)
{
    HeightFieldDesc desc;
    desc.rows = uint32_t(rows);
    desc.columns = uint32_t(columns);
    desc.samples = words.data();
    return desc;
}

ShapeDesc FieldShape(HeightField* field, float heightScale, float rowScale, float columnScale)
{
    ShapeDesc shape;
    shape.type = kShapeHeightField;
    shape.heightField = field;
    shape.heightScale = heightScale;
    shape.rowScale = rowScale;
    shape.columnScale = columnScale;
    return shape;
}

Actor* StaticField(KitWorld& world, const ShapeDesc& shape, Vec3 position)
{
    ActorDesc desc;
    desc.globalPose.position = position;
    desc.shapes = &shape;
    desc.shapeCount = 1;
    return world.scene->createActor(desc);
}

int Hills(int r, int c)
{
    return int(9000 * std::sin(r * 0.37) * std::cos(c * 0.23) + 3000 * std::sin(c * 0.71 + r * 0.11));
}

// The height of the surface at grid coordinates (x, z), worked from the two triangles of the
// cell: the one with x - r >= z - c is (r, c), (r + 1, c), (r + 1, c + 1).
double SurfaceHeight(int (*height)(int, int), double x, double z, int rows, int columns)
{
    int r = std::min(int(std::floor(x)), rows - 2), c = std::min(int(std::floor(z)), columns - 2);
    double fx = x - r, fz = z - c;
    double h00 = height(r, c), h10 = height(r + 1, c), h01 = height(r, c + 1), h11 = height(r + 1, c + 1);
    if (fx >= fz)
        return h00 + fx * (h10 - h00) + fz * (h11 - h10);
    return h00 + fz * (h01 - h00) + fx * (h11 - h01);
}

struct TriangleCollector : public btTriangleCallback
{
    void processTriangle(btVector3* triangle, int, int) override
    {
        for (int i = 0; i < 3; ++i)
            corners.push_back(triangle[i]);
    }
    std::vector<btVector3> corners;
};
} // namespace

// The library's contacts use its own triangles: with the flag the shape sets they must be the
// kit's, both touching the (0, 0)-(1, 1) diagonal and neither the (1, 0)-(0, 1) one.
TEST(HeightFieldTest, LibraryTrianglesOfACellShareTheKitsDiagonal)
{
    KitWorld world;
    std::vector<uint32_t> words = Samples(2, 2, [](int r, int c) { return 100 * r + 10 * c; });
    HeightField* field = world.sdk->createHeightField(Desc(2, 2, words));
    ASSERT_NE(field, nullptr);
    Actor* actor = StaticField(world, FieldShape(field, 1, 1, 1), Vec3{});
    ASSERT_NE(actor, nullptr);
    Shape* shape = actor->getShapes()[0];
    TriangleCollector collector;
    static_cast<btHeightfieldTerrainShape*>(shape->GetBulletShape())->processAllTriangles(&collector, btVector3(-10, -1000, -10), btVector3(10, 1000, 10));
    ASSERT_EQ(collector.corners.size(), 6u);
    const Vec3 frame = shape->GetBulletFrame().position;
    for (int t = 0; t < 2; ++t)
    {
        bool has00 = false, has11 = false, has10 = false, has01 = false;
        for (int i = 0; i < 3; ++i)
        {
            btVector3 p = collector.corners[size_t(t) * 3 + i];
            int r = int(std::lround(p.x() + frame.x)), c = int(std::lround(p.z() + frame.z));
            EXPECT_NEAR(p.y() + frame.y, 100 * r + 10 * c, 1e-3) << "corner " << r << ", " << c;
            has00 |= r == 0 && c == 0;
            has11 |= r == 1 && c == 1;
            has10 |= r == 1 && c == 0;
            has01 |= r == 0 && c == 1;
        }
        EXPECT_TRUE(has00 && has11) << "triangle " << t;
        EXPECT_NE(has10, has01) << "triangle " << t;
    }
}

// Straight down at random points of a hilly 65 x 65 field on a moved actor: the hit is the
// height of the containing triangle, the normal that triangle's.
TEST(HeightFieldTest, RaysStraightDownHitTheContainingTriangle)
{
    KitWorld world;
    const int n = 65;
    std::vector<uint32_t> words = Samples(n, n, Hills);
    HeightField* field = world.sdk->createHeightField(Desc(n, n, words));
    ASSERT_NE(field, nullptr);
    words.assign(words.size(), 0);  // the kit keeps its own copy
    const float hs = 40.0f / 32766, rs = 2.5f, cs = 1.5f;
    const Vec3 at{-30, 5, 12};
    ASSERT_NE(StaticField(world, FieldShape(field, hs, rs, cs), at), nullptr);
    std::mt19937 rng(129);
    std::uniform_real_distribution<double> ux(0, n - 1), uz(0, n - 1);
    for (int i = 0; i < 1000; ++i)
    {
        double x = ux(rng), z = uz(rng);
        Ray ray{Vec3{at.x + float(x * rs), 200, at.z + float(z * cs)}, Vec3{0, -1, 0}};
        RaycastHit hit;
        Shape* shape = world.scene->raycastClosestShape(ray, kAllShapes, hit, ~0u, 1000);
        ASSERT_NE(shape, nullptr) << x << ", " << z;
        double expected = at.y + SurfaceHeight(Hills, x, z, n, n) * hs;
        EXPECT_NEAR(hit.worldImpact.y, expected, 1e-4 * 40) << x << ", " << z;
        EXPECT_NEAR(hit.distance, 200 - expected, 1e-4 * 40);
        // The normal is perpendicular to both edges of the triangle through the hit.
        int r = std::min(int(x), n - 2), c = std::min(int(z), n - 2);
        bool rowSide = x - r >= z - c;
        auto corner = [&](int dr, int dc) {
            return Vec3{float((r + dr) * rs), float(Hills(r + dr, c + dc) * hs), float((c + dc) * cs)};
        };
        Vec3 a = corner(0, 0), b = rowSide ? corner(1, 0) : corner(0, 1), d = corner(1, 1);
        Vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{d.x - a.x, d.y - a.y, d.z - a.z};
        const Vec3& nrm = hit.worldNormal;
        EXPECT_NEAR(nrm.x * e1.x + nrm.y * e1.y + nrm.z * e1.z, 0, 1e-4);
        EXPECT_NEAR(nrm.x * e2.x + nrm.y * e2.y + nrm.z * e2.z, 0, 1e-4);
        EXPECT_GT(nrm.y, 0);
        EXPECT_EQ(hit.faceID, uint32_t(2 * (r * (n - 1) + c) + (rowSide ? 0 : 1)));
    }
}

// A field whose samples lie on one plane: slanted rays from above cross it where the plane
// equation says, also when they travel across many cells first.
TEST(HeightFieldTest, SlantedRaysCrossAPlanarFieldInClosedForm)
{
    KitWorld world;
    const int n = 33;
    auto plane = [](int r, int c) { return 300 * r - 200 * c + 1000; };
    std::vector<uint32_t> words = Samples(n, n, plane);
    HeightField* field = world.sdk->createHeightField(Desc(n, n, words));
    const float hs = 0.01f, rs = 1.0f, cs = 2.0f;
    ASSERT_NE(StaticField(world, FieldShape(field, hs, rs, cs), Vec3{}), nullptr);
    // y = 10 + 3 x - 1 z in world units (x = r, z = 2 c).
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(2, 30), angle(0, 6.2831853f), tilt(0.2f, 1.2f);
    for (int i = 0; i < 300; ++i)
    {
        float px = u(rng), pz = 2 * u(rng);
        float py = 10 + 3 * px - pz;
        float a = angle(rng), b = tilt(rng);
        Vec3 d{std::sin(b) * std::cos(a), -std::cos(b), std::sin(b) * std::sin(a)};
        // Start where the ray is above the plane: step back along it until well above.
        float back = 20;
        Vec3 o{px - d.x * back, py - d.y * back, pz - d.z * back};
        float above = o.y - (10 + 3 * o.x - o.z);
        if (above <= 0.1f)
            continue;
        RaycastHit hit;
        Shape* shape = world.scene->raycastClosestShape(Ray{o, d}, kAllShapes, hit, ~0u, 1000);
        if (o.x < 0 || o.x > n - 1 || o.z < 0 || o.z > 2 * (n - 1))
        {
            // The ray may enter the field from the side below the surface; skip those.
            if (!shape)
                continue;
        }
        ASSERT_NE(shape, nullptr);
        EXPECT_NEAR(hit.distance, back, 2e-3) << i;
        EXPECT_NEAR(hit.worldImpact.x, px, 2e-3);
        EXPECT_NEAR(hit.worldImpact.z, pz, 2e-3);
        float len = std::sqrt(9.0f + 1 + 1);
        EXPECT_NEAR(hit.worldNormal.x, -3 / len, 1e-4);
        EXPECT_NEAR(hit.worldNormal.y, 1 / len, 1e-4);
        EXPECT_NEAR(hit.worldNormal.z, 1 / len, 1e-4);
    }
    // Short of the surface, beside the field, and pointing away: no hit.
    RaycastHit hit;
    EXPECT_EQ(world.scene->raycastClosestShape(Ray{Vec3{5, 100, 5}, Vec3{0, -1, 0}}, kAllShapes, hit, ~0u, 50),
              nullptr);
    EXPECT_EQ(world.scene->raycastClosestShape(Ray{Vec3{-1, 100, 5}, Vec3{0, -1, 0}}, kAllShapes, hit, ~0u, 1000),
              nullptr);
    EXPECT_EQ(world.scene->raycastClosestShape(Ray{Vec3{5, 100, 5}, Vec3{0, 1, 0}}, kAllShapes, hit, ~0u, 1000),
              nullptr);
    Bounds bounds;
    world.scene->getActors()[0]->getShapes()[0]->getWorldBounds(bounds);
    EXPECT_NEAR(bounds.min.x, 0, 1e-4);
    EXPECT_NEAR(bounds.max.x, 32, 1e-4);
    EXPECT_NEAR(bounds.max.z, 64, 1e-4);
    EXPECT_NEAR(bounds.min.y, 10 - 32 * 2 * 1.0f, 1e-3);
    EXPECT_NEAR(bounds.max.y, 10 + 3 * 32, 1e-3);
}

// Reloading replaces the samples under the shapes already built on them: rays and contacts see
// the new surface.
TEST(HeightFieldTest, ReloadedSamplesMoveTheSurface)
{
    KitWorld world;
    std::vector<uint32_t> flat = Samples(9, 9, [](int, int) { return 0; });
    HeightField* field = world.sdk->createHeightField(Desc(9, 9, flat));
    ASSERT_NE(StaticField(world, FieldShape(field, 0.001f, 1, 1), Vec3{}), nullptr);
    RaycastHit hit;
    Ray down{Vec3{4.3f, 50, 3.1f}, Vec3{0, -1, 0}};
    ASSERT_NE(world.scene->raycastClosestShape(down, kAllShapes, hit, ~0u, 100), nullptr);
    EXPECT_NEAR(hit.worldImpact.y, 0, 1e-5);
    std::vector<uint32_t> raised = Samples(9, 9, [](int, int) { return 5000; });
    ASSERT_TRUE(field->loadFromDesc(Desc(9, 9, raised)));
    ASSERT_NE(world.scene->raycastClosestShape(down, kAllShapes, hit, ~0u, 100), nullptr);
    EXPECT_NEAR(hit.worldImpact.y, 5, 1e-5);
    // A ball dropped on the raised field comes to rest on it, not on the old one.
    Actor* ball = world.Ball(Vec3{4, 7, 4}, 0.5f);
    world.Step(0.01f, 300);
    EXPECT_NEAR(ball->getGlobalPosition().y, 5.5f, 0.05f);
}

// A ball dropped on a tilted-free flat patch of a hilly field rests at the sample height plus its
// radius: the library's contacts use the same surface as the rays.
TEST(HeightFieldTest, BallRestsOnTheSurface)
{
    KitWorld world;
    const int n = 17;
    auto patch = [](int r, int c) { return (r >= 6 && r <= 10 && c >= 6 && c <= 10) ? 2000 : 8000 - 400 * r; };
    std::vector<uint32_t> words = Samples(n, n, patch);
    HeightField* field = world.sdk->createHeightField(Desc(n, n, words));
    ASSERT_NE(StaticField(world, FieldShape(field, 10.0f / 32766, 2, 2), Vec3{-16, 0, -16}), nullptr);
    Actor* ball = world.Ball(Vec3{0, 3, 0}, 0.5f);
    world.Step(0.01f, 300);
    Vec3 p = ball->getGlobalPosition();
    EXPECT_NEAR(p.y, 2000 * 10.0f / 32766 + 0.5f, 0.03f);
    EXPECT_NEAR(p.x, 0, 0.05f);
    EXPECT_NEAR(p.z, 0, 0.05f);
}

TEST(HeightFieldTest, RefusedDescriptionsAndUses)
{
    KitWorld world;
    std::vector<uint32_t> words = Samples(4, 4, [](int, int) { return 0; });
    // Fewer than two rows, no samples, a short stride.
    EXPECT_EQ(world.sdk->createHeightField(Desc(1, 4, words)), nullptr);
    HeightFieldDesc none = Desc(4, 4, words);
    none.samples = nullptr;
    EXPECT_EQ(world.sdk->createHeightField(none), nullptr);
    HeightFieldDesc shortStride = Desc(4, 4, words);
    shortStride.sampleStride = 2;
    EXPECT_EQ(world.sdk->createHeightField(shortStride), nullptr);
    // A cell that asks for the other diagonal; the last row and column name no cell.
    std::vector<uint32_t> other = words;
    other[5] &= ~kDiagonal;
    EXPECT_EQ(world.sdk->createHeightField(Desc(4, 4, other)), nullptr);
    std::vector<uint32_t> edge = words;
    edge[15] &= ~kDiagonal;
    edge[3] &= ~kDiagonal;
    HeightField* field = world.sdk->createHeightField(Desc(4, 4, edge));
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->loadFromDesc(Desc(4, 4, other)));
    EXPECT_EQ(field->getNbRows(), 4u);
    const size_t refusals = world.output.errors.size();
    EXPECT_EQ(refusals, 5u);
    // On a body, with a scale that is not above 0.
    ShapeDesc shape = FieldShape(field, 1, 1, 1);
    EXPECT_EQ(world.Body(Vec3{}, shape), nullptr);
    ShapeDesc flatRows = FieldShape(field, 1, 0, 1);
    EXPECT_EQ(StaticField(world, flatRows, Vec3{}), nullptr);
    // Released only once no shape uses it.
    Actor* actor = StaticField(world, shape, Vec3{});
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(field->getReferenceCount(), 1);
    EXPECT_FALSE(world.sdk->releaseHeightField(*field));
    world.scene->releaseActor(*actor);
    EXPECT_EQ(field->getReferenceCount(), 0);
    EXPECT_TRUE(world.sdk->releaseHeightField(*field));
    EXPECT_EQ(world.sdk->getNbHeightFields(), 0);
}

// Contacts on a height field's triangles take the height field shape's material: a crate sliding
// on it slows by mu g with the two materials' combined friction.
TEST(HeightFieldTest, SlidingOnTheFieldUsesItsMaterial)
{
    KitWorld world;
    MaterialDesc groundDesc;
    groundDesc.dynamicFriction = groundDesc.staticFriction = 0.1f;
    groundDesc.frictionCombineMode = kCombineMinimum;
    const uint16_t ground = world.scene->createMaterial(groundDesc)->getMaterialIndex();
    MaterialDesc crateDesc;
    crateDesc.dynamicFriction = crateDesc.staticFriction = 0.9f;
    const uint16_t crate = world.scene->createMaterial(crateDesc)->getMaterialIndex();
    std::vector<uint32_t> words = Samples(41, 41, [](int, int) { return 0; });
    HeightField* field = world.sdk->createHeightField(Desc(41, 41, words));
    ShapeDesc shape = FieldShape(field, 1, 5, 5);
    shape.materialIndex = ground;
    ASSERT_NE(StaticField(world, shape, Vec3{-100, 0, -100}), nullptr);
    Actor* box = world.Body(Vec3{0, 0.5f, 0}, BoxDesc(Vec3{0.5f, 0.5f, 0.5f}, 0, crate));
    box->setAngularDamping(0);
    const float dt = 0.01f;
    world.Step(dt, 10);
    box->setLinearVelocity(Vec3{6, 0, 0});
    world.Step(dt, 5);
    const float v0 = box->getLinearVelocity().x;
    world.Step(dt, 40);
    const float v1 = box->getLinearVelocity().x;
    ASSERT_GT(v1, 0);
    const float mu = 0.1f;  // the minimum wins over the average
    EXPECT_NEAR((v0 - v1) / (40 * dt), mu * 9.81f, 0.05f * mu * 9.81f);
}
