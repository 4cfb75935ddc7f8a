// The window list on the one GUI state: declarations, order and focus on presses, moving, layout
// passes forgetting undeclared windows, modal windows, and dragging under a scaled GUI matrix.
// Windows here have no managed window function, so no callback runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/InputEvent.h"

namespace
{
// The log callback below has no captures, so it can't reach the fixture. It writes to this
// function-local list instead, and SetUp empties the list before each test.
std::vector<std::string>& Errors()
{
    static std::vector<std::string> errors;
    return errors;
}

// Every test works on the one shared GUIState, so SetUp and TearDown must undo what a test leaves
// there. At places an event, Declare declares a window as a script's GUI code would, and Drag
// stands in for a window callback.
struct GUIWindowsTest : ::testing::Test
{
    GUIState& state = GetGUIState();
    InputEvent event;
    GUIContent title;

    void SetUp() override
    {
        Errors().clear();
        SetLogPreprocessCallback([](const std::string& message, std::string&, std::string&, int, std::string&, int&,
                                    int, int) { Errors().push_back(message); });
        SetConsoleOutputHook([](int, const char*, va_list) { return 0; });
        state.SetCurrentEvent(&event);
        // The hot control lives in the shared state, so one left over from an earlier test would
        // otherwise still hold the mouse here.
        state.hotState->hotControl = 0;
    }
    void TearDown() override
    {
        // The window list is the GUI's, made with its label.
        DeleteObjectWithLabel(state.windows, kMemDefault);
        // The state outlives the fixture. Without the null, the next test would find a pointer to
        // the deleted list.
        state.windows = nullptr;
        // The fixture's event dies with the fixture, so the state goes back to the event it owns.
        state.SetCurrentEvent(&state.GetOwnEvent());
        SetLogPreprocessCallback(nullptr);
        SetConsoleOutputHook(nullptr);
    }

    // An event at screen point (x, y), the clip stack's pass begun on it.
    void At(int type, float x, float y, float dx = 0.0f, float dy = 0.0f)
    {
        event.type = type;
        event.mousePositionX = x;
        event.mousePositionY = y;
        event.deltaX = dx;
        event.deltaY = dy;
        // This runs after the fields are filled in because the pass starts from the event it is
        // given. Tests that need a matrix or a clip set them again after each call to At.
        state.clip.BeginOnGUI(event);
    }

    // Returns the rect the window ends up with, which differs from the one passed in when the
    // window was moved since its last declaration.
    Rectf Declare(int id, const Rectf& rect, bool modal = false)
    {
        return GUIWindows::DoWindow(state, id, rect, nullptr, title, nullptr, nullptr, true, modal);
    }

    // The whole window as the handle, within the window's own ID pass.
    void Drag(GUIWindow& window)
    {
        // Beginning again on the window's own ID list lets the press, drag and release calls reach
        // the same control, so the release can let go of what the press took.
        state.BeginOnGUI(window.idList);
        GUIWindows::DragWindow(state, Rectf(0, 0, 10000, 10000));
        state.EndOnGUI();
    }

    // Lists the normal windows as "id:order " in list order, with a space after each one, the last
    // included. A modal window is held apart and doesn't appear. A window must have been declared
    // first, since the list is read without a null check.
    std::string Order() const
    {
        std::string ids;
        for (const GUIWindow* window : state.windows->windows)
            ids += std::to_string(window->id) + ":" + std::to_string(window->order) + " ";
        return ids;
    }
};
} // namespace

TEST_F(GUIWindowsTest, NewWindowsSortFirstInDeclarationOrderAndAPressBringsTheOneUnderItToTheFront)
{
    At(8, 0, 0);
    Declare(1, Rectf(0, 0, 100, 100));
    Declare(2, Rectf(200, 0, 100, 100));
    Declare(3, Rectf(400, 0, 100, 100));
    // New windows carry order -1. Sorting keeps equal ones in declaration order and numbers them
    // from 0.
    state.windows->Sort();
    EXPECT_EQ(Order(), "1:0 2:1 3:2 ");
    // A press on the window at the back: focused, at the front with order 0, the others behind in
    // their old order.
    At(0, 450, 50);
    // The point (450, 50) lies in window 3 alone, which spans x from 400 to 500. Window 3 takes
    // order 0, while 1 and 2 move back to 1 and 2.
    GUIWindowList::DispatchEvent(state, true, false);
    EXPECT_EQ(Order(), "3:0 1:1 2:2 ");
    EXPECT_EQ(state.windows->focusedWindowID, 3);
    // A press outside every window unfocuses.
    At(0, 700, 700);
    GUIWindowList::DispatchEvent(state, true, false);
    EXPECT_EQ(state.windows->focusedWindowID, -1);
    EXPECT_EQ(Order(), "3:0 1:1 2:2 ");
}

TEST_F(GUIWindowsTest, FrontBackAndFocusFollowTheirRulesAndLeaveTheModalWindowAlone)
{
    At(8, 0, 0);
    Declare(1, Rectf(0, 0, 10, 10));
    Declare(2, Rectf(20, 0, 10, 10));
    Declare(3, Rectf(40, 0, 10, 10));
    state.windows->Sort();
    // From 1, 2, 3, sending 1 back and 3 forward leaves 2 in the middle. Both calls come before a
    // single sort, so the numbers show their combined effect.
    GUIWindowList::BringToBack(state, 1);
    GUIWindowList::BringToFront(state, 3);
    state.windows->Sort();
    EXPECT_EQ(Order(), "3:0 2:1 1:2 ");
    // The sort above cleared needsSort, so a set flag after this call could only come from the
    // unknown ID.
    GUIWindowList::BringToFront(state, 99);
    EXPECT_FALSE(state.windows->needsSort) << "an ID that names no window changes nothing";

    GUIWindowList::FocusWindow(state, 2);
    // Window 2 stays focused when the modal window appears. That gives the unfocus call below
    // something it could wrongly clear.
    Declare(7, Rectf(0, 0, 50, 50), true);
    GUIWindowList::FocusWindow(state, -1);
    EXPECT_EQ(state.windows->focusedWindowID, 2) << "unfocusing while a modal window is up changes nothing";
    GUIWindowList::FocusWindow(state, 7);
    EXPECT_EQ(state.windows->focusedWindowID, 7);
    GUIWindowList::BringToFront(state, 7);
    EXPECT_FALSE(state.windows->needsSort) << "the modal window has no place in the order";
}

TEST_F(GUIWindowsTest, MovingToTheSameRectLeavesMovedClearAndAMovedWindowKeepsItsRectOnce)
{
    At(8, 0, 0);
    Declare(1, Rectf(10, 10, 100, 50));
    // The rect equals the declared one, so there is nothing for the next declaration to preserve.
    GUIWindowList::MoveWindow(state, 1, Rectf(10, 10, 100, 50));
    EXPECT_FALSE(state.windows->Find(1)->moved);
    EXPECT_EQ(Declare(1, Rectf(30, 30, 100, 50)), Rectf(30, 30, 100, 50)) << "the declaration's rect is used";
    GUIWindowList::MoveWindow(state, 1, Rectf(5, 6, 70, 80));
    EXPECT_TRUE(state.windows->Find(1)->moved);
    // The declaration asks for (30, 30, 100, 50) but gets the moved rect back. That uses up the
    // moved mark, so the next declaration's own rect counts again.
    EXPECT_EQ(Declare(1, Rectf(30, 30, 100, 50)), Rectf(5, 6, 70, 80)) << "the moved rect is kept";
    EXPECT_EQ(Declare(1, Rectf(30, 30, 100, 50)), Rectf(30, 30, 100, 50)) << "once";
    EXPECT_EQ(GUIWindowList::GetWindowRect(state, 1), Rectf(30, 30, 100, 50));
    // An ID that names no window gives an empty rect, not an error.
    EXPECT_EQ(GUIWindowList::GetWindowRect(state, 2), Rectf(0, 0, 0, 0));
}

TEST_F(GUIWindowsTest, ALayoutPassForgetsTheWindowsItDidNotDeclareAndDeclaringAgainPutsThemInFront)
{
    At(8, 0, 0);
    Declare(1, Rectf(0, 0, 10, 10));
    Declare(2, Rectf(20, 0, 10, 10));
    state.windows->Sort();
    state.windows->focusedWindowID = 2;
    // Three placeholder entries mark this window object, so the check at the end can tell a new
    // window from a revived one.
    state.windows->Find(2)->idList.entries.resize(3);
    // The next layout event declares only window 1.
    GUIWindowList::DispatchEvent(state, true, false);
    Declare(1, Rectf(0, 0, 10, 10));
    // Window 2 was not declared between the dispatch and this call, so it is dropped here and the
    // focus goes with it.
    GUIWindowList::EndWindows(state, false);
    EXPECT_EQ(state.windows->Find(2), nullptr);
    EXPECT_EQ(state.windows->focusedWindowID, -1) << "the focused window is gone";
    EXPECT_EQ(Order(), "1:0 ");
    Declare(2, Rectf(20, 0, 10, 10));
    state.windows->Sort();
    EXPECT_EQ(Order(), "2:0 1:1 ") << "a new window's order -1 sorts first";
    EXPECT_TRUE(state.windows->Find(2)->idList.entries.empty()) << "its control IDs went with it";
}

TEST_F(GUIWindowsTest, TwoModalWindowsAndDraggingOutsideAWindowLogAndChangeNothing)
{
    At(8, 0, 0);
    Declare(1, Rectf(0, 0, 10, 10), true);
    // The refused window gets its own rect back unchanged, and no window is created for it.
    EXPECT_EQ(Declare(2, Rectf(5, 5, 20, 20), true), Rectf(5, 5, 20, 20));
    EXPECT_EQ(state.windows->Find(2), nullptr);
    Declare(3, Rectf(0, 0, 10, 10));
    // Window 3 already exists as a normal window. Asking for it as modal while window 1 is up logs
    // the second message and leaves window 1 as the modal one.
    Declare(3, Rectf(0, 0, 10, 10), true);
    EXPECT_EQ(state.windows->modalWindow->id, 1) << "the newer window stays a normal one";
    // No current window is set, which is how dragging outside a callback is recognised.
    GUIWindows::DragWindow(state, Rectf(0, 0, 10, 10));
    const std::vector<std::string> expected = {
        "You cannot show two modal windows at once",
        "Attempting to show modal windows at once; the newer windows will not be modal",
        "Dragwindow can only be called within a window callback",
    };
    EXPECT_EQ(Errors(), expected);
}

TEST_F(GUIWindowsTest, DraggingUnderAScaleOfTwoMovesTheWindowHalfThePointerDistance)
{
    Matrix4x4f scale;
    scale.SetIdentity();
    // Elements 0 and 5 are the x and y diagonal entries, so the matrix doubles both axes.
    scale.m_Data[0] = 2.0f;
    scale.m_Data[5] = 2.0f;
    At(8, 0, 0);
    state.clip.SetMatrix(event, scale);
    Declare(1, Rectf(50, 40, 100, 60));
    GUIWindow* window = state.windows->Find(1);
    // No callback runs here, so the test names the current window itself. DragWindow refuses to
    // work without one.
    state.windows->currentWindow = window;

    // Pressed at screen (120, 100): window point (60, 50), inside the window.
    At(0, 120, 100);
    state.clip.SetMatrix(event, scale);
    // Inside this clip, coordinates count from the window's corner: GUI point (60, 50) less (50,
    // 40) is (10, 10).
    state.clip.Push(event, window->rect, Vector2f(0, 0), Vector2f(0, 0), false);
    Drag(*window);
    EXPECT_EQ(event.type, 12);
    const int hot = state.hotState->hotControl;
    EXPECT_NE(hot, 0);

    // Dragged to screen (160, 130): 40 and 30 pixels, 20 and 15 in the window's own coordinates.
    At(3, 160, 130, 40, 30);
    state.clip.SetMatrix(event, scale);
    state.clip.Push(event, window->rect, Vector2f(0, 0), Vector2f(0, 0), false);
    Drag(*window);
    EXPECT_EQ(event.type, 12);
    // The corner moves from (50, 40) by (20, 15) to (70, 55), and the size stays as it was.
    EXPECT_EQ(window->rect, Rectf(70, 55, 100, 60));
    EXPECT_TRUE(window->moved);

    // No window clip is pushed for the release, yet it must still be consumed and free the hot
    // control.
    At(1, 160, 130);
    state.clip.SetMatrix(event, scale);
    Drag(*window);
    EXPECT_EQ(state.hotState->hotControl, 0);
    EXPECT_EQ(event.type, 12);
    state.windows->currentWindow = nullptr;
}

TEST_F(GUIWindowsTest, FocusingANamedControlFocusesItsWindowAndAnUnknownNameNone)
{
    At(8, 0, 0);
    Declare(1, Rectf(0, 0, 10, 10));
    Declare(3, Rectf(20, 0, 10, 10));
    GUIWindow* window = state.windows->Find(3);
    // A control named inside window 3's callback records the window.
    state.windows->currentWindow = window;
    state.BeginOnGUI(window->idList);
    // The name waits for the next control ID requested, so it must come directly before
    // GetControlID.
    state.SetNextControlName("field");
    const int id = state.GetControlID(5, 1);
    state.EndOnGUI();
    state.windows->currentWindow = nullptr;
    state.FocusControl("field");
    EXPECT_EQ(state.keyboardControl, id);
    EXPECT_EQ(state.windows->focusedWindowID, 3);
    state.FocusControl("nothing of that name");
    EXPECT_EQ(state.keyboardControl, 0);
    EXPECT_EQ(state.windows->focusedWindowID, -1);
    // TearDown doesn't clear the named controls, so "field" would otherwise stay in the shared
    // state for later tests.
    state.namedControls.reset();
}
