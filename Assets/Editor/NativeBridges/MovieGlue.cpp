#include "Assets/Editor/NativeBridges/MovieGlue.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Assets/Editor/NativeBridges/NativeBridgeEntry.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/Movie/MovieEnvironment.h"
#include "Platform/AppHost/Application.h"
#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/Media/MoviePlayer.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
// The platform retains a presented controller until it has dismissed itself; here the glue holds
// it for the platform, from the presentation to the turn after its finish.
struct PresentedMovie
{
    std::unique_ptr<MoviePlayerController> controller;
    int finishedToken = 0;
};

std::vector<std::unique_ptr<PresentedMovie>> g_Playing;
// Finished ones, released outside the player's own post.
std::vector<std::unique_ptr<PresentedMovie>> g_Finished;

void ReleaseFinished()
{
    g_Finished.clear();
}

void Finished(PresentedMovie* movie)
{
    const MovieEnvironment& environment = GetMovieEnvironment();
    environment.notifications->RemoveObserver(movie->finishedToken);
    SetEnginePaused(false);
    if (environment.setStatusBarHidden)
        environment.setStatusBarHidden(true);
    if (environment.dismissController)
        environment.dismissController(movie->controller.get());
    const auto found = std::find_if(g_Playing.begin(), g_Playing.end(),
                                    [movie](const std::unique_ptr<PresentedMovie>& held) { return held.get() == movie; });
    if (found == g_Playing.end())
        return;
    g_Finished.push_back(std::move(*found));
    g_Playing.erase(found);
    RunLoop* runLoop = environment.runLoop;
    if (!runLoop && GetSharedApplication())
        runLoop = &GetSharedApplication()->GetRunLoop();
    if (runLoop)
        runLoop->PerformAfterDelay(&ReleaseFinished);
}
} // namespace

void PlayMovieFullScreen(const std::string& url)
{
    // A post that finished an earlier movie has returned by now.
    ReleaseFinished();
    SetEnginePaused(true);
    const MovieEnvironment& environment = GetMovieEnvironment();
    auto movie = std::make_unique<PresentedMovie>();
    movie->controller.reset(environment.factory->MakeMoviePlayerController(url));
    MoviePlayer* player = movie->controller ? movie->controller->GetMoviePlayer() : nullptr;
    if (!player)
    {
        // No player will ever report an end: paused now, the game would stay frozen for good.
        PrintfErrorToConsole("_PlayMovie: no movie player for '%s': %s\n", url.c_str(),
                             environment.factory->GetLastError());
        SetEnginePaused(false);
        return;
    }
    PresentedMovie* held = movie.get();
    held->finishedToken = environment.notifications->AddObserver(
        kMoviePlayerPlaybackDidFinishNotification, player, [held](const Notification&) { Finished(held); });
    g_Playing.push_back(std::move(movie));
    if (environment.presentController)
        environment.presentController(held->controller.get());
}

int CountMoviesPlaying()
{
    return int(g_Playing.size());
}

NATIVE_BRIDGE_ENTRY void _PlayMovie(const char* url)
{
    if (!url)
    {
        PrintfErrorToConsole("_PlayMovie: the movie's address is null\n");
        return;
    }
    PlayMovieFullScreen(url);
}
