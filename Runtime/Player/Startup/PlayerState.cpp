/*
 * Keeps the pause state, the target frame rate and the global managers' file source in
 * process-wide variables and carries out changes to them. A pause request passes the shell first,
 * then reaches audio, the time manager and finally the scripts. Quitting has two layers:
 * PlayerRequestQuit asks the scripts and stops running services, and PlayerQuitAndCleanup takes
 * the managers down once that was granted.
 */
#include "Runtime/Player/Startup/PlayerState.h"

#include <optional>

#include "Runtime/Core/GameObjects/GameObjectQueries.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Serialize/PersistentManager/PersistentManagerFileSource.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Player/Engine/EngineInitialization.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Startup/PlayerShell.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

namespace
{
int g_PauseState = 0;
int g_TargetFrameRate = -1;
std::optional<PersistentManagerFileSource> g_ManagerFileSource;

void ReleaseScreenFlags()
{
    if (PlayerLoopServices& services = GetPlayerLoopServices(); services.screenSetMouseInsideWindow)
        services.screenSetMouseInsideWindow(false);
    GetPlayerShell().SetCursorLock(false);
}

void BroadcastFlag(MessageIdentifier& message, bool flag)
{
    MessageData data;
    data.type = kParamFlag;
    data.value = flag ? 1 : 0;
    BroadcastMessageToAll(message, data);
}
} // namespace

void InstallPlayerManagerFileSource(PersistentManager& persistent)
{
    // Installing again replaces the earlier source in the same storage, so the registered address
    // stays valid until the reset at quit.
    g_ManagerFileSource.emplace(persistent);
    SetGlobalManagerFileSource(&*g_ManagerFileSource);
}

void SetPlayerPause(int state)
{
    // Everything below, the no-change test included, works on the shell's answer: if a running
    // player's 2 comes back as 0, nothing happens.
    state = GetPlayerShell().PlatformPauseState(state);
    if (state == g_PauseState)
        return;
    // A request made before the build settings are loaded is dropped, not remembered.
    if (!GetBuildSettingsIfLoaded())
        return;
    if (IAudio* audio = GetIAudio())
        audio->SetPause(state != 0);
    if (TimeManager* time = GetTimeManager())
        time->OnPauseChanged();
    if (state == 2)
    {
        ReleaseScreenFlags();
        g_PauseState = 2;
    }
    else
        g_PauseState = 0;
    BroadcastFlag(kOnApplicationPause, g_PauseState == 2);
}

int IsPlayerPaused()
{
    return g_PauseState;
}

bool PlayerRequestQuit(bool force)
{
    if (!GetPlayerSettingsPtr())
        return true;
    InputManager* input = GetInputManager();
    if (input)
        input->QuitApplication();
    MessageData none;
    // Sent before ShouldQuit is read, because scripts cancel from this message. A forced quit
    // sends it too but ignores the answer, and without an input manager nothing can refuse.
    BroadcastMessageToAll(kOnApplicationQuit, none);
    if (!force && input && !input->ShouldQuit())
        return false;
    if (IAudio* audio = GetIAudio())
        audio->StopVideoTextures();
    for (int slot : {kNetworkManagerSlot, kMasterServerInterfaceSlot})
        if (GameManager* manager = GetGlobalManagerIfExists(slot))
            manager->NetworkShutdown();
    ReleaseScreenFlags();
    StopPreloadManager();
    return true;
}

bool PlayerQuitAndCleanup(bool fullCleanup, bool force)
{
    // Set directly rather than through SetPlayerPause, so the player counts as paused during the
    // quit handlers without a pause message going out.
    g_PauseState = 2;
    if (!PlayerRequestQuit(force))
    {
        g_PauseState = 0;
        return false;
    }
    DeletePreloadManager();
    PlayerShell& shell = GetPlayerShell();
    // Without full cleanup this is the only preference write of the quit.
    shell.SyncPlayerPrefs();
    shell.ResetTouches();
    if (fullCleanup)
    {
        CleanupEngine();
        // The scene's scripts ran their OnDestroy while the objects went and may have stored
        // preferences there (a game session saves its scores): those go to disk as well.
        shell.SyncPlayerPrefs();
        if (PlayerLoopHook cleanupScripting = GetPlayerLoopServices().cleanupScripting)
            cleanupScripting();
    }
    // Unregistered before it is destroyed, and destroyed before the persistent manager it was
    // built on.
    SetGlobalManagerFileSource(nullptr);
    g_ManagerFileSource.reset();
    DeletePersistentManager();
    shell.ReleaseHardwareStatistics();
    return true;
}

bool GetRunInBackground()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings && settings->runInBackground;
}

void SetRunInBackground(bool run)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (!settings || settings->runInBackground == run)
        return;
    settings->runInBackground = run;
    // Only switching the setting on acts on the pause state; switching it off never pauses a
    // running player.
    if (run && IsPlayerPaused())
        SetPlayerPause(0);
}

int GetTargetFrameRate()
{
    return g_TargetFrameRate;
}

void SetTargetFrameRate(int framesPerSecond)
{
    // Stored and passed on as given: after 1000, GetTargetFrameRate returns 1000 while
    // GetTargetFrameRateForShell returns 60.
    g_TargetFrameRate = framesPerSecond;
    GetPlayerShell().NotifyFramerateChange(framesPerSecond);
}

int GetTargetFrameRateForShell()
{
    if (g_TargetFrameRate <= 0)
        return 30;
    return g_TargetFrameRate > 60 ? 60 : g_TargetFrameRate;
}
