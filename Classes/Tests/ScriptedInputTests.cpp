// Scripted input files: what a good file holds, every way a line is refused (naming the file and
// the line), and the events pushed into SDL's queue as the frames come.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "Classes/EnginePlatform/MotionSensors.h"
#include "Classes/ScriptedInput.h"
#include "Platform/MusicLibrary/MediaPicker.h"
#include "Platform/Alerts/AlertPresenter.h"
#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/Input/FakeMotionSource.h"
#include "Platform/Input/PlatformTouch.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/Tests/BoundedMemory.h"

namespace
{
// Gives each test a fresh folder with one input file path in it. The path stays the same through a
// test, so a test may call Write again and read the new content from the same place.
class ScriptedInputFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/corva-scripted-input-XXXXXX";
        const char* made = mkdtemp(pattern);
        // A fatal failure in SetUp keeps the test's body from running, so no test goes on with an
        // empty folder name.
        ASSERT_NE(made, nullptr);
        folder = made;
        path = folder + "/input.txt";
    }
    void TearDown() override
    {
        // rmdir refuses a folder that still holds something, so the file goes first. A test that
        // wrote no file only makes this remove fail, which is ignored.
        std::remove(path.c_str());
        rmdir(folder.c_str());
    }
    // Replaces whatever the file held before. The content goes through fputs and so ends at the
    // first zero byte. An ASSERT in here leaves only this helper, not the test that called it.
    void Write(const std::string& content)
    {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(content.c_str(), f);
        std::fclose(f);
    }
    std::string folder;
    std::string path;
};

// Empties SDL's queue and answers what was in it, oldest first. Since the events are taken out,
// the next call sees only what was pushed after this one.
std::vector<SDL_Event> Drain()
{
    std::vector<SDL_Event> events;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        events.push_back(event);
    return events;
}
} // namespace

TEST_F(ScriptedInputFile, AGoodFileHoldsEveryKindInOrder)
{
    // Sixteen lines make fourteen events: the comment line and the empty one give none. The frames
    // never go down, but several lines may share one frame, and they keep the order of the file.
    Write("# a session\n"
          "1 mouse-move 10 20\n"
          "\n"
          "2 mouse-down 10.5 20 # left\n"
          "2 mouse-up 11 21 1\n"
          "3 wheel -1.5\n"
          "3 finger-down 7 100 200\n"
          "4 finger-move 7 110 210\n"
          "4 finger-up 7\n"
          "5 key-down Left Shift\n"
          "5 key-down a\n"
          "5 text A b\n"
          "6 key-up Left Shift\n"
          "6 key-down Keypad 5\n"
          "6 key-down Return\n"
          "7 acceleration 0.6 -0.25 -1e-3\n");
    std::vector<ScriptedInputEvent> events;
    std::string error;
    ASSERT_TRUE(ReadScriptedInput(path, events, error)) << error;
    ASSERT_EQ(events.size(), 14u);
    EXPECT_EQ(events[0].kind, kScriptedMouseMove);
    EXPECT_EQ(events[0].frame, 1);
    EXPECT_DOUBLE_EQ(events[0].y, 20.0);
    EXPECT_EQ(events[1].kind, kScriptedMouseDown);
    EXPECT_DOUBLE_EQ(events[1].x, 10.5);
    // The line names no button, so it gets 0. The "# left" behind the position is a comment and is
    // not taken for a third argument, whereas the 1 ending the next line is read as the button.
    EXPECT_EQ(events[1].button, 0);
    EXPECT_EQ(events[2].button, 1);
    EXPECT_EQ(events[3].kind, kScriptedWheel);
    EXPECT_DOUBLE_EQ(events[3].y, -1.5);
    EXPECT_EQ(events[4].finger, 7);
    EXPECT_DOUBLE_EQ(events[4].x, 100.0);
    EXPECT_EQ(events[6].kind, kScriptedFingerUp);
    // A key's name runs to the end of the line, spaces included: "Left Shift" and "Keypad 5" are
    // each one argument, looked up by SDL's name for the key.
    EXPECT_EQ(events[7].key, SDLK_LSHIFT);
    EXPECT_EQ(events[8].key, SDLK_a);
    // Text keeps its inner space in the same way, as one argument "A b" and not two.
    EXPECT_EQ(events[9].text, "A b");
    EXPECT_EQ(events[11].key, SDLK_KP_5);
    EXPECT_EQ(events[12].key, SDLK_RETURN);
    EXPECT_EQ(events[13].kind, kScriptedAcceleration);
    EXPECT_DOUBLE_EQ(events[13].x, 0.6);
    EXPECT_DOUBLE_EQ(events[13].y, -0.25);
    EXPECT_DOUBLE_EQ(events[13].z, -1e-3);
}

TEST_F(ScriptedInputFile, EveryBadLineIsRefusedNamingTheFileAndLine)
{
    // says follows directly on the path and is compared as a prefix, so a case may stop after the
    // part that matters. The numbers cover forms a plain conversion could let through: a sign as
    // in "+3", a tail as in "1x", a value too large for a 32-bit int as 99999999999, one too large
    // for a double as 1e999, and the words nan and inf.
    const struct
    {
        const char* content;
        const char* says;
    } cases[] = {
        {"1\n", ":1: a line needs a frame and a kind"},
        {"1 mouse-move 1 2\nx mouse-move 1 2\n", ":2: the frame 'x' is not a whole number of 1 or more"},
        {"0 mouse-move 1 2\n", ":1: the frame '0'"},
        {"+3 mouse-move 1 2\n", ":1: the frame '+3'"},
        {"99999999999 mouse-move 1 2\n", ":1: the frame '99999999999'"},
        {"1 jump 1 2\n", ":1: unknown kind 'jump'"},
        {"1 mouse-move 1\n", ":1: mouse-move takes 2 arguments, got 1"},
        {"1 mouse-down 1 2 0 4\n", ":1: mouse-down takes 2 or 3 arguments, got 4"},
        {"1 wheel\n", ":1: wheel takes 1 argument, got 0"},
        {"1 finger-up\n", ":1: finger-up takes 1 argument, got 0"},
        {"1 key-down\n", ":1: key-down takes 1 argument, got 0"},
        {"1 text\n", ":1: text takes 1 argument, got 0"},
        {"1 mouse-move 1 nan\n", ":1: the position '1 nan' is not two finite numbers"},
        {"1 mouse-move inf 2\n", ":1: the position 'inf 2'"},
        {"1 mouse-move 1e999 2\n", ":1: the position '1e999 2'"},
        {"1 mouse-move 1x 2\n", ":1: the position '1x 2'"},
        {"1 wheel nan\n", ":1: the wheel turn 'nan' is not a finite number"},
        {"1 mouse-down 1 2 7\n", ":1: the button '7' is not 0 to 6"},
        {"1 finger-down -1 1 2\n", ":1: the finger '-1' is not a whole number of 0 or more"},
        {"1 key-down Hyper Shift\n", ":1: no key is named 'Hyper Shift'"},
        {"1 acceleration 0.6 0\n", ":1: acceleration takes 3 arguments, got 2"},
        {"1 acceleration 0.6 0 0 1\n", ":1: acceleration takes 3 arguments, got 4"},
        {"1 acceleration 0.6 nan 0\n", ":1: the acceleration '0.6 nan 0' is not three finite numbers"},
        {"1 acceleration 0.6 0 -inf\n", ":1: the acceleration '0.6 0 -inf'"},
        {"1 acceleration 1g 0 0\n", ":1: the acceleration '1g 0 0'"},
        {"2 mouse-move 1 2\n1 mouse-move 1 2\n", ":2: frame 1 comes after frame 2"},
        {"1 controller-button turbo down\n", ":1: no controller button is named 'turbo'"},
        {"1 controller-button a pressed\n", ":1: the button state 'pressed' is not down or up"},
        {"1 controller-button a\n", ":1: controller-button takes 2 arguments, got 1"},
        {"1 controller-axis wheel 0.5\n", ":1: no controller axis is named 'wheel'"},
        {"1 controller-axis leftx 1.5\n", ":1: the axis value '1.5' is not a number from -1 to 1"},
        {"1 controller-axis leftx -1.01\n", ":1: the axis value '-1.01'"},
        {"1 controller-axis leftx nan\n", ":1: the axis value 'nan'"},
        {"1 orientation 0\n", ":1: the orientation '0' is not 1 to 6"},
        {"1 orientation 7\n", ":1: the orientation '7' is not 1 to 6"},
        {"1 orientation 2.5\n", ":1: the orientation '2.5' is not 1 to 6"},
        {"1 orientation\n", ":1: orientation takes 1 argument, got 0"},
        {"1 alert 0\n", ":1: the alert button '0' is not a whole number of 1 or more"},
        {"1 alert -2\n", ":1: the alert button '-2'"},
        {"1 alert 1.5\n", ":1: the alert button '1.5'"},
        {"1 alert two\n", ":1: the alert button 'two'"},
        {"1 alert\n", ":1: alert takes 1 argument, got 0"},
        {"1 alert 1 2\n", ":1: alert takes 1 argument, got 2"},
        {"1 picker\n", ":1: picker takes 1 or 257 arguments, got 0"},
        {"1 picker pick\n", ":1: a picker line is 'picker pick N...' or 'picker cancel'"},
        {"1 picker cancel 2\n", ":1: a picker line is 'picker pick N...' or 'picker cancel'"},
        {"1 picker choose 1\n", ":1: a picker line is 'picker pick N...' or 'picker cancel'"},
        {"1 picker pick 1 0\n", ":1: the song '0' is not a whole number of 1 or more"},
        {"1 picker pick 2.5\n", ":1: the song '2.5' is not a whole number of 1 or more"},
    };
    for (const auto& c : cases)
    {
        Write(c.content);
        // Starts with one event already in the list, so a failed read that cleared the list or
        // added to it would show in the size checked below.
        std::vector<ScriptedInputEvent> events(1);
        std::string error;
        EXPECT_FALSE(ReadScriptedInput(path, events, error)) << c.content;
        // find has to answer 0, not just some position: the message must begin with the path, with
        // the line number right behind it.
        EXPECT_EQ(error.find(path + c.says), 0u) << c.content << " -> " << error;
        EXPECT_EQ(events.size(), 1u) << "nothing is taken from a bad file";
    }
    std::vector<ScriptedInputEvent> events;
    std::string error;
    EXPECT_FALSE(ReadScriptedInput(folder + "/missing.txt", events, error));
    // The whole message is compared here. No line was reached, so it has no line number between
    // the path and the reason.
    EXPECT_EQ(error, folder + "/missing.txt: the input file cannot be read");
}

// A file past the limit is refused from its size before a line is read: a gigabyte of one line
// (a sparse file, nothing on disk) would otherwise be read whole into memory. Under a memory cap far
// below it; the events read before stay as they were.
TEST_F(ScriptedInputFile, AFileLargerThanTheLimitIsRefusedBeforeItIsRead)
{
    // The first case is far larger than the memory allowed, so reading it whole would fail. The
    // second is only one byte too long and holds lines that would be accepted, so its size is the
    // only ground for refusing it.
    const struct
    {
        const char* what;
        uint64_t size;
        bool lines;
    } cases[] = {
        {"a gigabyte of one line", 1ull << 30, false},
        {"one byte past the limit, of good lines", kMaximumScriptedInputBytes + 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        if (c.lines)
        {
            const std::string line = "1 wheel 1\n";
            // The last write is cut to what is left, so the file gets exactly c.size bytes. With
            // the limit of 4194304, the size is 4194305: 419430 whole lines of 10 bytes, then the
            // first 5 bytes of one more.
            for (uint64_t written = 0; written < c.size; written += line.size())
                std::fwrite(line.data(), 1, std::min<uint64_t>(line.size(), c.size - written), f);
        }
        std::fclose(f);
        if (!c.lines)
        {
            // Lengthening the empty file this way makes it read as zero bytes up to the new size
            // without writing them, and no newline is among them.
            ASSERT_EQ(truncate(path.c_str(), (off_t)c.size), 0);
        }
        // The cap is 64 MiB, a sixteenth of the gigabyte file. The body tells its result through
        // the string it returns, empty when all went well and otherwise the reason, and that
        // string is checked once outside.
        const std::string fault = BoundedMemory::Run(64u << 20, [&]() -> std::string {
            std::vector<ScriptedInputEvent> events(1);
            // The frame marks this event, so the check below notices a list that was replaced by
            // another of the same size, not only one that grew or shrank.
            events[0].frame = 7;
            std::string error;
            if (ReadScriptedInput(path, events, error))
                return "accepted";
            if (events.size() != 1 || events[0].frame != 7)
                return "the events read before were changed";
            // The message gives the real size and the limit, both in bytes. It names no line,
            // because the refusal comes before lines are looked at.
            const std::string expected = path + ": the input file holds " + std::to_string(c.size) +
                                         " bytes, larger than its limit of 4194304 bytes";
            return error == expected ? std::string() : "refused with \"" + error + "\"";
        });
        EXPECT_EQ(fault, "");
    }
    // At the limit it is read.
    ASSERT_EQ(truncate(path.c_str(), 0), 0);
    // Limit - 10 spaces, a newline and the 10 bytes of the wheel line come to one byte more than
    // the limit. The long run of spaces counts as a blank line, so the wheel line is the only one
    // with an event.
    Write(std::string(kMaximumScriptedInputBytes - 10, ' ') + "\n1 wheel 1\n");
    // Cuts off that one byte, the last newline. The file is now exactly at the limit, and its last
    // line ends with the file instead of a newline, which has to be accepted as well.
    ASSERT_EQ(truncate(path.c_str(), (off_t)kMaximumScriptedInputBytes), 0);
    std::vector<ScriptedInputEvent> events;
    std::string error;
    EXPECT_TRUE(ReadScriptedInput(path, events, error)) << error;
}

// A lift names no place: the finger leaves where it was last put, each finger its own, as a device
// reports the end of a touch; one never put down lifts at the origin.
TEST_F(ScriptedInputFile, AFingerLiftsWhereItWasLastPut)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Starting SDL's events may leave some of its own in the queue, and the count of eight below
    // would include them.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Write("1 finger-down 3 160 240\n"
          "1 finger-down 4 32 48\n"
          "2 finger-move 3 80 120\n"
          "3 finger-up 3\n"
          "3 finger-up 4\n"
          "4 finger-up 9\n"
          "5 finger-down 3 16 24\n"
          "6 finger-up 3\n");
    std::vector<ScriptedInputEvent> events;
    std::string error;
    ASSERT_TRUE(ReadScriptedInput(path, events, error)) << error;
    // SDL's finger positions are fractions of the view, so the script's 160 240 in a view of 320
    // by 480 becomes 0.5 0.5, and 80 120 becomes 0.25 0.25.
    const PlatformView view{0.0f, 0.0f, 320.0f, 480.0f};
    ScriptedInputFeeder feeder(events, view);
    // PushDue is given the number of frames already made and pushes the lines of the frame that
    // comes next, so 0 to 5 here covers the script's frames 1 to 6.
    for (int frame = 0; frame < 6; ++frame)
        feeder.PushDue(frame);
    const std::vector<SDL_Event> got = Drain();
    ASSERT_EQ(got.size(), 8u);
    struct Expected
    {
        Uint32 type;
        SDL_FingerID finger;
        float x, y;
    };
    // Finger 3 lifts at 0.25, where its move took it, and finger 4 still at 0.1, where it went
    // down, so the places are kept by finger. When finger 3 comes down again, its second lift is
    // at the new 0.05 and not at the old 0.25.
    const Expected expected[] = {
        {SDL_FINGERDOWN, 3, 0.5f, 0.5f},     {SDL_FINGERDOWN, 4, 0.1f, 0.1f},  {SDL_FINGERMOTION, 3, 0.25f, 0.25f},
        {SDL_FINGERUP, 3, 0.25f, 0.25f},     {SDL_FINGERUP, 4, 0.1f, 0.1f},    {SDL_FINGERUP, 9, 0.0f, 0.0f},
        {SDL_FINGERDOWN, 3, 0.05f, 0.05f},   {SDL_FINGERUP, 3, 0.05f, 0.05f},
    };
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].type, expected[i].type) << "event " << i;
        EXPECT_EQ(got[i].tfinger.fingerId, expected[i].finger) << "event " << i;
        EXPECT_FLOAT_EQ(got[i].tfinger.x, expected[i].x) << "event " << i;
        EXPECT_FLOAT_EQ(got[i].tfinger.y, expected[i].y) << "event " << i;
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}


TEST_F(ScriptedInputFile, EventsArePushedIntoSDLsQueueAsTheirFramesCome)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // The exact counts below hold only if the queue starts empty.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Write("1 mouse-move 10 20\n"
          "1 mouse-down 12 24\n"
          "3 mouse-move 20 30\n"
          "3 key-down Left Ctrl\n"
          "3 key-down x\n"
          "3 text \xC3\xA9" "0123456789012345678901234567890123\n"
          "4 wheel 2\n"
          "4 finger-down 3 160 240\n"
          "4 key-up Left Ctrl\n"
          "5 finger-move 3 80 120\n"
          "6 finger-up 3\n"
          "7 finger-up 9\n");
    std::vector<ScriptedInputEvent> events;
    std::string error;
    ASSERT_TRUE(ReadScriptedInput(path, events, error)) << error;
    const PlatformView view{0.0f, 0.0f, 320.0f, 480.0f};
    ScriptedInputFeeder feeder(events, view);

    // Before the first frame: frame 1's events.
    EXPECT_EQ(feeder.PushDue(0), 2);
    std::vector<SDL_Event> got = Drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, SDL_MOUSEMOTION);
    EXPECT_EQ(got[0].motion.x, 10);
    // The pointer starts from 0, so the first move to x 10 is also a step of 10.
    EXPECT_EQ(got[0].motion.xrel, 10);
    EXPECT_EQ(got[1].type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(got[1].button.button, SDL_BUTTON_LEFT);
    EXPECT_EQ(got[1].button.y, 24);
    // A turn that makes no new frame pushes nothing again; frame 2 has nothing.
    EXPECT_EQ(feeder.PushDue(0), 0);
    EXPECT_EQ(feeder.PushDue(1), 0);
    // Frame 3: the move drags with the held button, the key carries the held control.
    EXPECT_EQ(feeder.PushDue(2), 4);
    got = Drain();
    // PushDue counts lines of the script, not SDL events: four lines are due, but the text line
    // needs two events, which makes five in the queue.
    ASSERT_EQ(got.size(), 5u) << "the long text goes as two events";
    // The step is taken from the last mouse line of any kind. The button went down at x 12, so
    // moving to 20 is a step of 8, not the 10 it would be from the first move.
    EXPECT_EQ(got[0].motion.xrel, 8);
    EXPECT_EQ(got[0].motion.state, SDL_BUTTON_LMASK);
    EXPECT_EQ(got[1].type, SDL_KEYDOWN);
    EXPECT_EQ(got[1].key.keysym.sym, SDLK_LCTRL);
    EXPECT_EQ(got[2].key.keysym.sym, SDLK_x);
    // Left Ctrl went down one line earlier in the same frame and has not come up, so x carries it,
    // as it would on a real keyboard.
    EXPECT_EQ(got[2].key.keysym.mod, KMOD_LCTRL);
    EXPECT_EQ(got[3].type, SDL_TEXTINPUT);
    EXPECT_EQ(got[4].type, SDL_TEXTINPUT);
    // The literal is in two parts so that the hex escape ends after A9: digits written directly
    // behind it would be read as part of the escape.
    EXPECT_EQ(std::string(got[3].text.text) + got[4].text.text, "\xC3\xA9" "0123456789012345678901234567890123");
    // An SDL text event holds 32 bytes with its closing zero. The text is 36 bytes long, so the
    // first event takes 31 of them, the 2-byte character and 29 digits, and the second event the 5
    // left over.
    EXPECT_EQ(std::string(got[3].text.text).size(), 31u) << "the 2-byte character fits whole";
    // Events pushed into the queue don't change SDL's own modifier state, so the feeder has to set
    // it too for code that asks SDL instead of reading the event.
    EXPECT_EQ(SDL_GetModState() & KMOD_LCTRL, KMOD_LCTRL);
    // Frame 4.
    EXPECT_EQ(feeder.PushDue(3), 3);
    got = Drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, SDL_MOUSEWHEEL);
    EXPECT_EQ(got[0].wheel.y, 2);
    // The event carries the turn twice, as a whole number and as a float. The float is what can
    // hold a part turn such as the -1.5 of the first test.
    EXPECT_FLOAT_EQ(got[0].wheel.preciseY, 2.0f);
    EXPECT_EQ(got[1].type, SDL_FINGERDOWN);
    EXPECT_FLOAT_EQ(got[1].tfinger.x, 0.5f);
    EXPECT_FLOAT_EQ(got[1].tfinger.y, 0.5f);
    EXPECT_EQ(got[2].type, SDL_KEYUP);
    // The control key is let go before its own event is filled in, so the key-up no longer lists
    // it as held.
    EXPECT_EQ(got[2].key.keysym.mod, KMOD_NONE);
    // Frames 5 to 7: a lift is where its finger last was; a finger never down lifts at the origin.
    EXPECT_EQ(feeder.PushDue(4), 1);
    // Each of these frames has one line, and the queue is left alone in between, so the three
    // events are drained together in frame order.
    EXPECT_EQ(feeder.PushDue(5), 1);
    EXPECT_EQ(feeder.PushDue(6), 1);
    got = Drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].type, SDL_FINGERUP);
    EXPECT_FLOAT_EQ(got[1].tfinger.x, 0.25f);
    EXPECT_FLOAT_EQ(got[1].tfinger.y, 0.25f);
    EXPECT_EQ(got[2].type, SDL_FINGERUP);
    EXPECT_FLOAT_EQ(got[2].tfinger.x, 0.0f);
    // True once the last line has been pushed. It doesn't depend on SDL having handled the events.
    EXPECT_TRUE(feeder.Finished());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// An alert line answers the alert open when its frame comes, as a user's tap on it; one that finds
// no alert, or an alert without that button, answers nothing and says so.
TEST_F(ScriptedInputFile, AlertLinesAnswerTheOpenAlertWhenTheirFrameComes)
{
    Write("2 alert 2\n"
          "3 alert 1\n"
          "4 alert 3\n");
    std::vector<ScriptedInputEvent> events;
    std::string error;
    ASSERT_TRUE(ReadScriptedInput(path, events, error)) << error;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, kScriptedAlert);
    EXPECT_EQ(events[0].alertButton, 2);
    const PlatformView view{0.0f, 0.0f, 320.0f, 480.0f};
    ScriptedInputFeeder feeder(events, view);
    // The feeder is not handed a presenter: the alert lines reach this shared one by themselves,
    // so an alert shown through it is the one they answer.
    ScriptedAlertPresenter& presenter = GetScriptedAlertPresenter();
    std::vector<int> answers;
    // Buttons are counted from 1 in the order listed, so "alert 2" presses "Leave", and the
    // callback is given that same 2.
    presenter.Present(AlertContent{"Quit?", "", {"Stay", "Leave"}}, [&answers](int button) { answers.push_back(button); });
    EXPECT_EQ(feeder.PushDue(0), 0);
    EXPECT_TRUE(answers.empty()) << "not before its frame";
    CoreTesting::LogCapture log;
    EXPECT_EQ(feeder.PushDue(1), 1);
    EXPECT_EQ(answers, std::vector<int>{2});
    // The answer in frame 2 closed the alert, so this line finds none. It still counts as one line
    // handled: the return value doesn't tell whether anything was answered.
    EXPECT_EQ(feeder.PushDue(2), 1);
    EXPECT_EQ(log.Count("Scripted input, frame 3: alert 1: no alert is open"), 1);
    presenter.Present(AlertContent{"One button", "", {"OK"}}, [&answers](int button) { answers.push_back(button); });
    EXPECT_EQ(feeder.PushDue(3), 1);
    EXPECT_EQ(log.Count("Scripted input, frame 4: alert 3: the open alert \"One button\" has 1 button"), 1);
    // Still the one answer from before: the refused button 3 didn't reach the callback.
    EXPECT_EQ(answers, std::vector<int>{2});
    EXPECT_TRUE(presenter.HasAlert()) << "a refused answer leaves the alert open";
    // The presenter is shared and the callback refers to the local answers, so the alert must not
    // stay open past the end of this test.
    presenter.Dismiss();
}

// A picker line answers the open media picker. The picker stops the frames, so while it is open the
// next picker line answers it whatever its frame, ahead of the lines before it; a line that finds
// no picker, or names a song the picker does not offer, answers nothing and says so.
TEST_F(ScriptedInputFile, PickerLinesAnswerTheOpenPickerEvenAheadOfTheirFrame)
{
    Write("2 picker pick 3 1\n"
          "4 mouse-move 1 1\n"
          "9 picker cancel\n"
          "10 picker pick 5\n");
    std::vector<ScriptedInputEvent> events;
    std::string error;
    ASSERT_TRUE(ReadScriptedInput(path, events, error)) << error;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, kScriptedPicker);
    // The songs keep the order of the line, 3 before 1, and are not sorted.
    EXPECT_EQ(events[0].pickedSongs, (std::vector<int>{3, 1}));
    EXPECT_FALSE(events[0].pickerCancel);
    EXPECT_TRUE(events[2].pickerCancel);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    const PlatformView view{0.0f, 0.0f, 320.0f, 480.0f};
    ScriptedInputFeeder feeder(events, view);
    ScriptedMediaPicker& picker = GetScriptedMediaPicker();
    // One for each picker line in the script. The picker needs to know how many answers can still
    // come, because it acts differently when a refused one was the last.
    picker.ExpectAnswers(3);
    std::vector<std::string> answers;
    // Turns each answer into one string, such as "pick 1 2 3" or "cancel", so that the whole run
    // of answers can be compared at once.
    const auto record = [&answers](const MediaPickerAnswer& answer) {
        std::string text = answer.cancelled ? "cancel" : "pick";
        for (int song : answer.picked)
            text += " " + std::to_string(song);
        answers.push_back(text);
    };
    CoreTesting::LogCapture log;
    // Frame 2's line comes with no picker open. It is used up all the same and is not kept for the
    // picker opened next.
    EXPECT_EQ(feeder.PushDue(1), 1);
    EXPECT_EQ(log.Count("Scripted input, frame 2: no media picker is open"), 1);
    picker.Present({"A", "B", "C"}, record);
    EXPECT_EQ(feeder.PushDue(2), 1) << "the cancel of frame 9 comes ahead of the mouse line while the picker is open";
    EXPECT_EQ(answers, std::vector<std::string>{"cancel"});
    picker.Present({"A", "B", "C"}, record);
    // The frame number stands still, as it does while a picker is open, yet frame 10's line is
    // taken. It asks for song 5 of 3, and with no picker line behind it the picker falls back to
    // picking all the songs.
    EXPECT_EQ(feeder.PushDue(2), 1);
    EXPECT_EQ(log.Count("Scripted input, frame 10: the media picker offers 3 songs, not song 5; no answer is left to come, "
                        "so every song is picked"),
              1);
    EXPECT_EQ(answers, (std::vector<std::string>{"cancel", "pick 1 2 3"})) << "the engine is never left waiting";
    EXPECT_FALSE(picker.IsOpen());
    // Frames 9 and 10 were taken early, which leaves this line of frame 4 as the last one. It was
    // held back until its own frame, and afterwards the script is finished.
    EXPECT_EQ(feeder.PushDue(3), 1) << "the mouse line, at its frame";
    EXPECT_TRUE(feeder.Finished());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(ScriptedInputFile, TheControllerLinesDriveAVirtualControllerAndATurnIsPosted)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Write("1 controller-button back down\n"
          "1 controller-axis leftx -1\n"
          "2 controller-button back up\n"
          "2 controller-axis lefty 0.5\n"
          "2 controller-button dpright down\n"
          "3 orientation 1\n");
    std::vector<ScriptedInputEvent> events;
    std::string error;
    ASSERT_TRUE(ReadScriptedInput(path, events, error)) << error;
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, kScriptedControllerButton);
    EXPECT_EQ(events[0].control, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(events[0].down);
    EXPECT_EQ(events[1].kind, kScriptedControllerAxis);
    // An axis line keeps its value in x, the field that holds a position for mouse and finger
    // lines.
    EXPECT_EQ(events[1].x, -1.0);
    EXPECT_EQ(events[5].kind, kScriptedOrientation);
    EXPECT_EQ(events[5].orientation, 1);
    const PlatformView view{0.0f, 0.0f, 320.0f, 480.0f};
    ScriptedInputFeeder feeder(events, view);
    EXPECT_EQ(feeder.PushDue(0), 2);
    // The script's controller is the one SDL lists as a game controller.
    SDL_GameController* controller = nullptr;
    // Device numbers are not fixed, and SDL may list joysticks it has no controller mapping for,
    // so the first one it knows as a game controller is opened.
    for (int device = 0; device < SDL_NumJoysticks() && !controller; ++device)
        if (SDL_IsGameController(device))
            controller = SDL_GameControllerOpen(device);
    ASSERT_NE(controller, nullptr) << SDL_GetError();
    // The getters answer the state of the last update, so without this call the button and the
    // axis would still read as untouched.
    SDL_GameControllerUpdate();
    EXPECT_EQ(SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_BACK), 1);
    // The script's range of -1 to 1 is spread over SDL's signed 16-bit axis: -1 is its lowest
    // value, -32768, and the 0.5 further down becomes 16384.
    EXPECT_EQ(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX), -32768);
    EXPECT_EQ(feeder.PushDue(1), 3);
    SDL_GameControllerUpdate();
    EXPECT_EQ(SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_BACK), 0);
    EXPECT_EQ(SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 1);
    EXPECT_EQ(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY), 16384);
    SDL_GameControllerClose(controller);

    // Static so that the callback below can count in it without capturing anything. The first
    // feeder was never taken to frame 3, so its orientation line has not posted a turn.
    static int posted = 0;
    posted = 0;
    GetDefaultNotificationCenter().AddObserver(kDeviceOrientationDidChangeNotification, nullptr,
                                               [](const Notification&) { ++posted; });
    const int before = GetDeviceOrientation();
    // The turn has to differ from the present orientation to be a change at all: from 1 it goes to
    // 3, and from anything else to 1.
    const int turn = before == 1 ? 3 : 1;
    Write("1 orientation " + std::to_string(turn) + "\n");
    // Reads into the list that still holds the six events of before. A good read replaces them, so
    // the new feeder has the one orientation line and its PushDue answers 1.
    ASSERT_TRUE(ReadScriptedInput(path, events, error)) << error;
    ScriptedInputFeeder turner(events, view);
    EXPECT_EQ(turner.PushDue(0), 1);
    EXPECT_EQ(GetDeviceOrientation(), turn) << "the sensors report the turn";
    EXPECT_EQ(posted, 1) << "posted once";
}

// Acceleration lines go to the motion source and on to the engine's last acceleration in their
// frame, pushing nothing into SDL's queue; a feeder without a source drops them.
TEST_F(ScriptedInputFile, AccelerationLinesReachTheEnginesAccelerationInTheirFrame)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Write("1 acceleration 0.6 -0.2 -0.9\n"
          "1 mouse-move 5 5\n"
          "3 acceleration -1.5 0 0.25\n");
    std::vector<ScriptedInputEvent> events;
    std::string error;
    ASSERT_TRUE(ReadScriptedInput(path, events, error)) << error;
    const PlatformView view{0.0f, 0.0f, 320.0f, 480.0f};
    FakeMotionSource motion;
    // Takes away the orientation source and the last acceleration that earlier code may have set,
    // so that the values read below come from this script alone.
    SetContentOrientationSource(nullptr);
    ClearAccelerometerState();
    ScriptedInputFeeder feeder(events, view, &motion);
    float a[3];
    // Both lines of frame 1 count as handled, though only the mouse move ends up in SDL's queue.
    EXPECT_EQ(feeder.PushDue(0), 2);
    EXPECT_EQ(Drain().size(), 1u) << "the mouse alone goes through SDL";
    GetAcceleration(a);
    EXPECT_FLOAT_EQ(a[0], 0.6f);
    EXPECT_FLOAT_EQ(a[1], -0.2f);
    EXPECT_FLOAT_EQ(a[2], -0.9f);
    EXPECT_EQ(feeder.PushDue(1), 0);
    GetAcceleration(a);
    EXPECT_FLOAT_EQ(a[0], 0.6f) << "it holds until the next line";
    EXPECT_EQ(feeder.PushDue(2), 1);
    GetAcceleration(a);
    EXPECT_FLOAT_EQ(a[0], -1.5f);
    EXPECT_FLOAT_EQ(a[2], 0.25f);
    float x = 0, y = 0, z = 0;
    double timestamp = 0;
    // Reads the source directly, next to the engine's stored value above, to show that one script
    // line feeds both.
    ASSERT_TRUE(motion.ReadAccelerometer(x, y, z, timestamp));
    EXPECT_FLOAT_EQ(x, -1.5f) << "a running motion queue reads the same sample";

    ClearAccelerometerState();
    ScriptedInputFeeder unwired(events, view);
    // A new feeder starts at the top of the script, and its first call is already for frame 3. The
    // lines of earlier frames are not skipped but handled along with it, so all three count,
    // including the two accelerations that are dropped.
    EXPECT_EQ(unwired.PushDue(2), 3);
    GetAcceleration(a);
    EXPECT_FLOAT_EQ(a[0], 0.0f) << "without a source the lines change nothing";
    // The mouse move was pushed again by the second feeder and is taken out here, so that it isn't
    // left for a later test.
    Drain();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
