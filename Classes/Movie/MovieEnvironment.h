#pragma once
// What the full-screen movie context uses of the rest of the shell: the movie player factory, the
// notification centre the players post on, the main run loop, the root view controller's present
// and dismiss, the status bar, and the application's first window (for the cancel-on-touch view).
// The shell installs it; without one the platform's (no movie support) answers.

class MoviePlayerFactory;
class MoviePlayerController;
class NotificationCenter;
class RunLoop;

struct MovieEnvironment
{
    MoviePlayerFactory* factory = nullptr;
    NotificationCenter* notifications = nullptr;
    // Null: the shared application's, while one runs (else the start is not deferred).
    RunLoop* runLoop = nullptr;
    void (*presentController)(MoviePlayerController* controller) = nullptr;
    void (*dismissController)(MoviePlayerController* controller) = nullptr;
    void (*setStatusBarHidden)(bool hidden) = nullptr;
    // Info.plist's "UIStatusBarHidden".
    bool (*statusBarHiddenSetting)() = nullptr;
    // False when the application has no window; the frame is in window points.
    bool (*firstWindowFrame)(float frame[4]) = nullptr;
};

// Null members are the platform's own (no movie support, the default notification centre).
void SetMovieEnvironment(const MovieEnvironment& environment);
const MovieEnvironment& GetMovieEnvironment();
