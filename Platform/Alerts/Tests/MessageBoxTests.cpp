// SDL's message box as the window's alerts: on X11 under a virtual X server (the Xvfb entry) a box
// shows the alert and the key a user presses answers it, Return the last button and Escape the
// first, texts of any length and bytes included; where no box can be shown (the offscreen driver
// of the plain entry) the alert stays open, reported once.
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "Platform/Alerts/SDLMessageBoxPresenter.h"

namespace
{
bool OnX11()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") && driver && std::string(driver) == "x11";
}

// From a process of its own, as a user would: waits for the box whose title starts with
// titleStart, then presses key on it. The box's turn waits meanwhile.
void PressOnTheBoxLater(const std::string& titleStart, const std::string& key)
{
    const std::string script =
        "w=; i=0; while [ -z \"$w\" ] && [ $i -lt 300 ]; do w=$(xwininfo -root -tree | grep -F '\"" + titleStart +
        "' | awk '{print $1}' | head -n 1); i=$((i + 1)); [ -n \"$w\" ] || sleep 0.1; done; "
        "while ! xwininfo -id $w | grep -q IsViewable; do sleep 0.05; done; sleep 0.3; "
        "xdotool windowfocus --sync $w key " + key;
    std::string quoted;
    for (char c : script)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    ASSERT_EQ(std::system(("timeout 60 sh -c '" + quoted + "' > /dev/null 2>&1 &").c_str()), 0);
}

TEST(SDLMessageBox, OnX11TheUsersKeyAnswersTheBoxEvenForHostileTexts)
{
    if (!OnX11())
        GTEST_SKIP() << "the Xvfb entry runs this";
    ASSERT_EQ(std::system("command -v xdotool > /dev/null && command -v xwininfo > /dev/null"), 0)
        << "xdotool and xwininfo (packages xdotool, x11-utils) are needed";
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    struct Case
    {
        const char* why;
        AlertContent alert;
        const char* titleStart;
        const char* key;
        int answer;
    };
    const std::string huge(200000, 'x');
    const std::string oneLine = "line\n";
    std::string manyLines;
    for (int i = 0; i < 5000; ++i)
        manyLines += oneLine;
    const Case cases[] = {
        {"a huge title, message and button", {"Huge " + huge, huge, {huge}}, "Huge", "Return", 1},
        {"Escape picks the first, the cancel button", {"Rate it?", "", {"No thanks", "Later", "Rate"}}, "Rate it?", "Escape", 1},
        {"Return picks the last button", {"Quit the game?", "Your score is kept.", {"Stay", "Quit"}}, "Quit the game?", "Return", 2},
        {"bytes that are not UTF-8 and many lines",
         {"Bytes \xFF\xC3(", manyLines + "\xF0\x9F\x8E\xAE \xE2\x80", {"\xC0\xAF", "caf\xC3\xA9 %s %n"}},
         "Bytes ",
         "Return",
         2},
    };
    SDLMessageBoxPresenter presenter;
    for (const Case& c : cases)
    {
        std::vector<int> answers;
        presenter.Present(c.alert, [&answers](int button) { answers.push_back(button); });
        PressOnTheBoxLater(c.titleStart, c.key);
        std::string error;
        EXPECT_TRUE(presenter.ShowPresented(error)) << c.why << ": " << error;
        EXPECT_EQ(answers, std::vector<int>{c.answer}) << c.why;
        EXPECT_FALSE(presenter.HasAlert()) << c.why;
    }
    std::string error;
    EXPECT_FALSE(presenter.ShowPresented(error)) << "nothing waits to be shown";
    EXPECT_EQ(error, "");
    SDL_Quit();
}

TEST(SDLMessageBox, WhereNoBoxCanBeShownTheAlertStaysOpenAndIsReportedOnce)
{
    if (OnX11())
        GTEST_SKIP() << "the plain entry runs this";
    // Never a box that nobody answers: no X server to find.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    SDLMessageBoxPresenter presenter;
    std::vector<int> answers;
    presenter.Present(AlertContent{"Unseen", "", {"OK"}}, [&answers](int button) { answers.push_back(button); });
    std::string error;
    EXPECT_FALSE(presenter.ShowPresented(error));
    EXPECT_EQ(error.find("the alert \"Unseen\" cannot be shown: "), 0u) << error;
    EXPECT_TRUE(presenter.HasAlert()) << "it stays open";
    EXPECT_TRUE(answers.empty());
    error.clear();
    EXPECT_FALSE(presenter.ShowPresented(error)) << "not tried again every turn";
    EXPECT_EQ(error, "");
    // A new alert is tried again; one without buttons is refused.
    presenter.Present(AlertContent{"No buttons", "", {}}, [&answers](int button) { answers.push_back(button); });
    EXPECT_FALSE(presenter.ShowPresented(error));
    EXPECT_EQ(error, "the alert \"No buttons\" has no buttons");
    EXPECT_TRUE(answers.empty());
}
} // namespace
