/*
 * Fills the answer slots through which a root controller is asked about rotation and the status
 * bar. The constructor sets the mask of a fixed-orientation controller first, and the Add
 * functions then fill only empty slots, so whatever is set earliest wins. The default rotation
 * answers read the engine's requested orientation and enabled flags anew on each call, then hand
 * them to the two For functions, which work on plain values.
 */
#include "Classes/UI/CorvaViewController.h"

#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/UI/OrientationTransforms.h"

namespace
{
// The platform mask has bit 1 << orientation, the bit RotationDriver tests. Interface orientation
// 3 is therefore 8, which the engine's numbering calls landscape left.
int FixedMask(const CorvaViewControllerBase& controller)
{
    switch (controller.Kind())
    {
    case CorvaViewControllerKind::kPortraitOnly:
        return 2;
    case CorvaViewControllerKind::kPortraitUpsideDownOnly:
        return 4;
    case CorvaViewControllerKind::kLandscapeLeftOnly:
        return 8;
    case CorvaViewControllerKind::kLandscapeRightOnly:
        return 16;
    default:
        return 0;
    }
}

bool EnabledFromEngine(bool enabled[4])
{
    // The engine's masks are 1, 2, 4 and 8, one bit lower than the platform masks 2, 4, 8 and 16,
    // so enabled[2] belongs to orientation 3.
    for (int bit = 0; bit < 4; ++bit)
        enabled[bit] = EngineOrientationEnabled(1 << bit);
    return true;
}
} // namespace

CorvaViewControllerBase::CorvaViewControllerBase(CorvaViewControllerKind kind) : m_Kind(kind)
{
    // kDefault leaves the mask slot empty, so AddRotationMethods can still supply one; a fixed
    // kind keeps its own mask through that call.
    if (kind != CorvaViewControllerKind::kDefault)
        supportedInterfaceOrientations = &FixedMask;
    AddStatusBarMethods(*this);
}

bool ShouldAutorotateToOrientationFor(int requested, const bool enabled[4], int interfaceOrientation)
{
    int bit = 0;
    const int orientation = ConvertToCorvaScreenOrientationWithMask(interfaceOrientation, &bit);
    // A request of 5 lets the enabled flags decide; another request must equal the orientation
    // exactly. Orientation 3 gives bit 4, which matches index 2 and returns enabled[2]. An
    // orientation outside 1 to 4 has been converted to 1 and is judged as portrait.
    if (requested == 5)
    {
        for (int index = 0; index < 4; ++index)
            if (bit == 1 << index)
                return enabled[index];
        return false;
    }
    return orientation == requested;
}

int SupportedInterfaceOrientationsFor(int requested, const bool enabled[4])
{
    // With only enabled[0] and enabled[2] set the sum is 2 + 8 = 10, which admits orientations 1
    // and 3.
    if (requested == 5)
        return (enabled[0] ? 2 : 0) + (enabled[1] ? 4 : 0) + (enabled[2] ? 8 : 0) + (enabled[3] ? 16 : 0);
    // A single requested orientation gives a single bit: 3 becomes 2 << 2 = 8. Requests outside 1
    // to 5 fall back to portrait, 2.
    if (requested >= 1 && requested <= 4)
        return 2 << (requested - 1);
    return 2;
}

bool ShouldAutorotateToOrientationImpl(const CorvaViewControllerBase&, int interfaceOrientation)
{
    bool enabled[4];
    EnabledFromEngine(enabled);
    return ShouldAutorotateToOrientationFor(EngineRequestedOrientation(), enabled, interfaceOrientation);
}

int SupportedInterfaceOrientationsImpl(const CorvaViewControllerBase&)
{
    bool enabled[4];
    EnabledFromEngine(enabled);
    return SupportedInterfaceOrientationsFor(EngineRequestedOrientation(), enabled);
}

bool ShouldAutorotateImpl(const CorvaViewControllerBase&)
{
    return true;
}

bool PrefersStatusBarHiddenImpl(const CorvaViewControllerBase&)
{
    return InfoPrefersStatusBarHidden();
}

int PreferredStatusBarStyleImpl(const CorvaViewControllerBase&)
{
    return InfoPreferredStatusBarStyle();
}

void AddShouldAutorotateToOrientation(CorvaViewControllerBase& controller, ShouldAutorotateToOrientationAnswer answer)
{
    // From OS 6.0 on RotationDriver asks for the mask and the autorotate flag instead, so this
    // slot stays empty there. The version flags must be set before this runs.
    if (!GetOSVersionFlags().atLeast6_0 && controller.shouldAutorotateToInterfaceOrientation == nullptr)
        controller.shouldAutorotateToInterfaceOrientation = answer;
}

void AddRotationMethods(CorvaViewControllerBase& controller, ShouldAutorotateToOrientationAnswer autorotateTo,
                        ControllerMaskAnswer mask, ControllerFlagAnswer autorotate)
{
    AddShouldAutorotateToOrientation(controller, autorotateTo);
    if (controller.supportedInterfaceOrientations == nullptr)
        controller.supportedInterfaceOrientations = mask;
    if (controller.shouldAutorotate == nullptr)
        controller.shouldAutorotate = autorotate;
}

void AddDefaultRotationMethods(CorvaViewControllerBase& controller)
{
    AddRotationMethods(controller, &ShouldAutorotateToOrientationImpl, &SupportedInterfaceOrientationsImpl,
                       &ShouldAutorotateImpl);
}

void AddStatusBarMethods(CorvaViewControllerBase& controller)
{
    if (controller.prefersStatusBarHidden == nullptr)
        controller.prefersStatusBarHidden = &PrefersStatusBarHiddenImpl;
    if (controller.preferredStatusBarStyle == nullptr)
        controller.preferredStatusBarStyle = &PreferredStatusBarStyleImpl;
}

void AddDefaultRotationAndStatusBarMethods(CorvaViewControllerBase& controller)
{
    AddDefaultRotationMethods(controller);
    AddStatusBarMethods(controller);
}
