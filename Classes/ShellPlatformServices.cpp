#include "Classes/ShellPlatformServices.h"

#include "Classes/Ads/AdEnvironment.h"
#include "Classes/EnginePlatform/GameCenter.h"
#include "Classes/EnginePlatform/KeyboardDelegate.h"
#include "Classes/Movie/CorvaVideoViewController.h"
#include "Classes/Movie/MovieEnvironment.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellKeyboardHost.h"
#include "Classes/ShellViewCollaborators.h"
#include "Classes/UI/CorvaView.h"
#include "Platform/AppHost/Application.h"
#include "Platform/GameService/LocalGameService.h"
#include "Runtime/Core/Logging/EngineLog.h"

#include <cstdint>
#include <cstdlib>

namespace
{
int StatusBarOrientation()
{
    Application* application = GetSharedApplication();
    return application ? application->GetStatusBarOrientation() : 1;
}

// The rotation notifications carry the game view that turned.
int ContentOrientationOf(const void* gameView)
{
    return gameView ? static_cast<const CorvaView*>(gameView)->ContentOrientation() : 1;
}

// The root controller's interface orientation is the one the game view is laid out in.
void UpdateOrientationFromRootController()
{
    const int orientation = GameViewContentOrientation();
    if (orientation < 1)
        return;
    CallRenderDelegateWithArg(RenderPluginMessage::kOnOrientationChange, reinterpret_cast<void*>(intptr_t(orientation)));
    OrientCorva(orientation);
}

// The movie controller the root view controller shows over the game, if any.
MoviePlayerController* g_PresentedMovie = nullptr;

void PresentMovieController(MoviePlayerController* controller)
{
    g_PresentedMovie = controller;
}

// The window shows no dismissal animation: the movie's view is gone as soon as it is dismissed.
void DismissMovieController(MoviePlayerController* controller)
{
    if (g_PresentedMovie == controller)
        g_PresentedMovie = nullptr;
    if (auto* shell = dynamic_cast<CorvaVideoViewController*>(controller))
        shell->ViewDidDisappear(false);
}

void SetStatusBarHidden(bool hidden)
{
    if (Application* application = GetSharedApplication())
        application->SetStatusBarHidden(hidden);
}

// The first window is the main one, which the game view fills; headless there is none.
bool FirstWindowFrame(float frame[4])
{
    const auto* view = static_cast<const CorvaView*>(ShellGetCorvaView());
    if (!ShellGetMainWindow() || !view)
        return false;
    frame[0] = 0.0f;
    frame[1] = 0.0f;
    frame[2] = view->BoundsWidth();
    frame[3] = view->BoundsHeight();
    return true;
}

std::unique_ptr<LocalGameService> MakeGameService(Application& application, const ShellPlatformServiceSettings& settings)
{
    if (settings.libraryFolder.empty())
    {
        ErrorString("No Library folder: the game service is not available");
        return nullptr;
    }
    LocalGameServiceSettings local;
    local.storePath = settings.libraryFolder + "/" + kGameServiceStoreFileName;
    local.playerAlias = settings.gameService.playerAlias;
    local.playerID = settings.gameService.playerID;
    local.achievementDescriptionsPath = settings.bundleFolder + "/" + settings.gameService.achievementDescriptions;
    auto service = std::make_unique<LocalGameService>(local, application.GetRunLoop());
    if (!service->IsLoaded())
        ErrorString(service->GetOpenError() + "; the game service is not available");
    return service;
}
} // namespace

ShellPlatformServices::ShellPlatformServices(Application& application, const ShellPlatformServiceSettings& settings)
    : m_KeyboardHost(std::make_unique<ShellKeyboardHost>(application)),
      m_GameService(MakeGameService(application, settings))
{
    SetKeyboardHost(m_KeyboardHost.get());

    AdEnvironment ads;
    ads.notifications = &application.GetNotificationCenter();
    ads.statusBarOrientation = &StatusBarOrientation;
    ads.contentOrientation = &ContentOrientationOf;
    ads.updateOrientationFromRootController = &UpdateOrientationFromRootController;
    SetAdEnvironment(ads);

    MovieEnvironment movies;
    movies.notifications = &application.GetNotificationCenter();
    movies.runLoop = &application.GetRunLoop();
    movies.presentController = &PresentMovieController;
    movies.dismissController = &DismissMovieController;
    movies.setStatusBarHidden = &SetStatusBarHidden;
    movies.statusBarHiddenSetting = &InfoStatusBarHiddenValue;
    movies.firstWindowFrame = &FirstWindowFrame;
    SetMovieEnvironment(movies);

    SetGameService(m_GameService.get());
    // Availability is decided again with this service in place.
    ResetGameCenterSupport();
}

ShellPlatformServices::~ShellPlatformServices()
{
    SetGameService(nullptr);
    ResetGameCenterSupport();
    SetMovieEnvironment(MovieEnvironment());
    SetAdEnvironment(AdEnvironment());
    SetKeyboardHost(nullptr);
    g_PresentedMovie = nullptr;
}

void InstallShellPlatformServicesAtLaunch(const ShellPlatformServiceSettings& settings)
{
    static ShellPlatformServiceSettings s_Settings;
    // Kept to the process's end on purpose: taken out at exit, the services would go after the
    // notification centre and the run loop they were installed on.
    static ShellPlatformServices* s_Services = nullptr;
    s_Settings = settings;
    GetDefaultNotificationCenter().AddObserver(kApplicationDidFinishLaunchingNotification, nullptr,
                                               [](const Notification& notification) {
                                                   auto* application = static_cast<Application*>(
                                                       const_cast<void*>(notification.sender));
                                                   if (application && !s_Services)
                                                   {
                                                       s_Services = new ShellPlatformServices(*application, s_Settings);
                                                       // The run's last scores are written before the
                                                       // process ends, however it ends its run.
                                                       std::atexit([] {
                                                           if (LocalGameService* service = s_Services->GetGameService())
                                                               service->FinishStoreWrites();
                                                       });
                                                   }
                                               });
}
