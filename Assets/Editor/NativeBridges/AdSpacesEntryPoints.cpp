// The ad service's natives. This platform has no ad network: starting the service starts nothing,
// and no ad space ever receives an ad.
#include "Assets/Editor/NativeBridges/NativeBridgeEntry.h"

NATIVE_BRIDGE_ENTRY void _adSpacesInitialize(int /*enableTestAds*/)
{
}
