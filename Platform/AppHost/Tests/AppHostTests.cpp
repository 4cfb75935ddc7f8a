// The run loop's turns, timers and display links, and the notification centre's delivery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/AppHost/RunLoop.h"

TEST(RunLoopTest, DeferredCallsRunOnALaterTurnInQueueingOrder)
{
    RunLoop loop;
    std::vector<std::string> ran;
    // The first turn takes both queued calls and runs "a" and "b"; "c" is queued while they run,
    // so it lands in the emptied queue.
    loop.PerformAfterDelay([&] {
        ran.push_back("a");
        // Queued during a turn: waits for the next one.
        loop.PerformAfterDelay([&] { ran.push_back("c"); });
    });
    loop.PerformAfterDelay([&] { ran.push_back("b"); });
    EXPECT_TRUE(ran.empty());
    loop.RunTurn(0.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    // The same time as before: deferral counts turns, not seconds.
    loop.RunTurn(0.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(loop.GetPendingCallCount(), 0u);
}

TEST(RunLoopTest, TimersFireWhenDueRepeatAndCancel)
{
    RunLoop loop;
    int once = 0, repeating = 0;
    loop.AddTimer(0.5, false, [&] { ++once; });
    // Due at 0.25, then at 0.5, each time one interval after the turn that fired it.
    const int repeat = loop.AddTimer(0.25, true, [&] { ++repeating; });
    loop.RunTurn(0.2);
    EXPECT_EQ(once + repeating, 0);
    loop.RunTurn(0.25);
    EXPECT_EQ(repeating, 1);
    loop.RunTurn(0.5);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeating, 2);
    // Many intervals have passed since 0.5, yet the timer fires once and is next due at 10.25;
    // missed firings are not made up.
    loop.RunTurn(10.0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeating, 3);
    loop.CancelTimer(repeat);
    loop.RunTurn(20.0);
    EXPECT_EQ(repeating, 3);
}

TEST(RunLoopTest, DisplayLinkFiresEveryIntervalRefreshesAndTakesAChangeAtOnce)
{
    RunLoop loop;
    int fired = 0;
    DisplayLink& link = loop.AddDisplayLink([&] { ++fired; });
    link.SetFrameInterval(3);
    // 60 refreshes at an interval of 3 give 20 firings and leave the count at 0, so the five
    // refreshes at interval 1 below add exactly five.
    for (int refresh = 0; refresh < 60; ++refresh)
        loop.Refresh();
    EXPECT_EQ(fired, 20);
    link.SetFrameInterval(0); // at least 1
    EXPECT_EQ(link.GetFrameInterval(), 1);
    for (int refresh = 0; refresh < 5; ++refresh)
        loop.Refresh();
    EXPECT_EQ(fired, 25);
}

TEST(NotificationCenterTest, ObserversBySenderOrAnyAndRemoval)
{
    NotificationCenter center;
    // Both hold 0 on purpose: senders are told apart by address, not by value.
    const int senderA = 0, senderB = 0;
    std::vector<std::string> seen;
    const int any = center.AddObserver("Changed", nullptr, [&](const Notification& n) {
        seen.push_back("any:" + n.userInfo.values.at("key"));
    });
    center.AddObserver("Changed", &senderA, [&](const Notification&) { seen.push_back("fromA"); });
    center.AddObserver("Other", nullptr, [&](const Notification&) { seen.push_back("other"); });

    NotificationUserInfo info;
    info.values["key"] = "1";
    center.Post("Changed", &senderA, info);
    EXPECT_EQ(seen, (std::vector<std::string>{"any:1", "fromA"}));
    seen.clear();
    info.values["key"] = "2";
    // The observer bound to senderA stays silent here, and the one for any sender still hears the
    // post.
    center.Post("Changed", &senderB, info);
    EXPECT_EQ(seen, std::vector<std::string>{"any:2"});
    seen.clear();
    center.RemoveObserver(any);
    center.Post("Changed", &senderB, info);
    EXPECT_TRUE(seen.empty());
}

TEST(NotificationCenterTest, AnObserverRemovedDuringAPostIsNotCalled)
{
    NotificationCenter center;
    int second = 0;
    int secondToken = 0;
    // Captures secondToken by reference, because the second observer gets its token only after
    // this one is registered. This one must come first, as delivery follows registration order.
    center.AddObserver("N", nullptr, [&](const Notification&) { center.RemoveObserver(secondToken); });
    secondToken = center.AddObserver("N", nullptr, [&](const Notification&) { ++second; });
    // Both observers match when the post begins; the check made just before each delivery is what
    // keeps the second from running.
    center.Post("N", nullptr);
    EXPECT_EQ(second, 0);
}
