/*
 * Answers questions about the local player from the game service, behind one gate: a support
 * record made on first use that remembers whether the service is available. Without an available
 * service the queries give false or empty text and authentication reports 0. Authenticate calls
 * script directly when the outcome is already known, and goes through the result queue when the
 * service answers later.
 */
#include "Classes/EnginePlatform/GameCenter.h"

#include <memory>

#include "Classes/EnginePlatform/GameCenterResultQueue.h"
#include "Classes/EnginePlatform/PlatformTextures.h"
#include "Classes/EnginePlatform/SystemInformation.h"
#include "Platform/GameService/GameService.h"

namespace
{
std::unique_ptr<GameCenterSupport> g_Support;

GameService* AvailableService()
{
    // Only the availability is remembered; the service pointer is fetched anew on each call, so
    // callers still check it for null.
    return GetGameCenterSupport().available ? GetGameService() : nullptr;
}
} // namespace

GameCenterSupport& GetGameCenterSupport()
{
    if (!g_Support)
    {
        g_Support = std::make_unique<GameCenterSupport>();
        GameService* service = GetGameService();
        // Decided once: a service that finishes loading after this first call counts as
        // unavailable until ResetGameCenterSupport drops the record.
        g_Support->available = service && service->IsLoaded() && IsOSVersionInRange("4.1", "99999");
    }
    return *g_Support;
}

void ResetGameCenterSupport()
{
    g_Support.reset();
}

void GameCenter::Authenticate()
{
    GameService* service = AvailableService();
    if (!service)
    {
        CallGameCenterPlatform("AuthenticateCallbackWrapper", 0);
        return;
    }
    if (service->IsLocalPlayerAuthenticated())
    {
        CallGameCenterPlatform("AuthenticateCallbackWrapper", 1);
        return;
    }
    // The answer may come after this method has returned, so it is queued instead of being called
    // straight into script as above.
    service->AuthenticateLocalPlayer([](bool authenticated) {
        if (!authenticated)
        {
            QueueGameCenterResult("AuthenticateCallbackWrapper", 0);
            return;
        }
        // No photos on this system: the placeholder is the player's image.
        QueueGameCenterResult("AuthenticateCallbackWrapper", 1);
    });
}

bool GameCenter::IsAuthenticated()
{
    GameService* service = AvailableService();
    return service && service->IsLocalPlayerAuthenticated();
}

bool GameCenter::IsUnderage()
{
    GameService* service = AvailableService();
    return service && service->IsLocalPlayerUnderage();
}

std::string GameCenter::UserName()
{
    GameService* service = AvailableService();
    return service ? service->LocalPlayerAlias() : std::string();
}

std::string GameCenter::UserID()
{
    GameService* service = AvailableService();
    return service ? service->LocalPlayerID() : std::string();
}

Texture2D* GameCenter::UserImage()
{
    GameCenterSupport& support = GetGameCenterSupport();
    if (IsAuthenticated() && support.userImage)
        return support.userImage;
    support.userImage = CreatePlaceholderUserImage();
    return support.userImage;
}
