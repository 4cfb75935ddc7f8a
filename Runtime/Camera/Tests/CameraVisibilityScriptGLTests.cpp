// Scripts on the real managed runtime that destroy renderers from the camera's visibility calls
// ("OnBecameVisible", "OnWillRenderObject"), with the camera drawing on the real GL ES device: the
// frame is drawn without the destroyed renderers and without touching them, and a destroyed game
// object is asked nothing more. The same for shadow casters out of the camera's view, which become
// visible in the shadow pass: a destroyed caster casts no shadow, and a renderer the camera sees that a
// caster destroys there, after the loop listed it, is drawn neither by the forward loop (the shadow map
// read by the receivers or collected in screen space) nor by the deferred one. And for the camera's own
// scripts inside its render: a renderer destroyed in "OnPreRender", or by an image filter after the
// opaque queue, is drawn no more by the loop that listed it; nor, by a two-eye camera's second eye, one its
// first eye's "OnPostRender" destroyed. A light such a script destroys lights nothing more, and nothing of it
// is read. Each device builds this file once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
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
constexpr int kSize = 32;

// The camera image script's pass-through: the source copied into the destination, as a filter
// that changes nothing does.
void CopyImage(MonoObject* source, MonoObject* destination)
{
    BlitCopyToTarget(ScriptingObjectToObject<RenderTexture>(source), ScriptingObjectToObject<RenderTexture>(destination));
}
const InternalCallEntry kImageCopyCalls[] = {{"CameraImageDestroyer::CopyImage", (const void*)&CopyImage}};
const bool g_ImageCopyAdded = (AddInternalCallTable(MakeInternalCallTable(kImageCopyCalls)), true);
const float kBlack[4] = {0, 0, 0, 1};
// Before the managed host starts (it builds the class table once): the scene's classes with their
// factories.
const bool g_SceneClassesRegistered = (RegisterCameraClass(), RegisterShaderClasses(), RegisterMaterialClass(),
                                       RegisterRenderTextureClass(), RegisterLightClass(),
                                       Mesh::RegisterClassCallbacks(),
                                       MeshFilter::RegisterMeshFilterClass(),
                                       MeshRenderer::RegisterMeshRendererClass(), true);

// The two ways the forward loop shadows its receivers from a depth texture: they read the shadow map
// themselves, or the shadow is collected in screen space first.
struct ForwardShadowPath
{
    const char* what;
    bool screenSpace;
};
constexpr ForwardShadowPath kForwardShadowPaths[] = {{"the receivers read the shadow map", false},
                                                     {"the shadow collected in screen space", true}};

class CameraVisibilityScriptGL : public GfxDeviceGLTest
{
protected:
    void Prepare()
    {
        (void)g_SceneClassesRegistered;
        (void)g_ImageCopyAdded;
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
        GetRenderManager().SetWindowRect(Rectf(0, 0, (float)kSize, (float)kSize));
        quality = static_cast<QualitySettings*>(CreateGameManagerFromCode(QualitySettings::ClassID));
        quality->ResetToDefaults();
        SetGlobalManager(kQualitySettingsSlot, quality);
        target = MakeTarget(kSize);
        // An orthographic camera 10 units before the z = 0 plane, seeing x and y from -1 to 1, over black.
        camera = &scene->MakeCamera("camera", Vector3f(0, 0, -10));
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(1.0f);
        camera->SetClearFlags(kCameraClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera->SetTargetTexture(target);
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
            for (int id : lights)
                if (Corva::GameObject* gameObject = PPtr<Corva::GameObject>(id).Resolve())
                    GameObjectTesting::DestroyHierarchy(*gameObject);
            lights.clear();
            UpdateRendererList();
            DestroySingleObject(target);
            target = nullptr;
            SetGlobalManager(kQualitySettingsSlot, nullptr);
            DestroySingleObject(quality);
            quality = nullptr;
            DeleteRenderBufferManager();
            DestroyRenderManager();
            DestroyCullingScene();
        }
        scene.reset();
    }
    // A red square over the left half of the view or a green one over the right half, with the script.
    MeshRenderer& MakeScriptedRenderer(const char* label, bool left, const char* when, const char* destroy)
    {
        Shader& shader = scene->MakeShader(std::string("Shader \"Test/Flat") + label +
                                           "\" { SubShader { Pass { ZTest Always ZWrite Off Cull Off Color " +
                                           (left ? "(1,0,0,1)" : "(0,1,0,1)") + " } } }");
        Corva::Material& material = scene->MakeMaterial(shader);
        return MakeScriptedRenderer(label, material, Vector3f(0, 0, 0), left ? -1.0f : 0.0f, -1.0f, left ? 0.0f : 1.0f,
                                    1.0f, when, destroy);
    }
    // A square from (x0, y0) to (x1, y1) in its plane at the position, with the script.
    MeshRenderer& MakeScriptedRenderer(const char* label, Corva::Material& material, const Vector3f& position,
                                       float x0, float y0, float x1, float y1, const char* when, const char* destroy)
    {
        MeshRenderer& renderer = scene->MakeRenderer(label, position, {&material}, x0, y0, x1, y1);
        MonoBehaviour& script = ScriptWorld::AddScript(*renderer.GetGameObject(), "VisibilityDestroyer");
        void* arguments[] = {CreateScriptingString(label), CreateScriptingString(when), CreateScriptingString(destroy)};
        ScriptWorld::CallOn(script, "Setup", arguments);
        renderer.GetGameObject()->UpdateSupportedMessages();
        UpdateRendererList();
        return renderer;
    }
    // Hard shadows within 50 units (one cascade), and a directional light casting them that travels along
    // (sin 45, 0, cos 45).
    void AddShadowedLight()
    {
        EnableShadows();
        MakeLight(GameObjectTesting::MakeGameObject("light"), true);
    }
    void EnableShadows()
    {
        QualitySetting& level = quality->GetLevels()[(size_t)quality->GetCurrentIndex()];
        level.shadows = 1;
        level.shadowDistance = 50.0f;
        level.shadowProjection = 0;
        level.shadowCascades = 1;
        level.shadowResolution = 3;
    }
    // A directional light travelling along (sin 45, 0, cos 45), casting hard shadows when told.
    Light& MakeLight(Corva::GameObject& lightObject, bool shadows)
    {
        lights.push_back(lightObject.GetInstanceID());
        GameObjectTesting::TransformOf(lightObject).SetLocalPosition(Vector3f(0, 0, -10));
        GameObjectTesting::TransformOf(lightObject).SetLocalRotation(LightTesting::AxisAngle(Vector3f(0, 1, 0), 45.0f));
        auto* light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        light->ResetToDefaults();
        light->SetType(kLightDirectional);
        lightObject.AddComponentInternal(*light);
        light->OnAfterLoad(0);
        if (shadows)
        {
            light->GetShadows().m_Type = 1;
            light->GetShadows().m_Resolution = 3;
        }
        return *light;
    }
    // The same of the colour at full intensity, always a per-pixel light, on a game object with a visibility
    // script under the label, so that the other scripts can destroy it by that label.
    Light& MakeScriptedLight(const char* label, const ColorRGBAf& colour, bool shadows)
    {
        Corva::GameObject& lightObject = GameObjectTesting::MakeGameObject(label);
        MonoBehaviour& script = ScriptWorld::AddScript(lightObject, "VisibilityDestroyer");
        void* arguments[] = {CreateScriptingString(label), CreateScriptingString(""), CreateScriptingString("")};
        ScriptWorld::CallOn(script, "Setup", arguments);
        lightObject.UpdateSupportedMessages();
        Light& light = MakeLight(lightObject, shadows);
        light.SetColor(colour);
        light.SetIntensity(1.0f);
        light.SetRenderMode(kLightRenderImportant);
        return light;
    }
    // The camera's script, destroying the renderer with the label in the step it is told ("prerender",
    // "image").
    MonoBehaviour& AddCameraScript(const char* when, const char* destroy,
                                   const char* className = "CameraStepDestroyer")
    {
        MonoBehaviour& script = ScriptWorld::AddScript(*camera->GetGameObject(), className);
        void* arguments[] = {CreateScriptingString(when), CreateScriptingString(destroy)};
        ScriptWorld::CallOn(script, "Setup", arguments);
        camera->GetGameObject()->UpdateSupportedMessages();
        return script;
    }
    // The camera's script, destroying the renderer with the label in its first "OnPostRender".
    void AddPostRenderScript(const char* destroy)
    {
        MonoBehaviour& script = ScriptWorld::AddScript(*camera->GetGameObject(), "PostRenderDestroyer");
        void* arguments[] = {CreateScriptingString(destroy)};
        ScriptWorld::CallOn(script, "Setup", arguments);
        camera->GetGameObject()->UpdateSupportedMessages();
    }
    // The caps that choose the path; the base fixture puts the device's own back after the test.
    static void UseForwardShadowPath(const ForwardShadowPath& path)
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasNativeShadowMap = false;
        caps.hasShadowCollectorPass = path.screenSpace;
    }
    // The frame the scripts ran in and, rendered again, the next one: check(pixels, pass), pass 0 for the
    // first.
    template <class Check>
    void CheckThisFrameAndTheNext(const char* first, Check check)
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            SCOPED_TRACE(pass == 0 ? first : "the next frame");
            check(Read(), pass);
            if (pass == 0)
                GetRenderManager().RenderOffscreenCameras();
        }
    }
    Bytes Read()
    {
        Bytes pixels;
        EXPECT_TRUE(ReadPixels(*device, target, pixels));
        return pixels;
    }
    static std::vector<int> At(const Bytes& pixels, int x, int y) { return PixelAt(pixels, kSize, x, y); }

    std::unique_ptr<TestScene> scene;
    RenderTexture* target = nullptr;
    Camera* camera = nullptr;
    QualitySettings* quality = nullptr;
    // Game objects of lights, by instance ID.
    std::vector<int> lights;
};

TEST_F(CameraVisibilityScriptGL, RenderersDestroyedFromTheVisibilityCallsAreNotDrawn)
{
    CORVA_DEVICE_TEST_READY();
    const std::vector<int> red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, black = {0, 0, 0, 255};
    struct Case
    {
        const char* what;
        // What the left (red) renderer's script does; the right (green) one's destroys nothing.
        const char* when;
        const char* destroy;
        bool leftDrawn, rightDrawn;
        const char* trace;
    };
    const Case cases[] = {
        {"nothing destroyed", "", "", true, true, "a:visible;b:visible;a:will;b:will;"},
        {"its own game object on becoming visible", "visible", "self", false, true, "a:visible;b:visible;b:will;"},
        {"its own game object before being rendered", "will", "self", false, true,
         "a:visible;b:visible;a:will;b:will;"},
        {"the other's game object on becoming visible", "visible", "b", true, false, "a:visible;a:will;"},
        {"the other's game object before it is rendered", "will", "b", true, false, "a:visible;b:visible;a:will;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Prepare();
        MeshRenderer& left = MakeScriptedRenderer("a", true, c.when, c.destroy);
        const int leftID = left.GetGameObject()->GetInstanceID();
        MeshRenderer& right = MakeScriptedRenderer("b", false, "", "");
        const int rightID = right.GetGameObject()->GetInstanceID();
        ScriptWorld::TakeTrace();
        GetRenderManager().RenderOffscreenCameras();
        ASSERT_EQ(camera, GetRenderManager().GetCurrentCameraObject()) << "the camera rendered";
        EXPECT_EQ(ScriptWorld::TakeTrace(), c.trace);
        EXPECT_EQ(PPtr<Corva::GameObject>(leftID).Resolve() != nullptr, c.leftDrawn);
        EXPECT_EQ(PPtr<Corva::GameObject>(rightID).Resolve() != nullptr, c.rightDrawn);
        const Bytes pixels = Read();
        for (int y = 0; y < kSize; y += 5)
        {
            EXPECT_EQ(At(pixels, 4, y), c.leftDrawn ? red : black) << "left half, row " << y;
            EXPECT_EQ(At(pixels, kSize - 5, y), c.rightDrawn ? green : black) << "right half, row " << y;
        }
        // The next frame draws what is left again.
        GetRenderManager().RenderOffscreenCameras();
        const Bytes again = Read();
        EXPECT_EQ(At(again, 4, kSize / 2), c.leftDrawn ? red : black);
        EXPECT_EQ(At(again, kSize - 5, kSize / 2), c.rightDrawn ? green : black);
        TearDownScene();
    }
}

// The programs in the dialect of the device the file is built for.
#if CORVA_TEST_GLES_API == 3
#define CV_PROGRAM_WITH(texture, vertex, fragment)                                                              \
    "SubProgram \"gles3 \" { Bind \"vertex\" Vertex SetTexture 0 [" texture "] 2D 0 \"!!GLES3#version 300 es\n"    \
    "#ifdef VERTEX\nin highp vec4 _glesVertex;\n" vertex "#endif\n#ifdef FRAGMENT\nout lowp vec4 _glesFragColor;\n" \
    fragment "#endif\n\" }"
#define CV_OUT "out"
#define CV_IN "in"
#define CV_SAMPLE "texture"
#define CV_COLOR "_glesFragColor"
#else
#define CV_PROGRAM_WITH(texture, vertex, fragment)                                                              \
    "SubProgram \"gles \" { Bind \"vertex\" Vertex SetTexture 0 [" texture "] 2D 0 \"!!GLES\n"                 \
    "#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n" vertex "#endif\n#ifdef FRAGMENT\n" fragment "#endif\n\" }"
#define CV_OUT "varying"
#define CV_IN "varying"
#define CV_SAMPLE "texture2D"
#define CV_COLOR "gl_FragColor"
#endif
// Most programs here read the shadow map, if any texture.
#define CV_PROGRAM(vertex, fragment) CV_PROGRAM_WITH("_ShadowMapTexture", vertex, fragment)
#define CV_PLAIN_VERTEX "uniform highp mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
// A pass of one flat colour ("r, g, b").
#define CV_FLAT_PASS(tags, colour)                                                                             \
    "Pass { Tags { " tags " } ZWrite On ZTest LEqual Cull Off Program \"vp\" { " CV_PROGRAM(                   \
        CV_PLAIN_VERTEX, "void main() { " CV_COLOR " = vec4(" colour ", 1.0); }\n") " } }\n"
// Writes depth alone into the shadow map.
#define CV_CASTER_PASS CV_FLAT_PASS("\"LightMode\"=\"ShadowCaster\"", "1.0, 1.0, 1.0")

// The shadow map's depth read back: white where the map holds nothing nearer the light than the point
// (world position = vertex position: the squares have no transform), black where it does.
#define CV_MAP_TEST_PASS(tags)                                                                                 \
    "Pass { Tags { " tags " } ZWrite On ZTest LEqual Cull Off Program \"vp\" { " CV_PROGRAM(                   \
        "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _World2Shadow;\n" CV_OUT                   \
        " highp vec4 shadowCoord;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; shadowCoord = " \
        "_World2Shadow * _glesVertex; }\n",                                                                    \
        "uniform highp sampler2D _ShadowMapTexture;\n" CV_IN " highp vec4 shadowCoord;\nvoid main() { highp vec3 " \
        "p = shadowCoord.xyz / shadowCoord.w; highp float stored = " CV_SAMPLE "(_ShadowMapTexture, p.xy).r; "  \
        CV_COLOR " = p.z - 0.004 > stored ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(1.0); }\n") " } }\n"

// A receiver testing the map itself in its base pass; every square with it casts.
const char* const kMapReceiverShader = "Shader \"Test/ShadowReceiver\" { SubShader {\n"
    CV_MAP_TEST_PASS("\"LightMode\"=\"ForwardBase\"") CV_CASTER_PASS "} }";
// A receiver whose collector pass tests the map, and whose base pass shows the collected term at its pixel
// (the view is 32 pixels square); every square with it casts.
const char* const kScreenReceiverShader = "Shader \"Test/ScreenShadowReceiver\" { SubShader {\n"
    "Pass { Tags { \"LightMode\"=\"ForwardBase\" } ZWrite On ZTest LEqual Cull Off Program \"vp\" { " CV_PROGRAM(
        CV_PLAIN_VERTEX, "uniform highp sampler2D _ShadowMapTexture;\nvoid main() { " CV_COLOR " = vec4(vec3(" CV_SAMPLE
        "(_ShadowMapTexture, gl_FragCoord.xy / 32.0).r), 1.0); }\n") " } }\n"
    CV_MAP_TEST_PASS("\"LightMode\"=\"ShadowCollector\"") CV_CASTER_PASS "} }";
// Red in its base pass, and a receiver in screen space too; it casts no shadow.
const char* const kRedReceiverShader = "Shader \"Test/RedReceiver\" { SubShader {\n"
    CV_FLAT_PASS("\"LightMode\"=\"ForwardBase\"", "1.0, 0.0, 0.0") CV_MAP_TEST_PASS("\"LightMode\"=\"ShadowCollector\"")
    "} }";
// A deferred square of one colour in the final pass; it casts. The base pass writes the normal facing the camera.
#define CV_DEFERRED_SHADER(name, colour)                                                                       \
    "Shader \"" name "\" { SubShader {\n" CV_FLAT_PASS("\"LightMode\"=\"PrePassBase\"", "0.5, 0.5, 0.0")        \
    CV_FLAT_PASS("\"LightMode\"=\"PrePassFinal\"", colour) CV_CASTER_PASS "} }"
// A deferred surface showing the light buffer at its pixel in the final pass (the view is 32 pixels square):
// white where no light was drawn, darker where one was.
const char* const kLightBufferDeferredShader = "Shader \"Test/LightBufferDeferred\" { SubShader {\n"
    CV_FLAT_PASS("\"LightMode\"=\"PrePassBase\"", "0.5, 0.5, 0.0")
    "Pass { Tags { \"LightMode\"=\"PrePassFinal\" } ZWrite On ZTest LEqual Cull Off Program \"vp\" { " CV_PROGRAM_WITH(
        "_LightBuffer", CV_PLAIN_VERTEX, "uniform lowp sampler2D _LightBuffer;\nvoid main() { " CV_COLOR " = vec4(" CV_SAMPLE
        "(_LightBuffer, gl_FragCoord.xy / 32.0).rgb, 1.0); }\n") " } }\n} }";
// Drawn by the forward loop alone: the deferred loop leaves it over.
const char* const kGreenForwardShader =
    "Shader \"Test/GreenForward\" { SubShader {\n" CV_FLAT_PASS("\"LightMode\"=\"ForwardBase\"", "0.0, 1.0, 0.0") "} }";

// A directional light travelling along (sin 45, 0, cos 45) onto a receiver filling the view at z = 0; two
// casters 3 units before it and left of the view (x < -1), so that the camera does not see them and only the
// shadow pass makes them visible, each 0.5 wide and reaching y from -0.5 to 0.5: "a" from x = -3.75, "b" from
// x = -2.75. Carried 3 units along the light, "a" shadows x from -0.75 to -0.25, "b" x from 0.25 to 0.75.
TEST_F(CameraVisibilityScriptGL, ShadowCastersDestroyedWhenTheShadowPassMakesThemVisibleCastNoShadow)
{
    CORVA_DEVICE_TEST_READY();
    const std::vector<int> white = {255, 255, 255, 255}, black = {0, 0, 0, 255};
    struct Case
    {
        const char* what;
        // What each caster's script does in "OnBecameVisible".
        const char* aDestroys;
        const char* bDestroys;
        bool aCasts, bCasts;
        const char* trace;
    };
    const Case cases[] = {
        {"nothing destroyed", "", "", true, true, "a:visible;b:visible;"},
        {"a caster destroys itself", "self", "", false, true, "a:visible;b:visible;"},
        {"a caster destroys the next one", "b", "", true, false, "a:visible;"},
        {"a caster destroys one told before it", "", "a", false, true, "a:visible;b:visible;"},
    };
    // The depth-texture path: the receiver compares the depths itself.
    UseForwardShadowPath(kForwardShadowPaths[0]);
    ASSERT_TRUE(GetGraphicsCaps().hasNativeDepthTexture) << "the device renders depth into textures";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Prepare();
        AddShadowedLight();

        Corva::Material& material = scene->MakeMaterial(scene->MakeShader(kMapReceiverShader));
        MeshRenderer& receiver = scene->MakeRenderer("receiver", Vector3f(0, 0, 0), {&material}, -1.5f, -1.5f, 1.5f, 1.5f);
        receiver.SetCastShadows(false);
        UpdateRendererList();
        MeshRenderer& a = MakeScriptedRenderer("a", material, Vector3f(0, 0, -3), -3.75f, -0.5f, -3.25f, 0.5f, "visible",
                                               c.aDestroys);
        const int aID = a.GetGameObject()->GetInstanceID();
        MeshRenderer& b = MakeScriptedRenderer("b", material, Vector3f(0, 0, -3), -2.75f, -0.5f, -2.25f, 0.5f, "visible",
                                               c.bDestroys);
        const int bID = b.GetGameObject()->GetInstanceID();
        ScriptWorld::TakeTrace();
        GetRenderManager().RenderOffscreenCameras();
        ASSERT_EQ(camera, GetRenderManager().GetCurrentCameraObject()) << "the camera rendered";
        EXPECT_EQ(ScriptWorld::TakeTrace(), c.trace) << "the casters became visible in the shadow pass alone";
        EXPECT_EQ(PPtr<Corva::GameObject>(aID).Resolve() != nullptr, c.aCasts);
        EXPECT_EQ(PPtr<Corva::GameObject>(bID).Resolve() != nullptr, c.bCasts);
        // Pixel x centres lie at -1 + (x + 0.5) / 16: columns 7 and 8 about x = -0.5, 23 and 24 about 0.5;
        // rows 9 to 22 lie within y of -0.5 to 0.5, rows 0 to 5 and 26 to 31 outside it.
        CheckThisFrameAndTheNext("the frame whose shadow pass ran the scripts", [&](const Bytes& pixels, int) {
            for (int y : {10, 16, 21})
            {
                EXPECT_EQ(At(pixels, 7, y), c.aCasts ? black : white) << "a's shadow, row " << y;
                EXPECT_EQ(At(pixels, 8, y), c.aCasts ? black : white) << "a's shadow, row " << y;
                EXPECT_EQ(At(pixels, 23, y), c.bCasts ? black : white) << "b's shadow, row " << y;
                EXPECT_EQ(At(pixels, 24, y), c.bCasts ? black : white) << "b's shadow, row " << y;
                for (int x : {1, 15, 16, 30})
                    EXPECT_EQ(At(pixels, x, y), white) << "between the shadows, column " << x << ", row " << y;
            }
            for (int y : {2, 29})
                for (int x : {7, 8, 23, 24})
                    EXPECT_EQ(At(pixels, x, y), white) << "beyond the shadows, column " << x << ", row " << y;
        });
        TearDownScene();
    }
}
// The caster test's light and caster "a" (out of view, shadowing x from -0.75 to -0.25 on the receiver at
// z = 0), with a receiver "r" filling the view and a red square "v" the camera sees, 1 unit before the
// receiver, from x = 0.25 to 0.75 and y = -0.5 to 0.5. The forward loop lists r and v before it draws the
// shadow map, in whose pass a's "OnBecameVisible" destroys one of them; with the map read by the
// receivers, or collected in screen space (the collection draws the receivers, v among them, first).
TEST_F(CameraVisibilityScriptGL, RenderersTheCameraSeesDestroyedInTheShadowPassAreNotDrawnForward)
{
    CORVA_DEVICE_TEST_READY();
    const std::vector<int> white = {255, 255, 255, 255}, black = {0, 0, 0, 255}, red = {255, 0, 0, 255};
    struct Case
    {
        const char* what;
        const char* aDestroys;
        bool receiverDrawn, redDrawn;
    };
    const Case cases[] = {
        {"nothing destroyed", "", true, true},
        {"the caster destroys the red square", "v", true, false},
        {"the caster destroys the receiver", "r", false, true},
    };
    ASSERT_TRUE(GetGraphicsCaps().hasNativeDepthTexture) << "the device renders depth into textures";
    for (const ForwardShadowPath& path : kForwardShadowPaths)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(path.what) + ", " + c.what);
            UseForwardShadowPath(path);
            Prepare();
            AddShadowedLight();
            Corva::Material& receiverMaterial =
                scene->MakeMaterial(scene->MakeShader(path.screenSpace ? kScreenReceiverShader : kMapReceiverShader));
            MeshRenderer& receiver = MakeScriptedRenderer("r", receiverMaterial, Vector3f(0, 0, 0), -1.5f, -1.5f, 1.5f,
                                                          1.5f, "", "");
            receiver.SetCastShadows(false);
            const int receiverID = receiver.GetGameObject()->GetInstanceID();
            MeshRenderer& square =
                MakeScriptedRenderer("v", scene->MakeMaterial(scene->MakeShader(kRedReceiverShader)),
                                     Vector3f(0, 0, -1), 0.25f, -0.5f, 0.75f, 0.5f, "", "");
            square.SetCastShadows(false);
            const int squareID = square.GetGameObject()->GetInstanceID();
            MakeScriptedRenderer("a", receiverMaterial, Vector3f(0, 0, -3), -3.75f, -0.5f, -3.25f, 0.5f, "visible",
                                 c.aDestroys);
            ScriptWorld::TakeTrace();
            GetRenderManager().RenderOffscreenCameras();
            ASSERT_EQ(camera, GetRenderManager().GetCurrentCameraObject()) << "the camera rendered";
            EXPECT_EQ(ScriptWorld::TakeTrace(), "r:visible;v:visible;r:will;v:will;a:visible;")
                << "the caster became visible in the shadow pass, after the camera's renderers were told";
            EXPECT_EQ(PPtr<Corva::GameObject>(receiverID).Resolve() != nullptr, c.receiverDrawn);
            EXPECT_EQ(PPtr<Corva::GameObject>(squareID).Resolve() != nullptr, c.redDrawn);
            const std::vector<int>& lit = c.receiverDrawn ? white : black;
            // Pixel x centres lie at -1 + (x + 0.5) / 16: columns 7 and 8 about x = -0.5 (a's shadow), 23 and
            // 24 about 0.5 (the red square); rows 9 to 22 within y of -0.5 to 0.5, rows 0 to 5 and 26 to 31
            // outside it. Without the receiver the background shows, black.
            CheckThisFrameAndTheNext("the frame whose shadow pass ran the scripts", [&](const Bytes& pixels, int) {
                for (int y : {10, 16, 21})
                {
                    for (int x : {7, 8})
                        EXPECT_EQ(At(pixels, x, y), black) << "a's shadow, column " << x << ", row " << y;
                    for (int x : {23, 24})
                        EXPECT_EQ(At(pixels, x, y), c.redDrawn ? red : lit) << "the red square, column " << x
                                                                            << ", row " << y;
                    for (int x : {1, 15, 16, 30})
                        EXPECT_EQ(At(pixels, x, y), lit) << "the receiver, column " << x << ", row " << y;
                }
                for (int y : {2, 29})
                    for (int x : {7, 8, 23, 24})
                        EXPECT_EQ(At(pixels, x, y), lit) << "the receiver, column " << x << ", row " << y;
            });
            TearDownScene();
        }
}

// The same in the deferred path, whose light pass draws the shadow map: the camera looks down +z from
// z = -10 with a vertical field of view of 60 degrees over a blue deferred plane "p" at z = 0 (x and y
// from -8 to 8, beyond the view), with two squares at z = -5, y from -0.5 to 0.5: "v", red and deferred,
// from x = 0.5 to 1.5, and "f", green and forward only, from x = -1.5 to -0.5, which the forward loop
// draws after the deferred final pass. The caster "a" lies at z = -3 from x = -6.5 to -5.5, out of the
// view (which reaches 7 tan 30 = 4.04 there). It may destroy the light too, in the light's own shadow pass,
// before the light pass draws it: the plane then shows the light buffer, which the light pass leaves white.
TEST_F(CameraVisibilityScriptGL, RenderersTheCameraSeesDestroyedInTheShadowPassAreNotDrawnDeferred)
{
    CORVA_DEVICE_TEST_READY();
    const std::vector<int> black = {0, 0, 0, 255}, red = {255, 0, 0, 255}, green = {0, 255, 0, 255},
                           blue = {0, 0, 255, 255};
    struct Case
    {
        const char* what;
        const char* aDestroys;
        bool redDrawn, greenDrawn;
        // The plane shows the light buffer instead of blue.
        bool lightBufferPlane;
    };
    const Case cases[] = {
        {"nothing destroyed", "", true, true, false},
        {"the caster destroys the deferred square", "v", false, true, false},
        {"the caster destroys the forward square", "f", true, false, false},
        {"the plane shows the light buffer, nothing destroyed", "", true, true, true},
        {"the plane shows the light buffer, the caster destroys the light whose shadows are drawn", "light", true,
         true, true},
    };
    const std::vector<int> white = {255, 255, 255, 255};
    // llvmpipe's ES devices do not report the deferred path.
    GetGraphicsCaps().deferredLightingSupported = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Prepare();
        camera->SetOrthographic(false);
        camera->SetFov(60.0f);
        camera->SetNear(1.0f);
        camera->SetFar(21.0f);
        camera->SetRenderingPath(2);
        ASSERT_EQ(camera->GetRenderingPath(), 2);
        EnableShadows();
        const int lightID = MakeScriptedLight("light", ColorRGBAf(1, 1, 1, 1), true).GetInstanceID();
        Corva::Material& blueMaterial =
            scene->MakeMaterial(scene->MakeShader(CV_DEFERRED_SHADER("Test/BlueDeferred", "0.0, 0.0, 1.0")));
        Corva::Material& planeMaterial =
            c.lightBufferPlane ? scene->MakeMaterial(scene->MakeShader(kLightBufferDeferredShader)) : blueMaterial;
        MeshRenderer& plane = MakeScriptedRenderer("p", planeMaterial, Vector3f(0, 0, 0), -8, -8, 8, 8, "", "");
        plane.SetCastShadows(false);
        MeshRenderer& deferredSquare =
            MakeScriptedRenderer("v", scene->MakeMaterial(scene->MakeShader(CV_DEFERRED_SHADER("Test/RedDeferred",
                                                                                               "1.0, 0.0, 0.0"))),
                                 Vector3f(0, 0, -5), 0.5f, -0.5f, 1.5f, 0.5f, "", "");
        deferredSquare.SetCastShadows(false);
        const int deferredID = deferredSquare.GetGameObject()->GetInstanceID();
        MeshRenderer& forwardSquare =
            MakeScriptedRenderer("f", scene->MakeMaterial(scene->MakeShader(kGreenForwardShader)), Vector3f(0, 0, -5),
                                 -1.5f, -0.5f, -0.5f, 0.5f, "", "");
        forwardSquare.SetCastShadows(false);
        const int forwardID = forwardSquare.GetGameObject()->GetInstanceID();
        MakeScriptedRenderer("a", blueMaterial, Vector3f(0, 0, -3), -6.5f, -0.5f, -5.5f, 0.5f, "visible", c.aDestroys);
        ScriptWorld::TakeTrace();
        GetRenderManager().RenderOffscreenCameras();
        ASSERT_EQ(camera, GetRenderManager().GetCurrentCameraObject()) << "the camera rendered";
        EXPECT_EQ(ScriptWorld::TakeTrace(), "p:visible;v:visible;f:visible;p:will;v:will;f:will;a:visible;")
            << "the caster became visible in the shadow pass, after the camera's renderers were told";
        EXPECT_EQ(PPtr<Corva::GameObject>(deferredID).Resolve() != nullptr, c.redDrawn);
        EXPECT_EQ(PPtr<Corva::GameObject>(forwardID).Resolve() != nullptr, c.greenDrawn);
        const bool lightDestroyed = std::string(c.aDestroys) == "light";
        EXPECT_EQ(PPtr<Light>(lightID).Resolve() == nullptr, lightDestroyed);
        // Pixel centres in the squares' plane, 5 units before the camera: 5 tan 30 (-1 + (p + 0.5) / 16). Pixels
        // within a pixel's width (2 x 5 tan 30 / 32) of a square's edge are left out. Where the deferred square
        // was, in the frame that destroyed it, its depth from the base pass stays (the final pass clears colour
        // alone), so the plane behind is not drawn there and the background shows, black; the next frame's base
        // pass has it no more. The forward square writes no depth before it is drawn. The light buffer under the
        // plane is white in both frames once the light is destroyed; with the light, the plane's pixels outside the
        // caster's shadow are lit, darker.
        const double half = 5.0 * std::tan(30.0 * 3.14159265358979323846 / 180.0), pixel = 2.0 * half / kSize;
        auto inside = [](double x, double y, double x0, double x1) {
            return std::fmin(std::fmin(x - x0, x1 - x), 0.5 - std::fabs(y));
        };
        int redPixels = 0, greenPixels = 0, planePixels = 0;
        CheckThisFrameAndTheNext("the frame whose shadow pass ran the scripts", [&](const Bytes& pixels, int pass) {
            int litPixels = 0;
            for (int py = 0; py < kSize; ++py)
                for (int px = 0; px < kSize; ++px)
                {
                    const double x = half * (-1.0 + (px + 0.5) / 16.0), y = half * (-1.0 + (py + 0.5) / 16.0);
                    const double inRed = inside(x, y, 0.5, 1.5), inGreen = inside(x, y, -1.5, -0.5);
                    if (std::fabs(inRed) <= pixel || std::fabs(inGreen) <= pixel)
                        continue;
                    std::vector<int> expected = blue;
                    if (inRed > 0.0)
                    {
                        expected = c.redDrawn ? red : pass == 0 ? black : blue;
                        ++redPixels;
                    }
                    else if (inGreen > 0.0)
                    {
                        expected = c.greenDrawn ? green : blue;
                        ++greenPixels;
                    }
                    else
                    {
                        ++planePixels;
                        if (c.lightBufferPlane)
                        {
                            const std::vector<int> at = At(pixels, px, py);
                            if (lightDestroyed)
                                EXPECT_EQ(at, white) << "the light buffer at " << px << ", " << py;
                            else if (at[0] < 250)
                                ++litPixels;
                            continue;
                        }
                    }
                    EXPECT_EQ(At(pixels, px, py), expected) << "at " << px << ", " << py;
                }
            if (c.lightBufferPlane && !lightDestroyed)
            {
                EXPECT_GT(litPixels, 400) << "the light lit the plane";
            }
        });
        EXPECT_GT(redPixels, 4);
        EXPECT_GT(greenPixels, 4);
        EXPECT_GT(planePixels, 800);
        TearDownScene();
    }
}
// Squares 0.5 wide from y = -0.5 to 0.5 at z = 0: "a", red, from x = -0.75, and "b", green, from x = 0.25,
// before a blue plane "p" filling the view at z = 1, all depth-tested. The camera's "OnPreRender", after the
// cull and before the loop lists the visible renderers, destroys one of them at once.
TEST_F(CameraVisibilityScriptGL, RenderersDestroyedInOnPreRenderAreNotDrawn)
{
    CORVA_DEVICE_TEST_READY();
    const std::vector<int> red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255},
                           black = {0, 0, 0, 255};
    struct Case
    {
        const char* what;
        const char* destroy;
        bool aDrawn, bDrawn, planeDrawn;
    };
    const Case cases[] = {
        {"nothing destroyed", "", true, true, true},
        {"a square destroyed", "a", false, true, true},
        {"the other square destroyed", "b", true, false, true},
        {"the plane behind the squares destroyed", "p", true, true, false},
    };
    auto depthTested = [&](const char* name, const char* colour) -> Corva::Material& {
        return scene->MakeMaterial(scene->MakeShader(std::string("Shader \"Test/") + name +
                                                     "\" { SubShader { Pass { ZTest LEqual ZWrite On Cull Off Color " +
                                                     colour + " } } }"));
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Prepare();
        MakeScriptedRenderer("p", depthTested("DepthBlue", "(0,0,1,1)"), Vector3f(0, 0, 1), -1.5f, -1.5f, 1.5f, 1.5f,
                             "", "");
        MakeScriptedRenderer("a", depthTested("DepthRed", "(1,0,0,1)"), Vector3f(0, 0, 0), -0.75f, -0.5f, -0.25f, 0.5f,
                             "", "");
        MakeScriptedRenderer("b", depthTested("DepthGreen", "(0,1,0,1)"), Vector3f(0, 0, 0), 0.25f, -0.5f, 0.75f, 0.5f,
                             "", "");
        AddCameraScript("prerender", c.destroy);
        ScriptWorld::TakeTrace();
        GetRenderManager().RenderOffscreenCameras();
        ASSERT_EQ(camera, GetRenderManager().GetCurrentCameraObject()) << "the camera rendered";
        EXPECT_EQ(ScriptWorld::TakeTrace(), "p:visible;a:visible;b:visible;p:will;a:will;b:will;camera:prerender;")
            << "the renderers were culled and told before the camera's script ran";
        EXPECT_FALSE(GetCullingScene().IsLocked()) << "the camera's script steps released the scene";
        const std::vector<int>& behind = c.planeDrawn ? blue : black;
        // Pixel x centres lie at -1 + (x + 0.5) / 16: columns 4 to 11 within a, 20 to 27 within b; rows 8 to
        // 23 within y of -0.5 to 0.5.
        CheckThisFrameAndTheNext("the frame whose OnPreRender destroyed", [&](const Bytes& pixels, int) {
            for (int y : {9, 16, 22})
            {
                for (int x : {5, 10})
                    EXPECT_EQ(At(pixels, x, y), c.aDrawn ? red : behind) << "a, column " << x << ", row " << y;
                for (int x : {21, 26})
                    EXPECT_EQ(At(pixels, x, y), c.bDrawn ? green : behind) << "b, column " << x << ", row " << y;
                for (int x : {1, 15, 16, 30})
                    EXPECT_EQ(At(pixels, x, y), behind) << "between the squares, column " << x << ", row " << y;
            }
            for (int y : {2, 29})
                for (int x : {5, 10, 21, 26})
                    EXPECT_EQ(At(pixels, x, y), behind) << "beyond the squares, column " << x << ", row " << y;
        });
        TearDownScene();
    }
}

// A two-eye camera culls both eyes before either draws, and each eye's render runs the camera's
// "OnPostRender" with the scene otherwise unlocked: a renderer the first eye's script destroys is still
// in the second eye's results. The second eye draws it no more and asks it nothing; the square the script
// leaves is drawn by both.
TEST_F(CameraVisibilityScriptGL, RenderersTheFirstEyesScriptsDestroyAreNotDrawnByTheSecond)
{
    CORVA_DEVICE_TEST_READY();
    const std::vector<int> red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, black = {0, 0, 0, 255};
    for (const char* destroy : {"", "a"})
    {
        SCOPED_TRACE(*destroy ? "the red square destroyed" : "nothing destroyed");
        MakeBackBuffer(kSize, kSize);
        Prepare();
        camera->SetTargetTexture(nullptr);
        camera->SetStereoOutputForTesting(true);
        ASSERT_TRUE(camera->IsStereoEnabled());
        MakeScriptedRenderer("a", true, "", "");
        MakeScriptedRenderer("b", false, "", "");
        AddPostRenderScript(destroy);
        ScriptWorld::TakeTrace();
        GetRenderManager().RenderCameras();
        const std::string trace = ScriptWorld::TakeTrace();
        EXPECT_EQ(2, [&] {
            int count = 0;
            for (size_t at = trace.find("camera:postrender;"); at != std::string::npos;
                 at = trace.find("camera:postrender;", at + 1))
                ++count;
            return count;
        }()) << "both eyes rendered: " << trace;
        EXPECT_FALSE(GetCullingScene().IsLocked()) << "the two-eye render released the scene";
        // Both eyes draw into the back buffer: what it holds is the second eye's frame. The squares fill
        // the view's left and right halves; the eyes' views differ by a hundredth of a unit, a sixth of a
        // pixel, so the sampled columns (x centres at -1 + (x + 0.5) / 16) lie well inside one square.
        for (int y : {1, 16, 30})
        {
            for (int x : {2, 8, 13})
                EXPECT_EQ(Pixel(x, y), *destroy ? black : red) << "a, column " << x << ", row " << y;
            for (int x : {18, 24, 29})
                EXPECT_EQ(Pixel(x, y), green) << "b, column " << x << ", row " << y;
        }
        TearDownScene();
    }
}


// An opaque blue plane "p" filling the view at z = 1 and two transparent (queue 3000) squares at z = 0, from
// y = -0.5 to 0.5: "t", red, from x = -0.75 to -0.25 and "u", green, from x = 0.25 to 0.75. The loop lists
// all three, draws the plane, runs the camera's after-opaque filter, whose script destroys a square at once,
// and then draws the transparent list; with the transparent list drawn by the vertex-lit loop and by the
// forward one.
TEST_F(CameraVisibilityScriptGL, TransparentRenderersDestroyedByAnAfterOpaqueFilterAreNotDrawn)
{
    CORVA_DEVICE_TEST_READY();
    const std::vector<int> red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255};
    struct Path
    {
        const char* what;
        int renderingPath;
    };
    const Path paths[] = {{"vertex-lit", 0}, {"forward", 1}};
    struct Case
    {
        const char* what;
        const char* destroy;
        bool tDrawn, uDrawn;
    };
    const Case cases[] = {
        {"nothing destroyed", "", true, true},
        {"the red square destroyed", "t", false, true},
        {"the green square destroyed", "u", true, false},
    };
    for (const Path& path : paths)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(path.what) + ", " + c.what);
            Prepare();
            camera->SetRenderingPath(path.renderingPath);
            ASSERT_EQ(camera->GetRenderingPath(), path.renderingPath);
            MakeScriptedRenderer("p",
                                 scene->MakeMaterial(scene->MakeShader(
                                     "Shader \"Test/OpaqueBlue\" { SubShader { Pass { ZTest Always ZWrite Off Cull "
                                     "Off Color (0,0,1,1) } } }")),
                                 Vector3f(0, 0, 1), -1.5f, -1.5f, 1.5f, 1.5f, "", "");
            auto transparent = [&](const char* name, const char* colour) -> Corva::Material& {
                return scene->MakeMaterial(scene->MakeShader(
                    std::string("Shader \"Test/") + name +
                    "\" { SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { ZTest Always ZWrite Off Cull Off "
                    "Color " +
                    colour + " } } }"));
            };
            MakeScriptedRenderer("t", transparent("TransparentRed", "(1,0,0,1)"), Vector3f(0, 0, 0), -0.75f, -0.5f,
                                 -0.25f, 0.5f, "", "");
            MakeScriptedRenderer("u", transparent("TransparentGreen", "(0,1,0,1)"), Vector3f(0, 0, 0), 0.25f, -0.5f,
                                 0.75f, 0.5f, "", "");
            // Its OnRenderImage, marked to run after the opaque queue, registers as the behaviour is added.
            MonoBehaviour& script = AddCameraScript("image", c.destroy, "CameraImageDestroyer");
            const dynamic_array<ImageFilter>& opaque = RenderLoop::GetImageFilters(camera->GetRenderLoop()).GetOpaqueFilters();
            ASSERT_EQ(opaque.size(), 1u) << "the script's filter, after the opaque queue";
            EXPECT_EQ(opaque[0].component, &script);
            ScriptWorld::TakeTrace();
            GetRenderManager().RenderOffscreenCameras();
            ASSERT_EQ(camera, GetRenderManager().GetCurrentCameraObject()) << "the camera rendered";
            EXPECT_EQ(ScriptWorld::TakeTrace(),
                      "p:visible;t:visible;u:visible;p:will;t:will;u:will;camera:prerender;camera:image;")
                << "the filter ran once, after the cull and OnPreRender";
            EXPECT_FALSE(GetCullingScene().IsLocked()) << "the camera's script steps released the scene";
            // Pixel x centres lie at -1 + (x + 0.5) / 16: columns 4 to 11 within t, 20 to 27 within u; rows 8
            // to 23 within y of -0.5 to 0.5.
            CheckThisFrameAndTheNext("the frame whose filter destroyed", [&](const Bytes& pixels, int) {
                for (int y : {9, 16, 22})
                {
                    for (int x : {5, 10})
                        EXPECT_EQ(At(pixels, x, y), c.tDrawn ? red : blue) << "t, column " << x << ", row " << y;
                    for (int x : {21, 26})
                        EXPECT_EQ(At(pixels, x, y), c.uDrawn ? green : blue) << "u, column " << x << ", row " << y;
                    for (int x : {1, 15, 16, 30})
                        EXPECT_EQ(At(pixels, x, y), blue) << "between the squares, column " << x << ", row " << y;
                }
                for (int y : {2, 29})
                    for (int x : {5, 10, 21, 26})
                        EXPECT_EQ(At(pixels, x, y), blue) << "beyond the squares, column " << x << ", row " << y;
            });
            TearDownScene();
            // The filters' copy material belongs to this test's context.
            if (Corva::Material* copy = GetBlitCopyMaterial())
            {
                Shader* shader = copy->GetShader();
                DestroySingleObject(copy);
                DestroySingleObject(shader);
            }
        }
}

// Shows the light colour of each forward pass, added up, ignoring shadows; it casts.
#define CV_LIT_PASS(tags, state)                                                                               \
    "Pass { Tags { " tags " } " state " ZWrite On ZTest LEqual Cull Off Program \"vp\" { " CV_PROGRAM(        \
        CV_PLAIN_VERTEX,                                                                                       \
        "uniform highp vec4 _LightColor0;\nvoid main() { " CV_COLOR " = vec4(_LightColor0.rgb, 1.0); }\n") " } }\n"
const char* const kLightColourShader = "Shader \"Test/LightColour\" { SubShader {\n"
    CV_LIT_PASS("\"LightMode\"=\"ForwardBase\"", "") CV_LIT_PASS("\"LightMode\"=\"ForwardAdd\"", "Blend One One")
    CV_CASTER_PASS "} }";

// Two per-pixel directional lights, "red" casting shadows (the main light) and "green", over a receiver
// filling the view that shows the sum of the light colours it is drawn with; the caster test's caster "a"
// out of the view. A script destroys a light once the cull listed it: the receiver's "OnWillRenderObject" in
// the cull, the camera's "OnPreRender", or a's "OnBecameVisible" in the red light's shadow pass, after the
// forward loop chose each object's lights. The loop draws nothing more of the destroyed light and reads
// nothing of it (the shadow pass of the light it was drawing included), with the shadow map read by the
// receivers or collected in screen space; the next frame is drawn with the light that is left.
TEST_F(CameraVisibilityScriptGL, LightsDestroyedByScriptsInTheRenderLightNothingMore)
{
    CORVA_DEVICE_TEST_READY();
    const std::vector<int> red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, yellow = {255, 255, 0, 255};
    struct Case
    {
        const char* what;
        const char* receiverDestroys;
        const char* cameraDestroys;
        const char* casterDestroys;
        bool redLeft, greenLeft;
    };
    const Case cases[] = {
        {"nothing destroyed", "", "", "", true, true},
        {"the receiver's OnWillRenderObject destroys the main light", "red", "", "", false, true},
        {"OnPreRender destroys the main light", "", "red", "", false, true},
        {"OnPreRender destroys the other light", "", "green", "", true, false},
        {"the caster destroys the light whose shadows are drawn", "", "", "red", false, true},
        {"the caster destroys the other light", "", "", "green", true, false},
    };
    ASSERT_TRUE(GetGraphicsCaps().hasNativeDepthTexture) << "the device renders depth into textures";
    for (const ForwardShadowPath& path : kForwardShadowPaths)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(path.what) + ", " + c.what);
            UseForwardShadowPath(path);
            Prepare();
            EnableShadows();
            const int redID = MakeScriptedLight("red", ColorRGBAf(1, 0, 0, 1), true).GetInstanceID();
            const int greenID = MakeScriptedLight("green", ColorRGBAf(0, 1, 0, 1), false).GetInstanceID();
            Corva::Material& material = scene->MakeMaterial(scene->MakeShader(kLightColourShader));
            MeshRenderer& receiver =
                MakeScriptedRenderer("r", material, Vector3f(0, 0, 0), -1.5f, -1.5f, 1.5f, 1.5f, "will",
                                     c.receiverDestroys);
            receiver.SetCastShadows(false);
            MakeScriptedRenderer("a", material, Vector3f(0, 0, -3), -3.75f, -0.5f, -3.25f, 0.5f, "visible",
                                 c.casterDestroys);
            AddCameraScript("prerender", c.cameraDestroys);
            ScriptWorld::TakeTrace();
            GetRenderManager().RenderOffscreenCameras();
            ASSERT_EQ(camera, GetRenderManager().GetCurrentCameraObject()) << "the camera rendered";
            EXPECT_EQ(ScriptWorld::TakeTrace(), std::string("r:visible;r:will;camera:prerender;") +
                                                    (c.redLeft || *c.casterDestroys ? "a:visible;" : ""))
                << "the caster became visible in the red light's shadow pass, after OnPreRender";
            EXPECT_EQ(PPtr<Light>(redID).Resolve() != nullptr, c.redLeft);
            EXPECT_EQ(PPtr<Light>(greenID).Resolve() != nullptr, c.greenLeft);
            const std::vector<int>& lit = c.redLeft && c.greenLeft ? yellow : c.redLeft ? red : green;
            CheckThisFrameAndTheNext("the frame whose scripts destroyed", [&](const Bytes& pixels, int) {
                for (int y : {2, 16, 29})
                    for (int x : {2, 7, 16, 24, 29})
                        EXPECT_EQ(At(pixels, x, y), lit) << "the receiver, column " << x << ", row " << y;
            });
            TearDownScene();
        }
}
} // namespace
