/*
 * Runs one full-screen movie from start to teardown around three process-wide values: the playing
 * flag, the current context and a start counter. InitAndPlay pauses the engine and queues
 * ActuallyStartTheMovie, which makes the controller, sets up and observes its player, then
 * presents it. The end of playback, a cancelling touch and the shell's stop all lead to Finish.
 * When there was a controller, Finish leaves the engine paused and MovieViewDidDisappear resumes
 * it later.
 */
#include "Classes/Movie/MoviePlayerContext.h"

#include <cstdio>

#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/Movie/CancelMovieView.h"
#include "Classes/Movie/CorvaVideoViewController.h"
#include "Classes/Movie/MovieEnvironment.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/ShellViewCollaborators.h"
#include "Platform/AppHost/Application.h"
#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/AppHost/RunLoop.h"
#include "Platform/Media/MoviePlayer.h"
#include "Platform/System/TimeSinceStartup.h"

namespace
{
// True from InitAndPlay on, so it also covers the wait before a player exists.
bool g_Playing = false;
MoviePlayerContext* g_Current = nullptr;
// Starts at 1, so the 0 of a context that has not been started matches no queued start.
int g_NextStartSerial = 1;
} // namespace

MoviePlayerContext::MoviePlayerContext() = default;

MoviePlayerContext::~MoviePlayerContext()
{
    if (m_MovieController)
        Finish();
    // A context that goes before its queued start has no controller and skips Finish. Clearing the
    // pointer here is what makes that start do nothing.
    if (g_Current == this)
        g_Current = nullptr;
    StopObserving();
}

void MoviePlayerContext::InitAndPlay(const std::string& url, const ColorRGBAf& backgroundColor, int movieControlMode,
                                     int scalingMode, bool cancelOnTouch)
{
    g_Playing = true;
    g_Current = this;
    SetShellStopCurrentMovie(&MoviePlayerContext::StopCurrent);
    SetEnginePaused(true);
    m_BackgroundColor = backgroundColor;
    m_MovieControlMode = movieControlMode;
    m_ScalingMode = scalingMode;
    m_CancelOnTouch = cancelOnTouch;
    // The copy goes into the queued call, while the member moves on with a later start of the same
    // context.
    const int serial = m_StartSerial = g_NextStartSerial++;
    RunLoop* runLoop = GetMovieEnvironment().runLoop;
    // The environment's run loop wins over the application's. With neither, the movie starts
    // before this call returns.
    if (!runLoop && GetSharedApplication())
        runLoop = &GetSharedApplication()->GetRunLoop();
    if (!runLoop)
    {
        ActuallyStartTheMovie(url);
        return;
    }
    // The caller returns before the movie shows. A context stopped or gone by then starts nothing.
    runLoop->PerformAfterDelay([this, serial, url] {
        // The pointer is compared before any member is read, since the context may be gone. The
        // serial covers a second start or a new context at the same address: a call queued with
        // serial 1 finds 2 there and stops.
        if (g_Current == this && m_StartSerial == serial)
            ActuallyStartTheMovie(url);
    });
}

void MoviePlayerContext::ActuallyStartTheMovie(const std::string& url)
{
    const MovieEnvironment& environment = GetMovieEnvironment();
    CorvaVideoViewController::Initialize();
    // The raw pointer from the factory is owned from here on, first by this local and then by the
    // wrapping controller.
    std::unique_ptr<MoviePlayerController> platform(environment.factory->MakeMoviePlayerController(url));
    if (platform)
        m_MovieController = std::make_unique<CorvaVideoViewController>(std::move(platform));
    m_MoviePlayer = m_MovieController ? m_MovieController->GetMoviePlayer() : nullptr;
    if (!m_MoviePlayer)
    {
        // Nothing will be presented and no notification will come: left paused, the game would
        // stay frozen until the next resign, so the context ends and the engine runs again now.
        std::printf("[%s]Error: %s\n", "actuallyStartTheMovie", environment.factory->GetLastError());
        std::fflush(stdout);
        Finish();
        return;
    }
    m_MoviePlayer->SetBackgroundColor(m_BackgroundColor.r, m_BackgroundColor.g, m_BackgroundColor.b,
                                      m_BackgroundColor.a);
    m_MoviePlayer->SetControlStyle(m_MovieControlMode);
    m_MoviePlayer->SetScalingMode(m_ScalingMode);

    NotificationCenter* notifications = environment.notifications;
    // Passing the player as the sender keeps out other players' notifications. The route change
    // below is observed with a null sender, as it does not come from a player.
    m_FinishedToken = notifications->AddObserver(kMoviePlayerPlaybackDidFinishNotification, m_MoviePlayer,
                                                 [this](const Notification&) { MoviePlayBackDidFinish(); });
    m_ExitFullscreenToken = notifications->AddObserver(kMoviePlayerDidExitFullscreenNotification, m_MoviePlayer,
                                                       [this](const Notification&) { MoviePlayBackDidFinish(); });
    if (GetOSVersionFlags().atLeast6_0)
        m_RouteToken = notifications->AddObserver(kAudioRouteChangeNotification, nullptr,
                                                  [this](const Notification&) { AudioRouteChanged(); });
    if (environment.presentController)
        environment.presentController(m_MovieController.get());
    if (m_CancelOnTouch)
    {
        // These zeros stand when there is no window hook. A hook that answers false may have
        // written part of the frame, so it is zeroed again.
        float frame[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (environment.firstWindowFrame && !environment.firstWindowFrame(frame))
            frame[0] = frame[1] = frame[2] = frame[3] = 0.0f;
        m_AuxView.reset(new CancelMovieView(frame, this, (float)GetTimeSinceStartup()));
    }
}

void MoviePlayerContext::MoviePlayBackDidFinish()
{
    // The status bar is put back on this path alone: Stop calls Finish directly and leaves the bar
    // as it is.
    Finish();
    const MovieEnvironment& environment = GetMovieEnvironment();
    if (environment.setStatusBarHidden)
        environment.setStatusBarHidden(environment.statusBarHiddenSetting && environment.statusBarHiddenSetting());
}

void MoviePlayerContext::AudioRouteChanged()
{
    // A route change (headphones pulled) pauses the platform's player.
    if (m_MoviePlayer)
        m_MoviePlayer->Play();
}

void MoviePlayerContext::Stop()
{
    Finish();
}

void MoviePlayerContext::StopObserving()
{
    NotificationCenter* notifications = GetMovieEnvironment().notifications;
    for (int* token : {&m_FinishedToken, &m_ExitFullscreenToken, &m_RouteToken})
    {
        // Zero marks a token that is not registered, such as the route token before OS 6.0.
        // Resetting each one makes a repeated call harmless.
        if (*token && notifications)
            notifications->RemoveObserver(*token);
        *token = 0;
    }
}

void MoviePlayerContext::Finish()
{
    // Both facts are taken before the steps below clear what they are read from. On a repeated
    // call both are false, so the engine is not resumed a second time.
    const bool wasCurrent = g_Current == this;
    const bool presented = m_MovieController != nullptr;
    if (wasCurrent)
        g_Current = nullptr;
    if (m_AuxView)
    {
        m_AuxView->RemoveFromSuperview();
        // A cancelling touch is still inside this view's TouchesEnded when the view is destroyed
        // here.
        m_AuxView.reset();
    }
    if (m_MoviePlayer)
    {
        // The player is reached through the controller, so it is stopped and forgotten before the
        // controller is reset below.
        m_MoviePlayer->Pause();
        m_MoviePlayer->Stop();
        StopObserving();
        m_MoviePlayer = nullptr;
    }
    if (m_MovieController)
    {
        if (GetMovieEnvironment().dismissController)
            GetMovieEnvironment().dismissController(m_MovieController.get());
        m_MovieController.reset();
    }
    g_Playing = false;
    // A presented controller resumes the engine when its view has gone; with none presented no
    // view will go, so the pause ends here.
    if (wasCurrent && !presented)
        SetEnginePaused(false);
}

bool MoviePlayerContext::IsPlaying()
{
    return g_Playing;
}

MoviePlayerContext* MoviePlayerContext::CurrentPlayingContext()
{
    return g_Current;
}

void MoviePlayerContext::MovieViewDidDisappear()
{
    SetEnginePaused(false);
}

void MoviePlayerContext::StopCurrent()
{
    if (g_Current)
        g_Current->Stop();
}
