// Render delegates on the fake host: only answered messages are sent, an array fans out in order to
// those of its delegates that answer, and the lifecycle notifications reach what a delegate answers
// until it is gone.
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/CorvaAppController.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Platform/AppHost/Application.h"
#include "Platform/AppHost/FakeAppHost.h"
#include "Platform/AppHost/NotificationCenter.h"

namespace
{
// Answers the messages it is given and records what it hears, by name, into a shared log.
class RecordingDelegate : public RenderPluginDelegate
{
public:
    // The log is held by reference, so several delegates can write into one vector and a test can
    // check the order between them. The vector has to outlive each delegate built on it.
    RecordingDelegate(std::string name, std::vector<RenderPluginMessage> answered,
                      std::vector<LifeCycleMessage> lifeCycle, std::vector<std::string>& log)
        : m_Name(std::move(name)), m_Answered(std::move(answered)), m_LifeCycle(std::move(lifeCycle)), m_Log(log)
    {
    }
    bool Answers(RenderPluginMessage message) const override
    {
        // Answered whatever the list holds: the last test builds its delegate with an empty list
        // and still expects it to be handed the surface.
        if (message == RenderPluginMessage::kMainDisplayInited)
            return true;
        for (RenderPluginMessage m : m_Answered)
            if (m == message)
                return true;
        return false;
    }
    bool AnswersLifeCycle(LifeCycleMessage message) const override
    {
        for (LifeCycleMessage m : m_LifeCycle)
            if (m == message)
                return true;
        return false;
    }
    void onFrameResolved() override { m_Log.push_back(m_Name + " frameResolved"); }
    void onOrientationChange(int orientation) override
    {
        m_Log.push_back(m_Name + " orientation " + std::to_string(orientation));
    }
    void onBeforeMainDisplaySurfaceRecreate(void* params) override
    {
        // Only whether params is null reaches the log. The pointer is not read, so a test can pass
        // the address of any local.
        m_Log.push_back(m_Name + (params != nullptr ? " before with params" : " before without params"));
    }
    void onAfterMainDisplaySurfaceRecreate() override { m_Log.push_back(m_Name + " after"); }
    void OnLifeCycle(LifeCycleMessage message, const Notification& n) override
    {
        // The message goes in as its number, which is why the last test expects a trailing 1 for
        // kDidBecomeActive.
        m_Log.push_back(m_Name + " " + n.name + " " + std::to_string(int(message)));
    }

private:
    std::string m_Name;
    std::vector<RenderPluginMessage> m_Answered;
    std::vector<LifeCycleMessage> m_LifeCycle;
    std::vector<std::string>& m_Log;
};

// Members are built in the order they are declared, so the controller has to stand before the host
// that takes it.
class RenderPluginDelegateTest : public ::testing::Test
{
protected:
    CorvaAppController controller;
    FakeAppHost host{controller};
    std::vector<std::string> log;
};
} // namespace

// No test code sets renderDelegate here, so both ways of calling, with and without an argument,
// run with no delegate to reach.
TEST_F(RenderPluginDelegateTest, WithoutARenderDelegateEveryHookIsSilent)
{
    CallRenderDelegate(RenderPluginMessage::kOnFrameResolved);
    // The orientation travels as the pointer's own value, not as something it points to: 3 is cast
    // to void*, and the next test gets its 4 back as "orientation 4".
    CallRenderDelegateWithArg(RenderPluginMessage::kOnOrientationChange, reinterpret_cast<void*>(intptr_t(3)));
    EXPECT_TRUE(log.empty());
}

TEST_F(RenderPluginDelegateTest, AnArrayFansOutOnlyToTheDelegatesThatAnswer)
{
    // The two lists overlap only in the orientation change, so that message must reach both
    // delegates and the others at most one.
    RecordingDelegate first("first", {RenderPluginMessage::kOnOrientationChange}, {}, log);
    RecordingDelegate second("second",
                             {RenderPluginMessage::kOnFrameResolved, RenderPluginMessage::kOnOrientationChange,
                              RenderPluginMessage::kOnBeforeMainDisplaySurfaceRecreate},
                             {}, log);
    RenderPluginArrayDelegate array;
    array.delegateArray = {&first, &second};
    controller.renderDelegate = &array;
    for (int frame = 0; frame < 3; ++frame)
        CallRenderDelegate(RenderPluginMessage::kOnFrameResolved);
    CallRenderDelegateWithArg(RenderPluginMessage::kOnOrientationChange, reinterpret_cast<void*>(intptr_t(4)));
    int params = 0;
    CallRenderDelegateWithArg(RenderPluginMessage::kOnBeforeMainDisplaySurfaceRecreate, &params);
    // Neither delegate lists this message, so the expected log has no "after" line.
    CallRenderDelegate(RenderPluginMessage::kOnAfterMainDisplaySurfaceRecreate);
    EXPECT_EQ(log, (std::vector<std::string>{"second frameResolved", "second frameResolved", "second frameResolved",
                                             "first orientation 4", "second orientation 4",
                                             "second before with params"}));
    // The array is local to the test while the controller belongs to the fixture and outlives it,
    // so the pointer is cleared before the array goes.
    controller.renderDelegate = nullptr;
}

TEST_F(RenderPluginDelegateTest, MainDisplayInitedKeepsTheSurfaceAndListensToTheAnsweredLifeCycle)
{
    // A made-up address is enough, as the test only compares the pointer.
    auto* surface = reinterpret_cast<CorvaRenderingSurface*>(intptr_t(0x1000));
    // The delegate lives in storage that a second delegate reuses once the first is gone, so a
    // subscription left behind would reach the second one.
    alignas(RecordingDelegate) unsigned char storage[sizeof(RecordingDelegate)];
    // Built in place, so its destructor must be called by hand below before the storage is used
    // again.
    auto* inner = new (storage) RecordingDelegate("inner", {}, {LifeCycleMessage::kDidBecomeActive}, log);
    {
        RenderPluginArrayDelegate array;
        array.delegateArray = {inner};
        array.mainDisplayInited(surface);
        EXPECT_EQ(array.mainDisplaySurface, surface);
        EXPECT_EQ(inner->mainDisplaySurface, surface) << "the array passes the surface on";
        NotificationCenter& center = GetDefaultNotificationCenter();
        center.Post(kApplicationDidBecomeActiveNotification, &host.GetApplication());
        // The delegate does not list termination, so this post must leave the log with the single
        // line from the post before it.
        center.Post(kApplicationWillTerminateNotification, nullptr);
        EXPECT_EQ(log, (std::vector<std::string>{"inner " + std::string(kApplicationDidBecomeActiveNotification) + " 1"}));
    }
    inner->~RecordingDelegate();
    log.clear();
    // This one answers no lifecycle message and is never given a surface, so a line in the log
    // could only come through what "inner" had subscribed.
    auto* reused = new (storage) RecordingDelegate("reused", {}, {}, log);
    GetDefaultNotificationCenter().Post(kApplicationDidBecomeActiveNotification, nullptr);
    EXPECT_TRUE(log.empty()) << "a gone delegate's subscriptions end with it: " << (log.empty() ? "" : log[0]);
    reused->~RecordingDelegate();
}
