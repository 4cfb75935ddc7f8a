// The ad-space binding's natives: each hands its call to the ad-space service, whose reports go to
// the manager as native messages. Texts come as UTF-8 (a null text as an empty one). Targeting data
// is personal: the log names what was set, never its contents.
#include <string>

#include "Assets/Editor/NativeBridges/AdSpacesBridge.h"
#include "Assets/Editor/NativeBridges/NativeBridgeEntry.h"
#include "Classes/EnginePlatform/SendMessageQueue.h"
#include "Platform/Ads/NoAdSpaces.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
// Null means that the local service answers. The pointer is not owned, so a service set here must
// live until it is replaced or set back to null.
AdSpaceService* g_Installed = nullptr;

class ManagerMessages final : public AdSpaceReports
{
public:
    // The kind of report becomes the method called on the manager object and the ad space its only
    // argument.
    void Report(const char* message, const std::string& space) override
    {
        CorvaSendMessage(kAdSpacesManagerObject, message, space.c_str());
    }
};

// Given to the service by reference, so it lives as long as the program and not just for the call
// that initializes.
ManagerMessages g_Messages;

AdSpaceService& LocalService()
{
    // Made at the first call that finds no service set, and the same one is used from then on.
    static NoAdSpaces service;
    return service;
}

std::string Text(const char* text)
{
    // A std::string must not be built from a null pointer, hence the check.
    return text ? std::string(text) : std::string();
}
} // namespace

void SetBridgeAdSpaceService(AdSpaceService* service)
{
    // Only the pointer changes: the new service is not initialized here, and cookies or keywords
    // given to the previous one are not carried over.
    g_Installed = service;
}

AdSpaceService& GetBridgeAdSpaceService()
{
    return g_Installed ? *g_Installed : LocalService();
}

NATIVE_BRIDGE_ENTRY void _adSpacesInitialize(int enableTestAds)
{
    GetBridgeAdSpaceService().Initialize(enableTestAds != 0, g_Messages);
}

NATIVE_BRIDGE_ENTRY void _adSpacesSetUserCookies(const char* cookiesJson)
{
    LogString("Ad spaces: user cookies set");
    GetBridgeAdSpaceService().SetUserCookies(Text(cookiesJson));
}

NATIVE_BRIDGE_ENTRY void _adSpacesClearUserCookies()
{
    LogString("Ad spaces: user cookies cleared");
    GetBridgeAdSpaceService().ClearUserCookies();
}

NATIVE_BRIDGE_ENTRY void _adSpacesSetKeywords(const char* keywordsJson)
{
    LogString("Ad spaces: keywords set");
    GetBridgeAdSpaceService().SetKeywords(Text(keywordsJson));
}

NATIVE_BRIDGE_ENTRY void _adSpacesClearKeywords()
{
    LogString("Ad spaces: keywords cleared");
    GetBridgeAdSpaceService().ClearKeywords();
}

NATIVE_BRIDGE_ENTRY void _adSpacesFetchAdForSpace(const char* space, int size)
{
    // The last argument tells the service whether to display the ad as well: false here, true in
    // _adSpacesFetchAndDisplayAdForSpace.
    GetBridgeAdSpaceService().FetchAd(Text(space), size, false);
}

NATIVE_BRIDGE_ENTRY int _adSpacesIsAdAvailableForSpace(const char* space, int size)
{
    return GetBridgeAdSpaceService().IsAdAvailable(Text(space), size) ? 1 : 0;
}

NATIVE_BRIDGE_ENTRY void _adSpacesFetchAndDisplayAdForSpace(const char* space, int size)
{
    GetBridgeAdSpaceService().FetchAd(Text(space), size, true);
}

NATIVE_BRIDGE_ENTRY void _adSpacesDisplayAdForSpace(const char* space, int size)
{
    GetBridgeAdSpaceService().DisplayAd(Text(space), size);
}

NATIVE_BRIDGE_ENTRY void _adSpacesRemoveAdFromSpace(const char* space)
{
    GetBridgeAdSpaceService().RemoveAd(Text(space));
}
