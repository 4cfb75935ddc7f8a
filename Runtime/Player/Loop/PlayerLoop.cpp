#include "Runtime/Player/Loop/PlayerLoop.h"

#include <cmath>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/Loop/FrameTimingStats.h"
#include "Runtime/Player/Loop/MonotonicTicks.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/WebStream/WebStream.h"

namespace
{
bool g_InPlayerLoop = false;
bool g_PendingPresent = false;
bool g_PresentedSinceScreenChange = false;
int32_t g_PlayerFrameCount = 0;
FrameTimingStats g_FrameTimingStats;
PlayerLoopTrace g_Trace = nullptr;

inline void Trace(int step)
{
    if (__builtin_expect(g_Trace != nullptr, 0))
        g_Trace(step);
}

inline void Run(PlayerLoopHook hook)
{
    if (hook)
        hook();
}

inline void DelayedCalls(const PlayerLoopServices& services, int mask)
{
    if (services.delayedCallUpdate)
        services.delayedCallUpdate(mask);
}

// Adds the ticks between construction and destruction to one field.
class ScopedPhaseTimer
{
public:
    explicit ScopedPhaseTimer(uint64_t& field) : m_Field(field), m_Start(GetMonotonicTicks()) {}
    ~ScopedPhaseTimer() { m_Field += GetMonotonicTicks() - m_Start; }
    ScopedPhaseTimer(const ScopedPhaseTimer&) = delete;
    ScopedPhaseTimer& operator=(const ScopedPhaseTimer&) = delete;

private:
    uint64_t& m_Field;
    uint64_t m_Start;
};

void NetworkUpdate(int slot)
{
    if (GameManager* manager = GetGlobalManagerIfExists(slot))
        manager->NetworkUpdate();
}

void FixedStepLoop(const PlayerLoopHooks& hooks, const PlayerLoopServices& services, TimeManager* time)
{
    int steps = 0;
    while (time && time->StepFixedTime())
    {
        Trace(1801);
        if (steps++ == 0)
            Run(hooks.physicsBeginFixedLoop);
        Trace(1802);
        if (IAudio* audio = GetIAudio())
            audio->FixedUpdate();
        Trace(1803);
        {
            ScopedPhaseTimer timer(g_FrameTimingStats.fixedBehaviourUpdate);
            Run(services.fixedBehaviourUpdate);
        }
        Trace(1804);
        {
            ScopedPhaseTimer timer(g_FrameTimingStats.animation);
            Run(hooks.animatorFixedFirstPass);
            Run(hooks.legacyAnimationUpdate);
        }
        Trace(1805);
        {
            ScopedPhaseTimer timer(g_FrameTimingStats.fixedPhysics);
            Run(hooks.physicsFixedUpdate);
            Run(hooks.physics2DFixedUpdate);
        }
        Trace(1806);
        Run(hooks.animatorFixedSecondPass);
        Trace(1807);
        {
            ScopedPhaseTimer timer(g_FrameTimingStats.delayedCalls);
            DelayedCalls(services, 1);
        }
    }
    g_FrameTimingStats.fixedStepCount = steps;
}
} // namespace

bool PlayerLoop(bool batchMode, bool performRendering, PlayerFrameHook* frameHook)
{
    Trace(1);
    if (g_InPlayerLoop)
    {
        LogEngineMessage("PlayerLoop called recursively!", 0, "", __LINE__, kLogModeError, 0, 0);
        return true;
    }
    g_InPlayerLoop = true;
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    const PlayerLoopServices& services = GetPlayerLoopServices();

    Trace(2);
    GfxDevice& device = GetGfxDevice();
    if (!device.IsValidState())
    {
        g_PendingPresent = false;
        if (!device.HandleInvalidState())
        {
            LogEngineMessage("Skipped frame because GfxDevice is in invalid state (device lost)", 0, "", __LINE__,
                             kLogModeLog, 0, 0);
            g_InPlayerLoop = false;
            return false;
        }
    }
    Trace(3);
    if (services.substanceSignalWorker)
        services.substanceSignalWorker(0);
    Trace(4);
    if (!batchMode)
        UpdateMouseInsideScreen();
    Trace(5);
    const bool threadable = device.IsThreadable();
    Trace(6);
    if (!threadable)
    {
        if (!batchMode && g_PendingPresent)
            PlayerPresentFrame();
        device.ResetFrameStats();
    }
    Trace(7);
    TimeManager* time = GetTimeManager();
    if (time)
        time->Update();
    Trace(8);
    UpdateAllWebStreams();
    Trace(9);
    Run(services.preloadManagerUpdate);
    Trace(10);
    if (performRendering)
        Run(services.cullingAdvanceDelayedNodes);
    Trace(11);
    if (services.renderBufferGarbageCollect)
        services.renderBufferGarbageCollect(15);
    Trace(12);
    Run(services.textMeshCacheTrim);
    Trace(13);
    Run(hooks.canvasUpdateLayout);
    Trace(14);
    InputManager* input = GetInputManager();
    if (input)
        input->ProcessInput();
    Trace(15);
    {
        ScopedPhaseTimer timer(g_FrameTimingStats.delayedCalls);
        DelayedCalls(services, 4);
    }
    Trace(16);
    if (time && std::fabs(time->GetTimeScale()) < 0.000001f)
        Run(hooks.physicsSkipFixedUpdate);
    Trace(17);
    Run(services.deliverDeferredScriptNotifications);
    Trace(18);
    FixedStepLoop(hooks, services, time);
    Trace(19);
    Run(hooks.physicsUpdate);
    Run(hooks.physics2DUpdate);
    Trace(20);
    const bool pendingBefore = input && input->GetPendingEventFlag();
    Trace(21);
    Run(services.guiProcessInputEvents);
    Trace(22);
    if (services.sendMouseEvents)
    {
        const BuildSettings* build = GetBuildSettingsIfLoaded();
        if (build && build->usesOnMouseEvents)
            services.sendMouseEvents(services.guiMouseUsed && services.guiMouseUsed() ? 1 : 0, 1);
    }
    Trace(23);
    Run(hooks.navMeshUpdate);
    Trace(24);
    {
        ScopedPhaseTimer timer(g_FrameTimingStats.scriptUpdate);
        Run(services.processMainThreadReleases);
        Run(services.behaviourUpdate);
    }
    Trace(25);
    {
        ScopedPhaseTimer timer(g_FrameTimingStats.delayedCalls);
        DelayedCalls(services, 2);
    }
    Trace(26);
    {
        ScopedPhaseTimer timer(g_FrameTimingStats.animation);
        Run(hooks.animatorFirstPass);
        Run(hooks.legacyAnimationUpdate);
        Run(hooks.animatorSecondPass);
    }
    NetworkUpdate(kNetworkManagerSlot);
    NetworkUpdate(kMasterServerInterfaceSlot);
    Trace(27);
    Run(services.particlesBeginUpdateAll);
    Trace(28);
    {
        ScopedPhaseTimer timer(g_FrameTimingStats.scriptUpdate);
        Run(services.lateBehaviourUpdate);
    }
    Trace(29);
    {
        ScopedPhaseTimer timer(g_FrameTimingStats.delayedCalls);
        DelayedCalls(services, 2);
    }
    Trace(30);
    IAudio* audio = GetIAudio();
    if (audio)
        audio->Update();
    Trace(31);
    Run(services.particlesUpdateSecondList);
    Trace(32);
    if (performRendering && device.IsValidState())
        Run(hooks.physicsRender);
    Trace(33);
    Run(services.particlesEndUpdateAll);
    Trace(34);
    Run(services.renderManagerUpdateAllRenderers);
    Trace(35);
    if (frameHook)
        frameHook->Run();
    Trace(36);
    {
        ScopedPhaseTimer timer(g_FrameTimingStats.skinning);
        if (performRendering && device.IsValidState())
            Run(services.skinningUpdateAll);
    }
    Trace(37);
    Run(services.processSendMessageQueue);
    Trace(38);
    Run(services.updateManagerUpdate);
    Trace(39);
    if (frameHook)
        frameHook->Run();
    Trace(40);
    audio = GetIAudio();
    if (performRendering && device.IsValidState() && audio)
        audio->UpdateVideoTextures();
    Trace(41);
    Run(hooks.canvasPreRender);
    Trace(42);
    if (performRendering)
    {
        ScopedPhaseTimer timer(g_FrameTimingStats.render);
        if (batchMode)
            DelayedCalls(services, 32);
        else
        {
            PlayerRender(false);
            DelayedCalls(services, 32);
            device.EndFrame();
            PlayerPresentIfNeeded(threadable);
        }
    }
    Trace(43);
    Run(services.cullingClearNodes);
    Trace(44);
    if (services.screenApplyPendingChanges && services.screenApplyPendingChanges())
    {
        g_PendingPresent = false;
        g_PresentedSinceScreenChange = false;
    }
    Trace(45);
    if (input)
        input->ClearFrameState();
    Trace(46);
    Run(services.guiEventQueueEndFrame);
    Trace(47);
    ++g_PlayerFrameCount;
    Trace(48);
    Run(services.deleteAllLumacrestShaders);
    Trace(49);
    if (!pendingBefore && input && input->GetPendingEventFlag())
        input->ResetInputAxes();
    Trace(50);
    GetMemoryManager().FrameMaintenance(false);
    Trace(51);
    Run(services.processGameCenterCallbacks);
    Trace(52);
    if (threadable)
        device.ResetFrameStats();
    Trace(53);
    g_InPlayerLoop = false;
    return true;
}

void PlayerRender(bool presentNow)
{
    const PlayerLoopServices& services = GetPlayerLoopServices();
    GfxDevice& device = GetGfxDevice();
    for (;;)
    {
        if (!device.IsInsideFrame())
            device.BeginFrame();
        if (device.IsValidState())
            break;
        if (!device.HandleInvalidState())
        {
            LogEngineMessage("Skipped rendering frame because GfxDevice is in invalid state (device lost)", 0, "",
                             __LINE__, kLogModeLog, 0, 0);
            return;
        }
    }
    Run(services.renderOffscreenCameras);
    Run(services.renderCameras);
    Run(GetPlayerLoopHooks().canvasRenderOverlays);
    Run(services.guiSendFrameEvent);
    g_PendingPresent = true;
    if (presentNow)
    {
        device.EndFrame();
        device.PresentFrame();
        g_PendingPresent = false;
    }
}

void PlayerPresentFrame()
{
    GetGfxDevice().PresentFrame();
    g_PendingPresent = false;
    g_FrameTimingStats = FrameTimingStats();
}

void PlayerPresentIfNeeded(bool alwaysPresent)
{
    if (alwaysPresent || !g_PresentedSinceScreenChange)
        PlayerPresentFrame();
    g_PresentedSinceScreenChange = true;
}

void UpdateMouseInsideScreen()
{
    const PlayerLoopServices& services = GetPlayerLoopServices();
    InputManager* input = GetInputManager();
    int width = 0, height = 0;
    if (!input || !services.screenSetMouseInsideWindow || !services.screenGetSize ||
        !services.screenGetSize(width, height))
        return;
    const float* mouse = input->GetMousePosition();
    const bool inside = mouse[0] >= 0.0f && mouse[0] <= float(width) && mouse[1] >= 0.0f && mouse[1] <= float(height);
    services.screenSetMouseInsideWindow(inside);
}

const FrameTimingStats& GetFrameTimingStats()
{
    return g_FrameTimingStats;
}

int32_t GetPlayerFrameCount()
{
    return g_PlayerFrameCount;
}

bool IsInPlayerLoop()
{
    return g_InPlayerLoop;
}

bool IsPlayerPresentPending()
{
    return g_PendingPresent;
}

bool HasPresentedSinceScreenChange()
{
    return g_PresentedSinceScreenChange;
}

void SetPlayerLoopTrace(PlayerLoopTrace trace)
{
    g_Trace = trace;
}
