// Meshes built from parts: the plain kinds placed, scaled and turned into one submesh, each part
// where its placement puts it, every normal of unit length pointing out of its part, and every
// triangle wound as the plain kind's are, a mirrored part's included.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Tools/bundle-assemble/BundleAssembler.h"
#include "Tools/bundle-assemble/SampleMeshes.h"

namespace
{
// The mesh comes registered with the object system, so each test ends its life with
// DestroySingleObject. The calling thread is made the main thread and the classes are registered
// before Produce, which creates the mesh by class ID. Doing both on each call lets the tests run
// alone or in any order.
Mesh& NewMesh(const char* name)
{
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterBundleClasses();
    auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemGeometry, kCreateAndRegister));
    mesh->SetName(name);
    return *mesh;
}

// Takes the turn about y in degrees and stores it as a quaternion with only y and w set; x and z
// keep the values a new SampleMeshPart has.
SampleMeshPart Part(const char* kind, Vector3f position, Vector3f scale, float turnY = 0)
{
    SampleMeshPart part;
    part.kind = kind;
    part.position[0] = position.x, part.position[1] = position.y, part.position[2] = position.z;
    part.scale[0] = scale.x, part.scale[1] = scale.y, part.scale[2] = scale.z;
    // Dividing by 360 instead of 180 gives half the angle in radians: 90 degrees becomes pi / 4,
    // so y and w are both about 0.7071.
    const double half = turnY * 3.14159265358979323846 / 360.0;
    part.rotation[1] = float(std::sin(half));
    part.rotation[3] = float(std::cos(half));
    return part;
}

TEST(SampleMeshes, PartsArePlacedTogetherWithOutwardNormalsAndTheirKindsWinding)
{
    // A box turned a quarter round y (its depth along x), a box mirrored in x, a squashed sphere.
    const std::vector<SampleMeshPart> parts = {Part("cube", Vector3f(10, 0, 0), Vector3f(2, 4, 6), 90),
                                               Part("cube", Vector3f(-10, 0, 0), Vector3f(-2, 2, 2)),
                                               Part("sphere", Vector3f(0, 5, 0), Vector3f(4, 2, 4))};
    const Vector3f centres[3] = {Vector3f(10, 0, 0), Vector3f(-10, 0, 0), Vector3f(0, 5, 0)};
    // The plain sphere is built only to learn its vertex count, so the expected total follows the
    // sphere's tessellation.
    Mesh& plainSphere = NewMesh("sphere");
    ASSERT_TRUE(FillSampleMesh(plainSphere, "sphere"));
    const UInt32 sphereVertices = plainSphere.GetVertexCount();
    DestroySingleObject(&plainSphere);

    Mesh& mesh = NewMesh("Parts");
    std::string error;
    ASSERT_TRUE(FillPartsMesh(mesh, parts, error)) << error;
    ASSERT_EQ(mesh.GetSubMeshCount(), 1u);
    ASSERT_EQ(mesh.GetVertexCount(), 24u + 24u + sphereVertices);
    const UInt32 firstOf[4] = {0, 24, 48, mesh.GetVertexCount()};
    // Finds a vertex's part from its index alone, which relies on the parts being appended in the
    // order given: vertex 30 lies in 24..47 and so belongs to part 1.
    auto partOf = [&](UInt32 v) { return v < firstOf[1] ? 0 : v < firstOf[2] ? 1 : 2; };

    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.ExtractVertexArray(positions.data());
    auto normal = [&](UInt32 v) { return mesh.GetVertexData().MakeStrideIterator<Vector3f>(kChannelNormal)[v]; };
    // The turned box: its 6-unit depth along x, 2 along z.
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    // The scale must act before the turn: depth 6 swung onto x gives 10 - 3 = 7 to 10 + 3 = 13.
    // Turning first and scaling afterwards would give 9 to 11.
    for (UInt32 v = 0; v < firstOf[1]; ++v)
        for (int a = 0; a < 3; ++a)
            low[a] = std::fmin(low[a], positions[v][a]), high[a] = std::fmax(high[a], positions[v][a]);
    EXPECT_NEAR(low[0], 7, 1e-4);
    EXPECT_NEAR(high[0], 13, 1e-4);
    EXPECT_NEAR(low[1], -2, 1e-4);
    EXPECT_NEAR(high[1], 2, 1e-4);
    EXPECT_NEAR(low[2], -1, 1e-4);
    EXPECT_NEAR(high[2], 1, 1e-4);
    for (UInt32 v = 0; v < mesh.GetVertexCount(); ++v)
    {
        EXPECT_NEAR(Magnitude(normal(v)), 1.0f, 1e-4f) << v;
        // Each part is convex around its centre, so an outward normal has a positive dot product
        // with the offset from that centre. A mirrored box whose normals kept their x sign would
        // fail here.
        EXPECT_GT(Dot(normal(v), positions[v] - centres[partOf(v)]), 0.0f) << "vertex " << v << " of part " << partOf(v);
    }

    // Every triangle turns the same way round its normals as the first box's first one does.
    MeshIndexList triangles;
    mesh.GetTriangles(triangles);
    ASSERT_EQ(triangles.size() % 3, 0u);
    // The sign tells whether the corner order faces along the normals or against them; t is the
    // position of the triangle's first index.
    auto winding = [&](size_t t) {
        const Vector3f& a = positions[triangles[t]];
        const Vector3f face = Cross(positions[triangles[t + 1]] - a, positions[triangles[t + 2]] - a);
        return Dot(face, normal(triangles[t]) + normal(triangles[t + 1]) + normal(triangles[t + 2]));
    };
    const bool outwards = winding(0) > 0;
    int against = 0, degenerate = 0, mirroredSeen = 0;
    for (size_t t = 0; t < triangles.size(); t += 3)
    {
        const float w = winding(t);
        // A triangle without area has no facing, and its near-zero value would otherwise be
        // counted by the sign of rounding noise.
        if (std::fabs(w) < 1e-6f)
        {
            ++degenerate;  // the sphere's poles
            continue;
        }
        against += (w > 0) != outwards;
        mirroredSeen += partOf(triangles[t]) == 1;
    }
    EXPECT_EQ(against, 0);
    // Six faces of two triangles each; the count proves that the mirrored box was really compared
    // and not skipped as degenerate.
    EXPECT_EQ(mirroredSeen, 12) << "the mirrored box's triangles";
    DestroySingleObject(&mesh);
}

TEST(SampleMeshes, PartsItCannotBuildAreRefusedWithWhy)
{
    // Parts are numbered from 0 in the messages, so the cone in second place is part 1. The last
    // case needs 160 x 425 = 68000 vertices.
    const struct
    {
        std::vector<SampleMeshPart> parts;
        const char* why;
    } cases[] = {
        {{}, "there are no parts"},
        {{Part("cube", Vector3f(0, 0, 0), Vector3f(1, 1, 1)), Part("cone", Vector3f(0, 0, 0), Vector3f(1, 1, 1))},
         "part 1 is of no plain kind: \"cone\""},
        {{Part("cube", Vector3f(0, 0, 0), Vector3f(1, 0, 1))}, "part 0 has a scale of zero, which flattens it to nothing"},
        {std::vector<SampleMeshPart>(160, Part("sphere", Vector3f(0, 0, 0), Vector3f(1, 1, 1))),
         "the parts need 68000 vertices, more than 16-bit indices reach (65535)"},
    };
    for (const auto& bad : cases)
    {
        SCOPED_TRACE(bad.why);
        Mesh& mesh = NewMesh("Refused");
        std::string error;
        EXPECT_FALSE(FillPartsMesh(mesh, bad.parts, error));
        EXPECT_EQ(error, bad.why);
        // A refusal has to leave the mesh empty, even when an earlier part, such as the cube
        // before the cone, could have been built.
        EXPECT_EQ(mesh.GetVertexCount(), 0u) << "nothing built";
        DestroySingleObject(&mesh);
    }
}
} // namespace
