/*
 * Wraps the platform's movie controller and ties it to the shell. The rotation answers sit in one
 * record per process, which Initialize fills and the movie context asks for before it makes a
 * controller. Rotation callbacks look the game view up at each call and do nothing without one.
 */
#include "Classes/Movie/CorvaVideoViewController.h"

#include "Classes/Movie/MoviePlayerContext.h"
#include "Classes/ShellViewCollaborators.h"
#include "Classes/UI/CorvaView.h"
#include "Classes/UI/CorvaViewController.h"
#include "Classes/UI/OrientationTransforms.h"

namespace
{
// Only the rotation answers: the movie player's controller keeps the platform's status bar.
CorvaViewControllerBase& ClassAnswers()
{
    static CorvaViewControllerBase answers = [] {
        CorvaViewControllerBase record(CorvaViewControllerKind::kDefault);
        record.prefersStatusBarHidden = nullptr;
        record.preferredStatusBarStyle = nullptr;
        return record;
    }();
    return answers;
}

bool g_Initialized = false;
} // namespace

CorvaVideoViewController::CorvaVideoViewController(std::unique_ptr<MoviePlayerController> platform)
    : m_Platform(std::move(platform))
{
}

void CorvaVideoViewController::Initialize()
{
    // The record is shared by the whole process, so later movies must not add the methods to it
    // again.
    if (g_Initialized)
        return;
    g_Initialized = true;
    AddDefaultRotationMethods(ClassAnswers());
}

const CorvaViewControllerBase& CorvaVideoViewController::RotationAnswers()
{
    return ClassAnswers();
}

MoviePlayer* CorvaVideoViewController::GetMoviePlayer()
{
    // A wrapper made around null answers null here, which the movie context treats as a failed
    // start.
    return m_Platform ? m_Platform->GetMoviePlayer() : nullptr;
}

void CorvaVideoViewController::WillRotateToInterfaceOrientation(int interfaceOrientation, double)
{
    if (auto* gameView = static_cast<CorvaView*>(ShellGetCorvaView()))
        gameView->WillRotateTo(ConvertToCorvaScreenOrientationWithMask(interfaceOrientation, nullptr));
}

void CorvaVideoViewController::DidRotateFromInterfaceOrientation(int)
{
    // The root view fills the window with the game view: laying it out lays the game view out.
    if (auto* gameView = static_cast<CorvaView*>(ShellGetCorvaView()))
    {
        gameView->LayoutSubviews();
        gameView->DidRotate();
    }
}

void CorvaVideoViewController::ViewDidDisappear(bool)
{
    // Static on purpose of timing: the context may already have finished or gone when the view
    // disappears.
    MoviePlayerContext::MovieViewDidDisappear();
}
