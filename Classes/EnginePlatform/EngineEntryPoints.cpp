/*
 * Carries the shell's calls into the engine, from start-up through frames to shutdown. The start
 * runs in stages: hooks and runtime, then scripting and data, then graphics, then the first scene;
 * a stage that fails ends the process instead of returning an error. Settings, the screen manager
 * and the screen state are looked up anew at each call, and the queries that depend on settings or
 * the manager have an answer for when those do not exist yet. The start scene's name is the one
 * piece of state kept here.
 */
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/MouseEventDispatch.h"

#include "Classes/EnginePlatform/FirstSceneCheck.h"
#include "Classes/EnginePlatform/FixedStepClock.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>

#include "Classes/EnginePlatform/DeferredScriptNotifications.h"
#include "Classes/EnginePlatform/GameCenterResultQueue.h"
#include "Classes/EnginePlatform/EngineModuleClasses.h"
#include "Classes/EnginePlatform/EnginePlayerShell.h"
#include "Classes/EnginePlatform/EngineShellServices.h"
#include "Classes/EnginePlatform/FrameReport.h"
#include "Classes/EnginePlatform/GUIEventQueueHooks.h"
#include "Classes/EnginePlatform/IOSScreenState.h"
#include "Classes/EnginePlatform/ShellAudioBridgeImpl.h"
#include "Classes/EnginePlatform/RenderTextureHooks.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Classes/EnginePlatform/SendMessageQueue.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Platform/Preferences/PlayerPrefs.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GLES20/ShellFrameReportGLES20.h"
#include "Runtime/GfxDevice/Startup/GfxDeviceStartup.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"
#include "Runtime/Graphics/BuiltinTexturesAtStartup.h"
#include "Runtime/Graphics/GLExtensions.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Player/Screenshot/ScreenshotWriter.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Player/Levels/LevelLoading.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Core/Managers/AsyncOperation.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Startup/PlayerStartup.h"
#include "Runtime/Player/Startup/PlayerState.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
// Exits without PlayerQuitAndCleanup, unlike the scene failures in EngineLoadFirstScene, because
// the engine is only partly up when this is called.
[[noreturn]] void FailStart(const char* what)
{
    PrintfErrorToConsole("   %s\n", what);
    std::exit(1);
}

bool ApplyScreenRequests()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen && screen->ApplyPendingRequests();
}

// On false the width and height are left as the caller had them.
bool GetScreenSize(int& width, int& height)
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (!screen)
        return false;
    width = screen->GetWidth();
    height = screen->GetHeight();
    return true;
}

// The loader thread runs managed code in the domain the main thread is in when it starts.
void* CaptureScriptingDomain()
{
    return mono_domain_get();
}

void AttachLoaderThread(void* domain)
{
    // The pointer is the one CaptureScriptingDomain returned; it travels as void*, so the services
    // table needs no Mono types.
    AttachScriptingThreadForLife(static_cast<MonoDomain*>(domain));
}

// Null until the settings exist, so each caller tests the result and supplies its own default.
const PlayerSettings* Settings()
{
    return GetPlayerSettingsPtr();
}
} // namespace

void InstallEnginePlatformHooks()
{
    // The devices sit below the shell: their present reaches the shell's frame report through this.
    SetShellFrameReporter([](void*) { ReportFrameToShell(); }, nullptr);
    // The table is filled in place through the reference; the player loop reaches the shell, the
    // screen and scripting through these pointers.
    PlayerLoopServices& services = GetPlayerLoopServices();
    services.deliverDeferredScriptNotifications = &DeliverDeferredScriptNotifications;
    services.processMainThreadReleases = &ProcessMainThreadReleases;
    services.processGameCenterCallbacks = &ProcessGameCenterCallbacks;
    services.sendMouseEvents = &SendMouseEventsToScripts;
    services.screenApplyPendingChanges = &ApplyScreenRequests;
    services.screenGetSize = &GetScreenSize;
    services.screenSetMouseInsideWindow = &SetScreenCursorInsideWindow;
    services.screenManagerInit = &InitScreenManager;
    services.screenManagerRelease = &ReleaseScreenManager;
    services.scriptingCaptureDomain = &CaptureScriptingDomain;
    services.scriptingAttachLoaderThread = &AttachLoaderThread;
    services.scriptingDetachLoaderThread = &DetachScriptingThreadForLife;
    services.cleanupScripting = &CleanupScripting;
    services.screenshotWriterWait = &WaitForScreenshotWriter;
    services.processSendMessageQueue = &ProcessSendMessageQueueHook;
    SetPreloadManagerStopHook(&FinishAndStopPreloadManager);
    SetPlayerShell(&GetEnginePlayerShell());
    SetShellServices(&GetEngineShellServices());
    InstallBuiltinTexturesAtGfxStartup();
    InstallRenderTextureHooks(services);
    InstallGUIEventQueueHooks(services);
}

int EngineInitRuntime(int argc, const char* const* argv)
{
    // The hooks, the audio bridge and the module classes go in before PlayerRuntimeInit, so that
    // it and the later stages find them in place. The result is 1 on every path and says nothing
    // about failure.
    InstallEnginePlatformHooks();
    InstallShellAudioBridge();
    RegisterEngineModuleClasses();
    PlayerRuntimeInit();
    ParseCommandLine(argc, argv);
    return 1;
}

void EngineInitNoGraphics(const char* bundlePath)
{
    // A std::string must not be built from null, so a null path becomes the empty one.
    const std::string bundle = bundlePath ? bundlePath : "";
    const std::string dataFolder = AppendPathName(bundle, "Data");
    const std::string managedFolder = AppendPathName(dataFolder, "Managed");
    // The managed folder is passed twice, as the sole entry of the folder list and as a folder of
    // its own. Scripting has to be up before the engine's data is loaded in the next step.
    if (!InitializeScripting(std::vector<std::string>{managedFolder}, managedFolder, RegisterAllInternalCalls))
        FailStart("mono intialization failed");
    if (!PlayerInitEngineNoGraphics(dataFolder, bundle))
        FailStart("engine intialization failed");

    ScreenManager& screen = GetScreenManager();
    // The allowed orientations are set up before the first one is requested.
    screen.InitializeAllowedOrientations();
    RequestInitialOrientation(screen);
}

void RequestInitialOrientation(ScreenManager& screen)
{
    // 4 is auto-rotation; an index outside 0..4 requests nothing.
    const int setting = Settings() ? Settings()->defaultScreenOrientation : 4;
    if (setting == 4)
        screen.RequestOrientation(5);
    else
        screen.RequestOrientationFromSetting(setting);
}

void EngineInitGraphics()
{
    // The shell hears of the graphics device only once it exists, and before the engine's own
    // graphics start on it. Sensors and touch input follow when both steps have succeeded.
    if (!InitializeGfxDevice())
        FailStart("gfx device intialization failed");
    ShellNotifyGfxInited();
    if (!PlayerInitEngineGraphics())
        FailStart("gfx intialization failed");
    StartMotionSensors();
    InitTouchInput();
}

namespace
{
// Empty means that no start scene was asked for.
std::string g_StartScene;

// The start scene replaces the first one before the first frame; false when the bundle lacks it.
bool LoadStartScene()
{
    const BuildSettings* settings = GetBuildSettingsIfLoaded();
    // Index 0 is the scene PlayerLoadFirstScene has already loaded, so naming it does not load it
    // twice.
    if (g_StartScene.empty() || (settings && settings->FindLevelIndex(g_StartScene) == 0))
        return true;
    AsyncOperation* operation = LoadLevelAsync(g_StartScene, -1, false, true);
    if (!operation)
        return false;
    // Blocks until the preload work is done, which makes the asynchronous load complete before the
    // first frame; the operation is released only after that.
    GetPreloadManager().WaitForAll();
    operation->Release();
    return true;
}
// The bundle's entry of the scene the run shows: the start scene when one is given (as named on the
// command line when the bundle lacks it, which then stops the run), else the first.
std::string SceneThatRuns()
{
    const BuildSettings* settings = GetBuildSettingsIfLoaded();
    if (!g_StartScene.empty())
    {
        const int index = settings ? settings->FindLevelIndex(g_StartScene) : -1;
        return index >= 0 ? settings->levels[index] : g_StartScene;
    }
    return settings && !settings->levels.empty() ? settings->levels.front() : std::string();
}
} // namespace

void SetEngineStartScene(const char* name)
{
    // The name is copied, and null clears it. It has an effect only when set before
    // EngineLoadFirstScene, where it is read.
    g_StartScene = name ? name : "";
}

void EngineLoadFirstScene()
{
    // The temporary string lives until this statement ends, so the pointer is good only during the
    // call.
    ShellNotifyFirstSceneLoading(SceneThatRuns().c_str());
    PlayerLoadFirstScene();
    // A scene that loaded only in part would be drawn as something else than was made.
    const std::vector<std::string> problems = FindFirstSceneProblems();
    // All the problems are printed before the exit, so one run shows the whole list.
    for (const std::string& problem : problems)
        PrintfErrorToConsole("%s\n", problem.c_str());
    if (!problems.empty())
    {
        // The engine is all up by now: it goes down as it does when the player quits.
        PrintfErrorToConsole("   first scene failed to load\n");
        PlayerQuitAndCleanup(true, true);
        PlayerStaticTeardown();
        std::exit(1);
    }
    if (!LoadStartScene())
    {
        // The names it has, so that a mistyped one can be put right from the message.
        const BuildSettings* settings = GetBuildSettingsIfLoaded();
        std::string names;
        // Without settings the loop does not run and the list in the message stays empty. Two
        // scenes "A" and "B" read as "A, B".
        for (int i = 0; settings && i < static_cast<int>(settings->levels.size()); ++i)
            names += (names.empty() ? "" : ", ") + settings->GetLevelName(i);
        PrintfErrorToConsole("   the bundle has no scene '%s' (its scenes: %s)\n", g_StartScene.c_str(), names.c_str());
        PlayerQuitAndCleanup(true, true);
        PlayerStaticTeardown();
        std::exit(1);
    }
    // Begun after both loads, so the loading work comes before the first frame's statistics.
    GetGfxDevice().BeginFrameStats();
}

void EngineShutdown()
{
    PlayerQuitAndCleanup(true, true);
    PlayerStaticTeardown();
}

void EngineRunFrame()
{
    // A paused player skips the quit test below as well, so a quit request waits until it resumes.
    if (IsPlayerPaused() != 0)
        return;
    PlayerLoop(false, true, nullptr);
    // Advanced after the loop, so the frame just run used the clock as the previous step left it.
    AdvanceFixedStepClock();
    const InputManager* input = GetInputManager();
    // Tested once the frame is complete, so a quit requested during the frame still lets that
    // frame finish.
    if (input && input->ShouldQuit())
    {
        PlayerQuitAndCleanup(true, true);
        PlayerStaticTeardown();
        std::exit(0);
    }
}

// Runs one frame even when the player is paused, and leaves a quit request to the next
// EngineRunFrame.
void EngineRunFrameOnResign()
{
    PlayerLoop(false, true, nullptr);
    AdvanceFixedStepClock();
}

void EngineProcessInput()
{
    // While paused, neither the sensors are pumped nor the touch frame moved on, in step with
    // EngineRunFrame, which runs no frame then.
    if (IsPlayerPaused() != 0)
        return;
    PumpMotionSensors();
    AdvanceTouchFrame();
}

void SetEnginePaused(bool paused)
{
    SetPlayerPause(paused ? 2 : 0);
    // Runs on pausing and on resuming alike, so the preferences are synchronised at both changes.
    PlayerPrefs::Sync();
}

int EngineTargetFrameRate()
{
    return GetTargetFrameRateForShell();
}

void EngineFinishRendering()
{
    GetGfxDevice().FinishRendering();
}

bool EngineSupportsRenderingApi(int api)
{
    if (api == 2)
        return true;
    if (api == 3)
    {
        // Targets of 2 and above and -1 allow API 3; 0 and 1 do not. Missing settings count as 1
        // and so refuse it.
        const int target = Settings() ? Settings()->targetGlesGraphics : 1;
        return target > 1 || target == -1;
    }
    return false;
}

bool EngineIsGLExtensionSupported(const char* extension)
{
    return IsGLExtensionSupported(extension);
}

void EngineRequestResolution(unsigned width, unsigned height)
{
    PrintfToConsole("Requesting Resolution: %ux%u\n", width, height);
    // Without a screen manager the request is logged and then dropped.
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestResolution(int32_t(width), int32_t(height), 1, -1);
}

// Each side is chosen by itself: a requested 640 x 0 over a rendering size of 750 x 1334 gives 640
// x 1334.
void EngineRenderingSize(unsigned* width, unsigned* height)
{
    const IOSScreenState& state = GetIOSScreenState();
    *width = state.requestedWidth >= 1 ? unsigned(state.requestedWidth) : state.renderingWidth;
    *height = state.requestedHeight >= 1 ? unsigned(state.requestedHeight) : state.renderingHeight;
}

void EngineSystemSize(unsigned* width, unsigned* height)
{
    const IOSScreenState& state = GetIOSScreenState();
    *width = state.systemWidth;
    *height = state.systemHeight;
}

void EngineUpdateSurfaceSize(unsigned width, unsigned height, int orientation)
{
    SetSystemScreenSize(width, height, orientation);
}

void EngineSetRenderingSize(unsigned width, unsigned height)
{
    SetRenderingSize(width, height);
}

bool EngineOrientationEnabled(int orientationBit)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    // The argument is a mask, not an index; with several bits set, one allowed orientation is
    // enough for true.
    return screen && (screen->GetAllowedOrientations() & orientationBit) != 0;
}

int EngineRequestedOrientation()
{
    return GetIOSScreenState().requestedOrientation;
}

int EngineAntiAliasingSamples()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (!quality)
        return 0;
    // Holds the setting within 0 to 4: 8 becomes 4 and -1 becomes 0.
    return std::clamp(quality->GetCurrent().antiAliasing, 0, 4);
}

// False also when there are no settings yet, as in the two queries that follow.
bool EngineUse32BitColor()
{
    return Settings() && Settings()->use32BitDisplayBuffer;
}

bool EngineUse24BitDepth()
{
    return Settings() && Settings()->use24BitDepthBuffer;
}

bool EngineUseOSAutorotation()
{
    return Settings() && Settings()->useOSAutorotation;
}

int EngineTargetResolutionSetting()
{
    // The fallback 0 has no case of its own in TargetRenderingResolution, so there it means the
    // full display size.
    return Settings() ? Settings()->targetResolution : 0;
}

int EngineAccelerometerFrequency()
{
    return Settings() ? Settings()->accelerometerFrequency : 0;
}

void EngineOnLocalNotification(const ShellLocalNotification* notification)
{
    AddReceivedLocalNotification(notification);
}

void EngineOnRemoteNotification(const ShellRemotePayload* payload)
{
    AddReceivedRemoteNotification(payload);
}

void EngineOnPushToken(const ShellDeviceToken* token)
{
    SetRemoteNotificationDeviceToken(token);
}

void EngineOnPushRegistrationFailed(const ShellError* error)
{
    SetRemoteNotificationRegistrationError(error);
}

void EngineOnBannerClicked()
{
    // Only raises a flag: the script call comes from the player loop, and several clicks before
    // that delivery make one call.
    QueueBannerClicked();
}

void EngineOnBannerLoaded()
{
    QueueBannerLoaded();
}

void EngineOnInterstitialLoaded()
{
    QueueInterstitialLoaded();
}

void EngineShareAudio(int takeBack)
{
    ShellAudioBridge* audio = GetShellAudioBridge();
    if (!audio)
        return;
    // Only the value 1 takes the audio back; every other value closes FMOD.
    if (takeBack == 1)
        audio->ReloadFMODSounds();
    else
        audio->CloseFMOD();
}
