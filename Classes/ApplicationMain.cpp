#include "Classes/ApplicationMain.h"

#include <signal.h>

#include "Classes/ApplicationLog.h"
#include "Classes/ApplicationOptions.h"
#include "Classes/Corva/DisplayFunctions.h"
#include "Classes/Corva/MainDisplay.h"
#include "Classes/CorvaAppController.h"
#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/EngineShellServices.h"
#include "Classes/EnginePlatform/FixedStepClock.h"
#include "Classes/EnginePlatform/InputPump.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Classes/ShellInit.h"
#include "Classes/ShellLog.h"
#include "Classes/ShellPlatformServices.h"
#include "Classes/ScriptedInput.h"
#include "Classes/WWW/iPhoneWWW.h"
#include "Classes/WindowAlerts.h"
#include "Classes/ShellBindings.h"
#include "Platform/AppHost/Application.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/Input/PlatformTouch.h"
#include "Platform/Preferences/PlayerPrefs.h"
#include "Platform/Preferences/SQLitePreferenceStore.h"
#include "Platform/Views/SDLEventPump.h"
#include "Platform/Views/SDLGLWindow.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/ScriptBindings/ScriptRandom.h"
#include "Runtime/Player/Engine/EngineInitialization.h"
#include "Runtime/Network/MasterServerInterface.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Its address is what the registration line shows.
const int kRegisteredModulesMarker = 0;
// The scripts' seed on a fixed clock (any one does; it only has to be the same every run).
const uint32_t kFixedClockRandomSeed = 1;

void NotifyGfxInited()
{
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackGfxInited();
}

ApplicationMainHooks g_Hooks;

void NotifyPresent(const CorvaFrameStats&)
{
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackPresent();
    if (g_Hooks.framePresented)
        g_Hooks.framePresented();
}

void AnnounceFirstScene(const char* scene)
{
    ApplicationLog::Get().AnnounceStart(GetApplicationContentsPath(), scene);
}

void NotifyFramerateChange(int framesPerSecond)
{
    if (CorvaAppController* controller = GetCorvaAppController())
        controller->callbackFramerateChange(framesPerSecond);
}

// The preferences file in the Library folder; a file that cannot be used is left alone and the
// application runs on the in-memory store until it quits.
std::unique_ptr<SQLitePreferenceStore> OpenPreferences()
{
    const std::string library = GetLibraryFolder();
    if (library.empty())
        return nullptr;
    CreateDirectoryRecursive(library);
    std::string error;
    std::unique_ptr<SQLitePreferenceStore> store = SQLitePreferenceStore::Open(library + "/PlayerPrefs.sqlite", error);
    if (!store)
        ShellLog("%s; preferences are kept in memory until the application quits", error.c_str());
    return store;
}
} // namespace

int RunApplicationMain(int argc, char** argv, const ApplicationMainHooks& hooks)
{
    g_Hooks = hooks;
    // A bad option stops the run before anything starts, as do help and the version.
    ApplicationOptions options;
    std::string optionsError;
    if (!ParseApplicationOptions(argc, argv, options, optionsError))
    {
        std::fprintf(stderr, "%s: %s; see %s --help\n", hooks.programName, optionsError.c_str(), hooks.programName);
        return kExitBadInput;
    }
    if (options.help)
    {
        std::fputs(ApplicationHelpText().c_str(), stdout);
        return kExitRunEnded;
    }
    if (options.version)
    {
        std::printf("%s %s\n", hooks.programName, EngineVersionText().c_str());
        return kExitRunEnded;
    }
    // Scripted input is outside input: all of it is checked before the run, and a bad file stops it
    // before anything starts, the log file included.
    std::vector<ScriptedInputEvent> scriptedInput;
    if (!options.inputFile.empty())
    {
        std::string inputError;
        if (!ReadScriptedInput(options.inputFile, scriptedInput, inputError))
        {
            std::fprintf(stderr, "%s: %s\n", hooks.programName, PrintableArgument(inputError, kPrintablePathLength).c_str());
            return kExitBadInput;
        }
    }
    ApplicationLog::Get().Start(options);
    if (options.frameTime > 0.0)
    {
        InstallFixedStepClock(options.frameTime);
        // The sound follows the same clock: each frame mixes a frame's time of it.
        SetAudioOutputStep(options.frameTime);
        // And so do the scripts' random numbers: a run on a fixed clock repeats, a serve's
        // direction or a particle's spread included.
        ScriptRandomFixSeed(kFixedClockRandomSeed);
    }
    SetEngineStartScene(options.scene.c_str());
    // Nothing starts on a record read only in part.
    ConfigurationRecord record;
    std::string recordError;
    if (!ReadConfigurationRecord(GetApplicationContentsPath(), record, recordError))
    {
        ShellLog("%s\n", recordError.c_str());
        return kExitCouldNotStart;
    }
    SetDeviceDescription(record.device);
    SetApplicationInfo(record.info);
    SetCrossPromotionRecord(record.crossPromotion);
    MasterServerInterface::SetDefaultMasterServerHost(record.masterServerHost);
    SetInternetReachabilityOverride(record.internetReachability);
    ShellInit(record.device.systemVersion);
    const std::unique_ptr<SQLitePreferenceStore> preferences = OpenPreferences();
    if (preferences)
        PlayerPrefs::SetStore(preferences.get());
    // The shell's calls are registered with the engine's when the runtime starts.
    AddShellBindings();
    if (hooks.beforeRuntime)
        hooks.beforeRuntime();
    if (EngineInitRuntime(argc, argv) != 1)
        return kExitCouldNotStart;
    RegisterAotModules();
    ShellLogInfo("-> registered mono modules %p\n", static_cast<const void*>(&kRegisteredModulesMarker));
    signal(SIGPIPE, SIG_IGN);

    ShellCallbacks callbacks;
    callbacks.gfxInited = &NotifyGfxInited;
    callbacks.framerateChanged = &NotifyFramerateChange;
    callbacks.present = &NotifyPresent;
    callbacks.unhandledException = &ShellCrashOnUnhandledException;
    callbacks.firstSceneLoading = &AnnounceFirstScene;
    SetShellCallbacks(callbacks);
    ShellTextureCacheCalls textureCache;
    textureCache.supported = &ShellTextureCacheSupported;
    textureCache.create = &ShellCreateTextureCache;
    textureCache.flush = &ShellFlushTextureCache;
    textureCache.createTextureFromImage = &ShellCreateTextureFromImage;
    textureCache.textureName = &ShellTextureCacheGetName;
    SetShellTextureCacheCalls(textureCache);
    InstallIPhoneWWW();
    // Windowed, the main screen is a window of its size in pixels (or the largest of its shape the
    // screen holds); whatever size it is given later, it shows the whole frame scaled to fit. A window
    // that cannot open leaves the device without a context.
    std::unique_ptr<SDLGLWindow> window;
    if (!options.headless)
    {
        const DeviceDescription& screen = GetDeviceDescription();
        std::string windowError;
        window = SDLGLWindow::Create("CorvaApp", int(screen.screenWidth * screen.screenScale + 0.5f),
                                     int(screen.screenHeight * screen.screenScale + 0.5f), windowError);
        if (!window)
            ShellLog("%s\n", windowError.c_str());
    }
    if (options.headless || window)
        InitializeMainDisplay(MainDisplayRun{options.frames, options.pngFolder, window.get(), window.get(), window.get()});
    CorvaAppController controller;
    std::unique_ptr<SDLEventPump> pump;
    if (window)
    {
        pump = std::make_unique<SDLEventPump>(*window);
        // The game view is the picture in the window: fingers and the mouse on it reach the touch
        // table in its points, typed text the keyboard, controller buttons the controllers, from the
        // same drain as the window.
        static PlatformView gameView;
        const DeviceDescription& screen = GetDeviceDescription();
        gameView.width = screen.screenWidth;
        gameView.height = screen.screenHeight;
        pump->SetEventForwarder(&RouteInputEvent, CreateInputEventRouter(gameView, window.get()));
        InstallShellInputAtLaunch(std::move(scriptedInput), gameView, false);
        // Worked by hand, alerts are message boxes; a script answers them with its alert lines.
        if (options.inputFile.empty())
            InstallWindowAlertsAtLaunch();
    }
    else if (options.headless)
    {
        // Headless, the same drain of SDL's queue runs on the application's loop for the game view.
        static PlatformView headlessView;
        const DeviceDescription& screen = GetDeviceDescription();
        headlessView.width = screen.screenWidth;
        headlessView.height = screen.screenHeight;
        InstallShellInputAtLaunch(std::move(scriptedInput), headlessView, true);
    }
    // The keyboard's host, the ad and movie environments and the game service run on the
    // application's loop, so they are made once it has launched.
    ShellPlatformServiceSettings services;
    services.bundleFolder = GetApplicationContentsPath();
    services.libraryFolder = GetLibraryFolder();
    services.gameService = record.gameService;
    InstallShellPlatformServicesAtLaunch(services);
    // Unpaced (only on the fixed clock), the frames come as fast as they are made: the game's time
    // is the clock's steps, whatever the wall's time between them.
    RunApplication(argc, argv, controller, pump.get(), !options.unpaced);
    return kExitRunEnded;
}
