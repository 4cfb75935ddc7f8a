// Shadow maps rendered on the real GL ES device of the binary. Depth maps cannot be read back on
// OpenGL ES, so each map is checked through what it does to a receiver: a plane drawn with a test
// shader that samples the map through the returned world-to-shadow matrix must be dark exactly
// where the caster's corners, projected by that matrix here, say (within a texel at the edges).

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Camera/Shadows/ShadowMap.h"
#include "Runtime/Camera/Shadows/ShadowRenderContext.h"
#include "Runtime/Camera/Shadows/Tests/ShadowTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/AABB.h"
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
#define SHADOW_TEST_PROGRAM(vertex, fragment)                                                                  \
    "SubProgram \"gles3 \" { Bind \"vertex\" Vertex SetTexture 0 [_ShadowMapTexture] 2D 0 \"!!GLES3#version 300 es\n" \
    "#ifdef VERTEX\nin highp vec4 _glesVertex;\n" vertex "#endif\n#ifdef FRAGMENT\nout lowp vec4 _glesFragColor;\n" \
    fragment "#endif\n\" }"
#define SHADOW_TEST_VARYING_OUT "out"
#define SHADOW_TEST_VARYING_IN "in"
#define SHADOW_TEST_SAMPLE "texture"
#define SHADOW_TEST_COLOR "_glesFragColor"
#else
#define SHADOW_TEST_PROGRAM(vertex, fragment)                                                                  \
    "SubProgram \"gles \" { Bind \"vertex\" Vertex SetTexture 0 [_ShadowMapTexture] 2D 0 \"!!GLES\n"          \
    "#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n" vertex "#endif\n#ifdef FRAGMENT\n" fragment "#endif\n\" }"
#define SHADOW_TEST_VARYING_OUT "varying"
#define SHADOW_TEST_VARYING_IN "varying"
#define SHADOW_TEST_SAMPLE "texture2D"
#define SHADOW_TEST_COLOR "gl_FragColor"
#endif

// Casters write depth, and for the cube maps of point lights their distance to the light in
// units of the range as colour.
const std::string kCasterShader = std::string(R"(Shader "Test/ShadowCaster" {
    SubShader { Pass { Name "CASTER" Tags { "LightMode"="ShadowCaster" } ZWrite On ZTest LEqual Cull Off
        Program "vp" { )") + SHADOW_TEST_PROGRAM(
    "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\n" SHADOW_TEST_VARYING_OUT
    " highp vec3 world;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; world = (_Object2World * "
    "_glesVertex).xyz; }\n",
    "uniform highp vec4 _LightPositionRange;\n" SHADOW_TEST_VARYING_IN " highp vec3 world;\n"
    "void main() { highp float d = length(world - _LightPositionRange.xyz) * _LightPositionRange.w; "
    SHADOW_TEST_COLOR " = vec4(d, d, d, 1.0); }\n") + " } } } }";

// Receivers draw in world space (identity world matrix): black where the map holds something
// nearer the light than the receiver, white elsewhere.
const std::string kReceiverShader = std::string(R"(Shader "Test/ShadowReceiver" {
    Properties { _ShadowMapTexture ("Map", 2D) = "white" { } }
    SubShader { Pass { ZWrite Off ZTest Always Cull Off
        Program "vp" { )") + SHADOW_TEST_PROGRAM(
    "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 corva_World2Shadow;\n" SHADOW_TEST_VARYING_OUT
    " highp vec4 shadowCoord;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; shadowCoord = "
    "corva_World2Shadow * _glesVertex; }\n",
    "uniform highp sampler2D _ShadowMapTexture;\n" SHADOW_TEST_VARYING_IN " highp vec4 shadowCoord;\n"
    "void main() { highp vec3 p = shadowCoord.xyz / shadowCoord.w; highp float stored = " SHADOW_TEST_SAMPLE
    "(_ShadowMapTexture, p.xy).r; " SHADOW_TEST_COLOR " = p.z - 0.004 > stored ? vec4(0.0, 0.0, 0.0, 1.0) : "
    "vec4(1.0); }\n") + " } } } }";

#if CORVA_TEST_GLES_API == 3
#define SHADOW_TEST_CUBE_PROGRAM(vertex, fragment)                                                             \
    "SubProgram \"gles3 \" { Bind \"vertex\" Vertex SetTexture 0 [_ShadowMapTexture] CUBE 0 \"!!GLES3#version 300 es\n" \
    "#ifdef VERTEX\nin highp vec4 _glesVertex;\n" vertex "#endif\n#ifdef FRAGMENT\nout lowp vec4 _glesFragColor;\n" \
    fragment "#endif\n\" }"
#define SHADOW_TEST_SAMPLE_CUBE "texture"
#else
#define SHADOW_TEST_CUBE_PROGRAM(vertex, fragment)                                                             \
    "SubProgram \"gles \" { Bind \"vertex\" Vertex SetTexture 0 [_ShadowMapTexture] CUBE 0 \"!!GLES\n"        \
    "#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n" vertex "#endif\n#ifdef FRAGMENT\n" fragment "#endif\n\" }"
#define SHADOW_TEST_SAMPLE_CUBE "textureCube"
#endif

// The receiver of a point light: dark where the cube map, looked up along the way from the light,
// holds a nearer caster.
const std::string kCubeReceiverShader = std::string(R"(Shader "Test/CubeShadowReceiver" {
    Properties { _ShadowMapTexture ("Map", Cube) = "white" { } }
    SubShader { Pass { ZWrite Off ZTest Always Cull Off
        Program "vp" { )") + SHADOW_TEST_CUBE_PROGRAM(
    "uniform highp mat4 glstate_matrix_mvp;\nuniform highp mat4 _Object2World;\n" SHADOW_TEST_VARYING_OUT
    " highp vec3 world;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; world = (_Object2World * "
    "_glesVertex).xyz; }\n",
    "uniform highp samplerCube _ShadowMapTexture;\nuniform highp vec4 _LightPositionRange;\n" SHADOW_TEST_VARYING_IN
    " highp vec3 world;\nvoid main() { highp vec3 toPoint = world - _LightPositionRange.xyz; highp float stored = "
    SHADOW_TEST_SAMPLE_CUBE "(_ShadowMapTexture, toPoint).r; " SHADOW_TEST_COLOR " = length(toPoint) * "
    "_LightPositionRange.w - 0.02 > stored ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(1.0); }\n") + " } } } }";

const int kScreen = 96;
// The receiver's square, seen straight down by the test's orthographic view.
const float kReceiverHalf = 6.0f;

// A caster drawing one square of its own in world space.
class SquareCaster : public FakeCaster
{
public:
    // The square in its own space, turned into the world by rotation.
    SquareCaster(GfxDevice& device, float x0, float y0, float x1, float y1, float z,
                 const Quaternionf& turn = Quaternionf::identity())
        : mesh(device)
    {
        const uint8_t white[4] = {255, 255, 255, 255};
        mesh.AddQuad(x0, y0, x1, y1, z, white);
        Place(AABB(Vector3f((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, z),
                   Vector3f(std::fabs(x1 - x0) * 0.5f, std::fabs(y1 - y0) * 0.5f, 0.01f)),
              turn, Vector3f(0, 0, 0));
    }
    void Render(int, const ShaderChannelBindings& channels) override
    {
        ++draws;
        mesh.Draw(channels, false);
    }
    QuadMesh mesh;
    int draws = 0;
};

Vector3f Project(const Matrix4x4f& m, const Vector3f& p)
{
    return m.PerspectiveMultiplyPoint3(p);
}

// Inside the projected caster rectangle (the caster is a square parallel to the map) by more
// than margin: 1; outside by more than margin: 0; else -1.
int ClassifyAgainstRect(const Vector3f& uv, float u0, float v0, float u1, float v1, float margin)
{
    const float inside = std::min(std::min(uv.x - u0, u1 - uv.x), std::min(uv.y - v0, v1 - uv.y));
    if (inside > margin)
        return 1;
    if (inside < -margin)
        return 0;
    return -1;
}

class ShadowMapGL : public GfxDeviceGLTest
{
protected:
    ShadowMapGL()
    {
        width = kScreen;
        height = kScreen;
    }

    void Prepare()
    {
        static const bool registered = [] {
            RegisterLightClass();
            RegisterTextureClasses();
            RegisterRenderTextureClass();
            RegisterMaterialClass();
            GameObjectTesting::EnsureEngineInitialized();
            ShaderTesting::EnsureShaderClassesRegistered();
            Light::InitializeClass();
            GetMessageHandler()->Initialize();
            return true;
        }();
        (void)registered;
        SetGfxDevice(device);
        if (GetRenderBufferManagerPtr() == nullptr)
            CreateRenderBufferManager();
        BeginFrame();
        // The depth-texture path on both devices; the receiver samples depth as a plain texture.
        GetGraphicsCaps().hasNativeShadowMap = false;
        ASSERT_TRUE(GetGraphicsCaps().hasNativeDepthTexture) << "the device renders depth into textures";
        casterMaterial = MakeMaterial(kCasterShader);
        receiverMaterial = MakeMaterial(kReceiverShader);
        cubeReceiverMaterial = MakeMaterial(kCubeReceiverShader);
        quality.shadowDistance = 50.0f;
        quality.shadowProjection = 0;
        quality.shadowCascades = 1;
        quality.shadowResolution = 3;
    }

    void TearDown() override
    {
        if (device != nullptr)
        {
            RenderTexture::SetActive(nullptr);
            casters.clear();
            if (GetRenderBufferManagerPtr())
                GetRenderBufferManager().Cleanup();
            for (Object* object : objects)
                DestroySingleObject(object);
            for (Corva::GameObject* gameObject : gameObjects)
                GameObjectTesting::DestroyHierarchy(*gameObject);
        }
        objects.clear();
        gameObjects.clear();
        GfxDeviceGLTest::TearDown();
    }

    Corva::Material* MakeMaterial(const std::string& text) { return &ShaderTesting::MakeDeviceMaterial(text, objects); }

    Light& MakeLight(int type, const Vector3f& position, const Quaternionf& rotation)
    {
        Light& light = LightTesting::MakeLightObject(gameObjects, type, position, rotation);
        light.GetShadows().m_Type = 1;
        light.GetShadows().m_Resolution = 3;
        return light;
    }

    SquareCaster& AddCaster(float x0, float y0, float x1, float y1, float z,
                            const Quaternionf& turn = Quaternionf::identity())
    {
        casters.push_back(std::make_unique<SquareCaster>(*device, x0, y0, x1, y1, z, turn));
        casters.back()->materials = {casterMaterial};
        return *casters.back();
    }

    // The camera whose shadow range is rendered: above the scene looking down -z.
    void SetupContext(const Vector3f& eye, const Quaternionf& turn = Quaternionf::identity())
    {
        shadowContext = ShadowRenderContext();
        shadowContext.camera = MakeCamera(eye, turn, 60.0f, 0.3f, 100.0f);
        shadowContext.quality = &quality;
        parameters = SceneCullingParameters();
        parameters.worldToClipMatrix = shadowContext.camera.worldToClip;
        ExtractFrustumPlanes(shadowContext.camera.worldToClip, parameters.cullingPlanes);
        parameters.planeCount = 6;
        parameters.cullingMask = ~0u;
        parameters.cameraPosition = eye;
        nodes.clear();
        bounds.clear();
        for (auto& caster : casters)
        {
            SceneNode node;
            node.renderer = caster.get();
            nodes.push_back(node);
            AABB box;
            caster->GetWorldAABB(box);
            bounds.push_back(box);
        }
        parameters.nodeLists[kDynamicSceneNodes].nodes = nodes.data();
        parameters.nodeLists[kDynamicSceneNodes].bounds = bounds.data();
        parameters.nodeLists[kDynamicSceneNodes].count = (int)nodes.size();
        SetupShadowCullData(shadowContext.camera, quality, eye, ShadowReplacementShader{}, &parameters,
                            shadowContext.cullData);
    }

    RenderTexture* Render(Light& light, const Rectf& screenRect, Matrix4x4f worldToShadow[4])
    {
        ActiveLight active;
        active.light = &light;
        active.screenRect = screenRect;
        const MinMaxAABB receivers(Vector3f(-kReceiverHalf, -kReceiverHalf, -0.01f),
                                   Vector3f(kReceiverHalf, kReceiverHalf, 0.01f));
        return RenderShadowMap(shadowContext, active, receivers, worldToShadow);
    }

    // The receiver square at z = 0 drawn over the whole back buffer through the map and matrix.
    std::vector<uint8_t> DrawReceiver(RenderTexture* map, const Matrix4x4f& worldToShadow)
    {
        return DrawReceiverWith(receiverMaterial, map, worldToShadow, Quaternionf::identity());
    }
    // The same square in its own space, turned into the world by `turn` and seen straight on.
    std::vector<uint8_t> DrawReceiverWith(Corva::Material* material, RenderTexture* map,
                                          const Matrix4x4f& worldToShadow, const Quaternionf& turn)
    {
        RenderTexture::SetActive(nullptr);
        ResetSceneState(*device, kScreen, kScreen);
        const float black[4] = {0.5f, 0.5f, 0.5f, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        Matrix4x4f projection;
        projection.SetOrtho(-kReceiverHalf, kReceiverHalf, -kReceiverHalf, kReceiverHalf, -1, 1);
        device->SetProjectionMatrix(projection);
        Matrix4x4f world, view;
        world.SetTR(Vector3f(0, 0, 0), turn);
        InvertMatrix4x4Full(world.m_Data, view.m_Data);
        device->SetViewMatrix(view.m_Data);
        device->SetWorldMatrix(world.m_Data);
        int matrixIndex = 0;
        FindBuiltinMatrixParam("corva_World2Shadow", matrixIndex);
        device->GetBuiltinParamValues().SetMatrixParam(matrixIndex, worldToShadow);
        ShaderPropertyName mapName;
        mapName.Init("_ShadowMapTexture");
        material->SetTexture(mapName.index, map);
        const ShaderChannelBindings* channels = material->SetPass(0, 0);
        EXPECT_NE(channels, nullptr);
        QuadMesh receiver(*device);
        const uint8_t white[4] = {255, 255, 255, 255};
        receiver.AddQuad(-kReceiverHalf, -kReceiverHalf, kReceiverHalf, kReceiverHalf, 0, white);
        if (channels)
            receiver.Draw(*channels, false);
        return ReadBackBuffer();
    }

    static Vector3f PixelWorld(int x, int y)
    {
        const float step = 2.0f * kReceiverHalf / kScreen;
        return Vector3f(-kReceiverHalf + (x + 0.5f) * step, -kReceiverHalf + (y + 0.5f) * step, 0.0f);
    }

    // Counts pixels off by more than the edge allowance: dark must be exactly where inShadow says,
    // except within `margin` (in map units) of the shadow's edge, where either is accepted.
    template <class Classify>
    int CountWrongPixels(const std::vector<uint8_t>& pixels, Classify classify, int& outDark, int& outLit)
    {
        int wrong = 0;
        outDark = outLit = 0;
        for (int y = 0; y < kScreen; ++y)
            for (int x = 0; x < kScreen; ++x)
            {
                const uint8_t value = pixels[((size_t)y * kScreen + x) * 4];
                EXPECT_TRUE(value == 0 || value == 255) << "pixel " << x << ", " << y << " is no receiver pixel";
                const int expected = classify(PixelWorld(x, y));  // 1 dark, 0 lit, -1 at an edge
                if (expected < 0)
                    continue;
                const bool dark = value == 0;
                if (dark != (expected == 1))
                {
                    if (wrong < 5)
                        ADD_FAILURE() << "pixel " << x << ", " << y << (dark ? " is dark" : " is lit");
                    ++wrong;
                }
                (dark ? outDark : outLit)++;
            }
        return wrong;
    }

    // The receiver drawn through the map, against the shadow of a caster square parallel to the map
    // with world corners `corner0` and `corner1`, where the matrix projects them: its wrong pixels,
    // within a texel of the map plus a receiver pixel's footprint of the shadow's edge.
    int WrongPixelsUnderSquare(RenderTexture* map, const Matrix4x4f& worldToShadow, const Vector3f& corner0,
                               const Vector3f& corner1, int& outDark, int& outLit)
    {
        const Vector3f c0 = Project(worldToShadow, corner0), c1 = Project(worldToShadow, corner1);
        const float u0 = std::min(c0.x, c1.x), u1 = std::max(c0.x, c1.x);
        const float v0 = std::min(c0.y, c1.y), v1 = std::max(c0.y, c1.y);
        const float pixelInMap =
            std::fabs(Project(worldToShadow, PixelWorld(1, 0)).x - Project(worldToShadow, PixelWorld(0, 0)).x);
        const float margin = 1.0f / map->GetWidth() + pixelInMap;
        const std::vector<uint8_t> pixels = DrawReceiver(map, worldToShadow);
        return CountWrongPixels(
            pixels,
            [&](const Vector3f& p) { return ClassifyAgainstRect(Project(worldToShadow, p), u0, v0, u1, v1, margin); },
            outDark, outLit);
    }

    QualitySetting quality;
    ShadowRenderContext shadowContext;
    SceneCullingParameters parameters;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    std::vector<std::unique_ptr<SquareCaster>> casters;
    std::vector<Object*> objects;
    std::vector<Corva::GameObject*> gameObjects;
    Corva::Material* casterMaterial = nullptr;
    Corva::Material* receiverMaterial = nullptr;
    Corva::Material* cubeReceiverMaterial = nullptr;
};

// The global "_ShadowProjectionParams": (0, near, far, 0) of the last light camera drawn.
Vector4f ShadowProjectionParams()
{
    ShaderPropertyName name;
    name.Init("_ShadowProjectionParams");
    int kind = 0;
    const float* v = Lumacrest::GetGlobalProperties()->GetVectorValue(name.index, &kind);
    return v ? Vector4f(v[0], v[1], v[2], v[3]) : Vector4f(-1, -1, -1, -1);
}

}  // namespace

// A spot light 10 above the receiver, a caster square 5 above it: the shadow lies where the
// caster's corners project through the returned matrix, which is also where the light's rays
// through the corners meet the receiver (twice the caster's size).
TEST_F(ShadowMapGL, SpotLightShadowWhereTheMatrixSays)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Light& light = MakeLight(kLightSpot, Vector3f(0, 0, 10), AxisAngle(Vector3f(0, 1, 0), 180.0f));
    light.SetRange(20.0f);
    light.SetSpotAngle(90.0f);
    SquareCaster& caster = AddCaster(-1, -1, 1, 1, 5);
    SetupContext(Vector3f(0, 0, 20));
    Matrix4x4f worldToShadow[4];
    const int castersBefore = device->GetFrameStats().GetDrawStats().shadowCasters;
    // 200 x 100 view, light rect half of it: 2 x max(100, 50) = 200 -> 256.
    RenderTexture* map = Render(light, Rectf(0, 0, 0.5f, 0.5f), worldToShadow);
    ASSERT_NE(map, nullptr);
    // One draw item, counted in the device's statistics.
    EXPECT_EQ(device->GetFrameStats().GetDrawStats().shadowCasters - castersBefore, 1);
    EXPECT_EQ(map->GetWidth(), 256);
    EXPECT_EQ(map->GetHeight(), 256);
    EXPECT_EQ(map->GetColorFormat(), 1);
    EXPECT_GT(caster.draws, 0);

    // The light camera's near plane at 0.04 x range = 0.8 below the light, its far plane at the
    // range: depth 0 and 1 in the map.
    EXPECT_NEAR(Project(worldToShadow[0], Vector3f(0, 0, 10 - 0.8f)).z, 0.0f, 1e-4f);
    EXPECT_NEAR(Project(worldToShadow[0], Vector3f(0, 0, 10 - 20.0f)).z, 1.0f, 1e-4f);
    const Vector4f projectionParams = ShadowProjectionParams();
    EXPECT_EQ(projectionParams.x, 0.0f);
    EXPECT_FLOAT_EQ(projectionParams.y, 0.8f);
    EXPECT_FLOAT_EQ(projectionParams.z, 20.0f);
    EXPECT_EQ(projectionParams.w, 0.0f);

    const Vector3f c0 = Project(worldToShadow[0], Vector3f(-1, -1, 5));
    const Vector3f c1 = Project(worldToShadow[0], Vector3f(1, 1, 5));
    const float u0 = std::min(c0.x, c1.x), u1 = std::max(c0.x, c1.x);
    // The same rays meet the receiver at +-2.
    const Vector3f r0 = Project(worldToShadow[0], Vector3f(-2, -2, 0));
    EXPECT_NEAR(std::min(r0.x, u1 + u0 - r0.x), u0, 1e-4f);

    int dark = 0, lit = 0;
    EXPECT_EQ(WrongPixelsUnderSquare(map, worldToShadow[0], Vector3f(-1, -1, 5), Vector3f(1, 1, 5), dark, lit), 0);
    // The 4 x 4 shadow is 32 x 32 pixels, some 28 x 28 of them clear of its edge.
    EXPECT_GT(dark, 700);
    EXPECT_GT(lit, 5000);
    GetRenderBufferManager().ReleaseTempBuffer(map);
}

// Frame after frame the light's map is the same texture from the pool with the same surfaces and
// framebuffer (made once, not again every frame), cleared each time: the second frame's shadow is
// its own caster's only, none of the first frame's left in it.
TEST_F(ShadowMapGL, ANextFrameDrawsIntoTheSameMapClearedForItsOwnCasters)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Light& light = MakeLight(kLightSpot, Vector3f(0, 0, 10), AxisAngle(Vector3f(0, 1, 0), 180.0f));
    light.SetRange(20.0f);
    light.SetSpotAngle(90.0f);
    struct Frame
    {
        float x0, y0, x1, y1;
    } frames[] = {{-1, -1, 1, 1}, {1, 1, 2, 2}, {-2, 0.5f, -1, 2.5f}};
    RenderTexture* first = nullptr;
    GLint firstFramebuffer = 0, firstDepth = 0;
    for (const Frame& frame : frames)
    {
        casters.clear();
        AddCaster(frame.x0, frame.y0, frame.x1, frame.y1, 5);
        SetupContext(Vector3f(0, 0, 20));
        Matrix4x4f worldToShadow[4];
        RenderTexture* map = Render(light, Rectf(0, 0, 0.5f, 0.5f), worldToShadow);
        ASSERT_NE(map, nullptr);
        // The map is still the target: its framebuffer and the texture holding its depth.
        GLint framebuffer = 0, depth = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &depth);
        if (first == nullptr)
        {
            first = map;
            firstFramebuffer = framebuffer;
            firstDepth = depth;
        }
        EXPECT_EQ(map, first) << "the pool hands back the same map";
        EXPECT_EQ(framebuffer, firstFramebuffer) << "the map's framebuffer is kept, not made again";
        EXPECT_EQ(depth, firstDepth) << "the map's depth texture is kept, not made again";

        int dark = 0, lit = 0;
        EXPECT_EQ(WrongPixelsUnderSquare(map, worldToShadow[0], Vector3f(frame.x0, frame.y0, 5),
                                         Vector3f(frame.x1, frame.y1, 5), dark, lit),
                  0)
            << "caster at " << frame.x0 << ", " << frame.y0;
        // The shadow is twice the caster's size, at least 2 x 2 world units of 8 x 8 pixels each,
        // some 12 x 12 pixels clear of its edge.
        EXPECT_GT(dark, 100);
        GetRenderBufferManager().ReleaseTempBuffer(map);
        GetRenderBufferManager().GarbageCollect(15);
    }
}

// A directional light straight down over a caster square: in both projection modes the shadow lies
// where the corners project through the returned matrix, right below the caster.
TEST_F(ShadowMapGL, DirectionalLightShadowInEachProjectionMode)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Light& light = MakeLight(kLightDirectional, Vector3f(0, 0, 30), AxisAngle(Vector3f(0, 1, 0), 180.0f));
    // The quality level the pass works with decides the resolution (3: no shift).
    light.GetShadows().m_Resolution = -1;
    AddCaster(-1, -1, 1, 1, 5);
    for (int projection : {0, 1})
    {
        quality.shadowProjection = projection;
        SetupContext(Vector3f(0, 0, 20));
        Matrix4x4f worldToShadow[4];
        RenderTexture* map = Render(light, Rectf(0, 0, 1, 1), worldToShadow);
        ASSERT_NE(map, nullptr) << "projection " << projection;
        // 200 x 3.8 = 760 -> 1024.
        EXPECT_EQ(map->GetWidth(), 1024);
        const Vector3f c0 = Project(worldToShadow[0], Vector3f(-1, -1, 5));
        // Straight down: the same map point as right below on the receiver.
        const Vector3f below = Project(worldToShadow[0], Vector3f(-1, -1, 0));
        EXPECT_NEAR(below.x, c0.x, 1e-4f);
        EXPECT_NEAR(below.y, c0.y, 1e-4f);
        int dark = 0, lit = 0;
        EXPECT_EQ(WrongPixelsUnderSquare(map, worldToShadow[0], Vector3f(-1, -1, 5), Vector3f(1, 1, 5), dark, lit), 0)
            << "projection " << projection;
        // The 2 x 2 shadow is 16 x 16 pixels, some 12 x 12 clear of its edge.
        EXPECT_GT(dark, 120) << "projection " << projection;
        EXPECT_GT(lit, 5000) << "projection " << projection;
        GetRenderBufferManager().ReleaseTempBuffer(map);
    }
}

// The OpenGL ES devices render one cascade whatever the quality level asks, into the map less a
// one-pixel border: under a caster wider than the receiver, the receiver stays lit where it
// samples the border texels.
TEST_F(ShadowMapGL, OpenGLESRendersOneCascadeInsideAOnePixelBorder)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    quality.shadowCascades = 4;
    Light& light = MakeLight(kLightDirectional, Vector3f(0, 0, 30), AxisAngle(Vector3f(0, 1, 0), 180.0f));
    AddCaster(-9, -9, 9, 9, 5);
    SetupContext(Vector3f(0, 0, 20));
    // An 8 x 8 view: 8 x 3.8 -> 32, the smallest directional map, 3 receiver pixels a texel.
    shadowContext.cullData.viewWidth = 8;
    shadowContext.cullData.viewHeight = 8;
    Matrix4x4f worldToShadow[4];
    for (Matrix4x4f& m : worldToShadow)
        m.SetIdentity();
    RenderTexture* map = Render(light, Rectf(0, 0, 1, 1), worldToShadow);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(shadowContext.cascadeCount, 1);
    EXPECT_EQ(map->GetWidth(), 32);
    EXPECT_EQ(map->GetHeight(), 32);
    for (int i = 1; i < 4; ++i)
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(worldToShadow[i].m_Data[k], 0.0f) << "matrix " << i;

    const float texel = 1.0f / 32;
    const float pixelInMap = std::fabs(Project(worldToShadow[0], PixelWorld(1, 0)).x -
                                       Project(worldToShadow[0], PixelWorld(0, 0)).x);
    const float margin = pixelInMap * 0.75f;
    const std::vector<uint8_t> pixels = DrawReceiver(map, worldToShadow[0]);
    int dark = 0, lit = 0;
    EXPECT_EQ(CountWrongPixels(pixels,
                               [&](const Vector3f& p) {
                                   const Vector3f uv = Project(worldToShadow[0], p);
                                   // Samples clamp to the edge texels, which are the border.
                                   return ClassifyAgainstRect(uv, texel, texel, 1 - texel, 1 - texel, margin);
                               },
                               dark, lit),
              0);
    EXPECT_GT(dark, 4000);
    EXPECT_GT(lit, 100);
    GetRenderBufferManager().ReleaseTempBuffer(map);
}

// A point light with a caster on each axis: the configuration of the +x case turned so that +x
// points along the axis. The light at (-6, 0, 2), a square at height 1 over x in [-3, -1] and y in
// [-1, 1], the receiver at height 0: the receiver points below the square are seen from the light
// mostly along +x, so the shadow comes from the cube face the table gives that axis. Dark exactly
// where the way from the light crosses the square.
TEST_F(ShadowMapGL, PointLightCasterOnEachAxisLandsInItsFace)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    struct Case
    {
        const char* axis;
        Vector3f direction;
        Quaternionf turn;
        int face;
    };
    const Case cases[] = {
        {"+x", Vector3f(1, 0, 0), Quaternionf::identity(), 0},
        {"-x", Vector3f(-1, 0, 0), AxisAngle(Vector3f(0, 0, 1), 180.0f), 1},
        {"+y", Vector3f(0, 1, 0), AxisAngle(Vector3f(0, 0, 1), 90.0f), 2},
        {"-y", Vector3f(0, -1, 0), AxisAngle(Vector3f(0, 0, 1), -90.0f), 3},
        {"+z", Vector3f(0, 0, 1), AxisAngle(Vector3f(0, 1, 0), -90.0f), 4},
        {"-z", Vector3f(0, 0, -1), AxisAngle(Vector3f(0, 1, 0), 90.0f), 5},
    };
    const Vector3f baseLight(-6, 0, 2);
    for (const Case& c : cases)
    {
        casters.clear();
        Matrix4x4f turn;
        turn.SetTR(Vector3f(0, 0, 0), c.turn);
        ASSERT_LT(Magnitude(turn.MultiplyVector3(Vector3f(1, 0, 0)) - c.direction), 1e-5f) << c.axis;
        const Vector3f lightPosition = turn.MultiplyPoint3(baseLight);
        Light& light = MakeLight(kLightPoint, lightPosition, Quaternionf::identity());
        light.SetRange(20.0f);
        AddCaster(-3, -1, -1, 1, 1, c.turn);
        SetupContext(turn.MultiplyPoint3(Vector3f(2, 0, 20)), c.turn);

        // The face the table gives holds the caster in front of its view, inside its 90 degrees.
        Matrix4x4f view;
        GetPointShadowFaceView(c.face, lightPosition, view);
        const Vector3f inView = view.MultiplyPoint3(turn.MultiplyPoint3(Vector3f(-2, 0, 1)));
        EXPECT_LT(inView.z, 0.0f) << c.axis;
        EXPECT_LT(std::fabs(inView.x), -inView.z) << c.axis;
        EXPECT_LT(std::fabs(inView.y), -inView.z) << c.axis;

        Matrix4x4f unused[4];
        RenderTexture* map = Render(light, Rectf(0, 0, 1, 1), unused);
        ASSERT_NE(map, nullptr) << c.axis;
        // Faces from min(0.01, 0.01 x 20) = 0.01 to 1.01 x 20.
        const Vector4f projectionParams = ShadowProjectionParams();
        EXPECT_FLOAT_EQ(projectionParams.y, 0.01f) << c.axis;
        EXPECT_FLOAT_EQ(projectionParams.z, 20.2f) << c.axis;
        // 200 (the view's larger side) -> 256.
        EXPECT_EQ(map->GetWidth(), 256) << c.axis;
        EXPECT_EQ(map->GetDimension(), 4) << c.axis;

        const std::vector<uint8_t> pixels = DrawReceiverWith(cubeReceiverMaterial, map, unused[0], c.turn);
        int dark = 0, lit = 0;
        EXPECT_EQ(CountWrongPixels(pixels,
                                   [&](const Vector3f& p) {
                                       // Where the way from the light to p crosses height 1.
                                       const float t = (1.0f - baseLight.z) / (p.z - baseLight.z);
                                       const Vector3f hit = baseLight + (p - baseLight) * t;
                                       const float inside = std::min(std::min(hit.x + 3, -1 - hit.x),
                                                                     std::min(hit.y + 1, 1 - hit.y));
                                       return inside > 0.15f ? 1 : (inside < -0.15f ? 0 : -1);
                                   },
                                   dark, lit),
                  0)
            << c.axis;
        // The shadow: x in [0, 4], y in [-2, 2], 32 x 32 pixels.
        EXPECT_GT(dark, 600) << c.axis;
        EXPECT_GT(lit, 5000) << c.axis;
        GetRenderBufferManager().ReleaseTempBuffer(map);
    }
}

// No map without receivers, without casters or when the memory budget leaves less than 5 pixels;
// a texture taken from the pool for nothing goes back to it.
TEST_F(ShadowMapGL, NothingToDrawGivesNoMapAndReturnsTheTexture)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Light& light = MakeLight(kLightSpot, Vector3f(0, 0, 10), AxisAngle(Vector3f(0, 1, 0), 180.0f));
    light.SetRange(20.0f);
    light.SetSpotAngle(90.0f);
    RenderBufferManager& pool = GetRenderBufferManager();
    const int createdBefore = pool.GetCreatedCount();
    Matrix4x4f worldToShadow[4];

    // No caster: a texture was taken and is free again.
    SetupContext(Vector3f(0, 0, 20));
    EXPECT_EQ(Render(light, Rectf(0, 0, 0.5f, 0.5f), worldToShadow), nullptr);
    EXPECT_EQ(pool.GetCreatedCount(), createdBefore + 1);
    EXPECT_EQ(pool.GetTakenCount(), 0);
    EXPECT_EQ(pool.GetFreeCount(), 1);

    // A caster behind the light: culled, again no map.
    AddCaster(-1, -1, 1, 1, 15);
    SetupContext(Vector3f(0, 0, 20));
    EXPECT_EQ(Render(light, Rectf(0, 0, 0.5f, 0.5f), worldToShadow), nullptr);
    EXPECT_EQ(pool.GetTakenCount(), 0);

    // Empty receiver boxes, either way round: nothing is taken at all.
    casters.clear();
    AddCaster(-1, -1, 1, 1, 5);
    SetupContext(Vector3f(0, 0, 20));
    ActiveLight active;
    active.light = &light;
    active.screenRect = Rectf(0, 0, 0.5f, 0.5f);
    const int created = pool.GetCreatedCount();
    EXPECT_EQ(RenderShadowMap(shadowContext, active, MinMaxAABB(), worldToShadow), nullptr);
    const MinMaxAABB noMin(Vector3f(INFINITY, INFINITY, INFINITY), Vector3f(1, 1, 1));
    const MinMaxAABB noMax(Vector3f(-1, -1, -1), Vector3f(-INFINITY, -INFINITY, -INFINITY));
    EXPECT_EQ(RenderShadowMap(shadowContext, active, noMin, worldToShadow), nullptr);
    EXPECT_EQ(RenderShadowMap(shadowContext, active, noMax, worldToShadow), nullptr);
    EXPECT_EQ(pool.GetCreatedCount(), created);
    EXPECT_EQ(pool.GetTakenCount(), 0);

    // No video memory: the map shrinks below 5 pixels before anything is taken.
    GetGraphicsCaps().videoMemoryMB = 0;
    EXPECT_EQ(Render(light, Rectf(0, 0, 0.5f, 0.5f), worldToShadow), nullptr);
    EXPECT_EQ(pool.GetCreatedCount(), created);
    EXPECT_EQ(pool.GetTakenCount(), 0);
}

TEST_F(ShadowMapGL, CascadeShaderValuesReachTheDevice)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Matrix4x4f matrices[4];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 16; ++k)
            matrices[i].m_Data[k] = (float)(i * 100 + k);
    const float splits[5] = {0.3f, 10.28f, 30.24f, 70.16f, 150.0f};
    const Vector4f spheres[4] = {Vector4f(1, 2, 3, 4), Vector4f(5, 6, 7, 8), Vector4f(9, 10, 11, 12),
                                 Vector4f(13, 14, 15, 16)};
    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    int matrix0 = 0;
    FindBuiltinMatrixParam("corva_World2Shadow", matrix0);
    Matrix4x4f marker;
    marker.SetIdentity();
    marker.m_Data[3] = 42.0f;
    values.SetMatrixParam(matrix0, marker);
    SetCascadeShaderParams(matrices, splits, spheres);

    // Matrix 0 is the render loop's: untouched.
    EXPECT_EQ(values.GetMatrixParam(matrix0).m_Data[3], 42.0f);
    const char* names[3] = {"corva_World2Shadow1", "corva_World2Shadow2", "corva_World2Shadow3"};
    for (int i = 1; i < 4; ++i)
    {
        int index = 0;
        ASSERT_TRUE(FindBuiltinMatrixParam(names[i - 1], index));
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(values.GetMatrixParam(index).m_Data[k], (float)(i * 100 + k)) << names[i - 1];
    }
    auto vector = [&](const char* name) {
        int index = 0;
        EXPECT_TRUE(FindBuiltinShaderParamByName(name, index)) << name;
        return values.GetVectorParam(index);
    };
    auto expectVector = [&](const char* name, float x, float y, float z, float w) {
        const Vector4f v = vector(name);
        EXPECT_EQ(v.x, x) << name;
        EXPECT_EQ(v.y, y) << name;
        EXPECT_EQ(v.z, z) << name;
        EXPECT_EQ(v.w, w) << name;
    };
    expectVector("_LightSplitsNear", 0.3f, 10.28f, 30.24f, 70.16f);
    expectVector("_LightSplitsFar", 10.28f, 30.24f, 70.16f, 150.0f);
    expectVector("corva_ShadowSplitSpheres0", 1, 2, 3, 4);
    expectVector("corva_ShadowSplitSpheres3", 13, 14, 15, 16);
    expectVector("corva_ShadowSplitSqRadii", 4, 8, 12, 16);
}
