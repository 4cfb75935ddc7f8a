#include "Classes/CorvaAppController.h"

#include <GLES2/gl2.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "Classes/ContextSwitchGuard.h"
#include "Classes/Corva/GlesHelper.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/MotionSensors.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellState.h"
#include "Classes/ShellViewCollaborators.h"
#include "Platform/Folders/PlatformFolders.h"

const char* const kCorvaDidReceiveLocalNotification = "kCorvaDidReceiveLocalNotification";
const char* const kCorvaDidReceiveRemoteNotification = "kCorvaDidReceiveRemoteNotification";
const char* const kCorvaDidRegisterForRemoteNotificationsWithDeviceToken =
    "kCorvaDidRegisterForRemoteNotificationsWithDeviceToken";
const char* const kCorvaDidFailToRegisterForRemoteNotificationsWithError =
    "kCorvaDidFailToRegisterForRemoteNotificationsWithError";
const char* const kCorvaOnOpenURL = "kCorvaOnOpenURL";

namespace
{
NotificationCenter& Center()
{
    return GetDefaultNotificationCenter();
}

void PostWithObject(const char* name, const void* sender, const void* object)
{
    NotificationUserInfo info;
    info.object = object;
    Center().Post(name, sender, info);
}
} // namespace

ShellState& GetShellState()
{
    static ShellState state;
    return state;
}

CorvaAppController::~CorvaAppController()
{
    StopMotionSensors();
    ReleaseViewHierarchy(*this);
}

bool CorvaAppController::DidFinishLaunching(const LaunchOptions& options)
{
    std::puts("-> applicationDidFinishLaunching()");
    if (options.localNotification)
        EngineOnLocalNotification(static_cast<const ShellLocalNotification*>(options.localNotification));
    if (options.remoteNotification)
        EngineOnRemoteNotification(static_cast<const ShellRemotePayload*>(options.remoteNotification));
    // Device orientation notifications come from the input layer once it exists.
    EngineInitNoGraphics(GetApplicationContentsPath().c_str());
    DisplayManagerInitialize();
    MainDisplayCreateView();
    KeyboardDelegateInitialize();
    CreateViewHierarchy(*this);
    preStartCorva();
    return true;
}

void CorvaAppController::DidBecomeActive()
{
    std::puts("-> applicationDidBecomeActive()");
    ShellState& state = GetShellState();
    if (!state.applicationReady)
    {
        Application* application = GetSharedApplication();
        if (application && !m_StartScheduled)
        {
            m_StartScheduled = true;
            application->GetRunLoop().PerformAfterDelay([this] { startCorva(); });
        }
    }
    else if (state.didResignActive)
    {
        SetEnginePaused(false);
    }
    state.didResignActive = false;
}

void CorvaAppController::WillResignActive()
{
    std::puts("-> applicationWillResignActive()");
    ShellState& state = GetShellState();
    if (state.applicationReady)
    {
        SetEnginePaused(true);
        ShellStopCurrentMovie();
        EngineRunFrameOnResign();
        repaintDisplayLink();
    }
    state.didResignActive = true;
}

void CorvaAppController::DidEnterBackground()
{
    std::puts("-> applicationDidEnterBackground()");
}

void CorvaAppController::WillEnterForeground()
{
    std::puts("-> applicationWillEnterForeground()");
    RecreateGLESSurfaceIfNeeded();
}

void CorvaAppController::DidReceiveMemoryWarning()
{
    std::puts("WARNING -> applicationDidReceiveMemoryWarning()");
}

void CorvaAppController::WillTerminate()
{
    std::puts("-> applicationWillTerminate()");
    EngineShutdown();
}

void CorvaAppController::DidReceiveLocalNotification(const void* notification)
{
    PostWithObject(kCorvaDidReceiveLocalNotification, this, notification);
    EngineOnLocalNotification(static_cast<const ShellLocalNotification*>(notification));
}

void CorvaAppController::DidReceiveRemoteNotification(const void* payload)
{
    PostWithObject(kCorvaDidReceiveRemoteNotification, this, payload);
    EngineOnRemoteNotification(static_cast<const ShellRemotePayload*>(payload));
}

void CorvaAppController::DidRegisterForRemoteNotifications(const void* deviceToken)
{
    PostWithObject(kCorvaDidRegisterForRemoteNotificationsWithDeviceToken, this, deviceToken);
    EngineOnPushToken(static_cast<const ShellDeviceToken*>(deviceToken));
}

void CorvaAppController::DidFailToRegisterForRemoteNotifications(const void* error)
{
    PostWithObject(kCorvaDidFailToRegisterForRemoteNotificationsWithError, this, error);
    EngineOnPushRegistrationFailed(static_cast<const ShellError*>(error));
}

bool CorvaAppController::OpenURL(const std::string& url, const std::string& sourceApplication,
                                 const std::string& annotation)
{
    NotificationUserInfo info;
    if (!url.empty())
        info.values["url"] = url;
    if (!sourceApplication.empty())
        info.values["sourceApplication"] = sourceApplication;
    if (!annotation.empty())
        info.values["annotation"] = annotation;
    Center().Post(kCorvaOnOpenURL, this, info);
    return true;
}

void CorvaAppController::startCorva()
{
    EngineInitGraphics();
    DisplayManagerUpdateDisplayListInCorva();
    UpdateOrientationFromSplashController();
    EngineLoadFirstScene();
    ShowGameUI(*this);
    createDisplayLink();
}

int DisplayLinkIntervalAtCreation(int clampedRate)
{
    return int(60.0 / double(clampedRate));
}

int DisplayLinkIntervalForChange(int rate)
{
    if (rate < 1)
        return 1;
    const int interval = int(60.0f / float(rate));
    return interval < 1 ? 1 : interval;
}

void CorvaAppController::createDisplayLink()
{
    const int interval = DisplayLinkIntervalAtCreation(EngineTargetFrameRate());
    if (interval < 1)
    {
        std::fprintf(stderr, "Assertion failure: animationFrameInterval >= 1 in CorvaAppController::createDisplayLink "
                             "(Classes/CorvaAppController+Rendering, line 23)\n");
        std::abort();
    }
    Application* application = GetSharedApplication();
    if (!application || m_DisplayLink)
        return;
    m_DisplayLink = &application->GetRunLoop().AddDisplayLink([this] { repaintDisplayLink(); });
    m_DisplayLink->SetFrameInterval(interval);
}

void CorvaAppController::repaintDisplayLink()
{
    if (GetShellState().didResignActive)
        return;
    repaint();
    DisplayManagerPresentAllButMain();
    SetEngineBackBufferToMainSurface();
}

// Auto-rotation: once the device has turned, the game view follows it to an upright or landscape
// orientation that the engine's screen permits (the scripts switch the four permissions); one the
// engine refuses is taken up when it is permitted later.
void CorvaAppController::FollowDeviceTurn()
{
    if (!DeviceHasTurned())
        return;
    const int device = GetDeviceOrientation();
    if (device < 1 || device > 4 || device == GameViewContentOrientation())
        return;
    if (EngineOrientationEnabled(1 << (device - 1)))
        OrientCorva(device);
}

void CorvaAppController::repaint()
{
    ContextSwitchGuard guard(MainDisplayContext());
    SetEngineBackBufferToMainSurface();
    const int requested = EngineRequestedOrientation();
    if (requested != 5 && requested != GameViewContentOrientation())
        OrientCorva(requested);
    else if (requested == 5)
        FollowDeviceTurn();
    RecreateGLESSurfaceIfNeeded();
    EngineProcessInput();
    EngineRunFrame();
}

void CorvaAppController::callbackGfxInited()
{
    QueryGLESExtensionSupport();
    GetShellState().renderingReady = true;
    shouldAttachRenderDelegate();
    if (renderDelegate != nullptr)
        renderDelegate->mainDisplayInited(static_cast<CorvaRenderingSurface*>(MainDisplaySurface()));
    RecreateGLESSurface();
    // Screenshots are taken from the main display's surface only.
    auto* surface = static_cast<CorvaRenderingSurface*>(MainDisplaySurface());
    if (surface != nullptr)
        surface->allowScreenshot = true;
    SetEngineBackBufferToMainSurface();
    if (surface != nullptr)
        glViewport(0, 0, GLsizei(surface->targetW), GLsizei(surface->targetH));
}

void CorvaAppController::callbackPresent()
{
    ShellState& state = GetShellState();
    if (state.skipPresent || state.didResignActive)
        return;
    MainDisplayPresent();
    ++state.presentedFrames;
}

void CorvaAppController::callbackFramerateChange(int framesPerSecond)
{
    if (m_DisplayLink)
        m_DisplayLink->SetFrameInterval(DisplayLinkIntervalForChange(framesPerSecond));
}

CorvaAppController* GetCorvaAppController()
{
    Application* application = GetSharedApplication();
    return application ? dynamic_cast<CorvaAppController*>(&application->GetDelegate()) : nullptr;
}

int ShellGetContentOrientation()
{
    return GetCorvaAppController() ? GameViewContentOrientation() : 0;
}
