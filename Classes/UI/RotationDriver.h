#pragma once
// The platform's part of a rotation of the game view's window: the root controller is asked (on OS
// 6.0 and later its supported mask and whether it autorotates, before that whether it autorotates to
// the orientation), and when it agrees it hears will-rotate, the window's root view gets the turned
// bounds (width and height swap between portrait and landscape) and it hears did-rotate.

class CorvaView;
class CorvaViewControllerBase;

class RotationDriver
{
public:
    // The view's bounds are those of the portrait interface orientation (1) to begin with.
    explicit RotationDriver(CorvaView& view) : m_View(view) {}

    // False when the controller refuses the interface orientation (1..4) or it is the current one.
    bool RotateTo(CorvaViewControllerBase& controller, int interfaceOrientation);
    int InterfaceOrientation() const { return m_Orientation; }
    // Sets the orientation without asking or rotating (a forced reorientation's new controller).
    void SetInterfaceOrientation(int interfaceOrientation) { m_Orientation = interfaceOrientation; }

private:
    CorvaView& m_View;
    int m_Orientation = 1;
};

// The controller's rotation messages, as the driver sends them.
void ControllerWillRotate(CorvaViewControllerBase& controller, CorvaView& view, int interfaceOrientation);
void ControllerDidRotate(CorvaViewControllerBase& controller, CorvaView& view);

bool IsLandscapeInterfaceOrientation(int interfaceOrientation);
