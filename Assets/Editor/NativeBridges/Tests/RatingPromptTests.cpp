// The rating prompt on a faked clock over an in-memory preference store: a table of (days since the
// first use, uses, significant events, reminder, the call and whether it may prompt) against whether
// the prompt opens; the three answers; counts kept across service instances, and a damaged record
// starting them again at zero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets/Editor/NativeBridges/AlertQueue.h"
#include "Assets/Editor/NativeBridges/RatingPrompt.h"
#include "Classes/EnginePlatform/SendMessageQueue.h"
#include "Platform/Preferences/MemoryPreferenceStore.h"
#include "Platform/UrlOpener/RecordingUrlOpener.h"
#include "Platform/UrlOpener/UrlOpener.h"

namespace
{
constexpr double kDay = 86400.0;
// A whole number of seconds, as are the whole-day offsets added to it, so a double holds these
// times exactly and the tests can compare them with EXPECT_EQ.
constexpr double kStart = 1.7e9;

// Prompts made from one Fixture share its store, alerts and clock, which lets a second prompt
// stand for a later launch. The clock lambda captures this, so the Fixture must stay where it is
// and outlive its prompts.
struct Fixture
{
    MemoryPreferenceStore store;
    AlertQueue alerts;
    RecordingUrlOpener opener;
    double now = kStart;
    RatingPrompt MakePrompt()
    {
        RatingPrompt prompt(store, alerts, opener, [this] { return now; });
        prompt.SetDaysUntilPrompt(3);
        prompt.SetUsesUntilPrompt(5);
        prompt.SetSignificantEventsUntilPrompt(2);
        prompt.SetTimeBeforeReminding(1);
        prompt.SetAppId("123456789");
        return prompt;
    }
};

enum Call
{
    kLaunch,
    kForeground,
    kEvent
};

struct Case
{
    // The counts are those before the call, and the call adds its own. With 4 uses, a launch makes
    // 5 and meets the limit set in MakePrompt; with 3 it makes 4 and falls short. Likewise 1 event
    // plus the event call makes 2.
    const char* what;
    double days;     // since the first use, when the call is made
    int uses;        // counted before the call
    int events;      // counted before the call
    double reminder; // days before the call the user asked to be reminded; negative: never
    Call call;
    bool canPrompt;
    bool shown;
};

// The limits are inclusive: exactly 3 days is enough and 2.9 is not, and a reminder exactly 1 day
// old has elapsed while one of 0.5 days has not. Each "too ..." row misses a single condition, so
// a failure points at that condition.
const Case kCases[] = {
    {"every condition met by a launch", 3, 4, 2, -1, kLaunch, true, true},
    {"by a return to the foreground", 3, 4, 2, -1, kForeground, true, true},
    {"the event count reached by the event", 3, 5, 1, -1, kEvent, true, true},
    {"may not prompt", 3, 4, 2, -1, kLaunch, false, false},
    {"too early", 2.9, 4, 2, -1, kLaunch, true, false},
    {"too few uses", 3, 3, 2, -1, kLaunch, true, false},
    {"too few events", 3, 4, 1, -1, kLaunch, true, false},
    {"an event is no use", 3, 3, 1, -1, kEvent, true, false},
    {"reminded too recently", 10, 9, 9, 0.5, kLaunch, true, false},
    {"reminder elapsed", 10, 9, 9, 1.0, kLaunch, true, true},
    {"long past everything", 400, 1000, 1000, -1, kForeground, true, true},
};

// Passing false lets the calls count without opening an alert. The clock still stands at kStart,
// so the first launch fixes the first use there.
void Prepare(Fixture& f, RatingPrompt& prompt, const Case& c)
{
    // The first use at kStart, then the counts, all at the first-use time.
    for (int i = 0; i < c.uses; ++i)
        prompt.AppLaunched(false);
    for (int i = 0; i < c.events; ++i)
        prompt.UserDidSignificantEvent(false);
    if (c.reminder >= 0)
    {
        // Sets the clock to the moment of the reminder: for 10 days and a reminder of 0.5, that is
        // 9.5 days after kStart.
        f.now = kStart + (c.days - c.reminder) * kDay;
        prompt.SetDebug(true);
        prompt.ShowPrompt();
        // Debug has to be off again, or the call under test would not be judged by its conditions.
        prompt.SetDebug(false);
        std::string error;
        // Answers count from 1 in button order, so 3 is "Remind me later". ASSERT_TRUE needs a
        // function returning void, and on failure it leaves Prepare but not the calling test.
        ASSERT_TRUE(f.alerts.Answer(3, error)) << error;
    }
    // Comes last, so that the reminder lies exactly c.reminder days in the past when the call is
    // made.
    f.now = kStart + c.days * kDay;
}
} // namespace

TEST(RatingPrompt, TheConditionsDecideWhetherTheCallPrompts)
{
    for (const Case& c : kCases)
    {
        // A new Fixture for each row keeps stored counts and open alerts from reaching the next
        // one.
        Fixture f;
        RatingPrompt prompt = f.MakePrompt();
        Prepare(f, prompt, c);
        ASSERT_FALSE(f.alerts.HasOpenAlert()) << c.what << ": nothing before the call";
        if (c.call == kLaunch)
            prompt.AppLaunched(c.canPrompt);
        else if (c.call == kForeground)
            prompt.AppEnteredForeground(c.canPrompt);
        else
            prompt.UserDidSignificantEvent(c.canPrompt);
        EXPECT_EQ(f.alerts.HasOpenAlert(), c.shown) << c.what;
        if (f.alerts.HasOpenAlert())
        {
            const QueuedAlert* open = f.alerts.GetOpenAlert();
            EXPECT_EQ(open->buttons, (std::vector<std::string>{"No, thanks", "Rate it now", "Remind me later"}));
        }
    }
}

TEST(RatingPrompt, TheAnswersDeclineRateOrRemind)
{
    Fixture f;
    RatingPrompt prompt = f.MakePrompt();
    // With debug on, the prompt opens although no use, event or day has been counted.
    prompt.SetDebug(true);
    std::string error;

    prompt.ShowPrompt();
    prompt.ShowPrompt();
    EXPECT_EQ(f.alerts.GetWaitingCount(), 0) << "one prompt at a time";
    // Answer 2 is "Rate it now"; the address opened carries the app id given in MakePrompt.
    ASSERT_TRUE(f.alerts.Answer(2, error));
    EXPECT_EQ(f.opener.opened, std::vector<std::string>{"https://store.corva-arcade.invalid/rate?app=123456789"});
    EXPECT_TRUE(prompt.GetState().rated);
    EXPECT_EQ(GetSendMessageQueue().GetCount(), 0) << "the service's own alert reaches no manager";

    prompt.SetDebug(false);
    // Fifty rounds take uses and events far beyond their limits of 5 and 2, and the clock then
    // moves 400 days on. The rated flag is what still holds the prompt back.
    for (int i = 0; i < 50; ++i)
        prompt.UserDidSignificantEvent(true), prompt.AppLaunched(true);
    f.now += 400 * kDay;
    prompt.AppLaunched(true);
    EXPECT_FALSE(f.alerts.HasOpenAlert()) << "rated: never again";

    // The rated answer belongs to the first fixture's store, so declining starts from an empty
    // one.
    Fixture g;
    RatingPrompt declining = g.MakePrompt();
    declining.SetDebug(true);
    declining.ShowPrompt();
    ASSERT_TRUE(g.alerts.Answer(1, error));
    EXPECT_TRUE(declining.GetState().declined);
    EXPECT_TRUE(g.opener.opened.empty());
    declining.SetDebug(false);
    g.now += 400 * kDay;
    for (int i = 0; i < 10; ++i)
        declining.UserDidSignificantEvent(true), declining.AppLaunched(true);
    EXPECT_FALSE(g.alerts.HasOpenAlert()) << "declined: never again";
}

TEST(RatingPrompt, CountsLastAcrossLaunchesAndADamagedRecordStartsThemAgain)
{
    Fixture f;
    {
        // The inner scope ends the first instance before the second is made, so the counts can
        // reach the second only through the store: 2 launches there and 1 here make 3.
        RatingPrompt first = f.MakePrompt();
        first.AppLaunched(false);
        first.AppLaunched(false);
        first.UserDidSignificantEvent(false);
    }
    f.now += 5 * kDay;
    RatingPrompt second = f.MakePrompt();
    second.AppLaunched(false);
    EXPECT_EQ(second.GetState().uses, 3);
    EXPECT_EQ(second.GetState().events, 1);
    EXPECT_EQ(second.GetState().firstUseTime, kStart) << "the first use is kept";

    // In order: no JSON, the wrong top-level type, missing fields, a negative count, and a number
    // where a boolean belongs. A record is dropped whole: the last one holds a valid count of 2,
    // yet the next launch gives 1 and not 3.
    const char* damaged[] = {"not json", "[]", "{\"uses\": 4}",
                             "{\"firstUseTime\": 1, \"uses\": -3, \"events\": 0, \"reminderTime\": 0, \"declined\": false, \"rated\": false}",
                             "{\"firstUseTime\": 1, \"uses\": 2, \"events\": 0, \"reminderTime\": 0, \"declined\": 1, \"rated\": false}"};
    for (const char* text : damaged)
    {
        f.store.Set(RatingPrompt::kPreferenceKey, PreferenceValue::Text(text));
        RatingPrompt fresh = f.MakePrompt();
        fresh.AppLaunched(false);
        EXPECT_EQ(fresh.GetState().uses, 1) << text;
        EXPECT_EQ(fresh.GetState().events, 0) << text;
        // The clock is 5 days past kStart by now, so this shows the first use being set anew, not
        // taken from the record's 1.
        EXPECT_EQ(fresh.GetState().firstUseTime, f.now) << text;
        EXPECT_FALSE(fresh.GetState().declined) << text;
    }
    // A stored value that is not text at all is treated like a damaged record.
    f.store.Set(RatingPrompt::kPreferenceKey, PreferenceValue::Integer(7));
    RatingPrompt fromNumber = f.MakePrompt();
    fromNumber.AppLaunched(false);
    EXPECT_EQ(fromNumber.GetState().uses, 1);
}
