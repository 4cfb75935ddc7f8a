/*
 * Asks the controller whether a turn is allowed and, if so, carries it through: will-rotate, new
 * bounds, then layout and did-rotate. A refusal returns before anything has changed. The two
 * Controller functions bracket the turn, setting view animations by the engine's autorotation
 * setting at the start and enabling them at the end.
 */
#include "Classes/UI/RotationDriver.h"

#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/UI/CorvaView.h"
#include "Classes/UI/CorvaViewController.h"
#include "Classes/UI/OrientationTransforms.h"
#include "Platform/Views/ViewAnimations.h"

bool IsLandscapeInterfaceOrientation(int interfaceOrientation)
{
    return interfaceOrientation == 3 || interfaceOrientation == 4;
}

void ControllerWillRotate(CorvaViewControllerBase&, CorvaView& view, int interfaceOrientation)
{
    // Set before WillRotateTo, so observers of the will-rotate notification already see the
    // setting for this turn.
    SetViewAnimationsEnabled(EngineUseOSAutorotation());
    view.WillRotateTo(ConvertToCorvaScreenOrientation(interfaceOrientation));
}

void ControllerDidRotate(CorvaViewControllerBase&, CorvaView& view)
{
    // The controller's own view is the game view.
    view.LayoutSubviews();
    // Must follow the layout pass, which compares the new bounds with the old size and marks the
    // rebuild DidRotate performs.
    view.DidRotate();
    SetViewAnimationsEnabled(true);
}

bool RotationDriver::RotateTo(CorvaViewControllerBase& controller, int interfaceOrientation)
{
    if (interfaceOrientation < 1 || interfaceOrientation > 4 || interfaceOrientation == m_Orientation)
        return false;
    bool allowed = false;
    if (GetOSVersionFlags().atLeast6_0)
    {
        // An empty mask slot counts as portrait only, 2.
        const int mask = controller.supportedInterfaceOrientations != nullptr
                             ? controller.supportedInterfaceOrientations(controller)
                             : 2;
        const bool autorotates =
            controller.shouldAutorotate == nullptr || controller.shouldAutorotate(controller);
        // Orientation 3 tests bit 1 << 3 = 8, so a mask of 10 allows it and a mask of 2 does not.
        allowed = autorotates && (mask & (1 << interfaceOrientation)) != 0;
    }
    else
        allowed = controller.shouldAutorotateToInterfaceOrientation != nullptr
                      ? controller.shouldAutorotateToInterfaceOrientation(controller, interfaceOrientation)
                      : interfaceOrientation == 1;
    if (!allowed)
        return false;
    ControllerWillRotate(controller, m_View, interfaceOrientation);
    // m_Orientation must still hold the old value here. A turn from 1 to 3 swaps the sides; 3 to 4
    // keeps them.
    if (IsLandscapeInterfaceOrientation(interfaceOrientation) != IsLandscapeInterfaceOrientation(m_Orientation))
        m_View.SetBounds(m_View.BoundsHeight(), m_View.BoundsWidth());
    m_Orientation = interfaceOrientation;
    ControllerDidRotate(controller, m_View);
    return true;
}
