// Alerts in the application: a scene whose driver script (Assets/PlatformBridges/Tests/EndToEnd/
// AlertDriver.cs) shows alerts through the device utility binding. Headless, the --input script's
// alert lines answer them: the two-button alert's second callback runs in the frame of its answer,
// the plain alert shown while it was open waits and opens after it, lines that fit no open alert
// answer nothing and say why, and an alert nobody answers is logged with its title and buttons.
// In a window under Xvfb the alerts are message boxes: the first is found on the X screen in the
// box's own colours and answered with key presses sent from outside, as a user would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Alerts/SDLMessageBoxPresenter.h"
#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
// The driver's frames (Time.frameCount): the first alert and the plain one behind it, the
// one-button alert (the one nobody answers comes at 16).
constexpr int kFirstShown = 5;
constexpr int kThirdShown = 12;
constexpr int kFrames = 24;

const char kScene[] = R"({
  "scripts": [{"class": "AlertDriver", "assembly": "Assembly-CSharp.dll"}],
  "objects": [
    {"name": "Main Camera", "position": [0, 0, -5],
     "camera": {"fieldOfView": 60, "near": 0.3, "far": 100, "clearColor": [0.2, 0.5, 0.3, 1]}},
    {"name": "Driver", "script": "AlertDriver"}
  ]
})";

// Presented frame n is the pass whose Time.frameCount is n + 1 (the launch's pass is not
// presented); an --input line of frame n is applied before that pass's input.
int FrameCountOfLine(int line)
{
    return line + 1;
}

std::string AppCommand(const fs::path& folder, const std::string& options)
{
    return "env CORVA_BUNDLE_DIR=" + Quoted(folder / "Bundle") + " CORVA_DOCUMENTS_DIR=" + Quoted(folder / "Documents") +
           " CORVA_LIBRARY_DIR=" + Quoted(folder / "Library") + " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") + " " +
           CORVA_APP_BINARY + " --frames " + std::to_string(kFrames) + " --frame-time 0.0333333 --log " +
           Quoted(folder / "app.log") + " " + options;
}

CommandRun Assemble(const fs::path& folder)
{
    const fs::path source = folder / "Source";
    WriteFile(source / "Configuration.json",
              R"({"device": {"systemVersion": "8.1", "screenWidth": 320, "screenHeight": 240, "screenScale": 1, "nativeScale": 1}})");
    WriteFile(source / "Scenes/Main.scene", kScene);
    return RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(folder / "Bundle") + " " +
                      Quoted(CORVA_ENGINE_DLL) + " " + Quoted(CORVA_FIRSTPASS_DLL) + " " + Quoted(CORVA_ALERT_DRIVER_DLL));
}

// Where each text first appears in the log (npos when it does not), so that order can be checked.
size_t At(const std::string& log, const std::string& text)
{
    return log.find(text);
}

int Count(const std::string& log, const std::string& text)
{
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

std::string Answered(const std::string& button, int frameCount)
{
    return "alerts: " + button + " at frame " + std::to_string(frameCount);
}

bool HaveCommand(const char* name)
{
    return RunCommand(std::string("command -v ") + name).status == 0;
}

// Single quotes for sh -c.
std::string ShellQuoted(const std::string& script)
{
    std::string quoted = "'";
    for (char c : script)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
} // namespace

TEST(AlertRun, ScriptedAnswersRunTheCallbacksInTheirFramesAndAlertsWaitTheirTurn)
{
    const fs::path folder = Scratch("AlertEndToEnd");
    const CommandRun assembled = Assemble(folder);
    ASSERT_EQ(assembled.status, 0) << assembled.out;
    // Answers by presented frame: one before any alert; the first alert's second button; a button
    // the plain alert lacks; the plain alert; the one-button alert.
    const int noneOpen = 2, second = 8, missing = 9, plain = 10, third = 14;
    WriteFile(folder / "input.txt", "# alerts answered by hand\n" + std::to_string(noneOpen) + " alert 1\n" +
                                        std::to_string(second) + " alert 2\n" + std::to_string(missing) + " alert 5\n" +
                                        std::to_string(plain) + " alert 1\n" + std::to_string(third) + " alert 1\n");
    const CommandRun run = RunCommand(AppCommand(folder, "--headless --input " + Quoted(folder / "input.txt")));
    const std::string log = ReadText(folder / "app.log");
    ASSERT_EQ(run.status, 0) << run.out << log;

    const size_t shown = At(log, "alerts: showing the first at frame " + std::to_string(kFirstShown));
    const size_t opened = At(log, "Alert open, not answered: \"Leave the game?\" \"The page opens in the browser.\" "
                                  "buttons 1 \"Stay\", 2 \"Leave\"");
    const size_t waits = At(log, "Alert \"Notice\" waits until the open alert is answered");
    const size_t leave = At(log, Answered("Leave", FrameCountOfLine(second)));
    const size_t noticeOpens = At(log, "Alert open, not answered: \"Notice\" \"Shown while the first is open.\" buttons 1 \"OK\"");
    const size_t thirdShown = At(log, "alerts: showing the third at frame " + std::to_string(kThirdShown));
    const size_t fine = At(log, Answered("Fine", FrameCountOfLine(third)));
    const size_t last = At(log, "Alert open, not answered: \"Nobody answers\" \"This one stays open.\" buttons 1 \"No\", 2 \"Yes\"");
    for (size_t at : {shown, opened, waits, leave, noticeOpens, thirdShown, fine, last})
        ASSERT_NE(at, std::string::npos) << log;
    EXPECT_LT(shown, opened);
    EXPECT_LT(opened, waits);
    EXPECT_LT(waits, leave) << "the plain alert waits while the first is open";
    EXPECT_LT(waits, noticeOpens) << "it opens once the first is answered";
    EXPECT_LT(leave, thirdShown);
    EXPECT_LT(noticeOpens, thirdShown);
    EXPECT_LT(thirdShown, fine);
    EXPECT_LT(fine, last);
    EXPECT_EQ(Count(log, "alerts: Stay"), 0) << "only the tapped button's callback runs";
    EXPECT_EQ(Count(log, "alerts: Leave"), 1);
    EXPECT_EQ(Count(log, "alerts: Fine"), 1);
    EXPECT_EQ(Count(log, "Alert open, not answered: \"Notice\""), 1) << "each alert opens once";
    EXPECT_EQ(Count(log, "Alert open, not answered: \"Nobody answers\""), 1);
    // The lines that fit no open alert are refused, on the terminal too.
    for (const std::string& refused :
         {"Scripted input, frame " + std::to_string(noneOpen) + ": alert 1: no alert is open",
          "Scripted input, frame " + std::to_string(missing) + ": alert 5: the open alert \"Notice\" has 1 button"})
    {
        EXPECT_EQ(Count(log, refused), 1) << refused << "\n" << log;
        EXPECT_NE(run.out.find(refused), std::string::npos) << run.out;
    }
}

TEST(AlertRun, ABadAlertLineStopsTheRunBeforeItStarts)
{
    const fs::path folder = Scratch("AlertEndToEndBadInput");
    WriteFile(folder / "input.txt", "3 alert 1\n4 alert first\n");
    const CommandRun run = RunCommand(std::string("env CORVA_BUNDLE_DIR=") + Quoted(folder) + " " + CORVA_APP_BINARY +
                                      " --headless --frames 5 --input " + Quoted(folder / "input.txt"));
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find((folder / "input.txt").string() + ":2: the alert button 'first' is not a whole number of 1 or more"),
              std::string::npos)
        << run.out;
}

// Worked by hand in a window: each alert is a message box of its own on the X screen, found there
// by its title. The first is pictured from the screen and answered with Return (its last button,
// "Leave"), the plain one behind it with Escape (its cancel button), the one-button alert with
// Return and the last with Escape; then the run ends its frames.
TEST(AlertRun, InAWindowEachAlertIsAMessageBoxOnTheScreenAnsweredByKeys)
{
    ASSERT_TRUE(HaveCommand("xvfb-run")) << "xvfb-run (package xvfb) is needed";
    ASSERT_TRUE(HaveCommand("xwd")) << "xwd (package x11-apps) is needed";
    ASSERT_TRUE(HaveCommand("xdotool")) << "xdotool (package xdotool) is needed";
    ASSERT_TRUE(HaveCommand("xwininfo")) << "xwininfo (package x11-utils) is needed";
    const fs::path folder = Scratch("AlertEndToEndWindow");
    const CommandRun assembled = Assemble(folder);
    ASSERT_EQ(assembled.status, 0) << assembled.out;
    // Each box is waited for by its title in the X server's window tree (at most 60 s), focused and
    // answered; the screen is pictured while the first is up. (xdotool's own search does not match
    // the boxes' UTF-8 titles.)
    const auto answer = [](const std::string& title, const std::string& key, const std::string& before) {
        return "w=; i=0; while [ -z \"$w\" ] && [ $i -lt 600 ]; do w=$(xwininfo -root -tree | grep -F '\"" + title +
               "\":' | awk '{print $1}' | head -n 1); i=$((i + 1)); [ -n \"$w\" ] || sleep 0.1; done; [ -n \"$w\" ] || "
               "{ echo \"no box '" + title + "'\"; kill $pid; exit 3; }; "
               // Keys reach a box once it is on the screen and reading its events.
               "while ! xwininfo -id $w | grep -q IsViewable; do sleep 0.05; done; sleep 0.3; " +
               before + "xdotool windowfocus --sync $w key " + key + "; ";
    };
    const std::string script =
        "SDL_VIDEODRIVER=x11 " + AppCommand(folder, "") + " > " + Quoted(folder / "app.txt") + " 2>&1 & pid=$!; " +
        answer("Leave the game?", "Return", "sleep 0.5; xwd -silent -root > " + Quoted(folder / "screen.xwd") + "; ") +
        answer("Notice", "Escape", "") + answer("Saved", "Return", "") + answer("Nobody answers", "Escape", "") +
        "wait $pid";
    const CommandRun run = RunCommand("timeout 240 xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 1024x768x24' sh -c " +
                                      ShellQuoted(script));
    const std::string log = ReadText(folder / "app.log");
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.txt") << log;

    // The answers reach the callbacks: Return is the last button, Escape the first.
    EXPECT_EQ(Count(log, "alerts: Leave at frame"), 1) << log;
    EXPECT_EQ(Count(log, "alerts: Stay"), 0) << log;
    EXPECT_EQ(Count(log, "alerts: Fine at frame"), 1) << log;
    EXPECT_LT(At(log, "alerts: Leave at frame"), At(log, "alerts: showing the third")) << log;

    // The screen shows the box over the game's window: a large area of the box's background, its
    // buttons' colours and the text drawn in its text colour; the game's clear colour beside it.
    const Picture screen = ReadXwd(folder / "screen.xwd");
    ASSERT_GT(screen.width, 0) << "no picture of the screen";
    // Within one step of each channel: the clear colour's 127.5 may round either way.
    const auto pixelsOf = [&screen](const unsigned char* rgb) {
        int count = 0;
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x)
            {
                const unsigned char* p = screen.At(x, y);
                if (std::abs(p[0] - rgb[0]) <= 1 && std::abs(p[1] - rgb[1]) <= 1 && std::abs(p[2] - rgb[2]) <= 1)
                    ++count;
            }
        return count;
    };
    const unsigned char clear[3] = {51, 128, 77};
    const int background = pixelsOf(SDLMessageBoxPresenter::kBackground);
    const int buttons = pixelsOf(SDLMessageBoxPresenter::kButtonBackground);
    const int text = pixelsOf(SDLMessageBoxPresenter::kText);
    const int game = pixelsOf(clear);
    // The box is at least 200 x 80 points with two buttons of a line's height; the window is the
    // device's 320 x 240 screen, whole beside the box.
    EXPECT_GT(background, 10000) << "the box's background";
    EXPECT_GT(buttons, 2000) << "its two buttons";
    EXPECT_GT(text, 200) << "its text";
    EXPECT_EQ(game, 320 * 240) << "the game's window beside it";
}
