#pragma once
// The movie player's view controller as the shell presents it: it wraps the platform's controller
// (and so its player), answers rotation questions with the shell's standard answers, hands the
// platform's rotations on to the game view, and resumes the engine once its view has gone.

#include <memory>

#include "Platform/Media/MoviePlayer.h"

class CorvaViewControllerBase;

class CorvaVideoViewController final : public MoviePlayerController
{
public:
    explicit CorvaVideoViewController(std::unique_ptr<MoviePlayerController> platform);

    // Once per process: the supported orientations, should-autorotate and, before OS 6.0, the
    // per-orientation question, shared by every controller of this class.
    static void Initialize();
    // The class's answers; empty slots until Initialize.
    static const CorvaViewControllerBase& RotationAnswers();

    MoviePlayer* GetMoviePlayer() override;

    // The platform turns the interface: the game view turns with it.
    void WillRotateToInterfaceOrientation(int interfaceOrientation, double duration);
    void DidRotateFromInterfaceOrientation(int fromInterfaceOrientation);
    // The platform's own handling has run when this is called: the engine runs again.
    void ViewDidDisappear(bool animated);

private:
    std::unique_ptr<MoviePlayerController> m_Platform;
};
