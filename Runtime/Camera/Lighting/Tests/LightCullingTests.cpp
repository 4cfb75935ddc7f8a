// Light culling for a test camera whose planes and matrices the test sets: which lights stay
// active and in which group, the screen rectangles against a projection of the light volumes
// worked out here in double precision, and the per-object tests against world-space geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/ShadowCullData.h"
#include "Runtime/Camera/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/Frustum.h"

namespace
{
using LightTesting::AxisAngle;

const double kPi = 3.14159265358979323846;
// The full vertical angle in degrees. With the aspect it sets the view's edges at y / -z = tan 30
// = 0.577 and x / -z = 1.155, on which several positions below depend.
const double kFov = 60.0;
const double kAspect = 2.0;

// Camera at the origin looking down -z; fov 60, aspect 2, near 0.5, far 100, shadows to 50.
class LightCulling : public LightTesting::LightWorld
{
protected:
    // The camera is filled first, then the shadow data derived from it, then the cull parameters.
    // The planes and the projection come from the same matrix, so the plane tests and the screen
    // rectangles describe one view.
    void SetUp() override
    {
        LightWorld::SetUp();
        camera.pixelViewport = Rectf(0, 0, 200, 100);
        camera.nearClip = 0.5f;
        camera.farClip = 100.0f;
        camera.fieldOfView = float(kFov);
        camera.forward = Vector3f(0, 0, -1);
        // With identity camera matrices, view space is world space, so a light's depth is simply
        // -z and the projection alone is the world-to-clip matrix.
        camera.cameraToWorld.SetIdentity();
        camera.worldToCamera.SetIdentity();
        camera.projection.SetPerspective(float(kFov), float(kAspect), 0.5f, 100.0f);
        camera.worldToClip = camera.projection;
        QualitySetting quality;
        // Shorter than the far clip of 100, so the shadow range ends at 50 and a light can be in
        // view yet out of shadow range.
        quality.shadowDistance = 50.0f;
        quality.shadowProjection = 0;
        SetupShadowCullData(camera, quality, Vector3f(0, 0, 0), ShadowReplacementShader{}, &parameters, cullData);
        parameters.worldToClipMatrix = camera.worldToClip;
        ExtractFrustumPlanes(camera.worldToClip, parameters.cullingPlanes);
        parameters.planeCount = 6;
        // Lets through lights of whatever layer; a test that checks masks narrows it before
        // calling Cull.
        parameters.cullingMask = 0xFFFFFFFFu;
    }

    // Uses the fixture's current parameters and puts the outcome in active. Tests call it again
    // after changing a light, so a reference into active.lights taken earlier must not be used
    // after the next call.
    void Cull() { FindAndCullActiveLights(parameters, cullData, active); }

    ShadowCullCameraInput camera;
    ShadowCullData cullData;
    SceneCullingParameters parameters;
    ActiveLights active;
};

// The view's normalized device coordinates of a point in front of the camera, in double.
void ProjectDouble(const Vector3f& p, double& outX, double& outY)
{
    // The cotangent of 30 degrees is 1.732. A point at x = 14, z = -10 lands at 1.732 / 2 x 1.4 =
    // 1.21, beyond the right edge at 1. The point must have z below 0, as the division is by its
    // depth.
    const double cot = 1.0 / std::tan(kFov * 0.5 * kPi / 180.0);
    outX = cot / kAspect * p.x / -double(p.z);
    outY = cot * p.y / -double(p.z);
}

// Compares a screen rectangle with the smallest box around the projected points. Nothing is
// limited to the view here, so it suits volumes that lie wholly inside the view and in front of
// the eye.
void ExpectRectOfPoints(const Rectf& rect, const Vector3f* points, int count)
{
    double lox = 1e30, loy = 1e30, hix = -1e30, hiy = -1e30;
    for (int i = 0; i < count; ++i)
    {
        double x, y;
        ProjectDouble(points[i], x, y);
        lox = std::min(lox, x);
        loy = std::min(loy, y);
        hix = std::max(hix, x);
        hiy = std::max(hiy, y);
    }
    // Screen rectangles run from 0 to 1 where device coordinates run from -1 to 1, so a position
    // is shifted and halved and a size just halved: -0.5 to 0.5 becomes x = 0.25, width = 0.5.
    EXPECT_NEAR(rect.x, (lox + 1) / 2, 1e-5);
    EXPECT_NEAR(rect.y, (loy + 1) / 2, 1e-5);
    EXPECT_NEAR(rect.width, (hix - lox) / 2, 1e-5);
    EXPECT_NEAR(rect.height, (hiy - loy) / 2, 1e-5);
}
}  // namespace

// Puts one light at a time in the middle of the view, so position cannot drop it and the outcome
// depends on the row's settings alone.
TEST_F(LightCulling, WhichLightsStayActive)
{
    struct Case
    {
        const char* name;
        int type;
        float intensity;
        bool baked;
        int lightmapping;
        UInt32 mask;
        bool active;
    };
    // The rows around the limits matter most: intensity 0.01 is still kept while 0.005 is not, and
    // a light is dropped as baked when it is both marked as baked and set to lightmapping 2,
    // either one alone being harmless.
    const Case cases[] = {
        {"point", kLightPoint, 1.0f, false, 1, 0xFFFFFFFFu, true},
        {"dim point", kLightPoint, 0.005f, false, 1, 0xFFFFFFFFu, false},
        {"at the intensity limit", kLightPoint, 0.01f, false, 1, 0xFFFFFFFFu, true},
        {"area", kLightArea, 1.0f, false, 1, 0xFFFFFFFFu, false},
        {"baked only", kLightPoint, 1.0f, true, 2, 0xFFFFFFFFu, false},
        {"baked, still lit at run time", kLightPoint, 1.0f, true, 1, 0xFFFFFFFFu, true},
        {"lightmapping 2, not baked", kLightPoint, 1.0f, false, 2, 0xFFFFFFFFu, true},
        {"other layers", kLightPoint, 1.0f, false, 1, 0x0F0u, false},
        {"dim directional", kLightDirectional, 0.005f, false, 1, 0xFFFFFFFFu, false},
    };
    // Shares no bit with 0x0F0, the mask in the "other layers" row, while the full masks overlap
    // it.
    parameters.cullingMask = 0x00Fu;
    for (const Case& c : cases)
    {
        Light& light = MakeLight(c.type, Vector3f(0, 0, -20));
        light.SetIntensity(c.intensity);
        light.SetActuallyLightmapped(c.baked);
        light.SetLightmapping(c.lightmapping);
        light.SetCullingMask(c.mask);
        Cull();
        // The size covers on-screen and off-screen records together, so a light expected to be
        // dropped must not linger in the off-screen groups either.
        EXPECT_EQ(active.lights.size(), c.active ? 1u : 0u) << c.name;
        // Takes this light out of the following culls, so the next row again counts just its own
        // light.
        light.SetEnabled(false);
    }
}

TEST_F(LightCulling, ZeroRangeAndZeroAngleHaveNoVisibleEffect)
{
    Light& point = MakeLight(kLightPoint, Vector3f(0, 0, -20));
    point.SetRange(0.0f);
    Light& spot = MakeLight(kLightSpot, Vector3f(0, 0, -20));
    // Not zero, yet expected to be dropped: the test is against a small lower limit and not
    // against exactly 0. Both lights stand in the middle of the view, so their range is what
    // removes them.
    spot.SetRange(0.0005f);
    Cull();
    EXPECT_EQ(active.lights.size(), 0u);
}

TEST_F(LightCulling, MainDirectionalLight)
{
    // Registered first and by far the brightest, so if order or intensity could outweigh the
    // render mode, this light would be chosen as the main one.
    Light& quiet = MakeLight(kLightDirectional, Vector3f(0, 0, 0));
    quiet.SetRenderMode(kLightRenderNotImportant);
    quiet.SetIntensity(8.0f);
    Light& first = MakeLight(kLightDirectional, Vector3f(0, 0, 0));
    Light& second = MakeLight(kLightDirectional, Vector3f(0, 0, 0));
    Cull();
    // Stops the test before the indexed reads below if the records are not there.
    ASSERT_EQ(active.numDirLights, 3);
    ASSERT_TRUE(active.hasMainLight);
    // Equal importance: the earlier registered light wins; the unimportant one stays active.
    EXPECT_EQ(active.lights[0].light, &first);
    // The main light is brought to the front and the others keep their order behind it.
    EXPECT_EQ(active.lights[1].light, &quiet);
    EXPECT_EQ(active.lights[2].light, &second);
    const ActiveLight& d = active.lights[0];
    EXPECT_TRUE(d.castsShadows);
    EXPECT_TRUE(d.isVisibleOnScreen);
    EXPECT_EQ(d.screenRect, Rectf(0, 0, 1, 1));
    // A directional light reaches everywhere, so its bounds are infinite and its screen rectangle
    // is the full view.
    EXPECT_TRUE(std::isinf(d.bounds.GetExtent().x));

    // A shadow-casting light counts sixteen times: 0.2 x 16 beats 1.
    Light& shadowed = MakeLight(kLightDirectional, Vector3f(0, 0, 0));
    shadowed.SetIntensity(0.2f);
    // Turns shadows on for this light, lifting its weight to 3.2 against the 1 of the two plain
    // lights, although it was registered last.
    shadowed.GetShadows().m_Type = 1;
    Cull();
    EXPECT_EQ(active.lights[0].light, &shadowed);

    // Only an unimportant light: active, but no main light.
    first.SetEnabled(false);
    second.SetEnabled(false);
    shadowed.SetEnabled(false);
    Cull();
    // The light left is the unimportant one. It still counts as a directional light, so code that
    // needs a main light must ask hasMainLight and not look at the count.
    EXPECT_EQ(active.numDirLights, 1);
    EXPECT_FALSE(active.hasMainLight);
}

// Moves a point light of range 2 outwards past the right edge. Up to one range behind the plane it
// is an ordinary light, between one and two it is an off-screen light whose fade falls from 1 to
// 0, and beyond two it is dropped.
TEST_F(LightCulling, FadeZoneOutsideTheView)
{
    // Right plane through the eye: for a point at view depth 20 on the horizontal mid line, the
    // distance behind it is worked from the plane's normal (cos of the half-angle at the side).
    const double halfX = std::atan(std::tan(kFov * 0.5 * kPi / 180.0) * kAspect);
    const double depth = 20.0;
    // The half-angle at the side is 49.1 degrees, so the edge at depth 20 lies at x = 20 x 1.155 =
    // 23.09.
    const double edgeX = depth * std::tan(halfX);
    const float range = 2.0f;
    // radiiBehind is the distance behind the plane in units of the range. offscreen is 0 for an
    // on-screen light, 1 for an off-screen one and -1 for a dropped one.
    struct Case
    {
        double radiiBehind;
        int offscreen;
        float fade;
    };
    // In the fade zone the expected value is 2 - radiiBehind, so 1.9 gives 0.1. The row at 2.001
    // stays just past the end, where rounding cannot decide the outcome.
    const Case cases[] = {{0.5, 0, 1.0f}, {1.5, 1, 0.5f}, {1.9, 1, 0.1f}, {2.001, -1, 0.0f}, {2.5, -1, 0.0f}};
    for (const Case& c : cases)
    {
        // Distance behind the plane = (x - edgeX) cos(halfX).
        const double x = edgeX + c.radiiBehind * range / std::cos(halfX);
        // For 1.5 radii, x is 23.09 + 3 / 0.655 = 27.68, which puts the centre 3 units behind the
        // plane.
        Light& light = MakeLight(kLightPoint, Vector3f(float(x), 0, float(-depth)));
        light.SetRange(range);
        Cull();
        if (c.offscreen < 0)
            EXPECT_EQ(active.lights.size(), 0u) << c.radiiBehind;
        else if (c.offscreen == 1)
        {
            ASSERT_EQ(active.numOffscreenPointLights, 1) << c.radiiBehind;
            EXPECT_NEAR(active.lights[0].fade, c.fade, 1e-4f);
            EXPECT_TRUE(active.lights[0].isOffscreen);
            EXPECT_FALSE(active.lights[0].isVisibleOnScreen);
            // An off-screen light has an empty rectangle, so its record must not be read as
            // covering pixels.
            EXPECT_EQ(active.lights[0].screenRect, Rectf(0, 0, 0, 0));
        }
        else
        {
            EXPECT_EQ(active.numPointLights, 1) << c.radiiBehind;
        }
        // Removes this light before the next distance is tried, as the counts above expect one
        // light at most.
        light.SetEnabled(false);
    }
}

// The lights are created in mixed order on purpose. The result must run directional, spot, point,
// then off-screen spot and off-screen point, which lets a reader find a group from the counts
// alone.
TEST_F(LightCulling, GroupsInOrder)
{
    // Behind the eye but its sphere reaches the view: its cube projects to nothing.
    Light& pointOff = MakeLight(kLightPoint, Vector3f(0, 0, 14));
    pointOff.SetRange(10.0f);
    Light& point = MakeLight(kLightPoint, Vector3f(0, 0, -30));
    Light& dir = MakeLight(kLightDirectional, Vector3f(0, 0, 0));
    // Pointing away from the view, wholly behind the eye: its projection is empty.
    Light& spotBehind = MakeLight(kLightSpot, Vector3f(0, 0, 3));
    // A light shines along its own +z, so the half turn about y points this one down -z, the way
    // the camera looks.
    Light& spot = MakeLight(kLightSpot, Vector3f(0, 0, -5), AxisAngle(Vector3f(0, 1, 0), 180.0f));
    Cull();
    // Five records for five lights, and the counts below add up to five, so no light sits in two
    // groups.
    ASSERT_EQ(active.lights.size(), 5u);
    EXPECT_EQ(active.numDirLights, 1);
    EXPECT_EQ(active.numSpotLights, 1);
    EXPECT_EQ(active.numPointLights, 1);
    EXPECT_EQ(active.numOffscreenSpotLights, 1);
    EXPECT_EQ(active.numOffscreenPointLights, 1);
    EXPECT_EQ(active.lights[0].light, &dir);
    EXPECT_EQ(active.lights[1].light, &spot);
    EXPECT_EQ(active.lights[2].light, &point);
    EXPECT_EQ(active.lights[3].light, &spotBehind);
    EXPECT_EQ(active.lights[3].fade, 1.0f);
    EXPECT_TRUE(active.lights[3].isOffscreen);
    EXPECT_EQ(active.lights[4].light, &pointOff);
    EXPECT_EQ(active.lights[4].fade, 1.0f);
}

// Right of the view, pointing further right: its bounding sphere reaches into the view, but its
// pyramid lies wholly beyond x = 1, so the projection (limited to the view) is a line at the right
// edge with no width: the light is dropped, neither drawn nor kept as an off-screen light. Turned
// to point left, its pyramid reaches into the view and it is kept.
TEST_F(LightCulling, ASpotWhoseVolumeProjectsToALineIsDropped)
{
    // The quarter turn about y takes the light's +z to +x, away from the view.
    Light& spot = MakeLight(kLightSpot, Vector3f(14, 0, -10), AxisAngle(Vector3f(0, 1, 0), 90.0f));
    // Apex at x / -z = 1.4, far corners at 3.3 and beyond: all past the edge at 1 / (cot / aspect).
    ASSERT_GT(1.4 / (std::tan(kFov * 0.5 * kPi / 180.0) * kAspect), 1.0);
    Cull();
    EXPECT_EQ(active.lights.size(), 0u);
    // The same light at the same place now reaches from x = 14 back to x = 4 at depth 10, where x
    // / -z is 0.4 and well inside the edge. Only the direction has changed, so the projected
    // volume explains the different outcome.
    spot.GetGameObject()->GetTransform()->SetLocalRotation(AxisAngle(Vector3f(0, 1, 0), -90.0f));
    Cull();
    ASSERT_EQ(active.lights.size(), 1u);
    EXPECT_EQ(active.numSpotLights, 1);
    // The width only has to be clearly more than a line; exact rectangles are checked by
    // ScreenRectsMatchTheProjectedVolume.
    EXPECT_GT(active.lights[0].screenRect.width, 0.01f);
}

// Both volumes lie wholly inside the view, so the expected rectangles need no limiting to its
// edges.
TEST_F(LightCulling, ScreenRectsMatchTheProjectedVolume)
{
    Light& point = MakeLight(kLightPoint, Vector3f(3, 1, -20));
    point.SetRange(2.0f);
    // Spot at (0, 0, -5) looking down -z, 30 degrees, range 10: far square at z = -15.
    Light& spot = MakeLight(kLightSpot, Vector3f(1, 0.5f, -5), AxisAngle(Vector3f(0, 1, 0), 180.0f));
    Cull();
    ASSERT_EQ(active.numSpotLights, 1);
    ASSERT_EQ(active.numPointLights, 1);

    // The spot comes first although it was made second, because the spot group precedes the point
    // group.
    const ActiveLight& s = active.lights[0];
    EXPECT_EQ(s.light, &spot);
    // Half the side of the far square: 10 x tan 15 = 2.68. The spot's volume is treated as a
    // pyramid with a square base, so its apex and four far corners are enough to bound it.
    const double h = 10.0 * std::tan(15.0 * kPi / 180.0);
    const Vector3f spotPoints[5] = {Vector3f(1, 0.5f, -5), Vector3f(float(1 - h), float(0.5 - h), -15),
                                    Vector3f(float(1 + h), float(0.5 - h), -15),
                                    Vector3f(float(1 + h), float(0.5 + h), -15),
                                    Vector3f(float(1 - h), float(0.5 + h), -15)};
    ExpectRectOfPoints(s.screenRect, spotPoints, 5);
    EXPECT_TRUE(s.isVisibleOnScreen);
    // The volume spans depths 5 to 15, well between the near plane at 0.5 and the far plane at
    // 100.
    EXPECT_FALSE(s.intersectsNear);
    EXPECT_FALSE(s.intersectsFar);
    // Halfway between the apex at z = -5 and the far square at z = -15.
    EXPECT_NEAR(s.bounds.GetCenter().z, -10.0f, 1e-4f);
    EXPECT_NEAR(s.bounds.GetExtent().x, float(h), 1e-4f);
    EXPECT_TRUE(s.castsShadows);

    const ActiveLight& p = active.lights[1];
    Vector3f cube[8];
    // Each bit of i picks the sign on one axis: i = 5 sets bits 0 and 2 and gives (5, -1, -18).
    // The rectangle expected is that of the cube around the sphere, which is a little larger than
    // the sphere's own outline.
    for (int i = 0; i < 8; ++i)
        cube[i] = Vector3f(3, 1, -20) + Vector3f((i & 1) ? 2.f : -2.f, (i & 2) ? 2.f : -2.f, (i & 4) ? 2.f : -2.f);
    ExpectRectOfPoints(p.screenRect, cube, 8);
    EXPECT_EQ(p.bounds.GetExtent(), Vector3f(2, 2, 2));
}

TEST_F(LightCulling, NearAndFarAndShadowFlags)
{
    // Straddling the near plane; beyond the far plane; beyond the shadow distance.
    Light& nearPoint = MakeLight(kLightPoint, Vector3f(0, 0, -1));
    // Its apex is 5 behind the far plane, less than its range of 10, which is why a record
    // survives although the volume lies entirely past the plane.
    Light& farSpot = MakeLight(kLightSpot, Vector3f(0, 0, -105), AxisAngle(Vector3f(0, 1, 0), 180.0f));
    Light& distant = MakeLight(kLightPoint, Vector3f(0, 0, -70));
    Cull();
    ASSERT_EQ(active.numSpotLights, 1);
    ASSERT_EQ(active.numPointLights, 2);
    const ActiveLight& spot = active.lights[0];
    EXPECT_EQ(spot.light, &farSpot);
    // Its nearest point lies beyond the far clip: record kept, no rect, not visible.
    EXPECT_FALSE(spot.isVisibleOnScreen);
    EXPECT_EQ(spot.screenRect, Rectf(0, 0, 0, 0));
    // True although no part of the volume is in front of the far plane, so the flag says that the
    // light reaches beyond the plane and not that it straddles it.
    EXPECT_TRUE(spot.intersectsFar);
    EXPECT_FALSE(spot.castsShadows);

    const ActiveLight& n = active.lights[1];
    EXPECT_EQ(n.light, &nearPoint);
    EXPECT_TRUE(n.intersectsNear);
    // With a range of 10 around depth 1 the light reaches to depth 11, which crosses the near
    // plane but stays far from depth 100.
    EXPECT_FALSE(n.intersectsFar);
    EXPECT_TRUE(n.castsShadows);
    const ActiveLight& d = active.lights[2];
    EXPECT_EQ(d.light, &distant);
    // Nearest depth 60 is beyond the shadow distance 50.
    EXPECT_FALSE(d.castsShadows);
    EXPECT_FALSE(d.intersectsNear);

    // A baked light that casts no shadows here is kept but not drawn on screen.
    distant.SetActuallyLightmapped(true);
    distant.SetLightmapping(1);
    Cull();
    // Read again from active because the second Cull has renewed the records; the references n and
    // d belong to the first.
    EXPECT_EQ(active.lights[2].lightmappingForRender, 1);
    EXPECT_FALSE(active.lights[2].isVisibleOnScreen);
    EXPECT_EQ(active.lights[2].screenRect, Rectf(0, 0, 0, 0));
}

TEST_F(LightCulling, UnsupportedTypeIsLoggedAndIgnored)
{
    Light& light = MakeLight(kLightPoint, Vector3f(0, 0, -20));
    light.SetType(7);
    // Created before the cull so that the message is captured while it is being logged.
    CoreTesting::LogCapture log;
    Cull();
    EXPECT_EQ(active.lights.size(), 0u);
    EXPECT_TRUE(log.Contains("Unsupported light type"));
}

namespace
{
// Squared distance from p to the box (centre c, half extents e, orthonormal axes) in world space.
double SqrDistanceToOrientedBox(const Vector3f& p, const Vector3f& c, const Vector3f axes[3], const Vector3f& e)
{
    double sum = 0;
    for (int i = 0; i < 3; ++i)
    {
        // A dot product is a distance only if the axis has unit length, so callers normalise the
        // axes and put the scale into the extents.
        const double along = double(Dot(p - c, axes[i]));
        const double ext = double(e[i]);
        const double out = std::max(0.0, std::fabs(along) - ext);
        sum += out * out;
    }
    return sum;
}

struct ObjectPose
{
    Vector3f position;
    Quaternionf rotation;
    // One number, since the objects are scaled uniformly; the cull object takes a single inverse
    // scale as well.
    float scale;
};
}  // namespace

// Checks the engine's answer for several placed boxes against a sphere and box distance worked out
// separately in world space.
TEST_F(LightCulling, PointLightPerObjectAgainstWorldSpaceSphereAndBox)
{
    Light& light = MakeLight(kLightPoint, Vector3f(0, 0, -20));
    light.SetRange(3.0f);
    Cull();
    ASSERT_EQ(active.numPointLights, 1);
    const ActiveLight& a = active.lights[0];

    // The centre is off the origin and the extents differ, so ignoring the centre's transform or
    // mixing up the axes would change the distances.
    const AABB local(Vector3f(0.5f, 0, 0), Vector3f(1, 0.5f, 2));
    // The first two rows lie on either side of the limit: at x = 3.2 the box starts at 2.7, inside
    // the range of 3, and at x = 4.2 it starts at 3.7, outside it.
    const ObjectPose poses[] = {
        {Vector3f(3.2f, 0, -20), Quaternionf::identity(), 1.0f},
        {Vector3f(4.2f, 0, -20), Quaternionf::identity(), 1.0f},
        {Vector3f(0, 4.2f, -20), AxisAngle(Vector3f(0, 0, 1), 90.0f), 1.0f},
        {Vector3f(0, 4.8f, -20), AxisAngle(Vector3f(0, 0, 1), 90.0f), 1.0f},
        {Vector3f(4.5f, 0, -20), AxisAngle(Vector3f(0, 1, 0), 30.0f), 2.0f},
        {Vector3f(6.5f, 0, -20), AxisAngle(Vector3f(0, 1, 0), 30.0f), 2.0f},
        {Vector3f(2, 2.6f, -22), AxisAngle(Normalize(Vector3f(1, 1, 1)), 50.0f), 0.5f},
        {Vector3f(2, 3.4f, -22), AxisAngle(Normalize(Vector3f(1, 1, 1)), 50.0f), 0.5f},
    };
    int culledCount = 0;
    for (const ObjectPose& pose : poses)
    {
        Matrix4x4f world;
        world.SetTRS(pose.position, pose.rotation, Vector3f(pose.scale, pose.scale, pose.scale));
        LightCullObject object;
        object.localBounds = local;
        // The object holds a pointer to the matrix, so world has to stay alive until the calls
        // below have been made.
        object.worldMatrix = &world;
        object.inverseScale = 1.0f / pose.scale;
        object.layerMask = 1;
        // A world box generous enough never to decide alone.
        object.worldBounds = AABB(pose.position, Vector3f(10, 10, 10));
        // The matrix axes carry the scale, which is divided out here and multiplied into the
        // extents further down; leaving it in both places would count it twice.
        Vector3f axes[3] = {Normalize(world.GetAxisX()), Normalize(world.GetAxisY()), Normalize(world.GetAxisZ())};
        const Vector3f worldCenter = world.MultiplyPoint3(local.GetCenter());
        const double d2 = SqrDistanceToOrientedBox(light.GetWorldPosition(), worldCenter, axes,
                                                   local.GetExtent() * pose.scale);
        // The squared range is 9, and a box that just touches the sphere counts as culled.
        const bool expectedCulled = d2 >= 9.0;
        EXPECT_EQ(IsPointLightCulledForObject(a, object), expectedCulled)
            << pose.position.x << "," << pose.position.y << " scale " << pose.scale << " d2 " << d2;
        culledCount += expectedCulled;
        // Sprite renderers skip the exact test.
        object.rendererType = 4;
        // Same object and same light as in the exact test above; with the wide world box this must
        // be false even for poses that were culled a moment ago.
        EXPECT_FALSE(IsPointLightCulledForObject(a, object));
    }
    // The table holds both outcomes.
    EXPECT_GT(culledCount, 0);
    // If the outcomes were all alike, a function returning a constant could pass the loop.
    EXPECT_LT(culledCount, 8);
}

// Rebuilds the spot's six planes in world space and calls a box culled when its eight corners are
// all outside one of them, then expects the same answer from the engine.
TEST_F(LightCulling, SpotLightPerObjectAgainstTheWorldSpotFrustum)
{
    // Spot at (0, 0, -5) looking down -z (right axis -x after the half turn), 30 degrees, range 10.
    MakeLight(kLightSpot, Vector3f(0, 0, -5), AxisAngle(Vector3f(0, 1, 0), 180.0f));
    Cull();
    ASSERT_EQ(active.numSpotLights, 1);
    const ActiveLight& a = active.lights[0];

    const double t = std::tan(15.0 * kPi / 180.0);
    const Vector3f apex(0, 0, -5), forward(0, 0, -1), right(-1, 0, 0), up(0, 1, 0);
    const float near = 10.0f * 0.00001f;
    // Tells whether a point is on the inner side of one plane, with the planes themselves counted
    // as inside. Planes 0 to 3 are the sides, which stand depth x 0.268 from the axis; 4 and 5 are
    // the near and far ends.
    auto inside = [&](const Vector3f& p, int plane) {
        const Vector3f v = p - apex;
        const double a0 = Dot(v, right), b0 = Dot(v, up), c0 = Dot(v, forward);
        switch (plane)
        {
            case 0: return c0 * t + a0 >= 0;
            case 1: return c0 * t - a0 >= 0;
            case 2: return c0 * t + b0 >= 0;
            case 3: return c0 * t - b0 >= 0;
            case 4: return c0 >= near;
            default: return c0 <= 10.0;
        }
    };
    const AABB local(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    // The second and third rows straddle a side plane. The boxes reach depth 5.5, where the
    // pyramid is 1.47 wide to each side: the box starting at x = 2.0 is culled and the one
    // starting at 1.4 is kept.
    const ObjectPose poses[] = {
        {Vector3f(0, 0, -10), Quaternionf::identity(), 1.0f},
        {Vector3f(2.5f, 0, -10), Quaternionf::identity(), 1.0f},
        {Vector3f(1.9f, 0, -10), Quaternionf::identity(), 1.0f},
        {Vector3f(0, 0, -16), Quaternionf::identity(), 1.0f},
        {Vector3f(0, 0, -3.9f), Quaternionf::identity(), 1.0f},
        {Vector3f(0, 3.4f, -12), AxisAngle(Vector3f(1, 0, 0), 40.0f), 2.0f},
        {Vector3f(0, 5.2f, -12), AxisAngle(Vector3f(1, 0, 0), 40.0f), 2.0f},
        {Vector3f(0, 0, -15.8f), Quaternionf::identity(), 2.0f},
    };
    int culledCount = 0;
    for (const ObjectPose& pose : poses)
    {
        Matrix4x4f world;
        world.SetTRS(pose.position, pose.rotation, Vector3f(pose.scale, pose.scale, pose.scale));
        LightCullObject object;
        object.localBounds = local;
        object.worldMatrix = &world;
        object.inverseScale = 1.0f / pose.scale;
        object.layerMask = 1;
        object.worldBounds = AABB(pose.position, Vector3f(10, 10, 10));
        Vector3f corners[8];
        for (int i = 0; i < 8; ++i)
            corners[i] = world.MultiplyPoint3(Vector3f((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                                       (i & 4) ? 0.5f : -0.5f));
        bool expectedCulled = false;
        for (int plane = 0; plane < 6; ++plane)
        {
            // One corner inside this plane is enough to clear the flag. A box near an edge can be
            // outside the pyramid and still be kept, because no single plane has the whole box
            // behind it; the expectation follows that cautious rule.
            bool allOutside = true;
            for (const Vector3f& corner : corners)
                allOutside = allOutside && !inside(corner, plane);
            expectedCulled = expectedCulled || allOutside;
        }
        EXPECT_EQ(IsSpotLightCulledForObject(a, object), expectedCulled)
            << pose.position.x << "," << pose.position.y << "," << pose.position.z;
        culledCount += expectedCulled;
    }
    EXPECT_GT(culledCount, 0);
    EXPECT_LT(culledCount, 8);
}

TEST_F(LightCulling, PerObjectListsByGroupMaskAndLightmaps)
{
    Light& dir = MakeLight(kLightDirectional, Vector3f(0, 0, 0));
    Light& bakedDir = MakeLight(kLightDirectional, Vector3f(0, 0, 0));
    // Dimmer than the first directional light, so dir is the main light at index 0 and this one is
    // at index 1.
    bakedDir.SetIntensity(0.5f);
    bakedDir.SetActuallyLightmapped(true);
    bakedDir.SetLightmapping(1);
    Light& near = MakeLight(kLightPoint, Vector3f(0, 0, -20));
    // Limits the light to layer bit 0x2, which the last row's object does not have.
    near.SetCullingMask(0x2u);
    // In view and therefore active at index 3, but its range of 2 leaves it far from the object,
    // so that index appears in none of the expected lists.
    Light& far = MakeLight(kLightPoint, Vector3f(30, 0, -60));
    far.SetRange(2.0f);
    Cull();
    ASSERT_EQ(active.numDirLights, 2);
    ASSERT_EQ(active.numPointLights, 2);

    Matrix4x4f world;
    world.SetTranslate(Vector3f(0, 0, -21));
    LightCullObject object;
    object.localBounds = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    object.worldBounds = AABB(Vector3f(0, 0, -21), Vector3f(1, 1, 1));
    object.worldMatrix = &world;
    object.layerMask = 0x2u;

    // expected holds indices into active.lights, in the order of the groups.
    struct Case
    {
        bool lightmapped;
        bool dual;
        uint32_t layerMask;
        std::vector<int32_t> expected;
    };
    // A lightmapped object leaves out the baked directional light, as its effect is already in the
    // map, unless dual lightmaps are on. The last row moves the object to another layer, which
    // removes just the masked point light.
    const Case cases[] = {
        {false, false, 0x2u, {0, 1, 2}},
        {true, false, 0x2u, {0, 2}},
        {true, true, 0x2u, {0, 1, 2}},
        {false, false, 0x4u, {0, 1}},
    };
    for (const Case& c : cases)
    {
        object.lightmapped = c.lightmapped;
        object.dualLightmaps = c.dual;
        object.layerMask = c.layerMask;
        // A new list for each row, so indices from the previous row cannot remain in it.
        dynamic_array<int32_t> indices(kMemTempAlloc);
        CullPerObjectLights(active, object, indices);
        EXPECT_EQ(std::vector<int32_t>(indices.begin(), indices.end()), c.expected)
            << c.lightmapped << c.dual << c.layerMask;
    }
    // Ties the indices in the table to the lights meant: 0 is the realtime directional light and 2
    // the masked point light.
    EXPECT_EQ(active.lights[0].light, &dir);
    EXPECT_EQ(active.lights[2].light, &near);
}
