// The on-screen keyboard's model through a scripted host and keyboard notifications, and typed
// text from SDL's text-input events pushed under the offscreen driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/EnginePlatform/KeyboardDelegate.h"
#include "Classes/EnginePlatform/TouchScreenKeyboard.h"
#include "Platform/Input/SDLInputPump.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
// Records what the delegate asks of its host. Queued calls run only when the test turns the loop,
// so each test decides when the editor appears. Views are kept as bare addresses for comparison
// and are not owned.
class FakeKeyboardHost final : public KeyboardHost
{
public:
    bool HasGameView() const override { return true; }
    float GameViewHeight() const override { return 480.0f; }
    // The game view fills the window.
    KeyboardRect ConvertFromWindow(const KeyboardRect& rect) const override { return rect; }
    void AddToGameView(const void* view) override { shown.push_back(view); }
    void RemoveFromGameView(const void* view) override { removed.push_back(view); }
    // The half point lets the layout test tell whole points from the exact height: 20 is taken
    // off, not 20.5.
    float StatusBarHeight() const override { return 20.5f; }
    void QueueOnMainRunLoop(std::function<void()> call) override { queued.push_back(std::move(call)); }

    void RunLoopTurn()
    {
        std::vector<std::function<void()>> calls;
        // Swapping first leaves queued empty, so a call that queues another neither disturbs this
        // loop nor gets the new one run in the same turn.
        calls.swap(queued);
        for (auto& call : calls)
            call();
    }
    std::vector<const void*> shown;
    std::vector<const void*> removed;
    std::vector<std::function<void()>> queued;
};

// y is the keyboard's top edge in a view 480 high. With the default height, 264 ends exactly at
// the bottom (264 + 216 = 480), and 480 puts the keyboard wholly below the view.
KeyboardNotification KeyboardAt(float y, float height = 216.0f)
{
    KeyboardNotification notification;
    notification.hasEndFrame = true;
    notification.endFrame = KeyboardRect{0.0f, y, 320.0f, height};
    return notification;
}

struct LoggedWarning
{
    std::string message;
    int modeFlags;
};
std::vector<LoggedWarning>& Warnings()
{
    static std::vector<LoggedWarning> warnings;
    return warnings;
}
// Keeps every message it is given, whatever the severity, so a count of one also rules out other
// logging. The severity has to be read from modeFlags.
void RecordLog(const std::string& message, std::string&, std::string&, int, std::string&, int&, int modeFlags, int)
{
    Warnings().push_back(LoggedWarning{message, modeFlags});
}
int SilenceConsole(int, const char*, va_list)
{
    return 0;
}

class KeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host is set before the shared delegate is hidden, and the lists are cleared
        // afterwards, so a removal caused by this reset is not counted in the test.
        SetKeyboardHost(&host);
        ShellKeyboardSetInputHidden(false);
        ShellKeyboardHide();
        host.shown.clear();
        host.removed.clear();
        Warnings().clear();
        SetLogPreprocessCallback(&RecordLog);
        SetConsoleOutputHook(&SilenceConsole);
    }
    void TearDown() override
    {
        // Hiding comes first, while the host is still set. The host is a member of the fixture, so
        // its address must not stay registered once the test object is gone.
        ShellKeyboardHide();
        SetKeyboardHost(nullptr);
        SetLogPreprocessCallback(nullptr);
        SetConsoleOutputHook(nullptr);
    }
    KeyboardDelegate& Keyboard() { return KeyboardDelegate::Instance(); }
    // The platform keyboard comes up after the queued showUI has run.
    void KeyboardComesUp(float y = 264.0f)
    {
        host.RunLoopTurn();
        const KeyboardNotification notification = KeyboardAt(y);
        Keyboard().KeyboardDidShow(&notification);
    }
    FakeKeyboardHost host;
};
} // namespace

TEST_F(KeyboardTest, CancelAfterEditingAnswersTheTextGivenToShow)
{
    // Between the keyboard type and the two texts stand autocorrection, multiline, secure and
    // alert, in that order.
    ShellKeyboardShow(0, true, false, false, false, "hello", "name");
    // The editing control appears on a later turn of the run loop.
    EXPECT_TRUE(host.shown.empty());
    KeyboardComesUp();
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0], &Keyboard().fieldToolbar);
    EXPECT_TRUE(Keyboard().textField.focused);
    EXPECT_EQ(Keyboard().textField.placeholder, "name");
    EXPECT_EQ(Keyboard().textField.autocorrectionType, 0);
    Keyboard().InsertText(" world");
    EXPECT_EQ(ShellKeyboardGetText(), "hello world");
    EXPECT_TRUE(ShellKeyboardIsActive());

    // Cancelling drops the edit, so "hello world" goes back to "hello". It also sets done, which
    // means done alone does not tell a confirmed text from a cancelled one.
    Keyboard().TextInputCancel();
    EXPECT_EQ(ShellKeyboardGetText(), "hello");
    EXPECT_TRUE(ShellKeyboardWasCanceled());
    EXPECT_TRUE(ShellKeyboardIsDone());
    EXPECT_FALSE(ShellKeyboardIsActive());
    EXPECT_FALSE(Keyboard().textField.focused);
    ASSERT_EQ(host.removed.size(), 1u);

    // A show while active puts the old editor away first and starts with both flags clear.
    ShellKeyboardShow(2, false, true, true, true, "", "");
    KeyboardComesUp();
    // No loop turn follows this call: the old editor's removal, the cleared flags and the new text
    // must all show at once.
    ShellKeyboardShow(0, false, true, false, false, "again", "");
    EXPECT_EQ(host.removed.size(), 2u);
    EXPECT_FALSE(ShellKeyboardIsDone());
    EXPECT_FALSE(ShellKeyboardWasCanceled());
    EXPECT_TRUE(ShellKeyboardIsActive());
    EXPECT_EQ(ShellKeyboardGetText(), "again");
    Keyboard().TextInputDone();
    EXPECT_TRUE(ShellKeyboardIsDone());
    EXPECT_FALSE(ShellKeyboardWasCanceled());
}

TEST_F(KeyboardTest, HiddenInputKeepsTheFieldOfAPadAndHidesTheDefaultKeyboardsWithDoneAsReturnKey)
{
    // The wish to hide the input outlasts a single show, but type 4 keeps its field and return key
    // 0, while type 0 hides the field and takes return key 9.
    ShellKeyboardSetInputHidden(true);
    ShellKeyboardShow(4, true, false, false, false, "12", "");
    KeyboardComesUp();
    EXPECT_FALSE(Keyboard().InputHidden());
    EXPECT_FALSE(Keyboard().fieldToolbar.hidden);
    EXPECT_EQ(Keyboard().textField.returnKeyType, 0);
    Keyboard().TextInputDone();

    ShellKeyboardShow(0, true, false, false, false, "ab", "");
    KeyboardComesUp();
    EXPECT_TRUE(Keyboard().InputHidden());
    EXPECT_TRUE(Keyboard().fieldToolbar.hidden);
    EXPECT_EQ(Keyboard().textField.returnKeyType, 9);
    // The area is the keyboard's alone while the editor is hidden.
    const KeyboardRect area = Keyboard().QueryArea();
    // With the toolbar visible the area would start higher, at 264 - 48 - 20 = 196.
    EXPECT_FLOAT_EQ(area.y, 264.0f);
    EXPECT_FLOAT_EQ(area.height, 216.0f);

    // Asked to show the input again while active: shown at once.
    ShellKeyboardSetInputHidden(false);
    EXPECT_FALSE(Keyboard().fieldToolbar.hidden);
    EXPECT_EQ(Keyboard().textField.returnKeyType, 0);
}

TEST_F(KeyboardTest, TheEditorSitsAboveTheKeyboardAndTheAreaTakesItIn)
{
    ShellKeyboardShow(0, true, false, false, false, "", "");
    KeyboardComesUp(264.0f);
    // One line: the toolbar 48 high above the keyboard, less the whole points of the status bar.
    const KeyboardRect toolbar = Keyboard().fieldToolbar.frame;
    // This gives 196, so the area checked below runs from 196 to 480 and is 284 high.
    EXPECT_FLOAT_EQ(toolbar.y, 264.0f - 48.0f - 20.0f);
    EXPECT_FLOAT_EQ(toolbar.width, 320.0f);
    EXPECT_FLOAT_EQ(toolbar.height, 48.0f);
    EXPECT_FLOAT_EQ(Keyboard().textField.frame.width, 320.0f - 154.0f);
    EXPECT_FLOAT_EQ(Keyboard().textField.frame.height, 30.0f);
    const KeyboardRect area = Keyboard().QueryArea();
    EXPECT_FLOAT_EQ(area.y, toolbar.y);
    EXPECT_FLOAT_EQ(area.y + area.height, 480.0f);
    EXPECT_EQ(Keyboard().FieldToolbarTouchView().originY, toolbar.y);
    Keyboard().TextInputDone();

    // Multi-line on the default phone (326 dots per inch): a 75-point text view above the keyboard.
    ShellKeyboardShow(0, true, true, false, false, "", "");
    KeyboardComesUp(264.0f);
    EXPECT_EQ(Keyboard().EditView(), &Keyboard().textView);
    // The text view rests directly on the keyboard, from 189 to 264; unlike the toolbar, it has no
    // status bar height taken off.
    EXPECT_FLOAT_EQ(Keyboard().textView.frame.y, 264.0f - 75.0f);
    EXPECT_FLOAT_EQ(Keyboard().textView.frame.height, 75.0f);
}

TEST_F(KeyboardTest, AKeyboardSlidingBelowTheViewClearsActiveAndLeavesDoneFalse)
{
    ShellKeyboardShow(0, true, false, false, false, "x", "");
    KeyboardComesUp();
    // At 300 the keyboard runs past the bottom edge, to 516, but its top is still in view, so it
    // stays active. The area starts at 232: the 68 is the toolbar's 48 plus 20 for the status bar.
    const KeyboardNotification moved = KeyboardAt(300.0f);
    Keyboard().KeyboardDidChangeFrame(&moved);
    EXPECT_TRUE(ShellKeyboardIsActive());
    EXPECT_FLOAT_EQ(Keyboard().QueryArea().y, 300.0f - 68.0f);
    // A top edge equal to the view height already counts as gone. The user neither confirmed nor
    // cancelled, so done stays false.
    const KeyboardNotification gone = KeyboardAt(480.0f);
    Keyboard().KeyboardDidChangeFrame(&gone);
    EXPECT_FALSE(ShellKeyboardIsActive());
    EXPECT_FALSE(ShellKeyboardIsDone());
    EXPECT_TRUE(Keyboard().fieldToolbar.hidden);

    // A did-show without user info changes nothing.
    Keyboard().KeyboardDidShow(nullptr);
    EXPECT_FALSE(ShellKeyboardIsActive());
}

TEST_F(KeyboardTest, SetActiveAfterACancelShowsAnEmptyEditorWithTheStoredPlaceholder)
{
    // Constructing the request shows the keyboard by itself, so no separate show call is needed.
    // The true before the placeholder is alert, which gives the field appearance 1.
    KeyboardRequest request("typed before", 3, false, false, false, true, "address");
    KeyboardComesUp();
    EXPECT_EQ(Keyboard().textField.keyboardType, 3);
    EXPECT_EQ(Keyboard().textField.keyboardAppearance, 1);
    EXPECT_EQ(Keyboard().textField.autocorrectionType, 1);
    Keyboard().TextInputCancel();
    EXPECT_TRUE(TouchScreenKeyboardWasCanceled(request));
    // Showing again does not bring back the text the request was made with; only the placeholder
    // survives.
    TouchScreenKeyboardSetActive(request, true);
    KeyboardComesUp();
    EXPECT_EQ(Keyboard().textField.text, "");
    EXPECT_EQ(Keyboard().textField.placeholder, "address");
    EXPECT_EQ(TouchScreenKeyboardGetText(request), "");
    EXPECT_TRUE(TouchScreenKeyboardIsActive(request));
    TouchScreenKeyboardSetActive(request, false);
    EXPECT_TRUE(TouchScreenKeyboardIsDone(request));
}

TEST_F(KeyboardTest, AKeyboardTypeOutsideTheTableIsTheDefaultOneWithAWarning)
{
    for (int type : {8, -1, 1000})
    {
        Warnings().clear();
        KeyboardRequest request("", type, true, false, false, false, "");
        // The request itself stores the replaced type, not just the field, so a later show from it
        // starts from 0 as well.
        EXPECT_EQ(request.keyboardType, 0);
        EXPECT_EQ(Keyboard().textField.keyboardType, 0);
        ASSERT_EQ(Warnings().size(), 1u) << type;
        EXPECT_NE(Warnings()[0].message.find(std::to_string(type)), std::string::npos);
        EXPECT_EQ(Warnings()[0].modeFlags & kLogModeWarning, kLogModeWarning);
    }
    // Very long texts and bytes that are not UTF-8 are kept as they are, whole.
    std::string text(70000, 'k');
    text += "\xff\xfe";
    KeyboardRequest request(text, 0, true, false, false, false, "");
    EXPECT_EQ(TouchScreenKeyboardGetText(request), text);
}

TEST_F(KeyboardTest, RotationKeepsTheHiddenStatesUntilItEndsAndThenRefocusesTheEditor)
{
    ShellKeyboardShow(1, true, true, false, false, "r", "");
    KeyboardComesUp();
    EXPECT_FALSE(Keyboard().textView.hidden);
    KeyboardDelegate::StartReorientation();
    // The wish arrives in the middle of the rotation and is held: the multi-line view and its
    // toolbar stay visible for now.
    ShellKeyboardSetInputHidden(true);
    EXPECT_FALSE(Keyboard().textView.hidden);
    EXPECT_FALSE(Keyboard().viewToolbar.hidden);
    KeyboardDelegate::FinishReorientation();
    EXPECT_TRUE(Keyboard().textView.focused);
    const KeyboardNotification again = KeyboardAt(264.0f);
    // The next frame notification after the rotation brings the held wish into effect, and both
    // views are hidden.
    Keyboard().KeyboardDidChangeFrame(&again);
    EXPECT_TRUE(Keyboard().textView.hidden);
    EXPECT_TRUE(Keyboard().viewToolbar.hidden);
}

namespace
{
// The pump wants a plain function with a user pointer; the pointer goes unused because the
// delegate is reached through its shared instance.
void TypeIntoKeyboard(const std::string& utf8, void*)
{
    KeyboardDelegate::Instance().InsertText(utf8);
}
} // namespace

TEST_F(KeyboardTest, SDLTextInputReachesGetText)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDLInputPump pump;
    pump.SetTextHandler(&TypeIntoKeyboard, nullptr);
    ShellKeyboardShow(0, true, false, false, false, "I am ", "");
    KeyboardComesUp();
    // The middle piece is one character of two bytes and must arrive whole. A single Pump call
    // then delivers the three events in order, after the text given to show.
    for (const char* typed : {"h", "\xc3\xa9", "re"})
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, typed, sizeof(event.text.text));
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    pump.Pump();
    EXPECT_EQ(ShellKeyboardGetText(), "I am h\xc3\xa9re");
    SDL_Quit();
}
