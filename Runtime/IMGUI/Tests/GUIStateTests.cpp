// Control IDs across events, event filtering, Tab order over lists, named controls and tooltips.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/IMGUI/GUIState.h"

namespace
{
// Runs a GUIState directly, without a manager, and checks what it hands out and keeps between
// passes. A pass installs an event, begins the clip and the state on a control ID list, requests
// IDs by hint, and ends the state. The list survives from pass to pass, and this is what lets a
// control get its old ID again. For Tab, a key-down pass leaves notes in each list, and
// NextKeyboardControl then reads them across several lists.
constexpr int kHintA = 0x1111;
constexpr int kHintB = 0x2222;

// State and list are new for each test, so IDs count from 1 and the tests can name exact values.
struct GUIStateTest : ::testing::Test
{
    GUIState state;
    GUIControlIDList list;

    // Replaces the whole current event and begins the clip on the stored record, not on the local
    // one. It has to come before state.BeginOnGUI, as in a script's own pass.
    void Event(int type)
    {
        InputEvent event;
        event.type = type;
        state.GetCurrentEvent() = event;
        state.clip.BeginOnGUI(state.GetCurrentEvent());
    }
    // One complete pass over the fixture's list, returning the IDs in the order of the hints.
    // Entries stay in the list, so a second call shows what is reused.
    std::vector<int> Pass(int type, std::initializer_list<int> hints, int focusKind = kGUIFocusPlain)
    {
        Event(type);
        state.BeginOnGUI(list);
        std::vector<int> ids;
        for (int hint : hints)
            ids.push_back(state.GetControlID(hint, focusKind));
        state.EndOnGUI();
        return ids;
    }
};

TEST_F(GUIStateTest, IDsAreStableForTheSameHintsAndFollowTheOrderOfTheEntries)
{
    // The hint A occurs twice and gets 1 and 3: a search goes on after the last match instead of
    // starting at the front.
    const std::vector<int> first = Pass(7, {kHintA, kHintB, kHintA});
    EXPECT_EQ(first, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Pass(0, {kHintA, kHintB, kHintA}), first);
    // B, A, B: B's entry, then the A after it (the second A), then nothing matches: a new ID.
    EXPECT_EQ(Pass(8, {kHintB, kHintA, kHintB}), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(list.entries.size(), 4u);
    // Entries are never removed, so the first order still gets its IDs.
    EXPECT_EQ(Pass(7, {kHintA, kHintB, kHintA}), first);
}

TEST_F(GUIStateTest, AUsedEventGivesMinusOneAndStillConsumesTheControlName)
{
    // Leaves one entry in the list, so the size check at the end shows that the used event added
    // none for the unknown hint.
    Pass(7, {kHintA});
    Event(12);
    state.BeginOnGUI(list);
    state.SetNextControlName("field");
    EXPECT_EQ(state.GetControlID(kHintB, kGUIFocusKeyboard), -1);
    EXPECT_EQ(state.nextControlName, nullptr);
    ASSERT_NE(state.namedControls, nullptr);
    EXPECT_EQ((*state.namedControls)["field"].controlID, -1);
    EXPECT_EQ((*state.namedControls)["field"].windowID, -1);
    state.EndOnGUI();
    EXPECT_EQ(list.entries.size(), 1u);
}

// Without BeginOnGUI there is no list to search, so the same hint yields 1 and then 2. Lists draw
// from the same counter, which is why the first entry made afterwards gets 4.
TEST_F(GUIStateTest, OutsideOnGUIEveryRequestIsAFreshPermanentID)
{
    EXPECT_EQ(state.GetControlID(kHintA, kGUIFocusPlain), 1);
    EXPECT_EQ(state.GetControlID(kHintA, kGUIFocusPlain), 2);
    EXPECT_EQ(state.GetPermanentControlID(), 3);
    EXPECT_EQ(Pass(7, {kHintA}), (std::vector<int>{4}));
}

TEST_F(GUIStateTest, TheRectangleIsRecordedForKeyboardControlsOutsideLayout)
{
    Event(8);
    state.BeginOnGUI(list);
    state.GetControlID(kHintA, kGUIFocusKeyboard, Rectf(1, 2, 3, 4));
    state.GetControlID(kHintB, kGUIFocusPlain, Rectf(1, 2, 3, 4));
    state.EndOnGUI();
    // The layout pass creates the entry but leaves its rectangle at the -1 default, although one
    // was passed in.
    EXPECT_EQ(list.entries[0].rect, Rectf(-1, -1, -1, -1));
    Event(7);
    state.BeginOnGUI(list);
    state.GetControlID(kHintA, kGUIFocusKeyboard, Rectf(1, 2, 3, 4));
    state.GetControlID(kHintB, kGUIFocusPlain, Rectf(1, 2, 3, 4));
    state.EndOnGUI();
    EXPECT_EQ(list.entries[0].rect, Rectf(1, 2, 3, 4));
    EXPECT_EQ(list.entries[1].rect, Rectf(-1, -1, -1, -1));
    EXPECT_TRUE(list.entries[0].focusable);
    EXPECT_FALSE(list.entries[1].focusable);
}

TEST_F(GUIStateTest, EventFilterOverEnabledClipAndTheHotControl)
{
    Event(0);
    // The base entry holds every pointer position.
    ASSERT_TRUE(state.clip.GetMouseInClip());
    InputEvent event;
    for (int type = 0; type <= 15; ++type)
    {
        event.type = type;
        state.enabled = 0;
        // A disabled GUI still lets repaint (7), layout (8) and used (12) through; other types
        // read as 11. Type 0, for example, gives 11 here and 0 once enabled.
        const bool kept = type == 7 || type == 8 || type == 12;
        EXPECT_EQ(state.GetEventType(event), kept ? type : 11) << type;
        state.enabled = 1;
        EXPECT_EQ(state.GetEventType(event), type) << type;
    }
    // The pointer outside the top clip: presses and releases (and 9, 10) read as ignored.
    state.clip.Push(state.GetCurrentEvent(), Rectf(100, 100, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    // The default pointer lies outside the clip at (100, 100). This clip stays pushed to the end
    // of the test and affects the checks below.
    ASSERT_FALSE(state.clip.GetMouseInClip());
    const int outsideTypes[][2] = {{0, 11}, {1, 11}, {2, 2}, {3, 3}, {4, 4}, {6, 6}, {7, 7}, {9, 11}, {10, 11}, {15, 15}};
    for (const auto& row : outsideTypes)
    {
        event.type = row[0];
        EXPECT_EQ(state.GetEventType(event), row[1]) << row[0];
    }
    // With a hot control: a release reaches only it, key events also the keyboard control.
    state.hotState->hotControl = 5;
    state.keyboardControl = 6;
    // The hot control outranks the clip: its release comes through as 1 although the pointer is
    // outside. Type 9, which read as 11 above, now stays 9 for all three controls.
    const int hotRows[][4] = {// type, for the hot control, for the keyboard control, for another
                              {1, 1, 11, 11}, {0, 0, 11, 11}, {3, 3, 11, 11}, {2, 2, 11, 11},
                              {4, 4, 4, 11},  {5, 5, 5, 11},  {6, 6, 6, 11},  {7, 7, 7, 7},
                              {9, 9, 9, 9},   {12, 12, 12, 12}};
    for (const auto& row : hotRows)
    {
        event.type = row[0];
        EXPECT_EQ(state.GetTypeForControl(event, 5), row[1]) << row[0];
        EXPECT_EQ(state.GetTypeForControl(event, 6), row[2]) << row[0];
        EXPECT_EQ(state.GetTypeForControl(event, 7), row[3]) << row[0];
    }
    // Being disabled outranks being hot: the release turns into 11 even for control 5, while the
    // repaint still passes.
    state.enabled = 0;
    event.type = 1;
    EXPECT_EQ(state.GetTypeForControl(event, 5), 11);
    event.type = 7;
    EXPECT_EQ(state.GetTypeForControl(event, 5), 7);
    // Without a hot control the filter is the event type's.
    state.enabled = 1;
    state.hotState->hotControl = 0;
    event.type = 1;
    // Still 11, but now because of the clip: with no hot control, a release outside it is ignored.
    EXPECT_EQ(state.GetTypeForControl(event, 5), 11);
}

// Three scripts' lists, as a key-down event goes through them.
struct TabTest : GUIStateTest
{
    GUIControlIDList lists[3];
    // Three, one and two controls, six in all. The list with a single control makes Tab leave it
    // in both directions.
    const std::vector<std::vector<int>> hints = {{kHintA, kHintB, kHintA}, {kHintB}, {kHintA, kHintB}};
    std::vector<int> order;

    // Sends one event through the three lists in turn and returns the IDs joined in that order.
    // The same hint in different lists gives different controls.
    std::vector<int> Run(int type)
    {
        std::vector<int> ids;
        for (int i = 0; i < 3; ++i)
        {
            // Swaps the list into the member that BeginOnGUI is given, and back after EndOnGUI.
            // Without the second swap, lists[i] would lack its entries and Tab notes when
            // NextKeyboardControl reads it.
            std::swap(list, lists[i]);
            Event(type);
            state.BeginOnGUI(list);
            for (int hint : hints[(size_t)i])
                ids.push_back(state.GetControlID(hint, kGUIFocusKeyboard));
            state.EndOnGUI();
            std::swap(list, lists[i]);
        }
        return ids;
    }
    // The repaint pass creates the IDs, and their order is the expected Tab order.
    void SetUp() override { order = Run(7); }
    // The key-down pass has to run again for each query, since the lists' notes depend on the
    // current keyboardControl. The answer is only returned; the focus itself doesn't move.
    int Tab(bool forward)
    {
        Run(4);
        return NextKeyboardControl({&lists[0], &lists[1], &lists[2]}, forward);
    }
};

TEST_F(TabTest, TabAndShiftTabWalkTheFocusableControlsAcrossListsAndWrap)
{
    ASSERT_EQ(order.size(), 6u);
    state.keyboardControl = 0;
    // No keyboard control: forward takes the first list's first control, backward the last's last.
    EXPECT_EQ(Tab(true), order.front());
    EXPECT_EQ(Tab(false), order.back());
    for (size_t i = 0; i < order.size(); ++i)
    {
        state.keyboardControl = order[i];
        EXPECT_EQ(Tab(true), order[(i + 1) % order.size()]) << i;
        // Adding the size before subtracting keeps the unsigned index from wrapping below zero:
        // for i = 0 it is (0 + 6 - 1) % 6 = 5, the last control.
        EXPECT_EQ(Tab(false), order[(i + order.size() - 1) % order.size()]) << i;
    }
    // A disabled GUI does no Tab bookkeeping.
    state.keyboardControl = order[0];
    Event(4);
    state.BeginOnGUI(list);
    // Set after BeginOnGUI, which turns enabled back to 1. The fixture's own list is used here, so
    // no earlier pass has left notes in it.
    state.enabled = 0;
    state.GetControlID(kHintA, kGUIFocusKeyboard);
    state.EndOnGUI();
    EXPECT_EQ(list.firstFocusable, -1);
    EXPECT_FALSE(list.containsKeyboardControl);
}

TEST_F(GUIStateTest, WithNoFocusableControlTabGivesZero)
{
    Pass(4, {kHintA, kHintB}, kGUIFocusPlain);
    GUIControlIDList other;
    // Parks the first list in other, so the second pass fills an empty one; the swap below puts
    // both back.
    std::swap(list, other);
    Pass(4, {kHintA}, kGUIFocusPassive);
    std::swap(list, other);
    EXPECT_EQ(NextKeyboardControl({&list, &other}, true), 0);
    EXPECT_EQ(NextKeyboardControl({&list, &other}, false), 0);
    EXPECT_EQ(NextKeyboardControl({}, true), 0);
}

TEST_F(GUIStateTest, NamedControlsFocusAndTheFocusedNameSortsFirst)
{
    EXPECT_EQ(state.GetNameOfFocusedControl(), "");
    Event(7);
    state.BeginOnGUI(list);
    state.SetNextControlName("zeta");
    const int id = state.GetControlID(kHintA, kGUIFocusKeyboard);
    // A passive control is never named: the name waits for the next one.
    state.SetNextControlName("ignored-by-passive");
    state.GetControlID(kHintB, kGUIFocusPassive);
    EXPECT_NE(state.nextControlName, nullptr);
    // Replaces the name still waiting after the passive control, so the plain control is recorded
    // as "other".
    state.SetNextControlName("other");
    const int otherID = state.GetControlID(kHintB, kGUIFocusPlain);
    state.EndOnGUI();
    // A second name on the first control's ID.
    (*state.namedControls)["alpha"] = GUINamedControl{id, -1};

    state.FocusControl("zeta");
    EXPECT_EQ(state.keyboardControl, id);
    // Both "alpha" and "zeta" now stand for this ID, and the lookup returns the name that sorts
    // first, not the one used to set the focus.
    EXPECT_EQ(state.GetNameOfFocusedControl(), "alpha");
    state.FocusControl("other");
    EXPECT_EQ(state.keyboardControl, otherID);
    EXPECT_EQ(state.GetNameOfFocusedControl(), "other");
    // An unknown name doesn't keep the old focus but clears it to 0.
    state.FocusControl("missing");
    EXPECT_EQ(state.keyboardControl, 0);
    EXPECT_EQ(state.GetNameOfFocusedControl(), "");
}

TEST_F(GUIStateTest, BeginResetsTheFrameFieldsAndEndFreesNameAndTooltips)
{
    state.color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    state.enabled = 0;
    state.changed = 1;
    // Leftovers as from an earlier pass, all different from the values expected after BeginOnGUI,
    // so that each reset is visible.
    list.tabState = 3;
    list.cursor = 2;
    list.containsKeyboardControl = true;
    Event(7);
    EXPECT_EQ(state.BeginOnGUI(list), 1);
    EXPECT_EQ(state.color.a, 1.0f);
    EXPECT_EQ(state.enabled, 1);
    EXPECT_EQ(state.changed, 0);
    EXPECT_EQ(state.depth, 1);
    EXPECT_EQ(list.tabState, 1);
    EXPECT_EQ(list.cursor, 0);
    EXPECT_FALSE(list.containsKeyboardControl);
    // The state only points at the caller's list and drops the pointer in EndOnGUI, so the list
    // must live through the whole pass.
    EXPECT_EQ(state.idList, &list);
    // No control request follows, so the name is still pending when EndOnGUI has to free it.
    state.SetNextControlName("pending");
    state.SetMouseTooltip(UTF16String("tip"));
    state.SetKeyTooltip(UTF16String("key"));
    ASSERT_NE(state.mouseTooltip, nullptr);
    EXPECT_EQ(*state.mouseTooltip, UTF16String("tip"));
    state.EndOnGUI();
    EXPECT_EQ(state.guiDepth, 0);
    EXPECT_EQ(state.idList, nullptr);
    EXPECT_EQ(state.nextControlName, nullptr);
    EXPECT_EQ(state.mouseTooltip, nullptr);
    EXPECT_EQ(state.keyTooltip, nullptr);
}
} // namespace

namespace
{
TEST_F(GUIStateTest, ASnapshotGivesBackTheMatrixColoursAndEnabledFlag)
{
    Event(0);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    state.clip.SetMatrix(state.GetCurrentEvent(), scale);
    state.color = ColorRGBAf(0.5f, 0.5f, 0.5f, 1);
    state.enabled = 0;
    GUIStateSnapshot snapshot;
    // Taken with scale 2, grey 0.5 and the GUI disabled. All three are then changed, to 5, red and
    // enabled, so a value that Restore left out would show.
    snapshot.Save(state);
    Matrix4x4f other;
    other.SetScale(Vector3f(5, 5, 1));
    state.clip.SetMatrix(state.GetCurrentEvent(), other);
    state.color = ColorRGBAf(1, 0, 0, 1);
    state.enabled = 1;
    snapshot.Restore(state);
    EXPECT_EQ(state.clip.GetMatrix()[0], 2.0f);
    EXPECT_EQ(state.color.r, 0.5f);
    EXPECT_EQ(state.enabled, 0);
}
} // namespace
