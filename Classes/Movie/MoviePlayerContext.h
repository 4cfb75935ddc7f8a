#pragma once
// One full-screen movie: the engine pauses, the movie player's controller is presented on the
// next run-loop turn, and everything is torn down when playback ends, full screen is left, a touch
// cancels it or the application resigns active. The engine resumes when the player's view has
// gone; when no player can be made at all, at once.

#include <memory>
#include <string>

class CancelMovieView;
class MoviePlayer;
class MoviePlayerController;

struct ColorRGBAf
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

class MoviePlayerContext
{
public:
    MoviePlayerContext();
    ~MoviePlayerContext();
    MoviePlayerContext(const MoviePlayerContext&) = delete;
    MoviePlayerContext& operator=(const MoviePlayerContext&) = delete;

    void InitAndPlay(const std::string& url, const ColorRGBAf& backgroundColor, int movieControlMode, int scalingMode,
                     bool cancelOnTouch);
    void ActuallyStartTheMovie(const std::string& url);
    void MoviePlayBackDidFinish();
    void AudioRouteChanged();
    void Stop();
    void Finish();

    static bool IsPlaying();
    static MoviePlayerContext* CurrentPlayingContext();

    MoviePlayer* GetMoviePlayer() const { return m_MoviePlayer; }
    MoviePlayerController* GetMovieController() const { return m_MovieController.get(); }
    CancelMovieView* GetAuxView() const { return m_AuxView.get(); }
    // The movie controller's view has disappeared: the engine runs again.
    static void MovieViewDidDisappear();
    // Stops the playing context, when there is one: the shell's stop of the current movie, installed
    // when a movie starts.
    static void StopCurrent();

private:
    void StopObserving();

    MoviePlayer* m_MoviePlayer = nullptr;
    std::unique_ptr<MoviePlayerController> m_MovieController;
    std::unique_ptr<CancelMovieView> m_AuxView;
    int m_MovieControlMode = 0;
    ColorRGBAf m_BackgroundColor;
    int m_ScalingMode = 0;
    bool m_CancelOnTouch = false;
    // Which start this context scheduled, so that a start queued before a stop does nothing.
    int m_StartSerial = 0;
    int m_FinishedToken = 0;
    int m_ExitFullscreenToken = 0;
    int m_RouteToken = 0;
};
