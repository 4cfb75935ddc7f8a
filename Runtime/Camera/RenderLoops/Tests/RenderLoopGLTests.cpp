// Replacement-shader drawing and grab passes on the real GL ES device of the binary, pixels read
// back: only the objects whose "RenderType" the replacement shader carries are drawn, each with the
// subshader of its value; an unnamed grab copies the screen at every use, a named one once per
// camera render; the grabbed texture sampled at each pixel's screen position gives the screen back.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Effects/HaloManager.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/ReplacementRendering.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Lumacrest/GrabTextures.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"
#include "Runtime/Shaders/Lumacrest/TexEnv.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

using RenderLoopTesting::MakeTarget;
using RenderLoopTesting::PixelAt;
using RenderLoopTesting::ReadPixels;
using RenderLoopTesting::TestScene;

namespace
{
using Bytes = std::vector<uint8_t>;
// The camera sees 2 units across, so one pixel is 2 / 32 = 0.0625 units wide.
constexpr int kSize = 32;
const float kBlack[4] = {0, 0, 0, 1};

// Renders through an offscreen orthographic camera into a small texture and reads that back.
// Prepare is no SetUp: tests call it after the device check, and some switch a capability on
// before it.
class RenderLoopGL : public GfxDeviceGLTest
{
protected:
    void Prepare()
    {
        scene = std::make_unique<TestScene>();
        Object::InitializeAllClasses();
        // The device is set before the managers and the target are made, since those work on the
        // current device.
        SetGfxDevice(device);
        BeginFrame();
        CreateRenderManager();
        CreateRenderBufferManager();
        target = MakeTarget(kSize);
        // An orthographic camera 10 units before the z = 0 plane, seeing x and y from -1 to 1.
        camera = &scene->MakeCamera("camera", Vector3f(0, 0, -10));
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(1.0f);
        camera->SetTargetTexture(target);
        // The render manager's render of the camera makes it the current camera.
        GetRenderManager().RenderOffscreenCameras();
        ASSERT_EQ(camera, GetRenderManager().GetCurrentCameraObject());
    }
    void TearDown() override
    {
        // A test may end before Prepare has run, and then there is nothing here to take down.
        if (device != nullptr && scene != nullptr)
        {
            // No texture may be active while textures are destroyed. The grab textures come from
            // the pool, so they go back before the pool is deleted, and the scene with its camera
            // is cleared before the target that camera draws into.
            RenderTexture::SetActive(nullptr);
            Lumacrest::ReleaseGrabTextures();
            scene->Clear();
            DestroySingleObject(target);
            DeleteRenderBufferManager();
            DestroyRenderManager();
        }
        scene.reset();
        GfxDeviceGLTest::TearDown();
    }
    // The target active and cleared, the camera's matrices and viewport on the device.
    void StartTarget()
    {
        RenderTexture::SetActive(target);
        // The state is reset before the camera's matrices are set, so that the draws that follow
        // go through the camera and not through the reset state.
        ResetSceneState(*device, kSize, kSize);
        device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
        device->SetProjectionMatrix(camera->GetProjectionMatrix());
        device->SetViewMatrix(camera->GetWorldToCameraMatrix().m_Data);
    }
    Bytes Read()
    {
        Bytes pixels;
        EXPECT_TRUE(ReadPixels(*device, target, pixels));
        return pixels;
    }
    // Pixels are addressed with y = 0 as the bottom row, as GL returns them.
    static std::vector<int> At(const Bytes& pixels, int x, int y) { return PixelAt(pixels, kSize, x, y); }

    std::unique_ptr<TestScene> scene;
    // Made in Prepare and destroyed by hand in TearDown. The camera, in contrast, belongs to the
    // scene.
    RenderTexture* target = nullptr;
    Camera* camera = nullptr;
};

// ZTest Always and Cull Off keep depth and facing out of the result, so a pixel tells which shader
// drew it, or that nothing did.
std::string OwnShader(const std::string& name, const std::string& tags)
{
    // Red wherever an object is drawn with its own shader, so a draw that skipped the replacement shows.
    return "Shader \"" + name + "\" { SubShader { Tags { " + tags +
           " } Pass { ZTest Always Cull Off ZWrite Off Color (1,0,0,1) } } }";
}

// White for "Opaque" and blue for "Cutout". There is no subshader for "Transparent", so with the
// tag such objects must leave the black clear colour.
const char* kReplacementShader = R"(Shader "Test/Replacement" {
    SubShader { Tags { "RenderType"="Opaque" } Pass { ZTest Always Cull Off ZWrite Off Color (1,1,1,1) } }
    SubShader { Tags { "RenderType"="Cutout" } Pass { ZTest Always Cull Off ZWrite Off Color (0,0,1,1) } } })";
} // namespace

TEST_F(RenderLoopGL, OnlyObjectsWhoseRenderTypeTheReplacementCarriesAreDrawn)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Shader& replacement = scene->MakeShader(kReplacementShader);
    ASSERT_TRUE(replacement.IsSupported());
    // One kind of material per column, with the colour expected when the tag is used and when it
    // is not. Without the tag the first subshader, white, serves all four.
    struct Column
    {
        const char* tags;
        std::vector<int> withTag, withoutTag;
    };
    // Four columns, a quarter of the target wide each.
    const std::vector<int> white = {255, 255, 255, 255}, blue = {0, 0, 255, 255}, black = {0, 0, 0, 255};
    const Column columns[4] = {{"\"RenderType\"=\"Opaque\"", white, white},
                               {"\"RenderType\"=\"Transparent\"", black, white},
                               {"\"Queue\"=\"Geometry\"", black, white},
                               {"\"RenderType\"=\"Cutout\"", blue, white}};
    std::vector<MeshRenderer*> renderers;
    for (int k = 0; k < 4; ++k)
    {
        Corva::Material& material =
            scene->MakeMaterial(scene->MakeShader(OwnShader("Test/Own" + std::to_string(k), columns[k].tags)));
        // Centres at -0.75, -0.25, 0.25 and 0.75 with a half width of 0.25, so column k covers
        // pixels 8k to 8k + 7.
        const float x = -0.75f + 0.5f * (float)k;
        renderers.push_back(&scene->MakeRenderer(("column " + std::to_string(k)).c_str(), Vector3f(x, 0, 0),
                                                 {&material}, -0.25f, -1.0f, 0.25f, 1.0f));
    }
    for (bool withTag : {true, false})
    {
        SCOPED_TRACE(withTag ? "tag RenderType" : "no tag");
        CullResults results;
        TestScene::FillNodes(results, renderers);
        // Clears the target before each round, otherwise the white and blue of the first would
        // still be there where the second draws nothing.
        StartTarget();
        RenderNodesWithReplacementShader(results.nodes, replacement, withTag ? "RenderType" : "");
        // Red anywhere would mean that an object was drawn with its own shader.
        const Bytes pixels = Read();
        for (int k = 0; k < 4; ++k)
            for (int y : {1, kSize / 2, kSize - 2})
                for (int x : {8 * k + 1, 8 * k + 4, 8 * k + 6})
                    ASSERT_EQ(withTag ? columns[k].withTag : columns[k].withoutTag, At(pixels, x, y))
                        << "column " << k << " pixel " << x << ", " << y;
    }
}

// Here the subshader is chosen by the dispatch and stored in the entry, and the draw afterwards
// takes it from there. The test above starts from the nodes instead.
TEST_F(RenderLoopGL, ADispatchedListDrawsWithTheSubshadersItsEntriesChose)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Shader& replacement = scene->MakeShader(kReplacementShader);
    Corva::Material& cutout =
        scene->MakeMaterial(scene->MakeShader(OwnShader("Test/Cut", "\"RenderType\"=\"Cutout\"")));
    Corva::Material& glass =
        scene->MakeMaterial(scene->MakeShader(OwnShader("Test/Glass", "\"RenderType\"=\"Transparent\"")));
    // Left half cutout, right half glass.
    MeshRenderer& left = scene->MakeRenderer("left", Vector3f(-0.5f, 0, 0), {&cutout}, -0.5f, -1.0f, 0.5f, 1.0f);
    MeshRenderer& right = scene->MakeRenderer("right", Vector3f(0.5f, 0, 0), {&glass}, -0.5f, -1.0f, 0.5f, 1.0f);
    CullResults results;
    TestScene::FillNodes(results, {&left, &right});
    results.replacement.shader = &replacement;
    results.replacement.tagPresent = true;
    results.replacement.tagID = Lumacrest::GetShaderTagID("RenderType");
    RenderLoop& loop = camera->GetRenderLoop();
    // The dispatch fills the lists, and the test draws the opaque one itself below, after the
    // target has been cleared.
    RenderLoop::Dispatch(loop, 1, results, true);
    // The glass object has no matching subshader, so the two nodes leave a single entry.
    ASSERT_EQ(1u, loop.objectLists[kRenderLoopOpaqueList].size());
    ASSERT_TRUE(loop.objectLists[kRenderLoopTransparentList].empty());

    StartTarget();
    RenderObjectsWithReplacementShader(loop.objectLists[kRenderLoopOpaqueList], replacement, "RenderType");
    const Bytes pixels = Read();
    for (int y : {0, kSize / 2, kSize - 1})
    {
        // x = 3 lies in the left half and x = 28 in the right. Blue proves that subshader 1 was
        // used, since subshader 0 would give white, and black that the glass object was not drawn.
        EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), At(pixels, 3, y)) << y;
        EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), At(pixels, kSize - 4, y)) << y;
    }
}

namespace
{
// Samples the grab at each pixel's own screen position and inverts it.
std::string GrabInvertShader(const std::string& grabs)
{
#if defined(CORVA_TEST_GLES_API) && CORVA_TEST_GLES_API == 3
    // The raw string begins and ends with a quote because the quotes are part of the shader text.
    // #version shares the marker's line, as GLSL wants it before anything else. The position
    // divided by w runs from -1 to 1, and * 0.5 + 0.5 turns that into 0 to 1 without a flip.
    const char* program = R"("!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _GrabTexture;
in highp vec2 uv;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = vec4(vec3(1.0) - texture(_GrabTexture, uv).rgb, 1.0);
}
#endif
")";
    const char* platform = "gles3 ";
#else
    // The same program in the older dialect: attribute and varying for in and out, texture2D, and
    // the built-in gl_FragColor.
    const char* program = R"("!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    uv = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _GrabTexture;
varying highp vec2 uv;
void main()
{
    gl_FragColor = vec4(vec3(1.0) - texture2D(_GrabTexture, uv).rgb, 1.0);
}
#endif
")";
    // The platform name has to go with the marker at the start of the program, so the two are
    // chosen in the same branch.
    const char* platform = "gles ";
#endif
    // The grabs are pasted in before the drawing pass, so with n grabs the drawing pass has index
    // n: 1 for a single GrabPass, 2 for two.
    return std::string("Shader \"Test/GrabInvert\" { SubShader { ") + grabs +
           " Pass { ZTest Always Cull Off ZWrite Off Program \"vp\" { SubProgram \"" + platform +
           "\" { Bind \"vertex\" Vertex SetTexture 0 [_GrabTexture] 2D 0 " + program + " } } } } }";
}

// Blue, red over the right half, green over the top left quarter, yellow in a 3 x 2 block at the
// bottom left corner: a grab that is shifted or mirrored shows.
std::vector<int> Pattern(int x, int y)
{
    // The order of the tests matters, because the areas overlap. (2, 1) is yellow, (2, 2) falls
    // through to blue, (20, 20) is red although it is in the top half, and (5, 20) is green.
    if (x < 3 && y < 2)
        return {255, 255, 0, 255};
    if (x >= kSize / 2)
        return {255, 0, 0, 255};
    if (y >= kSize / 2)
        return {0, 255, 0, 255};
    return {0, 0, 255, 255};
}
} // namespace

// Draws the pattern, grabs it, then covers the target with the inverted grab. The inversion tells
// a drawn pixel from a leftover: a cover that was never drawn would leave the pattern itself.
TEST_F(RenderLoopGL, TheGrabbedScreenSampledAtEachPixelGivesTheScreenBack)
{
    CORVA_DEVICE_TEST_READY();
    // Switched on before the shader is made and its passes are counted.
    GetGraphicsCaps().hasScreenGrab = true;
    Prepare();
    Shader& shader = scene->MakeShader(GrabInvertShader("GrabPass { }"));
    ASSERT_TRUE(shader.IsSupported());
    Corva::Material& material = scene->MakeMaterial(shader);
    // The grab counts as a pass: 0 is the grab and 1 draws.
    ASSERT_EQ(2, material.GetPassCount());

    StartTarget();
    // The quads below are given in clip space, so the camera matrices that StartTarget set are
    // reset again.
    ResetSceneState(*device, kSize, kSize);
    {
        const uint8_t blue[4] = {0, 0, 255, 255}, red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255},
                      yellow[4] = {255, 255, 0, 255};
        QuadMesh mesh(*device);
        // Later quads cover earlier ones, and in this order they give the picture that Pattern
        // computes.
        mesh.AddQuad(-1, -1, 1, 1, 0, blue);
        mesh.AddQuad(0, -1, 1, 1, 0, red);
        mesh.AddQuad(-1, 0, 0, 1, 0, green);
        // A block of 3 x 2 pixels: 3 * 2 / 32 = 0.1875 and 2 * 2 / 32 = 0.125 units from the
        // corner.
        mesh.AddQuad(-1, -1, -1 + 3.0f * 2 / kSize, -1 + 2.0f * 2 / kSize, 0, yellow);
        mesh.Draw();
    }
    // One quad over the whole target in clip space.
    QuadMesh cover(*device);
    const uint8_t white[4] = {255, 255, 255, 255};
    cover.AddQuad(-1, -1, 1, 1, 0, white);
    // Setting a grab pass does the copy and returns no channel bindings, as there is no geometry
    // to draw for it.
    EXPECT_EQ(nullptr, material.SetPass(0, 0));
    RenderTexture* grabbed = Lumacrest::GetUnnamedGrabTexture();
    ASSERT_NE(grabbed, nullptr);
    // The grab has the size of the target, so one texel meets one pixel and the comparison can be
    // exact.
    EXPECT_EQ(kSize, grabbed->GetWidth());
    EXPECT_EQ(kSize, grabbed->GetHeight());
    // The target is made active and the state reset once more, so the drawing pass does not rest
    // on what the grab left behind.
    RenderTexture::SetActive(target);
    ResetSceneState(*device, kSize, kSize);
    const ShaderChannelBindings* channels = material.SetPass(1, 0);
    ASSERT_NE(channels, nullptr);
    cover.Draw(*channels, false);

    const Bytes pixels = Read();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            // Blue (0, 0, 255) must come out as (255, 255, 0). Alpha is left out of the inversion
            // because the shader writes 1 there.
            std::vector<int> inverted = Pattern(x, y);
            for (int c = 0; c < 3; ++c)
                inverted[(size_t)c] = 255 - inverted[(size_t)c];
            ASSERT_EQ(inverted, At(pixels, x, y)) << "pixel " << x << ", " << y;
        }

    // The published texture's matrix takes view space to the grab's texture space: x and y of the
    // projected point from -1..1 to 0..1, rows bottom first as GL keeps them.
    ShaderPropertyName name;
    name.Init("_GrabTexture");
    Lumacrest::PropertySheet* globals = Lumacrest::GetGlobalProperties();
    ASSERT_NE(globals, nullptr);
    Lumacrest::TexEnv* environment = globals->FindTexEnv(name.index);
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(3, environment->GetTexGen());
    const float* m = environment->GetMatrix();
    const Matrix4x4f& projection = camera->GetProjectionMatrix();
    // Points in view space, where the camera looks along negative z, so they lie in front of it.
    // The last number is w = 1.
    const double points[3][4] = {{0.3, -0.7, -4.0, 1.0}, {-1.0, 1.0, -10.0, 1.0}, {0.25, 0.5, -0.5, 1.0}};
    for (const auto& p : points)
    {
        double clip[4] = {0, 0, 0, 0}, tex[4] = {0, 0, 0, 0};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
            {
                // Both matrices are stored column by column: element c * 4 + r is row r of column
                // c.
                clip[r] += (double)projection.m_Data[c * 4 + r] * p[c];
                tex[r] += (double)m[c * 4 + r] * p[c];
            }
        // For the first point the square view gives x = 0.3 and y = -0.7 after projection, so the
        // texture coordinates are 0.65 and 0.15. Comparing after the division holds for
        // perspective too.
        EXPECT_NEAR(0.5 * clip[0] / clip[3] + 0.5, tex[0] / tex[3], 1e-6);
        EXPECT_NEAR(0.5 * clip[1] / clip[3] + 0.5, tex[1] / tex[3], 1e-6);
        EXPECT_NEAR(0.5 * clip[2] / clip[3] + 0.5, tex[2] / tex[3], 1e-6);
        // The matrix scales and shifts by half but has to leave w alone, or the division when
        // sampling would go wrong.
        EXPECT_NEAR(clip[3], tex[3], 1e-6);
    }
}

// Follows two counters: the device's number of copies and the pool's number of textures taken. An
// unnamed grab costs a copy per pass, a named one is found again under its name.
TEST_F(RenderLoopGL, AnUnnamedGrabCopiesAtEveryUseAndANamedOneOnce)
{
    CORVA_DEVICE_TEST_READY();
    GetGraphicsCaps().hasScreenGrab = true;
    Prepare();
    RenderBufferManager& pool = GetRenderBufferManager();
    Corva::Material& unnamed = scene->MakeMaterial(scene->MakeShader(GrabInvertShader("GrabPass { } GrabPass { }")));
    Corva::Material& named =
        scene->MakeMaterial(scene->MakeShader(GrabInvertShader(R"(GrabPass { "_Screen" } GrabPass { "_Screen" })")));
    // Two grabs and the drawing pass.
    ASSERT_EQ(3, unnamed.GetPassCount());
    ASSERT_EQ(3, named.GetPassCount());
    StartTarget();

    // Counts are compared with a starting value, because Prepare has already rendered the camera
    // once.
    int grabs = device->GetGrabCount();
    unnamed.SetPass(0, 0);
    RenderTexture* first = Lumacrest::GetUnnamedGrabTexture();
    unnamed.SetPass(1, 0);
    RenderTexture* second = Lumacrest::GetUnnamedGrabTexture();
    EXPECT_EQ(grabs + 2, device->GetGrabCount());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Different textures, one taken and one free, show that the second was fetched while the first
    // was still out.
    EXPECT_NE(first, second);
    // The first went back to the pool when the second was taken.
    EXPECT_EQ(1, pool.GetTakenCount());
    EXPECT_EQ(1, pool.GetFreeCount());

    grabs = device->GetGrabCount();
    named.SetPass(0, 0);
    named.SetPass(1, 0);
    // Pass 0 makes the copy. Pass 1 finds "_Screen" already there and adds none.
    EXPECT_EQ(grabs + 1, device->GetGrabCount());
    ShaderPropertyName screen;
    screen.Init("_Screen");
    EXPECT_EQ(1, Lumacrest::GetNamedGrabTextureCount());
    ASSERT_NE(Lumacrest::GetNamedGrabTexture(screen.index), nullptr);
    // The second unnamed texture and the named one.
    EXPECT_EQ(2, pool.GetTakenCount());

    // The camera's end of render gives every grab texture back.
    RenderLoop::ReleaseTemporaries(camera->GetRenderLoop());
    // The grab textures are not in the loop's own list of temporaries, yet its release call drops
    // them as well, named and unnamed.
    EXPECT_EQ(nullptr, Lumacrest::GetUnnamedGrabTexture());
    EXPECT_EQ(0, Lumacrest::GetNamedGrabTextureCount());
    EXPECT_EQ(0, pool.GetTakenCount());

    // A named grab in the next camera render copies again.
    grabs = device->GetGrabCount();
    // The release emptied the list of names, so "_Screen" is unknown again and has to be copied.
    named.SetPass(0, 0);
    EXPECT_EQ(grabs + 1, device->GetGrabCount());
}

namespace
{
// What the last filter call received as its source, read back.
GfxDevice* s_FilterDevice = nullptr;
// Kept at file level because a filter is a plain function and has no place for the test's data. An
// empty vector after the call means that no source came through.
std::vector<uint8_t> s_FilterSource;
int s_FilterSourceWidth = 0, s_FilterSourceHeight = 0;

// Stands in as an image filter: it writes nothing to its destination and reads the source back as
// four bytes per pixel. It leaves its source as the active texture.
void RecordSource(Corva::Component*, RenderTexture* source, RenderTexture*)
{
    s_FilterSource.clear();
    if (source == nullptr)
        return;
    RenderTexture::SetActive(source);
    // A clear of nothing applies the pending target before the read.
    s_FilterDevice->Clear(0, kBlack, 1.0f, 0);
    s_FilterSourceWidth = source->GetWidth();
    s_FilterSourceHeight = source->GetHeight();
    // The buffer must have its full size before the capture writes into it. The cast comes first
    // so that the product is computed as size_t.
    s_FilterSource.resize((size_t)s_FilterSourceWidth * s_FilterSourceHeight * 4);
    s_FilterDevice->CaptureScreenshot(0, 0, s_FilterSourceWidth, s_FilterSourceHeight, s_FilterSource.data());
}

std::vector<std::pair<RenderTexture*, RenderTexture*>> s_FilterCalls;
// Notes which textures a filter was given, in the order of the calls, without touching their
// pixels.
void RecordTargets(Corva::Component*, RenderTexture* source, RenderTexture* destination)
{
    s_FilterCalls.emplace_back(source, destination);
}

// Like the fixture above, but the camera has no target texture and the device gets a back buffer,
// so that the paths through the screen and through the filters' own textures can be tested.
class RenderLoopFiltersGL : public GfxDeviceGLTest
{
protected:
    void Prepare()
    {
        scene = std::make_unique<TestScene>();
        Object::InitializeAllClasses();
        SetGfxDevice(device);
        MakeBackBuffer(kSize, kSize);
        BeginFrame();
        CreateRenderManager();
        CreateRenderBufferManager();
        // The pool sizes the filters' textures from the current camera.
        InstallRenderManager();
        // The window matches the back buffer, so a normalized rectangle of the camera converts
        // straight into its pixels.
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        camera = &scene->MakeCamera("camera", Vector3f(0, 0, -10));
        // RecordSource has no other way to reach the device, so this must be set before any filter
        // runs.
        s_FilterDevice = device;
    }
    void TearDown() override
    {
        if (device != nullptr && scene != nullptr)
        {
            RenderTexture::SetActive(nullptr);
            scene->Clear();
            DeleteRenderBufferManager();
            DestroyRenderManager();
        }
        scene.reset();
        GfxDeviceGLTest::TearDown();
    }
    // Draws the picture described by Pattern with the back buffer as the target, which is what a
    // null active texture selects.
    void DrawPatternOnBackBuffer()
    {
        RenderTexture::SetActive(nullptr);
        ResetSceneState(*device, kSize, kSize);
        device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
        const uint8_t blue[4] = {0, 0, 255, 255}, red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255},
                      yellow[4] = {255, 255, 0, 255};
        QuadMesh mesh(*device);
        mesh.AddQuad(-1, -1, 1, 1, 0, blue);
        mesh.AddQuad(0, -1, 1, 1, 0, red);
        mesh.AddQuad(-1, 0, 0, 1, 0, green);
        mesh.AddQuad(-1, -1, -1 + 3.0f * 2 / kSize, -1 + 2.0f * 2 / kSize, 0, yellow);
        mesh.Draw();
    }

    std::unique_ptr<TestScene> scene;
    Camera* camera = nullptr;
};
} // namespace

TEST_F(RenderLoopFiltersGL, ACameraDrawingIntoTheBackBufferHandsItsRectangleToTheFilters)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // Depth-only clears draw straight into the back buffer.
    camera->SetClearFlags(kCameraClearDepthOnly);
    // 0.25 * 32 = 8 and 0.5 * 32 = 16: a square of 16 pixels that starts at (8, 8).
    camera->SetNormalizedViewportRect(Rectf(0.25f, 0.25f, 0.5f, 0.5f));
    // The camera is rendered before the filter is added and before the pattern is drawn. It only
    // has to become the current camera, and a later render would draw over the pattern.
    GetRenderManager().RenderCameras();
    ASSERT_EQ(camera, GetRenderManager().GetCurrentCameraObject());
    RenderLoop& loop = camera->GetRenderLoop();
    ImageFilters& filters = RenderLoop::GetImageFilters(loop);
    filters.AddFilter(ImageFilter{camera, &RecordSource, false, false});
    // Makes the first temporary texture, which receives the camera's part of the back buffer.
    filters.PrepareTarget(false, false, 1);
    ASSERT_NE(filters.GetFirstTemporary(), nullptr);

    DrawPatternOnBackBuffer();
    // The conditions for this path: no opaque filter asks for a texture, and the camera draws
    // straight into the back buffer. Otherwise the picture would not have to be fetched from
    // there.
    ASSERT_FALSE(camera->OpaqueFiltersNeedTarget());
    ASSERT_TRUE(camera->RendersDirectlyToBackBuffer(false));
    s_FilterSource.clear();
    // The end of the render, not the opaque stage: the camera's rectangle is copied into the first
    // texture, and the filter then receives that as its source.
    RenderLoop::FinishImageFilters(loop, nullptr, false);

    // The camera's rectangle: 8..23 in both directions of the 32 x 32 back buffer.
    const int x0 = kSize / 4, y0 = kSize / 4, w = kSize / 2, h = kSize / 2;
    ASSERT_EQ(w, s_FilterSourceWidth);
    ASSERT_EQ(h, s_FilterSourceHeight);
    ASSERT_EQ((size_t)w * h * 4, s_FilterSource.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = ((size_t)y * w + x) * 4;
            const std::vector<int> got = {s_FilterSource[i], s_FilterSource[i + 1], s_FilterSource[i + 2],
                                          s_FilterSource[i + 3]};
            // Source pixel (0, 0) is back buffer pixel (8, 8), so red must begin at source x = 8.
            // The yellow corner block lies outside the rectangle and must not appear, as it would
            // if the copy began at the origin.
            ASSERT_EQ(Pattern(x0 + x, y0 + y), got) << "pixel " << x << ", " << y;
        }
    // A filter is found by its values, so an equal one built on the spot removes it. It is removed
    // while the camera still exists.
    filters.RemoveFilter(ImageFilter{camera, &RecordSource, false, false});
}

// The two filters differ only in their last flag, which marks the first as belonging to the opaque
// stage. That is how the test tells which stage ran.
TEST_F(RenderLoopFiltersGL, AfterOpaqueFiltersTheCameraDrawsOnIntoTheirOutput)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    camera->SetClearFlags(kCameraClearSolidColor);
    GetRenderManager().RenderCameras();
    RenderLoop& loop = camera->GetRenderLoop();
    ImageFilters& filters = RenderLoop::GetImageFilters(loop);
    filters.AddFilter(ImageFilter{camera, &RecordTargets, false, true});
    filters.AddFilter(ImageFilter{camera, &RecordTargets, false, false});
    ASSERT_TRUE(camera->OpaqueFiltersNeedTarget());
    // With an opaque filter two textures are needed: one the camera draws into and one the filter
    // writes to.
    filters.PrepareTarget(true, false, 1);
    ASSERT_NE(filters.GetSecondTemporary(), nullptr);
    // The list is shared by the tests of this file, so calls from before are dropped here.
    s_FilterCalls.clear();
    RenderLoop::FinishImageFilters(loop, nullptr, true);
    // Only the opaque filter ran, from the first texture into the second, where the transparent
    // objects go on.
    ASSERT_EQ(1u, s_FilterCalls.size());
    EXPECT_EQ(filters.GetFirstTemporary(), s_FilterCalls[0].first);
    EXPECT_EQ(filters.GetSecondTemporary(), s_FilterCalls[0].second);
    // The current target has moved on to the filter's output. Staying on the first texture would
    // lose what the filter did.
    EXPECT_EQ(filters.GetSecondTemporary(), camera->GetCurrentTargetTexture());
    filters.RemoveFilter(ImageFilter{camera, &RecordTargets, false, true});
    filters.RemoveFilter(ImageFilter{camera, &RecordTargets, false, false});
}

// A camera drawing into its own texture without image filters draws on into it after the opaque
// stage: with no filter textures, and with the first texture a removed filter had made.
TEST_F(RenderLoopFiltersGL, WithoutFiltersACameraDrawingIntoATextureKeepsItAfterTheOpaqueStage)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    auto* texture =
        static_cast<RenderTexture*>(Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
    texture->ResetToDefaults();
    texture->SetWidth(kSize);
    texture->SetHeight(kSize);
    texture->SetColorFormat(0);
    texture->SetDepthFormat(2);
    texture->OnAfterLoad(4);
    camera->SetTargetTexture(texture);
    camera->SetClearFlags(kCameraClearSolidColor);
    GetRenderManager().RenderOffscreenCameras();
    ASSERT_EQ(camera, GetRenderManager().GetCurrentCameraObject());
    RenderLoop& loop = camera->GetRenderLoop();
    ImageFilters& filters = RenderLoop::GetImageFilters(loop);
    ASSERT_FALSE(camera->OpaqueFiltersNeedTarget());
    ASSERT_FALSE(camera->RendersDirectlyToBackBuffer(false));
    // The round without textures has to come first, as the texture made in the second one stays
    // until the last call of the test.
    for (bool leftTexture : {false, true})
    {
        SCOPED_TRACE(leftTexture ? "a removed filter's texture left" : "no filter textures");
        if (leftTexture)
        {
            // A filter is added just long enough for PrepareTarget to make a texture for it.
            // Removing the filter leaves the texture, so there is a texture but no filter to run.
            filters.AddFilter(ImageFilter{camera, &RecordTargets, false, false});
            filters.PrepareTarget(false, false, 1);
            filters.RemoveFilter(ImageFilter{camera, &RecordTargets, false, false});
            ASSERT_NE(filters.GetFirstTemporary(), nullptr);
        }
        ASSERT_TRUE(filters.GetOpaqueFilters().empty() && filters.GetNormalFilters().empty());
        // Set again in each round, so that the check after the opaque stage does not rest on the
        // round before.
        camera->SetCurrentTargetTexture(texture);
        RenderLoop::FinishImageFilters(loop, texture, true);
        // No filter wrote to the leftover texture. If the camera were switched to it, the
        // transparent objects would miss its real target.
        EXPECT_EQ(camera->GetCurrentTargetTexture(), texture);
    }
    // The last render's end gives the left textures back.
    RenderLoop::FinishImageFilters(loop, texture, false);
    // The camera lets go of the texture, and it stops being the active one, before it is
    // destroyed.
    camera->SetTargetTexture(nullptr);
    RenderTexture::SetActive(nullptr);
    DestroySingleObject(texture);
}

TEST_F(RenderLoopGL, DepthTexturesGetTheListsObjectsWithTheirReplacementShaders)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // White into the depth texture, green into the depth-normals texture, for "Opaque" objects only.
    scene->MakeShader(R"(Shader "Hidden/Camera-DepthTexture" {
        SubShader { Tags { "RenderType"="Opaque" } Pass { ZTest Always Cull Off ZWrite Off Color (1,1,1,1) } } })");
    // Another colour than the shader above, so a texture drawn with the wrong one of the two would
    // show. The depth pass looks both up by these names.
    scene->MakeShader(R"(Shader "Hidden/Camera-DepthNormalTexture" {
        SubShader { Tags { "RenderType"="Opaque" } Pass { ZTest Always Cull Off ZWrite Off Color (0,1,0,1) } } })");
    Corva::Material& opaque =
        scene->MakeMaterial(scene->MakeShader(OwnShader("Test/Opaque", "\"RenderType\"=\"Opaque\"")));
    Corva::Material& glass =
        scene->MakeMaterial(scene->MakeShader(OwnShader("Test/Glass", "\"RenderType\"=\"Transparent\"")));
    MeshRenderer& left = scene->MakeRenderer("left", Vector3f(-0.5f, 0, 0), {&opaque}, -0.5f, -1.0f, 0.5f, 1.0f);
    MeshRenderer& right = scene->MakeRenderer("right", Vector3f(0.5f, 0, 0), {&glass}, -0.5f, -1.0f, 0.5f, 1.0f);
    CullResults results;
    TestScene::FillNodes(results, {&left, &right});
    RenderLoop& loop = camera->GetRenderLoop();
    // Dispatched without a replacement, so the glass object is in the list too. It is the depth
    // pass that has to leave it out.
    RenderLoop::Dispatch(loop, 1, results, true);
    // Both queue 2000: the opaque list holds them.
    RenderObjectDataContainer& objects = loop.objectLists[kRenderLoopOpaqueList];
    ASSERT_EQ(2u, objects.size());

    // Builds a target of the same size as the camera's. The defaults come first because they would
    // overwrite the fields set after them.
    auto makeTexture = [&](const char* name)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::Produce(RenderTexture::ClassID, 0, kMemTexture, kCreateAndRegister));
        texture->ResetToDefaults();
        texture->SetName(name);
        texture->SetWidth(kSize);
        texture->SetHeight(kSize);
        texture->SetColorFormat(0);
        texture->SetDepthFormat(2);
        texture->OnAfterLoad(4);
        return texture;
    };
    RenderTexture* depth = makeTexture("depth");
    RenderTexture* normals = makeTexture("depth normals");
    auto clear = [&](RenderTexture* texture)
    {
        RenderTexture::SetActive(texture);
        device->SetViewport(0, 0, kSize, kSize);
        device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
    };
    auto leftAndRight = [&](RenderTexture* texture)
    {
        // Activating a texture only takes effect with the next device call that needs it, so a
        // clear of nothing comes before the capture. The two samples are pixels 4 and 27 of the
        // middle row, one in each half.
        RenderTexture::SetActive(texture);
        device->Clear(0, kBlack, 1.0f, 0);
        Bytes pixels((size_t)kSize * kSize * 4);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, kSize, kSize, pixels.data()));
        return std::vector<std::vector<int>>{At(pixels, 4, kSize / 2), At(pixels, kSize - 5, kSize / 2)};
    };
    const std::vector<int> white = {255, 255, 255, 255}, green = {0, 255, 0, 255}, black = {0, 0, 0, 255};
    // The depth texture is drawn only where its format is supported, so support is switched on
    // before the cases run.
    GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth] = 1;
    struct Case
    {
        const char* what;
        // A bit for each texture: 1 asks for depth, 2 for depth-normals, 3 for both.
        UInt32 mode;
        bool opaqueList;
        std::vector<int> depthLeft, normalsLeft;
    };
    const Case cases[] = {
        {"both textures", 3, false, white, green},
        {"opaque list: the depth texture has them already", 3, true, black, green},
        {"depth mode only", 1, false, white, black},
        {"depth-normals mode only", 2, false, black, green},
        {"no mode", 0, false, black, black},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both textures are cleared for each case, so black afterwards means that nothing was
        // drawn in that case.
        clear(depth);
        clear(normals);
        // Makes the camera's target the active one beforehand, which is what the check after the
        // call expects to find again.
        StartTarget();
        camera->SetDepthTextureMode(c.mode);
        // For the opaque list the depth part is skipped even when the mode asks for it, while the
        // depth-normals part is still drawn: mode 3 then gives black on the left of one texture
        // and green on the other.
        RenderLoop::RenderCameraDepthTextures(*camera, depth, normals, objects, true, c.opaqueList, false);
        // The camera's target is active again afterwards.
        EXPECT_EQ(target, RenderTexture::GetActive());
        // The transparent object never reaches either texture.
        EXPECT_EQ((std::vector<std::vector<int>>{c.depthLeft, black}), leftAndRight(depth));
        EXPECT_EQ((std::vector<std::vector<int>>{c.normalsLeft, black}), leftAndRight(normals));
    }
    RenderTexture::SetActive(nullptr);
    DestroySingleObject(depth);
    DestroySingleObject(normals);
}

// Forgetting drops the pointers without giving the textures back. That is needed once the pool has
// destroyed them, because returning them would hand it dead textures.
TEST_F(RenderLoopGL, AfterThePoolWasEmptiedTheGrabTexturesAreForgottenNotReturned)
{
    CORVA_DEVICE_TEST_READY();
    GetGraphicsCaps().hasScreenGrab = true;
    Prepare();
    RenderBufferManager& pool = GetRenderBufferManager();
    Corva::Material& both =
        scene->MakeMaterial(scene->MakeShader(GrabInvertShader(R"(GrabPass { } GrabPass { "_Screen" })")));
    StartTarget();
    both.SetPass(0, 0);
    both.SetPass(1, 0);
    ASSERT_NE(Lumacrest::GetUnnamedGrabTexture(), nullptr);
    ASSERT_EQ(1, Lumacrest::GetNamedGrabTextureCount());
    // One unnamed and one named grab, both still taken when the pool is emptied.
    ASSERT_EQ(2, pool.GetCreatedCount());
    RenderTexture::SetActive(nullptr);
    // The pool destroys its textures, taken ones included, as a scene unload does.
    pool.Cleanup();
    // This has to come after the clean-up and before the next release of temporaries, which would
    // otherwise still find the old pointers.
    Lumacrest::ForgetGrabTextures();
    EXPECT_EQ(nullptr, Lumacrest::GetUnnamedGrabTexture());
    EXPECT_EQ(0, Lumacrest::GetNamedGrabTextureCount());
    // Nothing destroyed is handed back at the camera's end of render.
    RenderLoop::ReleaseTemporaries(camera->GetRenderLoop());
    // Zero free as well as zero taken: the release put nothing back into the emptied pool.
    EXPECT_EQ(0, pool.GetTakenCount());
    EXPECT_EQ(0, pool.GetFreeCount());
}

namespace
{
// Before the test engine starts (at its first scene), which makes the registered classes.
const bool kHaloClassRegistered = (RegisterHaloManagerClass(), true);

// The queue may carry an offset, so "Transparent-1" is 2999 and "Transparent+1" is 3001. The
// colour is passed with its parentheses.
std::string FlatShader(const std::string& name, const char* queue, const char* colour)
{
    return "Shader \"" + name + "\" { SubShader { Tags { \"Queue\"=\"" + queue +
           "\" } Pass { ZTest Always ZWrite Off Cull Off Color " + colour + " } } }";
}
} // namespace

// The level's halo manager is the render manager's renderable at queue 3000: a camera's render
// invokes it in the transparent pass, after an object of queue 2999 and before one of 3001, and not
// in the opaque pass. Its halo (additive, a white falloff) brightens the square its strip covers:
// over the opaque background and over the queue 2999 object, but not where the 3001 object is drawn
// after it; drawn once.
TEST_F(RenderLoopGL, HaloDrawnAtQueue3000InTheTransparentPassOnly)
{
    CORVA_DEVICE_TEST_READY();
    // A static initialised by a lambda, so the shader system is started once per process, however
    // often the test is repeated.
    static const bool shaderSystem = [] {
        Lumacrest::InitShaderSystem();
        return true;
    }();
    (void)shaderSystem;
    Prepare();
    auto* white = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemTexture, kCreateAndRegister));
    ASSERT_NE(white, nullptr);
    // White at each texel makes the falloff flat, so the halo adds the same amount over its whole
    // square and the expected colours stay simple.
    white->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            white->SetPixel(0, x, y, ColorRGBAf(1, 1, 1, 1));
    white->Apply(false, false);
    ShaderPropertyName falloff;
    falloff.Init("_HaloFalloff");
    // The halo's texture is a global property and has to be in place before the dispatch draws.
    Lumacrest::GetGlobalProperties()->SetTexture(falloff.index, white);

    // The whole view blue (opaque), its lower half green (queue 2999), its right half red (3001).
    Corva::Material& opaque = scene->MakeMaterial(scene->MakeShader(FlatShader("Test/Back", "Geometry", "(0,0,0.5,1)")));
    Corva::Material& before =
        scene->MakeMaterial(scene->MakeShader(FlatShader("Test/Before", "Transparent-1", "(0,0.5,0,1)")));
    Corva::Material& after = scene->MakeMaterial(scene->MakeShader(FlatShader("Test/After", "Transparent+1", "(1,0,0,1)")));
    MeshRenderer& back = scene->MakeRenderer("back", Vector3f(0, 0, 1), {&opaque}, -1, -1, 1, 1);
    // Centred at y = -0.5 with a half height of 0.5, so it covers y from -1 to 0, pixel rows 0 to
    // 15. The next one covers x from 0 to 1 in the same way, columns 16 to 31.
    MeshRenderer& lower = scene->MakeRenderer("lower", Vector3f(0, -0.5f, 0.5f), {&before}, -1, -0.5f, 1, 0.5f);
    MeshRenderer& right = scene->MakeRenderer("right", Vector3f(0.5f, 0, 0.5f), {&after}, -0.5f, -1, 0.5f, 1);

    auto* halos = static_cast<HaloManager*>(Object::Produce(HaloManager::ClassID, 0, kMemManager, kCreateAndRegister));
    ASSERT_NE(halos, nullptr);
    halos->OnAfterLoad(0);
    // 10 units before the camera, radius 0.5: the strip's square spans x and y from -0.5 to 0.5,
    // pixels 8 to 23 of this orthographic view of -1 to 1.
    const int handle = halos->AddHalo();
    // Three different values, so that swapped channels show.
    const int halo[3] = {100, 60, 20};
    halos->UpdateHalo(handle, Vector3f(0, 0, 0), ColorRGBA32(halo[0], halo[1], halo[2], 255), 0.5f, 1u);

    CullResults results;
    TestScene::FillNodes(results, {&back, &lower, &right});
    StartTarget();
    // The test calls the dispatch directly, so it sets up the camera's shader parameters and
    // current target itself.
    camera->SetupShaderParams();
    camera->SetCurrentTargetTexture(target);
    // Unlike the tests that draw a list by hand, this one lets the dispatch draw both passes, and
    // with them the halo between the objects.
    RenderLoop::Dispatch(camera->GetRenderLoop(), 1, results, false);
    const Bytes pixels = Read();
    // The pixels are already in memory, so the halo manager and its texture can go before the
    // comparison.
    DestroySingleObject(halos);
    DestroySingleObject(white);

    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            // The colours without a halo. Red is tested first because the 3001 object is drawn
            // last over the right half. Rows start at the bottom, so y below 16 is green. 0.5
            // becomes 128.
            std::vector<int> expected = x >= kSize / 2 ? std::vector<int>{255, 0, 0, 255}
                                        : y < kSize / 2 ? std::vector<int>{0, 128, 0, 255}
                                                        : std::vector<int>{0, 0, 128, 255};
            const bool inHalo = x >= 8 && x < 24 && y >= 8 && y < 24;
            // Red covers the halo from column 16 on, so the brighter part is columns 8 to 15. Over
            // green it is (100, 188, 20), over blue (100, 60, 148). A halo drawn twice would give
            // 200 in red, and one drawn in the opaque pass would be missing over green.
            if (inHalo && x < kSize / 2)
                for (int c = 0; c < 3; ++c)
                    expected[c] = std::min(255, expected[c] + halo[c]);
            const std::vector<int> got = At(pixels, x, y);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], expected[c], 1) << "pixel " << x << ", " << y << " channel " << c;
        }
}
