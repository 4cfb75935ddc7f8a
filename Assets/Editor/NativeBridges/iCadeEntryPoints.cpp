// The cabinet bridge's natives, called by name by the managed cabinet binding on the main thread.
#include "Assets/Editor/NativeBridges/CabinetInputFeeds.h"
#include "Assets/Editor/NativeBridges/NativeBridgeEntry.h"
#include "Assets/Editor/NativeBridges/iCadeManager.h"
#include "Runtime/Core/Logging/EngineLog.h"

NATIVE_BRIDGE_ENTRY void _iCadeSetActive(int active)
{
    iCadeManager::sharedManager().setActive(active != 0);
}

NATIVE_BRIDGE_ENTRY void iCadeUpdateState(iCadePluginState* state)
{
    const iCadePluginState& current = iCadeManager::sharedManager().state();
    if (!state)
    {
        ErrorString("iCadeUpdateState: the state to fill is null");
        return;
    }
    *state = current;
    // The keyboard and the first game controller hold inputs too, decoder on or off.
    CabinetInputFeeds::Shared().AddHeldInputs(*state);
}
