// Shadows of the forward loop on the binary's real GL ES device: a square caster between a
// directional light and a receiving plane, drawn by RenderLoop::RenderForward with the shadow map
// alone and through screen-space collection, must darken exactly where the caster's corners,
// carried along the light's direction onto the plane here, say (within one pixel at the edges),
// and leave every temporary texture in the pool. Also the shadow values one light publishes, read
// from the device's built-in parameters, and the collector items' keys and order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/ShadowCullData.h"
#include "Runtime/Camera/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Shadows/Tests/ShadowTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/DeviceShaderSupport.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

using namespace ShadowTesting;
using LightTesting::AxisAngle;

namespace
{
#if CORVA_TEST_GLES_API == 3
#define FS_PROGRAM(vertex, fragment)                                                                           \
    "SubProgram \"gles3 \" { Bind \"vertex\" Vertex SetTexture 0 [_ShadowMapTexture] 2D 0 \"!!GLES3#version 300 es\n" \
    "#ifdef VERTEX\nin highp vec4 _glesVertex;\n" vertex "#endif\n#ifdef FRAGMENT\nout lowp vec4 _glesFragColor;\n" \
    fragment "#endif\n\" }"
#define FS_OUT "out"
#define FS_IN "in"
#define FS_SAMPLE "texture"
#define FS_COLOR "_glesFragColor"
#else
#define FS_PROGRAM(vertex, fragment)                                                                           \
    "SubProgram \"gles \" { Bind \"vertex\" Vertex SetTexture 0 [_ShadowMapTexture] 2D 0 \"!!GLES\n"          \
    "#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n" vertex "#endif\n#ifdef FRAGMENT\n" fragment "#endif\n\" }"
#define FS_OUT "varying"
#define FS_IN "varying"
#define FS_SAMPLE "texture2D"
#define FS_COLOR "gl_FragColor"
#endif

constexpr int kScreen = 96;
constexpr float kCameraHeight = 20.0f;
constexpr float kReceiverHalf = 6.0f;
constexpr float kCasterHeight = 5.0f;
constexpr float kCasterHalf = 2.0f;

// Casters write depth, and into the cube maps of point lights their distance to the light in units
// of the range (world position = vertex position: the squares have no transform).
const char* const kCasterPass = R"(Pass { Name "CASTER" Tags { "LightMode"="ShadowCaster" } ZWrite On ZTest LEqual Cull Off
    Program "vp" { )" FS_PROGRAM("uniform highp mat4 glstate_matrix_mvp;\n" FS_OUT " highp vec3 world;\n"
                                 "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; world = _glesVertex.xyz; }\n",
                                 "uniform highp vec4 _LightPositionRange;\n" FS_IN " highp vec3 world;\n"
                                 "void main() { highp float d = length(world - _LightPositionRange.xyz) * "
                                 "_LightPositionRange.w; " FS_COLOR " = vec4(d, d, d, 1.0); }\n") " } }";

// The lit test of the shadow map: black where the map holds something nearer the light than the
// receiver point (world position = vertex position, the receivers have no transform), else white.
#define FS_MAP_TEST_VERTEX                                                                                     \
    "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _World2Shadow;\n" FS_OUT                       \
    " highp vec4 shadowCoord;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; shadowCoord = "     \
    "_World2Shadow * _glesVertex; }\n"
#define FS_MAP_TEST_FRAGMENT                                                                                   \
    "uniform highp sampler2D _ShadowMapTexture;\n" FS_IN " highp vec4 shadowCoord;\n"                          \
    "void main() { highp vec3 p = shadowCoord.xyz / shadowCoord.w; highp float stored = " FS_SAMPLE            \
    "(_ShadowMapTexture, p.xy).r; " FS_COLOR " = p.z - 0.004 > stored ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(1.0); }\n"

// Samples the shadow map itself in its base pass.
const std::string kMapReceiverShader = std::string(R"(Shader "Test/ForwardMapReceiver" {
    SubShader { Pass { Tags { "LightMode"="ForwardBase" } ZWrite On ZTest LEqual Cull Off
        Program "vp" { )") + FS_PROGRAM(FS_MAP_TEST_VERTEX, FS_MAP_TEST_FRAGMENT) + " } }\n" + kCasterPass + " } }";

// Writes the shadow term in its collector pass, and reads it back per screen pixel in its base pass.
const std::string kScreenReceiverShader = std::string(R"(Shader "Test/ForwardScreenReceiver" {
    SubShader { Pass { Tags { "LightMode"="ForwardBase" } ZWrite On ZTest LEqual Cull Off
        Program "vp" { )") +
    FS_PROGRAM("uniform highp mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n",
               "uniform highp sampler2D _ShadowMapTexture;\nvoid main() { " FS_COLOR " = vec4(vec3(" FS_SAMPLE
               "(_ShadowMapTexture, gl_FragCoord.xy / 96.0).r), 1.0); }\n") +
    " } }\n" R"(Pass { Tags { "LightMode"="ShadowCollector" } ZWrite On ZTest LEqual Cull Off
        Program "vp" { )" + FS_PROGRAM(FS_MAP_TEST_VERTEX, FS_MAP_TEST_FRAGMENT) + " } }\n" + kCasterPass + " } }";

#if CORVA_TEST_GLES_API == 3
#define FS_CUBE_PROGRAM(vertex, fragment)                                                                      \
    "SubProgram \"gles3 \" { Bind \"vertex\" Vertex SetTexture 0 [_ShadowMapTexture] CUBE 0 \"!!GLES3#version 300 es\n" \
    "#ifdef VERTEX\nin highp vec4 _glesVertex;\n" vertex "#endif\n#ifdef FRAGMENT\nout lowp vec4 _glesFragColor;\n" \
    fragment "#endif\n\" }"
#define FS_SAMPLE_CUBE "texture"
#else
#define FS_CUBE_PROGRAM(vertex, fragment)                                                                      \
    "SubProgram \"gles \" { Bind \"vertex\" Vertex SetTexture 0 [_ShadowMapTexture] CUBE 0 \"!!GLES\n"     \
    "#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n" vertex "#endif\n#ifdef FRAGMENT\n" fragment "#endif\n\" }"
#define FS_SAMPLE_CUBE "textureCube"
#endif

// Receivers of an additional light's shadow: black from the base pass, then the additive pass adds
// white where the light's map (2D for a spot light, a distance cube for a point light) holds nothing
// nearer the light.
const char* const kBlackBasePass = R"(Pass { Tags { "LightMode"="ForwardBase" } ZWrite On ZTest LEqual Cull Off
    Program "vp" { )" FS_PROGRAM("uniform highp mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n",
                                 "void main() { " FS_COLOR " = vec4(0.0, 0.0, 0.0, 1.0); }\n") " } }";
const std::string kSpotReceiverShader = std::string(R"(Shader "Test/ForwardSpotReceiver" { SubShader { )") +
    kBlackBasePass + R"( Pass { Tags { "LightMode"="ForwardAdd" "ShadowSupport"="true" } Blend One One ZWrite Off
        ZTest LEqual Cull Off Program "vp" { )" + FS_PROGRAM(FS_MAP_TEST_VERTEX, FS_MAP_TEST_FRAGMENT) + " } }\n" +
    kCasterPass + " } }";
const std::string kPointReceiverShader = std::string(R"(Shader "Test/ForwardPointReceiver" { SubShader { )") +
    kBlackBasePass + R"( Pass { Tags { "LightMode"="ForwardAdd" "ShadowSupport"="true" } Blend One One ZWrite Off
        ZTest LEqual Cull Off Program "vp" { )" +
    FS_CUBE_PROGRAM("uniform highp mat4 glstate_matrix_mvp;\n" FS_OUT " highp vec3 world;\n"
                    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; world = _glesVertex.xyz; }\n",
                    "uniform highp samplerCube _ShadowMapTexture;\nuniform highp vec4 _LightPositionRange;\n" FS_IN
                    " highp vec3 world;\nvoid main() { highp vec3 toPoint = world - _LightPositionRange.xyz; highp float "
                    "stored = " FS_SAMPLE_CUBE "(_ShadowMapTexture, toPoint).r; " FS_COLOR " = length(toPoint) * "
                    "_LightPositionRange.w - 0.02 > stored ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(1.0); }\n") +
    " } }\n" + kCasterPass + " } }";

// A renderer drawing one square of its own at height z, world space.
class Square : public FakeCaster
{
public:
    Square(GfxDevice& device, float half, float z) : mesh(device)
    {
        const uint8_t white[4] = {255, 255, 255, 255};
        mesh.AddQuad(-half, -half, half, half, z, white);
        Place(AABB(Vector3f(0, 0, z), Vector3f(half, half, 0.01f)), Quaternionf::identity(), Vector3f(0, 0, 0));
    }
    void Render(int, const ShaderChannelBindings& channels) override
    {
        ++draws;
        mesh.Draw(channels, false);
    }
    QuadMesh mesh;
    int draws = 0;
};

class ForwardShadowsGL : public GfxDeviceGLTest
{
protected:
    ForwardShadowsGL()
    {
        width = kScreen;
        height = kScreen;
    }

    void Prepare()
    {
        static const bool registered = [] {
            RegisterRenderTextureClass();
            RegisterCameraClass();
            RegisterLightClass();
            RegisterTextureClasses();
            RegisterMaterialClass();
            GameObjectTesting::EnsureEngineInitialized();
            ShaderTesting::EnsureShaderClassesRegistered();
            Light::InitializeClass();
            GetMessageHandler()->Initialize();
            // The temporary pool sizes screen textures by the render manager's current camera.
            InstallRenderManager();
            return true;
        }();
        (void)registered;
        SetGfxDevice(device);
        BeginFrame();
        CreateRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, (float)kScreen, (float)kScreen));
        if (GetRenderBufferManagerPtr() == nullptr)
            CreateRenderBufferManager();
        // The depth-texture path on both devices: the receivers compare depths themselves.
        GetGraphicsCaps().hasNativeShadowMap = false;
        GetGraphicsCaps().hasShadowCollectorPass = false;
        ASSERT_TRUE(GetGraphicsCaps().hasNativeDepthTexture) << "the device renders depth into textures";

        quality = static_cast<QualitySettings*>(
            Object::Produce(QualitySettings::ClassID, 0, kMemManager, kCreateAndRegister));
        quality->ResetToDefaults();
        SetGlobalManager(kQualitySettingsSlot, quality);
        QualitySetting& level = quality->GetLevels()[quality->GetCurrentIndex()];
        level.pixelLightCount = 4;
        level.shadows = 1;
        level.shadowDistance = 50.0f;
        level.shadowProjection = 0;
        level.shadowCascades = 1;
        level.shadowResolution = 3;

        Corva::GameObject& cameraObject = GameObjectTesting::MakeGameObject("camera", false);
        gameObjects.push_back(&cameraObject);
        // The camera looks along its transform's +z: turned to look down at the plane.
        GameObjectTesting::TransformOf(cameraObject).SetLocalPosition(Vector3f(0, 0, kCameraHeight));
        GameObjectTesting::TransformOf(cameraObject).SetLocalRotation(AxisAngle(Vector3f(0, 1, 0), 180.0f));
        camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        camera->ResetToDefaults();
        cameraObject.AddComponentInternal(*camera);
        camera->SetFov(60.0f);
        camera->SetNear(0.3f);
        camera->SetFar(100.0f);
        GetRenderManager().SetCurrentCameraID(camera->GetInstanceID());
        loop = &camera->GetRenderLoop();
    }

    void TearDown() override
    {
        if (camera != nullptr)
        {
            RenderTexture::SetActive(nullptr);
            squares.clear();
            if (GetRenderBufferManagerPtr())
                GetRenderBufferManager().Cleanup();
            SetGlobalManager(kQualitySettingsSlot, nullptr);
            DestroySingleObject(quality);
            for (Object* object : assets)
                DestroySingleObject(object);
            for (Corva::GameObject* gameObject : gameObjects)
                GameObjectTesting::DestroyHierarchy(*gameObject);
            DestroyRenderManager();
        }
        GfxDeviceGLTest::TearDown();
    }

    Corva::Material* MakeMaterial(const std::string& text) { return &ShaderTesting::MakeDeviceMaterial(text, assets); }

    Light& MakeLight(int type, const Vector3f& position, const Quaternionf& rotation)
    {
        Light& light = LightTesting::MakeLightObject(gameObjects, type, position, rotation);
        light.GetShadows().m_Type = 1;
        light.GetShadows().m_Resolution = 3;
        return light;
    }

    Square& AddSquare(Corva::Material* material, float half, float z)
    {
        squares.push_back(std::make_unique<Square>(*device, half, z));
        squares.back()->materials = {material};
        return *squares.back();
    }

    // The camera's cull as the render loop reads it: shadow range, camera values and the casters.
    void Cull()
    {
        ShadowCullCameraInput& input = results.shadowCamera;
        input = ShadowCullCameraInput();
        input.camera = camera;
        input.pixelViewport = Rectf(0, 0, (float)kScreen, (float)kScreen);
        input.nearClip = 0.3f;
        input.farClip = 100.0f;
        input.fieldOfView = 60.0f;
        input.position = Vector3f(0, 0, kCameraHeight);
        input.forward = Vector3f(0, 0, -1);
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
        for (auto& square : squares)
        {
            SceneNode node;
            node.renderer = square.get();
            sceneNodes.push_back(node);
            AABB box;
            square->GetWorldAABB(box);
            sceneBounds.push_back(box);
        }
        parameters.nodeLists[kDynamicSceneNodes].nodes = sceneNodes.data();
        parameters.nodeLists[kDynamicSceneNodes].bounds = sceneBounds.data();
        parameters.nodeLists[kDynamicSceneNodes].count = (int)sceneNodes.size();
        SetupShadowCullData(input, input.position, ShadowReplacementShader{}, &parameters, results.shadowCullData);
        loop->cullResults = &results;
        loop->shadowCullData = &results.shadowCullData;
        loop->worldToCamera = input.worldToCamera;
        loop->cameraRect = Rectf(0, 0, (float)kScreen, (float)kScreen);
        loop->queueRangeStart = kQueueIndexMin;
        loop->queueRangeEnd = kQueueIndexOpaqueEnd;
    }

    // One list entry per receiver (listed squares); the caster only casts.
    void List(Square& square)
    {
        VisibleNode node;
        square.GetWorldAABB(node.worldBounds);
        node.worldMatrix = square.GetWorldMatrix();
        node.localBounds = square.GetLocalAABB();
        node.invScale = 1.0f;
        node.transformType = square.GetTransformType();
        node.renderer = &square;
        visibleNodes.push_back(node);
        RenderObjectData data;
        data.material = square.materials[0];
        data.shader = data.material->GetShader();
        data.queue = 2000;
        data.visibleNode = &visibleNodes.back();
        list.push_back(data);
    }

    void SetMainLight(Light& light)
    {
        lights.lights.clear();
        lights.lights.push_back(ActiveLight());
        SetupDirectionalActiveLight(light, lights.lights.back());
        lights.lights.back().castsShadows = true;
        lights.hasMainLight = true;
        lights.numDirLights = 1;
    }

    std::vector<uint8_t> RenderScene(bool opaque = true)
    {
        camera->SetupRender(kRenderFlagSetRenderTarget);
        const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
        device->Clear(kGfxClearAll, grey, 1.0f, 0);
        RenderLoop::RenderForward(*loop, list, opaque, false, nullptr, lights, false, false);
        RenderTexture::SetActive(nullptr);
        return ReadBackBuffer();
    }

    // Where the view ray through the pixel centre meets the plane z = height.
    Vector3f PixelOnPlane(int x, int y, float height = 0.0f)
    {
        Matrix4x4f clipToWorld;
        InvertMatrix4x4Full(camera->GetWorldToClipMatrix().m_Data, clipToWorld.m_Data);
        const float nx = (x + 0.5f) / kScreen * 2.0f - 1.0f, ny = (y + 0.5f) / kScreen * 2.0f - 1.0f;
        const Vector3f a = clipToWorld.PerspectiveMultiplyPoint3(Vector3f(nx, ny, -1.0f));
        const Vector3f b = clipToWorld.PerspectiveMultiplyPoint3(Vector3f(nx, ny, 1.0f));
        const float t = (a.z - height) / (a.z - b.z);
        return a + (b - a) * t;
    }

    // Checks every receiver pixel: dark exactly where the caster square, carried along the light's
    // travel direction onto z = 0, covers it; within one pixel of the shadow's edge either is right.
    void ExpectShadowOfCaster(const std::vector<uint8_t>& pixels, const Vector3f& travel, const char* what)
    {
        // Every point of the caster moves by the same shift along the light onto the plane.
        const Vector3f shift = travel * (-kCasterHeight / travel.z);
        ExpectShadowRect(pixels, -kCasterHalf + shift.x, kCasterHalf + shift.x, -kCasterHalf + shift.y,
                         kCasterHalf + shift.y, what);
    }

    // From a light at a point, the caster's corners land on the plane scaled about the light's foot by
    // height / (height - caster height).
    void ExpectShadowOfCasterFrom(const std::vector<uint8_t>& pixels, const Vector3f& light, const char* what)
    {
        const float scale = light.z / (light.z - kCasterHeight);
        ExpectShadowRect(pixels, light.x + (-kCasterHalf - light.x) * scale, light.x + (kCasterHalf - light.x) * scale,
                         light.y + (-kCasterHalf - light.y) * scale, light.y + (kCasterHalf - light.y) * scale, what);
    }

    void ExpectShadowRect(const std::vector<uint8_t>& pixels, float u0, float u1, float v0, float v1, const char* what)
    {
        const float pixel = std::fabs(PixelOnPlane(1, 0).x - PixelOnPlane(0, 0).x);
        int dark = 0, lit = 0, wrong = 0;
        for (int y = 0; y < kScreen; ++y)
            for (int x = 0; x < kScreen; ++x)
            {
                const Vector3f p = PixelOnPlane(x, y);
                if (std::max(std::fabs(p.x), std::fabs(p.y)) > kReceiverHalf - pixel)
                    continue;
                const uint8_t value = pixels[((size_t)y * kScreen + x) * 4];
                const float inside = std::min(std::min(p.x - u0, u1 - p.x), std::min(p.y - v0, v1 - p.y));
                if (std::fabs(inside) <= pixel)
                    continue;
                const bool expectDark = inside > 0.0f;
                const bool isDark = value < 64;
                EXPECT_TRUE(value < 64 || value > 192) << what << ": pixel " << x << ", " << y << " is " << (int)value;
                if (isDark != expectDark && wrong++ < 5)
                    ADD_FAILURE() << what << ": pixel " << x << ", " << y << (isDark ? " is dark" : " is lit");
                (isDark ? dark : lit)++;
            }
        EXPECT_EQ(wrong, 0) << what;
        // The 4 x 4 square's shadow is at least some 16 pixels wide on the plane.
        EXPECT_GT(dark, 100) << what;
        EXPECT_GT(lit, 1000) << what;
    }

    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
    QualitySettings* quality = nullptr;
    CullResults results;
    SceneCullingParameters parameters;
    std::vector<SceneNode> sceneNodes;
    std::vector<AABB> sceneBounds;
    ActiveLights lights;
    std::vector<std::unique_ptr<Square>> squares;
    std::vector<VisibleNode> visibleNodes = std::vector<VisibleNode>();
    RenderObjectDataContainer list{kMemDynamicArray};
    std::vector<Object*> assets;
    std::vector<Corva::GameObject*> gameObjects;
};

int LightPositionRangeIndex()
{
    int index = -1;
    FindBuiltinShaderParamByName("_LightPositionRange", index);
    return index;
}

// The light shines along its transform's +z: turned about y by `degrees`, along (sin, 0, cos).
Vector3f TravelOf(float degrees)
{
    const double r = degrees * 3.14159265358979323846 / 180.0;
    return Vector3f((float)std::sin(r), 0.0f, (float)std::cos(r));
}
} // namespace

TEST_F(ForwardShadowsGL, DirectionalShadowFallsWhereTheCasterProjectsAlongTheLight)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    visibleNodes.reserve(8);
    Corva::Material* receiverMaterial = MakeMaterial(kMapReceiverShader);
    Square& receiver = AddSquare(receiverMaterial, kReceiverHalf, 0.0f);
    AddSquare(MakeMaterial(kMapReceiverShader), kCasterHalf, kCasterHeight);
    const float yaw = 200.0f;
    Light& light = MakeLight(kLightDirectional, Vector3f(0, 0, 30), AxisAngle(Vector3f(0, 1, 0), yaw));
    SetMainLight(light);
    Cull();
    List(receiver);
    RenderBufferManager& pool = GetRenderBufferManager();
    const int takenBefore = pool.GetTakenCount();
    const int createdBefore = pool.GetCreatedCount();
    const std::vector<uint8_t> pixels = RenderScene();
    EXPECT_GT(receiver.draws, 0);
    ExpectShadowOfCaster(pixels, TravelOf(yaw), "shadow map");
    EXPECT_GT(pool.GetCreatedCount(), createdBefore) << "a shadow map was taken from the pool";
    EXPECT_EQ(pool.GetTakenCount(), takenBefore) << "every shadow texture is back in the pool";

    // The same list drawn as a transparent one renders no shadow map and takes nothing from the pool.
    const int drawsBefore = receiver.draws;
    const int createdAfter = pool.GetCreatedCount();
    RenderScene(false);
    EXPECT_EQ(receiver.draws, drawsBefore + 1) << "drawn once, never into a shadow map";
    EXPECT_EQ(pool.GetCreatedCount(), createdAfter);
    EXPECT_EQ(pool.GetTakenCount(), takenBefore);
}

TEST_F(ForwardShadowsGL, ScreenSpaceCollectionDarkensTheSameRegion)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // Neither ES device reports screen-space shadow collection: the test turns it on.
    GetGraphicsCaps().hasShadowCollectorPass = true;
    visibleNodes.reserve(8);
    Corva::Material* receiverMaterial = MakeMaterial(kScreenReceiverShader);
    Square& receiver = AddSquare(receiverMaterial, kReceiverHalf, 0.0f);
    AddSquare(MakeMaterial(kMapReceiverShader), kCasterHalf, kCasterHeight);
    const float yaw = 160.0f;
    Light& light = MakeLight(kLightDirectional, Vector3f(0, 0, 30), AxisAngle(Vector3f(0, 1, 0), yaw));
    SetMainLight(light);
    Cull();
    List(receiver);
    RenderBufferManager& pool = GetRenderBufferManager();
    const int takenBefore = pool.GetTakenCount();
    const int createdBefore = pool.GetCreatedCount();
    const std::vector<uint8_t> pixels = RenderScene();
    // Cast into the map (it is in the scene too), collected, lit.
    EXPECT_EQ(receiver.draws, 3);
    ExpectShadowOfCaster(pixels, TravelOf(yaw), "screen-space");
    // The shadow map and the screen-space texture.
    EXPECT_GE(pool.GetCreatedCount() - createdBefore, 2);
    EXPECT_EQ(pool.GetTakenCount(), takenBefore) << "every shadow texture is back in the pool";
}

// A spot and a point light as additional per-pixel lights of the receiver (the main directional
// light casts no shadow): the additive pass reads each light's own map and "_LightPositionRange".
TEST_F(ForwardShadowsGL, SpotAndPointLightShadowsInTheAdditivePass)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    struct Case
    {
        const char* what;
        int type;
        const std::string* shader;
    };
    const Case cases[] = {{"spot light", kLightSpot, &kSpotReceiverShader},
                          {"point light", kLightPoint, &kPointReceiverShader}};
    const Vector3f at(1.0f, 0.5f, 10.0f);
    for (const Case& c : cases)
    {
        squares.clear();
        visibleNodes.clear();
        visibleNodes.reserve(8);
        list.clear();
        Square& receiver = AddSquare(MakeMaterial(*c.shader), kReceiverHalf, 0.0f);
        AddSquare(MakeMaterial(kMapReceiverShader), kCasterHalf, kCasterHeight);
        Light& main = MakeLight(kLightDirectional, Vector3f(0, 0, 30), AxisAngle(Vector3f(0, 1, 0), 180.0f));
        main.GetShadows().m_Type = 0;
        Light& light = MakeLight(c.type, at, AxisAngle(Vector3f(0, 1, 0), 180.0f));
        light.SetRange(30.0f);
        light.SetSpotAngle(120.0f);
        light.SetRenderMode(kLightRenderImportant);
        Cull();
        lights.lights.clear();
        lights.lights.resize_initialized(2, ActiveLight());
        SetupDirectionalActiveLight(main, lights.lights[0]);
        lights.lights[0].castsShadows = false;
        SetupActiveLight(parameters, results.shadowCullData, light, at, 30.0f, Rectf(0, 0, 1, 1), true,
                         lights.lights[1], 1.0f);
        ASSERT_TRUE(lights.lights[1].castsShadows) << c.what;
        lights.hasMainLight = true;
        lights.numDirLights = 1;
        lights.numSpotLights = c.type == kLightSpot ? 1 : 0;
        lights.numPointLights = c.type == kLightPoint ? 1 : 0;
        List(receiver);
        RenderBufferManager& pool = GetRenderBufferManager();
        const int takenBefore = pool.GetTakenCount();
        const std::vector<uint8_t> pixels = RenderScene();
        ExpectShadowOfCasterFrom(pixels, at, c.what);
        EXPECT_EQ(pool.GetTakenCount(), takenBefore) << c.what << ": every shadow texture is back in the pool";
        if (c.type == kLightPoint)
        {
            const Vector4f& range = device->GetBuiltinParamValues().GetVectorParam(LightPositionRangeIndex());
            EXPECT_FLOAT_EQ(range.w, 1.0f / 30.0f) << c.what;
        }
    }
}

// One light's shadow values as the device's built-in parameters hold them after SetShadowParams.
TEST_F(ForwardShadowsGL, ShadowParamsReachTheBuiltinParameters)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    auto* map = static_cast<RenderTexture*>(
        Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    assets.push_back(map);
    map->SetWidth(1024);
    map->SetHeight(512);
    Cull();
    BuiltinShaderParamValues& builtins = device->GetBuiltinParamValues();
    auto vector = [&](const char* name) {
        int index = -1;
        EXPECT_TRUE(FindBuiltinShaderParamByName(name, index)) << name;
        return builtins.GetVectorParam(index);
    };
    auto expectVector = [&](const char* name, const Vector4f& expected, const char* what) {
        const Vector4f got = vector(name);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(got[i], expected[i]) << what << ": " << name << "[" << i << "]";
    };
    int rangeIndex = -1, matrixIndex = -1;
    FindBuiltinShaderParamByName("_LightPositionRange", rangeIndex);
    FindBuiltinMatrixParam("_World2Shadow", matrixIndex);

    Matrix4x4f worldToShadow;
    worldToShadow.SetTR(Vector3f(1, 2, 3), AxisAngle(Vector3f(0, 0, 1), 30.0f));
    // The quality level: distance 50 within the far plane of 100, close fit (no sphere). Fade starts
    // at 0.8 of the distance: scale 1 / (0.2 x 50) = 0.1, offset -40 x 0.1 = -4.
    const Vector4f fade(1.0f - 0.75f, 100.0f / 50.0f, 0.1f, -4.0f);
    struct Case
    {
        const char* what;
        int type;
        bool dualLightmaps;
    };
    const Case cases[] = {{"point light", kLightPoint, false},
                          {"spot light", kLightSpot, false},
                          {"directional light, dual lightmaps", kLightDirectional, true}};
    for (const Case& c : cases)
    {
        Light& light = MakeLight(c.type, Vector3f(4, -2, 7), Quaternionf::identity());
        light.SetRange(8.0f);
        light.GetShadows().m_Strength = 0.75f;
        const Vector4f before(9, 9, 9, 9);
        builtins.SetVectorParam(rangeIndex, before);
        SetShadowParams(results.shadowCamera, nullptr, light, map, worldToShadow, c.dualLightmaps);

        const Matrix4x4f& matrix = builtins.GetMatrixParam(matrixIndex);
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(matrix.m_Data[i], worldToShadow.m_Data[i]) << c.what << ": _World2Shadow[" << i << "]";
        // Half a texel of the 1024 x 512 map in each diagonal direction.
        expectVector("_ShadowOffsets0", Vector4f(-0.00048828125f, -0.0009765625f, 0, 0), c.what);
        expectVector("_ShadowOffsets1", Vector4f(0.00048828125f, -0.0009765625f, 0, 0), c.what);
        expectVector("_ShadowOffsets2", Vector4f(-0.00048828125f, 0.0009765625f, 0, 0), c.what);
        expectVector("_ShadowOffsets3", Vector4f(0.00048828125f, 0.0009765625f, 0, 0), c.what);
        expectVector("_LightPositionRange", c.type == kLightPoint ? Vector4f(4, -2, 7, 1.0f / 8.0f) : before, c.what);
        expectVector("corva_LightmapFade", fade, c.what);
        expectVector("_LightShadowData",
                     c.dualLightmaps ? Vector4f(fade.x, fade.y, 0.0f, 0.0f) : fade, c.what);
        expectVector("corva_ShadowFadeCenterAndType", Vector4f(0, 0, kCameraHeight, 0), c.what);
    }
}

// The collector items of the shadow receivers: the mesh key's low 16 bits, the transform type's low
// 2 bits and 14 bits of clip-space depth, sorted ascending; receivers without a collector pass are
// left out.
TEST_F(ForwardShadowsGL, CollectorItemKeysAndOrder)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Corva::Material* collecting = MakeMaterial(kScreenReceiverShader);
    Corva::Material* plain = MakeMaterial(kMapReceiverShader);
    Cull();
    // Depth z / w of the camera's perspective projection at view distance d (near 0.3, far 100).
    const double n = 0.3, f = 100.0;
    auto clipDepth = [&](double d) { return (f + n) / (f - n) - 2.0 * f * n / ((f - n) * d); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        uint32_t meshKey;
        int transformType;
        float centreZ;
        bool collects;
        uint32_t depth;
    };
    const Case cases[] = {
        {"behind the camera", 0x0003u, 0, kCameraHeight + 10.0f, true, 0u},
        {"beyond the far plane", 0x0001u, 1, kCameraHeight - 200.0f, true, 16383u},
        {"on the plane", 0x12345u, 5, 0.0f, true, (uint32_t)(clipDepth(20.0) * 16383.0)},
        {"nearer the camera", 0x2345u, 1, 10.0f, true, (uint32_t)(clipDepth(10.0) * 16383.0)},
        {"NaN bounds", 0x0002u, 2, nan, true, 0u},
        {"no collector pass", 0x0000u, 0, 0.0f, false, 0u},
    };
    const int count = (int)(sizeof(cases) / sizeof(cases[0]));
    visibleNodes.reserve(count);
    for (const Case& c : cases)
    {
        Square& square = AddSquare(c.collects ? collecting : plain, 1.0f, 0.0f);
        square.meshKey = c.meshKey;
        square.transformType = c.transformType;
        square.RefreshTransformInfo();
        List(square);
        visibleNodes.back().worldBounds = AABB(Vector3f(0.5f, -0.5f, c.centreZ), Vector3f(1, 1, 1));
        visibleNodes.back().transformType = c.transformType;
    }
    ForwardContext context(*loop, list);
    context.shadowCullData = &results.shadowCullData;
    context.records.resize_initialized(count, ForwardObjectRecord());
    for (int i = 0; i < count; ++i)
    {
        context.records[i].subShaderIndex = 0;
        context.shadowReceivers.push_back(i);
    }
    dynamic_array<CollectorItem> items(kMemTempAlloc);
    ASSERT_EQ(BuildCollectorItems(context, items), count - 1);

    std::vector<std::pair<uint32_t, int>> expected;
    for (int i = 0; i < count; ++i)
        if (cases[i].collects)
            expected.push_back({(cases[i].meshKey & 0xffffu) << 16 | ((uint32_t)cases[i].transformType & 3u) << 14 |
                                    cases[i].depth,
                                i});
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(items[i].objectIndex, expected[i].second) << "item " << i;
        EXPECT_EQ(items[i].key, expected[i].first) << cases[expected[i].second].what;
    }

    // The material's collector hash orders first, then the key, both unsigned.
    CollectorItem table[] = {{5u, 0x80000000u, 0}, {0xffff0000u, 1u, 1}, {1u, 1u, 2}, {0u, 0x80000000u, 3}};
    SortCollectorItems(table, 4);
    const int order[] = {2, 1, 3, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(table[i].objectIndex, order[i]) << "sorted item " << i;
}

// The deferred path's leftovers: the camera draws into a target with its own depth and is not
// cleared in this pass. The collection then tests against the scene's depth (cleared in colour
// only), so a receiver pixel hidden behind nearer scene geometry is never collected and reads as
// unshadowed, even inside the caster's shadow.
TEST_F(ForwardShadowsGL, CollectionKeepsTheSceneDepthOfACameraTarget)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // Neither ES device reports screen-space shadow collection: the test turns it on.
    GetGraphicsCaps().hasShadowCollectorPass = true;
    auto* target = static_cast<RenderTexture*>(
        Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    assets.push_back(target);
    target->SetWidth(kScreen);
    target->SetHeight(kScreen);
    target->SetDepthFormat(2);
    ASSERT_TRUE(target->Create());
    camera->SetTargetTexture(target);

    // The base pass draws over everything (ZTest Always), so the collected term shows everywhere.
    std::string text = kScreenReceiverShader;
    text.replace(text.find("ZTest LEqual"), 12, "ZTest Always");
    visibleNodes.reserve(8);
    Square& receiver = AddSquare(MakeMaterial(text), kReceiverHalf, 0.0f);
    AddSquare(MakeMaterial(kMapReceiverShader), kCasterHalf, kCasterHeight);
    const float yaw = 160.0f;
    Light& light = MakeLight(kLightDirectional, Vector3f(0, 0, 30), AxisAngle(Vector3f(0, 1, 0), yaw));
    SetMainLight(light);
    Cull();
    List(receiver);

    // The scene's depth: an occluder at height 10 over x in [0.8, 8], drawn before the forward pass.
    const float occluderX0 = 0.8f, occluderX1 = 8.0f, occluderHeight = 10.0f;
    camera->SetupRender(kRenderFlagSetRenderTarget);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    device->Clear(kGfxClearAll, grey, 1.0f, 0);
    Corva::Material* depthOnly = MakeMaterial(std::string("Shader \"Test/Occluder\" { SubShader { ") + kBlackBasePass + " } }");
    Matrix4x4f identity;
    identity.SetIdentity();
    device->SetViewMatrix(loop->worldToCamera.m_Data);
    device->SetWorldMatrix(identity.m_Data);
    const ShaderChannelBindings* channels = depthOnly->SetPass(0, 0);
    ASSERT_NE(channels, nullptr);
    QuadMesh occluder(*device);
    const uint8_t white[4] = {255, 255, 255, 255};
    occluder.AddQuad(occluderX0, -8.0f, occluderX1, 8.0f, occluderHeight, white);
    occluder.Draw(*channels, false);

    RenderTexture::SetActive(target);
    RenderLoop::RenderForward(*loop, list, true, true, nullptr, lights, false, false);
    RenderTexture::SetActive(target);
    std::vector<uint8_t> pixels((size_t)kScreen * kScreen * 4);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, kScreen, kScreen, pixels.data()));
    RenderTexture::SetActive(nullptr);
    camera->SetTargetTexture(nullptr);

    const Vector3f shift = TravelOf(yaw) * (-kCasterHeight / TravelOf(yaw).z);
    const float u0 = -kCasterHalf + shift.x, u1 = kCasterHalf + shift.x;
    const float v0 = -kCasterHalf + shift.y, v1 = kCasterHalf + shift.y;
    const float pixel = std::fabs(PixelOnPlane(1, 0).x - PixelOnPlane(0, 0).x);
    const float pixelAtOccluder = std::fabs(PixelOnPlane(1, 0, occluderHeight).x - PixelOnPlane(0, 0, occluderHeight).x);
    int hiddenInShadow = 0, dark = 0, wrong = 0;
    for (int y = 0; y < kScreen; ++y)
        for (int x = 0; x < kScreen; ++x)
        {
            const Vector3f p = PixelOnPlane(x, y);
            if (std::max(std::fabs(p.x), std::fabs(p.y)) > kReceiverHalf - pixel)
                continue;
            const Vector3f q = PixelOnPlane(x, y, occluderHeight);
            const float behind = std::min(q.x - occluderX0, occluderX1 - q.x);
            if (std::fabs(behind) <= pixelAtOccluder)
                continue;
            const float inside = std::min(std::min(p.x - u0, u1 - p.x), std::min(p.y - v0, v1 - p.y));
            if (behind < 0.0f && std::fabs(inside) <= pixel)
                continue;
            const bool expectDark = behind < 0.0f && inside > 0.0f;
            if (behind > 0.0f && inside > pixel)
                ++hiddenInShadow;
            const uint8_t value = pixels[((size_t)y * kScreen + x) * 4];
            const bool isDark = value < 64;
            if (isDark != expectDark && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << (isDark ? " is dark" : " is lit")
                              << (behind > 0.0f ? " behind the occluder" : "");
            dark += isDark ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(dark, 50) << "the shadow shows where nothing hides the receiver";
    EXPECT_GT(hiddenInShadow, 50) << "the occluder hides part of the shadow";
}
