// The cross-promotion binding's natives, called by name on the main thread. The first of them makes
// the manager; while the configuration names no feed they do nothing.
#include "Assets/Editor/Fennowick/CrossSellManager.h"
#include "Assets/Editor/NativeBridges/NativeBridgeEntry.h"
#include "Classes/ShellViewCollaborators.h"

// Starts the first fetch; the product list then loads by itself once that feed has been read. A
// repeated call cancels the fetch in flight and begins again.
NATIVE_BRIDGE_ENTRY void _initCrossSell()
{
    if (CrossSellManager::IsConfigured())
        CrossSellManager::sharedManager().getProductURL();
}

NATIVE_BRIDGE_ENTRY void _showButton(int corner)
{
    if (!CrossSellManager::IsConfigured())
        return;
    CrossSellManager& manager = CrossSellManager::sharedManager();
    // The manager returns early when the button already sits at this corner, and otherwise leaves
    // it hidden, so the visibility call below is needed in both cases.
    manager.createAndAddButtonAtCorner(corner, ShellGetRootViewController());
    manager.setButtonVisible(true);
}

NATIVE_BRIDGE_ENTRY void _hideButton()
{
    if (CrossSellManager::IsConfigured())
        CrossSellManager::sharedManager().setButtonVisible(false);
}

NATIVE_BRIDGE_ENTRY void _openCrossPromo()
{
    // The null button is accepted because the handler never reads its argument; the engine is
    // paused just as after a tap.
    if (CrossSellManager::IsConfigured())
        CrossSellManager::sharedManager().animatedButtonTouchUp(nullptr);
}

NATIVE_BRIDGE_ENTRY void _showFBLikeButton(int corner)
{
    if (!CrossSellManager::IsConfigured())
        return;
    CrossSellManager& manager = CrossSellManager::sharedManager();
    manager.createAndAddFBButtonAtCorner(corner, ShellGetRootViewController());
    manager.setFBButtonVisible(true);
}

NATIVE_BRIDGE_ENTRY void _hideFBLikeButton()
{
    if (CrossSellManager::IsConfigured())
        CrossSellManager::sharedManager().setFBButtonVisible(false);
}

NATIVE_BRIDGE_ENTRY int _isFBLoggedIn()
{
    // The conditional binds last, so an unconfigured promotion gives 0 without creating the
    // manager.
    return CrossSellManager::IsConfigured() && CrossSellManager::sharedManager().isFBLoggedIn() ? 1 : 0;
}

NATIVE_BRIDGE_ENTRY void _FBLogOut()
{
    if (CrossSellManager::IsConfigured())
        CrossSellManager::sharedManager().FBLogOut();
}
