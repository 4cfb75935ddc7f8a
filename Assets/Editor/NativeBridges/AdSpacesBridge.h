#pragma once
// The ad-space service the ad-space binding's natives drive. Until one is set, the first call makes
// the local one, which has no ads. Its reports reach the managed manager as native messages.

class AdSpaceService;

// The game object the reports are addressed to: the manager names its object after its type.
inline constexpr const char* kAdSpacesManagerObject = "AdSpacesManager";

// Not owned; null goes back to the local service. Tests set a scripted one.
void SetBridgeAdSpaceService(AdSpaceService* service);
AdSpaceService& GetBridgeAdSpaceService();
