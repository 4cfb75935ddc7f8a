// The Camera internal calls from C# (the engine assembly's test variant on the real Mono runtime),
// against the engine camera each one reaches and values worked out here.
#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"

namespace
{
using namespace BindingsTesting;

// The camera and render texture classes must be known before the host initialises the registry.
const bool g_CameraClassRegistered = (RegisterCameraClass(), RegisterRenderTextureClass(), true);

// One managed entry point serves the properties and the conversions: the name picks the member,
// and arguments and results travel as float arrays. Ints and flags come back as floats too, so
// values tested this way should stay within the 24 bits a float holds exactly.
std::vector<float> Get(Camera& camera, const char* what, const std::vector<float>& arguments = {})
{
    MonoString* name = String(what);
    MonoArray* values = FloatArray(arguments);
    return Floats(Call("CameraProbe", "Get", {Wrap(&camera), name, values}));
}

// The counterpart of Get for writes. The managed Reset methods go through it as well, with an
// empty argument array.
void Set(Camera& camera, const char* what, const std::vector<float>& arguments = {})
{
    MonoString* name = String(what);
    MonoArray* values = FloatArray(arguments);
    Call("CameraProbe", "Set", {Wrap(&camera), name, values});
}

// The sizes are asserted first because the loop indexes both vectors by the length of one. A
// failed ASSERT leaves only this helper, so the calling test goes on. The tolerance is absolute.
void ExpectNear(const std::vector<float>& expected, const std::vector<float>& got, const std::string& what)
{
    ASSERT_EQ(expected.size(), got.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(expected[i], got[i], 1e-4f) << what << " element " << i;
}

// Gives each test a render manager with a 200 x 100 window, from which the expected pixel values
// and the aspect of 2 follow.
class CameraCalls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        (void)g_CameraClassRegistered;
        EnsureWorld();
        Camera::InitializeClass();
        GetMessageHandler()->Initialize();
        CreateRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
    }
    void TearDown() override
    {
        // The cameras sit in the render manager's lists, so their game objects are destroyed while
        // the manager still exists.
        for (Corva::GameObject* gameObject : objects)
            DestroyObjectChecked(gameObject, true);
        objects.clear();
        DestroyRenderManager();
    }
    // Builds a camera in the order the engine needs: position, defaults, attachment to the game
    // object, then OnAfterLoad. Afterwards the camera is in the manager's lists, as the count of 2
    // in the list test shows. The game object is remembered for TearDown.
    Camera& MakeCamera(const char* name, const Vector3f& position)
    {
        Corva::GameObject& gameObject = MakeGameObject(name);
        objects.push_back(&gameObject);
        TransformOf(gameObject).SetPosition(position);
        auto* camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        camera->ResetToDefaults();
        gameObject.AddComponentInternal(*camera);
        camera->OnAfterLoad(0);
        return *camera;
    }

    std::vector<Corva::GameObject*> objects;
};
} // namespace

TEST_F(CameraCalls, FieldsAndRectanglesReachTheCamera)
{
    Camera& camera = MakeCamera("camera", Vector3f(0, 0, 0));
    Set(camera, "nearClipPlane", {0.5f});
    Set(camera, "farClipPlane", {250.0f});
    Set(camera, "orthographicSize", {7.0f});
    // Reading the engine camera directly proves that the managed setter arrived. The managed
    // getter is checked separately below, so two matching mistakes cannot hide each other.
    EXPECT_EQ(0.5f, camera.GetNear());
    EXPECT_EQ(250.0f, camera.GetFar());
    EXPECT_EQ(7.0f, camera.GetOrthographicSize());
    ExpectNear({0.5f}, Get(camera, "nearClipPlane"), "near");
    ExpectNear({250.0f}, Get(camera, "farClipPlane"), "far");
    ExpectNear({7.0f}, Get(camera, "orthographicSize"), "size");
    Set(camera, "orthographic", {1});
    EXPECT_TRUE(camera.GetOrthographic());
    Set(camera, "orthographic", {0});
    EXPECT_FALSE(camera.GetOrthographic());
    camera.SetCullingMask(0x12345u);
    // 0x12345 is 74565, small enough to pass through a float unchanged.
    ExpectNear({(float)0x12345}, Get(camera, "cullingMask"), "culling mask");
    ExpectNear({-1.0f}, Get(camera, "eventMask"), "event mask: all bits, as a signed int");
    camera.SetClearFlags(kCameraClearDepthOnly);
    ExpectNear({3.0f}, Get(camera, "clearFlags"), "clear flags");

    // (0.25, 0.5, 0.5, 0.5) of the 200 x 100 window.
    camera.SetNormalizedViewportRect(Rectf(0.25f, 0.5f, 0.5f, 0.5f));
    // x is 0.25 * 200 = 50, y is 0.5 * 100 = 50, the width 0.5 * 200 = 100 and the height 0.5 *
    // 100 = 50.
    ExpectNear({50, 50, 100, 50}, Get(camera, "pixelRect"), "pixel rect");
    ExpectNear({100}, Get(camera, "pixelWidth"), "pixel width");
    ExpectNear({50}, Get(camera, "pixelHeight"), "pixel height");
    // The sizes are floats: half of a 321 x 101 window is 160.5 x 50.5, not a whole pixel count.
    GetRenderManager().SetWindowRect(Rectf(0, 0, 321, 101));
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 0.5f));
    // Exact comparison is fine here, as 160.5 and 50.5 have exact binary forms.
    EXPECT_EQ(std::vector<float>{160.5f}, Get(camera, "pixelWidth"));
    EXPECT_EQ(std::vector<float>{50.5f}, Get(camera, "pixelHeight"));
    // A camera without a target texture must give a managed null, not a wrapper around nothing.
    EXPECT_EQ(nullptr, Call("CameraProbe", "Target", {Wrap(&camera)}));
}

TEST_F(CameraCalls, MatricesAndConversions)
{
    Camera& camera = MakeCamera("camera", Vector3f(1, 2, 3));
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    // The view: inverse translation, then z flipped.
    ExpectNear({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, -1, -2, 3, 1}, Get(camera, "worldToCameraMatrix"), "view");

    // A script-set projection comes back; reset, the camera's own (60 degrees, aspect 2) returns.
    std::vector<float> custom(16, 0.0f);
    // The array runs column by column: element 11 is row 3, column 2 and element 14 is row 2,
    // column 3. Their values differ, so a transposed copy would fail.
    custom[0] = 2;
    custom[5] = 3;
    custom[10] = -1;
    custom[11] = -1;
    custom[14] = -0.2f;
    Set(camera, "projectionMatrix", custom);
    ExpectNear(custom, Get(camera, "projectionMatrix"), "custom projection");
    Set(camera, "ResetProjectionMatrix");
    // Half of the 60 degree field is 30, so f is about 1.732. The x scale is f divided by the
    // aspect of 2, about 0.866.
    const double f = 1.0 / std::tan(30.0 * 3.14159265358979323846 / 180.0);
    const std::vector<float> projection = Get(camera, "projectionMatrix");
    EXPECT_NEAR(f / 2.0, projection[0], 1e-4);
    EXPECT_NEAR(f, projection[5], 1e-4);

    // A point 10 in front of the camera, straight ahead: the window's centre at depth 10.
    ExpectNear({100, 50, 10}, Get(camera, "WorldToScreenPoint", {1, 2, 13}), "world to screen");
    ExpectNear({1, 2, 13}, Get(camera, "ScreenToWorldPoint", {100, 50, 10}), "screen to world");
    ExpectNear({1, 2, 13}, Get(camera, "ViewportToWorldPoint", {0.5f, 0.5f, 10}), "viewport to world");
    const std::vector<float> ray = Get(camera, "ScreenPointToRay", {100, 50, 0});
    // Three floats of origin, then three of direction; the checks below start at index 3 for that
    // reason.
    ASSERT_EQ(6u, ray.size());
    EXPECT_NEAR(0, ray[3], 1e-4f);
    EXPECT_NEAR(0, ray[4], 1e-4f);
    EXPECT_NEAR(1, ray[5], 1e-4f) << "the ray runs along the camera's forward";
    // The screen point's z is not the ray's business: 0 and 50 give one ray, off the centre too.
    const std::vector<float> offCentre = Get(camera, "ScreenPointToRay", {30, 70, 0});
    // Compared exactly: the depth must not enter the calculation at all, not even as a rounding
    // difference.
    EXPECT_EQ(offCentre, Get(camera, "ScreenPointToRay", {30, 70, 50}));
    EXPECT_GT(std::abs(offCentre[3]), 1e-3f) << "a ray off the centre leans";

    // The explicit view set natively goes away through the managed reset.
    Matrix4x4f other;
    other.SetIdentity();
    camera.SetWorldToCameraMatrix(other);
    Set(camera, "ResetWorldToCameraMatrix");
    // Element 12 is the view's x translation: -1 for a camera at x = 1, but 0 in the identity just
    // set. It therefore shows that the explicit view is gone.
    EXPECT_FLOAT_EQ(-1.0f, camera.GetWorldToCameraMatrix()[12]);
    camera.SetAspect(5.0f);
    Set(camera, "ResetAspect");
    // Back to 200 / 100 from the window; 5 would mean that the explicit aspect survived.
    EXPECT_FLOAT_EQ(2.0f, camera.GetAspect());
}

TEST_F(CameraCalls, TheCameraListsAndTheMainCamera)
{
    Camera& first = MakeCamera("first", Vector3f(0, 0, 0));
    Camera& second = MakeCamera("second", Vector3f(0, 0, 0));
    second.SetDepth(-1.0f);
    // Re-added, the lists sort by depth: second before first.
    second.RemoveFromManager();
    second.AddToManager();
    ExpectNear({2}, Get(first, "allCamerasCount"), "count");
    const std::string ids = std::to_string(second.GetInstanceID()) + " " + std::to_string(first.GetInstanceID());
    // The probe takes the length of the array to fill and answers with the number of cameras and
    // their instance IDs in list order, or with the exception's type and message.
    int two = 2;
    EXPECT_EQ("2 " + ids, Text(Call("CameraProbe", "All", {&two})));
    int one = 1;
    EXPECT_EQ("ArgumentException:Passed in array to fill with cameras is to small to hold the number of cameras. Use "
              "Camera.allCamerasCount to get the needed size.",
              Text(Call("CameraProbe", "All", {&one})));
    // For -1 the null reference exception is expected, not the size complaint: a missing array is
    // a different case from a short one.
    int none = -1;
    EXPECT_EQ("NullReferenceException:(null)", Text(Call("CameraProbe", "All", {&none})));
    int three = 3;
    EXPECT_EQ("2 " + ids, Text(Call("CameraProbe", "All", {&three}))) << "a longer array takes the cameras there are";
    EXPECT_EQ(nullptr, Call("CameraProbe", "Main")) << "no camera carries the main camera's tag";
}
