// A camera's cull and render on the real GL ES device of the binary, with the real render manager,
// culling scene, time manager and quality settings: the scripts' messages and their order, the
// refused re-entry, the built-in parameters read back from the device, the path and HDR decisions,
// the state a standalone render leaves, the two-eye matrices and the depth textures' pool slots.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Tests/TestSceneRenderer.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureFormat.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Records the camera messages its game object receives as "tag:message" and can act inside them.
class CameraScriptRecorder : public Corva::Component
{
    CORVA_OBJECT_CLASS(CameraScriptRecorder, Corva::Component, 34)
public:
    CameraScriptRecorder(int label, ObjectCreationMode mode) : Component(label, mode) {}
    // The mask depends on wantsWillRenderObject, so the flag has to be set before the game object
    // gathers its supported messages. AddRecorder sets it before it attaches the component.
    int GetSupportedMessageMask() const override { return wantsWillRenderObject ? kSupportsOnWillRenderObject : 0; }
    std::string tag;
    bool wantsWillRenderObject = false;
    // Called after the message has been recorded, with the message's name. It may cull, render or
    // move objects from inside the engine's call; when it is empty, the recorder only records.
    std::function<void(const char*)> action;
};
CORVA_IMPLEMENT_OBJECT_CLASS(CameraScriptRecorder, false)

std::vector<std::string>& Received()
{
    // One list for all recorders, so that it shows the order of messages across different objects.
    // It outlives a single test, which is why Prepare clears it.
    static std::vector<std::string> lines;
    return lines;
}

// The name is a template argument, so there is one handler per message and each knows which
// message it stands for. The cast in it relies on the handlers being registered for
// CameraScriptRecorder's class alone.
template <const char* Name>
void Record(Object* receiver, int, MessageData&)
{
    auto* recorder = static_cast<CameraScriptRecorder*>(receiver);
    // Recorded before the action runs, so that messages caused by the action come later in the
    // list than the one that started it.
    Received().push_back(recorder->tag + ":" + Name);
    if (recorder->action)
        recorder->action(Name);
}

// Arrays at namespace scope and not plain literals, because a string literal cannot be a template
// argument.
constexpr char kPreCull[] = "OnPreCull";
constexpr char kWillRender[] = "OnWillRenderObject";
constexpr char kPreRender[] = "OnPreRender";
constexpr char kPostRender[] = "OnPostRender";

void RegisterRecorderMessages()
{
    RegisterMessageCallback(CameraScriptRecorder::ClassID, kOnPreCull, &Record<kPreCull>, kParamNone);
    RegisterMessageCallback(CameraScriptRecorder::ClassID, kOnWillRenderObject, &Record<kWillRender>, kParamNone);
    RegisterMessageCallback(CameraScriptRecorder::ClassID, kOnPreRender, &Record<kPreRender>, kParamNone);
    RegisterMessageCallback(CameraScriptRecorder::ClassID, kOnPostRender, &Record<kPostRender>, kParamNone);
}

void EnsureWorld()
{
    // Initialising a static local runs the lambda once per process, however many tests call
    // EnsureWorld. Within it the classes are registered before the engine starts up and
    // InitializeAllClasses runs.
    static const bool ready = [] {
        RegisterRenderTextureClass();
        RegisterShaderClasses();
        RegisterMaterialClass();
        RegisterCameraClass();
        RegisterLightClass();
        SceneRendererTesting::RegisterSceneRendererClasses();
        Object::RegisterClassCallbacks(CameraScriptRecorder::ClassID, &CameraScriptRecorder::RegisterClass,
                                       &RegisterRecorderMessages, nullptr, nullptr);
        GameObjectTesting::EnsureEngineInitialized();
        Object::InitializeAllClasses();
        // The harness numbers the messages after the class start-up: register the handlers again.
        Renderer::RegisterRendererMessages();
        Camera::InitializeClass();
        // The class start-up may already have made the light manager; it is initialised here only
        // when there is none.
        if (GetLightManager() == nullptr)
            Light::InitializeClass();
        RegisterRecorderMessages();
        // Comes last, after the handlers have been registered again under the final message
        // numbers.
        GetMessageHandler()->Initialize();
        return true;
    }();
    (void)ready;
}

// TestColorSpace hands this value to the engine once Prepare has installed it as the source, so a
// test switches colour space by assigning here.
int g_ColorSpace = kGammaColorSpace;
int TestColorSpace()
{
    return g_ColorSpace;
}

// Reads the value the device holds now, so the camera must have been set up first. An unknown name
// fails the test and yields a zero vector, which keeps a negative index from being used.
Vector4f BuiltinVector(const GfxDevice& device, const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinShaderParamByName(name, index)) << name;
    return index < 0 ? Vector4f(0, 0, 0, 0) : device.GetBuiltinParamValues().GetVectorParam(index);
}

Matrix4x4f BuiltinMatrix(const GfxDevice& device, const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinMatrixParam(name, index)) << name;
    // After a failed lookup index 0 is read, just to have a matrix to return; the EXPECT above has
    // already failed the test.
    return device.GetBuiltinParamValues().GetMatrixParam(index < 0 ? 0 : index);
}

void ExpectVectorNear(const Vector4f& expected, const Vector4f& actual, float tolerance, const std::string& what)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what << " x";
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what << " y";
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what << " z";
    EXPECT_NEAR(expected.w, actual.w, tolerance) << what << " w";
}

void ExpectMatrixNear(const Matrix4x4f& expected, const Matrix4x4f& actual, float tolerance, const std::string& what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << what << " element " << i;
}

// The engine around the device is built in Prepare and not in SetUp, because the tests first check
// CORVA_DEVICE_TEST_READY. A test that stops at that check leaves prepared false, and TearDown
// then skips everything Prepare would have made.
class CameraRenderGL : public GfxDeviceGLTest
{
protected:
    void Prepare()
    {
        EnsureWorld();
        Lumacrest::InitShaderSystem();
        // The device of the base fixture becomes the engine's device before the managers, the
        // camera and the renderers are created on top of it.
        SetGfxDevice(device);
        BeginFrame();
        InstallRenderManager();
        CreateCullingScene();
        CreateRenderManager();
        CreateRenderBufferManager();
        // The window has the size of the device, so the camera's pixel size and the depth textures
        // can be compared with width and height.
        GetRenderManager().SetWindowRect(Rectf(0, 0, (float)width, (float)height));
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
        SetGlobalManager(kTimeManagerSlot, time);
        quality = static_cast<QualitySettings*>(CreateGameManagerFromCode(QualitySettings::ClassID));
        quality->ResetToDefaults();
        SetGlobalManager(kQualitySettingsSlot, quality);
        g_ColorSpace = kGammaColorSpace;
        SetActiveColorSpaceSource(&TestColorSpace);
        // Messages left over from an earlier test would otherwise stand at the front of this
        // test's list.
        Received().clear();

        // The first object made, so objects[0] is the camera's and the reversed loop in TearDown
        // destroys it last.
        cameraObject = &MakeObject("camera", Vector3f(0, 0, 0));
        camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        camera->ResetToDefaults();
        cameraObject->AddComponentInternal(*camera);
        cameraRecorder = &AddRecorder(*cameraObject, "camera");
        cameraObject->Activate();
        // Set when everything exists, since TearDown takes it as leave to destroy all of it.
        prepared = true;
    }
    void TearDown() override
    {
        if (prepared)
        {
            // No render texture may stay active while the objects and the buffer manager are taken
            // down.
            RenderTexture::SetActive(nullptr);
            for (auto it = objects.rbegin(); it != objects.rend(); ++it)
                GameObjectTesting::DestroyHierarchy(**it);
            UpdateRendererList();
            SetActiveColorSpaceSource(nullptr);
            // Both slots are cleared before the managers are destroyed, so that no global manager
            // slot points at a dead object.
            SetGlobalManager(kTimeManagerSlot, nullptr);
            SetGlobalManager(kQualitySettingsSlot, nullptr);
            DestroySingleObject(time);
            DestroySingleObject(quality);
            DeleteRenderBufferManager();
            DestroyRenderManager();
            DestroyCullingScene();
        }
        // The base fixture goes last, so that the device is still there while the objects and
        // managers above are destroyed.
        GfxDeviceGLTest::TearDown();
    }
    // Returns an object that is not yet active. The caller attaches its components and then calls
    // Activate, so that they start up together.
    Corva::GameObject& MakeObject(const char* name, const Vector3f& position)
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name, false);
        objects.push_back(&gameObject);
        GameObjectTesting::TransformOf(gameObject).SetLocalPosition(position);
        return gameObject;
    }
    // The tag and the flag are set before the recorder is attached, because the game object may
    // ask for the supported messages at that point.
    CameraScriptRecorder& AddRecorder(Corva::GameObject& gameObject, const char* tag, bool wantsWillRender = false)
    {
        auto* recorder = static_cast<CameraScriptRecorder*>(
            Object::Produce(CameraScriptRecorder::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        recorder->tag = tag;
        recorder->wantsWillRenderObject = wantsWillRender;
        gameObject.AddComponentInternal(*recorder);
        return *recorder;
    }
    // A renderer with a recorder that asks for "OnWillRenderObject".
    void PlaceRenderer(const char* name, const Vector3f& position)
    {
        Corva::GameObject& gameObject = MakeObject(name, position);
        AddRecorder(gameObject, name, true);
        SceneRendererTesting::AddTestRenderer(gameObject, name);
        gameObject.Activate();
        // Gathers the message masks of the components again, so that the object is known to want
        // "OnWillRenderObject"; a renderer whose object does not want it would go unnoticed in the
        // message list.
        gameObject.UpdateSupportedMessages();
        UpdateRendererList();
    }
    // A reference into the manager's list, so that a test can change the current level in place
    // between renders.
    QualitySetting& Level() { return quality->GetLevels()[(size_t)quality->GetCurrentIndex()]; }

    bool prepared = false;
    std::vector<Corva::GameObject*> objects;
    Corva::GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    CameraScriptRecorder* cameraRecorder = nullptr;
    TimeManager* time = nullptr;
    QualitySettings* quality = nullptr;
};
} // namespace

TEST_F(CameraRenderGL, MessagesArriveInOrderAtTheRecordingComponents)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    PlaceRenderer("ahead", Vector3f(0, 0, 10));
    PlaceRenderer("behind", Vector3f(0, 0, -10));

    GetRenderManager().RenderCameras();
    // The order shows the stages of a render: the camera's script runs before the cull, the
    // visible renderers hear of it once the cull has found them, and the last two messages enclose
    // the drawing.
    const std::vector<std::string> expected{"camera:OnPreCull", "ahead:OnWillRenderObject", "camera:OnPreRender",
                                            "camera:OnPostRender"};
    EXPECT_EQ(expected, Received()) << "the renderer behind the camera is not visible and hears nothing";

    // A replacement render sends neither pre- nor post-render.
    Received().clear();
    // Culling and rendering are called one after the other here, since the replacement flag is
    // given to Render. The two messages that still arrive come from the cull.
    CullResults results;
    camera->CullDefault(results);
    camera->Render(results, kRenderFlagExplicitShaderReplace);
    EXPECT_EQ((std::vector<std::string>{"camera:OnPreCull", "ahead:OnWillRenderObject"}), Received());
}

// With a light the cull takes the snapshot early, for the light queries; a script moving its
// renderer in "OnWillRenderObject" must still find the move in the visible node.
TEST_F(CameraRenderGL, ARendererMovedInOnWillRenderObjectIsSnapshotWhereItWasMoved)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Corva::GameObject& gameObject = MakeObject("moving", Vector3f(0, 0, 10));
    CameraScriptRecorder& recorder = AddRecorder(gameObject, "moving", true);
    SceneRendererTesting::AddTestRenderer(gameObject, "moving");
    gameObject.Activate();
    gameObject.UpdateSupportedMessages();
    Corva::GameObject& lightObject = MakeObject("sun", Vector3f(0, 0, 0));
    auto* light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    light->ResetToDefaults();
    // Type 1 is a directional light, which reaches the renderer wherever it stands. The count of
    // one light per node therefore holds before and after the move.
    light->SetType(1);
    lightObject.AddComponentInternal(*light);
    lightObject.Activate();
    UpdateRendererList();
    // One cull first, so that "OnBecameVisible" is behind and only "OnWillRenderObject" runs below.
    {
        CullResults first;
        camera->CullDefault(first);
    }

    // The recorder passes each of its messages to the action, so the name is checked first. The
    // move happens in the middle of the cull, after the early snapshot and before the results are
    // returned.
    recorder.action = [&](const char* name) {
        if (std::string(name) == kWillRender)
            GameObjectTesting::TransformOf(gameObject).SetLocalPosition(Vector3f(3, -1, 14));
    };
    CullResults results;
    camera->CullDefault(results);
    recorder.action = nullptr;
    ASSERT_TRUE(results.isValid);
    ASSERT_EQ(1u, results.nodes.size());
    // One node gives two offsets. Their being there shows that the light queries ran, which is the
    // case in which the snapshot is taken early.
    ASSERT_EQ(2u, results.forwardLightOffsets.size());
    EXPECT_EQ(1, results.forwardLightOffsets[1] - results.forwardLightOffsets[0]) << "the directional light";
    const Vector3f moved(3, -1, 14);
    for (int axis = 0; axis < 3; ++axis)
    {
        // Matrix and bounds are checked together: refreshing just one of them would leave the node
        // drawn in one place and bounded in another.
        EXPECT_FLOAT_EQ(moved[axis], results.nodes[0].worldMatrix.GetPosition()[axis]) << axis;
        EXPECT_FLOAT_EQ(moved[axis], results.nodes[0].worldBounds.GetCenter()[axis]) << axis;
    }
}

// A script calls back into its own camera from inside a message. The inner call must be refused
// with a logged error, the outer render must finish with its usual messages, and both state flags
// must be down at the end.
TEST_F(CameraRenderGL, ReentrantCullsAndRendersAreRefused)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    PlaceRenderer("ahead", Vector3f(0, 0, 10));
    // Looked for as parts of the logged lines, so these texts have to agree letter for letter with
    // what the engine logs.
    const std::string recursive = "Recursive culling with the same camera is not possible.";
    const std::string rendering = "Attempting to render from a camera that is currently rendering. Create a copy of "
                                  "the camera (Camear.CopyFrom) if you wish to do this.";
    // The message named by during triggers the second call, which is a Render when render is true
    // and a cull otherwise. The messages in expected are those of one undisturbed render, which
    // shows that the refused call sent none.
    struct Case
    {
        const char* during;
        bool render;
        std::vector<std::string> expected;
        std::string logged;
    };
    const Case cases[] = {
        // A script culling its own camera while that camera culls (before or after the scene cull).
        {kPreCull, false, {"camera:OnPreCull", "ahead:OnWillRenderObject", "camera:OnPreRender", "camera:OnPostRender"},
         recursive},
        {kWillRender, false,
         {"camera:OnPreCull", "ahead:OnWillRenderObject", "camera:OnPreRender", "camera:OnPostRender"}, recursive},
        // Render from the same camera's post-render: nothing more is drawn, no second pre-render.
        {kPostRender, true, {"camera:OnPreCull", "ahead:OnWillRenderObject", "camera:OnPreRender", "camera:OnPostRender"},
         rendering},
    };
    for (const Case& c : cases)
    {
        Received().clear();
        // Counts the attempts. If the refusal broke, the inner call would send the same message
        // again without end; the limit of 3 turns that into a failed test instead of a stack
        // overflow.
        int entries = 0;
        auto reenter = [&](const char* name) {
            if (std::string(name) != c.during || ++entries > 3)
                return;
            CullResults inner;
            if (c.render)
            {
                // Marked valid by hand, so that an invalid cull result cannot be the reason why
                // nothing is rendered.
                inner.isValid = true;
                camera->Render(inner, 0);
            }
            else
                camera->CullDefault(inner);
            // A refused cull leaves the fresh results invalid, while a refused render leaves the
            // flag that was set by hand.
            EXPECT_EQ(c.render, inner.isValid) << c.during;
        };
        cameraRecorder->action = reenter;
        // The renderer's recorder re-enters for OnWillRenderObject.
        for (Corva::GameObject* gameObject : objects)
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                if (auto* recorder = dynamic_cast<CameraScriptRecorder*>(&gameObject->GetComponentAtIndex(i)))
                    recorder->action = reenter;
        // All recorders, the camera's and the renderer's, now carry the action, whichever of them
        // receives the chosen message. The capture starts here, so it holds the lines of this
        // case's render alone.
        CoreTesting::LogCapture log;
        GetRenderManager().RenderCameras();
        // Exactly one attempt: the message came once in the outer render, and the refused call did
        // not bring it a second time.
        EXPECT_EQ(1, entries) << c.during;
        EXPECT_EQ(c.expected, Received()) << c.during;
        bool found = false;
        for (const std::string& line : log.Lines())
            found |= line.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << c.during << ": " << c.logged;
        EXPECT_FALSE(camera->IsCulling());
        EXPECT_FALSE(camera->IsRendering());
    }
}

TEST_F(CameraRenderGL, BuiltinParametersReadBackFromTheDevice)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Transform& transform = GameObjectTesting::TransformOf(*cameraObject);
    transform.SetLocalPosition(Vector3f(1, 2, 3));
    transform.SetLocalRotation(Quaternionf(0, 0.38268343f, 0, 0.9238795f));  // 45 degrees about y
    camera->SetNear(0.5f);
    camera->SetFar(50.0f);

    // setTimes is played on a new clock and the rest is what the shader must then see. With
    // levelLoadedBeforeLast the level load falls just before the last SetTime, so t counts from
    // there: 4 - 3 = 1.
    struct Case
    {
        std::vector<double> setTimes;  // successive SetTime calls on a fresh clock
        bool levelLoadedBeforeLast;
        int colorSpace;
        double t;      // expected shader time
        double dt;     // expected clamped delta
        double sdt;    // expected clamped smooth delta
    };
    // SetTime from 0 to 1: delta 1, the first smoothed delta is the delta itself; both clamp to 0.2.
    // From 0 to 0.5: 0.5 clamps to 0.2. From 1 to 1.001: 0.001 rises to 0.005, the smoothed delta
    // is 0.001 k + (1 - k) 1 with k = 0.2 / 0.36, above 0.2. A level loaded at 3 makes 4 read 1.
    const double k = 0.2 / 0.36;
    const Case cases[] = {
        {{1.0}, false, kGammaColorSpace, 1.0, 0.2, 0.2},
        {{0.5}, false, kLinearColorSpace, 0.5, 0.2, 0.2},
        {{1.0, 1.001}, false, kGammaColorSpace, 1.001, 0.005, std::min(0.2, 0.001 * k + (1 - k) * 1.0)},
        {{1.0, 1.1}, false, kLinearColorSpace, 1.1, 0.1, std::min(0.2, 0.1 * k + (1 - k) * 1.0)},
        {{3.0, 4.0}, true, kGammaColorSpace, 1.0, 0.2, 0.2},
    };
    const double pi = 3.14159265358979323846;
    for (const Case& c : cases)
    {
        // A new clock for each case, because the smoothed delta depends on the earlier steps. The
        // slot is emptied while the old manager is destroyed and filled again before the time is
        // set.
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DestroySingleObject(time);
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
        SetGlobalManager(kTimeManagerSlot, time);
        for (size_t i = 0; i < c.setTimes.size(); ++i)
        {
            if (c.levelLoadedBeforeLast && i + 1 == c.setTimes.size())
                time->OnLevelLoaded();
            time->SetTime(c.setTimes[i]);
        }
        g_ColorSpace = c.colorSpace;
        const std::string what = "t " + std::to_string(c.t) + " space " + std::to_string(c.colorSpace);

        // The set-up is what writes time, colour space and camera values to the device, so it must
        // follow the changes to the clock and to g_ColorSpace.
        camera->SetupRender(kRenderFlagSetRenderTarget);

        const double t = c.t;
        ExpectVectorNear(Vector4f((float)(t / 20), (float)t, (float)(2 * t), (float)(3 * t)),
                         BuiltinVector(*device, "_Time"), 1e-5f, what + " _Time");
        ExpectVectorNear(Vector4f((float)std::sin(t / 8), (float)std::sin(t / 4), (float)std::sin(t / 2), (float)std::sin(t)),
                         BuiltinVector(*device, "_SinTime"), 1e-5f, what + " _SinTime");
        ExpectVectorNear(Vector4f((float)std::cos(t / 8), (float)std::cos(t / 4), (float)std::cos(t / 2), (float)std::cos(t)),
                         BuiltinVector(*device, "_CosTime"), 1e-5f, what + " _CosTime");
        // Multiples of the time wrapped to below pi: for t = 1 the first three stay 1, 2 and 3,
        // and the last becomes 4 - 3.1416 = 0.858.
        ExpectVectorNear(Vector4f((float)std::fmod(t, pi), (float)std::fmod(2 * t, pi), (float)std::fmod(3 * t, pi),
                                  (float)std::fmod(4 * t, pi)),
                         BuiltinVector(*device, "_PiTime"), 1e-4f, what + " _PiTime");
        // Each delta is followed by its reciprocal, so the clamp also bounds the second and fourth
        // components: 0.2 gives 5, and the lower limit of 0.005 gives 200.
        ExpectVectorNear(Vector4f((float)c.dt, (float)(1 / c.dt), (float)c.sdt, (float)(1 / c.sdt)),
                         BuiltinVector(*device, "corva_DeltaTime"), 1e-3f, what + " corva_DeltaTime");
        // In linear space the grey is 0.5 decoded from sRGB: (0.555 / 1.055) ^ 2.4 = 0.214. Alpha
        // is not a colour and stays at 0.5 in both spaces.
        const float grey = c.colorSpace == kLinearColorSpace ? (float)std::pow((0.5 + 0.055) / 1.055, 2.4) : 0.5f;
        ExpectVectorNear(Vector4f(grey, grey, grey, 0.5f), BuiltinVector(*device, "corva_ColorSpaceGrey"), 1e-6f,
                         what + " corva_ColorSpaceGrey");
    }
    // After exactly one second: (0.05, 1, 2, 3); fmod(3, pi) is 3 itself.
    time->SetTime(0.0);
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DestroySingleObject(time);
    time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
    SetGlobalManager(kTimeManagerSlot, time);
    time->SetTime(1.0);
    camera->SetupRender(0);
    ExpectVectorNear(Vector4f(0.05f, 1, 2, 3), BuiltinVector(*device, "_Time"), 1e-6f, "one second _Time");
    ExpectVectorNear(Vector4f(1.0f, 2.0f, 3.0f, (float)(4 - pi)), BuiltinVector(*device, "_PiTime"), 1e-5f,
                     "one second _PiTime");

    // The camera's position, planes and screen.
    ExpectVectorNear(Vector4f(1, 2, 3, 0), BuiltinVector(*device, "_WorldSpaceCameraPos"), 1e-6f, "position");
    // The first projection parameter is the sign of a flipped projection, so the expected value is
    // taken from the device and not fixed.
    const float flip = GfxDevice::GetInvertProjectionMatrix() ? -1.0f : 1.0f;
    ExpectVectorNear(Vector4f(flip, 0.5f, 50.0f, 1.0f / 50.0f), BuiltinVector(*device, "_ProjectionParams"), 1e-6f,
                     "_ProjectionParams");
    const float w = (float)width, h = (float)height;
    ExpectVectorNear(Vector4f(w, h, 1 + 1 / w, 1 + 1 / h), BuiltinVector(*device, "_ScreenParams"), 1e-6f,
                     "_ScreenParams");
    // Far over near is 50 / 0.5 = 100, so the expected vector is (-99, 100, -1.98, 2).
    const double ratio = 50.0 / 0.5;
    ExpectVectorNear(Vector4f((float)(1 - ratio), (float)ratio, (float)((1 - ratio) / 50), (float)(ratio / 50)),
                     BuiltinVector(*device, "_ZBufferParams"), 1e-4f, "_ZBufferParams");

    // The camera's frame: rotation of 45 degrees about y at (1, 2, 3), and its inverse.
    const double c45 = std::sqrt(0.5);
    // Elements run column by column: column 0 is the camera's right (c, 0, -c), column 2 its
    // forward (c, 0, c), and elements 12 to 14 its position.
    Matrix4x4f cameraToWorld;
    cameraToWorld.SetIdentity();
    cameraToWorld[0] = (float)c45;
    cameraToWorld[2] = (float)-c45;
    cameraToWorld[8] = (float)c45;
    cameraToWorld[10] = (float)c45;
    cameraToWorld[12] = 1;
    cameraToWorld[13] = 2;
    cameraToWorld[14] = 3;
    // The inverse of a rotation is its transpose, so the off-diagonal signs change places. Forward
    // stays +z in this matrix, unlike in the camera's view matrix, where z is flipped.
    Matrix4x4f worldToCamera;
    worldToCamera.SetIdentity();
    worldToCamera[0] = (float)c45;
    worldToCamera[8] = (float)-c45;
    worldToCamera[2] = (float)c45;
    worldToCamera[10] = (float)c45;
    // -R^T p: x = -(c 1 - c 3) = c 2, z = -(c 1 + c 3) = -4c.
    worldToCamera[12] = (float)(c45 * 2);
    worldToCamera[13] = -2;
    worldToCamera[14] = (float)(-4 * c45);
    ExpectMatrixNear(cameraToWorld, BuiltinMatrix(*device, "_CameraToWorld"), 1e-5f, "_CameraToWorld");
    ExpectMatrixNear(worldToCamera, BuiltinMatrix(*device, "_WorldToCamera"), 1e-5f, "_WorldToCamera");
    // "_Reflection" = _CameraToWorld x Scale(1, -1, 1): the second column negated.
    Matrix4x4f reflection = cameraToWorld;
    for (int row = 0; row < 4; ++row)
        reflection[4 + row] = -reflection[4 + row];
    ShaderPropertyName reflectionName;
    reflectionName.Init("_Reflection");
    // This matrix is read from the global shader properties and not from the device's built-in
    // parameters, hence the different lookup. The pointer must be checked before the 16 floats
    // behind it are copied.
    const float* stored = Lumacrest::GetGlobalProperties()->GetMatrixValue(reflectionName.index);
    ASSERT_NE(nullptr, stored);
    Matrix4x4f storedMatrix;
    for (int i = 0; i < 16; ++i)
        storedMatrix[i] = stored[i];
    ExpectMatrixNear(reflection, storedMatrix, 1e-5f, "_Reflection");

    // The device's camera clip planes follow projection x view: the near plane faces along the
    // camera's forward (sin 45, 0, cos 45) and lies 0.5 in front of (1, 2, 3).
    int firstPlane = -1;
    ASSERT_TRUE(FindBuiltinShaderParamByName("corva_CameraWorldClipPlanes0", firstPlane));
    // The six planes are consecutive vector parameters, so the near plane, number 4, lies four
    // after the first.
    const Vector4f nearPlane = device->GetBuiltinParamValues().GetVectorParam(firstPlane + 4);
    // 0.7071 * 1 + 0.7071 * 3 = 2.828, so the plane's distance term is -2.828 - 0.5 = -3.328.
    const double forwardDotPosition = c45 * 1 + c45 * 3;
    ExpectVectorNear(Vector4f((float)c45, 0, (float)c45, (float)(-forwardDotPosition - 0.5)), nearPlane, 1e-4f,
                     "near clip plane");
}

// The path is settled first, because the HDR decision depends on the path really used: deferred
// that falls back to forward is then held to forward's rules for anti-aliasing.
TEST_F(CameraRenderGL, PathAndHDRDecisionsFollowTheDeviceAndQuality)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    GraphicsCaps& caps = GetGraphicsCaps();
    // The ES 2.0 device falls back to ARGB32 as its HDR format without half floats: both go.
    const int hdrFormats[] = {kRTFormatARGBHalf, kRTFormatARGB32};
    // The first six fields are the request and the device, the last three the outcome. path and
    // expectedPath use 0 for vertex-lit, 1 for forward and 2 for deferred.
    struct Case
    {
        int path;
        bool deferredCapable;
        bool orthographic;
        int shaderLevel;
        int antiAliasing;
        bool hdrFormat;
        int expectedPath;
        bool expectedHDR;
        int warnings;  // 1 multisampling in forward, 2 the format, 3 both
    };
    // In the first and third cases deferred becomes forward, once because the device lacks it and
    // once because the camera is orthographic. The second case differs from each by a single field
    // and keeps deferred.
    const Case cases[] = {
        {2, false, false, 30, 0, true, 1, true, 0},
        {2, true, false, 30, 0, true, 2, true, 0},
        {2, true, true, 30, 0, true, 1, true, 0},
        // Anti-aliasing 4 with HDR: forward without, deferred with.
        {1, true, false, 30, 4, true, 1, false, 1},
        {2, true, false, 30, 4, true, 2, true, 0},
        // Forward below shader level 20 is vertex-lit; vertex-lit with anti-aliasing has no HDR.
        {1, true, false, 10, 0, true, 0, true, 0},
        {0, true, false, 30, 4, true, 0, false, 0},
        // Without the HDR format nothing is HDR.
        {1, true, false, 30, 0, false, 1, false, 2},
        {1, true, false, 30, 2, false, 1, false, 3},
    };
    for (const Case& c : cases)
    {
        caps.deferredLightingSupported = c.deferredCapable;
        caps.shaderCapsLevel = c.shaderLevel;
        for (int format : hdrFormats)
            caps.supportsRenderTextureFormat[format] = c.hdrFormat ? 1 : 0;
        Level().antiAliasing = c.antiAliasing;
        camera->SetRenderingPath(c.path);
        camera->SetOrthographic(c.orthographic);
        camera->SetHDR(true);
        const std::string what = "path " + std::to_string(c.path) + " aa " + std::to_string(c.antiAliasing) +
                                 (c.orthographic ? " ortho" : "") + (c.deferredCapable ? " deferred" : "") +
                                 (c.hdrFormat ? "" : " no-hdr-format") + " level " + std::to_string(c.shaderLevel);
        EXPECT_EQ(c.expectedPath, camera->GetRenderingPath()) << what;
        EXPECT_EQ(c.expectedHDR, camera->CalculateUsingHDR()) << what;

        // Opened after the two queries above, so that the lines it holds come from
        // DisplayHDRWarnings.
        CoreTesting::LogCapture log;
        camera->DisplayHDRWarnings();
        // One bit per warning, so that a single number shows whether either, both or neither was
        // logged. The last case has anti-aliasing 2 in forward and no format: 1 | 2 = 3.
        int seen = 0;
        for (const std::string& line : log.Lines())
        {
            if (line.find("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera "
                          "will render without HDR buffers. Disable Antialiasing in the Quality settings if you want "
                          "to use HDR.") != std::string::npos)
                seen |= 1;
            if (line.find("HDR RenderTexture format is not supported on this platform. This camera will render "
                          "without HDR buffers.") != std::string::npos)
                seen |= 2;
        }
        EXPECT_EQ(c.warnings, seen) << what;
    }
    // Without the HDR request nothing is HDR, whatever the device.
    camera->SetHDR(false);
    for (int format : hdrFormats)
        caps.supportsRenderTextureFormat[format] = 1;
    Level().antiAliasing = 0;
    EXPECT_FALSE(camera->CalculateUsingHDR());
}

TEST_F(CameraRenderGL, IntermediateTargetDecisions)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.deferredLightingSupported = true;
    // expected answers whether the camera may draw straight to the back buffer when no opaque
    // filters ask for a target.
    struct Case
    {
        UInt32 clearFlags;
        int antiAliasing;
        bool multisample;
        bool expected;
    };
    // Compared as unsigned, flags 1 and 2 need their own target; 0, 3, 4 and 7 draw to the back buffer.
    const Case cases[] = {{0, 0, false, true},  {1, 0, false, false}, {2, 0, false, false}, {3, 0, false, true},
                          {4, 0, false, true},  {7, 0, false, true},  {1, 4, true, true},   {1, 4, false, false},
                          {2, 1, true, false}};
    camera->SetRenderingPath(1);
    for (const Case& c : cases)
    {
        camera->SetClearFlags(c.clearFlags);
        Level().antiAliasing = c.antiAliasing;
        caps.hasMultisample = c.multisample;
        EXPECT_EQ(c.expected, camera->RendersDirectlyToBackBuffer(false))
            << "clear " << c.clearFlags << " aa " << c.antiAliasing << " ms " << c.multisample;
        // Asked in each case, also in those that could otherwise draw directly, because the
        // argument overrides the clear flags and the sample count.
        EXPECT_FALSE(camera->RendersDirectlyToBackBuffer(true)) << "opaque filters always need a target";
    }
    EXPECT_FALSE(camera->OpaqueFiltersNeedTarget()) << "forward without after-opaque filters";
    camera->SetRenderingPath(2);
    EXPECT_TRUE(camera->OpaqueFiltersNeedTarget()) << "deferred always";

    // A target texture: never the back buffer; its sample count counts unless deferred.
    RenderTexture* target =
        static_cast<RenderTexture*>(Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    // Size and sample count are set before OnAfterLoad, and the texture becomes the camera's
    // target once it is complete.
    target->ResetToDefaults();
    target->SetWidth(8);
    target->SetHeight(8);
    target->SetAntiAliasing(4);
    target->OnAfterLoad(4);
    camera->SetTargetTexture(target);
    // Flag 0 drew to the back buffer in the table above, so the refusal that follows is due to the
    // target texture.
    camera->SetClearFlags(0);
    EXPECT_FALSE(camera->RendersDirectlyToBackBuffer(false));
    caps.hasMultisample = true;
    camera->SetRenderingPath(1);
    // Forward on a multisampling device uses the texture's own count. The next two checks each
    // change one condition, the path and then the device, and both bring the count down to 1.
    EXPECT_EQ(target->GetAntiAliasing(), camera->GetTargetAntiAliasing());
    camera->SetRenderingPath(2);
    EXPECT_EQ(1, camera->GetTargetAntiAliasing());
    caps.hasMultisample = false;
    camera->SetRenderingPath(1);
    EXPECT_EQ(1, camera->GetTargetAntiAliasing());
    // The camera lets go of the texture before it is destroyed.
    camera->SetTargetTexture(nullptr);
    DestroySingleObject(target);
}

// Puts unusual values into the state a render changes, lets a second camera render standalone, and
// compares. Values left at their defaults could pass even if nothing were restored.
TEST_F(CameraRenderGL, StandaloneRenderLeavesTheDeviceAndRenderManagerAsFound)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    PlaceRenderer("ahead", Vector3f(0, 0, 10));
    // Another camera is current and its own render texture is active, with odd matrices and viewport.
    Corva::GameObject& otherObject = MakeObject("other camera", Vector3f(5, 0, 0));
    Camera* other = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    other->ResetToDefaults();
    otherObject.AddComponentInternal(*other);
    otherObject.Activate();
    RenderTexture* active =
        static_cast<RenderTexture*>(Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    active->ResetToDefaults();
    active->SetWidth(8);
    active->SetHeight(8);
    active->OnAfterLoad(4);
    other->SetTargetTexture(active);
    // The other camera is made current before its set-up, which then makes its texture the active
    // one. The ASSERT below confirms this starting point, without which the comparison would mean
    // little.
    GetRenderManager().SetCurrentCameraID(other->GetInstanceID());
    other->SetupRender(kRenderFlagSetRenderTarget);
    ASSERT_EQ(active, RenderTexture::GetActive());
    // Changed after the set-up, which sets a viewport of its own; the same goes for the three
    // matrices below.
    device->SetViewport(1, 2, 5, 6);
    Matrix4x4f view, world, projection;
    view.SetTranslate(Vector3f(1, 2, 3));
    world.SetScale(Vector3f(2, 3, 4));
    projection.SetOrtho(-1, 3, -2, 5, 0.5f, 9);
    device->SetViewMatrix(&view[0]);
    device->SetWorldMatrix(&world[0]);
    device->SetProjectionMatrix(projection);
    // Taken just before the render, so the comparison is with what the device really holds and not
    // with the matrices passed in.
    const SavedDeviceMatrices before = SaveDeviceMatrices(*device);
    int viewportBefore[4];
    device->GetViewport(viewportBefore);

    // The messages checked next come from this render alone: no render has run since Prepare
    // cleared the list. They show that the state was kept by restoring it and not by skipping the
    // draw.
    camera->StandaloneRender(0, nullptr, "");
    EXPECT_EQ((std::vector<std::string>{"camera:OnPreCull", "ahead:OnWillRenderObject", "camera:OnPreRender",
                                        "camera:OnPostRender"}),
              Received())
        << "the standalone render drew";

    EXPECT_EQ(other->GetInstanceID(), GetRenderManager().GetCurrentCameraID());
    EXPECT_EQ(active, RenderTexture::GetActive());
    int viewportAfter[4];
    device->GetViewport(viewportAfter);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(viewportBefore[i], viewportAfter[i]) << "viewport " << i;
    const SavedDeviceMatrices after = SaveDeviceMatrices(*device);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FLOAT_EQ(before.view[i], after.view[i]) << "view " << i;
        EXPECT_FLOAT_EQ(before.world[i], after.world[i]) << "world " << i;
        EXPECT_FLOAT_EQ(before.projection[i], after.projection[i]) << "projection " << i;
    }
    EXPECT_FALSE(camera->IsRendering());

    // Asked not to restore, the render leaves its own camera current.
    camera->StandaloneRender(kRenderFlagDontRestoreRenderState, nullptr, "");
    EXPECT_EQ(camera->GetInstanceID(), GetRenderManager().GetCurrentCameraID());
    // The texture is made inactive and taken from the camera before it is destroyed, so that
    // neither is left with a pointer to it.
    RenderTexture::SetActive(nullptr);
    other->SetTargetTexture(nullptr);
    DestroySingleObject(active);
}

TEST_F(CameraRenderGL, TwoEyesRenderWithShiftedMatrices)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    PlaceRenderer("ahead", Vector3f(0, 0, 10));
    GameObjectTesting::TransformOf(*cameraObject).SetLocalPosition(Vector3f(0.5f, 1, -2));
    camera->SetStereoOutputForTesting(true);
    ASSERT_TRUE(camera->IsStereoEnabled());
    // Both matrices are read before the render, as the unshifted starting point from which the
    // expected matrices of the eyes are worked out.
    const Matrix4x4f view = camera->GetWorldToCameraMatrix();
    const Matrix4x4f projection = camera->GetProjectionMatrix();
    std::vector<Matrix4x4f> views, projections;
    // Recorded in pre-render, while the camera holds the matrices of one eye. The message comes
    // once per eye, so two entries are expected.
    cameraRecorder->action = [&](const char* name) {
        if (std::string(name) != kPreRender)
            return;
        views.push_back(camera->GetWorldToCameraMatrix());
        projections.push_back(camera->GetProjectionMatrix());
    };

    GetRenderManager().RenderCameras();
    ASSERT_EQ(2u, views.size());
    const CameraStereoParams stereo = camera->GetStereoParams();
    const double tangent = std::tan(stereo.fieldOfView * 0.5 * 3.14159265358979323846 / 180.0);
    for (int eye = 0; eye < 2; ++eye)
    {
        // -1 for eye 0 and +1 for eye 1. Each view is moved sideways by half the separation: with
        // a separation of 0.06, for example, element 12 changes by -0.03 and +0.03.
        const double s = 2 * eye - 1;
        Matrix4x4f expectedView = view;
        expectedView[12] = (float)(view[12] + stereo.separation * s * 0.5);
        Matrix4x4f expectedProjection = projection;
        // Element 8 shifts the frustum sideways. The shift at the near plane, near * separation /
        // 2 / convergence, is divided by the near plane's half width, aspect * near * tangent, and
        // has the opposite sign for the two eyes.
        expectedProjection[8] =
            (float)(projection[8] - (stereo.nearPlane * stereo.separation * 0.5 / stereo.convergence) /
                                        (stereo.aspect * stereo.nearPlane * tangent) * s);
        ExpectMatrixNear(expectedView, views[(size_t)eye], 1e-6f, "eye " + std::to_string(eye) + " view");
        ExpectMatrixNear(expectedProjection, projections[(size_t)eye], 1e-6f, "eye " + std::to_string(eye) + " projection");
    }
    // With a separation of zero the comparisons above would hold for two identical eyes; this
    // rules that out.
    EXPECT_NE(views[0][12], views[1][12]);
    // Afterwards the camera follows its transform again.
    GameObjectTesting::TransformOf(*cameraObject).SetLocalPosition(Vector3f(0.5f, 1, -7));
    // The view's z translation is -(-(-7)): the inverse translation, then the z flip.
    EXPECT_FLOAT_EQ(-7.0f, camera->GetWorldToCameraMatrix()[14]) << "the view is implicit again";
    // Compared with tolerance 0, since the projection must come back exactly and not merely with
    // the eye shift undone approximately.
    ExpectMatrixNear(projection, camera->GetProjectionMatrix(), 0.0f, "projection restored");
    // A projection left set explicitly would ignore the field of view. Element 5 depends on it: 1
    // / tan(30) = 1.73 for 60 degrees and 1 / tan(15) = 3.73 for 30.
    camera->SetFov(30);
    EXPECT_NE(projection[5], camera->GetProjectionMatrix()[5]) << "the projection is implicit again";
}

TEST_F(CameraRenderGL, DepthTexturesComeFromThePoolForTheRenderOnly)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    if (!GetGraphicsCaps().IsRenderTextureFormatSupported(kRTFormatDepth))
        GTEST_FAIL() << "the device reports no depth render textures";
    PlaceRenderer("ahead", Vector3f(0, 0, 10));
    ShaderPropertyName depthName, normalsName;
    depthName.Init("_CameraDepthTexture");
    normalsName.Init("_CameraDepthNormalsTexture");

    // Filled during the render, because the camera gives its depth textures back before
    // RenderCameras returns.
    struct Seen
    {
        RenderTexture* depth = nullptr;
        RenderTexture* normals = nullptr;
        std::vector<int> normalsPixel;
        int taken = 0;
    };
    // Bit 0 asks for the depth texture and bit 1 for the combined depth and normals texture, so 3
    // asks for both.
    for (UInt32 mode : {1u, 2u, 3u})
    {
        camera->SetDepthTextureMode(mode);
        Seen seen;
        cameraRecorder->action = [&](const char* name) {
            if (std::string(name) != kPreRender)
                return;
            seen.depth = camera->GetDepthTexture();
            seen.normals = camera->GetDepthNormalsTexture();
            seen.taken = GetRenderBufferManager().GetTakenCount();
            // Read back alone: on the ES 2.0 device the normals texture made beside a depth texture
            // in the same render does not read back (a framebuffer without a read buffer).
            if (seen.normals != nullptr && seen.depth == nullptr)
            {
                // The active texture is remembered and set again after the read, because the
                // camera goes on to draw after this message and must find its own target.
                RenderTexture* current = RenderTexture::GetActive();
                RenderTexture::SetActive(seen.normals);
                std::vector<uint8_t> pixel(4);
                EXPECT_TRUE(device->CaptureScreenshot(3, 3, 1, 1, pixel.data()));
                seen.normalsPixel.assign(pixel.begin(), pixel.end());
                RenderTexture::SetActive(current);
            }
        };
        GetRenderManager().RenderCameras();
        const std::string what = "mode " + std::to_string(mode);
        ASSERT_EQ((mode & 1) != 0, seen.depth != nullptr) << what;
        ASSERT_EQ((mode & 2) != 0, seen.normals != nullptr) << what;
        // Adds up the two bits, so modes 1 and 2 take one texture and mode 3 takes two. The count
        // was read during pre-render.
        EXPECT_EQ((int)((mode & 1) + ((mode >> 1) & 1)), seen.taken) << what << ": one pool texture per bit";
        if (seen.depth != nullptr)
        {
            EXPECT_EQ(width, seen.depth->GetWidth()) << what;
            EXPECT_EQ(height, seen.depth->GetHeight()) << what;
            EXPECT_EQ(kRTFormatDepth, seen.depth->GetColorFormat()) << what;
            const Lumacrest::PropertySheet::TextureProperty* bound =
                Lumacrest::GetGlobalProperties()->FindTextureProperty(depthName.index);
            ASSERT_NE(nullptr, bound) << what;
        }
        if (!seen.normalsPixel.empty())
        {
            // Cleared to (0.5, 0.5, 1, 1): a normal facing the camera at the far plane.
            EXPECT_NEAR(128, seen.normalsPixel[0], 1) << what;
            // 0.5 * 255 = 127.5 may be stored as 127 or 128, hence the tolerance of 1; the
            // channels cleared to 1 must be exactly 255.
            EXPECT_NEAR(128, seen.normalsPixel[1], 1) << what;
            EXPECT_EQ(255, seen.normalsPixel[2]) << what;
            EXPECT_EQ(255, seen.normalsPixel[3]) << what;
            EXPECT_NE(nullptr, Lumacrest::GetGlobalProperties()->FindTextureProperty(normalsName.index)) << what;
        }
        // Given back after the render.
        EXPECT_EQ(nullptr, camera->GetDepthTexture()) << what;
        EXPECT_EQ(nullptr, camera->GetDepthNormalsTexture()) << what;
        // Checked after each mode, so a texture that was not given back shows up in the mode that
        // took it.
        EXPECT_EQ(0, GetRenderBufferManager().GetTakenCount()) << what;
    }

    // A pool that cannot serve the size leaves the slot empty: a camera with no pixels.
    camera->SetDepthTextureMode(1);
    RenderTexture* slot = nullptr;
    CullResults results;
    camera->CullDefault(results);
    // Set after the cull, so that the results are valid and the missing current camera is what
    // stops the pool.
    GetRenderManager().SetCurrentCameraID(0);
    camera->RenderDepthTexture(results, slot, kRTFormatDepth, GetCameraDepthTextureShader(), ColorRGBAf(1, 1, 1, 1),
                               depthName.index);
    EXPECT_EQ(nullptr, slot) << "without a current camera the pool has no size to give";
    // Without a shader nothing happens, and the slot keeps what it had.
    RenderTexture* kept = reinterpret_cast<RenderTexture*>(&results);
    // kept holds the address of results merely as a recognisable value that is not null. It is
    // compared and not used as a texture, which works because the call returns without touching
    // the slot when there is no shader.
    camera->RenderDepthTexture(results, kept, kRTFormatDepth, nullptr, ColorRGBAf(1, 1, 1, 1), depthName.index);
    EXPECT_EQ(reinterpret_cast<RenderTexture*>(&results), kept);
}

TEST_F(CameraRenderGL, TargetBuffersMoveTheCameraBetweenListsAndKeepItCurrent)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    RenderManager& manager = GetRenderManager();
    const int id = camera->GetInstanceID();
    auto contains = [](const dynamic_array<int32_t>& list, int value) {
        for (int32_t entry : list)
            if (entry == value)
                return true;
        return false;
    };
    ASSERT_TRUE(contains(manager.GetOnscreenCameraIDs(), id));
    // Made current by hand, so that the check after the change of target can tell whether the move
    // between the lists kept it.
    manager.SetCurrentCameraID(id);

    RenderTexture* target =
        static_cast<RenderTexture*>(Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    target->ResetToDefaults();
    target->SetWidth(8);
    // Not square, so the implicit aspect of 8 / 4 = 2 can only come from the new target's own
    // size.
    target->SetHeight(4);
    target->OnAfterLoad(4);
    camera->SetTargetTexture(target);
    EXPECT_TRUE(contains(manager.GetOffscreenCameraIDs(), id));
    EXPECT_FALSE(contains(manager.GetOnscreenCameraIDs(), id));
    EXPECT_EQ(id, manager.GetCurrentCameraID()) << "an on-screen camera that turns off-screen stays current";
    EXPECT_FLOAT_EQ(2.0f, camera->GetAspect()) << "the implicit aspect follows the 8 x 4 target";

    // Set-up draws into the texture with the camera's viewport of it.
    camera->SetupRender(kRenderFlagSetRenderTarget);
    // The whole viewport of the camera covers the texture, so the device's viewport has the
    // texture's 8 x 4 pixels and not the window's size.
    EXPECT_EQ(target, RenderTexture::GetActive());
    int viewport[4];
    device->GetViewport(viewport);
    EXPECT_EQ(8, viewport[2]);
    EXPECT_EQ(4, viewport[3]);

    // Back to the back buffer's surfaces and the on-screen list.
    camera->SetTargetTexture(nullptr);
    EXPECT_TRUE(contains(manager.GetOnscreenCameraIDs(), id));
    EXPECT_FALSE(contains(manager.GetOffscreenCameraIDs(), id));
    // Compared by the surfaces' objects: with the texture gone, the camera must refer to the
    // device's own back buffer surfaces again.
    EXPECT_EQ(device->GetBackBufferColorSurface().object, camera->GetTargetColorBuffer(0).object);
    EXPECT_EQ(device->GetBackBufferDepthSurface().object, camera->GetTargetDepthBuffer().object);
    // Taking the texture away does not change the active one by itself in this test; the set-up
    // that follows is what must bind the back buffer.
    camera->SetupRender(kRenderFlagSetRenderTarget);
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    RenderTexture::SetActive(nullptr);
    DestroySingleObject(target);
}

namespace
{
// An image filter that writes nothing. The test needs a filter to be present, so that the set-up
// provides temporaries, and not any effect of it.
void PassThroughFilter(Corva::Component*, RenderTexture*, RenderTexture*)
{
}
} // namespace

TEST_F(CameraRenderGL, ADepthOnlyCameraWithFiltersStartsFromItsTargetsContents)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    RenderTexture* target =
        static_cast<RenderTexture*>(Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    target->ResetToDefaults();
    target->SetWidth(8);
    target->SetHeight(8);
    target->OnAfterLoad(4);
    camera->SetTargetTexture(target);
    RenderTexture::SetActive(target);
    const float red[4] = {1, 0, 0, 1};
    device->SetViewport(0, 0, 8, 8);
    // Fills the target with a colour that the camera does not produce itself, so that red in a
    // temporary proves a copy of the target's contents.
    device->Clear(kGfxClearAll, red, 1.0f, 0);
    ImageFilters& filters = camera->GetRenderLoop().imageFilters;
    // The filters' temporaries take the current camera's size, as inside Render.
    GetRenderManager().SetCurrentCameraID(camera->GetInstanceID());
    // The same four values are given to RemoveFilter at the end, which finds the filter by them.
    filters.AddFilter(ImageFilter{cameraRecorder, &PassThroughFilter, false, false});

    struct Case
    {
        UInt32 clearFlags;
        bool copied;
    };
    // Depth-only and nothing build on the target's contents; colour-clearing cameras do not.
    for (const Case& c : {Case{kCameraClearDepthOnly, true}, Case{kCameraClearNothing, true},
                          Case{kCameraClearSolidColor, false}})
    {
        camera->SetClearFlags(c.clearFlags);
        // The flag for image filters makes the set-up take temporaries and render into the first
        // of them in place of the camera's target.
        camera->SetupRender(kRenderFlagPrepareImageFilters | kRenderFlagSetRenderTarget);
        RenderTexture* first = filters.GetFirstTemporary();
        ASSERT_NE(nullptr, first) << c.clearFlags;
        // The camera and the device must agree on the first temporary: otherwise the screenshot
        // below would read some other texture.
        EXPECT_EQ(first, camera->GetCurrentTargetTexture()) << c.clearFlags;
        EXPECT_EQ(first, RenderTexture::GetActive()) << c.clearFlags;
        std::vector<uint8_t> pixel(4);
        ASSERT_TRUE(device->CaptureScreenshot(4, 4, 1, 1, pixel.data()));
        const bool red = pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
        EXPECT_EQ(c.copied, red) << "clear flags " << c.clearFlags;
        // Each set-up takes fresh temporaries: give these back.
        RenderTexture::SetActive(nullptr);
        GetRenderBufferManager().ReleaseTempBuffer(first);
        // The second temporary may not exist, whereas the first has been checked above.
        if (filters.GetSecondTemporary() != nullptr)
            GetRenderBufferManager().ReleaseTempBuffer(filters.GetSecondTemporary());
        // A released texture goes back with its pixels: clear it to black for the next case.
        RenderTexture::SetActive(first);
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        RenderTexture::SetActive(nullptr);
    }
    filters.RemoveFilter(ImageFilter{cameraRecorder, &PassThroughFilter, false, false});
    // The filter and the target are removed from the camera before the texture is destroyed.
    camera->SetTargetTexture(nullptr);
    DestroySingleObject(target);
}
