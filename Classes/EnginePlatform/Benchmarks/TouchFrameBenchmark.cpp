// One input frame with ten moving touches: the touch event, the frame's close, the simulated
// mouse and its GUI events, against a plain loop copying the same ten records.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Classes/EnginePlatform/GUIEventPush.h"
#include "Classes/EnginePlatform/IOSScreenState.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/IMGUI/InputEvent.h"

namespace
{
constexpr int kTouches = 10;
PlatformView g_View{0.0f, 0.0f, 320.0f, 480.0f};
int g_GUIEvents = 0;

void CountGUIEvent(const InputEvent&)
{
    ++g_GUIEvents;
}

void Setup()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    InputManager::InitializeClass();
    auto* input = new InputManager(kMemBaseObject, kCreateDeferRegistration);
    input->ResetToDefaults();
    SetGlobalManager(kInputManagerSlot, input);
    InitScreenManager();
    SetRenderingSize(640, 960);
    SetTouchGameView(&g_View);
    SetGUIEventQueuePush(&CountGUIEvent);
    InitTouchInput();
}

void MoveTouches(std::vector<PlatformTouch>& touches, int frame)
{
    for (int i = 0; i < kTouches; ++i)
    {
        PlatformTouch& touch = touches[(size_t)i];
        touch.previousWindowX = touch.windowX;
        touch.previousWindowY = touch.windowY;
        touch.windowX = (float)(10 * i + frame % 50);
        touch.windowY = (float)(20 + frame % 70);
        touch.phase = frame == 0 ? kTouchBegan : kTouchMoved;
        touch.timestamp = frame / 60.0;
    }
}

std::vector<PlatformTouch> MakeTouches(std::vector<uintptr_t>& all)
{
    std::vector<PlatformTouch> touches(kTouches);
    for (int i = 0; i < kTouches; ++i)
    {
        touches[(size_t)i].identity = (uintptr_t)(100 + i);
        touches[(size_t)i].view = &g_View;
        touches[(size_t)i].tapCount = 1;
        all.push_back(touches[(size_t)i].identity);
    }
    return touches;
}

void BM_TouchFrameWithTenMovingTouches(benchmark::State& state)
{
    Setup();
    std::vector<uintptr_t> all;
    std::vector<PlatformTouch> touches = MakeTouches(all);
    int frame = 0;
    for (auto _ : state)
    {
        MoveTouches(touches, frame++);
        PlatformTouchEvent event{touches.data(), kTouches, all.data(), kTouches};
        EngineOnTouchesMoved(event);
        AdvanceTouchFrame();
        benchmark::DoNotOptimize(GetActiveTouchCount());
    }
    benchmark::DoNotOptimize(g_GUIEvents);
}
BENCHMARK(BM_TouchFrameWithTenMovingTouches);

// The baseline: the same records moved and copied into a table by a plain loop.
void BM_PlainLoopCopyingTheRecords(benchmark::State& state)
{
    std::vector<uintptr_t> all;
    std::vector<PlatformTouch> touches = MakeTouches(all);
    TouchRecord table[kTouchSlotCount] = {};
    int frame = 0;
    for (auto _ : state)
    {
        MoveTouches(touches, frame++);
        for (int i = 0; i < kTouches; ++i)
        {
            const PlatformTouch& touch = touches[(size_t)i];
            TouchRecord& record = table[i];
            record.fingerId = i;
            record.positionX = touch.windowX;
            record.positionY = touch.windowY;
            record.rawPositionX = touch.windowX;
            record.rawPositionY = touch.windowY;
            record.positionDeltaX = touch.windowX - touch.previousWindowX;
            record.positionDeltaY = touch.windowY - touch.previousWindowY;
            record.tapCount = touch.tapCount;
            record.phase = touch.phase;
        }
        benchmark::DoNotOptimize(table);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoopCopyingTheRecords);
} // namespace

BENCHMARK_MAIN();
