#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Lighting/ShadowCullData.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/AABB.h"

namespace
{
QualitySetting Quality(float shadowDistance, int projection)
{
    QualitySetting q;
    q.shadowDistance = shadowDistance;
    q.shadowProjection = projection;
    return q;
}

// A camera at eye looking down -z (camera-to-world a pure translation), viewport 200 x 100.
ShadowCullCameraInput CameraAt(const Vector3f& eye, float fov, float nearClip, float farClip)
{
    ShadowCullCameraInput c;
    c.pixelViewport = Rectf(0, 0, 200, 100);
    c.nearClip = nearClip;
    c.farClip = farClip;
    c.fieldOfView = fov;
    c.position = eye;
    c.forward = Vector3f(0, 0, -1);
    c.cameraToWorld.SetTranslate(eye);
    c.worldToCamera.SetTranslate(-eye);
    c.projection.SetPerspective(fov, 2.0f, nearClip, farClip);
    MultiplyMatrices4x4(&c.projection, &c.worldToCamera, &c.worldToClip);
    return c;
}

void ExpectMatrixNear(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m_Data[i], b.m_Data[i], tolerance) << "element " << i;
}
}  // namespace

TEST(ShadowRange, SphereOffsetFollowsTheFieldOfView)
{
    struct Case
    {
        float fov;
        float expected;
    };
    // 0.4 * (1 - fov / 180), 0 once the factor goes negative, 0.4 once it exceeds 1.
    const Case cases[] = {{60.0f, 0.4f * (2.0f / 3.0f)}, {90.0f, 0.2f}, {0.0f, 0.4f},
                          {180.0f, 0.0f}, {200.0f, 0.0f}, {-30.0f, 0.4f}};
    for (const Case& c : cases)
    {
        ShadowCullCameraInput camera;
        camera.fieldOfView = c.fov;
        EXPECT_NEAR(GetShadowSphereOffset(camera), c.expected, 1e-6f) << "fov " << c.fov;
    }
}

TEST(ShadowRange, SphereOnlyForStableFitAndBoundedByTheFarPlane)
{
    ShadowCullCameraInput camera = CameraAt(Vector3f(1, 2, 3), 90.0f, 0.3f, 1000.0f);
    Vector3f center(7, 7, 7);
    float radius = 5.0f;
    EXPECT_FALSE(CalculateShadowSphere(camera, Quality(50.0f, 0), center, radius));
    EXPECT_EQ(center, Vector3f(7, 7, 7));
    EXPECT_EQ(radius, 5.0f);

    // Offset 0.2 at 90 degrees: the centre 10 units ahead, radius 40.
    ASSERT_TRUE(CalculateShadowSphere(camera, Quality(50.0f, 1), center, radius));
    EXPECT_NEAR(center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(center.y, 2.0f, 1e-5f);
    EXPECT_NEAR(center.z, 3.0f - 10.0f, 1e-5f);
    EXPECT_NEAR(radius, 40.0f, 1e-5f);

    // A far plane nearer than the shadow distance bounds it: d = 30.
    camera.farClip = 30.0f;
    ASSERT_TRUE(CalculateShadowSphere(camera, Quality(50.0f, 1), center, radius));
    EXPECT_NEAR(center.z, 3.0f - 6.0f, 1e-5f);
    EXPECT_NEAR(radius, 24.0f, 1e-5f);
}

TEST(ShadowRange, LightShadowFadeValues)
{
    ShadowCullCameraInput camera = CameraAt(Vector3f(1, 2, 3), 90.0f, 0.3f, 1000.0f);
    Vector4f data, center;

    // Close fit: r = d = 50, fade from 40: z = 1/10, w = -4; centre the eye, w 0.
    EXPECT_FALSE(CalculateLightShadowFade(camera, Quality(50.0f, 0), 0.75f, data, center));
    EXPECT_NEAR(data.x, 0.25f, 1e-6f);
    EXPECT_NEAR(data.y, 20.0f, 1e-5f);
    EXPECT_NEAR(data.z, 0.1f, 1e-6f);
    EXPECT_NEAR(data.w, -4.0f, 1e-5f);
    EXPECT_EQ(center, Vector4f(1, 2, 3, 0));

    // Stable fit: r = 40, fade from 30: z = 1/10, w = -3; centre 10 ahead, w 1.
    EXPECT_TRUE(CalculateLightShadowFade(camera, Quality(50.0f, 1), 0.0f, data, center));
    EXPECT_NEAR(data.x, 1.0f, 1e-6f);
    EXPECT_NEAR(data.y, 20.0f, 1e-5f);
    EXPECT_NEAR(data.z, 0.1f, 1e-6f);
    EXPECT_NEAR(data.w, -3.0f, 1e-5f);
    EXPECT_NEAR(center.z, -7.0f, 1e-5f);
    EXPECT_EQ(center.w, 1.0f);

    // No shadow distance: nothing fades in.
    CalculateLightShadowFade(camera, Quality(0.0f, 0), 1.0f, data, center);
    EXPECT_TRUE(std::isinf(data.y));
    EXPECT_EQ(data.z, 0.0f);
    EXPECT_EQ(data.w, 1.0f);
}

TEST(ShadowRange, SetupKeepsAStandardProjectionAndPlacesTheFarPlanes)
{
    const Vector3f eye(0, 0, 5);
    ShadowCullCameraInput camera = CameraAt(eye, 60.0f, 0.5f, 100.0f);
    for (int i = 0; i < 32; ++i)
        camera.layerCullDistances[i] = float(i);
    camera.layerCullSpherical = true;
    ShadowCullData data;
    SetupShadowCullData(camera, Quality(15.0f, 0), eye, ShadowReplacementShader{nullptr, 7, true}, nullptr, data);

    ExpectMatrixNear(data.cullingWorldToClip, camera.worldToClip, 0.0f);
    ExpectMatrixNear(data.cameraWorldToClip, camera.worldToClip, 0.0f);
    EXPECT_EQ(data.viewDirection, Vector3f(0, 0, -1));
    EXPECT_EQ(data.shadowDistance, 15.0f);
    EXPECT_EQ(data.projectionNear, 0.5f);
    EXPECT_EQ(data.projectionFar, 100.0f);
    EXPECT_NEAR(data.shadowDistanceFraction, 0.15f, 1e-7f);
    EXPECT_FALSE(data.useSphereCulling);
    EXPECT_EQ(data.shadowSphereRadius, 1e15f);
    EXPECT_EQ(data.viewWidth, 200.0f);
    EXPECT_EQ(data.viewHeight, 100.0f);
    EXPECT_EQ(data.layerCullDistances[31], 31.0f);
    EXPECT_TRUE(data.layerCullSpherical);
    EXPECT_EQ(data.replacementTag, 7);
    EXPECT_TRUE(data.useReplacementTag);

    // Points on the view axis at the shadow distance and at the far clip distance lie on the two
    // far planes; a point just nearer is inside both.
    EXPECT_NEAR(data.shadowRangePlanes[5].GetDistanceToPoint(Vector3f(0, 0, 5 - 15)), 0.0f, 1e-5f);
    EXPECT_NEAR(data.viewFrustumPlanes[5].GetDistanceToPoint(Vector3f(0, 0, 5 - 100)), 0.0f, 1e-4f);
    EXPECT_GT(data.shadowRangePlanes[5].GetDistanceToPoint(Vector3f(0, 0, 5 - 14)), 0.0f);
    EXPECT_NEAR(data.layerPlaneBase + 15.0f, data.shadowRangePlanes[5].distance, 1e-6f);
    // The side planes are the camera's.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(data.shadowRangePlanes[i].normal, data.viewFrustumPlanes[i].normal);
}

TEST(ShadowRange, SetupReplacesAnObliqueProjection)
{
    const Vector3f eye(2, 0, 0);
    ShadowCullCameraInput camera = CameraAt(eye, 60.0f, 0.5f, 100.0f);
    // Tilt the near plane (oblique clipping) and keep near and far in the z row's own terms.
    camera.projection.Get(2, 0) = 0.4f;
    camera.standardProjection = false;
    MultiplyMatrices4x4(&camera.projection, &camera.worldToCamera, &camera.worldToClip);
    ShadowCullData data;
    SetupShadowCullData(camera, Quality(15.0f, 0), eye, ShadowReplacementShader{}, nullptr, data);

    EXPECT_NEAR(data.projectionNear, 0.5f, 1e-5f);
    EXPECT_NEAR(data.projectionFar, 100.0f, 1e-2f);
    Matrix4x4f standard, expected;
    standard.SetPerspective(60.0f, 2.0f, data.projectionNear, data.projectionFar);
    MultiplyMatrices4x4(&standard, &camera.worldToCamera, &expected);
    ExpectMatrixNear(data.cullingWorldToClip, expected, 1e-5f);
    ExpectMatrixNear(data.cameraWorldToClip, camera.worldToClip, 0.0f);
}

TEST(ShadowRange, InShadowRangeWithSphereAndWithThePlaneAlone)
{
    const Vector3f eye(0, 0, 0);
    ShadowCullCameraInput camera = CameraAt(eye, 90.0f, 0.5f, 100.0f);
    ShadowCullData data;
    // Stable fit, distance 50, offset 0.2: sphere centre (0, 0, -10), radius 40.
    SetupShadowCullData(camera, Quality(50.0f, 1), eye, ShadowReplacementShader{}, nullptr, data);
    ASSERT_TRUE(data.useSphereCulling);
    EXPECT_NEAR(data.shadowSphereRadiusSqr, 1600.0f, 1e-2f);
    EXPECT_TRUE(IsInShadowRange(data, AABB(Vector3f(0, 0, -10), Vector3f(1, 1, 1))));
    // Centre outside, box reaching in.
    EXPECT_TRUE(IsInShadowRange(data, AABB(Vector3f(0, 0, -52), Vector3f(3, 3, 3))));
    // Inside the 50-unit plane but outside the sphere (corner region).
    EXPECT_FALSE(IsInShadowRange(data, AABB(Vector3f(35, 35, -40), Vector3f(1, 1, 1))));

    // Close fit: only the shadow-distance plane at view distance 50 counts.
    SetupShadowCullData(camera, Quality(50.0f, 0), eye, ShadowReplacementShader{}, nullptr, data);
    ASSERT_FALSE(data.useSphereCulling);
    EXPECT_TRUE(IsInShadowRange(data, AABB(Vector3f(35, 35, -40), Vector3f(1, 1, 1))));
    EXPECT_TRUE(IsInShadowRange(data, AABB(Vector3f(0, 0, -51), Vector3f(2, 2, 2))));
    EXPECT_FALSE(IsInShadowRange(data, AABB(Vector3f(0, 0, -53), Vector3f(2, 2, 2))));
    // Behind the camera the plane alone does not reject.
    EXPECT_TRUE(IsInShadowRange(data, AABB(Vector3f(0, 0, 30), Vector3f(1, 1, 1))));
}
