// The GUI manager's dispatch: which scripts see an event in which order, layout before input,
// repaints back to front, used events, the keyboard control on presses and Tab, mouseUsed, the
// authorization dialog and scripts leaving during the walk. The scripts here run the same clip
// and state passes as a behaviour's OnGUI.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIEventQueue.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
// Drives a GUIManager with small scripts and compares the order in which they were called with an
// expected one. The order lives in one static list: a script's DoGUI appends an entry such as
// "a:8L", and the tests read the list back after a dispatch. That list, the event queue and the
// GUI state are global and outlive a test, so the fixture resets them before each of its tests.
// The list must also be cleared before a step under test, or older entries would join the
// comparison. The last test works through the player loop's services instead of the fixture's
// manager.
std::vector<std::string>& Trace()
{
    static std::vector<std::string> trace;
    return trace;
}

class TraceScript : public GUIScript
{
public:
    TraceScript(const char* name, bool layout, int depth = 0) : m_Name(name), m_Layout(layout), m_Depth(depth) {}

    // Opens the clip pass, then the state pass, and closes them in reverse order around the
    // optional body. The result is true when the event ends as type 12, which is how a body
    // reports that it used the event.
    bool DoGUI(int layoutType, int) override
    {
        GUIState& state = GetGUIState();
        InputEvent& event = state.GetCurrentEvent();
        state.clip.BeginOnGUI(event);
        state.BeginOnGUI(GetIDList());
        // Must follow BeginOnGUI, which puts the depth back to 1; set earlier, the script's own
        // depth would be lost and the depth order could not be tested.
        state.depth = m_Depth;
        // Recorded before the body runs, so the entry shows the type the script received even if
        // the body then changes it to 12. A nonzero layoutType adds the "L".
        Trace().push_back(m_Name + ":" + std::to_string(event.type) + (layoutType ? "L" : ""));
        lastPointerX = event.mousePositionX;
        if (body)
            body(state, event);
        state.EndOnGUI();
        state.clip.EndOnGUI(event);
        return event.type == 12;
    }
    bool UsesGUILayout() const override { return m_Layout; }

    std::function<void(GUIState&, InputEvent&)> body;
    // Starts at -1 so that a pointer at 0 can be told from a script that was never called.
    float lastPointerX = -1.0f;

private:
    std::string m_Name;
    bool m_Layout;
    int m_Depth;
};

InputEvent Event(int type, float x = 0.0f)
{
    InputEvent event;
    event.type = type;
    event.mousePositionX = x;
    return event;
}

// The manager is new for each test, so its script list starts empty; SetUp handles the global
// state. A hot control left over from elsewhere would filter events for other controls.
struct GUIManagerTest : ::testing::Test
{
    GUIManager manager;
    void SetUp() override
    {
        Trace().clear();
        GetGUIEventQueue().Clear();
        GetGUIState().hotState->hotControl = 0;
    }
    // Clears the trace first and returns a copy, so the result holds the calls of this one event
    // and later dispatches don't alter it.
    std::vector<std::string> Dispatch(const InputEvent& event, int mode)
    {
        Trace().clear();
        manager.DispatchEvent(event, mode);
        return Trace();
    }
};

using Order = std::vector<std::string>;

TEST_F(GUIManagerTest, WithNoScriptNothingIsCalledAndMouseUsedClears)
{
    TraceScript a("a", true);
    // Uses whatever arrives, the layout event included, so the press counts as used.
    a.body = [](GUIState&, InputEvent& e) { e.type = 12; };
    manager.AddGUIScript(a);
    manager.DispatchEvent(Event(0), GUIManager::kDispatchInput);
    EXPECT_TRUE(manager.GetMouseUsed());
    a.GetNode().RemoveFromList();
    // The flag is still true from the dispatch before, so this also shows that a press without
    // scripts resets it.
    EXPECT_EQ(Dispatch(Event(0), GUIManager::kDispatchInput), Order{});
    EXPECT_FALSE(manager.GetMouseUsed());
}

TEST_F(GUIManagerTest, LayoutScriptsGetLayoutThenInputFrontToBackAndRepaintBackToFront)
{
    TraceScript first("first", true, 0), second("second", true, 0), deep("deep", true, 3);
    TraceScript plain("plain", false);
    // Added first although it lies deepest, so that walk order (deep, first, second) and depth
    // order (first, second, deep) differ and the two passes can be told apart.
    manager.AddGUIScript(deep);
    manager.AddGUIScript(first);
    manager.AddGUIScript(plain);
    manager.AddGUIScript(second);
    // The plain script runs during the walk; the layout pass follows in walk order; the stable sort
    // by depth keeps first before second and puts depth 3 behind.
    EXPECT_EQ(Dispatch(Event(0), GUIManager::kDispatchInput),
              (Order{"plain:0", "deep:8L", "first:8L", "second:8L", "first:0L", "second:0L", "deep:0L"}));
    // The repaint reverses the whole sorted order, equal depths included: first, second, deep
    // becomes deep, second, first, so the front script draws last.
    EXPECT_EQ(Dispatch(Event(7), GUIManager::kDispatchRepaint),
              (Order{"plain:7", "deep:8L", "first:8L", "second:8L", "deep:7L", "second:7L", "first:7L"}));
}

TEST_F(GUIManagerTest, AnEventUsedDuringTheWalkReachesNoLaterScriptButLayoutStillRuns)
{
    TraceScript user("user", false), later("later", false), laid("laid", true);
    // The type check leaves layout events alone; only the press becomes used.
    user.body = [](GUIState&, InputEvent& e) {
        if (e.type == 0)
            e.type = 12;
    };
    manager.AddGUIScript(user);
    manager.AddGUIScript(later);
    manager.AddGUIScript(laid);
    // Layout runs on the restored type 8, input is skipped for the used event.
    EXPECT_EQ(Dispatch(Event(0), GUIManager::kDispatchInput), (Order{"user:0", "laid:8L"}));
    EXPECT_TRUE(manager.GetMouseUsed());
    // The first layout script that uses the input stops the rest.
    TraceScript stopper("stopper", true);
    stopper.body = [](GUIState&, InputEvent& e) {
        if (e.type == 1)
            e.type = 12;
    };
    user.GetNode().RemoveFromList();
    manager.AddGUIScript(stopper);
    EXPECT_EQ(Dispatch(Event(1), GUIManager::kDispatchInput),
              (Order{"later:1", "laid:8L", "stopper:8L", "laid:1L", "stopper:1L"}));
    // Leaving and joining again moves this script behind stopper. Both have depth 0, so the walk
    // order decides: stopper now gets the release first, uses it, and "laid:1L" drops out of the
    // trace.
    laid.GetNode().RemoveFromList();
    manager.AddGUIScript(laid);
    EXPECT_EQ(Dispatch(Event(1), GUIManager::kDispatchInput),
              (Order{"later:1", "stopper:8L", "laid:8L", "stopper:1L"}));
}

TEST_F(GUIManagerTest, APressNoControlUsesClearsTheKeyboardControlAndMouseUsedFollowsPresses)
{
    TraceScript a("a", true);
    bool usePress = false;
    // Captures by reference, so changing usePress between dispatches switches the script's
    // behaviour without a new body.
    a.body = [&](GUIState&, InputEvent& e) {
        if (usePress && e.type == 0)
            e.type = 12;
    };
    manager.AddGUIScript(a);
    manager.GetKeyboardState().keyboardControl = 42;
    // Type 3 is used by nobody either, yet the control stays 42: an unused event clears it only if
    // it is a press.
    manager.DispatchEvent(Event(3), GUIManager::kDispatchInput);
    EXPECT_EQ(manager.GetKeyboardState().keyboardControl, 42);
    usePress = true;
    manager.DispatchEvent(Event(0), GUIManager::kDispatchInput);
    EXPECT_EQ(manager.GetKeyboardState().keyboardControl, 42);
    EXPECT_TRUE(manager.GetMouseUsed());
    // A repaint clears it; a press nobody uses clears the keyboard control.
    manager.DispatchEvent(Event(7), GUIManager::kDispatchRepaint);
    EXPECT_FALSE(manager.GetMouseUsed());
    usePress = false;
    manager.DispatchEvent(Event(0), GUIManager::kDispatchInput);
    EXPECT_EQ(manager.GetKeyboardState().keyboardControl, 0);
    EXPECT_FALSE(manager.GetMouseUsed());
}

TEST_F(GUIManagerTest, TabMovesTheFocusFromTheFrontScriptsLastControlToTheNextScriptsFirst)
{
    TraceScript front("front", true, 0), back("back", true, 1);
    std::vector<int> frontIDs, backIDs;
    // Refilled on each pass. The same hints on the same list give the same IDs, so the values stay
    // comparable after later dispatches. The braces evaluate left to right, which makes index 1
    // the script's last control.
    front.body = [&](GUIState& s, InputEvent&) {
        frontIDs = {s.GetControlID(1, kGUIFocusKeyboard), s.GetControlID(2, kGUIFocusKeyboard)};
    };
    back.body = [&](GUIState& s, InputEvent&) { backIDs = {s.GetControlID(1, kGUIFocusKeyboard)}; };
    manager.AddGUIScript(back);
    manager.AddGUIScript(front);
    // A first pass is needed to hand out the IDs before one of them can be given the keyboard.
    manager.DispatchEvent(Event(7), GUIManager::kDispatchRepaint);
    manager.GetKeyboardState().keyboardControl = frontIDs[1];
    InputEvent tab = Event(4);
    tab.character = 9;
    manager.DispatchEvent(tab, GUIManager::kDispatchInput);
    EXPECT_EQ(manager.GetKeyboardState().keyboardControl, backIDs[0]);
    // Shift-Tab goes back; character 25 is a Tab too.
    tab.modifiers = 1;
    tab.character = 25;
    manager.DispatchEvent(tab, GUIManager::kDispatchInput);
    EXPECT_EQ(manager.GetKeyboardState().keyboardControl, frontIDs[1]);
    // Another key changes nothing.
    tab.character = 'x';
    manager.DispatchEvent(tab, GUIManager::kDispatchInput);
    EXPECT_EQ(manager.GetKeyboardState().keyboardControl, frontIDs[1]);
}

TEST_F(GUIManagerTest, QueuedEventsAreDispatchedInOrderWithoutMovesAndRepaintsCarryTheLastPointer)
{
    TraceScript a("a", true);
    manager.AddGUIScript(a);
    // Before any input a repaint carries the default record's pointer.
    manager.SendFrameEvent();
    EXPECT_EQ(a.lastPointerX, 0.0f);
    GUIEventQueue& queue = GetGUIEventQueue();
    // The two events of type 2 never reach the script, but they still update the last event: the
    // trace shows types 0 and 3, while the pointer ends at 30 from the final one.
    queue.Push(Event(2, 5.0f));
    queue.Push(Event(0, 10.0f));
    queue.Push(Event(3, 20.0f));
    queue.Push(Event(2, 30.0f));
    Trace().clear();
    manager.ProcessInputEvents();
    EXPECT_EQ(Trace(), (Order{"a:8L", "a:0L", "a:8L", "a:3L"}));
    EXPECT_EQ(manager.GetLastEvent().mousePositionX, 30.0f);
    Trace().clear();
    manager.SendFrameEvent();
    EXPECT_EQ(Trace(), (Order{"a:8L", "a:7L"}));
    EXPECT_EQ(a.lastPointerX, 30.0f);
    queue.Clear();
}

TEST_F(GUIManagerTest, AScriptDisablingItselfDuringTheWalkKeepsTheOthersInOrder)
{
    TraceScript a("a", false), b("b", false), c("c", false);
    // Unlinks the script's node while the manager is walking the list, so the walk must still find
    // its way to c.
    b.body = [&](GUIState&, InputEvent&) { b.GetNode().RemoveFromList(); };
    manager.AddGUIScript(a);
    manager.AddGUIScript(b);
    manager.AddGUIScript(c);
    EXPECT_EQ(Dispatch(Event(0), GUIManager::kDispatchInput), (Order{"a:0", "b:0", "c:0"}));
    EXPECT_EQ(manager.GetScriptCount(), 2);
    EXPECT_EQ(Dispatch(Event(0), GUIManager::kDispatchInput), (Order{"a:0", "c:0"}));
}

// Lets the lambda given to the manager reach the test's dialog without a capture.
TraceScript* g_Dialog = nullptr;

TEST_F(GUIManagerTest, TheAuthorizationDialogTakesTheEventAloneLaidOut)
{
    TraceScript dialog("dialog", false), a("a", true), p("p", false);
    g_Dialog = &dialog;
    manager.AddGUIScript(a);
    manager.AddGUIScript(p);
    manager.SetAuthorizationDialogSource([]() -> GUIScript* { return g_Dialog; });
    // The dialog was never added to the manager and says it uses no layout, yet it gets a layout
    // call and then the input, while a and p get nothing.
    EXPECT_EQ(Dispatch(Event(0), GUIManager::kDispatchInput), (Order{"dialog:8L", "dialog:0L"}));
    manager.SetAuthorizationDialogSource(nullptr);
    EXPECT_EQ(Dispatch(Event(0), GUIManager::kDispatchInput), (Order{"p:0", "a:8L", "a:0L"}));
}

TEST(GUIManagerServices, TheFrameLoopsGUIStepsReachTheManager)
{
    PlayerLoopServices services;
    GUIManager::InstallPlayerLoopServices(services);
    ASSERT_NE(services.guiManagerCreate, nullptr);
    // Called before guiManagerCreate: without a manager the query answers false and the input step
    // below has to return quietly.
    EXPECT_FALSE(services.guiMouseUsed());
    services.guiProcessInputEvents();
    services.guiManagerCreate();
    ASSERT_NE(GetGUIManagerPtr(), nullptr);
    TraceScript a("a", false);
    a.body = [](GUIState&, InputEvent& e) { e.type = 12; };
    GetGUIManager().AddGUIScript(a);
    GetGUIEventQueue().Push(Event(0));
    services.guiProcessInputEvents();
    EXPECT_TRUE(services.guiMouseUsed());
    // Drops the entry of the press, so that only the repaint is compared. The script uses no
    // layout, hence "a:7" without an "L".
    Trace().clear();
    services.guiSendFrameEvent();
    EXPECT_EQ(Trace(), (Order{"a:7"}));
    services.guiManagerCleanup();
    EXPECT_EQ(GetGUIManagerPtr(), nullptr);
    // The cleanup also unlinks scripts that are still registered, so a script may outlive the
    // manager without its node pointing into a dead list.
    EXPECT_FALSE(a.GetNode().IsInList());
    GetGUIEventQueue().Clear();
}
} // namespace
