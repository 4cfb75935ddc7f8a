// The clip stack: local and screen coordinates through groups and the GUI matrix, cut rectangles,
// scroll deltas, misuse messages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/InputEvent.h"

namespace
{
// The log callback captures nothing, so it reaches the recorded messages through this function's
// static list.
std::vector<std::string>& Errors()
{
    static std::vector<std::string> errors;
    return errors;
}

struct GUIClipStackTest : ::testing::Test
{
    GUIClipStack stack;
    InputEvent event;

    void SetUp() override
    {
        // The list is static and outlives each test; without this, the counts would include
        // messages from the test before.
        Errors().clear();
        SetLogPreprocessCallback([](const std::string& message, std::string&, std::string&, int, std::string&, int&,
                                    int, int) { Errors().push_back(message); });
        SetConsoleOutputHook([](int, const char*, va_list) { return 0; });
    }
    void TearDown() override
    {
        // Takes the callback away again, so that later tests in the same process do not log into
        // this list.
        SetLogPreprocessCallback(nullptr);
        SetConsoleOutputHook(nullptr);
    }

    // The position is set before BeginOnGUI because the stack takes it as the absolute pointer;
    // from then on the event's position is rewritten in the coordinates of the top entry.
    void Begin(float x, float y, int type = 0, float dx = 0.0f, float dy = 0.0f)
    {
        event.type = type;
        event.mousePositionX = x;
        event.mousePositionY = y;
        event.deltaX = dx;
        event.deltaY = dy;
        stack.BeginOnGUI(event);
    }
    void Group(const Rectf& rect, Vector2f scroll = Vector2f(0, 0))
    {
        stack.Push(event, rect, scroll, Vector2f(0, 0), false);
    }
};

TEST_F(GUIClipStackTest, AGroupMovesTheOriginAndUnclipGivesTheScreenPointBack)
{
    Begin(110.0f, 60.0f);
    EXPECT_EQ(event.mousePositionX, 110.0f);
    EXPECT_EQ(stack.GetVisibleRect(), Rectf(-10000, -10000, 40000, 40000));
    Group(Rectf(100, 50, 200, 100));
    // 110 - 100 = 10 and 60 - 50 = 10.
    EXPECT_EQ(event.mousePositionX, 10.0f);
    EXPECT_EQ(event.mousePositionY, 10.0f);
    EXPECT_TRUE(stack.GetMouseInClip());
    const Vector2f back = stack.Unclip(Vector2f(10, 10));
    EXPECT_EQ(back.x, 110.0f);
    EXPECT_EQ(back.y, 60.0f);
    // The visible rectangle is in the group's own coordinates, so it starts at 0, 0 and not at
    // 100, 50.
    EXPECT_EQ(stack.GetVisibleRect(), Rectf(0, 0, 200, 100));
    stack.Pop(event);
    EXPECT_EQ(event.mousePositionX, 110.0f);
    stack.EndOnGUI(event);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GUIClipStackTest, AGroupCutOnTheLeftKeepsItsLocalCoordinates)
{
    Begin(5.0f, 5.0f);
    Group(Rectf(0, 0, 100, 100));
    Group(Rectf(-30, 0, 50, 20));
    const GUIClipEntry& top = stack.GetTop();
    // The group spans -30..20 in its parent, of which 0..20 is visible: the clipped rectangle
    // starts at 0 and is 20 wide, and the 30 cut off on the left go into the scroll offset.
    EXPECT_EQ(top.clippedRect.x, 0.0f);
    EXPECT_EQ(top.clippedRect.width, 20.0f);
    EXPECT_EQ(top.scrollOffset.x, -30.0f);
    // Screen x 5 is 35 from the group's unclipped left edge.
    EXPECT_EQ(event.mousePositionX, 35.0f);
    // The way back adds both offsets: 35 - 30 + 0 = 5.
    EXPECT_EQ(stack.Unclip(Vector2f(35, 5)).x, 5.0f);
    // A child wholly outside its parent is empty.
    Group(Rectf(200, 0, 10, 10));
    // Local 200 is screen 170, far right of the visible 0..20; the width stops at zero and does
    // not go negative.
    EXPECT_EQ(stack.GetTop().clippedRect.width, 0.0f);
    EXPECT_FALSE(stack.GetMouseInClip());
}

TEST_F(GUIClipStackTest, ClipAndUnclipAreInversesUnderARotatedScaledMatrix)
{
    Begin(100.0f, 30.0f);
    Matrix4x4f m;
    // A quaternion holds the sine and cosine of half the angle, so this turns by 0.5 radians about
    // z. The unequal scales 2 and 0.5 make a mix-up of the axes show.
    const Quaternionf rotation(0.0f, 0.0f, std::sin(0.25f), std::cos(0.25f));
    m.SetTRS(Vector3f(40, -12, 0), rotation, Vector3f(2.0f, 0.5f, 1.0f));
    stack.SetMatrix(event, m);
    // The base entry's offsets cancel: the two are the matrix and its inverse.
    const Vector2f points[] = {{0, 0}, {17.5f, -3}, {250, 120}, {-40, 99}};
    for (const Vector2f& p : points)
    {
        const Vector2f screen = stack.Unclip(p);
        const Vector3f expected = m.MultiplyPoint3(Vector3f(p.x, p.y, 0));
        EXPECT_NEAR(screen.x, expected.x, 1e-3f);
        EXPECT_NEAR(screen.y, expected.y, 1e-3f);
        const Vector2f local = stack.Clip(screen);
        EXPECT_NEAR(local.x, p.x, 1e-3f);
        EXPECT_NEAR(local.y, p.y, 1e-3f);
    }
    // The event's pointer is the absolute one taken through the inverse.
    const Vector2f screen = stack.Unclip(Vector2f(event.mousePositionX, event.mousePositionY));
    EXPECT_NEAR(screen.x, 100.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 30.0f, 1e-3f);
    // Inside a group the offsets come off after the inverse and go back on after the matrix.
    Group(Rectf(10, 20, 300, 200), Vector2f(-4, 6));
    const GUIClipEntry& top = stack.GetTop();
    const Vector2f offset(top.scrollOffset.x + top.clippedRect.x, top.scrollOffset.y + top.clippedRect.y);
    // Position plus scroll: 10 - 4 = 6, and 20 + 6 = 26 for y.
    EXPECT_EQ(offset.x, 6.0f);
    EXPECT_EQ(offset.y, 26.0f);
    const Vector2f local = stack.Clip(Vector2f(100, 30));
    Matrix4x4f inverse;
    // An assertion, because the comparisons below mean nothing if the inversion failed.
    ASSERT_TRUE(InvertMatrix4x4Full(m.m_Data, inverse.m_Data));
    const Vector3f through = inverse.MultiplyPoint3(Vector3f(100, 30, 0));
    EXPECT_NEAR(local.x, through.x - offset.x, 1e-3f);
    EXPECT_NEAR(local.y, through.y - offset.y, 1e-3f);
    EXPECT_NEAR(event.mousePositionX, local.x, 1e-4f);
    const Vector2f back = stack.Unclip(Vector2f(3, 4));
    const Vector3f forward = m.MultiplyPoint3(Vector3f(3, 4, 0));
    EXPECT_NEAR(back.x, forward.x + offset.x, 1e-3f);
    EXPECT_NEAR(back.y, forward.y + offset.y, 1e-3f);
}

TEST_F(GUIClipStackTest, TheDeltaFollowsTheGroupsScaleButAScrollWheelKeepsIt)
{
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    // Type 3 is a drag: under scale 2 its delta of 10, 4 becomes 5, 2 in local units.
    Begin(50.0f, 50.0f, 3, 10.0f, 4.0f);
    stack.SetMatrix(event, scale);
    EXPECT_EQ(event.deltaX, 5.0f);
    EXPECT_EQ(event.deltaY, 2.0f);
    // Type 6 is the scroll wheel. Its delta has to stay 3 through the matrix change, the push and
    // the pop, each of which updates the event.
    Begin(50.0f, 50.0f, 6, 0.0f, 3.0f);
    stack.SetMatrix(event, scale);
    Group(Rectf(5, 5, 10, 10));
    stack.Pop(event);
    EXPECT_EQ(event.deltaY, 3.0f);
}

TEST_F(GUIClipStackTest, MisuseIsReportedAndLeavesTheStackUsable)
{
    Begin(1.0f, 1.0f);
    stack.Pop(event);
    // Asserted before indexing, so a missing message ends the test instead of reading past the end
    // of the list.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "Invalid GUIClip stack popping");
    // The base entry cannot be popped; the count stays at 1.
    EXPECT_EQ(stack.GetCount(), 1);

    Matrix4x4f before;
    before.SetScale(Vector3f(3, 3, 1));
    stack.SetMatrix(event, before);
    Matrix4x4f flat;
    // A zero z scale leaves x and y alone but makes the 4x4 matrix singular, which is enough for
    // SetMatrix to refuse it.
    flat.SetScale(Vector3f(1, 1, 0));
    stack.SetMatrix(event, flat);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[1], "Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did "
                           "you scale by 0 on Z-axis?");
    // The scale of 3 set before is still in force after the refusal.
    EXPECT_EQ(stack.GetMatrix()[0], 3.0f);

    // One push too many: reported at the end, the absolute pointer restored all the same.
    Group(Rectf(0.5f, 0, 10, 10));
    stack.EndOnGUI(event);
    ASSERT_EQ(Errors().size(), 3u);
    EXPECT_EQ(Errors()[2], "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    // Inside the group the pointer's x was 1 / 3 - 0.5, about -0.17, so 1 shows that the absolute
    // position was put back.
    EXPECT_EQ(event.mousePositionX, 1.0f);
    // The leftover group is gone as well and just the base entry remains.
    EXPECT_EQ(stack.GetCount(), 1);

    // An empty stack: pushing is refused, ending reports the other imbalance.
    stack.Reset();
    // The refused push leaves the stack empty, so EndOnGUI finds less than the base entry it
    // expects.
    Group(Rectf(0, 0, 1, 1));
    stack.EndOnGUI(event);
    // Three messages from before, one for the refused push and one for the ending.
    ASSERT_EQ(Errors().size(), 5u);
    EXPECT_EQ(Errors()[3], "GUIClip pushing empty stack not allowed.");
    EXPECT_EQ(Errors()[4], "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
    // A used event is never reported.
    Begin(0, 0);
    Group(Rectf(0, 0, 1, 1));
    // Set after the push, as a control using the event in the middle of a pass would do; the group
    // is left open on purpose, and the count of 5 must not grow.
    event.type = 12;
    stack.EndOnGUI(event);
    EXPECT_EQ(Errors().size(), 5u);
}
} // namespace
