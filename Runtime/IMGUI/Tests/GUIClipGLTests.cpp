// The clip stack on the binary's GL ES device: repaint projections put local coordinates on their
// pixels through groups and the GUI matrix, and the clip material cuts a quad to its group per
// pixel; frames read back and compared with images worked out here.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIClipDevice.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/IMGUI/Tests/GUIElementTestSupport.h"
#include "Runtime/IMGUI/Tests/GUIGLTest.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"

namespace
{
constexpr int kSize = 64;

class GUIClipGL : public GUIElementTesting::GUIGLTest
{
protected:
    GUIClipGL() : GUIGLTest(kSize) {}
    void Prepare()
    {
        PrepareGUI();
        ResetSceneState(*device, kSize, kSize);
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        white = &MakeTexture(4, 4, [](int, int) { return ColorRGBAf(1, 1, 1, 1); });
        event.type = 7;
        clip.BeginOnGUI(event);
    }
    void TearDown() override
    {
        if (prepared)
        {
            RenderTexture::SetActive(nullptr);
            DestroyAssets();
            // Each test has a device of its own.
            ReleaseGUIClipResources();
            EndGUI();
        }
        GfxDeviceGLTest::TearDown();
    }
    void Quad(const Rectf& local)
    {
        ASSERT_NE(GetGUIClipMaterial(), nullptr);
        DrawGUITexture(local, white, Rectf(0, 0, 1, 1), 0, 0, 0, 0, ColorRGBA32(255, 255, 255, 255),
                       GetGUIClipMaterial());
    }
    void Group(const Rectf& rect) { clip.Push(event, rect, Vector2f(0, 0), Vector2f(0, 0), false); }
    // Every pixel (GUI coordinates, y from the top) white inside the expected area, black outside.
    void ExpectWhiteWhere(const std::function<bool(int, int)>& inside, const char* what)
    {
        int wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const int want = inside(x, kSize - 1 - y) ? 255 : 0;
                const std::vector<int> pixel = Pixel(x, y);
                for (int c = 0; c < 3; ++c)
                    if (std::abs(pixel[(size_t)c] - want) > 1 && ++wrong <= 8)
                        ADD_FAILURE() << what << ": GUI pixel " << x << ", " << kSize - 1 - y << " is "
                                      << pixel[(size_t)c] << ", expected " << want;
            }
        EXPECT_EQ(wrong, 0) << what;
    }

    GUIClipStack clip;
    InputEvent event;
    Texture2D* white = nullptr;
};

bool In(int x, int y, int x0, int y0, int x1, int y1)
{
    return x >= x0 && x < x1 && y >= y0 && y < y1;
}
} // namespace

TEST_F(GUIClipGL, AQuadHalfOutsideItsGroupLeavesEveryPixelOutsideTheGroupUntouched)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // Group at 10..30; the quad's local -5..15 is screen 5..25, cut to 10..25.
    Group(Rectf(10, 10, 20, 20));
    Quad(Rectf(-5, -5, 20, 20));
    clip.Pop(event);
    // Back in the base entry: drawn where it says, whole.
    Quad(Rectf(40, 40, 8, 8));
    ExpectWhiteWhere([](int x, int y) { return In(x, y, 10, 10, 25, 25) || In(x, y, 40, 40, 48, 48); },
                     "cut to the group, then whole");
}

TEST_F(GUIClipGL, AZeroWidthGroupDrawsNothing)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Group(Rectf(20, 10, 0, 30));
    Quad(Rectf(-10, 0, 30, 20));
    clip.Pop(event);
    // A zero-height group inside a wide one, too.
    Group(Rectf(0, 0, 64, 64));
    Group(Rectf(5, 40, 50, 0));
    Quad(Rectf(0, -10, 30, 30));
    ExpectWhiteWhere([](int, int) { return false; }, "nothing inside an empty group");
}

TEST_F(GUIClipGL, AGroupUnderScaleTwoIsDrawnTwiceAsLargeWhereTheMatrixPutsIt)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    clip.SetMatrix(event, scale);
    // Group at GUI 5..20 (screen 10..40); the quad's local 2..12 is GUI 7..17, screen 14..34, and
    // the part past the group's right edge (local 15) is cut.
    Group(Rectf(5, 5, 15, 15));
    Quad(Rectf(2, 2, 10, 10));
    Quad(Rectf(12, 0, 8, 2));
    ExpectWhiteWhere([](int x, int y) { return In(x, y, 14, 14, 34, 34) || In(x, y, 34, 10, 40, 14); },
                     "twice as large, placed by the matrix, cut at the group");
}

TEST(GUIClipRect, ARectanglesMatrixMapsItOntoTheClipTexturesOpaqueInterior)
{
    const Rectf rects[] = {{0, 0, 64, 64}, {10, -20, 5, 300}, {-10000, -10000, 40000, 40000}};
    for (const Rectf& r : rects)
    {
        const Matrix4x4f m = MakeGUIClipRectMatrix(r);
        const Vector3f low = m.MultiplyPoint3(Vector3f(r.x, r.y, 7.0f));
        const Vector3f high = m.MultiplyPoint3(Vector3f(r.x + r.width, r.y + r.height, 7.0f));
        EXPECT_NEAR(low.x, 1.0f / 16.0f, 1e-5f);
        EXPECT_NEAR(low.y, 1.0f / 16.0f, 1e-5f);
        EXPECT_NEAR(high.x, 15.0f / 16.0f, 1e-4f);
        EXPECT_NEAR(high.y, 15.0f / 16.0f, 1e-4f);
        // z is dropped: the texture is sampled in the plane.
        EXPECT_EQ(low.z, 1.0f);
    }
    // An empty rectangle: every point on the transparent border texel, never NaN.
    for (const Rectf& r : {Rectf(0, 0, 0, 10), Rectf(5, 5, 10, 0), Rectf(3, 3, -4, 8)})
    {
        const Matrix4x4f m = MakeGUIClipRectMatrix(r);
        for (float x : {0.0f, 3.0f, -1e6f})
        {
            const Vector3f p = m.MultiplyPoint3(Vector3f(x, x, 0));
            EXPECT_EQ(p.x, 0.0f);
            EXPECT_EQ(p.y, 0.0f);
        }
    }
}
