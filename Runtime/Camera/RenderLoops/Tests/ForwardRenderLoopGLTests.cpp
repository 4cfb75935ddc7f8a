// The forward loop on the binary's real GL ES device with real mesh renderers, materials made from
// shader texts and real lights, pixels read back: the pass entries of lit objects, a base pass and
// an additive pass summing a main light and the per-pixel lights, batching of equal consecutive
// states (draw calls counted by the pass-through GL recorder), and blended quads over an opaque one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/LightSelection.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/Tests/LitLoopGLTest.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumacrest/LightModes.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/DeviceShaderSupport.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

using namespace MeshRendererTesting;

namespace
{
constexpr int kSize = 16;

// One pass whose fragment colour is `colour`, a GLSL expression over the uniforms declared in
// `uniforms`, for both program dialects.
std::string PassText(const char* state, const char* uniforms, const char* colour)
{
    const std::string vertex2 = "attribute highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
                                "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n";
    const std::string vertex3 = "in highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
                                "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n";
    std::string text = std::string("Pass { ") + state + " Cull Off ZTest Always ZWrite Off\n Program \"vp\" {\n";
    text += "SubProgram \"gles \" { Bind \"vertex\" Vertex\n\"!!GLES\n#ifdef VERTEX\n" + vertex2 +
            "#endif\n#ifdef FRAGMENT\n" + uniforms + "\nvoid main() { gl_FragColor = " + colour +
            "; }\n#endif\n\"\n}\n";
    text += "SubProgram \"gles3 \" { Bind \"vertex\" Vertex\n\"!!GLES3#version 300 es\n#ifdef VERTEX\n" + vertex3 +
            "#endif\n#ifdef FRAGMENT\n" + uniforms + "\nout lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = " +
            colour + "; }\n#endif\n\"\n}\n";
    return text + "} }\n";
}

// A directional light's colour times the facing of a surface whose normal is +z.
const char* kLitUniforms = "uniform highp vec4 _LightColor0;\nuniform highp vec4 _WorldSpaceLightPos0;";
const char* kLitColour = "vec4(_LightColor0.rgb * max(0.0, _WorldSpaceLightPos0.z), 1.0)";

std::string LitShaderText()
{
    return "Shader \"Test/ForwardLit\" { SubShader {\n" +
           PassText("Tags { \"LightMode\" = \"ForwardBase\" }", kLitUniforms, kLitColour) +
           PassText("Tags { \"LightMode\" = \"ForwardAdd\" } Blend One One", kLitUniforms, kLitColour) + "} }";
}

std::string ColourShaderText(const char* name, bool blended)
{
    const std::string state = blended ? "Blend SrcAlpha OneMinusSrcAlpha" : "";
    return std::string("Shader \"") + name + "\" { Properties { _Color (\"Colour\", Color) = (1, 1, 1, 1) }\n" +
           "SubShader { Tags { \"Queue\" = \"" + (blended ? "Transparent" : "Geometry") + "\" }\n" +
           PassText(state.c_str(), "uniform lowp vec4 _Color;", "_Color") + "} }";
}

using LitLoopTesting::ExpectNear;
using LitLoopTesting::Facing;
using LitLoopTesting::LightSpec;

double Luminance(const LightSpec& light)
{
    return light.intensity * (0.3 * light.colour.r + 0.59 * light.colour.g + 0.11 * light.colour.b);
}

class ForwardLoopGL : public LitLoopTesting::LitLoopGLTest
{
protected:
    ForwardLoopGL() : LitLoopGLTest(kSize) {}

    void Prepare() { PrepareLoop(); }

    void SetPixelLightCount(int count)
    {
        QualitySetting& level = QualityLevel();
        level.pixelLightCount = count;
        level.softVegetation = false;
    }

    void SetColour(Corva::Material& material, const ColorRGBAf& colour)
    {
        ShaderPropertyName property;
        property.Init("_Color");
        material.SetColor(property.index, colour);
    }

    void SetLights(const std::vector<LightSpec>& specs) { SetDirectionalLights(specs); }

    // Listed with its node's LOD fade and the entry's distance.
    void AddQuad(Corva::Material& material, float x0, float y0, float x1, float y1, float lodFade = 0.0f,
                 float distance = 0.0f)
    {
        LitLoopGLTest::AddQuad(material, x0, y0, x1, y1, false).distance = distance;
        nodes.back().lodFade = lodFade;
    }

    void Draw(RenderObjectDataContainer& objects, bool opaque)
    {
        loop->queueRangeStart = opaque ? kQueueIndexMin : kQueueIndexOpaqueEnd;
        loop->queueRangeEnd = opaque ? kQueueIndexOpaqueEnd : kQueueIndexMax;
        RenderLoop::RenderForward(*loop, objects, opaque, false, nullptr, lights, false, false);
    }
};

const LightSpec kMain{ColorRGBAf(0.5f, 0.2f, 0.1f, 1), 1.0f, 180.0f, kLightRenderAuto};

std::vector<int> Expected(double r, double g, double b)
{
    return {ToByte((float)std::min(r, 1.0)), ToByte((float)std::min(g, 1.0)), ToByte((float)std::min(b, 1.0)), 255};
}

} // namespace

TEST_F(ForwardLoopGL, PassEntriesCarryTheFirstAndManyPassBits)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    SetPixelLightCount(4);
    Corva::Material& lit = MakeMaterial(LitShaderText());
    const LightSpec add{ColorRGBAf(0.1f, 0.3f, 0.1f, 1), 1.0f, 120.0f, kLightRenderImportant};
    struct Case
    {
        const char* what;
        int additionalLights;
        std::vector<uint32_t> words;
    };
    const uint32_t base = (uint32_t)Lumacrest::kLightModeForwardBase << 8;
    const uint32_t additive = 1u | (uint32_t)Lumacrest::kLightModeForwardAdd << 8;
    const Case cases[] = {
        {"main light only", 0, {base | 1u << 24}},
        {"one additional pixel light", 1, {base | 1u << 24 | 1u << 25, additive | 1u << 25}},
        {"three additional pixel lights", 3, {base | 1u << 24 | 1u << 25, additive | 1u << 25}},
    };
    for (const Case& c : cases)
    {
        list.clear();
        nodes.clear();
        std::vector<LightSpec> specs{kMain};
        for (int i = 0; i < c.additionalLights; ++i)
            specs.push_back(add);
        SetLights(specs);
        AddQuad(lit, -1, -1, 1, 1);
        ForwardContext context(*loop, list);
        PrepareForwardContext(context, lights, true, false);
        ASSERT_EQ(context.passes.size(), c.words.size()) << c.what;
        for (size_t i = 0; i < c.words.size(); ++i)
        {
            EXPECT_EQ(context.passes[i].objectIndex, 0) << c.what;
            EXPECT_EQ(context.passes[i].passWord, c.words[i]) << c.what << ", entry " << i;
        }
        const ForwardLightsBlock& block =
            *reinterpret_cast<const ForwardLightsBlock*>(context.lightBlocks.data() + context.records[0].lightBlockOffset);
        EXPECT_EQ(block.mainLight, &lights.lights[0]) << c.what;
        EXPECT_EQ(block.numAddLights, c.additionalLights) << c.what;
    }
}

TEST_F(ForwardLoopGL, BaseAndAdditivePassesSumTheLights)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Corva::Material& lit = MakeMaterial(LitShaderText());
    struct Case
    {
        const char* what;
        int pixelLightCount;
        std::vector<LightSpec> lights;
        // The last additional light fades against the next light's importance.
        bool lastFades;
        int additiveDraws;
    };
    const Case cases[] = {
        {"a main light and two important pixel lights", 0,
         {kMain, {ColorRGBAf(0.0f, 0.5f, 0.2f, 1), 1.0f, 120.0f, kLightRenderImportant},
          {ColorRGBAf(0.2f, 0.1f, 0.6f, 1), 0.5f, 135.0f, kLightRenderImportant}},
         false, 2},
        {"three automatic pixel lights, the third faded, a fourth into the harmonics", 3,
         {kMain, {ColorRGBAf(0.1f, 0.3f, 0.05f, 1), 1.0f, 120.0f, kLightRenderAuto},
          {ColorRGBAf(0.05f, 0.2f, 0.1f, 1), 1.0f, 180.0f, kLightRenderAuto},
          {ColorRGBAf(0.2f, 0.05f, 0.3f, 1), 1.0f, 135.0f, kLightRenderAuto},
          {ColorRGBAf(0.1f, 0.05f, 0.1f, 1), 1.0f, 180.0f, kLightRenderAuto}},
         true, 3},
    };
    const float black[4] = {0, 0, 0, 1};
    for (const Case& c : cases)
    {
        SetPixelLightCount(c.pixelLightCount);
        list.clear();
        nodes.clear();
        SetLights(c.lights);
        AddQuad(lit, -1, -1, 1, 1);
        StartScene(black);
        Draw(list, true);
        EXPECT_EQ(DrawCalls(), 1 + c.additiveDraws) << c.what;

        // Main light in the base pass, then each additional light once; with a fade, the importances
        // (luminance times intensity, in descending order) of the third light's neighbours give it.
        double fade = 1.0;
        if (c.lastFades)
        {
            const double before = Luminance(c.lights[2]), at = Luminance(c.lights[3]), next = Luminance(c.lights[4]);
            fade = std::clamp((at - next) / (before - next + 0.001), 0.0, 1.0);
            ASSERT_GT(fade, 0.1);
            ASSERT_LT(fade, 0.9);
        }
        double sum[3] = {0, 0, 0};
        for (int i = 0; i <= c.additiveDraws; ++i)
        {
            const LightSpec& light = c.lights[i];
            const double weight = light.intensity * Facing(light) * (i == c.additiveDraws ? fade : 1.0);
            sum[0] += light.colour.r * weight;
            sum[1] += light.colour.g * weight;
            sum[2] += light.colour.b * weight;
        }
        // One byte of rounding per pass drawn.
        const std::vector<int> expected = Expected(sum[0], sum[1], sum[2]);
        for (int y : {1, kSize / 2, kSize - 2})
            for (int x : {1, kSize / 2, kSize - 2})
                ExpectNear(Pixel(x, y), expected, 1 + c.additiveDraws,
                           std::string(c.what) + " at " + std::to_string(x) + ", " + std::to_string(y));
    }
}

// The engine's default diffuse material is lit by each object's own main light: two quads on layers
// only their own light reaches, drawn in either order, each read back as its light gives it (a white
// texture, white colour, no ambient: the light's colour times its intensity times the facing).
TEST_F(ForwardLoopGL, TheDefaultDiffuseMaterialIsLitByEachObjectsOwnLight)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Corva::Material* diffuse = nullptr;
    ASSERT_NO_FATAL_FAILURE(TakeDefaultDiffuse(diffuse));
    const LightSpec specs[2] = {{ColorRGBAf(0.8f, 0.3f, 0.1f, 1), 1.0f, 180.0f, kLightRenderAuto},
                                {ColorRGBAf(0.1f, 0.6f, 0.4f, 1), 0.75f, 120.0f, kLightRenderAuto}};
    const unsigned layers[2] = {8, 9};
    lights.lights.clear();
    for (int i = 0; i < 2; ++i)
    {
        Light& light = MakeLight(specs[i]);
        light.SetCullingMask(1u << layers[i]);
        lights.lights.push_back(ActiveLight());
        SetupDirectionalActiveLight(light, lights.lights.back());
    }
    lights.hasMainLight = true;
    lights.numDirLights = 2;
    SetPixelLightCount(1);
    const Vector3f facingViewer[4] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    const float black[4] = {0, 0, 0, 1};
    const float none[4] = {0, 0, 0, 0};
    for (bool leftFirst : {true, false})
    {
        SCOPED_TRACE(leftFirst ? "left quad first" : "right quad first");
        list.clear();
        nodes.clear();
        for (int k = 0; k < 2; ++k)
        {
            const int i = leftFirst ? k : 1 - k;
            // Right to left: wound clockwise, as the engine's front faces are (Diffuse culls back faces).
            AddQuad(*diffuse, i == 0 ? 0.0f : 1.0f, -1.0f, i == 0 ? -1.0f : 0.0f, 1.0f);
            // AddQuad's mesh is the asset it listed last.
            static_cast<Mesh*>(assets.back())->SetNormals(facingViewer, 4);
            static_cast<MeshRenderer*>(nodes.back().renderer)->GetGameObject()->SetLayer(layers[i]);
        }
        StartScene(black);
        device->SetAmbient(none);
        Draw(list, true);
        for (int i = 0; i < 2; ++i)
        {
            const double weight = specs[i].intensity * Facing(specs[i]);
            const std::vector<int> expected =
                Expected(specs[i].colour.r * weight, specs[i].colour.g * weight, specs[i].colour.b * weight);
            const int x = i == 0 ? kSize / 4 : 3 * kSize / 4;
            for (int y : {1, kSize / 2, kSize - 2})
                ExpectNear(Pixel(x, y), expected, 2, std::string(i == 0 ? "left" : "right") + " quad at row " +
                                                         std::to_string(y));
        }
    }
}

TEST_F(ForwardLoopGL, EqualConsecutiveStatesShareABatchWithinTheLodFadeTolerance)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    SetPixelLightCount(0);
    Corva::Material& lit = MakeMaterial(LitShaderText());
    Corva::Material& other = MakeMaterial(LitShaderText());
    const LightSpec add{ColorRGBAf(0.1f, 0.3f, 0.1f, 1), 1.0f, 120.0f, kLightRenderImportant};
    struct Case
    {
        const char* what;
        float fadeLeft, fadeRight;
        bool otherMaterialRight;
        bool withAdditionalLight;
        bool afterDeferred;
        int drawCalls;
    };
    const Case cases[] = {
        {"same material and lights", 0.5f, 0.5f, false, false, false, 1},
        {"LOD fades 0.05 apart", 0.5f, 0.55f, false, false, false, 1},
        {"LOD fades 0.07 apart", 0.5f, 0.57f, false, false, false, 2},
        {"another material", 0.5f, 0.5f, true, false, false, 2},
        // Equal base states, but objects with more than one pass draw their base passes one by one.
        {"two passes each", 0.5f, 0.5f, false, true, false, 4},
        {"after the deferred loop", 0.5f, 0.5f, false, false, true, 2},
    };
    const float black[4] = {0, 0, 0, 1};
    for (const Case& c : cases)
    {
        list.clear();
        nodes.clear();
        std::vector<LightSpec> specs{kMain};
        if (c.withAdditionalLight)
            specs.push_back(add);
        SetLights(specs);
        AddQuad(lit, -1, -1, 0, 1, c.fadeLeft);
        AddQuad(c.otherMaterialRight ? other : lit, 0, -1, 1, 1, c.fadeRight);
        StartScene(black);
        loop->queueRangeStart = kQueueIndexMin;
        loop->queueRangeEnd = kQueueIndexOpaqueEnd;
        RenderLoop::RenderForward(*loop, list, true, c.afterDeferred, nullptr, lights, false, false);
        EXPECT_EQ(DrawCalls(), c.drawCalls) << c.what;
        double sum[3] = {0, 0, 0};
        for (const LightSpec& light : specs)
        {
            sum[0] += light.colour.r * light.intensity * Facing(light);
            sum[1] += light.colour.g * light.intensity * Facing(light);
            sum[2] += light.colour.b * light.intensity * Facing(light);
        }
        const std::vector<int> expected = Expected(sum[0], sum[1], sum[2]);
        ExpectNear(Pixel(2, kSize / 2), expected, 2, std::string(c.what) + ", left");
        ExpectNear(Pixel(kSize - 3, kSize / 2), expected, 2, std::string(c.what) + ", right");
    }
}

TEST_F(ForwardLoopGL, BlendedQuadsOverAnOpaqueOneFarthestFirst)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    SetLights({});
    Corva::Material& opaque = MakeMaterial(ColourShaderText("Test/Opaque", false));
    Corva::Material& far = MakeMaterial(ColourShaderText("Test/BlendedFar", true));
    Corva::Material& near = MakeMaterial(ColourShaderText("Test/BlendedNear", true));
    const ColorRGBAf opaqueColour(0.2f, 0.6f, 1.0f, 1.0f), farColour(1.0f, 0.2f, 0.0f, 0.4f),
        nearColour(0.0f, 1.0f, 0.4f, 0.25f);
    SetColour(opaque, opaqueColour);
    SetColour(far, farColour);
    SetColour(near, nearColour);

    AddQuad(opaque, -1, -1, 1, 1);
    RenderObjectDataContainer opaqueList = list;
    list.clear();
    // Left half: the near quad alone; right half: the far one under the near one. Listed near first
    // so that only the sort puts the far one below.
    AddQuad(near, -1, -1, 1, 1, 0.0f, -4.0f);
    AddQuad(far, 0, -1, 1, 1, 0.0f, -100.0f);
    ASSERT_GT(list[0].queue, 2500);
    const float white[4] = {1, 1, 1, 1};
    StartScene(white);
    Draw(opaqueList, true);
    Draw(list, false);

    auto blend = [](const ColorRGBAf& source, const double under[3], double out[3]) {
        const double s[3] = {source.r, source.g, source.b};
        for (int c = 0; c < 3; ++c)
            out[c] = s[c] * source.a + under[c] * (1.0 - source.a);
    };
    const double base[3] = {opaqueColour.r, opaqueColour.g, opaqueColour.b};
    double left[3], farOnly[3], right[3];
    blend(nearColour, base, left);
    blend(farColour, base, farOnly);
    blend(nearColour, farOnly, right);
    for (int y : {1, kSize / 2, kSize - 2})
    {
        ExpectNear(Pixel(2, y), Expected(left[0], left[1], left[2]), 1, "near over opaque");
        ExpectNear(Pixel(kSize - 3, y), Expected(right[0], right[1], right[2]), 1, "near over far over opaque");
    }
}

TEST_F(ForwardLoopGL, TheOpaqueListOfTheForwardPathClearsTheCameraFirst)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    SetLights({});
    GetRenderManager().SetWindowRect(Rectf(0, 0, (float)kSize, (float)kSize));
    camera->SetClearFlags(kCameraClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0, 1, 0, 1));
    Corva::Material& opaque = MakeMaterial(ColourShaderText("Test/Opaque", false));
    SetColour(opaque, ColorRGBAf(0, 0, 1, 1));
    AddQuad(opaque, -1, -1, 0, 1);
    const float red[4] = {1, 0, 0, 1};
    for (bool clear : {false, true})
    {
        StartScene(red);
        loop->queueRangeStart = kQueueIndexMin;
        loop->queueRangeEnd = kQueueIndexOpaqueEnd;
        RenderLoop::RenderForward(*loop, list, true, false, nullptr, lights, false, clear);
        EXPECT_EQ(Pixel(2, kSize / 2), (std::vector<int>{0, 0, 255, 255})) << "the quad, clear " << clear;
        EXPECT_EQ(Pixel(kSize - 3, kSize / 2), clear ? (std::vector<int>{0, 255, 0, 255}) : (std::vector<int>{255, 0, 0, 255}))
            << "beside the quad, clear " << clear;
    }
}

TEST_F(ForwardLoopGL, APointLightsAdditiveDrawStaysInsideItsScreenRectangle)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    SetPixelLightCount(0);
    Corva::Material& lit = MakeMaterial(LitShaderText());
    SetLights({kMain});
    // A point light half a unit in front of the quad: its position's z is what the test shader
    // multiplies its colour by. Its screen rectangle covers the left half of the view.
    const LightSpec pointSpec{ColorRGBAf(0.4f, 0.4f, 0.0f, 1), 1.0f, 0.0f, kLightRenderImportant};
    Light& point = MakeLight(pointSpec);
    point.SetType(kLightPoint);
    point.SetRange(10.0f);
    const Vector3f position(0.0f, 0.0f, 0.5f);
    GameObjectTesting::TransformOf(*objects.back()).SetLocalPosition(position);
    ActiveLight active;
    active.light = &point;
    active.type = kLightPoint;
    active.renderMode = kLightRenderImportant;
    active.cullingMask = point.GetCullingMask();
    active.isVisibleOnScreen = true;
    active.bounds = AABB(position, Vector3f(10, 10, 10));
    active.screenRect = Rectf(0.0f, 0.0f, 0.5f, 1.0f);
    lights.lights.push_back(active);
    lights.numPointLights = 1;
    AddQuad(lit, -1, -1, 1, 1);

    const float black[4] = {0, 0, 0, 1};
    StartScene(black);
    ASSERT_FALSE(device->IsScissorEnabled());
    Draw(list, true);
    EXPECT_EQ(DrawCalls(), 2);
    EXPECT_FALSE(device->IsScissorEnabled()) << "the scissor is put back as it was";
    const double weight = pointSpec.intensity * position.z;
    const std::vector<int> inside = Expected(kMain.colour.r + pointSpec.colour.r * weight,
                                             kMain.colour.g + pointSpec.colour.g * weight,
                                             kMain.colour.b + pointSpec.colour.b * weight);
    const std::vector<int> outside = Expected(kMain.colour.r, kMain.colour.g, kMain.colour.b);
    for (int y : {1, kSize / 2, kSize - 2})
    {
        ExpectNear(Pixel(kSize / 2 - 1, y), inside, 2, "inside the light's rectangle");
        ExpectNear(Pixel(kSize / 2, y), outside, 1, "beside the light's rectangle");
    }
}

TEST_F(ForwardLoopGL, PassesChosenByLightmapSoftVegetationAndVertexFallback)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    SetLights({kMain});
    // No forward pass: the vertex-lit subshader serves as fallback.
    Corva::Material& vertexOnly = MakeMaterial(
        "Shader \"Test/VertexOnly\" { SubShader {\n"
        "Pass { Tags { \"LightMode\" = \"Vertex\" } Lighting On Color (1, 1, 1, 1) }\n"
        "Pass { Tags { \"LightMode\" = \"VertexLM\" } Lighting Off Color (1, 1, 1, 1) } } }");
    Corva::Material& softBase = MakeMaterial(
        "Shader \"Test/SoftBase\" { SubShader {\n"
        "Pass { Tags { \"LightMode\" = \"ForwardBase\" \"RequireOptions\" = \"SoftVegetation\" } Color (1, 1, 1, 1) }\n"
        "Pass { Lighting Off Color (1, 1, 1, 1) } } }");
    // The lightmapped vertex-lit subshader after the plain one.
    Corva::Material& splitVertex = MakeMaterial(
        "Shader \"Test/SplitVertex\" {\n"
        "SubShader { Pass { Tags { \"LightMode\" = \"Vertex\" } Lighting On Color (1, 1, 1, 1) } }\n"
        "SubShader { Pass { Tags { \"LightMode\" = \"VertexLM\" } Lighting Off Color (1, 1, 1, 1) } } }");
    using namespace Lumacrest;
    struct Case
    {
        const char* what;
        Corva::Material* material;
        int lightmapIndex;
        bool softVegetation;
        std::vector<uint32_t> words;
    };
    const Case cases[] = {
        {"vertex fallback, no lightmap", &vertexOnly, 255, false, {MakeForwardPassWord(0, kLightModeVertex, true, false)}},
        {"vertex fallback, lightmapped", &vertexOnly, 0, false, {MakeForwardPassWord(1, kLightModeVertexLM, true, false)}},
        {"vertex fallback, reserved lightmap index", &vertexOnly, 254, false,
         {MakeForwardPassWord(0, kLightModeVertex, true, false)}},
        {"lightmapped: the lightmapped subshader", &splitVertex, 3, false,
         {MakeForwardPassWord(0, kLightModeVertexLM, true, false)}},
        {"not lightmapped: the plain subshader", &splitVertex, 255, false,
         {MakeForwardPassWord(0, kLightModeVertex, true, false)}},
        {"soft vegetation off", &softBase, 255, false, {MakeForwardPassWord(1, kLightModeAlways, true, false)}},
        {"soft vegetation on", &softBase, 255, true,
         {MakeForwardPassWord(0, kLightModeForwardBase, true, true), MakeForwardPassWord(1, kLightModeAlways, false, true)}},
    };
    for (const Case& c : cases)
    {
        SetPixelLightCount(0);
        quality->GetLevels()[quality->GetCurrentIndex()].softVegetation = c.softVegetation;
        list.clear();
        nodes.clear();
        AddQuad(*c.material, -1, -1, 1, 1);
        list[0].lightmapIndex = (int16_t)c.lightmapIndex;
        ForwardContext context(*loop, list);
        PrepareForwardContext(context, lights, true, false);
        ASSERT_EQ(context.passes.size(), c.words.size()) << c.what;
        for (size_t i = 0; i < c.words.size(); ++i)
            EXPECT_EQ(context.passes[i].passWord, c.words[i]) << c.what << ", entry " << i;
        if (c.material == &splitVertex)
        {
            EXPECT_EQ(context.records[0].subShaderIndex, c.lightmapIndex < 254 ? 1 : 0) << c.what;
        }
    }
}

TEST_F(ForwardLoopGL, TheAmbientColourReachesTheHarmonicsInTheListsColourSpace)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    auto* settings =
        static_cast<RenderSettings*>(Object::Produce(RenderSettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    settings->ResetToDefaults();
    assets.push_back(settings);
    SetGlobalManager(kRenderSettingsSlot, settings);
    // One channel in each piece of the sRGB curve: the linear toe, the power segment, above 1.
    const ColorRGBAf ambient(0.02f, 0.5f, 1.5f, 1.0f);
    settings->SetAmbientLight(ambient);
    SetLights({kMain});
    Corva::Material& lit = MakeMaterial(LitShaderText());
    AddQuad(lit, -1, -1, 1, 1);
    auto toLinear = [](double c) { return c <= 0.04045 ? c / 12.92 : c < 1 ? std::pow((c + 0.055) / 1.055, 2.4) : std::pow(c, 2.4); };
    const char* names[3] = {"corva_SHAr", "corva_SHAg", "corva_SHAb"};
    const double channels[3] = {ambient.r, ambient.g, ambient.b};
    const float black[4] = {0, 0, 0, 1};
    for (bool linear : {false, true})
    {
        StartScene(black);
        loop->queueRangeStart = kQueueIndexMin;
        loop->queueRangeEnd = kQueueIndexOpaqueEnd;
        RenderLoop::RenderForward(*loop, list, true, false, nullptr, lights, linear, false);
        for (int c = 0; c < 3; ++c)
        {
            ShaderPropertyName property;
            property.Init(names[c]);
            const Vector4f sh = device->GetBuiltinParamValues().GetVectorParam(
                (int)((UInt32)property.index & ~(UInt32)kShaderPropertyKindMask));
            // The constant term of the harmonics is the ambient colour itself.
            const double expected = linear ? toLinear(channels[c]) : channels[c];
            EXPECT_NEAR(sh.w, expected, 1e-5 * std::max(1.0, expected)) << names[c] << (linear ? ", linear" : ", gamma");
        }
    }
}

namespace
{
// The whole road of a frame: the scene's renderers culled by a real camera and drawn by its render
// loop into its target texture.
class CameraMainRoadGL : public ForwardLoopGL
{
protected:
    void PrepareScene()
    {
        Prepare();
        Lumacrest::InitShaderSystem();
        InstallRenderManager();
        CreateCullingScene();
        CreateRenderBufferManager();
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
        SetGlobalManager(kTimeManagerSlot, time);
        sceneMade = true;
    }
    void TearDown() override
    {
        if (sceneMade)
        {
            RenderTexture::SetActive(nullptr);
            for (Corva::GameObject* gameObject : objects)
                GameObjectTesting::DestroyHierarchy(*gameObject);
            objects.clear();
            UpdateRendererList();
            SetGlobalManager(kTimeManagerSlot, nullptr);
            DestroySingleObject(time);
            DeleteRenderBufferManager();
            DestroyCullingScene();
        }
        ForwardLoopGL::TearDown();
    }
    RenderTexture* MakeTarget(int size)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
        assets.push_back(texture);
        texture->ResetToDefaults();
        texture->SetWidth(size);
        texture->SetHeight(size);
        texture->SetColorFormat(0);
        texture->SetDepthFormat(1);
        texture->GetSettings().m_FilterMode = 0;
        texture->OnAfterLoad(4);
        return texture;
    }

    // A quad of the material from (x0, y0) to (x1, y1) at z = 4, in front of the camera.
    void PlaceQuad(const char* name, Corva::Material& material, float x0, float y0, float x1, float y1)
    {
        Mesh& mesh = NewMesh(name);
        assets.push_back(&mesh);
        AppendQuad(mesh, x0, y0, x1, y1, ColorRGBA32(255, 255, 255, 255));
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name, false);
        objects.push_back(&gameObject);
        GameObjectTesting::TransformOf(gameObject).SetLocalPosition(Vector3f(0, 0, 4));
        AddFilter(gameObject, &mesh);
        MeshRenderer& renderer = AddRenderer(gameObject);
        renderer.SetMaterialEntry(PPtr<Corva::Material>(material.GetInstanceID()), 0);
        gameObject.Activate();
    }

    // The orthographic camera, seeing [-1, 1] on both axes, renders into a size x size target on the
    // background colour, as the render manager asks (the target active, the viewport set); the
    // target's RGBA rows, or nothing when the cull does not see `visible` renderers.
    std::vector<uint8_t> RenderOrthographic(int size, const ColorRGBAf& background, size_t visible)
    {
        UpdateRendererList();
        RenderTexture* output = MakeTarget(size);
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(1.0f);
        camera->SetClearFlags(kCameraClearSolidColor);
        camera->SetBackgroundColor(background);
        camera->SetTargetTexture(output);
        camera->GetGameObject()->Activate();
        camera->ResetAspect();
        BeginFrame();
        CullResults results;
        camera->CullDefault(results);
        EXPECT_TRUE(results.isValid);
        EXPECT_EQ(results.nodes.size(), visible) << "the visible renderers";
        if (!results.isValid || results.nodes.size() != visible)
            return {};
        camera->Render(results, 2);
        RenderTexture::SetActive(output);
        std::vector<uint8_t> pixels((size_t)size * size * 4);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, size, size, pixels.data()));
        return pixels;
    }

    TimeManager* time = nullptr;
    bool sceneMade = false;
};

// What a machine writes for pixel (x, y) of its frame: every channel differs between neighbours.
std::vector<int> FramePixel(int x, int y)
{
    return {x * 32 + 16, y * 32 + 8, ((x ^ y) & 7) * 36, 255};
}
} // namespace

// An emulated frame goes into a texture through the upload path the machines use; a quad showing it
// in front of an orthographic camera that renders into a target texture reads back as the frame,
// texel for pixel, with the camera's background colour around it.
TEST_F(CameraMainRoadGL, TheEmulatedFrameOnAQuadReadsBackFromTheCamerasTarget)
{
    CORVA_DEVICE_TEST_READY();
    PrepareScene();
    constexpr int kFrame = 8;
    constexpr int kTarget = 16;

    auto* frame = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemTexture, kCreateAndRegister));
    assets.push_back(frame);
    ASSERT_TRUE(frame->InitTexture(kFrame, kFrame, kTexFormatRGBA32, 0, 1));
    frame->GetSettings().m_FilterMode = 0;
    frame->ApplySettings();
    frame->Apply(false, false);
    StagingBuffer staging;
    ASSERT_TRUE(staging.Allocate("Test_Render", kFrame, kFrame, 4));
    RenderTarget target;
    ASSERT_TRUE(staging.BeginRender("Test_Render", kFrame, kFrame, kFrame, kFrame, target));
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame; ++x)
        {
            const std::vector<int> p = FramePixel(x, y);
            for (int c = 0; c < 4; ++c)
                target.pixels[y * target.rowBytes + x * 4 + c] = (uint8_t)p[(size_t)c];
        }
    ASSERT_TRUE(UploadStagingBuffer("Test_Render", staging, (int)frame->GetNativeTextureID(), kFrame, kFrame));

    Corva::Material* copy = GetBlitCopyMaterial();
    ASSERT_NE(copy, nullptr);
    Corva::Material& material = *Corva::Material::CreateMaterial(*copy->GetShader(), 0);
    assets.push_back(&material);
    ShaderPropertyName mainTex;
    mainTex.Init("_MainTex");
    material.SetTexture(mainTex.index, frame);

    // The quad covers x and y in [-0.5, 0.5] at z = 4; the camera sees [-1, 1] on both axes, so the
    // frame fills the middle 8 x 8 pixels of the 16 x 16 target.
    PlaceQuad("screen", material, -0.5f, -0.5f, 0.5f, 0.5f);
    const std::vector<uint8_t> pixels = RenderOrthographic(kTarget, ColorRGBAf(0, 0, 1, 1), 1);
    ASSERT_FALSE(pixels.empty()) << "the quad is the one visible renderer";
    for (int y = 0; y < kTarget; ++y)
        for (int x = 0; x < kTarget; ++x)
        {
            const size_t i = ((size_t)y * kTarget + x) * 4;
            const std::vector<int> got = {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
            const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
            const std::vector<int> expected = inside ? FramePixel(x - 4, y - 4) : std::vector<int>{0, 0, 255, 255};
            ASSERT_EQ(got, expected) << "target pixel " << x << ", " << y;
        }
}

namespace
{
// Opaque, so the camera's depth texture shader draws it; its own colour is never read.
const char* kDepthOpaqueShader = R"(Shader "Test/DepthOpaque" {
    SubShader { Tags { "Queue"="Geometry" "RenderType"="Opaque" } Pass { Cull Off Color (1,0,0,1) } } })";

// Drawn after the opaque objects over the whole view with no depth test: each pixel shows the
// camera's depth texture at that pixel. Not "Opaque", so it is not in the depth texture itself.
std::string DepthDisplayShaderText()
{
    const std::string vertex2 = "attribute highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
                                "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n";
    const std::string vertex3 = "in highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
                                "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n";
    const std::string uniforms = "uniform highp vec4 _ScreenParams;\nuniform highp sampler2D _CameraDepthTexture;\n";
    const std::string binding = "Bind \"vertex\" Vertex\nSetTexture 0 [_CameraDepthTexture] 2D 0\n";
    std::string text = "Shader \"Test/ShowCameraDepth\" { SubShader { Tags { \"Queue\"=\"Transparent\" "
                       "\"RenderType\"=\"Transparent\" }\nPass { Cull Off ZTest Always ZWrite Off\n Program \"vp\" {\n";
    text += "SubProgram \"gles \" { " + binding + "\"!!GLES\n#ifdef VERTEX\n" + vertex2 +
            "#endif\n#ifdef FRAGMENT\n" + uniforms +
            "void main() { gl_FragColor = vec4(texture2D(_CameraDepthTexture, gl_FragCoord.xy / "
            "_ScreenParams.xy).rrr, 1.0); }\n#endif\n\"\n}\n";
    text += "SubProgram \"gles3 \" { " + binding + "\"!!GLES3#version 300 es\n#ifdef VERTEX\n" + vertex3 +
            "#endif\n#ifdef FRAGMENT\nprecision highp float;\n" + uniforms +
            "out lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = vec4(texture(_CameraDepthTexture, "
            "gl_FragCoord.xy / _ScreenParams.xy).rrr, 1.0); }\n#endif\n\"\n}\n";
    return text + "} } } }\n";
}
} // namespace

// Depth texture mode 1 on a perspective camera: two opaque quads at distances 2 and 4, the depth
// texture shown through a transparent quad over the view. The stored depth is the projection's,
// f (z - n) / (z (f - n)), so it grows with distance, with the far plane's 1 where nothing was drawn.
TEST_F(CameraMainRoadGL, TheCamerasDepthTextureGrowsWithDistance)
{
    CORVA_DEVICE_TEST_READY();
    PrepareScene();
    ASSERT_TRUE(GetGraphicsCaps().hasNativeDepthTexture) << "the device samples depth textures";
    constexpr int kTarget = 16;
    const double nearPlane = 1.0, farPlane = 10.0;

    Corva::Material& opaque = MakeMaterial(kDepthOpaqueShader);
    Corva::Material& display = MakeMaterial(DepthDisplayShaderText());
    auto place = [&](Corva::Material& material, float x0, float y0, float x1, float y1, float z) {
        Mesh& mesh = NewMesh("quad");
        assets.push_back(&mesh);
        AppendQuad(mesh, -x1, y0, -x0, y1, ColorRGBA32(255, 255, 255, 255));
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("quad", false);
        objects.push_back(&gameObject);
        Transform& transform = GameObjectTesting::TransformOf(gameObject);
        transform.SetLocalPosition(Vector3f(0, 0, z));
        // Turned half round about y, so that its front faces the camera for the depth shader's
        // back-face culling; the turn mirrors x, so the quad is given mirrored.
        transform.SetLocalRotation(Quaternionf(0, 1, 0, 0));
        AddFilter(gameObject, &mesh);
        MeshRenderer& renderer = AddRenderer(gameObject);
        renderer.SetMaterialEntry(PPtr<Corva::Material>(material.GetInstanceID()), 0);
        gameObject.Activate();
    };
    // The camera at the origin looks down +z (60 degrees): at distance z the view spans
    // +-z tan(30 degrees) = +-0.577 z. Left half of the view at 2, right half at 4 (reaching to the
    // upper right corner, leaving the lower right quarter empty), the display quad in front of both.
    place(opaque, -2.0f, -2.0f, 0.0f, 2.0f, 2.0f);
    place(opaque, 0.0f, 0.0f, 4.0f, 4.0f, 4.0f);
    place(display, -2.0f, -2.0f, 2.0f, 2.0f, 1.5f);
    UpdateRendererList();

    RenderTexture* output = MakeTarget(kTarget);
    camera->SetNear((float)nearPlane);
    camera->SetFar((float)farPlane);
    camera->SetClearFlags(kCameraClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
    camera->SetTargetTexture(output);
    camera->SetDepthTextureMode(1);
    camera->GetGameObject()->Activate();
    camera->ResetAspect();

    BeginFrame();
    CullResults results;
    camera->CullDefault(results);
    ASSERT_TRUE(results.isValid);
    ASSERT_EQ(3u, results.nodes.size());
    camera->Render(results, 2);

    RenderTexture::SetActive(output);
    std::vector<uint8_t> pixels((size_t)kTarget * kTarget * 4);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, kTarget, kTarget, pixels.data()));
    auto depthAt = [](double z, double n, double f) { return f * (z - n) / (z * (f - n)); };
    auto red = [&](int x, int y) { return (int)pixels[((size_t)y * kTarget + x) * 4]; };
    const double nearQuad = depthAt(2.0, nearPlane, farPlane) * 255.0;
    const double farQuad = depthAt(4.0, nearPlane, farPlane) * 255.0;
    for (int y : {1, 8, 14})
        EXPECT_NEAR(nearQuad, red(3, y), 2.0) << "left half, row " << y;
    EXPECT_NEAR(farQuad, red(12, 12), 2.0) << "upper right quarter";
    EXPECT_NEAR(255.0, red(12, 3), 1.0) << "lower right quarter: nothing drawn, the cleared far plane";
    EXPECT_LT(red(3, 8), red(12, 12));
    EXPECT_LT(red(12, 12), red(12, 3));
    EXPECT_EQ(nullptr, camera->GetDepthTexture()) << "given back after the render";
}

// A queue named with an offset ("Geometry+200") places its shader's objects in that queue: drawn
// after the plain "Geometry" ones in the opaque list, or in the transparent list past 2500.
TEST_F(CameraMainRoadGL, ShadersQueuedWithAnOffsetDrawInTheirQueuesOrder)
{
    CORVA_DEVICE_TEST_READY();
    PrepareScene();
    constexpr int kTarget = 16;
    // Programs of their own, as the bundle's shaders are written.
    auto shaderText = [](const char* queue, const char* colour) {
        const std::string vertex2 = "attribute highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
                                    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n";
        const std::string vertex3 = "in highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
                                    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n";
        std::string text = std::string("Shader \"Test/Queued") + queue + "\" { SubShader { Tags { \"Queue\"=\"" +
                           queue + "\" \"RenderType\"=\"Opaque\" }\nPass { Cull Off ZTest Always\n Program \"vp\" {\n";
        text += "SubProgram \"gles \" { Bind \"vertex\" Vertex\n\"!!GLES\n#ifdef VERTEX\n" + vertex2 +
                "#endif\n#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4" + colour + "; }\n#endif\n\"\n}\n";
        text += "SubProgram \"gles3 \" { Bind \"vertex\" Vertex\n\"!!GLES3#version 300 es\n#ifdef VERTEX\n" + vertex3 +
                "#endif\n#ifdef FRAGMENT\nout lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = vec4" + colour +
                "; }\n#endif\n\"\n}\n";
        return text + "} } } }\n";
    };
    struct Case
    {
        const char* queue;
        const char* colour;
        float x0, y0, x1, y1;
    };
    // Given in their queues' order: objects of one queue (offsets lost) are drawn the other way
    // round, the full red quad last, over the others.
    const Case cases[] = {
        {"Geometry", "(1,0,0,1)", -1.0f, -1.0f, 1.0f, 1.0f},
        {"Geometry+200", "(0,1,0,1)", -1.0f, -1.0f, 0.0f, 1.0f},
        {"Transparent-400", "(0,0,1,1)", 0.0f, 0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
        PlaceQuad(c.queue, MakeMaterial(shaderText(c.queue, c.colour)), c.x0, c.y0, c.x1, c.y1);
    const std::vector<uint8_t> pixels = RenderOrthographic(kTarget, ColorRGBAf(0, 0, 0, 1), 3);
    ASSERT_FALSE(pixels.empty());
    for (int y = 0; y < kTarget; ++y)
        for (int x = 0; x < kTarget; ++x)
        {
            const size_t i = ((size_t)y * kTarget + x) * 4;
            const std::vector<int> got = {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
            // Queue 2600 over 2200 over 2000.
            const std::vector<int> expected = x >= 8 && y >= 8 ? std::vector<int>{0, 0, 255, 255}
                                              : x < 8          ? std::vector<int>{0, 255, 0, 255}
                                                               : std::vector<int>{255, 0, 0, 255};
            ASSERT_EQ(got, expected) << "target pixel " << x << ", " << y;
        }
}
