// The shape module against its formulas: the first particles of every shape, with and without a
// random direction, get the positions, directions and generator state worked out here from our own
// xorshift-128; the distributions over 10,000 particles; mesh sampling by area and on edges, from
// checked indices only; and the bounds, which hold every position the particles reach.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRecords.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

namespace
{
// The xorshift-128 of the particle modules, written out again: words from a seed, one draw, the
// float of a draw.
struct Xorshift
{
    uint32_t x, y, z, w;
    explicit Xorshift(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y, y = z, z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    float Float()
    {
        const uint32_t bits = 0x34000001u;
        float scale;
        std::memcpy(&scale, &bits, sizeof scale);
        return (float)(Next() & 0x7FFFFFu) * scale;
    }
};

constexpr float kTwoPi = 6.28318548f;

struct Sample
{
    Vector3f p, d;
};

Vector3f UnitSphere(Xorshift& r)
{
    const float u1 = r.Float(), u2 = r.Float();
    const float z = 1 - 2 * u1, phi = (1 - u2) * kTwoPi, s = std::sqrt(1 - z * z);
    return Vector3f(s * std::cos(phi), s * std::sin(phi), z);
}

// One shape sample in shape space as the formulas give it, and whether the placement's own random
// direction is asked for.
Sample Reference(const ShapeModule& m, Xorshift& r, bool& randomize)
{
    const float theta = (m.angle / 360.0f + m.angle / 360.0f) * 3.14159274f;
    const float st = std::sin(theta), ct = std::cos(theta);
    randomize = m.randomDirection != 0;
    Sample s;
    switch (m.type)
    {
    case kShapeSphere:
    case kShapeHemisphere:
    {
        const Vector3f u = UnitSphere(r);
        const float rho = std::pow(r.Float(), 0.333333343f);
        s.p = u * (m.radius * rho);
        if (m.type == kShapeHemisphere)
            s.p.z = std::fabs(s.p.z);
        s.d = s.p;
        break;
    }
    case kShapeSphereShell:
    case kShapeHemisphereShell:
        s.p = UnitSphere(r) * m.radius;
        if (m.type == kShapeHemisphereShell)
            s.p.z = std::fabs(s.p.z);
        s.d = s.p;
        break;
    case kShapeCone:
    case kShapeConeVolume:
    {
        const float phi = (1 - r.Float()) * kTwoPi, rho = std::sqrt(1 - r.Float());
        s.p = Vector3f(m.radius * rho * std::cos(phi), m.radius * rho * std::sin(phi), 0);
        float phi2 = phi, rho2 = rho;
        if (m.type == kShapeCone && m.randomDirection)
        {
            phi2 = (1 - r.Float()) * kTwoPi;
            rho2 = std::sqrt(1 - r.Float());
        }
        s.d = Vector3f(st * rho2 * std::cos(phi2), st * rho2 * std::sin(phi2), ct);
        if (m.type == kShapeConeVolume)
            s.p = s.p + s.d / Magnitude(s.d) * (m.length * r.Float());
        randomize = false;
        break;
    }
    case kShapeConeShell:
    case kShapeConeVolumeShell:
    {
        const float phi = (1 - r.Float()) * kTwoPi;
        const float cx = std::cos(phi), cy = std::sin(phi);
        s.p = Vector3f(m.radius * cx, m.radius * cy, 0);
        float ex = cx, ey = cy;
        if (m.type == kShapeConeShell && m.randomDirection)
        {
            const float phi2 = (1 - r.Float()) * kTwoPi, rho2 = std::sqrt(1 - r.Float());
            ex = rho2 * std::cos(phi2), ey = rho2 * std::sin(phi2);
        }
        s.d = Vector3f(st * ex, st * ey, ct);
        if (m.type == kShapeConeVolumeShell)
            s.p = s.p + s.d / Magnitude(s.d) * (m.length * r.Float());
        randomize = false;
        break;
    }
    case kShapeBox:
    {
        const float u1 = r.Float(), u2 = r.Float(), u3 = r.Float();
        s.p = Vector3f((1 - 2 * u1) * m.boxX / 2, (1 - 2 * u2) * m.boxY / 2, (1 - 2 * u3) * m.boxZ / 2);
        s.d = Vector3f(0, 0, 1);
        break;
    }
    }
    return s;
}

// A buffer of n new particles as the start module leaves them: at the origin (here the emission
// matrix's), heading along its third column with unit speed.
void NewParticles(ParticleBuffer& p, int n, const Matrix4x4f& emission)
{
    p.Resize(n);
    for (int i = 0; i < n; ++i)
    {
        const size_t k = (size_t)i;
        p.position[k] = emission.GetPosition();
        p.velocity[k] = emission.GetAxisZ();
        p.animatedVelocity[k] = Vector3f(0, 0, 0);
        p.color[k] = ColorRGBA32(200, 100, 50, 255);
        p.lifetime[k] = p.startLifetime[k] = 1.0f;
        p.randomSeed[k] = (UInt32)i;
    }
}

Matrix4x4f TurnedEmitter()
{
    Matrix4x4f m;
    QuaternionToMatrix(EulerToQuaternion(Vector3f(0.3f, -0.7f, 1.1f)), m);
    m.m_Data[12] = 2.0f, m.m_Data[13] = -1.0f, m.m_Data[14] = 5.0f;
    return m;
}

void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST(ParticleShape, TheFirstParticlesOfEveryShapeFollowTheFormulasFromTheModulesGenerator)
{
    const int shapes[] = {kShapeSphere, kShapeSphereShell, kShapeHemisphere, kShapeHemisphereShell, kShapeCone,
                          kShapeBox, kShapeConeShell, kShapeConeVolume, kShapeConeVolumeShell};
    const Matrix4x4f emission = TurnedEmitter();
    ParticleRuntimeState runtime;
    runtime.emitterScale = Vector3f(1.0f, 2.0f, 0.5f);
    for (int shape : shapes)
        for (int randomDirection = 0; randomDirection < 2; ++randomDirection)
        {
            const std::string what = "shape " + std::to_string(shape) + (randomDirection ? ", random direction" : "");
            ShapeModule module;
            module.enabled = 1;
            module.type = shape;
            module.radius = 1.5f;
            module.angle = 30.0f;
            module.length = 2.0f;
            module.boxX = 1.0f, module.boxY = 3.0f, module.boxZ = 2.0f;
            module.randomDirection = (UInt8)randomDirection;
            module.random.SetSeed(987654321u);
            Xorshift reference(987654321u);
            ParticleBuffer p;
            NewParticles(p, 6, emission);
            // The first two particles were placed before: the call starts at 2.
            ShapeModule::Start(module, runtime, p, emission, 2);
            for (int i = 2; i < 6; ++i)
            {
                bool randomize = false;
                Sample s = Reference(module, reference, randomize);
                if (randomize)
                    s.d = UnitSphere(reference);
                const float length = Magnitude(s.d);
                const Vector3f d = length > 1e-5f ? s.d / length : Vector3f(0, 0, 0);
                const Vector3f scaled = Scale(s.p, runtime.emitterScale);
                const Vector3f o = emission.MultiplyVector3(scaled);
                ExpectNear(p.position[(size_t)i], emission.GetPosition() + o, 1e-5f, what + ": position");
                ExpectNear(p.velocity[(size_t)i], emission.MultiplyVector3(d), 1e-5f, what + ": direction");
            }
            EXPECT_EQ(module.random.x, reference.x) << what;
            EXPECT_EQ(module.random.w, reference.w) << what << ": the generator advanced by the draws";
            ExpectNear(p.position[0], emission.GetPosition(), 0.0f, what + ": particles before first untouched");
        }
}

TEST(ParticleShape, EdgeCasesOfThePart)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    ParticleRuntimeState runtime;
    ShapeModule module;
    module.enabled = 1;
    // A sphere of radius 0: every particle at the origin with no velocity.
    module.type = kShapeSphere;
    module.radius = 0.0f;
    ParticleBuffer p;
    NewParticles(p, 8, identity);
    ShapeModule::Start(module, runtime, p, identity, 0);
    for (size_t k = 0; k < 8; ++k)
    {
        ExpectNear(p.position[k], Vector3f(0, 0, 0), 0.0f, "radius 0 position");
        ExpectNear(p.velocity[k], Vector3f(0, 0, 0), 0.0f, "radius 0 velocity");
    }
    // ... unless the direction is random: unit velocities again.
    module.randomDirection = 1;
    NewParticles(p, 8, identity);
    ShapeModule::Start(module, runtime, p, identity, 0);
    for (size_t k = 0; k < 8; ++k)
        EXPECT_NEAR(Magnitude(p.velocity[k]), 1.0f, 1e-5f);
    // A box without a random direction emits along +z whatever its size; a cone of angle 0 along
    // +z from its base disk.
    module.randomDirection = 0;
    module.type = kShapeBox;
    module.boxX = 10, module.boxY = 4, module.boxZ = 7;
    NewParticles(p, 8, identity);
    ShapeModule::Start(module, runtime, p, identity, 0);
    for (size_t k = 0; k < 8; ++k)
        ExpectNear(p.velocity[k], Vector3f(0, 0, 1), 1e-6f, "box");
    module.type = kShapeCone;
    module.angle = 0.0f;
    module.radius = 2.0f;
    NewParticles(p, 8, identity);
    ShapeModule::Start(module, runtime, p, identity, 0);
    for (size_t k = 0; k < 8; ++k)
    {
        ExpectNear(p.velocity[k], Vector3f(0, 0, 1), 1e-6f, "cone of angle 0");
        EXPECT_EQ(p.position[k].z, 0.0f);
        EXPECT_LE(Magnitude(p.position[k]), 2.0f + 1e-5f);
    }
    // Direction (0, 0, 1) at the shape origin with the axis in use: the axis (0, 1, 0).
    ParticleBuffer axis;
    axis.EnableAxisOfRotation();
    NewParticles(axis, 1, identity);
    Vector3f origin(0, 0, 0), forward(0, 0, 1);
    PlaceParticleFromShape(identity, Vector3f(1, 1, 1), axis, 0, origin, forward, module.random, 0);
    ExpectNear(axis.axisOfRotation[0], Vector3f(0, 1, 0), 0.0f, "axis of a straight particle at the origin");
}

TEST(ParticleShape, DistributionsOverTenThousandParticles)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    ParticleRuntimeState runtime;
    ShapeModule module;
    module.enabled = 1;
    module.random.SetSeed(4242);
    const int n = 10000;
    // A uniform ball: the fraction within half the radius is (1/2)^3.
    module.type = kShapeSphere;
    module.radius = 3.0f;
    ParticleBuffer p;
    NewParticles(p, n, identity);
    ShapeModule::Start(module, runtime, p, identity, 0);
    int inside = 0;
    for (size_t k = 0; k < (size_t)n; ++k)
    {
        const float r = Magnitude(p.position[k]);
        EXPECT_LE(r, 3.0f + 1e-4f);
        inside += r < 1.5f ? 1 : 0;
    }
    EXPECT_NEAR((double)inside / n, 0.125, 0.01);
    // Cones, with and without a random direction: every direction within the half-angle of +z.
    for (int randomDirection = 0; randomDirection < 2; ++randomDirection)
    {
        module.type = kShapeCone;
        module.angle = 20.0f;
        module.randomDirection = (UInt8)randomDirection;
        NewParticles(p, n, identity);
        ShapeModule::Start(module, runtime, p, identity, 0);
        double widest = 0.0;
        for (size_t k = 0; k < (size_t)n; ++k)
            widest = std::max(widest, std::acos(std::min(1.0, (double)p.velocity[k].z / Magnitude(p.velocity[k]))));
        EXPECT_LE(widest, 20.0 * M_PI / 180.0 + 1e-4) << "random direction " << randomDirection;
        EXPECT_GT(widest, 19.0 * M_PI / 180.0) << "the cone is filled out to its edge";
    }
}

// A mesh of the given vertices (normals and colours too) and triangle indices; the indices are
// written unchecked, as a mesh read from a file may hold them.
Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<UInt16>& indices,
               const std::vector<ColorRGBA32>& colours = {})
{
    ParticleTesting::EnsureParticleClasses();
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    mesh->ResetToDefaults();
    mesh->SetVertices(positions.data(), (UInt32)positions.size());
    std::vector<Vector3f> normals(positions.size(), Vector3f(0, 0, 1));
    mesh->SetNormals(normals.data(), (UInt32)normals.size());
    if (!colours.empty())
        mesh->SetColors32(colours.data(), (UInt32)colours.size());
    const std::vector<SInt32> valid = {0, 1, 2};
    EXPECT_TRUE(mesh->SetTrianglesFromScript(valid.data(), 3));
    mesh->SetIndexData(0, (UInt32)indices.size(), indices.data(), mesh->GetSubMesh(0).topology, kIndices16Bit);
    mesh->RecalculateBounds();
    return *mesh;
}

TEST(ParticleShape, MeshSamplesFollowTheAreasLandOnEdgesAndUseOnlyCheckedTriangles)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    ParticleRuntimeState runtime;
    // Triangle A (area 1) in x < 0, triangle B (area 3) in x > 2; a third triangle names vertex 9,
    // which the mesh does not have, and is dropped.
    Mesh& mesh = MakeMesh({{-2, 0, 0}, {-1, 0, 0}, {-2, 2, 0}, {3, 0, 0}, {6, 0, 0}, {3, 2, 0}},
                          {0, 1, 2, 3, 4, 5, 0, 9, 4},
                          {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                           ColorRGBA32(255, 255, 255, 255), ColorRGBA32(0, 0, 0, 255), ColorRGBA32(0, 0, 0, 255),
                           ColorRGBA32(0, 0, 0, 255)});
    ShapeModule module;
    module.enabled = 1;
    module.type = kShapeMesh;
    module.mesh = PPtr<Mesh>(&mesh);
    ShapeModule::PrepareMesh(module);
    ASSERT_EQ(module.meshTriangles.size(), 2u) << "the triangle naming a missing vertex is dropped";
    EXPECT_FLOAT_EQ(module.meshTotalArea, 4.0f);
    for (const ShapeMeshTriangle& t : module.meshTriangles)
    {
        EXPECT_LT(t.i0, 6);
        EXPECT_LT(t.i1, 6);
        EXPECT_LT(t.i2, 6);
    }
    const int n = 10000;
    ParticleBuffer p;
    module.meshPlacement = kMeshPlacementTriangle;
    NewParticles(p, n, identity);
    ShapeModule::Start(module, runtime, p, identity, 0);
    int onA = 0;
    for (size_t k = 0; k < (size_t)n; ++k)
    {
        const bool a = p.position[k].x < 0.0f;
        onA += a ? 1 : 0;
        // White samples keep the particle's colour; black ones give 0.
        const ColorRGBA32 expected = a ? ColorRGBA32(200, 100, 50, 255) : ColorRGBA32(0, 0, 0, 255);
        ASSERT_EQ(p.color[k].GetUInt32(), expected.GetUInt32()) << "particle " << k;
        ExpectNear(p.velocity[k], Vector3f(0, 0, 1), 1e-5f, "the normal");
    }
    EXPECT_NEAR((double)onA / n, 0.25, 0.02);
    // Edge mode: every point on one of its triangle's edges.
    module.meshPlacement = kMeshPlacementEdge;
    NewParticles(p, 2000, identity);
    ShapeModule::Start(module, runtime, p, identity, 0);
    auto segmentDistance = [](const Vector3f& q, const Vector3f& a, const Vector3f& b) {
        const Vector3f ab = b - a;
        float t = Dot(q - a, ab) / Dot(ab, ab);
        t = std::min(1.0f, std::max(0.0f, t));
        return Magnitude(q - (a + ab * t));
    };
    const Vector3f v[6] = {{-2, 0, 0}, {-1, 0, 0}, {-2, 2, 0}, {3, 0, 0}, {6, 0, 0}, {3, 2, 0}};
    for (size_t k = 0; k < 2000; ++k)
    {
        const Vector3f& q = p.position[k];
        const int base = q.x < 0.5f ? 0 : 3;
        const float d = std::min({segmentDistance(q, v[base], v[base + 1]), segmentDistance(q, v[base + 1], v[base + 2]),
                                  segmentDistance(q, v[base + 2], v[base])});
        ASSERT_LT(d, 1e-5f) << "particle " << k;
    }
    // The mesh's data changes: the arrays follow at the next preparation. A mesh whose every
    // triangle is bad (or has no area) places nothing, even at vertices.
    const std::vector<UInt16> bad = {0, 1, 7};
    mesh.SetIndexData(0, 3, bad.data(), mesh.GetSubMesh(0).topology, kIndices16Bit);
    ShapeModule::PrepareMesh(module);
    EXPECT_TRUE(module.meshTriangles.empty());
    module.meshPlacement = kMeshPlacementVertex;
    NewParticles(p, 4, identity);
    ShapeModule::Start(module, runtime, p, identity, 0);
    for (size_t k = 0; k < 4; ++k)
        ExpectNear(p.velocity[k], Vector3f(0, 0, 1), 0.0f, "nothing placed");
    const std::vector<UInt16> flat = {0, 0, 1};
    mesh.SetIndexData(0, 3, flat.data(), mesh.GetSubMesh(0).topology, kIndices16Bit);
    ShapeModule::PrepareMesh(module);
    EXPECT_TRUE(module.meshTriangles.empty()) << "zero area";
    DestroySingleObject(&mesh);
}

TEST(ParticleShape, BoundsHoldEveryPositionTheShapesParticlesReachOverTheirLives)
{
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Start speeds may be negative: particles then travel against their direction.
    for (int trial = 0; trial < 360; ++trial)
    {
        ShapeModule module;
        module.enabled = 1;
        const int shapes[] = {kShapeSphere, kShapeSphereShell, kShapeHemisphere, kShapeHemisphereShell, kShapeCone,
                              kShapeBox, kShapeConeShell, kShapeConeVolume, kShapeConeVolumeShell};
        module.type = shapes[trial % 9];
        module.radius = 0.1f + 3.0f * unit(rng);
        module.angle = 80.0f * unit(rng);
        module.length = 3.0f * unit(rng);
        module.boxX = 3 * unit(rng), module.boxY = 3 * unit(rng), module.boxZ = 3 * unit(rng);
        module.randomDirection = (UInt8)(trial / 9 % 2);
        module.random.SetSeed((UInt32)trial);
        ParticleRuntimeState runtime;
        runtime.emitterScale = Vector3f(0.5f + unit(rng), 0.5f + unit(rng), 0.5f + unit(rng));
        const float life = 0.5f + 2.0f * unit(rng), s0 = -1.0f + 2.0f * unit(rng), s1 = s0 + 3.0f * unit(rng);
        MinMaxAABB box;
        ShapeModule::GetBounds(module, box, runtime.emitterScale, life * s0, life * s1);
        ParticleBuffer p;
        NewParticles(p, 500, identity);
        ShapeModule::Start(module, runtime, p, identity, 0);
        for (size_t k = 0; k < 500; ++k)
        {
            const float speed = s0 + (s1 - s0) * unit(rng);
            for (float t : {0.0f, life})
            {
                const Vector3f q = p.position[k] + p.velocity[k] * (speed * t);
                for (int a = 0; a < 3; ++a)
                {
                    ASSERT_GE(q[a], box.m_Min[a] - 1e-4f) << "trial " << trial << " shape " << module.type;
                    ASSERT_LE(q[a], box.m_Max[a] + 1e-4f) << "trial " << trial << " shape " << module.type;
                }
            }
        }
    }
}
} // namespace
