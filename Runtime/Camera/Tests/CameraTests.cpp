// The camera's matrices, rectangles and conversions against values worked out here in double
// precision from the formulas, its validity and consistency rules as tables, and its membership in
// the render manager's lists.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Tests/CameraTestWorld.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"

namespace
{
// Double precision keeps the rounding of the expected values far below the float tolerances the
// tests allow.
const double kPi = 3.14159265358979323846;

// All sixteen elements start at zero, so the builders below assign only the terms that are
// non-zero. Element 12 is row 0 of column 3, the x translation.
struct Mat
{
    double m[16] = {};  // column-major, m[c * 4 + r]
    double operator()(int r, int c) const { return m[c * 4 + r]; }
};

// Column-vector convention: Mul(a, b) applies b first. World to clip is therefore Mul(projection,
// view), and swapping the arguments gives a different matrix.
Mat Mul(const Mat& a, const Mat& b)
{
    Mat out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a(r, k) * b(k, c);
            out.m[c * 4 + r] = s;
        }
    return out;
}

// Compares by flat index, so it relies on Matrix4x4f's operator[] running column by column as
// Mat::m does. The tolerance is absolute, and EXPECT rather than ASSERT lets one run report every
// element that differs.
void ExpectMatrixNear(const Mat& expected, const Matrix4x4f& actual, double tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.m[i], actual[i], tolerance) << "element " << i;
}

// Symmetric perspective from the full vertical angle. View z = -n ends at depth -1 and z = -f at
// +1 after the divide by w.
Mat PerspectiveD(double fovDegrees, double aspect, double n, double f)
{
    // Dividing by 360 rather than 180 halves the angle while turning it into radians: 60 degrees
    // becomes pi / 6, and cot is about 1.732.
    const double cot = 1.0 / std::tan(fovDegrees * kPi / 360.0);
    Mat p;
    p.m[0] = cot / aspect;
    p.m[5] = cot;
    p.m[10] = (f + n) / (n - f);
    // Makes clip w equal to minus view z, so a point in front of the camera, where view z is
    // negative, has a positive w.
    p.m[11] = -1;
    p.m[14] = 2 * f * n / (n - f);
    return p;
}

// Maps the box to -1..1 on each axis. The bottom row stays (0, 0, 0, 1), so w is 1 and size does
// not depend on distance.
Mat OrthoD(double l, double r, double b, double t, double n, double f)
{
    Mat p;
    p.m[0] = 2 / (r - l);
    p.m[5] = 2 / (t - b);
    p.m[10] = -2 / (f - n);
    p.m[12] = -(r + l) / (r - l);
    p.m[13] = -(t + b) / (t - b);
    p.m[14] = -(f + n) / (f - n);
    p.m[15] = 1;
    return p;
}

// The four edges are measured on the near plane. When l = -r and b = -t, m[8] and m[9] vanish and
// the result equals PerspectiveD.
Mat FrustumD(double l, double r, double b, double t, double n, double f)
{
    Mat p;
    p.m[0] = 2 * n / (r - l);
    p.m[5] = 2 * n / (t - b);
    p.m[8] = (r + l) / (r - l);
    p.m[9] = (t + b) / (t - b);
    p.m[10] = -(f + n) / (f - n);
    p.m[11] = -1;
    p.m[14] = -2 * f * n / (f - n);
    return p;
}

// The view of a camera at position t turned by angle about y: Scale(1, 1, -1) x inverse(T x R).
Mat ViewD(double tx, double ty, double tz, double angleDegrees)
{
    const double a = angleDegrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    // R about y: columns (c, 0, -s), (0, 1, 0), (s, 0, c); its inverse is the transpose.
    const double rt[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};  // rows of R^T
    Mat v;
    const double t[3] = {tx, ty, tz};
    for (int r = 0; r < 3; ++r)
    {
        // Only the third row is negated, which is the Scale(1, 1, -1) factor: the camera looks
        // along its own +z, while the projections above expect visible points at negative z.
        const double sign = r == 2 ? -1.0 : 1.0;
        double translation = 0;
        for (int k = 0; k < 3; ++k)
        {
            v.m[k * 4 + r] = sign * rt[r][k];
            // Accumulates one component of -(R^T x t). For the camera at (0, 1, -10) without
            // rotation the z component is 10, negated to -10 below, so a point at world z 5 gets
            // view z -15.
            translation -= rt[r][k] * t[k];
        }
        v.m[12 + r] = sign * translation;
    }
    v.m[15] = 1;
    return v;
}

// Narrows to float only at the end, when a matrix worked out in double is handed to the camera.
Matrix4x4f ToFloat(const Mat& m)
{
    Matrix4x4f out;
    for (int i = 0; i < 16; ++i)
        out[i] = (float)m.m[i];
    return out;
}

// Gives each test a fresh render manager and its own list of objects, while the class registration
// behind EnsureCameraTestWorld runs once per process and is shared by them all.
class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCameraTestWorld();
        CreateRenderManager();
        // The default viewport covers this whole window, so an active camera starts with aspect
        // 800 / 600 unless the test changes it.
        GetRenderManager().SetWindowRect(Rectf(0, 0, 800, 600));
    }
    void TearDown() override
    {
        // The objects go first, while the render manager that active cameras have joined still
        // exists.
        for (Corva::GameObject* gameObject : gameObjects)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        DestroyRenderManager();
    }

    // Builds a camera with default fields on its own game object. Passing active = false lets a
    // test set fields such as depth or target display before activation makes the camera join the
    // manager.
    Camera& MakeCamera(const char* name, bool active = true)
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name, false);
        // Recorded for TearDown. It also makes gameObjects.back() the owner of the camera made
        // last, which tests use to reach its transform.
        gameObjects.push_back(&gameObject);
        auto* camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        // Defaults are in place before the component is attached and activated, so the manager
        // never sees unset fields.
        camera->ResetToDefaults();
        gameObject.AddComponentInternal(*camera);
        if (active)
            gameObject.Activate();
        return *camera;
    }

    std::vector<Corva::GameObject*> gameObjects;
};
} // namespace

TEST_F(CameraTest, ResetGivesTheDocumentedDefaults)
{
    Camera& camera = MakeCamera("defaults");
    EXPECT_EQ(1u, camera.GetClearFlags());
    EXPECT_FLOAT_EQ(49.0f / 255.0f, camera.GetBackgroundColor().r);
    EXPECT_FLOAT_EQ(77.0f / 255.0f, camera.GetBackgroundColor().g);
    EXPECT_FLOAT_EQ(121.0f / 255.0f, camera.GetBackgroundColor().b);
    EXPECT_FLOAT_EQ(5.0f / 255.0f, camera.GetBackgroundColor().a);
    EXPECT_EQ(Rectf(0, 0, 1, 1), camera.GetNormalizedViewportRect());
    EXPECT_EQ(0xFFFFFFFFu, camera.GetCullingMask());
    EXPECT_FLOAT_EQ(5.0f, camera.GetOrthographicSize());
    EXPECT_FLOAT_EQ(60.0f, camera.GetFov());
    EXPECT_FLOAT_EQ(0.3f, camera.GetNear());
    EXPECT_FLOAT_EQ(1000.0f, camera.GetFar());
    EXPECT_EQ(-1, camera.GetRenderingPathSetting());
    EXPECT_FALSE(camera.GetOrthographic());
    EXPECT_TRUE(camera.GetOcclusionCulling());
    EXPECT_FLOAT_EQ(0.022f, camera.GetStereoSeparation());
    EXPECT_FLOAT_EQ(10.0f, camera.GetStereoConvergence());
    // Added to the manager on activation: the aspect follows the 800 x 600 window.
    EXPECT_FLOAT_EQ(800.0f / 600.0f, camera.GetAspect());
}

TEST_F(CameraTest, ViewFollowsTheTransformWithItsZAxisBackwards)
{
    Camera& camera = MakeCamera("view");
    Transform& transform = GameObjectTesting::TransformOf(*gameObjects.back());
    transform.SetLocalPosition(Vector3f(1, 2, 3));
    const double angle = 30.0;
    // A quaternion holds the sine and cosine of half the angle: 30 degrees needs 15, which is 30 x
    // pi / 360 in radians.
    const double half = angle * kPi / 360.0;
    transform.SetLocalRotation(Quaternionf(0, (float)std::sin(half), 0, (float)std::cos(half)));
    const Mat view = ViewD(1, 2, 3, angle);
    ExpectMatrixNear(view, camera.GetWorldToCameraMatrix(), 1e-5);

    // A later move dirties the cache through the transform-changed message.
    transform.SetLocalPosition(Vector3f(-4, 0, 2));
    ExpectMatrixNear(ViewD(-4, 0, 2, angle), camera.GetWorldToCameraMatrix(), 1e-5);

    // The camera still has its default fov, near and far, and its aspect comes from the 800 x 600
    // window.
    const Mat expectedClip = Mul(PerspectiveD(60, 800.0 / 600.0, 0.3, 1000), ViewD(-4, 0, 2, angle));
    ExpectMatrixNear(expectedClip, camera.GetWorldToClipMatrix(), 1e-4);
    // Elements 12 and 14 are the x and z translation, so the inverse view has to give back the
    // position (-4, 0, 2).
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    EXPECT_NEAR(-4.0, cameraToWorld[12], 1e-5);
    EXPECT_NEAR(2.0, cameraToWorld[14], 1e-5);
}

TEST_F(CameraTest, ProjectionsFromTheFieldsAndFromAScriptSetMatrix)
{
    Camera& camera = MakeCamera("projection");
    camera.SetAspect(2.0f);
    camera.SetFov(45.0f);
    camera.SetNear(0.5f);
    camera.SetFar(200.0f);
    ExpectMatrixNear(PerspectiveD(45, 2, 0.5, 200), camera.GetProjectionMatrix(), 1e-5);

    camera.SetOrthographic(true);
    camera.SetOrthographicSize(3.0f);
    // The orthographic size is half the height: 3 gives -3..3 vertically, and aspect 2 widens that
    // to -6..6.
    ExpectMatrixNear(OrthoD(-6, 6, -3, 3, 0.5, 200), camera.GetProjectionMatrix(), 1e-6);

    // A script-set perspective: near and far come back out of the matrix, not the fields.
    camera.SetOrthographic(false);
    camera.SetProjectionMatrix(ToFloat(PerspectiveD(70, 1.5, 2.0, 80.0)));
    // With near 2 and far 80, element 10 is -82 / 78 and element 14 is -320 / 78. Near is m14 /
    // (m10 - 1) = 2 and far is m14 / (m10 + 1) = 80. The far divisor is a small difference of
    // nearly equal numbers, which magnifies float rounding, hence its looser tolerance.
    EXPECT_NEAR(2.0, camera.GetProjectionNear(), 1e-4);
    EXPECT_NEAR(80.0, camera.GetProjectionFar(), 1e-2);
    // An off-centre one has non-zero off-diagonal terms: the fields are reported.
    camera.SetProjectionMatrix(ToFloat(FrustumD(-1, 2, -0.5, 1.5, 2.0, 80.0)));
    // Here m[8] is 1 / 3 and m[9] is 1 / 2, so the values are the 0.5 and 200 set earlier, not the
    // 2 and 80 in the matrix.
    EXPECT_FLOAT_EQ(0.5f, camera.GetProjectionNear());
    EXPECT_FLOAT_EQ(200.0f, camera.GetProjectionFar());

    camera.ResetProjectionMatrix();
    ExpectMatrixNear(PerspectiveD(45, 2, 0.5, 200), camera.GetProjectionMatrix(), 1e-5);
    EXPECT_FLOAT_EQ(0.5f, camera.GetProjectionNear());
}

TEST_F(CameraTest, ProjectionWithNearRebuildsTheSavedOffCentreFrustum)
{
    Camera& camera = MakeCamera("near");
    camera.SetAspect(1.25f);
    camera.SetNear(0.5f);
    camera.SetFar(100.0f);
    // Implicit: the field formula with the given near plane.
    ExpectMatrixNear(PerspectiveD(60, 1.25, 2.0, 100), camera.CalculateProjectionWithNear(2.0f), 1e-5);

    // A frustum over the camera's own near plane (0.5): at near 2 the edges scale by k = 4.
    const double l = -0.2, r = 0.6, b = -0.1, t = 0.3, n = 0.5, f = 100.0;
    camera.SetProjectionMatrix(ToFloat(FrustumD(l, r, b, t, n, f)));
    // Edges grow in proportion to distance: -0.2..0.6 at 0.5 becomes -0.8..2.4 at 2. The x scale
    // stays 2 x 2 / 3.2 = 1.25, so only the depth terms change.
    const double k = 2.0 / n;
    ExpectMatrixNear(FrustumD(k * l, k * r, k * b, k * t, 2.0, f), camera.CalculateProjectionWithNear(2.0f), 1e-4);

    // A matrix whose element 2 is set is no frustum to remember: the saved one stays.
    Mat sheared = FrustumD(-1, 1, -1, 1, 1, 10);
    // Element 2 is row 2 of column 0, which would make depth depend on x.
    sheared.m[2] = 0.25;
    camera.SetProjectionMatrix(ToFloat(sheared));
    ExpectMatrixNear(FrustumD(k * l, k * r, k * b, k * t, 2.0, f), camera.CalculateProjectionWithNear(2.0f), 1e-4);
}

TEST_F(CameraTest, RectanglesFollowTheWindowAndTheNormalizedViewport)
{
    Camera& camera = MakeCamera("rects");
    // An origin away from zero separates the two forms of the rectangles: false keeps the window
    // offset, true starts at (0, 0).
    GetRenderManager().SetWindowRect(Rectf(10, 20, 800, 600));
    EXPECT_EQ(Rectf(10, 20, 800, 600), camera.GetRenderTargetRect(false));
    EXPECT_EQ(Rectf(0, 0, 800, 600), camera.GetRenderTargetRect(true));

    // (0.5, 0, 1, 1) reaches past the target: intersected, it is the right half.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0, 1, 1));
    // The left edge is 10 + 0.5 x 800 = 410, and the width is cut from 800 to the 400 that remain
    // inside the window.
    EXPECT_EQ(Rectf(410, 20, 400, 600), camera.GetScreenViewportRect(false));
    EXPECT_EQ(Rectf(400, 0, 400, 600), camera.GetScreenViewportRect(true));
    EXPECT_EQ(Rectf(410, 20, 400, 600), camera.GetCameraRect());
    EXPECT_FLOAT_EQ(400.0f / 600.0f, camera.GetAspect());
    EXPECT_EQ(Rectf(400, 0, 400, 600), GetCameraRectOrWindow(&camera));
    EXPECT_EQ(Rectf(0, 0, 800, 600), GetCameraRectOrWindow(nullptr));

    // A zero-height viewport: aspect 1, never a division by zero.
    camera.SetNormalizedViewportRect(Rectf(0, 0.5f, 1, 0));
    EXPECT_FLOAT_EQ(1.0f, camera.GetAspect());

    // An explicit aspect is kept through viewport changes until reset.
    camera.SetAspect(3.0f);
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 1));
    EXPECT_FLOAT_EQ(3.0f, camera.GetAspect());
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(400.0f / 600.0f, camera.GetAspect());
}

TEST_F(CameraTest, ConversionsBetweenWorldScreenAndViewport)
{
    Camera& camera = MakeCamera("conversions");
    GetRenderManager().SetWindowRect(Rectf(0, 0, 640, 480));
    camera.SetNormalizedViewportRect(Rectf(0.25f, 0, 0.5f, 1));  // 320 x 480 from x = 160
    Transform& transform = GameObjectTesting::TransformOf(*gameObjects.back());
    transform.SetLocalPosition(Vector3f(0, 1, -10));

    // Camera at (0, 1, -10) looking down +z (the view flips z): a world point (1, 2, 5) is 15 in front.
    const Mat clip = Mul(PerspectiveD(60, 320.0 / 480.0, 0.3, 1000), ViewD(0, 1, -10, 0));
    const double p[4] = {1, 2, 5, 1};
    double c[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            c[r] += clip(r, k) * p[k];
    // After the divide by w, -1..1 is mapped onto the viewport's pixels. The point has w = 15,
    // which gives roughly (347.7, 267.7).
    const double sx = 160 + 320 * (c[0] / c[3] + 1) * 0.5, sy = 0 + 480 * (c[1] / c[3] + 1) * 0.5;
    const Vector3f screen = camera.WorldToScreenPoint(Vector3f(1, 2, 5));
    EXPECT_NEAR(sx, screen.x, 1e-3);
    EXPECT_NEAR(sy, screen.y, 1e-3);
    // Screen z is the distance along the view direction in world units, not a normalized depth,
    // which is what lets the point be converted back below.
    EXPECT_NEAR(15.0, screen.z, 1e-4);
    const Vector3f viewport = camera.WorldToViewportPoint(Vector3f(1, 2, 5));
    EXPECT_NEAR((sx - 160) / 320, viewport.x, 1e-5);
    EXPECT_NEAR(sy / 480, viewport.y, 1e-5);

    // Back again: the screen point at distance 15 is the world point.
    const Vector3f world = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(1.0, world.x, 1e-3);
    EXPECT_NEAR(2.0, world.y, 1e-3);
    EXPECT_NEAR(5.0, world.z, 1e-3);
    const Vector3f fromViewport = camera.ViewportToWorldPoint(Vector3f(0.5f, 0.5f, 4));
    EXPECT_NEAR(0.0, fromViewport.x, 1e-4);
    EXPECT_NEAR(1.0, fromViewport.y, 1e-4);
    // Four units ahead of the camera at z = -10.
    EXPECT_NEAR(-6.0, fromViewport.z, 1e-4);

    // The ray through the viewport centre starts on the near plane and runs along +z.
    const Ray ray = camera.ScreenPointToRay(Vector3f(320, 240, 0));
    // Pixel (320, 240) is the centre of the 320 x 480 viewport that begins at x = 160, and -10
    // plus the near distance 0.3 is -9.7.
    EXPECT_NEAR(-9.7, ray.origin.z, 1e-4);
    EXPECT_NEAR(1.0, ray.direction.z, 1e-5);

    // Far plane width: 2 x far x tan(fov / 2) x aspect.
    EXPECT_NEAR(2 * 1000 * std::tan(30 * kPi / 180) * 320.0 / 480.0, camera.GetFarPlaneWorldWidth(), 0.05);

    // Orthographic: the far-plane distance and the ray direction do not depend on the pixel.
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2.0f);
    // Pixel (160, 0) is the viewport's lower left corner, so the result lies half a width (2 x 320
    // / 480) to the left and 2 below the camera's y of 1, at z = -10 + 7.
    const Vector3f corner = camera.ScreenToWorldPoint(Vector3f(160, 0, 7));
    EXPECT_NEAR(-2.0 * 320.0 / 480.0, corner.x, 1e-4);
    EXPECT_NEAR(-1.0, corner.y, 1e-4);
    EXPECT_NEAR(-3.0, corner.z, 1e-4);
}

TEST_F(CameraTest, DegenerateProjectionsEndInTheFallbacks)
{
    Camera& camera = MakeCamera("degenerate");
    GameObjectTesting::TransformOf(*gameObjects.back()).SetLocalPosition(Vector3f(3, 4, 5));
    camera.SetOrthographic(true);
    // A height of zero leaves a projection that cannot be inverted. The ray then falls back to the
    // camera's position and forward axis, and the point conversion to the origin.
    camera.SetOrthographicSize(0.0f);
    const Ray ray = camera.ScreenPointToRay(Vector3f(10, 10, 0));
    EXPECT_EQ(Vector3f(3, 4, 5), ray.origin);
    EXPECT_EQ(Vector3f(0, 0, 1), ray.direction);
    EXPECT_EQ(Vector3f(0, 0, 0), camera.ScreenToWorldPoint(Vector3f(10, 10, 1)));

    // A zero projection: every clip w is 0.
    Matrix4x4f zero;
    zero.SetZero();
    camera.SetProjectionMatrix(zero);
    // Starts at non-zero values so the check below proves that a failed conversion still
    // overwrites the output.
    Vector3f out(1, 1, 1);
    EXPECT_FALSE(camera.WorldToScreenPoint(Vector3f(1, 2, 3), out));
    EXPECT_EQ(Vector3f(0, 0, 0), out);
    // Without a usable projection x and y come back as 0, but the requested distance is kept.
    EXPECT_EQ(Vector3f(0, 0, 9), camera.ViewportToCameraPoint(Vector3f(0.5f, 0.5f, 9)));
}

// The path is clamped to -1..2. A perspective near plane is raised to at least 0.01, while an
// orthographic one may be zero or negative. Far must then exceed the corrected near by 0.01, so
// 0.3 and 0.2 give 0.31. NaN fails every ordered comparison, yet must also end at these minimums,
// which constrains how the clamps can be written.
TEST_F(CameraTest, CheckConsistencyClampsPathAndPlanes)
{
    struct Case
    {
        bool orthographic;
        int path;
        float nearPlane, farPlane;
        int expectedPath;
        float expectedNear, expectedFar;
    } cases[] = {
        {false, 1, 0.001f, 0.005f, 1, 0.01f, 0.02f},
        {false, 7, 0.3f, 1000.0f, 2, 0.3f, 1000.0f},
        {false, -5, 0.3f, 0.2f, -1, 0.3f, 0.31f},
        {false, 0, -1.0f, 5.0f, 0, 0.01f, 5.0f},
        {false, 0, NAN, NAN, 0, 0.01f, 0.02f},
        {true, 2, -3.0f, -2.0f, 2, -3.0f, -2.0f},
        {true, 2, 0.0f, -1.0f, 2, 0.0f, 0.01f},
    };
    // One inactive camera serves all rows, so each row sets every input and nothing carries over
    // from the one before.
    Camera& camera = MakeCamera("consistency", false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.path << " " << c.nearPlane << " " << c.farPlane);
        camera.SetOrthographic(c.orthographic);
        camera.SetRenderingPath(c.path);
        camera.SetNear(c.nearPlane);
        camera.SetFar(c.farPlane);
        camera.CheckConsistency();
        EXPECT_EQ(c.expectedPath, camera.GetRenderingPathSetting());
        EXPECT_FLOAT_EQ(c.expectedNear, camera.GetNear());
        EXPECT_FLOAT_EQ(c.expectedFar, camera.GetFar());
    }
}

// A viewport that only touches the target's edge is rejected, one that partly overlaps is
// accepted. Near equal to far fails, as does a perspective near of 0. Fov 0 fails only in
// perspective and size 0 in orthographic, while negative values of either pass, so the rule
// concerns degenerate values, not sign.
TEST_F(CameraTest, ValidForRenderingTable)
{
    struct Case
    {
        Rectf viewport;
        bool orthographic;
        float nearPlane, farPlane, fov, size;
        bool valid;
    } cases[] = {
        {Rectf(0, 0, 1, 1), false, 0.3f, 1000, 60, 5, true},
        {Rectf(0, 0, 1e-6f, 1), false, 0.3f, 1000, 60, 5, false},
        {Rectf(0, 0, 1, 0), false, 0.3f, 1000, 60, 5, false},
        {Rectf(1, 0, 1, 1), false, 0.3f, 1000, 60, 5, false},
        {Rectf(-1, 0, 1, 1), false, 0.3f, 1000, 60, 5, false},
        {Rectf(0, 1, 1, 1), false, 0.3f, 1000, 60, 5, false},
        {Rectf(0, -1, 1, 1), false, 0.3f, 1000, 60, 5, false},
        {Rectf(-0.5f, -0.5f, 1, 1), false, 0.3f, 1000, 60, 5, true},
        {Rectf(NAN, 0, 1, 1), false, 0.3f, 1000, 60, 5, false},
        {Rectf(0, 0, 1, 1), false, 5, 5, 60, 5, false},
        {Rectf(0, 0, 1, 1), false, 0, 10, 60, 5, false},
        {Rectf(0, 0, 1, 1), false, 0.3f, 10, 0, 5, false},
        {Rectf(0, 0, 1, 1), false, 0.3f, 10, -60, 5, true},
        {Rectf(0, 0, 1, 1), false, NAN, 10, 60, 5, false},
        {Rectf(0, 0, 1, 1), true, -2, 10, 0, 5, true},
        {Rectf(0, 0, 1, 1), true, -2, 10, 0, 0, false},
        {Rectf(0, 0, 1, 1), true, -2, 10, 0, -1, true},
    };
    Camera& camera = MakeCamera("valid", false);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        // Rows are named by their zero-based position in the table.
        SCOPED_TRACE(::testing::Message() << "case " << i);
        camera.SetNormalizedViewportRect(c.viewport);
        camera.SetOrthographic(c.orthographic);
        camera.SetNear(c.nearPlane);
        camera.SetFar(c.farPlane);
        camera.SetFov(c.fov);
        camera.SetOrthographicSize(c.size);
        EXPECT_EQ(c.valid, camera.IsValidForRendering());
    }
}

TEST_F(CameraTest, ManagerListsStaySortedByDepthAndASecondDisplayDisables)
{
    RenderManager& manager = GetRenderManager();
    Camera& back = MakeCamera("back", false);
    // Depths are set before activation and created in the order 5, -1, 2, so neither creation
    // order nor its reverse would pass for a sorted list.
    back.SetDepth(5);
    Camera& front = MakeCamera("front", false);
    front.SetDepth(-1);
    Camera& middle = MakeCamera("middle", false);
    middle.SetDepth(2);
    for (Corva::GameObject* gameObject : gameObjects)
        gameObject->Activate();
    // Activation only queues the cameras; the lists are read after this call has moved them in.
    manager.ProcessPendingCameras();
    const dynamic_array<int32_t>& ids = manager.GetOnscreenCameraIDs();
    // ASSERT ends the test here on a wrong count, before the indexing below could run past the
    // end.
    ASSERT_EQ(3u, ids.size());
    EXPECT_EQ(front.GetInstanceID(), ids[0]);
    EXPECT_EQ(middle.GetInstanceID(), ids[1]);
    EXPECT_EQ(back.GetInstanceID(), ids[2]);
    EXPECT_EQ(3, GetAllCamerasCount());

    middle.SetEnabled(false);
    manager.ProcessPendingCameras();
    EXPECT_EQ(2, GetAllCamerasCount());

    // One display here: a camera for display 1 turns itself off when it joins.
    Camera& second = MakeCamera("second display", false);
    // Display numbers start at 0, so 1 means a second display.
    second.SetTargetDisplay(1);
    gameObjects.back()->Activate();
    manager.ProcessPendingCameras();
    EXPECT_FALSE(second.GetEnabled());
    // Still just front and back: middle was disabled above and the new camera did not stay.
    EXPECT_EQ(2, GetAllCamerasCount());
}

TEST_F(CameraTest, ClassRegistersTheOrthographicRename)
{
    const std::vector<const char*> renames = GetFieldRenames("Camera", "orthographic");
    ASSERT_EQ(1u, renames.size());
    // Compares the characters, not the pointers. The spaces are part of the registered name and
    // have to match exactly.
    EXPECT_STREQ("is ortho graphic", renames[0]);
}
