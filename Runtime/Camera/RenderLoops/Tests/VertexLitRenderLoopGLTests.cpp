// The vertex-lit loop on the binary's real GL ES device with real mesh renderers, materials made
// from shader texts and real lights, pixels read back: a quad lit through a "Vertex" pass by the
// device's fixed-function lighting, the passes chosen by the loop's own lightmap test, the vertex
// light list bound, and batching of equal consecutive states (draw calls counted by the
// pass-through GL recorder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/LightSelection.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/Tests/LitLoopGLTest.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/DeviceShaderSupport.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

using namespace MeshRendererTesting;

namespace
{
// Width and height of the target in pixels. The samples at 1, 8 and 14 stay one pixel inside the
// border, away from the quad's edges.
constexpr int kSize = 16;

using LitLoopTesting::ExpectNear;
using LitLoopTesting::Facing;
using LitLoopTesting::LightSpec;

// Writes a colour as shader text takes it. std::to_string gives six decimals, so 0.25 becomes
// 0.250000.
std::string Colour(const ColorRGBAf& c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// A fixed-function "Vertex" pass lit by the device's lights with the given material colours.
std::string LitVertexShader(const ColorRGBAf& diffuse, const ColorRGBAf& ambient, const ColorRGBAf& emission)
{
    // ZTest Always and Cull Off keep depth and winding from hiding the quad, so a wrong pixel
    // points to the lighting. The pass names no texture and no colour besides the material block.
    return "Shader \"Test/VertexLit\" { SubShader { Pass { Tags { \"LightMode\" = \"Vertex\" }\n"
           "ZTest Always Cull Off Material { Diffuse " + Colour(diffuse) + " Ambient " + Colour(ambient) +
           " Emission " + Colour(emission) + " } Lighting On } } }";
}

// The tests work on the state the base fixture holds: loop, list, nodes, lights, objects and
// assets. Prepare comes first, then the lights and quads are added, and only then is the scene
// started and the loop run or a context prepared. Tests with several cases empty list and nodes
// between them.
class VertexLitLoopGL : public LitLoopTesting::LitLoopGLTest
{
protected:
    VertexLitLoopGL() : LitLoopGLTest(kSize) {}

    void Prepare()
    {
        PrepareLoop(&RegisterLightmapSettingsClass);
        loop->queueRangeStart = kQueueIndexMin;
        loop->queueRangeEnd = kQueueIndexOpaqueEnd;
        // Set outright, so that a pass requiring soft vegetation is left out whatever the quality
        // level had before.
        QualityLevel().softVegetation = false;
    }

    // A point light at the position whose range covers the whole view.
    void AddPointLight(const LightSpec& spec, const Vector3f& position)
    {
        // MakeLight leaves the light's game object at the back of objects, which the position
        // below relies on. Making another object in between would move that one instead.
        Light& point = MakeLight(spec, kLightPoint);
        point.SetRange(4.0f);
        GameObjectTesting::TransformOf(*objects.back()).SetLocalPosition(position);
        point.OnAfterLoad(0);
        // The record is filled by hand as a visible light: its bounds reach 20 units to each side
        // of the position and its screen rectangle covers the whole view, so neither gives a
        // reason to drop it.
        ActiveLight active;
        active.light = &point;
        active.type = kLightPoint;
        active.renderMode = kLightRenderAuto;
        active.cullingMask = point.GetCullingMask();
        active.isVisibleOnScreen = true;
        active.bounds = AABB(position, Vector3f(20, 20, 20));
        active.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
        lights.lights.push_back(active);
        // The count has to grow together with the vector, since the two describe the same lights.
        ++lights.numPointLights;
    }

    // Facing +z, listed with its lightmap index.
    void AddQuad(Corva::Material& material, float x0, float y0, float x1, float y1, int lightmapIndex = 255)
    {
        // The base call returns the listed node, and the lightmap index is written into it
        // afterwards. The default 255 stands for no lightmap.
        LitLoopGLTest::AddQuad(material, x0, y0, x1, y1, true).lightmapIndex = (int16_t)lightmapIndex;
    }

    // Lightmap settings with one set per entry; a set's first texture exists where the entry says.
    void MakeLightmapSettings(const std::vector<bool>& firstTextureSet)
    {
        auto* settings = static_cast<LightmapSettings*>(
            Object::Produce(LightmapSettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        assets.push_back(settings);
        // One set per entry, so the number of entries is also the number of lightmaps the loop can
        // find. A false entry leaves its set without a first texture.
        std::vector<LightmapData> sets(firstTextureSet.size());
        for (size_t i = 0; i < sets.size(); ++i)
            if (firstTextureSet[i])
            {
                auto* texture = static_cast<Texture2D*>(
                    Object::Produce(Texture2D::ClassID, 0, kMemTexture, kCreateAndRegister));
                // Four by four texels without any content: the pass choice asks only whether the
                // texture is there, and the test using it draws nothing.
                texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
                assets.push_back(texture);
                sets[i].m_Lightmap = texture;
            }
        settings->SetLightmaps(sets);
        // Installed as the global manager once the sets are in place, because the loop takes
        // lightmap settings from there and not from an argument.
        SetGlobalManager(kLightmapSettingsSlot, settings);
    }

    RenderSettings& MakeRenderSettings(const ColorRGBAf& ambient)
    {
        auto* settings = static_cast<RenderSettings*>(
            Object::Produce(RenderSettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        // The defaults come first, so that the ambient given here is the value that stays.
        settings->ResetToDefaults();
        settings->SetAmbientLight(ambient);
        assets.push_back(settings);
        // Each call makes a new object and puts it in the slot in place of the former one, which
        // remains in assets. A test can thus change the scene ambient from case to case.
        SetGlobalManager(kRenderSettingsSlot, settings);
        return *settings;
    }

    // Reads the light list chosen for one object. The context must have been prepared, and the
    // reference points into the context's own buffer, so it must not be used after the context is
    // gone.
    const VertexLitLights& ListOf(const VertexLitContext& context, int object) const
    {
        return *reinterpret_cast<const VertexLitLights*>(context.lightLists.data() +
                                                         context.records[object].lightListOffset);
    }
};

// Turns a colour component into the byte expected in the target: clamped to 0..1, scaled and
// rounded to nearest. For example 0.5 gives 127.5 and so 128, while 1.2 gives 255.
int Byte(double value)
{
    return (int)std::lround(std::clamp(value, 0.0, 1.0) * 255.0);
}

} // namespace

TEST_F(VertexLitLoopGL, AVertexPassShowsTheFixedFunctionLightingOfOneDirectionalLight)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    struct Case
    {
        const char* what;
        LightSpec light;
        ColorRGBAf diffuse, ambient, emission, sceneAmbient;
    };
    // The light's last number is its angle: 180 shines straight onto the quad, 0 comes from
    // behind, and 120 is 60 degrees off, which halves the light. The second case's red is 0.5 x
    // 0.9 x 1 x 0.5 = 0.225, byte 57. The fourth case's green has no light term: 0.1 + 0.5 x 0.4 x
    // 0.5 = 0.2, byte 51.
    const Case cases[] = {
        {"head-on, no ambient", {ColorRGBAf(0.8f, 0.6f, 0.4f, 1), 1.0f, 180.0f}, ColorRGBAf(1, 0.5f, 0.25f, 1),
         ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1)},
        {"at 60 degrees with intensity 0.5", {ColorRGBAf(1, 1, 1, 1), 0.5f, 120.0f}, ColorRGBAf(0.9f, 0.6f, 0.3f, 1),
         ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1)},
        {"ambient and emission added", {ColorRGBAf(0.5f, 0.5f, 0.5f, 1), 1.0f, 135.0f}, ColorRGBAf(0.6f, 0.6f, 0.6f, 1),
         ColorRGBAf(1, 0.5f, 0, 1), ColorRGBAf(0.1f, 0.0f, 0.2f, 1), ColorRGBAf(0.4f, 0.6f, 0.8f, 1)},
        {"from behind: ambient and emission only", {ColorRGBAf(1, 1, 1, 1), 1.0f, 0.0f}, ColorRGBAf(1, 1, 1, 1),
         ColorRGBAf(0.5f, 0.5f, 0.5f, 1), ColorRGBAf(0.05f, 0.1f, 0.15f, 1), ColorRGBAf(0.2f, 0.4f, 0.6f, 1)},
        {"saturating light", {ColorRGBAf(1, 1, 1, 1), 4.0f, 180.0f}, ColorRGBAf(0.5f, 0.25f, 0.1f, 1),
         ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1)},
    };
    const float black[4] = {0, 0, 0, 1};
    for (const Case& c : cases)
    {
        // Both are emptied together, or the quad of the previous case would be drawn again and the
        // single expected draw call would not hold.
        list.clear();
        nodes.clear();
        MakeRenderSettings(c.sceneAmbient);
        SetDirectionalLights({c.light});
        Corva::Material& material = MakeMaterial(LitVertexShader(c.diffuse, c.ambient, c.emission));
        AddQuad(material, -1, -1, 1, 1);
        StartScene(black);
        RenderLoop::RenderVertexLit(*loop, list, true, lights, false, false);
        EXPECT_EQ(DrawCalls(), 1) << c.what;

        // Emission + material ambient x the device ambient (the scene ambient halved) + the light's
        // diffuse term, each light term clamped to 1 and the sum clamped to 1.
        const double light[3] = {c.light.colour.r, c.light.colour.g, c.light.colour.b};
        const double diffuse[3] = {c.diffuse.r, c.diffuse.g, c.diffuse.b};
        const double ambient[3] = {c.ambient.r, c.ambient.g, c.ambient.b};
        const double emission[3] = {c.emission.r, c.emission.g, c.emission.b};
        const double scene[3] = {c.sceneAmbient.r, c.sceneAmbient.g, c.sceneAmbient.b};
        int expected[3];
        for (int k = 0; k < 3; ++k)
        {
            // The clamp is applied to the light term alone, before ambient and emission are added.
            // In the saturating case red is 0.5 x 4 = 2, cut to 1, while blue stays at 0.1 x 4 =
            // 0.4, byte 102.
            const double lit = std::min(1.0, Facing(c.light) * diffuse[k] * light[k] * c.light.intensity);
            expected[k] = Byte(emission[k] + ambient[k] * scene[k] * 0.5 + lit);
        }
        // A directional light on a flat quad gives every vertex the same colour, so all nine
        // samples share one expected value. The tolerance of 2 leaves room for the device's
        // rounding.
        for (int y : {1, kSize / 2, kSize - 2})
            for (int x : {1, kSize / 2, kSize - 2})
                ExpectNear(Pixel(x, y), expected, 2, std::string(c.what) + " at " + std::to_string(x) + ", " +
                                                         std::to_string(y));
    }
}

// The engine's default diffuse material in the vertex-lit loop: its "Vertex" pass gives the forward
// pass's sum through the device's vertex light, texture x colour x (ambient + light x facing), with
// _MainTex left at its default, the built-in white texture.
TEST_F(VertexLitLoopGL, TheDefaultDiffuseMaterialIsLitByTheVertexLight)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Corva::Material* diffuse = nullptr;
    // An ASSERT inside a helper ends only the helper. The wrapper ends the test as well, so the
    // pointer is not used below while still null.
    ASSERT_NO_FATAL_FAILURE(TakeDefaultDiffuse(diffuse));
    const ColorRGBAf tint(0.9f, 0.6f, 0.3f, 1);
    // The material takes a property by its index, so the name has to be resolved first.
    ShaderPropertyName colour;
    colour.Init("_Color");
    diffuse->SetColor(colour.index, tint);
    const LightSpec light{ColorRGBAf(0.8f, 0.7f, 0.5f, 1), 0.75f, 150.0f};
    const ColorRGBAf sceneAmbient(0.4f, 0.2f, 0.6f, 1);
    MakeRenderSettings(sceneAmbient);
    SetDirectionalLights({light});
    // Right to left: wound clockwise, as the engine's front faces are (Diffuse culls back faces).
    AddQuad(*diffuse, 1, -1, -1, 1);
    const float black[4] = {0, 0, 0, 1};
    StartScene(black);
    RenderLoop::RenderVertexLit(*loop, list, true, lights, false, false);
    EXPECT_EQ(DrawCalls(), 1);
    // The device ambient is the scene ambient halved.
    const double tints[3] = {tint.r, tint.g, tint.b};
    // From here on this array hides the fixture's lights member, which the render call above still
    // needed.
    const double lights[3] = {light.colour.r, light.colour.g, light.colour.b};
    const double scene[3] = {sceneAmbient.r, sceneAmbient.g, sceneAmbient.b};
    int expected[3];
    // The tint multiplies the whole sum, and only the light term is clamped before that. At 150
    // degrees the light is 30 degrees off, factor 0.866, so red is 0.9 x (0.4 x 0.5 + 0.8 x 0.75 x
    // 0.866) = 0.648, byte 165.
    for (int k = 0; k < 3; ++k)
        expected[k] = Byte(tints[k] * (scene[k] * 0.5 + std::min(1.0, lights[k] * light.intensity * Facing(light))));
    for (int y : {1, kSize / 2, kSize - 2})
        for (int x : {1, kSize / 2, kSize - 2})
            ExpectNear(Pixel(x, y), expected, 2, "at " + std::to_string(x) + ", " + std::to_string(y));
}

TEST_F(VertexLitLoopGL, PassesFollowTheLoopsOwnLightmapTest)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    SetDirectionalLights({{ColorRGBAf(1, 1, 1, 1), 1.0f, 180.0f}});
    // Two lightmap sets, the second without its first texture.
    MakeLightmapSettings({true, false});
    // One pass for each outcome: Vertex without a lightmap, VertexLM with one, and ForwardBase,
    // which this loop must leave out in both.
    Corva::Material& split = MakeMaterial(
        "Shader \"Test/Split\" { SubShader {\n"
        "Pass { Tags { \"LightMode\" = \"Vertex\" } Lighting On }\n"
        "Pass { Tags { \"LightMode\" = \"VertexLM\" } Lighting Off Color (1, 1, 1, 1) }\n"
        "Pass { Tags { \"LightMode\" = \"ForwardBase\" } Color (1, 1, 1, 1) } } }");
    // The two passes without a LightMode tag count as Always, so they join the Vertex pass on an
    // object without a lightmap.
    Corva::Material& withAlways = MakeMaterial(
        "Shader \"Test/VertexAndAlways\" { SubShader {\n"
        "Pass { Tags { \"LightMode\" = \"Vertex\" } Lighting On }\n"
        "Pass { Lighting Off Color (1, 1, 1, 1) }\n"
        "Pass { Lighting Off Color (0, 0, 0, 1) } } }");
    Corva::Material& forwardOnly = MakeMaterial(
        "Shader \"Test/ForwardOnly\" { SubShader { Pass { Tags { \"LightMode\" = \"ForwardAdd\" } Color (1, 1, 1, 1) } } }");
    struct Case
    {
        const char* what;
        Corva::Material* material;
        int lightmapIndex;
        // The pass words expected in order; an empty list means that the object gives no entry at
        // all. The second flag is the first-pass mark, set only on the object's first entry. The
        // third is set on every entry of an object that draws more than one pass.
        std::vector<uint32_t> words;
    };
    // An index counts as lightmapped only if it lies within the sets and its set has a first
    // texture; otherwise the object falls back to the Vertex pass. The lightmapped withAlways case
    // yields nothing although the pass filter accepts Always passes on lightmapped objects, so the
    // choice of subshader is made before passes are filtered.
    const Case cases[] = {
        {"no lightmap: the vertex pass", &split, 255, {MakeVertexLitPassWord(0, true, false)}},
        {"lightmap 0 with its texture: the lightmapped pass", &split, 0, {MakeVertexLitPassWord(1, true, false)}},
        {"lightmap 1 without its first texture: not lightmapped", &split, 1, {MakeVertexLitPassWord(0, true, false)}},
        {"lightmap 3 of 2: not lightmapped", &split, 3, {MakeVertexLitPassWord(0, true, false)}},
        {"reserved index 254: not lightmapped", &split, 254, {MakeVertexLitPassWord(0, true, false)}},
        {"vertex and two always passes: the first two, both marked many",
         &withAlways, 255, {MakeVertexLitPassWord(0, true, true), MakeVertexLitPassWord(1, false, true),
                            MakeVertexLitPassWord(2, false, true)}},
        {"lightmapped, but no subshader for lightmapped vertex-lit objects: nothing", &withAlways, 0, {}},
        {"no vertex-lit pass: nothing", &forwardOnly, 255, {}},
    };
    for (const Case& c : cases)
    {
        list.clear();
        nodes.clear();
        AddQuad(*c.material, -1, -1, 1, 1, c.lightmapIndex);
        // Preparing the context is enough to see the chosen passes; nothing is drawn. Each case
        // takes a new context, so no entries carry over.
        VertexLitContext context(*loop, list);
        PrepareVertexLitContext(context, lights, true);
        // Must stop the test on a mismatch, since the loop below indexes the passes by the
        // expected count.
        ASSERT_EQ(context.passes.size(), c.words.size()) << c.what;
        for (size_t i = 0; i < c.words.size(); ++i)
        {
            EXPECT_EQ(context.passes[i].objectIndex, 0) << c.what;
            EXPECT_EQ(context.passes[i].passWord, c.words[i]) << c.what << ", entry " << i;
        }
    }
}

TEST_F(VertexLitLoopGL, TheVertexLightListHoldsAtMostEightLightsByImportance)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // The devices report four fixed-function lights; the capability record is raised to 16 here so
    // that the loop's own limit of 8 shows.
    GetGraphicsCaps().maxLights = 16;
    // Ten lights alike in colour and direction, with intensities from 0.1 to 1.0, so that
    // intensity alone ranks them and the last one made is the strongest.
    std::vector<LightSpec> specs;
    for (int i = 0; i < 10; ++i)
        specs.push_back({ColorRGBAf(1, 1, 1, 1), 0.1f * (float)(i + 1), 180.0f});
    SetDirectionalLights(specs);
    Corva::Material& material = MakeMaterial(LitVertexShader(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0, 0, 0, 1),
                                                             ColorRGBAf(0, 0, 0, 1)));
    AddQuad(material, -1, -1, 1, 1);
    VertexLitContext context(*loop, list);
    PrepareVertexLitContext(context, lights, true);
    // The list holds pointers to the elements of lights.lights, which is why the check below
    // compares addresses. That vector must not grow or be reassigned while the context is in use.
    const VertexLitLights& chosen = ListOf(context, 0);
    ASSERT_EQ(chosen.count, 8);
    // The most intense first: lights 9 down to 2.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(chosen.GetLights()[i], &lights.lights[9 - i]) << "place " << i;
    GetGraphicsCaps().maxLights = 3;
    // The lists are built during preparation, so the lowered limit needs a second context. The
    // smaller of 3 and 8 applies.
    VertexLitContext capped(*loop, list);
    PrepareVertexLitContext(capped, lights, true);
    EXPECT_EQ(ListOf(capped, 0).count, 3) << "below 8 the device's count holds";
}

TEST_F(VertexLitLoopGL, EqualConsecutiveStatesShareABatch)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // The same shader text as for the material below, but made separately. The two look alike on
    // screen, so a split between them comes from the material's identity, not from its appearance.
    Corva::Material& lit = MakeMaterial(LitVertexShader(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0, 0, 0, 1),
                                                        ColorRGBAf(0, 0, 0, 1)));
    Corva::Material& other = MakeMaterial(LitVertexShader(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(0, 0, 0, 1),
                                                          ColorRGBAf(0, 0, 0, 1)));
    // The second pass adds black and so leaves the visible colour as the first pass made it. It is
    // there to give each object two entries.
    Corva::Material& twoPasses = MakeMaterial(
        "Shader \"Test/TwoPasses\" { SubShader {\n"
        "Pass { Tags { \"LightMode\" = \"Vertex\" } ZTest Always Cull Off Lighting On }\n"
        "Pass { ZTest Always Cull Off Lighting Off Blend One One Color (0, 0, 0, 1) } } }");
    enum LightKind
    {
        kTwoDirectional,
        // Two point lights, each nearer one of the quads: the lists hold them in opposite orders.
        kTwoPointsCrossed,
    };
    struct Case
    {
        const char* what;
        Corva::Material* right;
        Corva::Material* left;
        LightKind lights;
        int drawCalls;
    };
    // One draw call means that the second quad's state equalled the first's and joined its batch.
    // With two passes, 2 quads x 2 passes give 4 draws, none of them merged, even though both
    // quads use the same material and lights.
    const Case cases[] = {
        {"same material and the same two lights in the same order", &lit, &lit, kTwoDirectional, 1},
        {"the same two lights in another order", &lit, &lit, kTwoPointsCrossed, 2},
        {"another material", &lit, &other, kTwoDirectional, 2},
        {"objects with two passes each set every draw up", &twoPasses, &twoPasses, kTwoDirectional, 4},
    };
    const float black[4] = {0, 0, 0, 1};
    for (const Case& c : cases)
    {
        list.clear();
        nodes.clear();
        // AddPointLight appends to the list and raises its count, so lights from an earlier case
        // would stay in play without this reset.
        lights = ActiveLights();
        if (c.lights == kTwoDirectional)
            SetDirectionalLights({{ColorRGBAf(0.5f, 0.2f, 0.1f, 1), 1.0f, 180.0f},
                                  {ColorRGBAf(0.1f, 0.3f, 0.2f, 1), 0.5f, 150.0f}});
        else
        {
            // Equal colours: only the distance (the attenuation) ranks them.
            AddPointLight({ColorRGBAf(0.3f, 0.3f, 0.1f, 1), 1.0f, 0.0f}, Vector3f(-0.5f, 0.0f, 1.0f));
            // The quads are centred at x = -0.5 and x = 0.5, each level with one light, while the
            // other light is a full unit off to the side. The range of 4 still lets both lights
            // reach both quads.
            AddPointLight({ColorRGBAf(0.3f, 0.3f, 0.1f, 1), 1.0f, 0.0f}, Vector3f(0.5f, 0.0f, 1.0f));
        }
        // The left quad is added first and so becomes object 0, the right one object 1; the list
        // checks below depend on this.
        AddQuad(*c.left, -1, -1, 0, 1);
        AddQuad(*c.right, 0, -1, 1, 1);
        if (c.lights == kTwoPointsCrossed)
        {
            // This context is prepared only to look at the lists. The render call below takes the
            // loop and list itself and does not use it.
            VertexLitContext context(*loop, list);
            PrepareVertexLitContext(context, lights, true);
            const VertexLitLights& left = ListOf(context, 0);
            const VertexLitLights& right = ListOf(context, 1);
            // Both counts must be right before places 0 and 1 are read from the lists.
            ASSERT_EQ(left.count, 2) << c.what;
            ASSERT_EQ(right.count, 2) << c.what;
            EXPECT_EQ(left.GetLights()[0], right.GetLights()[1]) << c.what << ": the nearer light leads";
            EXPECT_EQ(left.GetLights()[1], right.GetLights()[0]) << c.what;
        }
        StartScene(black);
        RenderLoop::RenderVertexLit(*loop, list, true, lights, false, false);
        // In the crossed case the material, shader and pass agree, and only the order of the
        // lights differs. Draw states compare their lights place by place, so that alone makes two
        // draws.
        EXPECT_EQ(DrawCalls(), c.drawCalls) << c.what;
    }
}
