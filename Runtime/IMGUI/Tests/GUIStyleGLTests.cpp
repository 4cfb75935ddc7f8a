// Styles drawn on the binary's GL ES device through the clip stack: a button background nine-sliced
// from a texture of solid cells, the hover, active and disabled looks with their fallbacks, and a
// control half outside its group; frames read back and compared with images worked out here.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIClipDevice.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIStyleMeasuring.h"
#include "Runtime/IMGUI/Tests/GUIElementTestSupport.h"
#include "Runtime/IMGUI/Tests/GUIGLTest.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUITextMeshCache.h"
#include "Runtime/Text/Tests/DynamicFontTestSupport.h"

namespace
{
constexpr int kSize = 64;
using Colour = std::array<int, 3>;

class GUIStyleGL : public GUIElementTesting::GUIGLTest
{
protected:
    GUIStyleGL() : GUIGLTest(kSize) {}
    void Prepare()
    {
        PrepareGUI();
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
            DestroyAssets();
            ReleaseGUIClipResources();
            EndGUI();
        }
        GfxDeviceGLTest::TearDown();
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

// ---- measuring and the text field's drawing, on DejaVu Sans at 16 pixels ----

namespace
{
class GUIStyleTextGL : public GUIStyleGL
{
protected:
    void PrepareText()
    {
        Prepare();
        // The bars are the white texture through the clip material, made on this test's device.
        InitBuiltinTextures();
        ASSERT_NE(GetWhiteTexture(), nullptr);
        GetWhiteTexture()->UploadToGfxDevice();
        fonts = std::make_unique<DynamicFontFixture>();
        // The fixture leaves the line spacing to the test.
        fonts->font().SetLineSpacing(kLine);
        style.m_Font.instanceID = fonts->font().GetInstanceID();
        style.m_Padding.left = 3;
        style.m_Padding.right = 5;
        style.m_Padding.top = 2;
        style.m_Padding.bottom = 4;
    }
    void TearDown() override
    {
        GUITextMeshCache::Clear();
        fonts.reset();
        GUIStyleGL::TearDown();
    }
    // The pixel advance of a glyph at 16 pixels, as FreeType gives it.
    static float Advance(int code) { return std::floor(RenderReferenceGlyph(code, 16, 0).advance / 64.0f + 0.5f); }
    void SetText(const char* text) { content.text = UTF16String(text); }

    static constexpr float kLine = 19.0f;
    std::unique_ptr<DynamicFontFixture> fonts;
    GUIStyle style;
};
} // namespace

TEST_F(GUIStyleTextGL, SizesComeFromTheFontsAdvancesAndLineHeightPlusThePadding)
{
    CORVA_DEVICE_TEST_READY();
    PrepareText();
    EXPECT_FLOAT_EQ(GetGUIStyleLineHeight(style), kLine);
    style.m_FontSize = 32;
    EXPECT_FLOAT_EQ(GetGUIStyleLineHeight(style), 2 * kLine) << "the line spacing scaled to the style's size";
    style.m_FontSize = 0;

    SetText("HI");
    const float width = Advance('H') + Advance('I');
    EXPECT_EQ(CalcGUIStyleSize(style, content), Vector2f(width + 8, kLine + 6));
    SetText("");
    EXPECT_EQ(CalcGUIStyleSize(style, content), Vector2f(8, kLine + 6)) << "empty text is one line high";
    style.m_FixedWidth = 50;
    EXPECT_EQ(CalcGUIStyleSize(style, content), Vector2f(50, kLine + 6)) << "a fixed width replaces width and padding";
    style.m_FixedHeight = 12;
    EXPECT_EQ(CalcGUIStyleSize(style, content), Vector2f(50, 12));
    EXPECT_FLOAT_EQ(CalcGUIStyleHeight(style, content, 100), 12);
    float least = 0, most = 0;
    CalcGUIStyleMinMaxWidth(style, content, least, most);
    EXPECT_EQ(least, 50);
    EXPECT_EQ(most, 50);
    style.m_FixedWidth = style.m_FixedHeight = 0;

    // A wrapping style: its widest is the line's width, its narrowest 32, each plus the padding;
    // laid out at a width that holds one word, two words take two lines.
    SetText("HIHIHIHIHIHIHIHIHIHIHIHIHIHIHIHI HIHI");
    style.m_WordWrap = true;
    const float line = 16 * width + Advance(' ') + 2 * width;
    CalcGUIStyleMinMaxWidth(style, content, least, most);
    EXPECT_FLOAT_EQ(most, line + 8);
    EXPECT_FLOAT_EQ(least, 32 + 8);
    EXPECT_FLOAT_EQ(CalcGUIStyleHeight(style, content, line + 8), kLine + 6) << "wide enough for one line";
    EXPECT_FLOAT_EQ(CalcGUIStyleHeight(style, content, 16 * width + 8 + 1), 2 * kLine + 6) << "two lines";
    style.m_WordWrap = false;
    CalcGUIStyleMinMaxWidth(style, content, least, most);
    EXPECT_FLOAT_EQ(least, line + 8) << "without wrapping the narrowest is the widest";
    SetText("H");
    style.m_WordWrap = true;
    CalcGUIStyleMinMaxWidth(style, content, least, most);
    EXPECT_FLOAT_EQ(least, Advance('H') + 8) << "a line narrower than 32 is its own narrowest";
}

TEST_F(GUIStyleTextGL, CaretsSitOnTheAdvancesInsideThePaddingAndPointsFindTheirIndex)
{
    CORVA_DEVICE_TEST_READY();
    PrepareText();
    SetText("HIH");
    style.m_ContentOffset = Vector2f(2, 1);
    const Rectf rect(10, 20, 100, 30);
    const float x0 = 10 + 3 + 2, y0 = 20 + 2 + 1;
    EXPECT_EQ(GetGUIStyleCursorPixelPosition(style, rect, content, 0), Vector2f(x0, y0));
    EXPECT_EQ(GetGUIStyleCursorPixelPosition(style, rect, content, 2), Vector2f(x0 + Advance('H') + Advance('I'), y0));
    EXPECT_EQ(GetGUIStyleCursorPixelPosition(style, rect, content, 99),
              Vector2f(x0 + 2 * Advance('H') + Advance('I'), y0))
        << "past the end: the last caret";
    // Just right of the second caret, in the line: index 2.
    EXPECT_EQ(GetGUIStyleCursorStringIndex(style, rect, content, Vector2f(x0 + Advance('H') + Advance('I') + 1, y0 + 5)), 2);
    EXPECT_EQ(GetGUIStyleCursorStringIndex(style, rect, content, Vector2f(x0, y0 + 5)), 0);
    SetText("");
    EXPECT_EQ(GetGUIStyleCursorPixelPosition(style, rect, content, 0), Vector2f(0, 0)) << "no text, no mesh";
    EXPECT_EQ(GetGUIStyleCursorStringIndex(style, rect, content, Vector2f(x0, y0)), 0);
}

TEST_F(GUIStyleTextGL, TheCursorSelectionsAndCompositionUnderlineDrawAtTheirRectangles)
{
    CORVA_DEVICE_TEST_READY();
    PrepareText();
    // The text itself is drawn fully transparent: only the bars show.
    for (GUIStyleState& look : style.m_States)
        look.textColor = ColorRGBAf(1, 1, 1, 0);
    style.m_Padding = RectOffset();
    const Rectf rect(2, 2, 60, 60);
    SetText("HI\nIH\nHH");
    GUITextSelectionDraw how;
    how.hasKeyboardFocus = true;
    how.selectionColor = ColorRGBAf(0, 1, 0, 1);
    how.cursorColor = ColorRGBAf(1, 0, 0, 1);
    const Vector2f p0 = GetGUIStyleCursorPixelPosition(style, rect, content, 0);
    const Vector2f p1 = GetGUIStyleCursorPixelPosition(style, rect, content, 1);
    ASSERT_EQ(p0, Vector2f(2, 2));
    ASSERT_EQ(p1, Vector2f(2 + Advance('H'), 2));

    // One line: from a to b, one pixel wider than their distance.
    how.firstSelected = 1;
    how.lastSelected = 0;
    BeginRepaint(0, 0);
    DrawGUIStyleWithTextSelection(style, rect, content, how);
    EndRepaint();
    const Rectf one(p0.x, p0.y, p1.x - p0.x + 1, kLine);
    ExpectFrame([&](int x, int y) { return In(x, y, one) ? Colour{0, 255, 0} : kBlack; }, "a one-line selection");

    // Three lines: the rest of the first line, the whole middle, the last line up to b.
    const Vector2f a = GetGUIStyleCursorPixelPosition(style, rect, content, 1);
    const Vector2f b = GetGUIStyleCursorPixelPosition(style, rect, content, 7);
    ASSERT_EQ(b.y, 2 + 2 * kLine) << "index 7 is on the third line";
    device->Clear(kGfxClearAll, std::array<float, 4>{0, 0, 0, 1}.data(), 1.0f, 0);
    how.firstSelected = 1;
    how.lastSelected = 7;
    BeginRepaint(0, 0);
    DrawGUIStyleWithTextSelection(style, rect, content, how);
    EndRepaint();
    const Rectf first(a.x, a.y, 62 - a.x, kLine), middle(2, a.y + kLine, 60, b.y - a.y - kLine),
        last(2, b.y, b.x - 2 + 1, kLine);
    ExpectFrame([&](int x, int y) { return In(x, y, first) || In(x, y, middle) || In(x, y, last) ? Colour{0, 255, 0} : kBlack; },
                "a three-line selection");

    // The same range with nothing selected: the cursor, one pixel wide and a line high; with the
    // GUI disabled nothing at all.
    device->Clear(kGfxClearAll, std::array<float, 4>{0, 0, 0, 1}.data(), 1.0f, 0);
    how.firstSelected = how.lastSelected = 1;
    BeginRepaint(0, 0);
    DrawGUIStyleWithTextSelection(style, rect, content, how);
    GetGUIState().enabled = 0;
    DrawGUIStyleCursor(style, Rectf(2, 30, 60, 20), content, 0, how.cursorColor);
    GetGUIState().enabled = 1;
    EndRepaint();
    const Rectf caret(p1.x, p1.y, 1, kLine);
    ExpectFrame([&](int x, int y) { return In(x, y, caret) ? Colour{255, 0, 0} : kBlack; }, "the cursor alone");

    // A composition from 1 to 4 (the second line's first character): a bar under the rest of the
    // first line, then one under the second line up to its caret, max(1, 0.03 x 19) = 1 thick at
    // 0.95 of the line height; the cursor at the composition's end.
    device->Clear(kGfxClearAll, std::array<float, 4>{0, 0, 0, 1}.data(), 1.0f, 0);
    for (GUIStyleState& look : style.m_States)
        look.textColor = ColorRGBAf(0, 0, 1, 1);
    SetText("HI\nIH");
    style.m_TextClipping = 1;
    how.drawSelectionAsComposition = true;
    how.firstSelected = 1;
    how.lastSelected = 4;
    const Vector2f end = GetGUIStyleCursorPixelPosition(style, rect, content, 4);
    ASSERT_EQ(end.y, 2 + kLine);
    // The text in blue would cover the bars: draw it where the clip leaves nothing of it.
    BeginRepaint(0, 0);
    DrawGUIStyleWithTextSelection(style, rect, content, how);
    EndRepaint();
    const float bar = std::floor(0.95f * kLine - 1);
    const Rectf under1(p1.x, 2 + bar, 62 - p1.x + 1, 1), under2(2, 2 + std::ceil(kLine) + bar, end.x - 2 + 1, 1);
    const Rectf cursor(end.x, end.y, 1, kLine);
    int blue = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const std::vector<int> pixel = Pixel(x, y);
            const int gy = kSize - 1 - y;
            if (In(x, gy, cursor))
            {
                EXPECT_EQ(pixel[0], 255) << "the cursor at " << x << ", " << gy;
            }
            else if (In(x, gy, under1) || In(x, gy, under2))
            {
                EXPECT_GE(pixel[2], 250) << "the underline at " << x << ", " << gy;
            }
            blue += pixel[2] > 200;
        }
    EXPECT_GE(blue, (int)(under1.width + under2.width) - 2) << "both underline bars";
}

TEST_F(GUIStyleTextGL, AButtonsLabelIsFreeTypesCoverageOfItsGlyphsAtItsPlace)
{
    CORVA_DEVICE_TEST_READY();
    PrepareText();
    for (GUIStyleState& look : style.m_States)
        look.textColor = ColorRGBAf(1, 1, 1, 1);
    style.m_Padding = RectOffset();
    SetText("HI");
    // Upper left in (10, 12): the line's top at row 12, the pen at column 10; each glyph's bitmap
    // at the pen plus its bearing, its top the fixture's ascent (15) below the line's top less its
    // height above the baseline, the pen moving by the rounded advance.
    BeginRepaint(0, 0);
    DrawGUIStyle(style, Rectf(10, 12, 40, 30), content, false, false, false, false);
    EndRepaint();
    int pen = 10, lit = 0;
    for (int code : {'H', 'I'})
    {
        const GlyphReference glyph = RenderReferenceGlyph(code, 16, 0);
        ASSERT_GT(glyph.rows, 0);
        const int x0 = pen + glyph.left, y0 = 12 + 15 - glyph.top;
        for (int r = 0; r < glyph.rows; ++r)
            for (int c = 0; c < glyph.width; ++c)
            {
                const int coverage = glyph.bytes[(size_t)(r * glyph.width + c)];
                const std::vector<int> pixel = Pixel(x0 + c, kSize - 1 - (y0 + r));
                EXPECT_NEAR(pixel[0], coverage, 1) << (char)code << " row " << r << " column " << c;
                lit += coverage > 128;
            }
        pen += (int)Advance(code);
    }
    EXPECT_GT(lit, 20);
}

TEST_F(GUIStyleTextGL, HugeOffsetsFromScriptsDrawAndMeasureAndTheCompositionUnderlineEnds)
{
    CORVA_DEVICE_TEST_READY();
    PrepareText();
    style.m_Padding = RectOffset();
    SetText("HI\nIH\nHH");
    GUITextSelectionDraw how;
    how.hasKeyboardFocus = true;
    how.drawSelectionAsComposition = true;
    how.firstSelected = 0;
    how.lastSelected = 8;
    BeginRepaint(0, 0);
    // Above 2^31 a float's step is 256: the first line's caret (at 100 + 2^31) rounds down to 2^31
    // and the third's (at 138 + 2^31) up to 2^31 + 256, while a line's 19 pixels added to 2^31 are
    // lost, so the underline's walk from line to line never reaches the last caret by itself.
    const Rectf rect(2, 100, 60, 60);
    for (float offset : {2147483648.0f, 1e30f, -1e30f, 3e38f})
    {
        style.m_ContentOffset = Vector2f(0, offset);
        DrawGUIStyleWithTextSelection(style, rect, content, how);
        how.drawSelectionAsComposition = false;
        DrawGUIStyleWithTextSelection(style, rect, content, how);
        how.drawSelectionAsComposition = true;
        const Vector2f size = CalcGUIStyleSize(style, content);
        EXPECT_TRUE(std::isfinite(size.x) && std::isfinite(size.y)) << offset;
        GetGUIStyleCursorStringIndex(style, rect, content, Vector2f(offset, -offset));
    }
    EndRepaint();
}
