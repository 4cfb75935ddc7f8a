// The deferred loop on the binary's real GL ES device with quad mesh renderers, pixels read back:
// the stencil lighting classes of the base pass seen through probe passes that colour only the
// pixels holding one value, the base pass's normals and the built-in values it reads, the final
// pass reading the light buffer left with no light, the per-device depth texture, objects without
// a deferred subshader handed to the forward loop; and the light buffer each kind of light leaves,
// with the camera outside and inside its volume, with hard and soft shadows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Culling/SceneNode.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Lighting/ShadowCullData.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/RenderLoops/DeferredLightVolumes.h"
#include "Runtime/Camera/RenderLoops/DeferredLights.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/LightAttenuation.h"
#include "Runtime/Camera/RenderLoops/PrepassStencil.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumacrest/GrabTextures.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

using RenderLoopTesting::MakeTarget;
using RenderLoopTesting::ReadPixels;
using RenderLoopTesting::TestScene;

namespace
{
using Bytes = std::vector<uint8_t>;
constexpr int kSize = 32;
const float kBlack[4] = {0, 0, 0, 1};

// 255 exp2(-light): what the LDR light buffer holds after one light (it starts at white).
double BufferValue(double light)
{
    return 255.0 * std::exp2(-light);
}

// One GLSL pass for both dialects: `state` render state, `colour` the fragment colour over the
// uniforms and the varying vec2 uv, and highp vec3 world, the vertex's world position.
// `vertexExtra` runs at the end of the vertex shader.
std::string PassText(const std::string& state, const char* uniforms, const char* colour, const char* textures = "",
                     const char* vertexExtra = "")
{
    const std::string vertexBody =
        "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\nuniform highp vec4 "
        "corva_LightShadowBias;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = "
        "_glesMultiTexCoord0.xy; world = (_Object2World * _glesVertex).xyz; " + std::string(vertexExtra) + " }\n";
    std::string text = "Pass { " + state + "\n Program \"vp\" {\n";
    text += "SubProgram \"gles \" { Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0\n" + std::string(textures) + "\"!!GLES\n#ifdef VERTEX\n"
            "attribute highp vec4 _glesVertex;\nattribute highp vec4 _glesMultiTexCoord0;\nvarying highp vec2 uv;\n"
            "varying highp vec3 world;\n" +
            vertexBody + "#endif\n#ifdef FRAGMENT\nprecision highp float;\nvarying highp vec2 uv;\nvarying highp vec3 world;\n" +
            uniforms + "\nvoid main() { gl_FragColor = " + colour + "; }\n#endif\n\"\n}\n";
    text += "SubProgram \"gles3 \" { Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0\n" + std::string(textures) + "\"!!GLES3#version 300 es\n"
            "#define texture2D texture\n#ifdef VERTEX\nin highp vec4 _glesVertex;\nin highp vec4 "
            "_glesMultiTexCoord0;\nout highp vec2 uv;\nout highp vec3 world;\n" +
            vertexBody + "#endif\n#ifdef FRAGMENT\nprecision highp float;\nin highp vec2 uv;\nin highp vec3 world;\n" +
            uniforms + "\nout lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = " + colour + "; }\n#endif\n\"\n}\n";
    return text + "} }\n";
}

// The base pass writes the world-space normal of the quad's face towards -z (the camera side) as
// n * 0.5 + 0.5; the final pass shows the light buffer at the pixel. The shadow caster pass writes
// depth pushed away from the light by the light's bias, as the shadow code hands it to casters
// (in clip-space z per unit w); for a point light's cube map (`distanceCaster`) it writes instead,
// as colour, the distance to the light in units of the range, unbiased.
std::string DeferredShader(const std::string& name, bool distanceCaster = false)
{
    return "Shader \"" + name + "\" { SubShader {\n" +
           (distanceCaster
                ? PassText("Tags { \"LightMode\" = \"ShadowCaster\" } ZWrite On ZTest LEqual Cull Off",
                           "uniform highp vec4 _LightPositionRange;",
                           "vec4(vec3(length(world - _LightPositionRange.xyz) * _LightPositionRange.w), 1.0)")
                : PassText("Tags { \"LightMode\" = \"ShadowCaster\" } ZWrite On ZTest LEqual Cull Off", "",
                           "vec4(1.0, 1.0, 1.0, 1.0)", "", "gl_Position.z += corva_LightShadowBias.x * gl_Position.w;")) +
           PassText("Tags { \"LightMode\" = \"PrePassBase\" } Cull Off",
                    "uniform highp mat4 _Object2World;",
                    "vec4(normalize((_Object2World * vec4(0.0, 0.0, -1.0, 0.0)).xyz) * 0.5 + 0.5, 0.0)") +
           PassText("Tags { \"LightMode\" = \"PrePassFinal\" } Cull Off",
                    "uniform highp vec4 _ScreenParams;\nuniform lowp sampler2D _LightBuffer;",
                    "texture2D(_LightBuffer, gl_FragCoord.xy / _ScreenParams.xy)", "SetTexture 0 [_LightBuffer] 2D 0\n") +
           "} }";
}

std::string ForwardShader(const std::string& name)
{
    return "Shader \"" + name + "\" { SubShader {\n" +
           PassText("Tags { \"LightMode\" = \"ForwardBase\" } Cull Off", "", "vec4(0.0, 0.0, 1.0, 1.0)") + "} }";
}

std::string ProbeShader(int value)
{
    return "Shader \"Test/Probe" + std::to_string(value) + "\" { SubShader {\n" +
           PassText("ZTest Always ZWrite Off Cull Off Stencil { Ref " + std::to_string(value) + " Comp Equal }", "",
                    "vec4(1.0, 1.0, 1.0, 1.0)") +
           "} }";
}

std::string DepthShowShader()
{
    return "Shader \"Test/ShowDepth\" { SubShader {\n" +
           PassText("ZTest Always ZWrite Off Cull Off", "uniform highp sampler2D _CameraDepthTexture;",
                    "vec4(texture2D(_CameraDepthTexture, uv).rrr, 1.0)", "SetTexture 0 [_CameraDepthTexture] 2D 0\n") +
           "} }";
}

class PrepassLoopGL : public GfxDeviceGLTest
{
protected:
    void Prepare(bool orthographic = true)
    {
        static const bool lightsRegistered = [] {
            RegisterLightClass();
            RegisterRenderSettingsClass();
            return true;
        }();
        (void)lightsRegistered;
        scene = std::make_unique<TestScene>();
        Object::InitializeAllClasses();
        if (GetLightManager() == nullptr)
            Light::InitializeClass();
        SetGfxDevice(device);
        // What the device's creation hook makes in the player: the white, black and attenuation
        // textures the passes bind.
        InitBuiltinTextures();
        // They are made once per process: each test's new context gets their pixels again.
        for (Texture2D* texture : {GetWhiteTexture(), GetBlackTexture(), GetAttenuationTexture()})
            if (texture != nullptr)
                texture->UploadToGfxDevice();
        BeginFrame();
        // The pool sizes its viewport-sized textures from the current camera through the render
        // manager's services.
        InstallRenderManager();
        CreateRenderManager();
        CreateRenderBufferManager();
        // llvmpipe's ES devices do not report the deferred path: it is set here.
        GetGraphicsCaps().deferredLightingSupported = true;
        target = MakeTarget(kSize);
        camera = &scene->MakeCamera("camera", Vector3f(0, 0, -10));
        camera->SetOrthographic(orthographic);
        camera->SetOrthographicSize(1.0f);
        camera->SetFov(60.0f);
        camera->SetNear(1.0f);
        camera->SetFar(21.0f);
        camera->SetTargetTexture(target);
        GetRenderManager().RenderOffscreenCameras();
        ASSERT_EQ(camera, GetRenderManager().GetCurrentCameraObject());
        camera->SetCurrentTargetTexture(target);
    }
    void TearDown() override
    {
        ReleaseScene();
        GfxDeviceGLTest::TearDown();
    }
    // What Prepare made, gone while its device is still there.
    void ReleaseScene()
    {
        if (device != nullptr && scene != nullptr)
        {
            RenderLoop::ReleaseTemporaries(camera->GetRenderLoop());
            RenderTexture::SetActive(nullptr);
            // The light-volume meshes: they are made again when they no longer resolve.
            std::vector<Object*> meshes;
            FindAllDerivedObjects(Mesh::ClassID, &meshes, 0);
            for (Object* object : meshes)
                for (int kind = 0; kind < kLightVolumeCount; ++kind)
                    if (std::string(object->GetName()) == LightVolumeResourceName((LightVolumeKind)kind))
                    {
                        DestroySingleObject(object);
                        break;
                    }
            Lumacrest::ReleaseGrabTextures();
            if (quality != nullptr)
            {
                SetGlobalManager(kQualitySettingsSlot, nullptr);
                DestroySingleObject(quality);
                quality = nullptr;
            }
            if (settings != nullptr)
            {
                SetGlobalManager(kRenderSettingsSlot, nullptr);
                DestroySingleObject(settings);
            }
            scene->Clear();
            DestroySingleObject(target);
            target = nullptr;
            DeleteRenderBufferManager();
            DestroyRenderManager();
        }
        scene.reset();
    }
    void StartTarget(uint32_t clearFlags)
    {
        RenderTexture::SetActive(target);
        ResetSceneState(*device, kSize, kSize);
        device->Clear(clearFlags, kBlack, 1.0f, 0);
        device->SetProjectionMatrix(camera->GetProjectionMatrix());
        device->SetViewMatrix(camera->GetWorldToCameraMatrix().m_Data);
    }
    Bytes Read(RenderTexture* texture)
    {
        Bytes pixels;
        EXPECT_TRUE(ReadPixels(*device, texture, pixels));
        return pixels;
    }
    static std::vector<int> At(const Bytes& pixels, int width, int x, int y) { return RenderLoopTesting::PixelAt(pixels, width, x, y); }
    // Draws the quad covering the target with the material.
    void FullScreen(Corva::Material& material)
    {
        MeshRenderer& quad = scene->MakeRenderer("full", Vector3f(0, 0, 0), {&material}, -1, -1, 1, 1);
        CullResults results;
        TestScene::FillNodes(results, {&quad});
        VisibleNode& node = results.nodes[0];
        const ShaderChannelBindings* channels = material.SetPassWithShader(material.GetShader(), 0, 0);
        ASSERT_NE(channels, nullptr);
        SetupObjectMatrix(node.worldMatrix, node.transformType);
        quad.Render(0, *channels);
    }
    void Dispatch(const std::vector<MeshRenderer*>& renderers, float shadowDistance, const ActiveLights* lights = nullptr)
    {
        CullResults results;
        TestScene::FillNodes(results, renderers);
        results.shadowCullData.shadowDistance = shadowDistance;
        if (lights != nullptr)
            results.activeLights = *lights;
        StartTarget(kGfxClearAll);
        camera->SetupShaderParams();
        RenderLoop::Dispatch(camera->GetRenderLoop(), 2, results, true);
    }

    // A point or spot light as the cull lists it: on screen over screenRect (viewport fractions).
    static ActiveLight& AddLocalLight(ActiveLights& lights, Light& light, int type, const Rectf& screenRect,
                                      bool castsShadows = false)
    {
        lights.lights.push_back(ActiveLight());
        ActiveLight& active = lights.lights.back();
        active.light = &light;
        active.type = type;
        active.isVisibleOnScreen = true;
        active.castsShadows = castsShadows;
        active.cullingMask = light.GetCullingMask();
        active.screenRect = screenRect;
        type == kLightPoint ? ++lights.numPointLights : ++lights.numSpotLights;
        return active;
    }
    void CheckPointLight(int lightmappingClass, bool lightsLightmapped);
    // After a Prepare(false); they draw with the mask pre-pass.
    void CheckSpotLightPyramid();
    void CheckSpotLightStencilStates();
    void CheckSpotLightShadow();
    void CheckPointLightShadow();

    // A light on a game object of its own at the position, turned about y by yaw degrees (it shines
    // along its transform's +z: (sin yaw, 0, cos yaw)).
    Light& MakeLight(int type, const Vector3f& position, float yaw, const ColorRGBAf& colour, float intensity,
                     float range)
    {
        Corva::GameObject& holder = *scene->MakeRenderer("light holder", position, {}).GetGameObject();
        const double half = yaw * 0.5 * 3.14159265358979323846 / 180.0;
        holder.GetTransform()->SetLocalRotation(Quaternionf(0.0f, (float)std::sin(half), 0.0f, (float)std::cos(half)));
        auto* light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        light->ResetToDefaults();
        light->SetType(type);
        light->SetColor(colour);
        light->SetIntensity(intensity);
        light->SetRange(range);
        holder.AddComponentInternal(*light);
        light->OnAfterLoad(0);
        return *light;
    }

    // A quality level with shadows within 50 units (hard only at 1, soft too at 2), one cascade.
    void EnableShadows(int shadows = 1)
    {
        if (quality == nullptr)
        {
            quality = static_cast<QualitySettings*>(
                Object::Produce(QualitySettings::ClassID, 0, kMemManager, kCreateAndRegister));
            quality->ResetToDefaults();
            SetGlobalManager(kQualitySettingsSlot, quality);
        }
        QualitySetting& level = quality->GetLevels()[quality->GetCurrentIndex()];
        level.shadows = shadows;
        level.shadowDistance = 50.0f;
        level.shadowProjection = 0;
        level.shadowCascades = 1;
        level.shadowResolution = 3;
    }

    // Dispatch with the camera's shadow cull as the camera's own cull makes it: the renderers are
    // the scene's nodes the casters are culled from.
    void DispatchWithShadowCull(const std::vector<MeshRenderer*>& renderers, const ActiveLights& lights)
    {
        resultsHolder = std::make_unique<CullResults>();
        CullResults& results = *resultsHolder;
        TestScene::FillNodes(results, renderers);
        results.activeLights = lights;
        ShadowCullCameraInput& input = results.shadowCamera;
        input.camera = camera;
        input.pixelViewport = Rectf(0, 0, (float)kSize, (float)kSize);
        input.nearClip = camera->GetNear();
        input.farClip = camera->GetFar();
        input.fieldOfView = camera->GetFov();
        input.position = camera->GetPosition();
        input.forward = Vector3f(0, 0, 1);
        input.cameraToWorld = camera->GetCameraToWorldMatrix();
        input.worldToCamera = camera->GetWorldToCameraMatrix();
        input.projection = camera->GetProjectionMatrix();
        input.worldToClip = camera->GetWorldToClipMatrix();
        parameters = SceneCullingParameters();
        parameters.worldToClipMatrix = input.worldToClip;
        ExtractFrustumPlanes(input.worldToClip, parameters.cullingPlanes);
        parameters.planeCount = 6;
        parameters.cullingMask = ~0u;
        parameters.cameraPosition = input.position;
        sceneNodes.clear();
        sceneBounds.clear();
        for (MeshRenderer* renderer : renderers)
        {
            SceneNode node;
            node.renderer = renderer;
            sceneNodes.push_back(node);
            AABB box;
            renderer->GetWorldAABB(box);
            sceneBounds.push_back(box);
        }
        parameters.nodeLists[kDynamicSceneNodes].nodes = sceneNodes.data();
        parameters.nodeLists[kDynamicSceneNodes].bounds = sceneBounds.data();
        parameters.nodeLists[kDynamicSceneNodes].count = (int)sceneNodes.size();
        SetupShadowCullData(input, input.position, ShadowReplacementShader{}, &parameters, results.shadowCullData);
        StartTarget(kGfxClearAll);
        camera->SetupShaderParams();
        RenderLoop::Dispatch(camera->GetRenderLoop(), 2, results, true);
    }

    // The light buffer the lights drew into: the last viewport-sized colour texture the loop registered
    // before the final pass's buffer went in (the normals texture is the first).
    RenderTexture* FindLightBuffer()
    {
        RenderLoop& loop = camera->GetRenderLoop();
        RenderTexture* buffer = nullptr;
        for (int i = 1; i < loop.temporaryCount; ++i)
            if (loop.temporaries[i]->GetWidth() == kSize && loop.temporaries[i]->GetColorFormat() == 0)
                buffer = loop.temporaries[i];
        return buffer;
    }

    // Where the view ray through pixel (px, py) meets the plane at distance d before the camera
    // (perspective, 60 degrees, square view): x and y of the point.
    static void PixelAt(int px, int py, double distance, double& x, double& y)
    {
        const double tangent = std::tan(30.0 * 3.14159265358979323846 / 180.0);
        x = (2.0 * (px + 0.5) / kSize - 1.0) * tangent * distance;
        y = (2.0 * (py + 0.5) / kSize - 1.0) * tangent * distance;
    }

    std::unique_ptr<TestScene> scene;
    QualitySettings* quality = nullptr;
    RenderSettings* settings = nullptr;
    // Kept beyond the dispatch: the loop refers to it.
    std::unique_ptr<CullResults> resultsHolder;
    SceneCullingParameters parameters;
    std::vector<SceneNode> sceneNodes;
    std::vector<AABB> sceneBounds;
    RenderTexture* target = nullptr;
    Camera* camera = nullptr;
};

struct Quadrant
{
    const char* what;
    float x, y;
    // Distance in front of the camera (it sits at z = -10).
    float distance;
    int lightmapIndex;
    int expectedStencil;
};
} // namespace

// A point light over a plane whose left half is lightmapped (stencil 0x80) and right half dynamic
// (0xC0), drawn with the light's lightmapping class; each case on a device of its own.
void PrepassLoopGL::CheckPointLight(int lightmappingClass, bool lightsLightmapped)
{
    Prepare(false);
    Corva::Material& deferred = scene->MakeMaterial(scene->MakeShader(DeferredShader("Test/Deferred")));
    // A plane at z = 0 filling the view of the camera 10 units before it (half height 10 tan 30):
    // its left half lightmapped (stencil 0x80), its right half dynamic (0xC0).
    MeshRenderer& left = scene->MakeRenderer("left", Vector3f(0, 0, 0), {&deferred}, -8, -8, 0, 8);
    left.SetLightmapIndex(0);
    MeshRenderer& right = scene->MakeRenderer("right", Vector3f(0, 0, 0), {&deferred}, 0, -8, 8, 8);

    // A point light 1 unit before the plane's centre, range 3: it reaches the plane within
    // sqrt(3^2 - 1) of the centre.
    const ColorRGBAf colour(0.5f, 0.25f, 1.0f, 1.0f);
    const float intensity = 1.5f, range = 3.0f;
    const Vector3f lightPosition(0, 0, -1);
    Corva::GameObject& lightObject = *scene->MakeRenderer("light holder", lightPosition, {}).GetGameObject();
    auto* light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    light->ResetToDefaults();
    light->SetType(kLightPoint);
    light->SetColor(colour);
    light->SetIntensity(intensity);
    light->SetRange(range);
    lightObject.AddComponentInternal(*light);
    light->OnAfterLoad(0);
    ActiveLights lights;
    // The light's screen rectangle, as the cull gives it: 30% of the screen height.
    ActiveLight& active = AddLocalLight(lights, *light, kLightPoint, Rectf(0.35f, 0.35f, 0.3f, 0.3f));
    EXPECT_STREQ(LightVolumeChoiceName(active), "icosphere.fbx");
    {
        ActiveLight small = active;
        small.screenRect = Rectf(0.4f, 0.4f, 0.2f, 0.2f);
        EXPECT_STREQ(LightVolumeChoiceName(small), "icosahedron.fbx");
    }

    const double halfExtent = 10.0 * std::tan(30.0 * 3.14159265358979323846 / 180.0);
    {
        lights.lights[0].lightmappingForRender = lightmappingClass;
        Dispatch({&left, &right}, 100.0f, &lights);
        RenderLoop& loop = camera->GetRenderLoop();
        RenderTexture* buffer = nullptr;
        for (int i = 0; i < loop.temporaryCount; ++i)
            if (loop.temporaries[i]->GetWidth() == kSize && loop.temporaries[i] != loop.temporaries[0] &&
                loop.temporaries[i]->GetColorFormat() == 0)
                buffer = loop.temporaries[i];
        ASSERT_NE(buffer, nullptr) << "the light made a light buffer of the viewport's size";
        const Bytes pixels = Read(buffer);
        RenderLoop::ReleaseTemporaries(loop);

        // At pixel centre (px, py) the plane point is (x, y, 0), x = (2 (px + 0.5) / size - 1) 10 tan 30.
        // The LDR buffer holds 255 exp2(-light), light = 2 intensity colour max(0, N.L) atten with
        // N = (0, 0, -1) and atten the ramp at |light - p|^2 / range^2; untouched pixels stay 255.
        int lit = 0, beyond = 0, unlitClass = 0;
        for (int py = 1; py < kSize; py += 3)
            for (int px = 1; px < kSize; px += 3)
            {
                const double x = (2.0 * (px + 0.5) / kSize - 1.0) * halfExtent;
                const double y = (2.0 * (py + 0.5) / kSize - 1.0) * halfExtent;
                const double toLight[3] = {lightPosition.x - x, lightPosition.y - y, lightPosition.z};
                const double distanceSq = toLight[0] * toLight[0] + toLight[1] * toLight[1] + toLight[2] * toLight[2];
                const double ratio = distanceSq / (range * range);
                const std::vector<int> got = At(pixels, kSize, px, py);
                const bool lightmappedPixel = x < 0.0;
                if (ratio > 1.0 || (lightmappedPixel && !lightsLightmapped))
                {
                    ratio > 1.0 ? ++beyond : ++unlitClass;
                    EXPECT_EQ(got, (std::vector<int>{255, 255, 255, 255})) << "untouched at " << px << ", " << py;
                    continue;
                }
                // Near the range the 8-bit ramp texels fall off steeply; compare where the falloff is gentle.
                if (ratio > 0.6)
                    continue;
                ++lit;
                const double facing = -toLight[2] / std::sqrt(distanceSq);
                const double atten = LightAttenuation((float)ratio);
                const double channel[3] = {colour.r, colour.g, colour.b};
                for (int k = 0; k < 3; ++k)
                {
                    const double light = 2.0 * intensity * channel[k] * std::fmax(0.0, facing) * atten;
                    EXPECT_NEAR(got[k], 255.0 * std::exp2(-light), 4.0)
                        << "channel " << k << " at " << px << ", " << py << " (distance^2 / range^2 " << ratio << ")";
                }
            }
        EXPECT_GT(lit, 2);
        EXPECT_GT(beyond, 20);
        if (!lightsLightmapped)
        {
            EXPECT_GT(unlitClass, 2);
        }
    }
}

// Realtime lights, after their mask pre-pass, light the drawn pixels inside their volumes only: a
// point light within its range, a spot light within its pyramid; and the spot light's stencil
// states as recorded.
TEST_F(PrepassLoopGL, APointLightLightsInsideItsRangeOnly)
{
    CORVA_DEVICE_TEST_READY();
    CheckPointLight(0, true);
}

TEST_F(PrepassLoopGL, ASpotLightLightsInsideItsPyramidOnly)
{
    CORVA_DEVICE_TEST_READY();
    Prepare(false);
    CheckSpotLightPyramid();
}

TEST_F(PrepassLoopGL, ASpotLightsStencilStatesAreAsRecorded)
{
    CORVA_DEVICE_TEST_READY();
    Prepare(false);
    CheckSpotLightStencilStates();
}

TEST_F(PrepassLoopGL, ASpotLightsShadowFallsInsideItsPyramid)
{
    CORVA_DEVICE_TEST_READY();
    Prepare(false);
    CheckSpotLightShadow();
}

TEST_F(PrepassLoopGL, APointLightsShadowFallsWhereTheCasterProjectsFromItsPoint)
{
    CORVA_DEVICE_TEST_READY();
    Prepare(false);
    CheckPointLightShadow();
}

// The loop's own materials (and the default material of the mask pre-pass) live for the process, the
// devices do not: the same light reads the same on the device made after the first went.
TEST_F(PrepassLoopGL, TheLoopsMaterialsLightOnTheDeviceMadeAfterTheFirstWent)
{
    CORVA_DEVICE_TEST_READY();
    {
        SCOPED_TRACE("first device");
        CheckPointLight(0, true);
    }
    ReleaseScene();
    ASSERT_TRUE(RemakeDeviceInNewContext()) << "no new GL ES context";
    {
        SCOPED_TRACE("second device");
        CheckPointLight(0, true);
    }
}

// Outside dual lightmaps a light of lightmapping class 1 draws once, for dynamic pixels only
// (reference 0xC0 under read mask 0xC0).
TEST_F(PrepassLoopGL, LightmappedClassLightSkipsLightmappedPixels)
{
    CORVA_DEVICE_TEST_READY();
    CheckPointLight(1, false);
}

TEST(PrepassStencil, LayerTableAndValues)
{
    LightLayerStencilTable table;
    // Layers 2, 5, 9, 12 and 30 are excluded by some light: the first four get bits 3, 2, 1, 0.
    BuildLightLayerStencilTable(table, (1u << 2) | (1u << 5) | (1u << 9) | (1u << 12) | (1u << 30));
    EXPECT_EQ(table.count, 5);
    const int expectedBits[32] = {-1, -1, 3, -1, -1, 2, -1, -1, -1, 1, -1, -1, 0, -1, -1, -1,
                                  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_EQ(table.stencilBits[layer], expectedBits[layer]) << "layer " << layer;
    struct Case
    {
        const char* what;
        bool lightmapped, probeLit, beyond;
        int layer;
        uint32_t value;
    };
    const Case cases[] = {
        {"lightmapped", true, false, false, 0, 0x80},
        {"lightmapped beyond the shadow distance", true, false, true, 0, 0xA0},
        {"probe-lit", false, true, false, 0, 0x80},
        {"dynamic", false, false, false, 0, 0xC0},
        {"dynamic on the first excluded layer", false, false, false, 2, 0xC8},
        {"dynamic beyond, on the fourth excluded layer", false, false, true, 12, 0xE1},
        {"on the fifth excluded layer: no slot", false, false, false, 30, 0xC0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrepassStencilValue(c.lightmapped, c.probeLit, c.beyond, c.layer, table), c.value) << c.what;
    // A light seeing layers 2 and 12 only must skip the pixels of layers 5 and 9.
    EXPECT_EQ(table.ExcludedBits((1u << 2) | (1u << 12)), (1u << 2) | (1u << 1));
}


TEST_F(PrepassLoopGL, BaseAndFinalPassesWithNoLight)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Corva::Material& deferred = scene->MakeMaterial(scene->MakeShader(DeferredShader("Test/Deferred")));
    Corva::Material& forward = scene->MakeMaterial(scene->MakeShader(ForwardShader("Test/ForwardOnly")));
    // Shadow distance 15: the quad 20 in front is entirely beyond it (a flat quad has no depth extent).
    const Quadrant quadrants[] = {
        {"lightmapped", -0.5f, -0.5f, 10.0f, 0, 0x80},
        {"lightmapped beyond the shadow distance", 0.5f, -0.5f, 20.0f, 0, 0xA0},
        {"dynamic", -0.5f, 0.5f, 10.0f, 255, 0xC0},
    };
    std::vector<MeshRenderer*> renderers;
    for (const Quadrant& q : quadrants)
    {
        MeshRenderer& r = scene->MakeRenderer(q.what, Vector3f(q.x, q.y, q.distance - 10.0f), {&deferred}, -0.5f,
                                              -0.5f, 0.5f, 0.5f);
        r.SetLightmapIndex(q.lightmapIndex);
        renderers.push_back(&r);
    }
    MeshRenderer& forwardOnly =
        scene->MakeRenderer("forward only", Vector3f(0.5f, 0.5f, 0), {&forward}, -0.5f, -0.5f, 0.5f, 0.5f);
    renderers.push_back(&forwardOnly);
    Dispatch(renderers, 15.0f);

    RenderLoop& loop = camera->GetRenderLoop();
    // The normals texture is the first the loop registered: the camera-facing quads' world normal
    // (0, 0, -1) as (0.5, 0.5, 0) * 255, the forward object's quadrant as cleared.
    ASSERT_GE(loop.temporaryCount, 2);
    RenderTexture* normals = loop.temporaries[0];
    ASSERT_EQ(normals->GetWidth(), kSize);
    const Bytes normalPixels = Read(normals);
    for (const Quadrant& q : quadrants)
    {
        const int x = q.x < 0 ? kSize / 4 : 3 * kSize / 4, y = q.y < 0 ? kSize / 4 : 3 * kSize / 4;
        const std::vector<int> got = At(normalPixels, kSize, x, y);
        EXPECT_NEAR(got[0], 128, 1) << q.what;
        EXPECT_NEAR(got[1], 128, 1) << q.what;
        EXPECT_EQ(got[2], 0) << q.what;
    }
    EXPECT_EQ(At(normalPixels, kSize, 3 * kSize / 4, 3 * kSize / 4), (std::vector<int>{0, 0, 0, 0}))
        << "the forward object is not in the base pass";

    // With no light the light buffer is a 16 by 16 texture cleared to white: the final pass shows
    // white; the forward object drew after it with its own colour.
    bool sawLightBuffer = false;
    for (int i = 0; i < loop.temporaryCount; ++i)
        if (loop.temporaries[i]->GetWidth() == 16 && loop.temporaries[i]->GetHeight() == 16)
        {
            sawLightBuffer = true;
            EXPECT_EQ(At(Read(loop.temporaries[i]), 16, 8, 8), (std::vector<int>{255, 255, 255, 255}));
        }
    EXPECT_TRUE(sawLightBuffer);
    const Bytes final = Read(target);
    for (const Quadrant& q : quadrants)
    {
        const int x = q.x < 0 ? kSize / 4 : 3 * kSize / 4, y = q.y < 0 ? kSize / 4 : 3 * kSize / 4;
        EXPECT_EQ(At(final, kSize, x, y), (std::vector<int>{255, 255, 255, 255})) << q.what;
    }
    EXPECT_EQ(At(final, kSize, 3 * kSize / 4, 3 * kSize / 4), (std::vector<int>{0, 0, 255, 255}))
        << "the object without a deferred subshader is drawn by the forward loop";

    // Probe passes: each colours only the pixels whose stencil equals its value.
    for (const Quadrant& q : quadrants)
    {
        SCOPED_TRACE(q.what);
        Corva::Material& probe = scene->MakeMaterial(scene->MakeShader(ProbeShader(q.expectedStencil)));
        RenderTexture::SetActive(target);
        device->Clear(kGfxClearColor, kBlack, 1.0f, 0);
        device->SetProjectionMatrix(camera->GetProjectionMatrix());
        device->SetViewMatrix(camera->GetWorldToCameraMatrix().m_Data);
        FullScreen(probe);
        const Bytes pixels = Read(target);
        for (const Quadrant& other : quadrants)
        {
            const int x = other.x < 0 ? kSize / 4 : 3 * kSize / 4, y = other.y < 0 ? kSize / 4 : 3 * kSize / 4;
            const int expected = &other == &q ? 255 : 0;
            EXPECT_EQ(At(pixels, kSize, x, y)[0], expected) << "probe " << q.expectedStencil << " at " << other.what;
        }
        EXPECT_EQ(At(pixels, kSize, 3 * kSize / 4, 3 * kSize / 4)[0], 0) << "the forward object has stencil 0";
    }
}

TEST_F(PrepassLoopGL, DepthTextureGrowsWithDistanceOnEachDevice)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    ASSERT_TRUE(GetGraphicsCaps().hasNativeDepthTexture) << "the device samples depth textures";
    Corva::Material& deferred = scene->MakeMaterial(scene->MakeShader(DeferredShader("Test/Deferred")));
    // Four columns a quarter of the view wide, ever farther from the camera, from near the near
    // plane to near the far plane.
    const float distances[4] = {2.0f, 6.0f, 12.0f, 20.0f};
    std::vector<MeshRenderer*> columns;
    for (int k = 0; k < 4; ++k)
        columns.push_back(&scene->MakeRenderer(("column " + std::to_string(k)).c_str(),
                                               Vector3f(-0.75f + 0.5f * (float)k, 0, distances[k] - 10.0f),
                                               {&deferred}, -0.25f, -1, 0.25f, 1));
    recorder->ClearLog();
    Dispatch(columns, 100.0f);

    const int draws = recorder->CountStartingWith("glDrawElements") + recorder->CountStartingWith("glDrawArrays");
#if CORVA_TEST_GLES_API == 2
    // Base pass, the separate depth draw and the final pass: each object three times.
    EXPECT_EQ(draws, 12);
#else
    // Base and final passes only: the depth is resolved from the shared surface.
    EXPECT_EQ(draws, 8);
#endif

    // The loop's "_CameraDepthTexture" shown on the target: an orthographic depth is linear,
    // (distance - near) / (far - near).
    Corva::Material& show = scene->MakeMaterial(scene->MakeShader(DepthShowShader()));
    RenderTexture::SetActive(target);
    device->Clear(kGfxClearColor, kBlack, 1.0f, 0);
    device->SetProjectionMatrix(camera->GetProjectionMatrix());
    device->SetViewMatrix(camera->GetWorldToCameraMatrix().m_Data);
    FullScreen(show);
    const Bytes pixels = Read(target);
    int previous = -1;
    for (int k = 0; k < 4; ++k)
    {
        const double depth = (distances[k] - camera->GetNear()) / (camera->GetFar() - camera->GetNear());
        const int x = kSize / 8 + k * kSize / 4;
        for (int y : {2, kSize / 2, kSize - 3})
            EXPECT_NEAR(At(pixels, kSize, x, y)[0], depth * 255.0, 2.0) << "column " << k << " row " << y;
        const int value = At(pixels, kSize, x, kSize / 2)[0];
        EXPECT_GT(value, previous) << "column " << k << " is farther than the one before";
        previous = value;
    }
}

// The base pass's shaders read the shadow fade, its centre and the ambient colour that the loop
// publishes before it, as built-in values: three quads, each writing one of them into the normals
// texture (the fade values as v / 16 + 0.5). The quality level fits shadows in a sphere: with the
// shadow distance d = 10 under the far plane 21 and a 60-degree view, the sphere sits
// 0.4 (1 - 60 / 180) d = 2.667 ahead of the camera with radius 7.333; the fade starts 0.2 d inside
// it: fade = (1 - strength 1, far / d, 1 / (0.2 d), -(7.333 - 2) / (0.2 d)), centre = (0, 0, -7.333, 1).
TEST_F(PrepassLoopGL, BasePassReadsTheShadowFadeAndAmbientAsBuiltIns)
{
    CORVA_DEVICE_TEST_READY();
    Prepare(false);
    ASSERT_NE(GetActiveColorSpace(), kLinearColorSpace) << "the ambient colour reaches the shaders unconverted";
    EnableShadows();
    QualitySetting& level = quality->GetLevels()[quality->GetCurrentIndex()];
    level.shadowDistance = 10.0f;
    level.shadowProjection = 1;
    settings =
        static_cast<RenderSettings*>(Object::Produce(RenderSettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    ASSERT_NE(settings, nullptr);
    settings->ResetToDefaults();
    settings->SetAmbientLight(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    SetGlobalManager(kRenderSettingsSlot, settings);

    struct Case
    {
        const char* name;
        const char* colour;
        float x, y;
        double expected[4];
    };
    const double k = 0.4 * (1.0 - 60.0 / 180.0), d = 10.0, radius = (1.0 - k) * d;
    const Case cases[] = {
        {"corva_LightmapFade", "corva_LightmapFade / 16.0 + 0.5", -3, -3,
         {0.0, 21.0 / d, 1.0 / (0.2 * d), -(radius - 0.2 * d) / (0.2 * d)}},
        {"corva_ShadowFadeCenterAndType", "corva_ShadowFadeCenterAndType / 16.0 + 0.5", 3, -3,
         {0.0, 0.0, -10.0 + k * d, 1.0}},
        {"corva_Ambient", "corva_Ambient", -3, 3, {0.25, 0.5, 0.75, 1.0}},
    };
    std::vector<MeshRenderer*> renderers;
    for (const Case& c : cases)
    {
        const std::string uniform = std::string("uniform highp vec4 ") + c.name + ";";
        const std::string text = std::string("Shader \"Test/Show") + c.name + "\" { SubShader {\n" +
                                 PassText("Tags { \"LightMode\" = \"PrePassBase\" } Cull Off", uniform.c_str(), c.colour) +
                                 PassText("Tags { \"LightMode\" = \"PrePassFinal\" } Cull Off", "", "vec4(1.0)") + "} }";
        Corva::Material& material = scene->MakeMaterial(scene->MakeShader(text));
        renderers.push_back(&scene->MakeRenderer(c.name, Vector3f(c.x, c.y, 0), {&material}, -2.5f, -2.5f, 2.5f, 2.5f));
    }
    Dispatch(renderers, 10.0f);
    RenderLoop& loop = camera->GetRenderLoop();
    ASSERT_GE(loop.temporaryCount, 1);
    RenderTexture* normals = loop.temporaries[0];
    ASSERT_EQ(normals->GetWidth(), kSize);
    const Bytes pixels = Read(normals);
    for (const Case& c : cases)
    {
        const std::vector<int> got = At(pixels, kSize, c.x < 0 ? kSize / 4 : 3 * kSize / 4, c.y < 0 ? kSize / 4 : 3 * kSize / 4);
        const bool encoded = std::string(c.colour).find("16.0") != std::string::npos;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], 255.0 * (encoded ? c.expected[i] / 16.0 + 0.5 : c.expected[i]), 1.5)
                << c.name << " component " << i;
    }
}

// With the camera inside a light's volume (the volume crosses the near plane, not the far one) the
// light draws the volume's far side where it lies behind the scene: a point light 3.5 units before
// a plane that fills the view, with range 7, the camera 6.5 units from it; a 30-degree spot light
// 2 units behind the camera, shining at the plane 12 units away, range 18. Inside the sphere, and
// inside the spot's pyramid, the plane is lit by the shader's formula; beyond them the buffer stays
// white. No mask pre-pass runs.
TEST_F(PrepassLoopGL, CameraInsideALightVolumeLightsOnlyWhereTheLightReaches)
{
    CORVA_DEVICE_TEST_READY();
    Prepare(false);
    Corva::Material& deferred = scene->MakeMaterial(scene->MakeShader(DeferredShader("Test/DeferredInside")));
    MeshRenderer& plane = scene->MakeRenderer("plane", Vector3f(0, 0, 0), {&deferred}, -8, -8, 8, 8);
    struct Case
    {
        const char* what;
        int type;
        Vector3f position;
        float range, intensity, spotAngle;
        ColorRGBAf colour;
    };
    const Case cases[] = {
        {"point light", kLightPoint, Vector3f(0, 0, -3.5f), 7.0f, 1.0f, 0.0f, ColorRGBAf(1.0f, 0.5f, 0.75f, 1.0f)},
        {"spot light", kLightSpot, Vector3f(0, 0, -12.0f), 18.0f, 4.0f, 30.0f, ColorRGBAf(0.5f, 1.0f, 0.25f, 1.0f)},
    };
    const double pixel = 2.0 * 10.0 * std::tan(30.0 * 3.14159265358979323846 / 180.0) / kSize;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The camera at z = -10 lies inside the volume.
        const double cameraDistance = -10.0 - c.position.z;
        ASSERT_LT(std::fabs(cameraDistance), c.range);
        Light& light = MakeLight(c.type, c.position, 0.0f, c.colour, c.intensity, c.range);
        if (c.type == kLightSpot)
            light.SetSpotAngle(c.spotAngle);
        ActiveLights lights;
        AddLocalLight(lights, light, c.type, Rectf(0.0f, 0.0f, 1.0f, 1.0f)).intersectsNear = true;
        Dispatch({&plane}, 100.0f, &lights);
        RenderTexture* buffer = FindLightBuffer();
        ASSERT_NE(buffer, nullptr);
        const Bytes pixels = Read(buffer);
        RenderLoop::ReleaseTemporaries(camera->GetRenderLoop());

        const double halfWidth = std::tan(c.spotAngle * 0.5 * 3.14159265358979323846 / 180.0);
        const double channel[3] = {c.colour.r, c.colour.g, c.colour.b};
        int lit = 0, beyond = 0;
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px)
            {
                double x, y;
                PixelAt(px, py, 10.0, x, y);
                // In the light's space (no rotation): the plane point seen from the light.
                const double local[3] = {x - c.position.x, y - c.position.y, -c.position.z};
                const double distance = std::sqrt(local[0] * local[0] + local[1] * local[1] + local[2] * local[2]);
                // Within a pixel of the range or of the spot's pyramid either is right.
                double inside = c.range - distance;
                if (c.type == kLightSpot)
                    inside = std::fmin(inside, halfWidth * local[2] - std::fmax(std::fabs(local[0]), std::fabs(local[1])));
                if (std::fabs(inside) <= pixel)
                    continue;
                const std::vector<int> got = At(pixels, kSize, px, py);
                if (inside < 0.0)
                {
                    ++beyond;
                    EXPECT_EQ(got, (std::vector<int>{255, 255, 255, 255})) << "beyond the light at " << px << ", " << py;
                    continue;
                }
                ++lit;
                const double facing = local[2] / distance;
                const double atten = LightAttenuation((float)(distance * distance / (c.range * c.range)));
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(got[k], BufferValue(2.0 * c.intensity * channel[k] * facing * atten), 4.0)
                        << "channel " << k << " at " << px << ", " << py;
            }
        EXPECT_GT(lit, 150);
        EXPECT_GT(beyond, 40);
    }
}

TEST_F(PrepassLoopGL, DepthNormalsCombinedOverTheFacingClear)
{
    CORVA_DEVICE_TEST_READY();
    Prepare(false);
    camera->SetDepthTextureMode(2);
    Corva::Material& deferred = scene->MakeMaterial(scene->MakeShader(DeferredShader("Test/Deferred")));
    // The left half of the view: a camera-facing plane 10 in front; nothing on the right.
    MeshRenderer& plane = scene->MakeRenderer("plane", Vector3f(0, 0, 0), {&deferred}, -8, -8, 0, 8);
    Dispatch({&plane}, 100.0f);
    RenderLoop& loop = camera->GetRenderLoop();
    ASSERT_GT(loop.temporaryCount, 0);
    RenderTexture* depthNormals = loop.temporaries[loop.temporaryCount - 1];
    ASSERT_EQ(depthNormals->GetWidth(), kSize);
    const Bytes pixels = Read(depthNormals);

    // Nothing drawn: the clear, a normal facing the camera at the far plane.
    EXPECT_EQ(At(pixels, kSize, 3 * kSize / 4, kSize / 2), (std::vector<int>{128, 128, 255, 255}));
    // The plane: view normal (0, 0, 1) projects to (0.5, 0.5); its linear depth 10 / far split into a
    // high and a low byte.
    const double linear = 10.0 / camera->GetFar();
    const double high = linear - std::fmod(linear * 255.0, 1.0) / 255.0;
    const double low = std::fmod(linear * 255.0, 1.0);
    for (int y : {2, kSize / 2, kSize - 3})
    {
        const std::vector<int> got = At(pixels, kSize, kSize / 4, y);
        EXPECT_NEAR(got[0], 128, 1) << "row " << y;
        EXPECT_NEAR(got[1], 128, 1) << "row " << y;
        EXPECT_NEAR(got[2], high * 255.0, 1.0) << "row " << y;
        EXPECT_NEAR(got[3], low * 255.0, 2.0) << "row " << y;
    }
}

// A realtime spot light 4 units before a plane that fills the view, shining straight at it: its
// pyramid (the spot's square frustum) is where the buffer is lit, by the shader's formula with the
// attenuation ramp and the white cookie of a spot without one; beyond the pyramid the buffer stays
// white. The camera is outside the volume, so the mask pre-pass decides which pixels are lit.
void PrepassLoopGL::CheckSpotLightPyramid()
{
    Corva::Material& deferred = scene->MakeMaterial(scene->MakeShader(DeferredShader("Test/DeferredSpot")));
    MeshRenderer& plane = scene->MakeRenderer("plane", Vector3f(0, 0, 0), {&deferred}, -8, -8, 8, 8);
    const ColorRGBAf colour(0.5f, 1.0f, 0.25f, 1.0f);
    const float intensity = 1.0f, range = 8.0f, spotAngle = 60.0f;
    const Vector3f lightPosition(0.5f, 0.0f, -4.0f);
    Light& light = MakeLight(kLightSpot, lightPosition, 0.0f, colour, intensity, range);
    light.SetSpotAngle(spotAngle);
    ActiveLights lights;
    ActiveLight& active = AddLocalLight(lights, light, kLightSpot, Rectf(0.2f, 0.2f, 0.6f, 0.6f));
    EXPECT_STREQ(LightVolumeChoiceName(active), "pyramid.fbx");
    Dispatch({&plane}, 100.0f, &lights);
    RenderTexture* buffer = FindLightBuffer();
    ASSERT_NE(buffer, nullptr);
    const Bytes pixels = Read(buffer);

    // In the light's space (no rotation) a plane point is (x - 0.5, y, 4): inside the pyramid where
    // both |x - 0.5| and |y| are below 4 tan(30 degrees).
    const double halfWidth = 4.0 * std::tan(spotAngle * 0.5 * 3.14159265358979323846 / 180.0);
    const double pixel = 2.0 * 10.0 * std::tan(30.0 * 3.14159265358979323846 / 180.0) / kSize;
    int lit = 0, outside = 0;
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px)
        {
            double x, y;
            PixelAt(px, py, 10.0, x, y);
            const double local[3] = {x - lightPosition.x, y - lightPosition.y, -lightPosition.z};
            const double inside = halfWidth - std::fmax(std::fabs(local[0]), std::fabs(local[1]));
            if (std::fabs(inside) <= pixel)
                continue;
            const std::vector<int> got = At(pixels, kSize, px, py);
            if (inside < 0.0)
            {
                ++outside;
                EXPECT_EQ(got, (std::vector<int>{255, 255, 255, 255})) << "outside the pyramid at " << px << ", " << py;
                continue;
            }
            ++lit;
            const double distanceSq = local[0] * local[0] + local[1] * local[1] + local[2] * local[2];
            const double facing = local[2] / std::sqrt(distanceSq);
            const double atten = LightAttenuation((float)(distanceSq / (range * range)));
            const double channel[3] = {colour.r, colour.g, colour.b};
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[k], BufferValue(2.0 * intensity * channel[k] * facing * atten), 4.0)
                    << "channel " << k << " at " << px << ", " << py;
        }
    EXPECT_GT(lit, 60);
    EXPECT_GT(outside, 200);
    RenderLoop::ReleaseTemporaries(camera->GetRenderLoop());
}

// A directional light with hard shadows over a plane that fills the view, a 3 by 3 caster 3 units
// before the plane on the left: the buffer is lit by the full light except where the caster,
// carried along the light's direction onto the plane, covers it, which gets the light times
// 1 - shadow strength (within a pixel and a shadow-map texel of the shadow's edge either is right).
// The caster's own face is lit. The shadow goes through the map and the screen-space collection;
// the collected texture is left registered with the loop for the forward objects.
TEST_F(PrepassLoopGL, DirectionalLightShadowFallsWhereTheCasterProjectsAlongTheLight)
{
    CORVA_DEVICE_TEST_READY();
    Prepare(false);
    EnableShadows();
    Corva::Material& deferred = scene->MakeMaterial(scene->MakeShader(DeferredShader("Test/Deferred")));
    const double planeDistance = 10.0, casterDistance = 7.0, casterX = -2.5, casterHalf = 1.5;
    MeshRenderer& plane = scene->MakeRenderer("plane", Vector3f(0, 0, 0), {&deferred}, -8, -8, 8, 8);
    MeshRenderer& caster =
        scene->MakeRenderer("caster", Vector3f((float)casterX, 0, (float)(casterDistance - planeDistance)), {&deferred},
                            (float)-casterHalf, (float)-casterHalf, (float)casterHalf, (float)casterHalf);
    const float yaw = 50.0f, intensity = 0.5f, strength = 0.75f;
    const ColorRGBAf colour(1.0f, 0.5f, 0.25f, 1.0f);
    Light& light = MakeLight(kLightDirectional, Vector3f(0, 0, -20), yaw, colour, intensity, 10.0f);
    light.GetShadows().m_Type = 1;
    light.GetShadows().m_Strength = strength;
    light.GetShadows().m_Resolution = 3;
    // The plane meets the light at 50 degrees: across a map texel (about 1/8 unit) its depth changes
    // by some 0.15, which a bias of the default 0.05 would not cover (the plane would shadow itself).
    light.GetShadows().m_Bias = 0.3f;
    ActiveLights lights;
    lights.lights.push_back(ActiveLight());
    SetupDirectionalActiveLight(light, lights.lights.back());
    lights.hasMainLight = true;
    lights.numDirLights = 1;
    RenderBufferManager& pool = GetRenderBufferManager();
    const int takenBefore = pool.GetTakenCount();
    DispatchWithShadowCull({&plane, &caster}, lights);
    RenderTexture* buffer = FindLightBuffer();
    ASSERT_NE(buffer, nullptr);
    const Bytes pixels = Read(buffer);

    // The light travels along t = (sin yaw, 0, cos yaw); both faces look at the camera (N = (0, 0, -1)),
    // so N.L = cos yaw. A plane point's shadow test point on the caster's plane is 3 units back along t.
    const double radians = yaw * 3.14159265358979323846 / 180.0;
    const double travel[3] = {std::sin(radians), 0.0, std::cos(radians)};
    const double back = (planeDistance - casterDistance) / travel[2];
    const double planePixel = 2.0 * planeDistance * std::tan(30.0 * 3.14159265358979323846 / 180.0) / kSize;
    const double casterPixel = planePixel * casterDistance / planeDistance;
    const double texel = 16.0 / 128.0;
    const double channel[3] = {colour.r, colour.g, colour.b};
    int shadowed = 0, litPlane = 0, casterFace = 0;
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px)
        {
            double x, y;
            PixelAt(px, py, casterDistance, x, y);
            const double onCaster = casterHalf - std::fmax(std::fabs(x - casterX), std::fabs(y));
            if (std::fabs(onCaster) <= casterPixel)
                continue;
            double shadow = 1.0;
            if (onCaster > 0.0)
                ++casterFace;
            else
            {
                PixelAt(px, py, planeDistance, x, y);
                const double qx = x - travel[0] * back, qy = y - travel[1] * back;
                const double inside = casterHalf - std::fmax(std::fabs(qx - casterX), std::fabs(qy));
                if (std::fabs(inside) <= planePixel + texel)
                    continue;
                if (inside > 0.0)
                {
                    ++shadowed;
                    shadow = 1.0 - strength;
                }
                else
                    ++litPlane;
            }
            const std::vector<int> got = At(pixels, kSize, px, py);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[k], BufferValue(2.0 * intensity * channel[k] * travel[2] * shadow), 4.0)
                    << "channel " << k << " at " << px << ", " << py << (shadow < 1.0 ? " (shadowed)" : " (lit)");
        }
    EXPECT_GT(shadowed, 15);
    EXPECT_GT(litPlane, 300);
    EXPECT_GT(casterFace, 8);

    // The map went back to the pool; the screen-space texture and the loop's other textures go back
    // with the loop's temporaries.
    RenderLoop::ReleaseTemporaries(camera->GetRenderLoop());
    EXPECT_EQ(pool.GetTakenCount(), takenBefore);
}

// The directional light's shadow of the test above, hard and soft (the quality level allowing soft
// shadows). Soft, the collected shadow goes through the screen-space blur before the light reads it:
// each pixel's shadow term is the mean of the collected term at its own texel and at the eight
// Poisson taps (weight 1 each: the plane lies at one depth), placed at 4 x 0.8 (the turned kernel)
// x (1 - 0.2 x 10 / 21) texels (the kernel narrowing with depth) and turned a quarter turn per the
// pixel's (x mod 2) + 2 (y mod 2). Pixels near the shadow's edge thus take values strictly between
// shadowed and lit; hard, the same pixels are one or the other. A collected texel within a pixel and
// a map texel of the hard edge may be either, and a tap within 0.02 texels of a texel border may
// read either texel; pixels whose taps reach the caster's own texels (another depth) are left out.
// Where the device allows no soft shadows (ES 2.0) a soft light's shadow stays hard.
TEST_F(PrepassLoopGL, SoftShadowsBlurTheCollectedShadowAcrossItsEdge)
{
    CORVA_DEVICE_TEST_READY();
    Prepare(false);
    EnableShadows(2);
    GetRenderManager().SetWindowRect(Rectf(0, 0, (float)kSize, (float)kSize));
    Corva::Material& deferred = scene->MakeMaterial(scene->MakeShader(DeferredShader("Test/DeferredSoft")));
    const double planeDistance = 10.0, casterDistance = 7.0, casterX = -2.5, casterHalf = 1.5;
    MeshRenderer& plane = scene->MakeRenderer("plane", Vector3f(0, 0, 0), {&deferred}, -8, -8, 8, 8);
    MeshRenderer& caster =
        scene->MakeRenderer("caster", Vector3f((float)casterX, 0, (float)(casterDistance - planeDistance)), {&deferred},
                            (float)-casterHalf, (float)-casterHalf, (float)casterHalf, (float)casterHalf);
    const float yaw = 50.0f, intensity = 1.0f, strength = 0.75f, softness = 4.0f;
    const ColorRGBAf colour(1.0f, 0.5f, 0.25f, 1.0f);
    Light& light = MakeLight(kLightDirectional, Vector3f(0, 0, -20), yaw, colour, intensity, 10.0f);
    light.GetShadows().m_Strength = strength;
    light.GetShadows().m_Resolution = 3;
    light.GetShadows().m_Bias = 0.3f;
    light.GetShadows().m_Softness = softness;
    light.GetShadows().m_SoftnessFade = 1.0f;

    const double pi = 3.14159265358979323846;
    const double radians = yaw * pi / 180.0;
    const double travel[2] = {std::sin(radians), std::cos(radians)};
    const double back = (planeDistance - casterDistance) / travel[1];
    const double planePixel = 2.0 * planeDistance * std::tan(pi / 6.0) / kSize;
    const double casterPixel = planePixel * casterDistance / planeDistance;
    const double texel = 16.0 / 128.0;
    // The collected term (8 bits) shadowed and lit.
    const double dark = std::round((1.0 - strength) * 255.0) / 255.0;
    // Per texel: the least and the most the collected term can be; -1 where the caster is seen.
    struct Term
    {
        double lo, hi;
    };
    auto collected = [&](int tx, int ty) -> Term {
        tx = std::clamp(tx, 0, kSize - 1);
        ty = std::clamp(ty, 0, kSize - 1);
        double x, y;
        PixelAt(tx, ty, casterDistance, x, y);
        if (casterHalf - std::fmax(std::fabs(x - casterX), std::fabs(y)) > -casterPixel)
            return {-1.0, -1.0};
        PixelAt(tx, ty, planeDistance, x, y);
        const double inside = casterHalf - std::fmax(std::fabs(x - travel[0] * back - casterX), std::fabs(y));
        if (std::fabs(inside) <= planePixel + texel)
            return {dark, 1.0};
        return inside > 0.0 ? Term{dark, dark} : Term{1.0, 1.0};
    };
    // The texels a sample at texel coordinate v may read.
    auto texelsAt = [](double v) {
        const double f = v - std::floor(v);
        std::vector<int> texels{(int)std::floor(v)};
        if (f < 0.02)
            texels.push_back((int)std::floor(v) - 1);
        if (f > 0.98)
            texels.push_back((int)std::floor(v) + 1);
        return texels;
    };
    const double kPoisson[8][2] = {{-0.957152, -0.387798}, {-0.799006, 0.953368},  {0.940856, 0.726248},
                                   {0.59923, -0.8810998},  {-0.288248, -0.8555254}, {0.038728, 0.890072},
                                   {0.9541, -0.130284},    {-0.455428, 0.317178}};
    const int turns[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const double radius = softness * 0.8 * (1.0 - 0.2 * planeDistance / camera->GetFar());
    // The blurred term's bounds at a pixel, false where a tap may read the caster.
    auto blurred = [&](int px, int py, Term& out) {
        const int* cs = turns[(px & 1) + 2 * (py & 1)];
        Term sum = collected(px, py);
        if (sum.lo < 0.0)
            return false;
        for (const auto& o : kPoisson)
        {
            const double ox = o[0] * radius, oy = o[1] * radius;
            const double tx = ox * cs[0] - oy * cs[1], ty = ox * cs[1] + oy * cs[0];
            Term tap{2.0, -1.0};
            for (int x : texelsAt(px + 0.5 + tx))
                for (int y : texelsAt(py + 0.5 + ty))
                {
                    const Term t = collected(x, y);
                    if (t.lo < 0.0)
                        return false;
                    tap.lo = std::fmin(tap.lo, t.lo);
                    tap.hi = std::fmax(tap.hi, t.hi);
                }
            sum.lo += tap.lo;
            sum.hi += tap.hi;
        }
        out = {sum.lo / 9.0, sum.hi / 9.0};
        return true;
    };

    const double oneTap = (1.0 - dark) / 9.0;
    const double channel[3] = {colour.r, colour.g, colour.b};
    std::vector<std::pair<int, int>> between;
    // The ES 2.0 device reports soft shadows unsupported, the ES 3.0 device supports them: on ES 2.0
    // the record is cleared here to show the blur, and a soft light drawn with the device's own
    // record last.
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool deviceDisablesSoftShadows = caps.disableSoftShadows;
    EXPECT_EQ(deviceDisablesSoftShadows, CORVA_TEST_GLES_API == 2);
    caps.disableSoftShadows = false;
    struct Case
    {
        const char* what;
        int shadowType;
        bool softAllowed, blurs;
    };
    std::vector<Case> cases = {{"soft", 2, true, true}, {"hard", 1, true, false}};
    if (deviceDisablesSoftShadows)
        cases.push_back({"soft where the device allows no soft shadows", 2, false, false});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        caps.disableSoftShadows = !c.softAllowed;
        light.GetShadows().m_Type = c.shadowType;
        ActiveLights lights;
        lights.lights.push_back(ActiveLight());
        SetupDirectionalActiveLight(light, lights.lights.back());
        lights.hasMainLight = true;
        lights.numDirLights = 1;
        RenderBufferManager& pool = GetRenderBufferManager();
        const int takenBefore = pool.GetTakenCount();
        DispatchWithShadowCull({&plane, &caster}, lights);
        RenderTexture* buffer = FindLightBuffer();
        ASSERT_NE(buffer, nullptr);
        const Bytes pixels = Read(buffer);
        RenderLoop::ReleaseTemporaries(camera->GetRenderLoop());
        EXPECT_EQ(pool.GetTakenCount(), takenBefore);

        int checked = 0;
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px)
            {
                Term term;
                if (c.blurs)
                {
                    if (!blurred(px, py, term))
                        continue;
                    // Some tap surely lit and some surely shadowed: strictly between.
                    if (term.lo >= dark + oneTap - 1e-9 && term.hi <= 1.0 - oneTap + 1e-9)
                        between.push_back({px, py});
                }
                else
                {
                    term = collected(px, py);
                    if (term.lo < 0.0)
                        continue;
                }
                ++checked;
                const std::vector<int> got = At(pixels, kSize, px, py);
                for (int k = 0; k < 3; ++k)
                {
                    const double light0 = 2.0 * intensity * channel[k] * travel[1];
                    // The buffer darkens as the term grows.
                    EXPECT_GE(got[k], BufferValue(light0 * term.hi) - 4.0)
                        << "channel " << k << " at " << px << ", " << py << " term " << term.lo << " to " << term.hi;
                    EXPECT_LE(got[k], BufferValue(light0 * term.lo) + 4.0)
                        << "channel " << k << " at " << px << ", " << py << " term " << term.lo << " to " << term.hi;
                }
            }
        EXPECT_GT(checked, 300);
        if (c.blurs)
        {
            EXPECT_GT(between.size(), 20u) << "pixels whose taps straddle the shadow's edge";
            continue;
        }
        // Unblurred: where the blur gives values strictly between, each pixel is shadowed or lit.
        int decided = 0;
        for (const auto& [px, py] : between)
        {
            const Term term = collected(px, py);
            if (term.lo != term.hi)
                continue;
            ++decided;
            const int got = At(pixels, kSize, px, py)[0];
            EXPECT_NEAR(got, BufferValue(2.0 * intensity * channel[0] * travel[1] * term.lo), 4.0)
                << "at " << px << ", " << py << (term.lo < 1.0 ? " (shadowed)" : " (lit)");
        }
        EXPECT_GT(decided, 8);
    }
    caps.disableSoftShadows = deviceDisablesSoftShadows;
}

namespace
{
// The GL state at one draw, followed through the recorded calls.
struct DrawState
{
    bool stencilTest = false, cullFace = false, depthTest = false;
    long long stencilFunc[2] = {GL_ALWAYS, GL_ALWAYS}, stencilRef[2] = {0, 0}, readMask[2] = {255, 255};
    long long stencilFail[2] = {GL_KEEP, GL_KEEP}, depthFail[2] = {GL_KEEP, GL_KEEP}, stencilPass[2] = {GL_KEEP, GL_KEEP};
    long long writeMask = 255, cullMode = GL_BACK, depthFunc = GL_LESS, depthWrite = 1, colorMask = 15;
};

std::vector<long long> Arguments(const std::string& line)
{
    std::vector<long long> values;
    const size_t open = line.find('('), close = line.rfind(')');
    std::stringstream in(line.substr(open + 1, close - open - 1));
    std::string item;
    while (std::getline(in, item, ','))
        values.push_back(std::atoll(item.c_str()));
    return values;
}

// The state at every draw call of the log, in order.
std::vector<DrawState> StatesAtDraws(const std::vector<std::string>& log)
{
    std::vector<DrawState> draws;
    DrawState s;
    auto faces = [](long long face) { return face == GL_FRONT ? 1 : face == GL_BACK ? 2 : 3; };
    for (const std::string& line : log)
    {
        const std::string name = line.substr(0, line.find('('));
        const std::vector<long long> a = Arguments(line);
        if (name == "glEnable" || name == "glDisable")
        {
            const bool on = name == "glEnable";
            if (a[0] == GL_STENCIL_TEST)
                s.stencilTest = on;
            else if (a[0] == GL_CULL_FACE)
                s.cullFace = on;
            else if (a[0] == GL_DEPTH_TEST)
                s.depthTest = on;
        }
        else if (name == "glStencilFunc" || name == "glStencilFuncSeparate")
        {
            const int which = name == "glStencilFunc" ? 3 : faces(a[0]);
            const size_t o = name == "glStencilFunc" ? 0 : 1;
            for (int f = 0; f < 2; ++f)
                if (which & (1 << f))
                {
                    s.stencilFunc[f] = a[o];
                    s.stencilRef[f] = a[o + 1];
                    s.readMask[f] = a[o + 2];
                }
        }
        else if (name == "glStencilOp" || name == "glStencilOpSeparate")
        {
            const int which = name == "glStencilOp" ? 3 : faces(a[0]);
            const size_t o = name == "glStencilOp" ? 0 : 1;
            for (int f = 0; f < 2; ++f)
                if (which & (1 << f))
                {
                    s.stencilFail[f] = a[o];
                    s.depthFail[f] = a[o + 1];
                    s.stencilPass[f] = a[o + 2];
                }
        }
        else if (name == "glStencilMask")
            s.writeMask = a[0];
        else if (name == "glCullFace")
            s.cullMode = a[0];
        else if (name == "glDepthFunc")
            s.depthFunc = a[0];
        else if (name == "glDepthMask")
            s.depthWrite = a[0];
        else if (name == "glColorMask")
            s.colorMask = (a[0] ? 8 : 0) | (a[1] ? 4 : 0) | (a[2] ? 2 : 0) | (a[3] ? 1 : 0);
        else if (name == "glDrawElements" || name == "glDrawArrays")
            draws.push_back(s);
    }
    return draws;
}
} // namespace

// The light draws of a realtime spot light, as the recorded GL calls leave the state at each draw
// (the base pass's draws write the classes with replace; the final pass tests no stencil). With
// the camera outside the volume: the mask pre-pass (colour off, no culling, depth test
// less-or-equal without writes, always passing, inverting the mark 0x10 where the depth test
// fails, reference 0xC0), then the light (back faces culled, less-or-equal, equal to 0x90 under
// 0x90, every operation zero under write mask 0x10). With the camera inside the volume and the
// volume not crossing the near plane: no pre-pass, front faces culled with depth test greater,
// equal to 0x80 under 0x80.
void PrepassLoopGL::CheckSpotLightStencilStates()
{
    Corva::Material& deferred = scene->MakeMaterial(scene->MakeShader(DeferredShader("Test/DeferredStencil")));
    MeshRenderer& plane = scene->MakeRenderer("plane", Vector3f(0, 0, 0), {&deferred}, -8, -8, 8, 8);
    Light& light = MakeLight(kLightSpot, Vector3f(0.5f, 0.0f, -4.0f), 0.0f, ColorRGBAf(1, 1, 1, 1), 1.0f, 8.0f);
    light.SetSpotAngle(60.0f);
    struct Case
    {
        const char* what;
        bool intersectsNear;
        bool prePass;
    };
    for (const Case& c : {Case{"camera outside", false, true}, Case{"camera inside", true, false}})
    {
        SCOPED_TRACE(c.what);
        ActiveLights lights;
        AddLocalLight(lights, light, kLightSpot, Rectf(0.2f, 0.2f, 0.6f, 0.6f)).intersectsNear = c.intersectsNear;
        recorder->ClearLog();
        Dispatch({&plane}, 100.0f, &lights);
        std::vector<DrawState> lightDraws;
        for (const DrawState& s : StatesAtDraws(recorder->Log()))
            if (s.stencilTest && s.stencilPass[0] != GL_REPLACE)
                lightDraws.push_back(s);
        RenderLoop::ReleaseTemporaries(camera->GetRenderLoop());
        ASSERT_EQ(lightDraws.size(), c.prePass ? 2u : 1u);
        if (c.prePass)
        {
            const DrawState& mask = lightDraws[0];
            EXPECT_EQ(mask.colorMask, 0) << "colour writes off";
            EXPECT_FALSE(mask.cullFace) << "both faces";
            EXPECT_TRUE(mask.depthTest);
            EXPECT_EQ(mask.depthFunc, GL_LEQUAL);
            EXPECT_EQ(mask.depthWrite, 0);
            for (int f = 0; f < 2; ++f)
            {
                EXPECT_EQ(mask.stencilFunc[f], GL_ALWAYS) << "face " << f;
                EXPECT_EQ(mask.stencilRef[f], 0xC0) << "face " << f;
                EXPECT_EQ(mask.readMask[f], 255) << "face " << f;
                EXPECT_EQ(mask.stencilFail[f], GL_KEEP) << "face " << f;
                EXPECT_EQ(mask.depthFail[f], GL_INVERT) << "face " << f;
                EXPECT_EQ(mask.stencilPass[f], GL_KEEP) << "face " << f;
            }
            EXPECT_EQ(mask.writeMask, 0x10);
        }
        const DrawState& draw = lightDraws.back();
        EXPECT_EQ(draw.colorMask, 15) << "colour writes on again";
        EXPECT_TRUE(draw.cullFace);
        EXPECT_EQ(draw.cullMode, c.prePass ? GL_BACK : GL_FRONT);
        EXPECT_EQ(draw.depthFunc, c.prePass ? GL_LEQUAL : GL_GREATER);
        EXPECT_EQ(draw.depthWrite, 0);
        const long long expectedMask = c.prePass ? 0x90 : 0x80;
        for (int f = 0; f < 2; ++f)
        {
            EXPECT_EQ(draw.stencilFunc[f], GL_EQUAL) << "face " << f;
            EXPECT_EQ(draw.stencilRef[f], expectedMask) << "face " << f;
            EXPECT_EQ(draw.readMask[f], expectedMask) << "face " << f;
            const long long op = c.prePass ? GL_ZERO : GL_KEEP;
            EXPECT_EQ(draw.stencilFail[f], op) << "face " << f;
            EXPECT_EQ(draw.depthFail[f], op) << "face " << f;
            EXPECT_EQ(draw.stencilPass[f], op) << "face " << f;
        }
        EXPECT_EQ(draw.writeMask, c.prePass ? 0x10 : 0);
    }
}

// A 90-degree spot light with hard shadows 4 units before a plane that fills the view, shining
// straight at it, and a 0.4 by 0.4 caster half a unit before the light: from the light's point the caster's
// corners land on the plane scaled by 4 / 0.5 about the light's foot, where the buffer gets the
// light times 1 - shadow strength (within a pixel and a map texel of the edge either is right);
// elsewhere in the pyramid the full light of the shader's formula (the caster, under two pixels
// wide on screen, lies within the edge margin).
void PrepassLoopGL::CheckSpotLightShadow()
{
    EnableShadows();
    Corva::Material& deferred = scene->MakeMaterial(scene->MakeShader(DeferredShader("Test/DeferredSpotShadow")));
    const double lightX = 0.5, lightDistance = 6.0, casterDistance = 6.5, planeDistance = 10.0, casterHalf = 0.2;
    MeshRenderer& plane = scene->MakeRenderer("plane", Vector3f(0, 0, 0), {&deferred}, -8, -8, 8, 8);
    MeshRenderer& caster =
        scene->MakeRenderer("caster", Vector3f((float)lightX, 0, (float)(casterDistance - planeDistance)), {&deferred},
                            (float)-casterHalf, (float)-casterHalf, (float)casterHalf, (float)casterHalf);
    const ColorRGBAf colour(1.0f, 0.5f, 0.25f, 1.0f);
    const float intensity = 0.5f, range = 8.0f, strength = 0.75f;
    const Vector3f lightPosition((float)lightX, 0.0f, (float)(lightDistance - planeDistance));
    Light& light = MakeLight(kLightSpot, lightPosition, 0.0f, colour, intensity, range);
    light.SetSpotAngle(90.0f);
    light.GetShadows().m_Type = 1;
    light.GetShadows().m_Strength = strength;
    light.GetShadows().m_Resolution = 3;
    ActiveLights lights;
    AddLocalLight(lights, light, kLightSpot, Rectf(0.2f, 0.2f, 0.6f, 0.6f), true);
    RenderBufferManager& pool = GetRenderBufferManager();
    const int takenBefore = pool.GetTakenCount();
    DispatchWithShadowCull({&plane, &caster}, lights);
    RenderTexture* buffer = FindLightBuffer();
    ASSERT_NE(buffer, nullptr);
    const Bytes pixels = Read(buffer);

    const double toPlane = planeDistance - lightDistance, toCaster = casterDistance - lightDistance;
    const double halfWidth = toPlane * std::tan(45.0 * 3.14159265358979323846 / 180.0);
    const double shadowHalf = casterHalf * toPlane / toCaster;
    const double planePixel = 2.0 * planeDistance * std::tan(30.0 * 3.14159265358979323846 / 180.0) / kSize;
    const double casterPixel = planePixel * casterDistance / planeDistance;
    const double texel = 2.0 * halfWidth / 64.0;
    const double channel[3] = {colour.r, colour.g, colour.b};
    int shadowed = 0, lit = 0, casterFace = 0;
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px)
        {
            double x, y, depth;
            PixelAt(px, py, casterDistance, x, y);
            const double onCaster = casterHalf - std::fmax(std::fabs(x - lightX), std::fabs(y));
            if (std::fabs(onCaster) <= casterPixel)
                continue;
            double shadow = 1.0;
            if (onCaster > 0.0)
            {
                ++casterFace;
                depth = toCaster;
            }
            else
            {
                PixelAt(px, py, planeDistance, x, y);
                depth = toPlane;
                const double inPyramid = halfWidth - std::fmax(std::fabs(x - lightX), std::fabs(y));
                const double inShadow = shadowHalf - std::fmax(std::fabs(x - lightX), std::fabs(y));
                if (std::fabs(inPyramid) <= planePixel || std::fabs(inShadow) <= planePixel + texel)
                    continue;
                // Near the range the 8-bit ramp texels fall off steeply; compare where the falloff is gentle.
                const double reach = ((x - lightX) * (x - lightX) + y * y + toPlane * toPlane) / (range * range);
                if (inPyramid < 0.0 || reach > 0.6)
                    continue;
                if (inShadow > 0.0)
                {
                    ++shadowed;
                    shadow = 1.0 - strength;
                }
                else
                    ++lit;
            }
            const double local[3] = {x - lightX, y, depth};
            const double distanceSq = local[0] * local[0] + local[1] * local[1] + local[2] * local[2];
            const double facing = local[2] / std::sqrt(distanceSq);
            const double atten = LightAttenuation((float)(distanceSq / (range * range)));
            const std::vector<int> got = At(pixels, kSize, px, py);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[k], BufferValue(2.0 * intensity * channel[k] * facing * atten * shadow), 4.0)
                    << "channel " << k << " at " << px << ", " << py << (shadow < 1.0 ? " (shadowed)" : " (lit)");
        }
    EXPECT_GT(shadowed, 12);
    EXPECT_GT(lit, 40);
    (void)casterFace;
    RenderLoop::ReleaseTemporaries(camera->GetRenderLoop());
    EXPECT_EQ(pool.GetTakenCount(), takenBefore) << "the spot light's map went back to the pool";
}

// A point light with hard shadows 2 units before a plane that fills the view, and a 1.8 by 1.8
// caster 0.6 units before the light: from the light's point the caster's corners land on the plane
// scaled by 2 / 0.6 about the light's foot, 3 units out, past the 45 degrees where the cube map's
// side faces take over from the face ahead. There the buffer gets the light times 1 - shadow
// strength (within a pixel and a cube texel of the edge either is right); elsewhere the full light
// of the shader's formula, the caster's own face included, and beyond the range nothing. The plane
// casts no shadow itself: it is lit everywhere but behind the caster. The cube map goes back to the
// pool after the light.
void PrepassLoopGL::CheckPointLightShadow()
{
    EnableShadows();
    Corva::Material& deferred = scene->MakeMaterial(scene->MakeShader(DeferredShader("Test/DeferredPointShadow", true)));
    const double lightX = 0.5, lightDistance = 8.0, casterDistance = 8.6, planeDistance = 10.0, casterHalf = 0.9;
    MeshRenderer& plane = scene->MakeRenderer("plane", Vector3f(0, 0, 0), {&deferred}, -8, -8, 8, 8);
    plane.SetCastShadows(false);
    MeshRenderer& caster =
        scene->MakeRenderer("caster", Vector3f((float)lightX, 0, (float)(casterDistance - planeDistance)), {&deferred},
                            (float)-casterHalf, (float)-casterHalf, (float)casterHalf, (float)casterHalf);
    const ColorRGBAf colour(1.0f, 0.5f, 0.25f, 1.0f);
    const float intensity = 1.0f, range = 6.0f, strength = 0.75f;
    const Vector3f lightPosition((float)lightX, 0.0f, (float)(lightDistance - planeDistance));
    Light& light = MakeLight(kLightPoint, lightPosition, 0.0f, colour, intensity, range);
    light.GetShadows().m_Type = 1;
    light.GetShadows().m_Strength = strength;
    light.GetShadows().m_Resolution = 3;
    ActiveLights lights;
    // 80% of the 32-pixel view: the cube faces are 32 texels wide.
    AddLocalLight(lights, light, kLightPoint, Rectf(0.1f, 0.1f, 0.8f, 0.8f), true);
    RenderBufferManager& pool = GetRenderBufferManager();
    const int takenBefore = pool.GetTakenCount();
    DispatchWithShadowCull({&plane, &caster}, lights);
    RenderTexture* buffer = FindLightBuffer();
    ASSERT_NE(buffer, nullptr);
    const Bytes pixels = Read(buffer);

    const double toPlane = planeDistance - lightDistance, toCaster = casterDistance - lightDistance;
    const double shadowHalf = casterHalf * toPlane / toCaster;
    const double planePixel = 2.0 * planeDistance * std::tan(30.0 * 3.14159265358979323846 / 180.0) / kSize;
    const double casterPixel = planePixel * casterDistance / planeDistance;
    // A cube texel spans 2 / 32 of a face: on the plane near the shadow's edge, where a side face
    // meets it at a slant (3 units out, 2 deep: d(2 / x) / dx = 0.22 per unit), under 0.3 units.
    const double texel = 0.3;
    const double channel[3] = {colour.r, colour.g, colour.b};
    int shadowed = 0, lit = 0, litInSideFaces = 0, shadowedInSideFaces = 0, casterFace = 0, beyond = 0;
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px)
        {
            double x, y, depth;
            PixelAt(px, py, casterDistance, x, y);
            const double onCaster = casterHalf - std::fmax(std::fabs(x - lightX), std::fabs(y));
            if (std::fabs(onCaster) <= casterPixel)
                continue;
            double shadow = 1.0;
            if (onCaster > 0.0)
            {
                ++casterFace;
                depth = toCaster;
            }
            else
            {
                PixelAt(px, py, planeDistance, x, y);
                depth = toPlane;
                const double inShadow = shadowHalf - std::fmax(std::fabs(x - lightX), std::fabs(y));
                if (std::fabs(inShadow) <= planePixel + texel)
                    continue;
                const double reach = ((x - lightX) * (x - lightX) + y * y + toPlane * toPlane) / (range * range);
                const std::vector<int> got = At(pixels, kSize, px, py);
                if (reach > 1.0 + 2.0 * planePixel / range)
                {
                    ++beyond;
                    EXPECT_EQ(got, (std::vector<int>{255, 255, 255, 255})) << "beyond the range at " << px << ", " << py;
                    continue;
                }
                // Near the range the 8-bit ramp texels fall off steeply; compare where the falloff is gentle.
                if (reach > 0.6)
                    continue;
                const bool sideFace = std::fmax(std::fabs(x - lightX), std::fabs(y)) > toPlane;
                if (inShadow > 0.0)
                {
                    ++shadowed;
                    shadowedInSideFaces += sideFace;
                    shadow = 1.0 - strength;
                }
                else
                {
                    ++lit;
                    litInSideFaces += sideFace;
                }
            }
            // From the point to the light; the faces look at the camera (N = (0, 0, -1)).
            const double toLight[3] = {lightX - x, -y, -depth};
            const double distanceSq = toLight[0] * toLight[0] + toLight[1] * toLight[1] + toLight[2] * toLight[2];
            const double facing = -toLight[2] / std::sqrt(distanceSq);
            const double atten = LightAttenuation((float)(distanceSq / (range * range)));
            const std::vector<int> got = At(pixels, kSize, px, py);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[k], BufferValue(2.0 * intensity * channel[k] * std::fmax(0.0, facing) * atten * shadow),
                            4.0)
                    << "channel " << k << " at " << px << ", " << py << (shadow < 1.0 ? " (shadowed)" : " (lit)");
        }
    EXPECT_GT(shadowed, 40);
    EXPECT_GT(shadowedInSideFaces, 10);
    EXPECT_GT(lit, 20);
    EXPECT_GT(litInSideFaces, 20);
    EXPECT_GT(casterFace, 10);
    EXPECT_GT(beyond, 20);
    RenderLoop::ReleaseTemporaries(camera->GetRenderLoop());
    EXPECT_EQ(pool.GetTakenCount(), takenBefore) << "the point light's cube map went back to the pool";
}
