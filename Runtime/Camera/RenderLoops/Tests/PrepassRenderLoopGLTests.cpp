// The deferred loop on the binary's real GL ES device with quad mesh renderers, pixels read back:
// the stencil lighting classes of the base pass seen through probe passes that colour only the
// pixels holding one value, the base pass's normals, the final pass reading the light buffer left
// with no light, the per-device depth texture, and objects without a deferred subshader handed to
// the forward loop.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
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

using RenderLoopTesting::TestScene;

namespace
{
using Bytes = std::vector<uint8_t>;
constexpr int kSize = 32;
const float kBlack[4] = {0, 0, 0, 1};

// One GLSL pass for both dialects: `state` render state, `colour` the fragment colour over the
// uniforms and the varying vec2 uv.
std::string PassText(const std::string& state, const char* uniforms, const char* colour, const char* textures = "")
{
    const std::string vertexBody =
        "uniform highp mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; "
        "uv = _glesMultiTexCoord0.xy; }\n";
    std::string text = "Pass { " + state + "\n Program \"vp\" {\n";
    text += "SubProgram \"gles \" { Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0\n" + std::string(textures) + "\"!!GLES\n#ifdef VERTEX\n"
            "attribute highp vec4 _glesVertex;\nattribute highp vec4 _glesMultiTexCoord0;\nvarying highp vec2 uv;\n" +
            vertexBody + "#endif\n#ifdef FRAGMENT\nprecision highp float;\nvarying highp vec2 uv;\n" + uniforms +
            "\nvoid main() { gl_FragColor = " + colour + "; }\n#endif\n\"\n}\n";
    text += "SubProgram \"gles3 \" { Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord0\n" + std::string(textures) + "\"!!GLES3#version 300 es\n"
            "#define texture2D texture\n#ifdef VERTEX\nin highp vec4 _glesVertex;\nin highp vec4 "
            "_glesMultiTexCoord0;\nout highp vec2 uv;\n" +
            vertexBody + "#endif\n#ifdef FRAGMENT\nprecision highp float;\nin highp vec2 uv;\n" + uniforms +
            "\nout lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = " + colour + "; }\n#endif\n\"\n}\n";
    return text + "} }\n";
}

// The base pass writes the world-space normal of the quad's face towards -z (the camera side) as
// n * 0.5 + 0.5; the final pass shows the light buffer at the pixel.
std::string DeferredShader(const std::string& name)
{
    return "Shader \"" + name + "\" { SubShader {\n" +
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
        target =
            static_cast<RenderTexture*>(Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
        target->ResetToDefaults();
        target->SetWidth(kSize);
        target->SetHeight(kSize);
        target->SetColorFormat(0);
        target->SetDepthFormat(2);
        target->GetSettings().m_FilterMode = 0;
        target->OnAfterLoad(4);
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
        if (device != nullptr && scene != nullptr)
        {
            RenderLoop::ReleaseTemporaries(camera->GetRenderLoop());
            RenderTexture::SetActive(nullptr);
            // Each test has its own context: the loop's materials' device states must not outlive it.
            std::vector<Object*> materials;
            FindAllDerivedObjects(Corva::Material::ClassID, &materials, 0);
            for (Object* object : materials)
            {
                auto* material = static_cast<Corva::Material*>(object);
                Shader* shader = material->GetShader();
                if (shader != nullptr && (shader->GetShaderName() == "Hidden/Internal-PrePassLighting" ||
                                          shader->GetShaderName() == "Hidden/Internal-CombineDepthNormals"))
                {
                    DestroySingleObject(material);
                    DestroySingleObject(shader);
                }
            }
            // The light-volume meshes too: they are made again when they no longer resolve.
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
            scene->Clear();
            DestroySingleObject(target);
            DeleteRenderBufferManager();
            DestroyRenderManager();
        }
        scene.reset();
        GfxDeviceGLTest::TearDown();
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
        RenderTexture::SetActive(texture);
        device->Clear(0, kBlack, 1.0f, 0);
        Bytes pixels((size_t)texture->GetWidth() * texture->GetHeight() * 4);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, texture->GetWidth(), texture->GetHeight(), pixels.data()));
        return pixels;
    }
    static std::vector<int> At(const Bytes& pixels, int width, int x, int y)
    {
        const size_t i = ((size_t)y * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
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

    void CheckPointLight(int lightmappingClass, bool lightsLightmapped);

    std::unique_ptr<TestScene> scene;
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
    lights.lights.push_back(ActiveLight());
    ActiveLight& active = lights.lights.back();
    active.light = light;
    active.type = kLightPoint;
    active.isVisibleOnScreen = true;
    active.cullingMask = light->GetCullingMask();
    // The light's screen rectangle, as the cull gives it: 30% of the screen height.
    active.screenRect = Rectf(0.35f, 0.35f, 0.3f, 0.3f);
    lights.numPointLights = 1;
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

// A realtime light, after its mask pre-pass, lights every drawn pixel within its range. First of
// the drawing tests: the mask pre-pass draws with the default material, whose pass states the
// shader layer keeps for the process; made on this test's device they stay valid for it.
TEST_F(PrepassLoopGL, RealtimePointLightLightsInsideItsRangeOnly)
{
    CORVA_DEVICE_TEST_READY();
    CheckPointLight(0, true);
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
    // Left half 10 in front of the camera, right half 20.
    const float distances[2] = {10.0f, 20.0f};
    MeshRenderer& left =
        scene->MakeRenderer("near", Vector3f(-0.5f, 0, distances[0] - 10.0f), {&deferred}, -0.5f, -1, 0.5f, 1);
    MeshRenderer& right =
        scene->MakeRenderer("far", Vector3f(0.5f, 0, distances[1] - 10.0f), {&deferred}, -0.5f, -1, 0.5f, 1);
    recorder->ClearLog();
    Dispatch({&left, &right}, 100.0f);

    int draws = 0;
    for (const std::string& line : recorder->Log())
        if (line.rfind("glDrawElements", 0) == 0 || line.rfind("glDrawArrays", 0) == 0)
            ++draws;
#if CORVA_TEST_GLES_API == 2
    // Base pass, the separate depth draw and the final pass: each object three times.
    EXPECT_EQ(draws, 6);
#else
    // Base and final passes only: the depth is resolved from the shared surface.
    EXPECT_EQ(draws, 4);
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
    for (int side = 0; side < 2; ++side)
    {
        const double depth = (distances[side] - camera->GetNear()) / (camera->GetFar() - camera->GetNear());
        for (int y : {2, kSize / 2, kSize - 3})
        {
            const int x = side == 0 ? kSize / 4 : 3 * kSize / 4;
            EXPECT_NEAR(At(pixels, kSize, x, y)[0], depth * 255.0, 2.0) << "side " << side << " row " << y;
        }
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
