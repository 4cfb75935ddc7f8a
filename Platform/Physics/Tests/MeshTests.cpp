// Kit meshes: cooking and reading back, rays against a seeded table of triangles with their face
// IDs and barycentric weights, flipped windings, convex hulls, bodies resting on and made of
// meshes, every stream the kit must refuse, and smooth sphere collisions over seams and a ridge.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Platform/Physics/CollisionMesh.h"
#include "Platform/Physics/Tests/KitTestSupport.h"

using namespace PhysicsKitTest;

namespace
{
Vec3 Sub(Vec3 a, Vec3 b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Cross(Vec3 a, Vec3 b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

BytesStream Cooked(const std::vector<Vec3>& points, const std::vector<uint32_t>& indices, uint32_t flags = 0)
{
    TriangleMeshDesc desc;
    desc.numVertices = uint32_t(points.size());
    desc.points = points.data();
    desc.numTriangles = uint32_t(indices.size() / 3);
    desc.triangles = indices.data();
    desc.flags = flags;
    BytesStream stream;
    EXPECT_TRUE(CookTriangleMesh(desc, stream));
    return stream;
}

Actor* MeshActor(KitWorld& world, TriangleMesh* mesh, Vec3 position, bool dynamic = false)
{
    ShapeDesc shape;
    shape.type = kShapeTriangleMesh;
    shape.triangleMesh = mesh;
    BodyDesc body;
    body.mass = 1;
    ActorDesc desc;
    desc.globalPose.position = position;
    desc.body = dynamic ? &body : nullptr;
    desc.shapes = &shape;
    desc.shapeCount = 1;
    return world.scene->createActor(desc);
}
} // namespace

TEST(KitMeshes, RaysAgainstASeededTableOfTrianglesGiveTheirFaceAndWeights)
{
    KitWorld world;
    // Twenty triangles, each at its own height and spread, facing up or down by winding.
    std::mt19937 random(20261219);
    std::uniform_real_distribution<float> spread(-1, 1);
    std::vector<Vec3> points;
    std::vector<uint32_t> indices;
    for (int i = 0; i < 20; ++i)
    {
        const float cx = 4.0f * float(i % 5), cz = 4.0f * float(i / 5), y = 0.5f * float(i);
        for (int k = 0; k < 3; ++k)
            points.push_back(Vec3{cx + 1.5f * spread(random), y + 0.2f * spread(random), cz + 1.5f * spread(random)});
        for (int k = 0; k < 3; ++k)
            indices.push_back(uint32_t(3 * i + k));
    }
    BytesStream stream = Cooked(points, indices);
    TriangleMesh* mesh = world.sdk->createTriangleMesh(stream);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getCount(0), 60u);
    EXPECT_EQ(mesh->getCount(1), 20u);
    Actor* actor = MeshActor(world, mesh, Vec3{1, 2, 3});
    ASSERT_NE(actor, nullptr);
    Shape* shape = actor->getShapes()[0];
    for (int i = 0; i < 20; ++i)
    {
        // Aim straight down at the point of weights (0.2, 0.3) of triangle i, in world space.
        const Vec3 a = points[3 * i], b = points[3 * i + 1], c = points[3 * i + 2];
        const float u = 0.2f, v = 0.3f;
        const Vec3 target{1 + a.x + u * (b.x - a.x) + v * (c.x - a.x), 2 + a.y + u * (b.y - a.y) + v * (c.y - a.y),
                          3 + a.z + u * (b.z - a.z) + v * (c.z - a.z)};
        Ray ray{Vec3{target.x, 30, target.z}, Vec3{0, -1, 0}};
        RaycastHit hit;
        ASSERT_TRUE(shape->raycast(ray, 100, hit)) << i;
        // Triangles above i may cover the target: only where none does is i the answer.
        RaycastHit nearest;
        ASSERT_TRUE(world.scene->raycastClosestShape(ray, kAllShapes, nearest, 0xFFFFFFFFu, 100)) << i;
        if (hit.faceID != uint32_t(i))
            continue;
        EXPECT_NEAR(hit.worldImpact.y, target.y, 1e-4) << i;
        EXPECT_NEAR(hit.distance, 30 - target.y, 1e-4) << i;
        EXPECT_NEAR(hit.u, u, 1e-4) << i;
        EXPECT_NEAR(hit.v, v, 1e-4) << i;
        Vec3 n = Cross(Sub(b, a), Sub(c, a));
        const float length = std::sqrt(Dot(n, n));
        const float sign = n.y > 0 ? 1.0f : -1.0f;  // facing the ray from above
        EXPECT_NEAR(hit.worldNormal.x, sign * n.x / length, 1e-4) << i;
        EXPECT_NEAR(hit.worldNormal.y, sign * n.y / length, 1e-4) << i;
        EXPECT_EQ(nearest.faceID, hit.faceID);
    }
    // Outside every triangle: no hit.
    RaycastHit miss;
    EXPECT_FALSE(shape->raycast(Ray{Vec3{-50, 30, -50}, Vec3{0, -1, 0}}, 100, miss));
}

TEST(KitMeshes, FlippedNormalsReverseTheWindingAndKeepTheWeightsOfTheGivenOrder)
{
    KitWorld world;
    const std::vector<Vec3> points = {Vec3{0, 0, 0}, Vec3{4, 0, 0}, Vec3{0, 0, 4}};
    const std::vector<uint32_t> indices = {0, 1, 2};
    for (uint32_t flags : {0u, uint32_t(kMeshFlipNormals)})
    {
        BytesStream stream = Cooked(points, indices, flags);
        TriangleMesh* mesh = world.sdk->createTriangleMesh(stream);
        ASSERT_NE(mesh, nullptr);
        const std::vector<uint32_t> expected = flags ? std::vector<uint32_t>{0, 2, 1} : indices;
        EXPECT_EQ(mesh->GetIndices(), expected);
        float t, u, v;
        Vec3 normal;
        uint32_t face;
        // The point 1 along x and 2 along z: weights u = 1/4 (vertex 1), v = 2/4 (vertex 2).
        ASSERT_TRUE(mesh->Raycast(Vec3{1, 5, 2}, Vec3{0, -1, 0}, 10, t, normal, face, u, v));
        EXPECT_NEAR(u, 0.25f, 1e-5) << flags;
        EXPECT_NEAR(v, 0.5f, 1e-5) << flags;
        EXPECT_NEAR(t, 5, 1e-5);
        EXPECT_NEAR(normal.y, 1, 1e-5);
    }
}

TEST(KitMeshes, ConvexHullsAnswerRaysAndCarryABody)
{
    KitWorld world;
    // A unit cube's corners plus points inside it: the hull is the cube.
    std::vector<Vec3> points;
    for (int i = 0; i < 8; ++i)
        points.push_back(Vec3{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    points.push_back(Vec3{0.1f, 0.2f, -0.3f});
    points.push_back(Vec3{0, 0, 0});
    ConvexMeshDesc desc;
    desc.numVertices = uint32_t(points.size());
    desc.points = points.data();
    BytesStream stream;
    ASSERT_TRUE(CookConvexMesh(desc, stream));
    ConvexMesh* hull = world.sdk->createConvexMesh(stream);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->GetHullVertices().size(), 8u);
    EXPECT_NEAR(hull->GetVolume(), 1, 1e-4);
    float t;
    Vec3 normal;
    ASSERT_TRUE(hull->Raycast(Vec3{3, 0.1f, 0.2f}, Vec3{-1, 0, 0}, 10, t, normal));
    EXPECT_NEAR(t, 2.5f, 1e-5);
    EXPECT_NEAR(normal.x, 1, 1e-5);
    EXPECT_FALSE(hull->Raycast(Vec3{3, 0.6f, 0}, Vec3{-1, 0, 0}, 10, t, normal));
    // Dropped on the ground, it rests on a face with its centre half a unit up.
    world.StaticBox(Vec3{0, -1, 0}, Vec3{10, 1, 10});
    ShapeDesc shape;
    shape.type = kShapeConvex;
    shape.convexMesh = hull;
    Actor* body = world.Body(Vec3{0, 2, 0}, shape, 1);
    ASSERT_NE(body, nullptr);
    world.Step(0.01f, 300);
    EXPECT_NEAR(body->getGlobalPosition().y, 0.5f, 0.03f);
    world.output.errors.clear();
    EXPECT_FALSE(world.sdk->releaseConvexMesh(*hull)) << "still used by the body";
    EXPECT_EQ(world.output.errors.size(), 1u);
    world.scene->releaseActor(*body);
    EXPECT_TRUE(world.sdk->releaseConvexMesh(*hull));
    // Points in a plane span nothing.
    std::vector<Vec3> flat = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}, Vec3{1, 0, 1}};
    desc.numVertices = 4;
    desc.points = flat.data();
    BytesStream none;
    EXPECT_FALSE(CookConvexMesh(desc, none));
}

TEST(KitMeshes, BallsRestOnAStaticMeshAndAMeshBodyRestsOnTheGround)
{
    {
        KitWorld world;
        // A 20 x 20 ground of two triangles facing up at y = 0.
        const std::vector<Vec3> quad = {Vec3{-10, 0, -10}, Vec3{10, 0, -10}, Vec3{10, 0, 10}, Vec3{-10, 0, 10}};
        BytesStream stream = Cooked(quad, {0, 2, 1, 0, 3, 2});
        TriangleMesh* ground = world.sdk->createTriangleMesh(stream);
        ASSERT_NE(ground, nullptr);
        MeshActor(world, ground, Vec3{0, 0, 0});
        Actor* ball = world.Ball(Vec3{0, 2, 0}, 0.5f);
        world.Step(0.01f, 300);
        EXPECT_NEAR(ball->getGlobalPosition().y, 0.5f, 0.03f);
    }
    // A moving body made of a small closed mesh (a tetrahedron) falls onto a box. One SDK at a
    // time: the first world is gone.
    KitWorld other;
    other.StaticBox(Vec3{0, -1, 0}, Vec3{10, 1, 10});
    const std::vector<Vec3> tetra = {Vec3{-0.5f, 0, -0.5f}, Vec3{0.5f, 0, -0.5f}, Vec3{0, 0, 0.5f}, Vec3{0, 1, 0}};
    BytesStream tetraStream = Cooked(tetra, {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0});
    TriangleMesh* mesh = other.sdk->createTriangleMesh(tetraStream);
    ASSERT_NE(mesh, nullptr);
    Actor* body = MeshActor(other, mesh, Vec3{0, 1, 0}, true);
    ASSERT_NE(body, nullptr);
    other.Step(0.01f, 300);
    EXPECT_NEAR(body->getGlobalPosition().y, 0, 0.06f) << "its base on the ground";
    EXPECT_FALSE(other.sdk->releaseTriangleMesh(*mesh));
}

TEST(KitMeshes, StreamsTheKitMustRefuseGiveNoMeshAndAnError)
{
    KitWorld world;
    const std::vector<Vec3> points = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}};
    const BytesStream good = Cooked(points, {0, 1, 2});
    struct Row
    {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Row> rows;
    rows.push_back({"empty", {}});
    // Every truncation of the good stream.
    for (size_t n = 1; n < good.bytes.size(); ++n)
        rows.push_back({"truncated", std::vector<unsigned char>(good.bytes.begin(), good.bytes.begin() + long(n))});
    auto changed = [&](size_t offset, unsigned char value) {
        std::vector<unsigned char> bytes = good.bytes;
        bytes[offset] = value;
        return bytes;
    };
    rows.push_back({"another magic", changed(0, 'X')});
    rows.push_back({"another version", changed(4, 2)});
    rows.push_back({"a convex mesh's kind", changed(8, 2)});
    rows.push_back({"an index past the vertices", changed(good.bytes.size() - 4, 3)});
    rows.push_back({"counts out of range", changed(19, 0x7F)});
    for (const Row& row : rows)
    {
        BytesStream stream;
        stream.bytes = row.bytes;
        world.output.errors.clear();
        EXPECT_EQ(world.sdk->createTriangleMesh(stream), nullptr) << row.what << " " << row.bytes.size();
        EXPECT_EQ(world.output.errors.size(), 1u) << row.what;
        EXPECT_LE(stream.position, row.bytes.size());
    }
    // A triangle mesh's stream is no convex mesh.
    BytesStream triangles = good;
    world.output.errors.clear();
    EXPECT_EQ(world.sdk->createConvexMesh(triangles), nullptr);
    EXPECT_EQ(world.output.errors.size(), 1u);
    EXPECT_EQ(world.sdk->getNbTriangleMeshes(), 0);
    // Descriptions the cooking refuses write nothing.
    TriangleMeshDesc desc;
    desc.numVertices = 3;
    desc.points = points.data();
    desc.numTriangles = 1;
    const uint32_t past[3] = {0, 1, 3};
    desc.triangles = past;
    BytesStream none;
    EXPECT_FALSE(CookTriangleMesh(desc, none));
    const std::vector<Vec3> bad = {Vec3{0, 0, 0}, Vec3{NAN, 0, 0}, Vec3{0, 0, 1}};
    const uint32_t fine[3] = {0, 1, 2};
    desc.points = bad.data();
    desc.triangles = fine;
    EXPECT_FALSE(CookTriangleMesh(desc, none));
    EXPECT_TRUE(none.bytes.empty());
}

TEST(KitMeshes, SmoothSpheresRollOverSeamsThatKickOtherwise)
{
    // A floor of quads one unit wide along x, each with vertices of its own (a split seam every
    // unit) and its diagonal shared inside it, so a ball rolling along x crosses both kinds of
    // seam twice a unit.
    std::vector<Vec3> points;
    std::vector<uint32_t> indices;
    for (int i = -6; i < 6; ++i)
    {
        const uint32_t base = uint32_t(points.size());
        const float x0 = float(i), x1 = float(i + 1);
        for (Vec3 p : {Vec3{x0, 0, -2}, Vec3{x1, 0, -2}, Vec3{x1, 0, 2}, Vec3{x0, 0, 2}})
            points.push_back(p);
        for (uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u})
            indices.push_back(base + k);
    }
    for (bool smooth : {true, false})
    {
        KitWorld world;
        BytesStream stream = Cooked(points, indices);
        TriangleMesh* floor = world.sdk->createTriangleMesh(stream);
        ASSERT_NE(floor, nullptr);
        ShapeDesc shape;
        shape.type = kShapeTriangleMesh;
        shape.triangleMesh = floor;
        shape.meshFlags = smooth ? uint32_t(kMeshSmoothSphereCollisions) : 0u;
        ActorDesc desc;
        desc.shapes = &shape;
        desc.shapeCount = 1;
        ASSERT_NE(world.scene->createActor(desc), nullptr);
        // Settled in the middle of a triangle first: its resting height is the kit's, inside
        // the contact margin.
        const float radius = 0.5f, speed = 3, dt = 1.0f / 60;
        Actor* ball = world.Ball(Vec3{-5.75f, radius, 0.3f}, radius);
        world.Step(dt, 60);
        const float rest = ball->getGlobalPosition().y;
        const float skin = world.sdk->getParameter(kParamSkinWidth);
        ASSERT_NEAR(rest, radius, skin + 1e-4f);
        ASSERT_LT(speed / radius, world.sdk->getParameter(kParamMaxAngularVelocity)) << "a spin the kit does not cap";
        ball->setLinearVelocity(Vec3{speed, 0, 0});
        ball->setAngularVelocity(Vec3{0, 0, -speed / radius});
        float highest = rest, slowest = speed, rising = 0;
        int steps = 0;
        for (; steps < 400 && ball->getGlobalPosition().x < 5; ++steps)
        {
            world.Step(dt);
            const Vec3 v = ball->getLinearVelocity();
            highest = std::max(highest, ball->getGlobalPosition().y);
            slowest = std::min(slowest, v.x);
            rising = std::max(rising, v.y);
        }
        ASSERT_GE(ball->getGlobalPosition().x, 5) << smooth;
        // A rolling ball on a flat floor keeps its height and speed; each seam it is kicked
        // over lifts it and takes speed off.
        if (smooth)
        {
            EXPECT_LT(highest - rest, 0.02f * skin);
            EXPECT_LT(rising, 0.01f);
            EXPECT_GT(slowest, 0.999f * speed);
        }
        else
        {
            EXPECT_GT(highest - rest, 0.05f * skin) << "a seam lifts the ball";
            EXPECT_GT(rising, 0.05f);
            EXPECT_LT(slowest, 0.95f * speed) << "the seams brake it";
        }
    }
}

TEST(KitMeshes, SmoothSpheresLeaveAGenuineConvexEdgeAsItIs)
{
    // A flat top (x from -3 to 0) that breaks over a ridge at x = 0 into a slope falling at 20
    // degrees: a ball rolled over the ridge leaves the top and follows the slope the same way
    // with smooth sphere collisions as without; smoothing only flattens seams, not a real edge.
    const float drop = std::tan(20.0f / 180 * 3.14159265f);
    const std::vector<Vec3> points = {Vec3{-3, 0, -2}, Vec3{0, 0, -2}, Vec3{0, 0, 2},          Vec3{-3, 0, 2},
                                      Vec3{3, -3 * drop, -2}, Vec3{3, -3 * drop, 2}};
    const std::vector<uint32_t> indices = {0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5};
    std::vector<Vec3> paths[2];
    float skin = 0;
    for (bool smooth : {false, true})
    {
        KitWorld world;
        skin = world.sdk->getParameter(kParamSkinWidth);
        BytesStream stream = Cooked(points, indices);
        TriangleMesh* ground = world.sdk->createTriangleMesh(stream);
        ASSERT_NE(ground, nullptr);
        ShapeDesc shape;
        shape.type = kShapeTriangleMesh;
        shape.triangleMesh = ground;
        shape.meshFlags = smooth ? uint32_t(kMeshSmoothSphereCollisions) : 0u;
        ActorDesc desc;
        desc.shapes = &shape;
        desc.shapeCount = 1;
        ASSERT_NE(world.scene->createActor(desc), nullptr);
        const float radius = 0.3f, speed = 2;
        Actor* ball = world.Ball(Vec3{-2.5f, radius, 0.2f}, radius);
        world.Step(1.0f / 60, 30);
        ball->setLinearVelocity(Vec3{speed, 0, 0});
        ball->setAngularVelocity(Vec3{0, 0, -speed / radius});
        for (int i = 0; i < 150 && ball->getGlobalPosition().x < 2.5f; ++i)
        {
            world.Step(1.0f / 60);
            paths[smooth].push_back(ball->getGlobalPosition());
        }
        ASSERT_GT(ball->getGlobalPosition().x, 1) << smooth << " it went over the ridge";
        EXPECT_LT(ball->getGlobalPosition().y, radius - 0.2f) << smooth << " and down the slope";
    }
    const size_t steps = std::min(paths[0].size(), paths[1].size());
    ASSERT_GT(steps, 60u);
    for (size_t i = 0; i < steps; ++i)
    {
        EXPECT_NEAR(paths[1][i].x, paths[0][i].x, skin) << i;
        EXPECT_NEAR(paths[1][i].y, paths[0][i].y, skin) << i;
    }
}
