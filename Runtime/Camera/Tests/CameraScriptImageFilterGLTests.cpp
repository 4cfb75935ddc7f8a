// Scripts' OnRenderImage as image filters of the camera on their game object, on the real managed
// runtime with the camera drawing on the real GL ES device: the behaviour registers its filter with
// the flags its method's attributes give, the camera calls it once a frame with its own source and
// destination textures (the script reads their sizes through the render texture's calls), and what
// the script writes into the destination is the frame. Disabled, the behaviour leaves the camera and
// the frame is the scene; on a game object without a camera nothing registers. Each device builds
// this file once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/Tests/ScriptWorld.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

using RenderLoopTesting::MakeTarget;
using RenderLoopTesting::PixelAt;
using RenderLoopTesting::ReadPixels;
using RenderLoopTesting::TestScene;

namespace
{
using Bytes = std::vector<uint8_t>;
using Rgba = std::vector<int>;
// Wider than high, so that a width read as the height shows.
constexpr int kWidth = 48;
constexpr int kHeight = 32;

// One call of the scripts' native filter: the engine objects behind the two wrappers it was given
// and the camera's two temporaries at that moment.
struct FilterCall
{
    RenderTexture* source;
    RenderTexture* destination;
    RenderTexture* firstTemporary;
    RenderTexture* secondTemporary;
    // The colour formats of the source and destination as the filter got them.
    int sourceFormat;
    int destinationFormat;
};
std::vector<FilterCall> g_Calls;
Camera* g_Camera = nullptr;
Corva::Material* g_Invert = nullptr;

// The scripts' filter: the source inverted into the destination, so that the frame shows both that
// the filter ran and what its source held.
void FilterImage(MonoObject* source, MonoObject* destination)
{
    RenderTexture* from = ScriptingObjectToObject<RenderTexture>(source);
    RenderTexture* to = ScriptingObjectToObject<RenderTexture>(destination);
    const ImageFilters& filters = RenderLoop::GetImageFilters(g_Camera->GetRenderLoop());
    g_Calls.push_back({from, to, filters.GetFirstTemporary(), filters.GetSecondTemporary(),
                       from ? from->GetColorFormat() : -1, to ? to->GetColorFormat() : -1});
    Blit(from, to, g_Invert, -1, true);
}
const InternalCallEntry kFilterCalls[] = {{"ImageFilterScript::FilterImage", (const void*)&FilterImage}};
const bool g_FilterCallsAdded = (AddInternalCallTable(MakeInternalCallTable(kFilterCalls)), true);
// Before the managed host starts (it builds the class table once): the scene's classes with their
// factories.
const bool g_SceneClassesRegistered = (RegisterCameraClass(), RegisterShaderClasses(), RegisterMaterialClass(),
                                       RegisterRenderTextureClass(), RegisterLightClass(),
                                       Mesh::RegisterClassCallbacks(), MeshFilter::RegisterMeshFilterClass(),
                                       MeshRenderer::RegisterMeshRendererClass(), true);

const Rgba kRed = {255, 0, 0, 255}, kBlue = {0, 0, 255, 255};
Rgba Inverted(const Rgba& p)
{
    return {255 - p[0], 255 - p[1], 255 - p[2], p[3]};
}

class CameraScriptImageFilterGL : public GfxDeviceGLTest
{
protected:
    void Prepare()
    {
        (void)g_SceneClassesRegistered;
        (void)g_FilterCallsAdded;
        // The scene's world first: it numbers the messages afresh, and the script world then installs
        // the delivery of every message to scripts.
        RenderLoopTesting::EnsureWorld();
        ScriptWorld::Ensure();
        scene = std::make_unique<TestScene>();
        Object::InitializeAllClasses();
        SetGfxDevice(device);
        BeginFrame();
        InstallRenderManager();
        CreateCullingScene();
        CreateRenderManager();
        CreateRenderBufferManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, (float)kWidth, (float)kHeight));
        quality = static_cast<QualitySettings*>(CreateGameManagerFromCode(QualitySettings::ClassID));
        quality->ResetToDefaults();
        SetGlobalManager(kQualitySettingsSlot, quality);
        target = MakeTarget(kWidth, kHeight);
        // An orthographic camera 10 units before the z = 0 plane over blue, seeing y from -1 to 1 and, at
        // the target's aspect of 1.5, x from -1.5 to 1.5.
        camera = &scene->MakeCamera("camera", Vector3f(0, 0, -10));
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(1.0f);
        camera->SetClearFlags(kCameraClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        camera->SetTargetTexture(target);
        g_Camera = camera;
        // The lower left quarter of the view red: pixels x < 24 and y < 16, rows bottom first.
        quad = &scene->MakeRenderer(
            "quad", Vector3f(0, 0, 0),
            {&scene->MakeMaterial(scene->MakeShader(
                "Shader \"Test/FilteredRed\" { SubShader { Pass { ZTest Always ZWrite Off Cull Off Color (1,0,0,1) } } }"))},
            -1.5f, -1.0f, 0.0f, 0.0f);
        UpdateRendererList();
        g_Invert = &scene->MakeMaterial(scene->MakeShader(
            "Shader \"Test/Invert\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" { } } SubShader { Pass { "
            "ZTest Always ZWrite Off Cull Off SetTexture [_MainTex] { combine one - texture, texture } } } }"));
        g_Calls.clear();
    }
    void TearDown() override
    {
        TearDownScene();
        GfxDeviceGLTest::TearDown();
    }
    void TearDownScene()
    {
        if (device != nullptr && scene != nullptr)
        {
            RenderTexture::SetActive(nullptr);
            scene->Clear();
            UpdateRendererList();
            DestroySingleObject(target);
            target = nullptr;
            SetGlobalManager(kQualitySettingsSlot, nullptr);
            DestroySingleObject(quality);
            quality = nullptr;
            DeleteRenderBufferManager();
            DestroyRenderManager();
            DestroyCullingScene();
            // The filters' copy material belongs to this test's context.
            if (Corva::Material* copy = GetBlitCopyMaterial())
            {
                Shader* shader = copy->GetShader();
                DestroySingleObject(copy);
                DestroySingleObject(shader);
            }
        }
        scene.reset();
        g_Camera = nullptr;
        g_Invert = nullptr;
    }
    MonoBehaviour& AddScript(Corva::GameObject& gameObject, const char* className)
    {
        MonoBehaviour& script = ScriptWorld::AddScript(gameObject, className);
        gameObject.UpdateSupportedMessages();
        return script;
    }
    ImageFilters& Filters() { return RenderLoop::GetImageFilters(camera->GetRenderLoop()); }
    size_t FilterCount() { return Filters().GetOpaqueFilters().size() + Filters().GetNormalFilters().size(); }
    // One frame of the camera; the scripts' trace of it.
    std::string RenderFrame()
    {
        ScriptWorld::TakeTrace();
        g_Calls.clear();
        GetRenderManager().RenderOffscreenCameras();
        EXPECT_EQ(camera, GetRenderManager().GetCurrentCameraObject()) << "the camera rendered";
        return ScriptWorld::TakeTrace();
    }
    // The target's pixels at the centres of its 4 x 4 blocks against the scene, inverted or not; no
    // block straddles the red quarter's edges at x = 24 and y = 16.
    void ExpectFrame(bool inverted)
    {
        Bytes pixels;
        ASSERT_TRUE(ReadPixels(*device, target, pixels));
        for (int y = 2; y < kHeight; y += 4)
            for (int x = 2; x < kWidth; x += 4)
            {
                const Rgba drawn = x < kWidth / 2 && y < kHeight / 2 ? kRed : kBlue;
                ASSERT_EQ(PixelAt(pixels, kWidth, x, y), inverted ? Inverted(drawn) : drawn)
                    << "column " << x << ", row " << y;
            }
    }
    static std::string Described(const RenderTexture* texture)
    {
        return std::to_string(texture->GetInstanceID()) + "@" + std::to_string(kWidth) + "x" + std::to_string(kHeight);
    }

    std::unique_ptr<TestScene> scene;
    RenderTexture* target = nullptr;
    Camera* camera = nullptr;
    MeshRenderer* quad = nullptr;
    QualitySettings* quality = nullptr;
};

// Each script class's filter in the list and with the flags its attributes give. A filter run with
// the normal ones reads the texture the camera drew into and writes the camera's target; one after
// the opaque queue writes the camera's second texture, which the camera draws on into and copies to
// its target at the end. Both textures are of the camera's viewport size. Each frame calls the
// filter once and shows its inverted scene; disabled, the filter leaves the list, is called no more
// and the frame is the scene; enabled again, it is back with the same flags.
TEST_F(CameraScriptImageFilterGL, AScriptsFilterIsCalledOnceAFrameWithTheCamerasTexturesWhileEnabled)
{
    CORVA_DEVICE_TEST_READY();
    struct Case
    {
        const char* script;
        bool afterOpaque, transformsToLDR;
    };
    const Case cases[] = {
        {"ImageFilterScript", false, false},
        {"OpaqueImageFilterScript", true, false},
        {"ToLDRImageFilterScript", false, true},
        {"OpaqueToLDRImageFilterScript", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        Prepare();
        MonoBehaviour& script = AddScript(*camera->GetGameObject(), c.script);
        auto expectRegistered = [&] {
            const dynamic_array<ImageFilter>& held = c.afterOpaque ? Filters().GetOpaqueFilters() : Filters().GetNormalFilters();
            const dynamic_array<ImageFilter>& other = c.afterOpaque ? Filters().GetNormalFilters() : Filters().GetOpaqueFilters();
            ASSERT_EQ(held.size(), 1u) << (c.afterOpaque ? "after the opaque queue" : "with the normal filters");
            EXPECT_EQ(other.size(), 0u);
            EXPECT_EQ(held[0].component, &script);
            EXPECT_NE(held[0].callback, nullptr);
            EXPECT_EQ(held[0].afterOpaque, c.afterOpaque);
            EXPECT_EQ(held[0].transformsToLDR, c.transformsToLDR);
        };
        expectRegistered();

        for (int frame = 0; frame < 2; ++frame)
        {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const std::string trace = RenderFrame();
            ASSERT_EQ(g_Calls.size(), 1u) << "called once";
            const FilterCall call = g_Calls[0];
            ASSERT_NE(call.source, nullptr);
            ASSERT_NE(call.destination, nullptr);
            EXPECT_EQ(call.source, call.firstTemporary) << "the texture the camera drew into";
            EXPECT_NE(call.source, target);
            if (c.afterOpaque)
            {
                EXPECT_EQ(call.destination, call.secondTemporary) << "the camera's second texture";
                EXPECT_NE(call.destination, call.source);
                EXPECT_NE(call.destination, target);
            }
            else
                EXPECT_EQ(call.destination, target) << "the camera's target";
            EXPECT_EQ(trace, "image:" + Described(call.source) + ">" + Described(call.destination) + ";")
                << "the script's view of the two textures";
            ExpectFrame(true);
        }

        script.SetEnabled(false);
        EXPECT_EQ(FilterCount(), 0u) << "disabled, it leaves the camera";
        EXPECT_EQ(RenderFrame(), "") << "not called once disabled";
        EXPECT_TRUE(g_Calls.empty());
        ExpectFrame(false);

        script.SetEnabled(true);
        expectRegistered();
        EXPECT_EQ(RenderFrame().rfind("image:", 0), 0u) << "called again once enabled";
        EXPECT_EQ(g_Calls.size(), 1u);
        ExpectFrame(true);
        TearDownScene();
    }
}

// On the red quad's game object, which has no camera: the camera holds no filter, nothing calls the
// script and the frame is the scene.
TEST_F(CameraScriptImageFilterGL, AScriptOnAnObjectWithoutACameraRegistersNothing)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    MonoBehaviour& elsewhere = AddScript(*quad->GetGameObject(), "OpaqueImageFilterScript");
    EXPECT_TRUE(elsewhere.GetEnabled());
    EXPECT_EQ(FilterCount(), 0u) << "no camera, no filter";
    EXPECT_EQ(RenderFrame(), "") << "nothing calls it";
    EXPECT_TRUE(g_Calls.empty());
    ExpectFrame(false);
}

// Under an HDR camera the camera draws into a high-range texture, and a filter whose method carries
// the to-LDR attribute writes a low-range one: after the opaque queue, the camera's second texture,
// taken before the camera draws, is made in the device's default format for it; among the normal
// filters, the texture between it and the next filter is taken in the default format, and the
// high-range source it read goes back to the pool at once. Without the attribute those textures are
// high-range and the source is kept. Every filter inverts its source, so one filter shows the scene
// inverted and two show it as drawn.
TEST_F(CameraScriptImageFilterGL, UnderAnHDRCameraAToLDRFilterWritesALowRangeTexture)
{
    CORVA_DEVICE_TEST_READY();
    struct Case
    {
        std::vector<const char*> scripts;
        bool toLDR;
    };
    const Case cases[] = {
        {{"OpaqueImageFilterScript"}, false},
        {{"OpaqueToLDRImageFilterScript"}, true},
        {{"ImageFilterScript", "ImageFilterScript"}, false},
        {{"ToLDRImageFilterScript", "ImageFilterScript"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.scripts[0]) + (c.scripts.size() > 1 ? " and another" : " alone"));
        Prepare();
        const int hdrFormat = device->GetDefaultHDRRTFormat(), ldrFormat = device->GetDefaultRTFormat();
        ASSERT_EQ(hdrFormat, 2) << "half-float RGBA";
        ASSERT_EQ(ldrFormat, 0) << "8-bit RGBA while nothing high-range is active";
        // The ES 2.0 device's default format is that of the active target when it can render into it:
        // between the normal filters that is the camera's high-range image, so the low-range texture
        // comes out half-float there too.
        const int lowBetweenFilters = CORVA_TEST_GLES_API == 2 ? hdrFormat : ldrFormat;
        camera->SetHDR(true);
        for (const char* name : c.scripts)
            AddScript(*camera->GetGameObject(), name);
        const std::string trace = RenderFrame();
        ASSERT_TRUE(camera->GetUsingHDR());
        ASSERT_EQ(g_Calls.size(), c.scripts.size()) << "each filter once";
        std::string expected;
        for (const FilterCall& call : g_Calls)
            expected += "image:" + Described(call.source) + ">" + Described(call.destination) + ";";
        EXPECT_EQ(trace, expected);
        const FilterCall& first = g_Calls[0];
        EXPECT_EQ(first.source, first.firstTemporary);
        EXPECT_EQ(first.sourceFormat, hdrFormat) << "the camera drew high-range";
        if (c.scripts.size() == 1)
        {
            EXPECT_EQ(first.destination, first.secondTemporary);
            EXPECT_EQ(first.destinationFormat, c.toLDR ? ldrFormat : hdrFormat);
            ExpectFrame(true);
        }
        else
        {
            const FilterCall& second = g_Calls[1];
            EXPECT_NE(first.destination, target) << "a texture between the filters";
            EXPECT_EQ(first.destinationFormat, c.toLDR ? lowBetweenFilters : hdrFormat);
            EXPECT_EQ(second.source, first.destination);
            EXPECT_EQ(second.firstTemporary, c.toLDR ? nullptr : first.source)
                << "the high-range source goes back to the pool after a to-LDR filter";
            EXPECT_EQ(second.destination, target);
            ExpectFrame(false);
        }
        TearDownScene();
    }
}

// A filter whose script, inside its OnRenderImage, disables or destroys another filter's behaviour
// or its own, or enables one, changes the camera's filters while the camera runs them. That frame
// runs the filters it began with, less those gone by their turn (a destroyed one is never called);
// the camera's target still receives the image of the filters that ran, each reading what the one
// before it wrote; one enabled meanwhile runs from the next frame on. Every filter inverts its
// source, so an odd number of filters run shows the scene inverted and an even number shows it as
// drawn.
TEST_F(CameraScriptImageFilterGL, AFilterThatChangesTheFiltersWhileTheyRunLeavesTheFrameWhole)
{
    CORVA_DEVICE_TEST_READY();
    struct Case
    {
        const char* changer;
        const char* other;
        bool otherEnabled;
        // The filters called in the first frame and in the next, by the names they trace.
        std::vector<std::string> frames[2];
        size_t filtersLeft;
    };
    const Case cases[] = {
        {"DisablingImageFilterScript", "SecondImageFilterScript", true, {{"disabling"}, {"disabling"}}, 1},
        {"DestroyingImageFilterScript", "SecondImageFilterScript", true, {{"destroying"}, {"destroying"}}, 1},
        {"SelfDisablingImageFilterScript", "SecondImageFilterScript", true, {{"self-disabling", "second"}, {"second"}}, 1},
        {"EnablingImageFilterScript", "ThirdImageFilterScript", false, {{"enabling"}, {"enabling", "third"}}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.changer);
        Prepare();
        AddScript(*camera->GetGameObject(), c.changer);
        ScriptWorld::AddScript(*camera->GetGameObject(), c.other, c.otherEnabled);
        camera->GetGameObject()->UpdateSupportedMessages();
        ASSERT_EQ(FilterCount(), c.otherEnabled ? 2u : 1u);
        for (int frame = 0; frame < 2; ++frame)
        {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const std::string trace = RenderFrame();
            std::vector<std::string> called;
            for (size_t start = 0; start < trace.size();)
            {
                const size_t end = trace.find(';', start);
                ASSERT_NE(end, std::string::npos) << trace;
                const std::string entry = trace.substr(start, end - start);
                called.push_back(entry.substr(0, entry.find(' ')));
                start = end + 1;
            }
            EXPECT_EQ(called, c.frames[frame]) << trace;
            EXPECT_EQ(g_Calls.size(), c.frames[frame].size());
            for (size_t i = 1; i < g_Calls.size(); ++i)
                EXPECT_EQ(g_Calls[i].source, g_Calls[i - 1].destination) << "filter " << i << " reads the one before";
            EXPECT_EQ(FilterCount(), c.filtersLeft);
            ExpectFrame(c.frames[frame].size() % 2 == 1);
        }
        TearDownScene();
    }
}
} // namespace
