// Scripts on the real managed runtime that destroy renderers from the camera's visibility calls
// ("OnBecameVisible", "OnWillRenderObject"), with the camera drawing on the real GL ES device: the
// frame is drawn without the destroyed renderers and without touching them, and a destroyed game
// object is asked nothing more.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"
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
                                       RegisterRenderTextureClass(), Mesh::RegisterClassCallbacks(),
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
        MeshRenderer& renderer = scene->MakeRenderer(label, Vector3f(0, 0, 0), {&material}, left ? -1.0f : 0.0f, -1.0f,
                                                     left ? 0.0f : 1.0f, 1.0f);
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
} // namespace
