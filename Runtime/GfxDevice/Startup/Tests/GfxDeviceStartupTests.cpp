// Start-up with fake steps: which factory the context's API picks, the single store of the result
// (null too), the window rectangle before the device, and the capabilities' last conclusion.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/Startup/GfxDeviceStartup.h"
#include "Runtime/GfxDevice/Startup/MainDisplayContext.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"

namespace
{
// What the fake steps saw, in order.
struct StartupRecord
{
    // What FakeContext returns. The answer below is handed out whatever this says.
    bool contextMade = true;
    MainDisplayContextInfo answer{640, 480, 2};
    std::vector<std::string> events;
    // A rectangle of -1 means that the setter has not run.
    Rectf windowRect{-1.0f, -1.0f, -1.0f, -1.0f};
    // Copy of windowRect taken inside the factory, which shows whether the rectangle was set
    // before the device was made.
    Rectf windowRectSeenByFactory{-1.0f, -1.0f, -1.0f, -1.0f};
    int stores = 0;
    GfxDevice* stored = nullptr;
};
// The steps are plain function pointers, so they reach the running test's record through this
// global.
StartupRecord* g_Record = nullptr;
// Two separate objects, so a test can tell by address which factory ran. They are static, so
// nothing may delete them.
NullGfxDevice g_DeviceES2;
NullGfxDevice g_DeviceES3;

bool FakeContext(MainDisplayContextInfo& info)
{
    g_Record->events.push_back("context");
    // Written even when the context is reported as failed, so a test can offer a valid API with a
    // failure and see that start-up ignores it.
    info = g_Record->answer;
    return g_Record->contextMade;
}

GfxDevice* FakeES2()
{
    g_Record->events.push_back("es2");
    g_Record->windowRectSeenByFactory = g_Record->windowRect;
    return &g_DeviceES2;
}

GfxDevice* FakeES3()
{
    g_Record->events.push_back("es3");
    g_Record->windowRectSeenByFactory = g_Record->windowRect;
    return &g_DeviceES3;
}

void FakeStore(GfxDevice* device)
{
    g_Record->events.push_back("store");
    // Counted as well as remembered, because a second store of the same device would not show in
    // the pointer.
    ++g_Record->stores;
    g_Record->stored = device;
}

void RecordWindowRect(const Rectf& rect)
{
    g_Record->events.push_back("windowRect");
    g_Record->windowRect = rect;
}

// Runs start-up on fake steps, without a GL context. Start-up updates the process-wide
// capabilities even so, which is why they are saved and put back.
class GfxDeviceStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Record = &record;
        savedCaps = GetGraphicsCaps();
        SetRenderManagerWindowRectSetter(&RecordWindowRect);
        steps.createMainDisplayContext = &FakeContext;
        steps.createGLES20 = &FakeES2;
        steps.createGLES30 = &FakeES3;
        steps.setGfxDevice = &FakeStore;
    }
    void TearDown() override
    {
        // The setter writes through g_Record, so it is removed before that becomes null.
        SetRenderManagerWindowRectSetter(nullptr);
        GetGraphicsCaps() = savedCaps;
        g_Record = nullptr;
    }

    StartupRecord record;
    GfxDeviceStartupSteps steps;
    GraphicsCaps savedCaps;
};

// Gives a fixed answer, and fills the info even when it reports failure.
class FixedProvider : public MainDisplayContextProvider
{
public:
    FixedProvider(bool made, MainDisplayContextInfo info) : made(made), info(info) {}
    bool CreateMainDisplayContext(MainDisplayContextInfo& out) override
    {
        out = info;
        return made;
    }
    bool made;
    MainDisplayContextInfo info;
};
} // namespace

TEST_F(GfxDeviceStartupTest, TheContextsApiPicksTheDeviceAndTheResultIsStoredOnce)
{
    // Each row holds the exact order of events. An unknown API still announces the window
    // rectangle, because that happens before the API is looked at; a failed context skips it. The
    // null device is stored in both cases.
    const struct
    {
        const char* name;
        bool contextMade;
        int api;
        GfxDevice* device;
        std::vector<std::string> events;
    } cases[] = {
        {"ES 2.0", true, 2, &g_DeviceES2, {"context", "windowRect", "es2", "store"}},
        {"ES 3.0", true, 3, &g_DeviceES3, {"context", "windowRect", "es3", "store"}},
        {"API 5", true, 5, nullptr, {"context", "windowRect", "store"}},
        {"API 0", true, 0, nullptr, {"context", "windowRect", "store"}},
        {"no context (its API is not looked at)", false, 3, nullptr, {"context", "store"}},
    };
    for (const auto& c : cases)
    {
        // Assigned in place, so g_Record keeps pointing at this object while the events and counts
        // start afresh.
        record = StartupRecord();
        record.contextMade = c.contextMade;
        record.answer.api = c.api;
        EXPECT_EQ(InitializeGfxDevice(steps), c.device != nullptr) << c.name;
        EXPECT_EQ(record.stores, 1) << c.name;
        EXPECT_EQ(record.stored, c.device) << c.name;
        EXPECT_EQ(record.events, c.events) << c.name;
    }
}

TEST_F(GfxDeviceStartupTest, TheWindowRectangleIsTheRenderingSizeBeforeTheDeviceIsMade)
{
    // A size other than the record's default 640 x 480 shows that the rectangle comes from the
    // context's answer.
    record.answer = MainDisplayContextInfo{1136, 640, 3};
    ASSERT_EQ(CreateGLESGfxDevice(steps), &g_DeviceES3);
    EXPECT_EQ(record.windowRectSeenByFactory, Rectf(0.0f, 0.0f, 1136.0f, 640.0f));
    EXPECT_EQ(record.stores, 0) << "only InitializeGfxDevice stores";

    // With no setter installed there is nothing to tell, and the device is still made.
    SetRenderManagerWindowRectSetter(nullptr);
    // Also drops the events of the first call, so the list checked below belongs to the second one
    // alone.
    record = StartupRecord();
    record.answer = MainDisplayContextInfo{320, 200, 2};
    EXPECT_EQ(CreateGLESGfxDevice(steps), &g_DeviceES2);
    EXPECT_EQ(record.events, (std::vector<std::string>{"context", "es2"}));
}

TEST_F(GfxDeviceStartupTest, StartUpDrawsTheDeferredLightingConclusion)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.shaderCapsLevel = 30;
    caps.hasRenderToTexture = caps.hasPackedDepthStencil = caps.hasPackedDepthStencilTexture = true;
    caps.supportsRenderTextureFormat[1] = 1;
    // Starts false, so a true afterwards can come only from the update that start-up makes.
    caps.deferredLightingSupported = false;
    record.answer.api = 2;
    ASSERT_TRUE(InitializeGfxDevice(steps));
    EXPECT_TRUE(caps.deferredLightingSupported) << "the test machine has far more than 450 MB";

    // Taking away one input must turn the conclusion from true to false. That shows the update
    // ran, although no device was made.
    caps.supportsRenderTextureFormat[1] = 0;
    record = StartupRecord();
    record.contextMade = false;
    EXPECT_FALSE(InitializeGfxDevice(steps));
    EXPECT_FALSE(caps.deferredLightingSupported) << "updated on failure too";
}

namespace
{
// The event's text records the flag as the hook found it, so one comparison checks both that the
// hook ran and what it could read.
void RecordDeviceCreated()
{
    // The stored device and the capabilities' conclusions are what the hook's work reads.
    g_Record->events.push_back(GetGraphicsCaps().deferredLightingSupported ? "created, caps final" : "created");
}
} // namespace

TEST_F(GfxDeviceStartupTest, TheDeviceCreatedHookRunsOnceAfterTheFirstDeviceIsStored)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.shaderCapsLevel = 30;
    caps.hasRenderToTexture = caps.hasPackedDepthStencil = caps.hasPackedDepthStencilTexture = true;
    caps.supportsRenderTextureFormat[1] = 1;
    caps.deferredLightingSupported = false;
    // Setting the hook also clears its ran flag, so start-ups made by earlier tests do not count.
    SetGfxDeviceCreatedHook(&RecordDeviceCreated);

    // A failed start must not use up the hook's single run: the next one, which succeeds, still
    // calls it.
    record.contextMade = false;
    EXPECT_FALSE(InitializeGfxDevice(steps));
    EXPECT_EQ(record.events, (std::vector<std::string>{"context", "store"})) << "no device, no hook";

    record = StartupRecord();
    record.answer.api = 3;
    EXPECT_TRUE(InitializeGfxDevice(steps));
    EXPECT_EQ(record.events, (std::vector<std::string>{"context", "windowRect", "es3", "store", "created, caps final"}));

    record = StartupRecord();
    record.answer.api = 2;
    EXPECT_TRUE(InitializeGfxDevice(steps));
    EXPECT_EQ(record.events, (std::vector<std::string>{"context", "windowRect", "es2", "store"})) << "once only";
    // The hook outlives the test and writes through g_Record, which TearDown sets to null.
    SetGfxDeviceCreatedHook(nullptr);
}

TEST(MainDisplayContextTest, NoProviderMeansNoContext)
{
    SetMainDisplayContextProvider(nullptr);
    // Values other than zero show that the call resets the info instead of leaving it as it was.
    MainDisplayContextInfo info{7, 7, 7};
    EXPECT_FALSE(CreateMainDisplayContext(info));
    EXPECT_EQ(info.api, 0) << "a failed creation answers no API";

    FixedProvider made(true, MainDisplayContextInfo{800, 600, 3});
    SetMainDisplayContextProvider(&made);
    ASSERT_TRUE(CreateMainDisplayContext(info));
    EXPECT_EQ(info.width, 800);
    EXPECT_EQ(info.height, 600);
    EXPECT_EQ(info.api, 3);

    // An installed provider that fails must give the same false as no provider at all.
    FixedProvider failed(false, MainDisplayContextInfo{});
    SetMainDisplayContextProvider(&failed);
    EXPECT_FALSE(CreateMainDisplayContext(info));
    // The providers are locals of this test, so the global pointer has to be cleared before they
    // go out of scope.
    SetMainDisplayContextProvider(nullptr);
}
