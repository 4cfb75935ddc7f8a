// The utility service's alerts: one open at a time, the next waiting; answering button N reports
// that button's title to the manager and opens the waiting one; answers that fit no open alert are
// refused with why; titles of any characters and length pass through unchanged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Assets/Editor/NativeBridges/AlertQueue.h"
#include "Assets/Editor/NativeBridges/Tests/QueuedMessages.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Platform/Alerts/AlertPresenter.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"

extern "C" {
void _deviceUtilityShowAlertWithTitleMessageAndButton(const char* title, const char* message, const char* buttonTitle);
void _deviceUtilityShowAlertWithTitleMessageAndButtons(const char* title, const char* message, const char* first,
                                                       const char* second);
// Both string results are heap copies owned by the caller, so each test frees what it gets; null
// means there is no text.
char* _deviceUtilityGetLocalizedString(const char* key, const char* defaultValue);
char* _deviceUtilityGetCurrentLanguage();
}

namespace
{
} // namespace

// Walks a queue of its own through its whole life: empty, one open with one waiting, then each
// answered in turn. The waiting count leaves out the open alert, so two shown alerts give 1.
TEST(AlertQueue, OneIsOpenAtATimeAndAnAnswerReportsTheButtonsTitle)
{
    TakeQueuedMessages();
    AlertQueue alerts;
    std::string error;
    EXPECT_FALSE(alerts.Answer(1, error));
    EXPECT_EQ(error, "alert 1: no alert is open");

    alerts.Show({"Leave the game?", "The web page opens", {"Stay", "Go"}});
    alerts.Show({"Second", "waits", {"OK"}});
    ASSERT_NE(alerts.GetOpenAlert(), nullptr);
    EXPECT_EQ(alerts.GetOpenAlert()->title, "Leave the game?");
    EXPECT_EQ(alerts.GetWaitingCount(), 1);

    // Buttons count from 1, so with two buttons 0, 3 and -1 all fall outside. A refusal names the
    // open alert and its button count, and leaves that alert open for the next try.
    struct Refused
    {
        int button;
        const char* error;
    } refused[] = {{0, "alert 0: the open alert \"Leave the game?\" has 2 buttons"},
                   {3, "alert 3: the open alert \"Leave the game?\" has 2 buttons"},
                   {-1, "alert -1: the open alert \"Leave the game?\" has 2 buttons"}};
    for (const Refused& r : refused)
    {
        EXPECT_FALSE(alerts.Answer(r.button, error)) << r.button;
        EXPECT_EQ(error, r.error);
    }
    EXPECT_TRUE(TakeQueuedMessages().empty()) << "a refused answer reports nothing";

    // Button 2 is \"Go\", the second title. The same call closes this alert and opens \"Second\",
    // with no further step by the caller.
    ASSERT_TRUE(alerts.Answer(2, error)) << error;
    EXPECT_EQ(TakeQueuedMessages(), std::vector<std::string>{"DeviceUtilityManager.alertViewClickedButton(Go)"});
    ASSERT_NE(alerts.GetOpenAlert(), nullptr);
    EXPECT_EQ(alerts.GetOpenAlert()->title, "Second") << "the waiting alert opens";
    EXPECT_EQ(alerts.GetWaitingCount(), 0);
    ASSERT_TRUE(alerts.Answer(1, error));
    EXPECT_EQ(TakeQueuedMessages(), std::vector<std::string>{"DeviceUtilityManager.alertViewClickedButton(OK)"});
    EXPECT_FALSE(alerts.HasOpenAlert());
}

TEST(AlertQueue, TextsOfAnyCharactersAndLengthPassUnchanged)
{
    TakeQueuedMessages();
    std::string longTitle(100000, 'x');
    // Quotes, a backslash, line breaks, UTF-8 beyond ASCII and printf conversions: text used as a
    // format string or cut at a special character would no longer compare equal.
    std::string odd = "\"quoted\" \\ %s %n \n\t caf\xC3\xA9 \xF0\x9F\x8E\xAE";
    AlertQueue& alerts = GetBridgeAlertQueue();
    // This queue is shared by the whole process, so alerts left by other tests are answered first.
    // Each answer closes one and opens the next, until none is open; the messages they cause are
    // then dropped.
    while (alerts.HasOpenAlert())
    {
        std::string error;
        alerts.Answer(1, error);
    }
    TakeQueuedMessages();
    // The null second button is not left out: it becomes a button with an empty title, so the
    // alert still has two.
    _deviceUtilityShowAlertWithTitleMessageAndButtons(longTitle.c_str(), odd.c_str(), odd.c_str(), nullptr);
    _deviceUtilityShowAlertWithTitleMessageAndButton(nullptr, nullptr, nullptr);
    ASSERT_NE(alerts.GetOpenAlert(), nullptr);
    EXPECT_EQ(alerts.GetOpenAlert()->title, longTitle);
    EXPECT_EQ(alerts.GetOpenAlert()->message, odd);
    EXPECT_EQ(alerts.GetOpenAlert()->buttons, (std::vector<std::string>{odd, ""}));
    std::string error;
    // The first answer closes the long-titled alert, which lets the null-titled one open for the
    // second. Its message has nothing between the parentheses.
    ASSERT_TRUE(alerts.Answer(1, error));
    ASSERT_TRUE(alerts.Answer(1, error)) << "the null-titled one: one empty button";
    EXPECT_EQ(TakeQueuedMessages(), (std::vector<std::string>{"DeviceUtilityManager.alertViewClickedButton(" + odd + ")",
                                                         "DeviceUtilityManager.alertViewClickedButton()"}));
}

// The presenter is handed each alert as it opens, and its answer is the queue's: the scripted
// presenter stands for the user here as the --input lines do in the application.
TEST(AlertQueue, EachOpenAlertIsPresentedAndThePresentersAnswerReportsIt)
{
    TakeQueuedMessages();
    // Lives outside the inner block so that it outlasts the queue and can be asked afterwards
    // whether its alert was taken back.
    ScriptedAlertPresenter presenter;
    std::string error;
    {
        AlertQueue alerts(presenter);
        alerts.Show({"Leave the game?", "The web page opens", {"Stay", "Go"}});
        alerts.Show({"Second", "waits", {"OK"}});
        ASSERT_NE(presenter.GetAlert(), nullptr);
        EXPECT_EQ(presenter.GetAlert()->title, "Leave the game?");
        EXPECT_EQ(presenter.GetAlert()->message, "The web page opens");
        EXPECT_EQ(presenter.GetAlert()->buttons, (std::vector<std::string>{"Stay", "Go"}));
        // The answer goes in through the presenter here, yet the queue reports the same message as
        // for a direct answer and presents the next alert at once.
        ASSERT_TRUE(presenter.Answer(2, error)) << error;
        EXPECT_EQ(TakeQueuedMessages(), std::vector<std::string>{"DeviceUtilityManager.alertViewClickedButton(Go)"});
        ASSERT_NE(presenter.GetAlert(), nullptr) << "the waiting alert is presented when it opens";
        EXPECT_EQ(presenter.GetAlert()->title, "Second");
        // Answered by the queue's owner instead: the presenter no longer shows it.
        ASSERT_TRUE(alerts.Answer(1, error));
        EXPECT_FALSE(presenter.HasAlert());
        EXPECT_EQ(TakeQueuedMessages(), std::vector<std::string>{"DeviceUtilityManager.alertViewClickedButton(OK)"});

        // Left unanswered on purpose of the check below: the queue is destroyed with this alert
        // still on show.
        alerts.Show({"Left open", "", {"OK"}});
        EXPECT_TRUE(presenter.HasAlert());
    }
    EXPECT_FALSE(presenter.HasAlert()) << "a queue that goes takes its alert back";
    EXPECT_FALSE(presenter.Answer(1, error));
}

// A native service's own alert whose answer shows the next one: that one opens, is logged and is
// presented once, whether the queue was empty or another alert waited.
TEST(AlertQueue, AnAlertShownFromAnAnswerOpensOnce)
{
    // Records each title presented and keeps the answer callback, so the test decides when the
    // user answers. A title presented twice would appear twice in the list.
    struct Counting : AlertPresenter
    {
        void Present(const AlertContent& alert, std::function<void(int)> answer) override
        {
            titles.push_back(alert.title);
            pending = std::move(answer);
        }
        void Dismiss() override {}
        std::vector<std::string> titles;
        std::function<void(int)> pending;
    } counting;
    for (bool another : {false, true})
    {
        // A new capture for each round, so the count of log lines below covers that round alone.
        CoreTesting::LogCapture log;
        counting.titles.clear();
        AlertQueue alerts(counting);
        QueuedAlert first{"First", "", {"Next"}};
        // Runs while the first alert is being answered, so Show is entered from inside the queue's
        // own answer handling.
        first.onAnswer = [&alerts](int) { alerts.Show({"From the answer", "", {"OK"}}); };
        alerts.Show(std::move(first));
        if (another)
            alerts.Show({"Waiting", "", {"OK"}});
        // Moved out before the call, because answering presents the next alert, and Present
        // assigns to pending: called in place, the function would be replaced while it runs.
        std::function<void(int)> answer = std::move(counting.pending);
        answer(1);
        // \"Waiting\" was queued before the answer, so it opens first and the alert from the
        // answer waits behind it, giving a waiting count of 1. With nothing queued, the alert from
        // the answer opens itself and the count is 0.
        const std::vector<std::string> expected =
            another ? std::vector<std::string>{"First", "Waiting"} : std::vector<std::string>{"First", "From the answer"};
        EXPECT_EQ(counting.titles, expected) << (another ? "with one waiting" : "into an empty queue");
        const std::string opened = another ? "\"Waiting\"" : "\"From the answer\"";
        EXPECT_EQ(log.Count("Alert open, not answered: " + opened), 1) << (another ? "with one waiting" : "into an empty queue");
        EXPECT_EQ(alerts.GetWaitingCount(), another ? 1 : 0);
    }
}

TEST(AlertQueue, AMissingStringIsItsDefault)
{
    char* text = _deviceUtilityGetLocalizedString("no.such.key", "Fallback");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Fallback");
    free(text);
    // A null default comes back as null, not as an empty text.
    EXPECT_EQ(_deviceUtilityGetLocalizedString("no.such.key", nullptr), nullptr);
}

// The strings of the first preferred language come from "Data/Strings/<language>.json" in the
// bundle; a language that is not a plain code never names a file.
TEST(DeviceUtilityStrings, TheFirstPreferredLanguagesFileAnswersAndAPathLikeLanguageDoesNot)
{
    std::filesystem::path strings = std::filesystem::path(GetApplicationContentsPath()) / "Data" / "Strings";
    // The inner blocks close each stream, which flushes the file before any lookup reads it. The
    // second file is cut off in the middle of its JSON.
    std::filesystem::create_directories(strings);
    {
        std::ofstream file(strings / "zz-Test.json", std::ios::trunc);
        file << "{\"menu.play\": \"Spielen \\u00e9\", \"count\": 3}";
    }
    {
        std::ofstream file(strings / "zz-Broken.json", std::ios::trunc);
        file << "{\"menu.play\": ";
    }
    // The description is shared by the process, so it is kept here and put back at the end.
    DeviceDescription saved = GetDeviceDescription();
    // The default also stands in for a value that is not a text, such as the number 3 under
    // \"count\". The path-like language would lead back to the existing zz-Test.json if it were
    // joined to the folder, so getting the default shows that it was refused.
    struct Case
    {
        const char* language;
        const char* key;
        const char* expected;
    } cases[] = {
        {"zz-Test", "menu.play", "Spielen \xC3\xA9"},
        {"zz-Test", "count", "Default"},
        {"zz-Test", "missing", "Default"},
        {"zz-Broken", "menu.play", "Default"},
        {"../Strings/zz-Test", "menu.play", "Default"},
        {"zz-Absent", "menu.play", "Default"},
    };
    for (const Case& c : cases)
    {
        DeviceDescription device = saved;
        // The second language is there to show that the current language is the first in the list.
        device.preferredLanguages = {c.language, "en"};
        SetDeviceDescription(device);
        char* language = _deviceUtilityGetCurrentLanguage();
        ASSERT_NE(language, nullptr);
        EXPECT_STREQ(language, c.language);
        free(language);
        char* text = _deviceUtilityGetLocalizedString(c.key, "Default");
        ASSERT_NE(text, nullptr) << c.language;
        EXPECT_STREQ(text, c.expected) << c.language << " " << c.key;
        free(text);
    }
    // An empty list of languages gives null rather than an empty text.
    DeviceDescription none = saved;
    none.preferredLanguages.clear();
    SetDeviceDescription(none);
    EXPECT_EQ(_deviceUtilityGetCurrentLanguage(), nullptr) << "no preferred language";
    SetDeviceDescription(saved);
    std::filesystem::remove(strings / "zz-Test.json");
    std::filesystem::remove(strings / "zz-Broken.json");
}
