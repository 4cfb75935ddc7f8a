// The skybox matrices: the cube's world scale for one and for several eyes, and the projection whose
// far plane lies at infinity, checked by what it does to points near, far and beyond.
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Camera/Skybox/SkyboxDrawing.h"
#include "Runtime/Core/Math/Vector4.h"

namespace
{
Vector4f Clip(const Matrix4x4f& m, float x, float y, float z)
{
    Vector4f r;
    r.x = m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 2) * z + m.Get(0, 3);
    r.y = m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 2) * z + m.Get(1, 3);
    r.z = m.Get(2, 0) * x + m.Get(2, 1) * y + m.Get(2, 2) * z + m.Get(2, 3);
    r.w = m.Get(3, 0) * x + m.Get(3, 1) * y + m.Get(3, 2) * z + m.Get(3, 3);
    return r;
}

bool Inside(const Vector4f& c)
{
    return c.w > 0.0f && std::fabs(c.x) <= c.w && std::fabs(c.y) <= c.w && std::fabs(c.z) <= c.w;
}

SkyboxCamera Perspective(float nearPlane, float farPlane)
{
    SkyboxCamera camera;
    camera.nearPlane = nearPlane;
    camera.farPlane = farPlane;
    camera.projectionWithNearScaled.SetPerspective(60.0f, 1.5f, nearPlane * 0.01f, farPlane);
    return camera;
}
} // namespace

TEST(SkyboxMatrices, CubeScaleFollowsTheFarPlaneAndTheEyeCount)
{
    struct Case
    {
        float farPlane;
        bool stereo;
        float scale;
    };
    // One eye: ten times the far plane. Several eyes: the corners (sqrt 3 out) at 0.99 of it.
    const Case cases[] = {
        {1000.0f, false, 10000.0f},
        {1000.0f, true, 1000.0f * 0.99f / std::sqrt(3.0f)},
        {50.0f, false, 500.0f},
        {50.0f, true, 50.0f * 0.99f / std::sqrt(3.0f)},
    };
    for (const Case& c : cases)
    {
        SkyboxCamera camera = Perspective(0.3f, c.farPlane);
        camera.stereo = c.stereo;
        camera.position = Vector3f(3.0f, -7.0f, 120.0f);
        const Matrix4x4f world = CalculateSkyboxWorldMatrix(camera);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(c.scale, world.Get(axis, axis), c.scale * 1e-6f) << c.farPlane << " " << c.stereo;
        EXPECT_EQ(3.0f, world.Get(0, 3));
        EXPECT_EQ(-7.0f, world.Get(1, 3));
        EXPECT_EQ(120.0f, world.Get(2, 3));
        EXPECT_EQ(0.0f, world.Get(0, 1));
        EXPECT_EQ(1.0f, world.Get(3, 3));
        if (c.stereo)
        {
            // The farthest corner stays inside the far plane the eye keeps.
            EXPECT_LT(c.scale * std::sqrt(3.0f), c.farPlane);
            EXPECT_GT(c.scale * std::sqrt(3.0f), 0.98f * c.farPlane);
        }
    }
    SkyboxCamera stereo = Perspective(0.3f, 1000.0f);
    stereo.stereo = true;
    EXPECT_NEAR(571.6f, CalculateSkyboxWorldMatrix(stereo).Get(0, 0), 0.05f);
}

TEST(SkyboxMatrices, PerspectiveProjectionHasItsFarPlaneAtInfinity)
{
    const SkyboxCamera camera = Perspective(0.3f, 1000.0f);
    const Matrix4x4f p = CalculateSkyboxProjection(camera);
    // x and y are the camera's own.
    EXPECT_EQ(camera.projectionWithNearScaled.Get(0, 0), p.Get(0, 0));
    EXPECT_EQ(camera.projectionWithNearScaled.Get(1, 1), p.Get(1, 1));
    EXPECT_FLOAT_EQ(-0.999999f, p.Get(2, 2));
    EXPECT_FLOAT_EQ(-1.0f, p.Get(3, 2));
    EXPECT_FLOAT_EQ(-1.999999f * 0.003f, p.Get(2, 3));
    EXPECT_EQ(0.0f, p.Get(3, 3));

    // Along the view: far beyond the camera's far plane stays inside, even 10^6 and 10^9 away.
    for (float distance : {10.0f, 1000.0f, 10000.0f, 1.0e6f, 1.0e9f})
        EXPECT_TRUE(Inside(Clip(p, 0.0f, 0.0f, -distance))) << distance;
    // The cube's farthest corner at 10 x far.
    EXPECT_TRUE(Inside(Clip(p, 0.0f, 0.0f, -10000.0f * std::sqrt(3.0f))));
    // The near plane is a hundredth of the camera's: 0.003.
    EXPECT_TRUE(Inside(Clip(p, 0.0f, 0.0f, -0.0031f)));
    EXPECT_FALSE(Inside(Clip(p, 0.0f, 0.0f, -0.0029f)));
    EXPECT_FALSE(Inside(Clip(p, 0.0f, 0.0f, 5.0f)));
    // Depth stays below 1 even very far away: nothing of the cube reaches the far plane.
    const Vector4f far = Clip(p, 0.0f, 0.0f, -1.0e6f);
    EXPECT_LT(far.z / far.w, 1.0f);
}

TEST(SkyboxMatrices, OrthographicProjectionIsTheIdentityWithTheSameZTerms)
{
    SkyboxCamera camera = Perspective(2.0f, 1000.0f);
    camera.orthographic = true;
    const Matrix4x4f p = CalculateSkyboxProjection(camera);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            float expected = row == column ? 1.0f : 0.0f;
            if (row == 2 && column == 2)
                expected = -0.999999f;
            else if (row == 3 && column == 2)
                expected = -1.0f;
            else if (row == 2 && column == 3)
                expected = -1.999999f * 2.0f * 0.01f;
            EXPECT_FLOAT_EQ(expected, p.Get(row, column)) << row << ", " << column;
        }
}
