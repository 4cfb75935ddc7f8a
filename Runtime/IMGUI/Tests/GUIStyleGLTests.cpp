// Styles drawn on the binary's GL ES device through the clip stack: a button background nine-sliced
// from a texture of solid cells, the hover, active and disabled looks with their fallbacks, and a
// control half outside its group; frames read back and compared with images worked out here.
#include <gtest/gtest.h>

#include <array>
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
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/Tests/GUIElementTestSupport.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"

namespace
{
constexpr int kSize = 64;
using Colour = std::array<int, 3>;

class GUIStyleGL : public GfxDeviceGLTest
{
protected:
    GUIStyleGL()
    {
        width = kSize;
        height = kSize;
    }
    void Prepare()
    {
        GUIElementTesting::EnsureGUIWorld();
        Lumacrest::InitShaderSystem();
        SetGfxDevice(device);
        BeginFrame();
        InstallRenderManager();
        CreateCullingScene();
        CreateRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, (float)kSize, (float)kSize));
        prepared = true;
        ResetSceneState(*device, kSize, kSize);
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
        GUIState& state = GetGUIState();
        state.hotState->hotControl = 0;
        state.keyboardControl = 0;
        state.enabled = 1;
        state.color = state.backgroundColor = state.contentColor = ColorRGBAf(1, 1, 1, 1);
    }
    void TearDown() override
    {
        if (prepared)
        {
            GUIState& state = GetGUIState();
            state.idList = nullptr;
            state.hotState->hotControl = 0;
            state.enabled = 1;
            RenderTexture::SetActive(nullptr);
            for (Texture2D* texture : textures)
                DestroySingleObject(texture);
            ReleaseGUIClipResources();
            DestroyRenderManager();
            DestroyCullingScene();
        }
        GfxDeviceGLTest::TearDown();
    }
    // texel (x, y), y from the bottom; point filtering.
    Texture2D& MakeTexture(int w, int h, const std::function<ColorRGBAf(int, int)>& texel)
    {
        auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemTexture, kCreateAndRegister));
        texture->InitTexture(w, h, kTexFormatRGBA32, 0, 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                texture->SetPixel(0, x, y, texel(x, y));
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        textures.push_back(texture);
        return *texture;
    }
    int Solid(float r, float g, float b)
    {
        return MakeTexture(4, 4, [=](int, int) { return ColorRGBAf(r, g, b, 1); }).GetInstanceID();
    }
    // A repaint pass with the pointer at (px, py).
    void BeginRepaint(float px, float py)
    {
        GUIState& state = GetGUIState();
        InputEvent event;
        event.type = 7;
        event.mousePositionX = px;
        event.mousePositionY = py;
        state.GetCurrentEvent() = event;
        state.clip.BeginOnGUI(state.GetCurrentEvent());
        state.BeginOnGUI(list);
    }
    void EndRepaint()
    {
        GUIState& state = GetGUIState();
        state.EndOnGUI();
        state.clip.EndOnGUI(state.GetCurrentEvent());
    }
    // GUI coordinates: y from the top.
    void ExpectFrame(const std::function<Colour(int, int)>& expected, const char* what, int tolerance = 1)
    {
        int wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const Colour want = expected(x, kSize - 1 - y);
                const std::vector<int> pixel = Pixel(x, y);
                for (int c = 0; c < 3; ++c)
                    if (std::abs(pixel[(size_t)c] - want[(size_t)c]) > tolerance && ++wrong <= 6)
                        ADD_FAILURE() << what << ": GUI pixel " << x << ", " << kSize - 1 - y << " channel " << c
                                      << " is " << pixel[(size_t)c] << ", expected " << want[(size_t)c];
            }
        EXPECT_EQ(wrong, 0) << what;
    }

    GUIControlIDList list;
    GUIContent content;
    std::vector<Texture2D*> textures;
    bool prepared = false;
};

bool In(int x, int y, const Rectf& r)
{
    return r.Contains((float)x + 0.5f, (float)y + 0.5f);
}

const Colour kBlack = {0, 0, 0};
} // namespace

TEST_F(GUIStyleGL, AButtonBackgroundIsNineSlicedFromItsCells)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    // 12 x 12 texels in 3 x 3 cells of 4; cell (column, row from the bottom) has red 80 x column + 60,
    // green 80 x row + 60, blue 200.
    auto cellColour = [](int column, int row) { return Colour{80 * column + 60, 80 * row + 60, 200}; };
    Texture2D& cells = MakeTexture(12, 12, [&](int x, int y) {
        const Colour c = cellColour(x / 4, y / 4);
        return ColorRGBAf(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1);
    });
    GUIStyle style;
    style.m_States[kGUIStyleNormal].background.instanceID = cells.GetInstanceID();
    style.m_Border.left = style.m_Border.right = style.m_Border.top = style.m_Border.bottom = 4;
    BeginRepaint(0, 0);
    const Rectf rect(10, 10, 40, 20);
    EXPECT_FALSE(DoButton(rect, content, style));
    EndRepaint();
    ExpectFrame(
        [&](int x, int y) {
            if (!In(x, y, rect))
                return kBlack;
            const int column = x < 14 ? 0 : x < 46 ? 1 : 2;
            // The texture's top row of cells at the rectangle's top.
            const int row = y < 14 ? 2 : y < 26 ? 1 : 0;
            return cellColour(column, row);
        },
        "corners at their texel size, edges and centre stretched", 2);
}

TEST_F(GUIStyleGL, HoverActiveAndDisabledLooksFallBackToNormalWithoutABackground)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    GUIStyle style;
    style.m_States[kGUIStyleNormal].background.instanceID = Solid(1, 0, 0);
    GUIState& state = GetGUIState();
    const Rectf a(0, 0, 16, 16), b(20, 0, 16, 16), c(40, 0, 16, 16), d(0, 20, 16, 16);
    // Hovered without a hover background: normal.
    BeginRepaint(5, 5);
    DrawGUIStyleForControl(style, a, content, 1, false);
    EXPECT_EQ(state.mouseUsed, 1);
    style.m_States[kGUIStyleHover].background.instanceID = Solid(0, 1, 0);
    style.m_States[kGUIStyleActive].background.instanceID = Solid(0, 0, 1);
    // Hovered with one: the hover look; hot and inside: the active look.
    BeginRepaint(25, 5);
    DrawGUIStyleForControl(style, b, content, 2, false);
    state.hotState->hotControl = 3;
    BeginRepaint(45, 5);
    DrawGUIStyleForControl(style, c, content, 3, false);
    state.hotState->hotControl = 0;
    // Disabled: the normal look at half alpha, hovered or not.
    BeginRepaint(5, 25);
    state.enabled = 0;
    DrawGUIStyleForControl(style, d, content, 4, false);
    state.enabled = 1;
    EndRepaint();
    ExpectFrame(
        [&](int x, int y) {
            if (In(x, y, a))
                return Colour{255, 0, 0};
            if (In(x, y, b))
                return Colour{0, 255, 0};
            if (In(x, y, c))
                return Colour{0, 0, 255};
            if (In(x, y, d))
                return Colour{128, 0, 0};
            return kBlack;
        },
        "normal, hover, active, disabled", 2);
}

TEST_F(GUIStyleGL, AControlHalfOutsideItsGroupLeavesEveryPixelOutsideUntouchedAndOneBelowIsCulled)
{
    CORVA_DEVICE_TEST_READY();
    Prepare();
    GUIStyle style;
    style.m_States[kGUIStyleNormal].background.instanceID = Solid(1, 1, 1);
    GUIState& state = GetGUIState();
    BeginRepaint(0, 0);
    state.clip.Push(state.GetCurrentEvent(), Rectf(20, 20, 20, 20), Vector2f(0, 0), Vector2f(0, 0), false);
    DrawGUIStyle(style, Rectf(10, 10, 20, 20), content, false, false, false, false);
    // Wholly below the group's visible rectangle: not drawn at all.
    DrawGUIStyle(style, Rectf(0, 25, 10, 10), content, false, false, false, false);
    state.clip.Pop(state.GetCurrentEvent());
    EndRepaint();
    ExpectFrame([](int x, int y) { return In(x, y, Rectf(30, 30, 10, 10)) ? Colour{255, 255, 255} : kBlack; },
                "only the part inside the group");
}
