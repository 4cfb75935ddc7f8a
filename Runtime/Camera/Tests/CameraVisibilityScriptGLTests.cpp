// Scripts on the real managed runtime that destroy renderers from the camera's visibility calls
// ("OnBecameVisible", "OnWillRenderObject"), with the camera drawing on the real GL ES device: the
// frame is drawn without the destroyed renderers and without touching them, and a destroyed game
// object is asked nothing more. The same for shadow casters out of the camera's view, which become
// visible in the shadow pass: a destroyed caster casts no shadow.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Culling/CullingScene.h"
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
#include "Runtime/Mono/Tests/ScriptWorld.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

using RenderLoopTesting::TestScene;

namespace
{
using Bytes = std::vector<uint8_t>;
constexpr int kSize = 32;
const float kBlack[4] = {0, 0, 0, 1};
// Before the managed host starts (it builds the class table once): the scene's classes with their
// factories.
const bool g_SceneClassesRegistered = (RegisterCameraClass(), RegisterShaderClasses(), RegisterMaterialClass(),
                                       RegisterRenderTextureClass(), RegisterLightClass(),
                                       Mesh::RegisterClassCallbacks(),
                                       MeshFilter::RegisterMeshFilterClass(),
                                       MeshRenderer::RegisterMeshRendererClass(), true);

class CameraVisibilityScriptGL : public GfxDeviceGLTest
{
protected:
    void Prepare()
    {
        (void)g_SceneClassesRegistered;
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
        target =
            static_cast<RenderTexture*>(Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
        target->ResetToDefaults();
        target->SetWidth(kSize);
        target->SetHeight(kSize);
        target->SetColorFormat(0);
        target->SetDepthFormat(2);
        target->GetSettings().m_FilterMode = 0;
        target->OnAfterLoad(4);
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
    Bytes Read()
    {
        RenderTexture::SetActive(target);
        // A clear of nothing applies the pending target before the read.
        device->Clear(0, kBlack, 1.0f, 0);
        Bytes pixels((size_t)kSize * kSize * 4);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, kSize, kSize, pixels.data()));
        return pixels;
    }
    static std::vector<int> At(const Bytes& pixels, int x, int y)
    {
        const size_t i = ((size_t)y * kSize + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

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

// The shadow map's depth read back by the receiver itself: white where the map holds nothing nearer the
// light than the receiver point (world position = vertex position: the receiver has no transform), black
// where it does. Every square casts into the map through the caster pass (depth only).
const char* const kShadowReceiverShader = R"(Shader "Test/ShadowReceiver" { SubShader {
    Pass { Tags { "LightMode"="ForwardBase" } ZWrite On ZTest LEqual Cull Off Program "vp" {
        SubProgram "gles3 " { Bind "vertex" Vertex SetTexture 0 [_ShadowMapTexture] 2D 0 "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex; uniform highp mat4 glstate_matrix_mvp; uniform highp mat4 _World2Shadow;
out highp vec4 shadowCoord;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; shadowCoord = _World2Shadow * _glesVertex; }
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor; uniform highp sampler2D _ShadowMapTexture; in highp vec4 shadowCoord;
void main() { highp vec3 p = shadowCoord.xyz / shadowCoord.w; highp float stored = texture(_ShadowMapTexture, p.xy).r;
  _glesFragColor = p.z - 0.004 > stored ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(1.0); }
#endif
" } } }
    Pass { Name "CASTER" Tags { "LightMode"="ShadowCaster" } ZWrite On ZTest LEqual Cull Off Program "vp" {
        SubProgram "gles3 " { Bind "vertex" Vertex "!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex; uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
void main() { _glesFragColor = vec4(1.0); }
#endif
" } } } } })";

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
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    // The depth-texture path: the receiver compares the depths itself.
    caps.hasNativeShadowMap = false;
    caps.hasShadowCollectorPass = false;
    ASSERT_TRUE(caps.hasNativeDepthTexture) << "the device renders depth into textures";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Prepare();
        QualitySetting& level = quality->GetLevels()[(size_t)quality->GetCurrentIndex()];
        level.shadows = 1;
        level.shadowDistance = 50.0f;
        level.shadowProjection = 0;
        level.shadowCascades = 1;
        level.shadowResolution = 3;
        Corva::GameObject& lightObject = GameObjectTesting::MakeGameObject("light");
        lights.push_back(lightObject.GetInstanceID());
        GameObjectTesting::TransformOf(lightObject).SetLocalPosition(Vector3f(0, 0, -10));
        GameObjectTesting::TransformOf(lightObject).SetLocalRotation(LightTesting::AxisAngle(Vector3f(0, 1, 0), 45.0f));
        auto* light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        light->ResetToDefaults();
        light->SetType(kLightDirectional);
        lightObject.AddComponentInternal(*light);
        light->OnAfterLoad(0);
        light->GetShadows().m_Type = 1;
        light->GetShadows().m_Resolution = 3;

        Corva::Material& material = scene->MakeMaterial(scene->MakeShader(kShadowReceiverShader));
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
        for (int pass = 0; pass < 2; ++pass)
        {
            SCOPED_TRACE(pass == 0 ? "the frame whose shadow pass ran the scripts" : "the next frame");
            const Bytes pixels = Read();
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
            if (pass == 0)
                GetRenderManager().RenderOffscreenCameras();
        }
        TearDownScene();
    }
    caps = saved;
}
} // namespace
