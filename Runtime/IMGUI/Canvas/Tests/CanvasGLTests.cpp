// Canvases drawn through each GL ES device on llvmpipe, read back and compared with pictures
// worked out from the vertices, their colours and alpha: an overlay canvas on a 640 x 960 screen
// drawn by the end-of-frame hook, its overlapping renderer blended over the one below in a later
// batch, the device's draw count equal to the batch count, and the canvas alpha in the vertices.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Culling/IntermediateRendererList.h"
#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/IMGUI/Canvas/CanvasManager.h"
#include "Runtime/IMGUI/Canvas/Tests/CanvasTestWorld.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

using namespace CanvasTesting;

namespace
{
// The UI shaders of the tests: vertex colours, blended; the stencil one compares with [_Stencil]
// by [_StencilComp] and applies [_StencilOp], writing the colours [_ColorMask] lets through.
const char* const kPrograms = R"(
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Bind "color" Color
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 colour;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 colour;
void main()
{
    gl_FragColor = colour;
}
#endif
"
            }
            SubProgram "gles3 " {
                Bind "vertex" Vertex
                Bind "color" Color
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 colour;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor;
}
#endif
#ifdef FRAGMENT
in lowp vec4 colour;
out lowp vec4 _glesFragColor;
void main()
{
    _glesFragColor = colour;
}
#endif
"
            }
        })";

std::string UIShader(const char* name, const char* properties, const char* states)
{
    return std::string("Shader \"") + name + "\" {\n Properties { _MainTex (\"Base\", 2D) = \"white\" { } " +
           properties + " }\n SubShader { Pass { Cull Off ZTest Always ZWrite Off Blend SrcAlpha OneMinusSrcAlpha " +
           states + "\n" + kPrograms + " } }\n}";
}

const std::string kVertexColorShader = UIShader("Test/UI Vertex Color", "", "");
const std::string kStencilVertexColorShader = UIShader(
    "Test/UI Stencil Vertex Color",
    "_Stencil (\"Ref\", Float) = 0 _StencilComp (\"Comp\", Float) = 8 _StencilOp (\"Op\", Float) = 0 "
    "_ColorMask (\"Mask\", Float) = 15",
    "Stencil { Ref [_Stencil] Comp [_StencilComp] Pass [_StencilOp] } ColorMask [_ColorMask]");

constexpr int kScreenWidth = 640, kScreenHeight = 960;
void Screen(Rectf& rect)
{
    rect = Rectf(0, 0, float(kScreenWidth), float(kScreenHeight));
}

const float kBlack[4] = {0, 0, 0, 1};

class CanvasGLTest : public GfxDeviceGLTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLTest::SetUp();
        SetRenderManagerWindowRectGetter(&Screen);
        MakeBackBuffer(kScreenWidth, kScreenHeight);
    }
    void TearDown() override
    {
        SetRenderManagerWindowRectGetter(nullptr);
        GfxDeviceGLTest::TearDown();
    }
    void StartFrame()
    {
        BeginFrame();
        ResetSceneState(*device, width, height);
        device->Clear(kGfxClearAll, kBlack, 1.0f, 0);
        device->GetFrameStats().ResetDrawStats();
    }
};

void ExpectNear(const std::vector<int>& pixel, int r, int g, int b, const char* what)
{
    EXPECT_NEAR(pixel[0], r, 2) << what;
    EXPECT_NEAR(pixel[1], g, 2) << what;
    EXPECT_NEAR(pixel[2], b, 2) << what;
}
} // namespace

// The overlay canvas fills the screen with its pivot at the centre: a renderer at the canvas's
// centre draws its local (x, y) at screen (320 + x, 480 + y), y up from the bottom row.
TEST_F(CanvasGLTest, AnOverlayCanvasDrawsItsBatchesAtTheEndOfTheFrameOverEachOther)
{
    CORVA_DEVICE_TEST_READY();
    CanvasScene scene;
    Corva::Material& material = scene.MakeMaterial(scene.MakeShader(kVertexColorShader));
    Corva::GameObject& root = scene.MakeUI("overlay");
    UI::Canvas& canvas = scene.AddCanvas(root, UI::Canvas::kScreenSpaceOverlay);
    // Red from (100, 100) to (300, 300) on the screen; green at half alpha from (200, 200) to (400, 400).
    scene.AddQuad(scene.MakeUI("red", &root), -220, -380, -20, -180, &material, ColorRGBA32(255, 0, 0, 255));
    scene.AddQuad(scene.MakeUI("green", &root), -120, -280, 80, -80, &material, ColorRGBA32(0, 255, 0, 128));
    UI::GetCanvasManager().UpdateRootRects();
    StartFrame();
    ASSERT_NE(GetPlayerLoopHooks().canvasRenderOverlays, nullptr) << "the module fills the frame hook";
    GetPlayerLoopHooks().canvasRenderOverlays();
    ASSERT_EQ(canvas.GetBatches().batches.size(), 2u) << "the green quad lies over the red one";
    EXPECT_EQ(device->GetFrameStats().GetDrawStats().calls, 2) << "one draw a batch";
    // Green at alpha 128/255 over what is there: 255 x 128/255 and 255 x (1 - 128/255).
    const float a = 128.0f / 255.0f;
    ExpectNear(Pixel(150, 150), 255, 0, 0, "red alone");
    ExpectNear(Pixel(250, 250), int(std::lround(255 * (1 - a))), int(std::lround(255 * a)), 0, "green over red");
    ExpectNear(Pixel(350, 350), 0, int(std::lround(255 * a)), 0, "green over black");
    ExpectNear(Pixel(50, 50), 0, 0, 0, "outside");
    ExpectNear(Pixel(450, 150), 0, 0, 0, "outside");
    // The quads' edges: pixel centres just inside and just outside (100, 100)-(300, 300).
    ExpectNear(Pixel(100, 150), 255, 0, 0, "first column inside");
    ExpectNear(Pixel(99, 150), 0, 0, 0, "last column outside");

    // The canvas alpha scales every vertex alpha: at 0.5 the red is drawn at 128.
    canvas.SetAlpha(0.5f);
    StartFrame();
    GetPlayerLoopHooks().canvasRenderOverlays();
    ExpectNear(Pixel(150, 150), int(std::lround(255 * a)), 0, 0, "red at canvas alpha 0.5");
    // Alpha 0 draws nothing.
    canvas.SetAlpha(0.0f);
    StartFrame();
    GetPlayerLoopHooks().canvasRenderOverlays();
    EXPECT_EQ(device->GetFrameStats().GetDrawStats().calls, 0);
}

namespace
{
int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}
} // namespace

// A mask draws itself incrementing the stencil (its write copy, "_StencilOp" 3), its child draws
// only where the stencil is 1, the mask's undo copy ("_StencilOp" 4, "_ColorMask" 0, "_Stencil" one
// above) takes the stencil back to 0, and the next renderer, drawn where the stencil is 0, is whole.
TEST_F(CanvasGLTest, AMaskShowsItsChildOnlyInsideItAndTheNextRendererIsWhole)
{
    CORVA_DEVICE_TEST_READY();
    CanvasScene scene;
    Shader& shader = scene.MakeShader(kStencilVertexColorShader);
    const int stencil = PropertyID("_Stencil"), comp = PropertyID("_StencilComp");
    // Stencil compare functions: 3 equal, 8 always.
    Corva::Material& maskMaterial = scene.MakeMaterial(shader);
    maskMaterial.SetFloat(stencil, 0);
    maskMaterial.SetFloat(comp, 3);
    Corva::Material& inside = scene.MakeMaterial(shader);
    inside.SetFloat(stencil, 1);
    inside.SetFloat(comp, 3);
    Corva::Material& outside = scene.MakeMaterial(shader);
    outside.SetFloat(stencil, 0);
    outside.SetFloat(comp, 3);
    Corva::GameObject& root = scene.MakeUI("overlay");
    scene.AddCanvas(root, UI::Canvas::kScreenSpaceOverlay);
    // The mask: (100, 100)-(300, 300) in dark grey; its child spills over to (400, 400) in red; the
    // next renderer covers (150, 350)-(250, 450) and the mask's corner in blue.
    Corva::GameObject& maskObject = scene.MakeUI("mask", &root);
    UI::UIRenderer& mask = scene.AddQuad(maskObject, -220, -380, -20, -180, &maskMaterial, ColorRGBA32(60, 60, 60, 255));
    mask.SetIsMask(true);
    scene.AddQuad(scene.MakeUI("child", &maskObject), -120, -280, 80, -80, &inside, ColorRGBA32(255, 0, 0, 255));
    scene.AddQuad(scene.MakeUI("next", &root), -170, -230, -70, -30, &outside, ColorRGBA32(0, 0, 255, 255));
    UI::GetCanvasManager().UpdateRootRects();
    StartFrame();
    GetPlayerLoopHooks().canvasRenderOverlays();
    ExpectNear(Pixel(150, 150), 60, 60, 60, "the mask alone");
    ExpectNear(Pixel(250, 250), 255, 0, 0, "the child inside the mask");
    ExpectNear(Pixel(350, 350), 0, 0, 0, "the child outside the mask is cut");
    ExpectNear(Pixel(200, 325), 0, 0, 255, "the next renderer outside the mask");
    ExpectNear(Pixel(200, 275), 0, 0, 255, "the next renderer over the mask, the stencil taken back");
    EXPECT_EQ(device->GetFrameStats().GetDrawStats().calls, 4) << "mask, child, undo, next";
}

// In camera mode every batch is queued as a one-frame mesh draw of the batched mesh with its
// submesh and the batch's material, ordered by its sorting value i x 65536; drawn in that order
// with the canvas's matrix they give the same picture as the batches in order.
TEST_F(CanvasGLTest, ACameraModeCanvasQueuesOneFrameDrawsInBatchOrder)
{
    CORVA_DEVICE_TEST_READY();
    CanvasScene scene;
    Corva::Material& material = scene.MakeMaterial(scene.MakeShader(kVertexColorShader));
    Corva::GameObject& root = scene.MakeUI("camera canvas");
    UI::Canvas& canvas = scene.AddCanvas(root, UI::Canvas::kScreenSpaceCamera);
    root.GetTransform()->SetLocalPosition(Vector3f(320, 480, 0));
    scene.AddQuad(scene.MakeUI("red", &root), -220, -380, -20, -180, &material, ColorRGBA32(255, 0, 0, 255));
    scene.AddQuad(scene.MakeUI("green", &root), -120, -280, 80, -80, &material, ColorRGBA32(0, 255, 0, 128));
    IntermediateRendererList draws;
    canvas.QueueCameraDraws(&draws);
    const UI::CanvasBatches& batches = canvas.GetBatches();
    ASSERT_EQ(draws.GetRendererCount(), batches.batches.size());
    ASSERT_EQ(draws.GetRendererCount(), 2u);
    StartFrame();
    Matrix4x4f projection, identity;
    projection.SetOrtho(0, float(kScreenWidth), 0, float(kScreenHeight), -1000, 1000);
    identity.SetIdentity();
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(identity.m_Data);
    for (size_t i = 0; i < draws.GetRendererCount(); ++i)
    {
        auto* draw = static_cast<MeshIntermediateRenderer*>(draws.GetEntries()[i].renderer);
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(draw->GetMesh(), batches.meshes[(size_t)batches.batches[i].mesh]);
        EXPECT_EQ(draw->GetSubMeshIndex(), batches.batches[i].submesh);
        EXPECT_EQ(draw->GetMaterial(0).GetInstanceID(), material.GetInstanceID());
        EXPECT_EQ(draw->GetSortingKey(), uint32_t(i * 65536)) << "batches keep their order";
        EXPECT_FALSE(draw->GetCastShadows());
        device->SetWorldMatrix(draw->GetWorldMatrix().m_Data);
        for (int pass = 0; pass < material.GetPassCount(); ++pass)
            if (const ShaderChannelBindings* channels = material.SetPass(pass, 0))
                draw->Render(draw->GetSubMeshIndex(), *channels);
    }
    EXPECT_EQ(device->GetFrameStats().GetDrawStats().calls, 2);
    const float a = 128.0f / 255.0f;
    ExpectNear(Pixel(150, 150), 255, 0, 0, "red alone");
    ExpectNear(Pixel(250, 250), int(std::lround(255 * (1 - a))), int(std::lround(255 * a)), 0, "green over red");
    ExpectNear(Pixel(350, 350), 0, int(std::lround(255 * a)), 0, "green over black");
}

// A nested canvas between two renderers of its parent is drawn between their batches: red, then
// the nested canvas's green over it, then the parent's blue over the green. The nested canvas's
// entry bounds run from its anchored position (-100, -150) by its size delta (300, 300), taken
// through its transform (which the anchored position itself moved to (-100, -150)): (-200, -300) to
// (100, 0) in the parent, over red and under blue, so its depth lies between theirs. Its green quad
// (-120, -130)-(-20, -30) lands on the screen at (100, 200)-(200, 300).
TEST_F(CanvasGLTest, ANestedCanvasIsDrawnBetweenItsParentsBatches)
{
    CORVA_DEVICE_TEST_READY();
    CanvasScene scene;
    Corva::Material& material = scene.MakeMaterial(scene.MakeShader(kVertexColorShader));
    Corva::GameObject& root = scene.MakeUI("overlay");
    UI::Canvas& canvas = scene.AddCanvas(root, UI::Canvas::kScreenSpaceOverlay);
    scene.AddQuad(scene.MakeUI("red", &root), -220, -380, -20, -180, &material, ColorRGBA32(255, 0, 0, 255));
    Corva::GameObject& nestedObject = scene.MakeUI("nested", &root);
    UI::Canvas& nested = scene.AddCanvas(nestedObject);
    auto& nestedRect = *static_cast<UI::RectTransform*>(nestedObject.GetComponentExactClass(UI::RectTransform::ClassID));
    nestedRect.SetAnchoredPosition(Vector2f(-100, -150));
    nestedRect.SetSizeDelta(Vector2f(300, 300));
    scene.AddQuad(scene.MakeUI("green", &nestedObject), -120, -130, -20, -30, &material, ColorRGBA32(0, 255, 0, 255));
    // Blue on the screen at (150, 250)-(350, 450).
    scene.AddQuad(scene.MakeUI("blue", &root), -170, -230, 30, -30, &material, ColorRGBA32(0, 0, 255, 255));
    UI::GetCanvasManager().UpdateRootRects();
    ASSERT_EQ(nested.GetParentCanvas(), &canvas);
    EXPECT_EQ(nestedObject.GetTransform()->GetLocalPosition(), Vector3f(-100, -150, 0));
    StartFrame();
    GetPlayerLoopHooks().canvasRenderOverlays();
    ASSERT_EQ(canvas.GetBatches().batches.size(), 3u);
    EXPECT_TRUE(canvas.GetBatches().batches[1].nestedCanvas);
    EXPECT_EQ(device->GetFrameStats().GetDrawStats().calls, 3) << "red, the nested green, blue";
    ExpectNear(Pixel(125, 125), 255, 0, 0, "red alone");
    ExpectNear(Pixel(125, 225), 0, 255, 0, "the nested canvas's green over the red");
    ExpectNear(Pixel(175, 275), 0, 0, 255, "the parent's blue over the green");
    ExpectNear(Pixel(300, 400), 0, 0, 255, "blue alone");
}
