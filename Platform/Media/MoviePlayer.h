#pragma once
// Full-screen movie playback as the shell uses it: a movie player view controller made for a URL,
// whose player takes a background colour, a control style and a scaling mode, plays, pauses and
// stops, and posts its notifications (playback finished, full screen left) on a notification
// centre with itself as the sender; the audio system posts route changes there too.

#include <string>

constexpr const char* kMoviePlayerPlaybackDidFinishNotification = "MoviePlayerPlaybackDidFinish";
constexpr const char* kMoviePlayerDidExitFullscreenNotification = "MoviePlayerDidExitFullscreen";
constexpr const char* kAudioRouteChangeNotification = "AudioSessionRouteChange";

class MoviePlayer
{
public:
    virtual ~MoviePlayer() = default;
    virtual void SetBackgroundColor(float red, float green, float blue, float alpha) = 0;
    virtual void SetControlStyle(int style) = 0;
    virtual void SetScalingMode(int mode) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
};

class MoviePlayerController
{
public:
    virtual ~MoviePlayerController() = default;
    // Owned by the controller; null when it has none.
    virtual MoviePlayer* GetMoviePlayer() = 0;
};

class MoviePlayerFactory
{
public:
    virtual ~MoviePlayerFactory() = default;
    // Owned by the caller; null when none can be made, with the reason in GetLastError.
    virtual MoviePlayerController* MakeMoviePlayerController(const std::string& url) = 0;
    virtual const char* GetLastError() const = 0;
};

// This platform's: no movie can be played.
class NoMovieSupport final : public MoviePlayerFactory
{
public:
    MoviePlayerController* MakeMoviePlayerController(const std::string&) override { return nullptr; }
    const char* GetLastError() const override { return "no movie support"; }
};
