// The scripted presenter as the --input lines reach it, and alert texts laid out for the window's
// message box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Alerts/AlertPresenter.h"
#include "Platform/Alerts/MessageBoxText.h"

namespace
{
TEST(ScriptedAlertPresenter, AnswersTheAlertOnShowOnceAndRefusesWhatItCannotAnswer)
{
    ScriptedAlertPresenter presenter;
    std::string error;
    // The check for an open alert comes before the one for the button's range, so even button 1
    // gets this message.
    EXPECT_FALSE(presenter.Answer(1, error));
    EXPECT_EQ(error, "alert 1: no alert is open");

    std::vector<int> answers;
    presenter.Present(AlertContent{"Quit?", "", {"Stay", "Leave"}}, [&answers](int button) { answers.push_back(button); });
    ASSERT_NE(presenter.GetAlert(), nullptr);
    EXPECT_EQ(presenter.GetAlert()->title, "Quit?");
    // One below the first button, one above the last and a negative number; each must leave the
    // alert open for the valid answer that follows.
    for (int wrong : {0, 3, -1})
    {
        EXPECT_FALSE(presenter.Answer(wrong, error)) << wrong;
        EXPECT_EQ(error, "alert " + std::to_string(wrong) + ": the open alert \"Quit?\" has 2 buttons");
    }
    EXPECT_TRUE(answers.empty()) << "a refused line answers nothing";
    EXPECT_TRUE(presenter.Answer(2, error));
    EXPECT_EQ(answers, std::vector<int>{2});
    EXPECT_FALSE(presenter.HasAlert());
    // The first answer cleared the callback, so this call is refused as if nothing had been
    // presented, and the list below stays at one entry.
    EXPECT_FALSE(presenter.Answer(2, error)) << "each alert is answered once";
    EXPECT_EQ(answers, std::vector<int>{2});
}

TEST(ScriptedAlertPresenter, AnAnswerThatPresentsTheNextAlertLeavesThatOneOnShow)
{
    ScriptedAlertPresenter presenter;
    std::vector<std::string> answered;
    // The callback calls Present on the presenter that is still inside Answer. It captures by
    // reference, so presenter and answered must outlive both alerts.
    presenter.Present(AlertContent{"First", "", {"OK"}}, [&](int button) {
        answered.push_back("First " + std::to_string(button));
        presenter.Present(AlertContent{"Second", "", {"No", "Yes"}},
                          [&](int next) { answered.push_back("Second " + std::to_string(next)); });
    });
    std::string error;
    // By the time this returns, the second alert has replaced the first; it must survive the
    // clearing that Answer does for the first.
    ASSERT_TRUE(presenter.Answer(1, error));
    ASSERT_NE(presenter.GetAlert(), nullptr) << "the answer's own alert is not taken away";
    EXPECT_EQ(presenter.GetAlert()->title, "Second");
    ASSERT_TRUE(presenter.Answer(2, error));
    EXPECT_EQ(answered, (std::vector<std::string>{"First 1", "Second 2"}));

    presenter.Present(AlertContent{"Gone", "", {"OK"}}, [&](int) { answered.push_back("Gone"); });
    // Dismiss drops the callback without running it, so "Gone" is never recorded and the count
    // below stays at the two earlier answers.
    presenter.Dismiss();
    EXPECT_FALSE(presenter.Answer(1, error));
    EXPECT_EQ(answered.size(), 2u);
}

TEST(AlertPresenter, TheScriptedPresenterIsInUseUnlessAnotherIsInstalled)
{
    // Keeps the titles only and drops the callback, which is enough to see which presenter a call
    // reached.
    struct Recording : AlertPresenter
    {
        void Present(const AlertContent& alert, std::function<void(int)>) override { titles.push_back(alert.title); }
        void Dismiss() override {}
        std::vector<std::string> titles;
    } recording;
    // Compares addresses, as the fallback must be the very same object. This relies on no earlier
    // test in the process having left a presenter installed.
    EXPECT_EQ(&GetAlertPresenter(), &GetScriptedAlertPresenter());
    SetAlertPresenter(&recording);
    GetAlertPresenter().Present(AlertContent{"Shown", "", {"OK"}}, [](int) {});
    // Must come before the test ends: recording is a local object and the installed pointer does
    // not own it, so it would be left dangling for later tests.
    SetAlertPresenter(nullptr);
    EXPECT_EQ(recording.titles, std::vector<std::string>{"Shown"});
    EXPECT_EQ(&GetAlertPresenter(), &GetScriptedAlertPresenter());
}

TEST(MessageBoxText, LaysTextsOutInLinesOfWholeCharacters)
{
    struct Case
    {
        const char* why;
        std::string text;
        size_t columns;
        size_t maxLines;
        std::string shaped;
    };
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string replacement = "\xEF\xBF\xBD";
    // The expected texts keep the space at which a line broke, at the end of the upper line. "C0
    // AF" gives two replacements since neither byte can start a sequence, and the lone C3 at the
    // end gives one because its second byte is absent.
    const Case cases[] = {
        {"short text as given", "Rate this game?", 20, 5, "Rate this game?"},
        {"the text's own breaks kept", "one\ntwo", 20, 5, "one\ntwo"},
        {"a wide line breaks after its last space", "aaa bbb ccc", 8, 5, "aaa bbb \nccc"},
        {"a word wider than the line breaks at the width", "abcdefghij", 4, 5, "abcd\nefgh\nij"},
        {"characters, not bytes, are counted", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, 5, "\xC3\xA9\xC3\xA9\n\xC3\xA9"},
        {"bytes that are not UTF-8 are replaced", "a\xFF" "b\xC3", 10, 5, "a" + replacement + "b" + replacement},
        {"an overlong form is replaced", "\xC0\xAF", 10, 5, replacement + replacement},
        {"past the last line the rest is left out", "1\n2\n3\n4", 10, 3, "1\n2\n" + ellipsis},
        {"empty stays empty", "", 10, 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShapeForMessageBox(c.text, c.columns, c.maxLines), c.shaped) << c.why;
}

TEST(MessageBoxText, AVeryLongTextBecomesABoundedBox)
{
    // Without spaces, lines break at the width: 200000 characters at 72 columns make 2778 lines,
    // of which 23 are kept and the ellipsis becomes the 24th.
    const std::string text(200000, 'x');
    const std::string shaped = ShapeForMessageBox(text, 72, 24);
    // The run counts bytes, which equals characters for the x lines; the ellipsis line counts as 3
    // and so cannot affect the widest. Starting lines at 1 accounts for the last line, which has
    // no line break after it.
    size_t lines = 1, widest = 0, run = 0;
    for (char c : shaped)
    {
        if (c == '\n')
            ++lines, run = 0;
        else
            widest = std::max(widest, ++run);
    }
    EXPECT_EQ(lines, 24u);
    EXPECT_EQ(widest, 72u);
}
} // namespace
