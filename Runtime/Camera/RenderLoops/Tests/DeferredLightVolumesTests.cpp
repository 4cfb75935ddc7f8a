// The light-volume meshes enclose the unit volume the light matrix scales, with every face turned
// outwards, so that culling back faces keeps the near side and every lit pixel is covered.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/RenderLoops/DeferredLightVolumes.h"
#include "Runtime/Core/Math/Vector3.h"

TEST(DeferredLightVolumes, EncloseTheUnitVolumeWithOutwardFaces)
{
    struct Case
    {
        LightVolumeKind kind;
        const char* name;
        size_t vertices, triangles;
    };
    // An icosahedron has 12 corners and 20 faces; once subdivided, 42 and 80.
    const Case cases[] = {{kLightVolumeIcosahedron, "icosahedron.fbx", 12, 20},
                          {kLightVolumeIcosphere, "icosphere.fbx", 42, 80},
                          {kLightVolumePyramid, "pyramid.fbx", 5, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(LightVolumeResourceName(c.kind), c.name);
        std::vector<Vector3f> positions;
        std::vector<int32_t> indices;
        BuildLightVolume(c.kind, positions, indices);
        ASSERT_EQ(positions.size(), c.vertices);
        ASSERT_EQ(indices.size(), c.triangles * 3);
        // An interior point: the origin for the spheres, a point on the pyramid's axis.
        const Vector3f inside = c.kind == kLightVolumePyramid ? Vector3f(0, 0, 0.5f) : Vector3f(0, 0, 0);
        float nearest = INFINITY;
        for (size_t i = 0; i < indices.size(); i += 3)
        {
            const Vector3f a = positions[indices[i]], b = positions[indices[i + 1]], d = positions[indices[i + 2]];
            const Vector3f n = Normalize(Cross(b - a, d - a));
            // Counter-clockwise seen from outside: the normal points away from the interior point.
            const float distance = Dot(n, a - inside);
            EXPECT_GT(distance, 0.0f) << "triangle " << i / 3;
            nearest = std::fmin(nearest, Dot(n, a));
        }
        if (c.kind != kLightVolumePyramid)
        {
            // Every face plane at distance 1 or more: the unit ball is inside, and tightly.
            EXPECT_NEAR(nearest, 1.0f, 1e-4f);
            continue;
        }
        // Apex at the origin, the base square at z = 1 over [-1, 1]: at depth z the cross-section
        // is the square of half-width z, which holds the circle of radius z (tan of the half angle
        // after the matrix's x and y scale of range / cot).
        EXPECT_EQ(positions[0], Vector3f(0, 0, 0));
        for (int k = 1; k < 5; ++k)
        {
            EXPECT_EQ(std::fabs(positions[k].x), 1.0f);
            EXPECT_EQ(std::fabs(positions[k].y), 1.0f);
            EXPECT_EQ(positions[k].z, 1.0f);
        }
    }
}
