// The frame's order: the steps as a table, each with the calls it makes and the condition under
// which it makes them, compared with the trace of real frames in which every hook, service and
// the device record what they are asked to do.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Player/Loop/FrameTimingStats.h"
#include "Runtime/Player/Loop/MonotonicTicks.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
// The recorders share this one log, so the order of its entries is the order in which the frame
// reached its steps and called hooks, services, audio and device.
std::vector<std::string> g_Log;
// Off outside the frame under test: the warm-up frames of SetUp run through the same recorders but
// leave no entries and cost no ticks.
bool g_Tracing = false;
// Seconds on the engine's start-up clock. It moves only where the fixture or a test moves it, so
// the number of fixed steps due never depends on how fast the machine runs.
double g_Now = 0.0;
double FakeClock() { return g_Now; }

// The scripted tick counter: a recorded call advances it by the ticks given for its name.
uint64_t g_Ticks = 0;
std::vector<std::pair<std::string, uint64_t>> g_TicksPerCall;
uint64_t ScriptedTicks() { return g_Ticks; }

void Record(const std::string& entry)
{
    if (!g_Tracing)
        return;
    g_Log.push_back(entry);
    // Matches the whole entry, arguments included, so "delayedCalls 4" and "delayedCalls 1" can be
    // given different costs.
    for (const auto& [name, ticks] : g_TicksPerCall)
        if (name == entry)
            g_Ticks += ticks;
}
// The timing record as the frame stood before rendering (a present zeroes it).
FrameTimingStats g_StatsBeforeRender;
// Step 42 is announced before its render block begins, which makes this the last moment to copy
// the timings. The copy is taken even while tracing is off; only the log entry depends on the
// flag.
void TraceStep(int step)
{
    if (step == 42)
        g_StatsBeforeRender = GetFrameTimingStats();
    Record("#" + std::to_string(step));
}

// One recorder per hook; the index picks its name.
const char* const kHookNames[] = {
    "animatorFixedSecondPass", "animatorSecondPass", "animatorFirstPass", "animatorFixedFirstPass",
    "physicsFixedUpdate", "physicsUpdate", "physicsSkipFixedUpdate", "physicsRender",
    "physicsBeginFixedLoop", "physics2DUpdate", "physics2DFixedUpdate", "navMeshUpdate",
    "legacyAnimationUpdate", "canvasPreRender", "canvasRenderOverlays", "canvasUpdateLayout",
    "preloadManagerUpdate", "cullingAdvanceDelayedNodes", "textMeshCacheTrim", "deliverDeferredScriptNotifications",
    "fixedBehaviourUpdate", "guiProcessInputEvents", "behaviourUpdate", "particlesBeginUpdateAll",
    "lateBehaviourUpdate", "particlesUpdateSecondList", "particlesEndUpdateAll", "renderManagerUpdateAllRenderers",
    "skinningUpdateAll", "processSendMessageQueue", "updateManagerUpdate", "cullingClearNodes",
    "guiEventQueueEndFrame", "deleteAllLumacrestShaders", "processGameCenterCallbacks", "renderOffscreenCameras",
    "renderCameras", "guiSendFrameEvent"};
// A hook is a plain function pointer without arguments, so the name's index has to be a template
// argument. Indices 0 to 15 follow the declaration order of PlayerLoopHooks, because
// InstallRecorders fills that record by position; reordering either list alone would log calls
// under wrong names. Entries 21 and 22 have no Hook instance installed, as those two services get
// recorders with side effects.
template <int N>
void Hook() { Record(kHookNames[N]); }

bool g_RaisePendingIn = false; // the GUI input step raises the pending-event flag
// Runs at step 21, between the lowering of the flag in TracedFrame and step 49, so the frame sees
// the flag go from clear to raised within its own span. That change is what kPendingRises stands
// for.
void RaisingGuiInput()
{
    Record("guiProcessInputEvents");
    if (g_RaisePendingIn)
        GetInputManager()->SetTextFieldInput(true);
}

bool g_Recurse = false;
// Calls the loop from inside a running frame. The inner call has to stop at the recursion guard
// and still return true; if it got past the guard it would arrive here again and never end.
void RecursingBehaviourUpdate()
{
    Record("behaviourUpdate");
    if (g_Recurse)
    {
        EXPECT_TRUE(PlayerLoop(false, true, nullptr));
    }
}

// Only the calls the step table lists are recorded. The pause and stop overrides are silent, so a
// frame that made them would show no difference in the trace.
class RecordingAudio final : public IAudio
{
public:
    void SetPause(bool) override {}
    void FixedUpdate() override { Record("audio.FixedUpdate"); }
    void Update() override { Record("audio.Update"); }
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override { Record("audio.UpdateVideoTextures"); }
    void PauseVideoTextures() override {}
};

// A null device whose validity and threadability a test can switch between frames. IsValidState
// leaves no entry, so the frame may ask it freely without changing the expected trace;
// HandleInvalidState is recorded because it must run only for an invalid device.
class FrameDevice final : public NullGfxDevice
{
public:
    bool IsThreadable() const override { return threadable; }
    bool IsValidState() override { return valid; }
    // A successful recovery also turns the device valid, so a later validity query in the same
    // frame or the next one agrees with the returned answer.
    bool HandleInvalidState() override
    {
        Record("device.HandleInvalidState");
        if (recovers)
            valid = true;
        return recovers;
    }
    void BeginFrame() override { Record("device.BeginFrame"); NullGfxDevice::BeginFrame(); }
    void EndFrame() override { Record("device.EndFrame"); NullGfxDevice::EndFrame(); }
    void PresentFrame() override { Record("device.PresentFrame"); }
    void ResetFrameStats() override { Record("device.ResetFrameStats"); }

    bool threadable = true;
    bool valid = true;
    bool recovers = true;
};

class RecordingFrameHook final : public PlayerFrameHook
{
public:
    void Run() override { Record("frameHook"); }
};

// Describes one frame to run and to predict. TracedFrame applies the flags from batchMode onward,
// but fixedSteps and timeScaleZero only shape the expectation: the test itself must move the clock
// or set the time scale to match. The cases are initialised by position, so a new field belongs at
// the end or every case needs editing.
struct FrameCase
{
    const char* name;
    int fixedSteps;
    bool timeScaleZero;
    bool batchMode;
    bool performRendering;
    bool threadable;
    bool raisePending;
    bool frameHook;
};

// When a row's calls are expected. The condition never hides the step's own number, which the
// trace shows for skipped steps too: without rendering, "#36" still appears but
// "skinningUpdateAll" does not.
enum Condition
{
    kAlways,
    kNotBatch,
    kRendering,
    kTimeScaleZero,
    kFixedLoop,
    kRenderBatch,
    kRenderNotBatch,
    kRenderNotBatchThreadable,
    kFrameHook,
    kPendingRises,
    kNotThreadable,
    kThreadable,
};

// One row of the expected frame. A step whose calls depend on different conditions takes several
// consecutive rows with the same number, as step 42 does.
struct StepRow
{
    int step;
    Condition condition;
    std::vector<std::string> calls;
};

// The frame's steps in order, with what each calls when its condition holds (device valid).
const std::vector<StepRow>& StepTable()
{
    // The numbers after a name are the arguments the recorder received, so the table also fixes
    // values such as the 15 frames of step 11 and the delayed-call masks 4, 1, 2 and 32.
    static const std::vector<StepRow> table = {
        {1, kAlways, {}},
        {2, kAlways, {}},
        {3, kAlways, {}},
        {4, kNotBatch, {}},
        {5, kAlways, {}},
        {6, kNotThreadable, {"device.ResetFrameStats"}},
        {7, kAlways, {}},
        {8, kAlways, {}},
        {9, kAlways, {"preloadManagerUpdate"}},
        {10, kRendering, {"cullingAdvanceDelayedNodes"}},
        {11, kAlways, {"renderBufferGarbageCollect 15"}},
        {12, kAlways, {"textMeshCacheTrim"}},
        {13, kAlways, {"canvasUpdateLayout"}},
        {14, kAlways, {}},
        {15, kAlways, {"delayedCalls 4"}},
        {16, kTimeScaleZero, {"physicsSkipFixedUpdate"}},
        {17, kAlways, {"deliverDeferredScriptNotifications"}},
        {18, kFixedLoop, {}},
        {19, kAlways, {"physicsUpdate", "physics2DUpdate"}},
        {20, kAlways, {}},
        {21, kAlways, {"guiProcessInputEvents"}},
        {22, kAlways, {"sendMouseEvents 0 1"}},
        {23, kAlways, {"navMeshUpdate"}},
        {24, kAlways, {"behaviourUpdate"}},
        {25, kAlways, {"delayedCalls 2"}},
        {26, kAlways, {"animatorFirstPass", "legacyAnimationUpdate", "animatorSecondPass"}},
        {27, kAlways, {"particlesBeginUpdateAll"}},
        {28, kAlways, {"lateBehaviourUpdate"}},
        {29, kAlways, {"delayedCalls 2"}},
        {30, kAlways, {"audio.Update"}},
        {31, kAlways, {"particlesUpdateSecondList"}},
        {32, kRendering, {"physicsRender"}},
        {33, kAlways, {"particlesEndUpdateAll"}},
        {34, kAlways, {"renderManagerUpdateAllRenderers"}},
        {35, kFrameHook, {"frameHook"}},
        {36, kRendering, {"skinningUpdateAll"}},
        {37, kAlways, {"processSendMessageQueue"}},
        {38, kAlways, {"updateManagerUpdate"}},
        {39, kFrameHook, {"frameHook"}},
        {40, kRendering, {"audio.UpdateVideoTextures"}},
        {41, kAlways, {"canvasPreRender"}},
        {42, kRenderBatch, {"delayedCalls 32"}},
        {42, kRenderNotBatch,
         {"device.BeginFrame", "renderOffscreenCameras", "renderCameras", "canvasRenderOverlays", "guiSendFrameEvent",
          "delayedCalls 32", "device.EndFrame"}},
        // Present-if-needed: a threadable device presents every rendered frame, another only the
        // first after a screen change, which the warm-up frames have had.
        {42, kRenderNotBatchThreadable, {"device.PresentFrame"}},
        {43, kAlways, {"cullingClearNodes"}},
        {44, kAlways, {"screenApplyPendingChanges"}},
        {45, kAlways, {}},
        {46, kAlways, {"guiEventQueueEndFrame"}},
        {47, kAlways, {}},
        {48, kAlways, {"deleteAllLumacrestShaders"}},
        {49, kPendingRises, {"axes reset"}},
        {50, kAlways, {}},
        {51, kAlways, {"processGameCenterCallbacks"}},
        {52, kThreadable, {"device.ResetFrameStats"}},
        {53, kAlways, {}},
    };
    return table;
}

// The calls of one pass through the fixed-step loop, with their own step markers. Only the first
// pass of a frame begins the physics loop.
const std::vector<std::string>& FixedStepCalls(bool first)
{
    static const std::vector<std::string> firstStep = {
        "#1801", "physicsBeginFixedLoop", "#1802", "audio.FixedUpdate", "#1803", "fixedBehaviourUpdate",
        "#1804", "animatorFixedFirstPass", "legacyAnimationUpdate", "#1805", "physicsFixedUpdate",
        "physics2DFixedUpdate", "#1806", "animatorFixedSecondPass", "#1807", "delayedCalls 1"};
    static std::vector<std::string> later = [] {
        std::vector<std::string> calls = firstStep;
        // Index 1 is "physicsBeginFixedLoop"; an entry added before it in the first list would
        // make this erase the wrong one. The first list has 16 entries and this one 15, so three
        // fixed steps add 16 + 15 + 15 = 46 entries after "#18".
        calls.erase(calls.begin() + 1);
        return calls;
    }();
    return first ? firstStep : later;
}

bool Holds(Condition condition, const FrameCase& c)
{
    switch (condition)
    {
    case kAlways: return true;
    case kNotBatch: return !c.batchMode;
    case kRendering: return c.performRendering;
    case kTimeScaleZero: return c.timeScaleZero;
    // The loop is entered in every frame; whether it makes any call depends on fixedSteps, which
    // ExpectedFrame reads itself.
    case kFixedLoop: return true;
    case kRenderBatch: return c.performRendering && c.batchMode;
    case kRenderNotBatch: return c.performRendering && !c.batchMode;
    case kRenderNotBatchThreadable: return c.performRendering && !c.batchMode && c.threadable;
    case kFrameHook: return c.frameHook;
    case kPendingRises: return c.raisePending;
    case kNotThreadable: return !c.threadable;
    case kThreadable: return c.threadable;
    }
    return false;
}

// Turns the step table into the exact log a traced frame should leave for this case: markers for
// all steps, and calls only from rows whose condition holds.
std::vector<std::string> ExpectedFrame(const FrameCase& c)
{
    std::vector<std::string> expected;
    int lastStep = 0;
    for (const StepRow& row : StepTable())
    {
        // Pushes the marker once for consecutive rows of one step. A rendered, non-batch frame on
        // a threadable device takes "#42" from the first of the three rows, then the calls of the
        // second and third.
        if (row.step != lastStep)
            expected.push_back("#" + std::to_string(row.step));
        lastStep = row.step;
        if (!Holds(row.condition, c))
            continue;
        // Row 18 has no calls of its own. With fixedSteps 0 nothing is added, and "#19" follows
        // "#18" directly.
        if (row.step == 18)
            for (int i = 0; i < c.fixedSteps; ++i)
                for (const std::string& call : FixedStepCalls(i == 0))
                    expected.push_back(call);
        for (const std::string& call : row.calls)
            expected.push_back(call);
    }
    return expected;
}

void DelayedCalls(int mask) { Record("delayedCalls " + std::to_string(mask)); }
void GarbageCollect(int frames) { Record("renderBufferGarbageCollect " + std::to_string(frames)); }
void SendMouseEvents(int used, int one) { Record("sendMouseEvents " + std::to_string(used) + " " + std::to_string(one)); }
// Answering false means that no resolution or full-screen request was applied, so the traced
// frames stay free of screen changes, as the rows for step 42 assume.
bool ApplyPendingChanges()
{
    Record("screenApplyPendingChanges");
    return false;
}
// Leaves no entry on purpose of the table, which has no row for it; the service is installed only
// so that its call has a target.
void SignalWorker(int) {}

// Runs the real loop on a fake clock with recorders in every place the table names. The hook
// records, audio, device, clock and trace are process-wide, so SetUp saves or replaces them and
// TearDown puts them back.
class PlayerLoopOrderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ManagerTesting::EnsureClassesInitialized();
        ManagerTesting::DestroyAllManagers();
        g_Now = 100.0;
        SetTimeSinceStartupSource(&FakeClock);
        // Only these three managers are created, after the old ones are destroyed, so each test
        // starts from fresh time and input state.
        for (int slot : {int(kTimeManagerSlot), int(kInputManagerSlot), int(kBuildSettingsSlot)})
        {
            const int classID = GetGlobalManagerSlots().classIDs[slot];
            SetGlobalManager(slot, CreateGameManagerFromCode(classID));
            ASSERT_NE(GetGlobalManagerIfExists(slot), nullptr) << slot;
        }
        // Saved by value before the recorders go in, since other tests in the same process share
        // these records.
        savedHooks = GetPlayerLoopHooks();
        savedServices = GetPlayerLoopServices();
        InstallRecorders();
        SetIAudio(&audio);
        SetGfxDevice(&device);
        SetPlayerLoopTrace(&TraceStep);
        // Two frames settle the clock past its first-frame and resync steps.
        PlayerLoop(false, true, nullptr);
        // These frames also use up the first present after a screen change, so a device that is
        // not threadable is expected to present nothing in the traced frames.
        PlayerLoop(false, true, nullptr);
    }
    void TearDown() override
    {
        SetPlayerLoopTrace(nullptr);
        // The device and the audio object are members of the fixture and die after TearDown, so
        // the global pointers to them have to be cleared here.
        SetGfxDevice(nullptr);
        SetIAudio(nullptr);
        GetPlayerLoopHooks() = savedHooks;
        GetPlayerLoopServices() = savedServices;
        g_Tracing = false;
        g_Log.clear();
        ManagerTesting::DestroyAllManagers();
        SetTimeSinceStartupSource(nullptr);
    }

    void InstallRecorders()
    {
        PlayerLoopHooks& h = GetPlayerLoopHooks();
        // Filled by position: Hook<N> lands in the Nth member of the record, counted from 0.
        h = {&Hook<0>, &Hook<1>, &Hook<2>, &Hook<3>, &Hook<4>, &Hook<5>, &Hook<6>, &Hook<7>,
             &Hook<8>, &Hook<9>, &Hook<10>, &Hook<11>, &Hook<12>, &Hook<13>, &Hook<14>, &Hook<15>};
        PlayerLoopServices& s = GetPlayerLoopServices();
        s.substanceSignalWorker = &SignalWorker;
        s.preloadManagerUpdate = &Hook<16>;
        s.cullingAdvanceDelayedNodes = &Hook<17>;
        s.renderBufferGarbageCollect = &GarbageCollect;
        s.textMeshCacheTrim = &Hook<18>;
        s.delayedCallUpdate = &DelayedCalls;
        s.deliverDeferredScriptNotifications = &Hook<19>;
        s.fixedBehaviourUpdate = &Hook<20>;
        s.guiProcessInputEvents = &RaisingGuiInput;
        // With no GUI to ask, the mouse counts as unused, which is the 0 in "sendMouseEvents 0 1".
        s.guiMouseUsed = nullptr;
        s.sendMouseEvents = &SendMouseEvents;
        s.behaviourUpdate = &RecursingBehaviourUpdate;
        s.particlesBeginUpdateAll = &Hook<23>;
        s.lateBehaviourUpdate = &Hook<24>;
        s.particlesUpdateSecondList = &Hook<25>;
        s.particlesEndUpdateAll = &Hook<26>;
        s.renderManagerUpdateAllRenderers = &Hook<27>;
        s.skinningUpdateAll = &Hook<28>;
        s.processSendMessageQueue = &Hook<29>;
        s.updateManagerUpdate = &Hook<30>;
        s.cullingClearNodes = &Hook<31>;
        s.screenApplyPendingChanges = &ApplyPendingChanges;
        s.guiEventQueueEndFrame = &Hook<32>;
        s.deleteAllLumacrestShaders = &Hook<33>;
        s.processGameCenterCallbacks = &Hook<34>;
        s.renderOffscreenCameras = &Hook<35>;
        s.renderCameras = &Hook<36>;
        s.guiSendFrameEvent = &Hook<37>;
    }

    // Moves the clock so that the coming frame takes exactly this many fixed steps.
    void ArrangeFixedSteps(int steps)
    {
        TimeManager* time = GetTimeManager();
        const double fixed = time->GetFixedTime();
        const double dynamic = time->GetDynamicRecord().curTime;
        // The extra half step keeps the target away from a step boundary, where rounding could add
        // or lose a step. For example, with a fixed step of 0.02, fixed time 5.00, dynamic time
        // 5.01 and 3 steps wanted, the target is 5.07 and the clock moves by 0.06: the steps at
        // 5.02, 5.04 and 5.06 are due and the one at 5.08 is not.
        const double target = fixed + (steps + 0.5) * double(time->GetFixedDeltaTime());
        g_Now += target - dynamic;
    }

    // Runs one frame with recording on and returns its log. The flag is lowered and an axis set to
    // 1 beforehand, so that both the rise of the flag and a reset of the axes can be seen
    // afterwards. The caller must already have arranged the clock.
    std::vector<std::string> TracedFrame(const FrameCase& c)
    {
        device.threadable = c.threadable;
        g_RaisePendingIn = c.raisePending;
        InputManager* input = GetInputManager();
        input->SetTextFieldInput(false);
        input->SetJoystickAxis(1, 0, 1.0f);
        RecordingFrameHook hook;
        g_Log.clear();
        g_Tracing = true;
        EXPECT_TRUE(PlayerLoop(c.batchMode, c.performRendering, c.frameHook ? &hook : nullptr)) << c.name;
        g_Tracing = false;
        // The end-of-frame axis reset shows as the axis falling to 0.
        if (input->GetJoystickAxis(1, 0) == 0.0f)
        {
            // The reset calls no recorder, so its entry is placed by hand before "#50", the end of
            // step 49 where the table expects it. This shows that the reset happened, not at which
            // step.
            auto at = std::find(g_Log.begin(), g_Log.end(), "#50");
            g_Log.insert(at, "axes reset");
        }
        return g_Log;
    }

    PlayerLoopHooks savedHooks;
    PlayerLoopServices savedServices;
    RecordingAudio audio;
    FrameDevice device;
};
} // namespace

// The cases run one after another on the same fixture, so each also starts from the state the
// previous one left.
TEST_F(PlayerLoopOrderTest, FramesFollowTheStepTable)
{
    const FrameCase cases[] = {
        {"no fixed step due", 0, false, false, true, true, false, false},
        {"three fixed steps after a stall", 3, false, false, true, true, false, false},
        {"one fixed step with a frame hook", 1, false, false, true, true, false, true},
        {"batch mode", 0, false, true, true, true, false, false},
        {"no rendering", 1, false, false, false, true, false, false},
        {"device not threadable", 0, false, false, true, false, false, false},
        {"pending-event flag rises", 0, false, false, true, true, true, false},
    };
    for (const FrameCase& c : cases)
    {
        ArrangeFixedSteps(c.fixedSteps);
        const std::vector<std::string> trace = TracedFrame(c);
        EXPECT_EQ(trace, ExpectedFrame(c)) << c.name;
        // The no-rendering case takes one fixed step and presents nothing, yet the case after it
        // must read 0. The count therefore has to start anew in each frame instead of waiting for
        // a present to clear it.
        EXPECT_EQ(g_StatsBeforeRender.fixedStepCount, c.fixedSteps) << c.name;
    }
}

// The clock advances half a second per frame, but at time scale 0 none of it becomes due fixed
// steps. Three frames in a row show that the skip update is repeated and not sent only once.
TEST_F(PlayerLoopOrderTest, TimeScaleZeroRunsTheSkipUpdateEveryFrame)
{
    GetTimeManager()->SetTimeScale(0.0f);
    const FrameCase c = {"time scale 0", 0, true, false, true, true, false, false};
    for (int frame = 0; frame < 3; ++frame)
    {
        g_Now += 0.5;
        EXPECT_EQ(TracedFrame(c), ExpectedFrame(c)) << "frame " << frame;
    }
}

TEST_F(PlayerLoopOrderTest, InvalidDeviceThatRecoversRunsTheFrame)
{
    device.valid = false;
    device.recovers = true;
    const FrameCase c = {"device recovers", 0, false, false, true, true, false, false};
    ArrangeFixedSteps(0);
    std::vector<std::string> expected = ExpectedFrame(c);
    // Recovery belongs to step 2, so its entry goes just before "#3"; the rest of the frame must
    // be the same as with a valid device.
    expected.insert(std::find(expected.begin(), expected.end(), "#3"), "device.HandleInvalidState");
    EXPECT_EQ(TracedFrame(c), expected);
}

TEST_F(PlayerLoopOrderTest, LostDeviceSkipsTheFrameAndTheNextCallRunsNormally)
{
    CoreTesting::LogCapture log;
    device.valid = false;
    device.recovers = false;
    const int framesBefore = GetPlayerFrameCount();
    g_Log.clear();
    g_Tracing = true;
    // Called directly because TracedFrame expects the loop to return true.
    EXPECT_FALSE(PlayerLoop(false, true, nullptr));
    g_Tracing = false;
    EXPECT_EQ(g_Log, (std::vector<std::string>{"#1", "#2", "device.HandleInvalidState"}));
    EXPECT_EQ(log.Count("Skipped frame because GfxDevice is in invalid state (device lost)"), 1);
    // The early return must release the recursion guard too, or the next call would be taken for a
    // recursive one and do nothing. A skipped frame is not counted either.
    EXPECT_FALSE(IsInPlayerLoop());
    EXPECT_EQ(GetPlayerFrameCount(), framesBefore);

    device.valid = true;
    const FrameCase c = {"after the lost frame", 0, false, false, true, true, false, false};
    ArrangeFixedSteps(0);
    EXPECT_EQ(TracedFrame(c), ExpectedFrame(c));
    EXPECT_EQ(GetPlayerFrameCount(), framesBefore + 1);
}

TEST_F(PlayerLoopOrderTest, RecursiveCallLogsAndLeavesTheRunningFrameAlone)
{
    CoreTesting::LogCapture log;
    g_Recurse = true;
    const FrameCase c = {"recursive call", 0, false, false, true, true, false, false};
    ArrangeFixedSteps(0);
    // The marker lands between "behaviourUpdate" and "#25", since the inner call is made from
    // within step 24. Anything more from the inner call, or a step missing after it, would break
    // the comparison.
    std::vector<std::string> expected = ExpectedFrame(c);
    // The inner call reaches the guard only.
    expected.insert(std::find(expected.begin(), expected.end(), "#25"), "#1");
    EXPECT_EQ(TracedFrame(c), expected);
    g_Recurse = false;
    EXPECT_EQ(log.Count("PlayerLoop called recursively!"), 1);
    EXPECT_FALSE(IsInPlayerLoop());
}

// Time comes only from the scripted costs, so each sum can be checked exactly and shows which
// calls a timed phase encloses.
TEST_F(PlayerLoopOrderTest, TimedPhasesAddTheirTicksAndAPresentZeroesTheRecord)
{
    SetMonotonicTickSource(&ScriptedTicks);
    g_TicksPerCall = {{"fixedBehaviourUpdate", 1}, {"physicsFixedUpdate", 10}, {"physics2DFixedUpdate", 100},
                      {"behaviourUpdate", 1000}, {"lateBehaviourUpdate", 2000}, {"delayedCalls 4", 10000},
                      {"delayedCalls 1", 20000}, {"delayedCalls 2", 40000}, {"delayedCalls 32", 80000},
                      {"skinningUpdateAll", 3}, {"animatorFixedFirstPass", 30}, {"legacyAnimationUpdate", 300},
                      {"animatorFirstPass", 3000}, {"animatorSecondPass", 30000}, {"animatorFixedSecondPass", 7}};
    // Batch mode renders nothing and presents nothing, so the record survives the frame.
    const FrameCase c = {"two fixed steps in batch mode", 2, false, true, true, true, false, false};
    // Clears what the warm-up frames left in the record, so the sums below belong to the traced
    // frame alone.
    PlayerPresentFrame();
    ArrangeFixedSteps(2);
    TracedFrame(c);
    // A reference to the live record, so the checks after the second frame read the new values
    // through it.
    const FrameTimingStats& stats = GetFrameTimingStats();
    EXPECT_EQ(stats.fixedBehaviourUpdate, 2u * 1);
    EXPECT_EQ(stats.fixedPhysics, 2u * 110);
    EXPECT_EQ(stats.scriptUpdate, 3000u);
    // Mask 4 runs once, mask 1 once per fixed step and mask 2 at steps 25 and 29: 10000 + 40000 +
    // 80000 = 130000. Mask 32 runs inside the render block and counts there.
    EXPECT_EQ(stats.delayedCalls, 10000u + 2 * 20000 + 2 * 40000);
    EXPECT_EQ(stats.render, 80000u);
    EXPECT_EQ(stats.skinning, 3u);
    // The fixed second pass is outside the timed animation block.
    EXPECT_EQ(stats.animation, 2u * 330 + 3000 + 300 + 30000);
    EXPECT_EQ(stats.fixedStepCount, 2);

    const FrameCase presenting = {"presenting", 0, false, false, true, true, false, false};
    ArrangeFixedSteps(0);
    TracedFrame(presenting);
    // The present inside the render block zeroed the record; the block's own time lands after it.
    EXPECT_EQ(stats.fixedBehaviourUpdate + stats.fixedPhysics + stats.scriptUpdate + stats.delayedCalls +
                  stats.skinning + stats.animation,
              0u);
    // A single frame's 80000 and not 160000: the present also wiped the render time left by the
    // batch frame.
    EXPECT_EQ(stats.render, 80000u);
    EXPECT_EQ(stats.fixedStepCount, 0);
    // TearDown does not touch the tick costs or the tick source, so the test has to undo both
    // itself.
    g_TicksPerCall.clear();
    SetMonotonicTickSource(nullptr);
}

// Shows that each hook, service, the audio module and the device may be absent, and that a settled
// frame makes no lasting allocation under any memory label.
TEST_F(PlayerLoopOrderTest, FrameWithEveryHookNullCompletesAndAllocatesNothing)
{
    GetPlayerLoopHooks() = PlayerLoopHooks();
    GetPlayerLoopServices() = PlayerLoopServices();
    SetIAudio(nullptr);
    SetPlayerLoopTrace(nullptr);
    SetGfxDevice(nullptr);
    // One frame before the first snapshot, so that anything set up on first use in this
    // configuration is not counted against the measured frames.
    PlayerLoop(false, true, nullptr);
    MemoryManager& memory = GetMemoryManager();
    // Both snapshots are reserved up front, so taking them allocates nothing either.
    std::vector<size_t> before(2 * kMemLabelCount), after(2 * kMemLabelCount);
    auto snapshot = [&memory](std::vector<size_t>& into) {
        for (int label = 0; label < kMemLabelCount; ++label)
        {
            BaseAllocator* allocator = memory.GetAllocator(MemoryLabel(label));
            // Each label takes two neighbouring entries, so label 3 fills 6 and 7. The peak is
            // kept beside the current size because memory taken and freed within a frame leaves
            // the size unchanged but can still raise the peak.
            into[2 * label] = allocator ? allocator->GetAllocatedMemorySize() : 0;
            into[2 * label + 1] = allocator ? allocator->GetPeakAllocatedMemorySize() : 0;
        }
    };
    snapshot(before);
    const int framesBefore = GetPlayerFrameCount();
    for (int frame = 0; frame < 10; ++frame)
    {
        // Cycles through 0, 1 and 2 fixed steps, so the frames cover an idle fixed loop as well as
        // its first and later passes.
        ArrangeFixedSteps(frame % 3);
        EXPECT_TRUE(PlayerLoop(false, true, nullptr));
    }
    EXPECT_EQ(GetPlayerFrameCount(), framesBefore + 10);
    snapshot(after);
    EXPECT_EQ(before, after);
}

// The counterpart of the pending-event case: a flag that is up before the frame begins does not
// rise during it, so step 49 must leave the axis at 1. The loop is called directly because
// TracedFrame would lower the flag first.
TEST_F(PlayerLoopOrderTest, PendingEventFlagAlreadyRaisedLeavesTheAxesAlone)
{
    InputManager* input = GetInputManager();
    input->SetTextFieldInput(true);
    input->SetJoystickAxis(1, 0, 1.0f);
    ArrangeFixedSteps(0);
    EXPECT_TRUE(PlayerLoop(false, true, nullptr));
    EXPECT_EQ(input->GetJoystickAxis(1, 0), 1.0f);
}
