#pragma once
// The root view controllers' rotation and status-bar answers. Each answer is a slot: the fixed-
// orientation controllers fill their mask themselves, and AddRotationMethods, AddStatusBarMethods and
// their siblings fill only slots still empty, as adding a method leaves an existing one in place.

class CorvaViewControllerBase;

using ShouldAutorotateToOrientationAnswer = bool (*)(const CorvaViewControllerBase&, int interfaceOrientation);
using ControllerMaskAnswer = int (*)(const CorvaViewControllerBase&);
using ControllerFlagAnswer = bool (*)(const CorvaViewControllerBase&);
using ControllerStyleAnswer = int (*)(const CorvaViewControllerBase&);

enum class CorvaViewControllerKind
{
    kDefault,
    kPortraitOnly,
    kPortraitUpsideDownOnly,
    kLandscapeLeftOnly,
    kLandscapeRightOnly
};

class CorvaViewControllerBase
{
public:
    // Adds the status-bar answers, as every controller's start does.
    explicit CorvaViewControllerBase(CorvaViewControllerKind kind);

    CorvaViewControllerKind Kind() const { return m_Kind; }
    // Null slot: the question is not answered (the platform's default holds).
    ShouldAutorotateToOrientationAnswer shouldAutorotateToInterfaceOrientation = nullptr;
    ControllerMaskAnswer supportedInterfaceOrientations = nullptr;
    ControllerFlagAnswer shouldAutorotate = nullptr;
    ControllerFlagAnswer prefersStatusBarHidden = nullptr;
    ControllerStyleAnswer preferredStatusBarStyle = nullptr;

private:
    CorvaViewControllerKind m_Kind;
};

// The default answers, from the engine's requested orientation and enabled orientations.
bool ShouldAutorotateToOrientationImpl(const CorvaViewControllerBase&, int interfaceOrientation);
int SupportedInterfaceOrientationsImpl(const CorvaViewControllerBase&);
bool ShouldAutorotateImpl(const CorvaViewControllerBase&);
bool PrefersStatusBarHiddenImpl(const CorvaViewControllerBase&);
int PreferredStatusBarStyleImpl(const CorvaViewControllerBase&);

// The same answers from given engine values (requested orientation, enabled flags by mask bit 1, 2, 4, 8).
bool ShouldAutorotateToOrientationFor(int requested, const bool enabled[4], int interfaceOrientation);
int SupportedInterfaceOrientationsFor(int requested, const bool enabled[4]);

void AddShouldAutorotateToOrientation(CorvaViewControllerBase& controller, ShouldAutorotateToOrientationAnswer answer);
void AddRotationMethods(CorvaViewControllerBase& controller, ShouldAutorotateToOrientationAnswer autorotateTo,
                        ControllerMaskAnswer mask, ControllerFlagAnswer autorotate);
void AddDefaultRotationMethods(CorvaViewControllerBase& controller);
void AddStatusBarMethods(CorvaViewControllerBase& controller);
void AddDefaultRotationAndStatusBarMethods(CorvaViewControllerBase& controller);
