#pragma once
// The fixture of the lit loops' GL tests (forward and vertex-lit) on the binary's real GL ES device:
// a camera whose loop draws in clip space (identity view) over a square back buffer, quality
// settings of its own, materials from shader texts, directional lights about +y, quad renderers
// listed with their visible nodes, and the draw calls the pass-through recorder saw. Everything made
// is destroyed before the device goes.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/DeviceShaderSupport.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

namespace LitLoopTesting
{
struct LightSpec
{
    ColorRGBAf colour;
    float intensity;
    // About +y; the light shines along the rotated -z, so the facing of a +z normal is -cos(angle).
    float yawDegrees;
    int renderMode = kLightRenderAuto;
};

inline double Facing(const LightSpec& light)
{
    return std::max(0.0, -std::cos(light.yawDegrees * 3.14159265358979323846 / 180.0));
}

// The red, green and blue of a pixel each within the tolerance of the expected value.
template <class Channels>
void ExpectNear(const std::vector<int>& got, const Channels& expected, int tolerance, const std::string& what)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], expected[c], tolerance) << what << ", channel " << c;
}

class LitLoopGLTest : public GfxDeviceGLTest
{
protected:
    explicit LitLoopGLTest(int size) : size(size)
    {
        width = size;
        height = size;
    }

    // `registerMore` registers a test's own classes before the engine starts (once per binary).
    void PrepareLoop(void (*registerMore)() = nullptr)
    {
        static const bool registered = [registerMore] {
            RegisterRenderTextureClass();
            RegisterCameraClass();
            RegisterLightClass();
            RegisterRenderSettingsClass();
            if (registerMore != nullptr)
                registerMore();
            RegisterTextureClasses();
            RegisterMaterialClass();
            RegisterShaderClasses();
            MeshRendererTesting::EnsureEngineInitialized();
            ShaderTesting::EnsureShaderClassesRegistered();
            Light::InitializeClass();
            return true;
        }();
        (void)registered;
        SetGfxDevice(device);
        BeginFrame();
        CreateRenderManager();
        Corva::GameObject& cameraObject = GameObjectTesting::MakeGameObject("camera", false);
        objects.push_back(&cameraObject);
        camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        camera->ResetToDefaults();
        cameraObject.AddComponentInternal(*camera);
        loop = &camera->GetRenderLoop();
        loop->worldToCamera.SetIdentity();
        loop->cameraRect = Rectf(0, 0, (float)size, (float)size);
        quality = static_cast<QualitySettings*>(
            Object::Produce(QualitySettings::ClassID, 0, kMemManager, kCreateAndRegister));
        quality->ResetToDefaults();
        SetGlobalManager(kQualitySettingsSlot, quality);
        nodes.reserve(16);
    }
    void TearDown() override
    {
        if (camera != nullptr)
        {
            SetGlobalManager(kQualitySettingsSlot, nullptr);
            SetGlobalManager(kRenderSettingsSlot, nullptr);
            SetGlobalManager(kLightmapSettingsSlot, nullptr);
            DestroySingleObject(quality);
            for (Corva::GameObject* gameObject : objects)
                GameObjectTesting::DestroyHierarchy(*gameObject);
            for (Object* object : assets)
                DestroySingleObject(object);
            DestroyRenderManager();
        }
        GfxDeviceGLTest::TearDown();
    }

    QualitySetting& QualityLevel() { return quality->GetLevels()[quality->GetCurrentIndex()]; }

    Corva::Material& MakeMaterial(const std::string& text) { return ShaderTesting::MakeDeviceMaterial(text, assets); }

    Light& MakeLight(const LightSpec& spec, int type = kLightDirectional)
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("light");
        objects.push_back(&gameObject);
        const double half = spec.yawDegrees * 3.14159265358979323846 / 360.0;
        GameObjectTesting::TransformOf(gameObject).SetLocalRotation(
            Quaternionf(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
        auto* light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        light->ResetToDefaults();
        light->SetType(type);
        light->SetColor(spec.colour);
        light->SetIntensity(spec.intensity);
        light->SetRenderMode(spec.renderMode);
        gameObject.AddComponentInternal(*light);
        light->OnAfterLoad(0);
        return *light;
    }

    // The first light is the camera's main light; all are directional.
    void SetDirectionalLights(const std::vector<LightSpec>& specs)
    {
        lights.lights.clear();
        for (const LightSpec& spec : specs)
        {
            Light& light = MakeLight(spec);
            lights.lights.push_back(ActiveLight());
            SetupDirectionalActiveLight(light, lights.lights.back());
        }
        lights.hasMainLight = !specs.empty();
        lights.numDirLights = (int32_t)specs.size();
    }

    // A quad renderer from (x0, y0) to (x1, y1) in clip space (identity view and projection) with the
    // material, its node listed; the caller completes the entry it returns.
    RenderObjectData& AddQuad(Corva::Material& material, float x0, float y0, float x1, float y1, bool withNormals)
    {
        Mesh& mesh = MeshRendererTesting::NewMesh("quad");
        assets.push_back(&mesh);
        MeshRendererTesting::AppendQuad(mesh, x0, y0, x1, y1, ColorRGBA32(255, 255, 255, 255));
        if (withNormals)
        {
            const std::vector<Vector3f> normals(mesh.GetVertexCount(), Vector3f(0, 0, 1));
            mesh.SetNormals(normals.data(), (UInt32)normals.size());
        }
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("quad");
        objects.push_back(&gameObject);
        MeshRendererTesting::AddFilter(gameObject, &mesh);
        MeshRenderer& renderer = MeshRendererTesting::AddRenderer(gameObject);
        nodes.push_back(RenderLoopTesting::TestScene::NodeOf(renderer));
        RenderObjectData data;
        data.material = &material;
        data.shader = material.GetShader();
        data.queue = (int16_t)data.shader->GetRuntimeShader()->GetRenderQueue();
        data.visibleNode = &nodes.back();
        list.push_back(data);
        return list.back();
    }

    // The engine's default diffuse material, with the built-in textures made and the white one on the
    // device; it joins the test's assets. A fatal failure when any of it is missing.
    void TakeDefaultDiffuse(Corva::Material*& diffuse)
    {
        InitBuiltinTextures();
        ASSERT_NE(GetWhiteTexture(), nullptr);
        GetWhiteTexture()->UploadToGfxDevice();
        diffuse = Corva::Material::GetDefaultDiffuseMaterial();
        ASSERT_NE(diffuse, nullptr);
        assets.push_back(diffuse);
        ASSERT_STREQ(diffuse->GetShader()->GetName(), "Diffuse");
    }

    void StartScene(const float colour[4])
    {
        BeginFrame();
        ResetSceneState(*device, size, size);
        device->Clear(kGfxClearAll, colour, 1.0f, 0);
        recorder->ClearLog();
    }

    int DrawCalls() const
    {
        return recorder->CountStartingWith("glDrawElements") + recorder->CountStartingWith("glDrawArrays");
    }

    const int size;
    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
    QualitySettings* quality = nullptr;
    ActiveLights lights;
    // Reserved up front: the list points at its nodes.
    std::vector<VisibleNode> nodes;
    RenderObjectDataContainer list{kMemDynamicArray};
    std::vector<Corva::GameObject*> objects;
    std::vector<Object*> assets;
};
} // namespace LitLoopTesting
