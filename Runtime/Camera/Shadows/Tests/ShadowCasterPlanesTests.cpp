// The planes of the volume that can shade the camera's shadow range, checked against what they
// promise: no caster that can shade a visible point is cut away, whatever the camera and light.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Runtime/Camera/Lighting/ShadowCullData.h"
#include "Runtime/Camera/Shadows/ShadowCasterPlanes.h"
#include "Runtime/Camera/Shadows/Tests/ShadowTestSupport.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/GfxDevice/VertexLightParams.h"

using namespace ShadowTesting;

namespace
{
const bool kNoneExcluded[6] = {};

ShadowCullData MakeCullData(const ShadowCullCameraInput& camera, float shadowDistance)
{
    QualitySetting quality;
    quality.shadowDistance = shadowDistance;
    quality.shadowProjection = 0;
    ShadowCullData data;
    SetupShadowCullData(camera, quality, camera.position, ShadowReplacementShader{}, nullptr, data);
    return data;
}

// A point of the camera's view frustum at random, by clip coordinates.
Vector3f RandomFrustumPoint(std::mt19937& random, const ShadowCullData& data)
{
    const Vector3f clip(Uniform(random, -1, 1), Uniform(random, -1, 1), Uniform(random, -1, 1));
    return data.clipToWorld.PerspectiveMultiplyPoint3(clip);
}

bool InsideAll(const Plane* planes, int count, const Vector3f& p, float tolerance, int& outFailed)
{
    for (int i = 0; i < count; ++i)
        if (planes[i].GetDistanceToPoint(p) < -tolerance)
        {
            outFailed = i;
            return false;
        }
    return true;
}

struct Planes
{
    Plane planes[kMaxShadowCasterPlanes];
    int count = 0;
};

Planes CasterPlanes(const ShadowCullData& data, int lightType, const Vector3f& lightVector)
{
    Planes out;
    CalculateShadowCasterCullingPlanes(data.shadowRangePlanes, data.clipToWorld, data.eyePosition, 1.0f,
                                       data.shadowDistanceFraction, lightType, lightVector, out.planes, out.count,
                                       kNoneExcluded);
    return out;
}
}  // namespace

// Random cameras and lights of every type, among them lights placed within 0.02 of a frustum
// plane on either side: every point of the shadow range stays inside all planes, and so does the
// whole way from it to the light (for a directional light any distance against its direction).
TEST(ShadowCasterPlanes, NoPointThatCanShadeTheRangeIsCut)
{
    std::mt19937 random(52);
    int checkedPoints = 0;
    for (int trial = 0; trial < 600; ++trial)
    {
        const Vector3f eye = RandomPoint(random, 50.0f);
        const ShadowCullCameraInput camera = MakeCamera(eye, RandomRotation(random), Uniform(random, 20, 120),
                                                        Uniform(random, 0.1f, 2.0f), Uniform(random, 50, 500));
        const ShadowCullData data = MakeCullData(camera, Uniform(random, 5, 200));

        for (int type : {kLightDirectional, kLightPoint, kLightSpot})
        {
            Vector3f lightVector;
            if (type == kLightDirectional)
                lightVector = Normalize(RandomPoint(random, 1.0f) + Vector3f(0.001f, 0, 0));
            else if (trial % 3 == 0)
            {
                // On the edge of one of the range planes.
                const Plane& plane = data.shadowRangePlanes[trial % 6];
                const Vector3f p = RandomFrustumPoint(random, data);
                const float s = Uniform(random, -0.02f, 0.02f);
                lightVector = p - plane.normal * (plane.GetDistanceToPoint(p) - s);
            }
            else
                lightVector = eye + RandomPoint(random, 150.0f);

            const Planes planes = CasterPlanes(data, type, lightVector);
            ASSERT_LE(planes.count, 10);

            for (int sample = 0; sample < 40; ++sample)
            {
                const Vector3f p = RandomFrustumPoint(random, data);
                if (data.shadowRangePlanes[5].GetDistanceToPoint(p) < 0.0f)
                    continue;
                ++checkedPoints;
                for (int step = 0; step <= 8; ++step)
                {
                    Vector3f q;
                    if (type == kLightDirectional)
                        q = p - lightVector * (std::pow(4.0f, (float)step) - 1.0f);
                    else
                        q = lightVector + (p - lightVector) * (step / 8.0f);
                    const float tolerance = 2e-4f * (1.0f + Magnitude(q - eye) + Magnitude(p - eye));
                    int failed = -1;
                    ASSERT_TRUE(InsideAll(planes.planes, planes.count, q, tolerance, failed))
                        << "trial " << trial << " light type " << type << " step " << step << " plane " << failed
                        << " of " << planes.count << " distance " << planes.planes[failed].GetDistanceToPoint(q);
                }
            }
        }
    }
    EXPECT_GT(checkedPoints, 10000);
}

namespace
{
// Camera at the origin looking down -z: fov 60, aspect 2, near 1, far 100, shadows to 50.
class CasterPlaneEdges : public ::testing::Test
{
protected:
    void SetUp() override
    {
        camera = MakeCamera(Vector3f(0, 0, 0), Quaternionf::identity(), 60.0f, 1.0f, 100.0f);
        data = MakeCullData(camera, 50.0f);
    }

    // A point light at signed distance s from the left plane, at depth 10 in the middle of the
    // view height, or at depth 0.5 between the eye and the near plane.
    Vector3f LightNearLeftPlane(float s, bool behindNear)
    {
        const Plane& left = data.shadowRangePlanes[kShadowPlaneLeft];
        Vector3f p(0, 0, behindNear ? -0.5f : -10.0f);
        return p - left.normal * (left.GetDistanceToPoint(p) - s);
    }

    ShadowCullCameraInput camera;
    ShadowCullData data;
};

bool ContainsPlane(const Planes& planes, const Plane& expected)
{
    for (int i = 0; i < planes.count; ++i)
        if (Magnitude(planes.planes[i].normal - expected.normal) < 1e-6f &&
            std::fabs(planes.planes[i].distance - expected.distance) < 1e-5f)
            return true;
    return false;
}
}  // namespace

TEST_F(CasterPlaneEdges, ALightJustBehindAPlaneKeepsItMovedOntoTheLight)
{
    const Vector3f light = LightNearLeftPlane(-0.005f, false);
    const Planes planes = CasterPlanes(data, kLightPoint, light);
    Plane shifted = data.shadowRangePlanes[kShadowPlaneLeft];
    shifted.distance += 0.005f;
    EXPECT_TRUE(ContainsPlane(planes, shifted));
    EXPECT_FALSE(ContainsPlane(planes, data.shadowRangePlanes[kShadowPlaneLeft]));
    EXPECT_NEAR(shifted.GetDistanceToPoint(light), 0.0f, 1e-4f);

    // 0.011 behind drops it, moved or not (the edge planes through the light are only close to it).
    const Planes dropped = CasterPlanes(data, kLightPoint, LightNearLeftPlane(-0.011f, false));
    Plane farShifted = data.shadowRangePlanes[kShadowPlaneLeft];
    farShifted.distance += 0.011f;
    EXPECT_FALSE(ContainsPlane(dropped, data.shadowRangePlanes[kShadowPlaneLeft]));
    EXPECT_FALSE(ContainsPlane(dropped, farShifted));
}

// A light behind the near plane gets one plane through each edge of the near rectangle whose side
// plane it is clearly in front of; within 0.01 of the left plane that edge gets none.
TEST_F(CasterPlaneEdges, ALightOnAPlaneBuildsNoEdgePlaneWithIt)
{
    struct Case
    {
        float s;
        int expectedCount;  // five facing planes (all but near) plus the near edges
    };
    const Case cases[] = {{0.2f, 9}, {0.009f, 8}, {-0.009f, 8}, {0.011f, 9}};
    for (const Case& c : cases)
    {
        const Vector3f light = LightNearLeftPlane(c.s, true);
        ASSERT_LT(data.shadowRangePlanes[kShadowPlaneNear].GetDistanceToPoint(light), -0.01f);
        const Planes planes = CasterPlanes(data, kLightPoint, light);
        EXPECT_EQ(planes.count, c.expectedCount) << "s " << c.s;
        // Every edge plane passes through the light.
        for (int i = 5; i < planes.count; ++i)
            EXPECT_NEAR(planes.planes[i].GetDistanceToPoint(light), 0.0f, 1e-3f) << "s " << c.s;
    }
}

TEST_F(CasterPlaneEdges, ADirectionalLightAlongAnEdgeBuildsNoPlaneThroughIt)
{
    // The left/bottom corner edge of the frustum runs along this direction.
    const Vector3f nearCorner = data.clipToWorld.PerspectiveMultiplyPoint3(Vector3f(-1, -1, -1));
    const Vector3f farCorner = data.clipToWorld.PerspectiveMultiplyPoint3(Vector3f(-1, -1, 1));
    const Vector3f along = Normalize(farCorner - nearCorner);
    Plane plane;
    EXPECT_FALSE(MakeShadowEdgePlane(data.shadowRangePlanes, data.clipToWorld, data.eyePosition, kShadowPlaneLeft,
                                     kShadowPlaneBottom, kShadowPlaneFar, 1.0f, data.shadowDistanceFraction,
                                     kLightDirectional, along, plane));
    ASSERT_TRUE(MakeShadowEdgePlane(data.shadowRangePlanes, data.clipToWorld, data.eyePosition, kShadowPlaneLeft,
                                    kShadowPlaneBottom, kShadowPlaneFar, 1.0f, data.shadowDistanceFraction,
                                    kLightDirectional, Vector3f(1, 0, 0), plane));
    // Through both ends of the edge, facing into the frustum.
    EXPECT_NEAR(plane.GetDistanceToPoint(nearCorner), 0.0f, 1e-3f);
    EXPECT_NEAR(plane.GetDistanceToPoint(nearCorner + (farCorner - nearCorner) * data.shadowDistanceFraction), 0.0f,
                1e-3f);
    EXPECT_GT(plane.GetDistanceToPoint(Vector3f(0, 0, -10)), 0.0f);
}
