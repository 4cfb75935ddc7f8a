// Canvases drawn through each GL ES device on llvmpipe, read back and compared with pictures
// worked out from the vertices, their colours and alpha: an overlay canvas on a 640 x 960 screen
// drawn by the end-of-frame hook, its overlapping renderer blended over the one below in a later
// batch, the device's draw count equal to the batch count, and the canvas alpha in the vertices.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/GameObjects/Transform.h"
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
const char* const kVertexColorShader = R"(Shader "Test/UI Vertex Color" {
    Properties { _MainTex ("Base", 2D) = "white" { } }
    SubShader { Pass { Cull Off ZTest Always ZWrite Off Blend SrcAlpha OneMinusSrcAlpha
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
        }
    } }
})";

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
