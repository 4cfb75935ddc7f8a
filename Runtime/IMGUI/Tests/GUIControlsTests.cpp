// The button and toggle over press, drag, release inside and outside and space on the keyboard
// control; the content layout's rectangles and the alignment factors.
#include <gtest/gtest.h>

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"

namespace
{
struct GUIControlsTest : ::testing::Test
{
    GUIControlIDList list;
    GUIStyle style;
    GUIContent content;
    const Rectf rect{10, 10, 100, 20};

    void SetUp() override
    {
        GetGUIState().hotState->hotControl = 0;
        GetGUIState().keyboardControl = 0;
    }
    void TearDown() override { GetGUIState().hotState->hotControl = 0; }
    // One pass of a script with one button; the event's type afterwards goes to usedType.
    bool Button(int type, float x, float y, int* usedType = nullptr, int character = 0)
    {
        GUIState& state = GetGUIState();
        InputEvent event;
        event.type = type;
        event.mousePositionX = x;
        event.mousePositionY = y;
        event.character = (UInt16)character;
        state.GetCurrentEvent() = event;
        state.clip.BeginOnGUI(state.GetCurrentEvent());
        state.BeginOnGUI(list);
        const bool clicked = DoButton(rect, content, style);
        if (usedType)
            *usedType = state.GetCurrentEvent().type;
        state.EndOnGUI();
        state.clip.EndOnGUI(state.GetCurrentEvent());
        return clicked;
    }
};

TEST_F(GUIControlsTest, APressAndReleaseInsideClicksAndBothEventsAreUsed)
{
    int type = -1;
    EXPECT_FALSE(Button(0, 20, 15, &type));
    EXPECT_EQ(type, 12);
    const int id = list.entries.at(0).id;
    EXPECT_EQ(list.entries[0].hint, kGUIButtonHint);
    EXPECT_EQ(GetGUIState().hotState->hotControl, id);
    // A drag while hot is used; the release inside clicks and marks the GUI changed.
    EXPECT_FALSE(Button(3, 200, 200, &type));
    EXPECT_EQ(type, 12);
    EXPECT_TRUE(Button(1, 25, 15, &type));
    EXPECT_EQ(type, 12);
    EXPECT_EQ(GetGUIState().hotState->hotControl, 0);
    EXPECT_EQ(GetGUIState().changed, 1);
}

TEST_F(GUIControlsTest, AReleaseOutsideFreesTheHotControlUsesTheEventAndDoesNotClick)
{
    int type = -1;
    Button(0, 20, 15);
    EXPECT_FALSE(Button(1, 500, 15, &type));
    EXPECT_EQ(type, 12);
    EXPECT_EQ(GetGUIState().hotState->hotControl, 0);
    // A press outside takes nothing; a release with no hot control is not the button's.
    EXPECT_FALSE(Button(0, 5, 5, &type));
    EXPECT_EQ(type, 0);
    EXPECT_FALSE(Button(1, 20, 15, &type));
    EXPECT_EQ(type, 1);
    // The edges: x + width is outside.
    Button(0, 110, 15, &type);
    EXPECT_EQ(type, 0);
    Button(0, 10, 10, &type);
    EXPECT_EQ(type, 12);
}

TEST_F(GUIControlsTest, SpaceClicksOnlyTheKeyboardControl)
{
    int type = -1;
    Button(8, 0, 0);
    EXPECT_FALSE(Button(4, 0, 0, &type, ' '));
    EXPECT_EQ(type, 4);
    GetGUIState().keyboardControl = list.entries.at(0).id;
    EXPECT_FALSE(Button(4, 0, 0, &type, 'a'));
    EXPECT_TRUE(Button(4, 0, 0, &type, ' '));
    EXPECT_EQ(type, 12);
}

TEST_F(GUIControlsTest, TheToggleFlipsWhereTheButtonClicks)
{
    GUIState& state = GetGUIState();
    auto pass = [&](int type, float x, bool value) {
        InputEvent event;
        event.type = type;
        event.mousePositionX = x;
        event.mousePositionY = 15;
        state.GetCurrentEvent() = event;
        state.clip.BeginOnGUI(state.GetCurrentEvent());
        state.BeginOnGUI(list);
        const bool result = DoToggle(rect, 77, value, content, style);
        state.EndOnGUI();
        state.clip.EndOnGUI(state.GetCurrentEvent());
        return result;
    };
    EXPECT_TRUE(pass(0, 20, true));
    EXPECT_FALSE(pass(1, 20, true));
    EXPECT_FALSE(pass(0, 20, false));
    EXPECT_TRUE(pass(1, 20, false));
    EXPECT_FALSE(pass(0, 20, false));
    EXPECT_FALSE(pass(1, 900, false));
}

TEST_F(GUIControlsTest, ALabelDoesNothingOutsideRepaint)
{
    GUIState& state = GetGUIState();
    InputEvent event;
    event.type = 0;
    state.GetCurrentEvent() = event;
    content.tooltip = UTF16String("tip");
    DoLabel(rect, content, style);
    EXPECT_EQ(state.GetCurrentEvent().type, 0);
    EXPECT_EQ(state.mouseTooltip, nullptr);
}

TEST(GUIContentLayout, ImagesAndTextArePlacedByPositionAlignmentAndScale)
{
    GUIStyle style;
    // The image left of a 40-pixel text in 100 x 20: s = min(20 / 32, 60 / 64) = 0.625.
    GUIContentPlacement p = LayoutGUIContent(style, Rectf(0, 0, 100, 20), 64, 32, 40, 12);
    EXPECT_EQ(p.imageRect, Rectf(0, 0, 40, 20));
    EXPECT_EQ(p.textRect.x, 41.0f);
    EXPECT_EQ(p.textRect.y, 4.0f);
    EXPECT_EQ(p.neededWidth, 80.0f);
    // Centred in the middle: left = floor(0 + 0.5 * (100 - 80) + 0.5) = 10.
    style.m_Alignment = 4;
    p = LayoutGUIContent(style, Rectf(0, 0, 100, 20), 64, 32, 40, 12);
    EXPECT_EQ(p.imageRect.x, 10.0f);
    EXPECT_EQ(p.textRect.x, 51.0f);
    // Text only, lower right, with a content offset.
    style.m_ImagePosition = 3;
    style.m_Alignment = 8;
    style.m_ContentOffset = Vector2f(2, 3);
    p = LayoutGUIContent(style, Rectf(5, 5, 100, 20), 64, 32, 40, 12);
    EXPECT_EQ(p.imageRect.width, 0.0f);
    EXPECT_EQ(p.textRect, Rectf(67, 16, 40, 12));
    // Image above, centred: the image 32 x 16 (s = min(100 / 64, (40 - 24) / 32) = 0.5).
    style.m_ImagePosition = 1;
    style.m_Alignment = 1;
    style.m_ContentOffset = Vector2f(0, 0);
    p = LayoutGUIContent(style, Rectf(0, 0, 100, 40), 64, 32, 20, 24);
    EXPECT_EQ(p.imageRect, Rectf(34, 0, 32, 16));
    EXPECT_EQ(p.textRect, Rectf(40, 16, 20, 24));
    // Image only never grows past its size; positions above 3 set nothing.
    style.m_ImagePosition = 2;
    style.m_Alignment = 0;
    p = LayoutGUIContent(style, Rectf(0, 0, 100, 100), 10, 8, 20, 24);
    EXPECT_EQ(p.imageRect, Rectf(0, 0, 10, 8));
    EXPECT_EQ(p.textRect.width, 0.0f);
    style.m_ImagePosition = 7;
    p = LayoutGUIContent(style, Rectf(0, 0, 100, 100), 10, 8, 20, 24);
    EXPECT_EQ(p.imageRect.width, 0.0f);
    EXPECT_EQ(p.textRect.width, 0.0f);
    // Alignments outside 0-8 use 0, 0.
    for (int alignment : {9, 100, -1})
    {
        EXPECT_EQ(GUIAlignmentFactorX(alignment), 0.0f);
        EXPECT_EQ(GUIAlignmentFactorY(alignment), 0.0f);
    }
    EXPECT_EQ(GUIAlignmentFactorX(5), 1.0f);
    EXPECT_EQ(GUIAlignmentFactorY(5), 0.5f);
}
} // namespace

#include "Runtime/IMGUI/GUISkins.h"

TEST(GUISkins, SlotsOutsideTheTableAndTheEmptySlotsHaveNoSkin)
{
    for (int index : {-1, 1, 2, 3, 1000})
        EXPECT_EQ(GetDefaultGUISkin(index), nullptr) << index;
    // No resource file read: slot 0 is empty too, and asked again later.
    EXPECT_EQ(GetDefaultGUISkin(0), nullptr);
}

TEST(GUIStyleDefaults, RichTextAndStretchWidthAreOnAndTheClipOffsetIsZero)
{
    const GUIStyle style;
    EXPECT_TRUE(style.m_RichText);
    EXPECT_TRUE(style.m_StretchWidth);
    EXPECT_FALSE(style.m_StretchHeight);
    EXPECT_FALSE(style.m_WordWrap);
    EXPECT_EQ(style.clipOffset.x, 0.0f);
    EXPECT_EQ(style.clipOffset.y, 0.0f);
    for (const GUIStyleState& state : style.m_States)
    {
        EXPECT_EQ(state.background.instanceID, 0);
        EXPECT_EQ(state.textColor.a, 1.0f);
        EXPECT_EQ(state.textColor.r, 0.0f);
    }
}
