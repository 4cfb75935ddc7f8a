#include "Classes/EnginePlatform/GameCenterPlayers.h"

#include <atomic>
#include <memory>

#include "Classes/EnginePlatform/GameCenter.h"
#include "Classes/EnginePlatform/GameCenterDelivery.h"
#include "Classes/EnginePlatform/GameCenterRecords.h"
#include "Classes/EnginePlatform/GameCenterResultQueue.h"
#include "Classes/EnginePlatform/PlatformTextures.h"
#include "Classes/EnginePlatform/SystemInformation.h"
#include "Platform/GameService/GameService.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
// The photos of one load: each load counts its own, so two loads at once finish each on its own
// last photo.
struct PhotoBatch
{
    explicit PhotoBatch(int total, bool friends) : total(total), friends(friends) {}
    std::atomic<int> completed{0};
    const int total;
    const bool friends;
};

bool PhotosRequested()
{
    return IsOSVersionInRange("5.0", "99999");
}

// A friends load tells its script whether it succeeded; a users load has no result to tell.
void TriggerCallback(bool friends, bool succeeded = true)
{
    if (friends)
        QueueGameCenterResult("TriggerFriendsCallbackWrapper", succeeded ? 1 : 0);
    else
        QueueGameCenterResultNoArg("TriggerUsersCallbackWrapper");
}

MonoObject* WrapperOrNull(Texture2D* texture)
{
    return texture ? ScriptingWrapperFor(texture) : nullptr;
}

void ProcessUsers(const std::vector<GameServicePlayer>& players, bool friends)
{
    GameService* service = GetGameService();
    const int count = (int)players.size();
    const bool photos = PhotosRequested() && service;
    {
        GameCenterThreadAttachment attachment;
        CallGameCenterPlatform(friends ? "ClearFriends" : "ClearUsers", count);
        for (int i = 0; i < count; ++i)
        {
            GcUserProfileData record{};
            record.userName = CreateScriptingStringFromStd(players[i].alias);
            record.userID = CreateScriptingStringFromStd(players[i].playerID);
            record.isFriend = players[i].isFriend ? 1 : 0;
            record.image = photos ? nullptr : WrapperOrNull(CreatePlaceholderUserImage());
            CallGameCenterPlatformWithRecord(friends ? "SetFriends" : "SetUser", &record, i);
        }
    }
    if (!photos || count == 0)
    {
        TriggerCallback(friends);
        return;
    }
    auto batch = std::make_shared<PhotoBatch>(count, friends);
    for (int i = 0; i < count; ++i)
        service->LoadPlayerPhoto(players[i].playerID, [batch, i](std::optional<GameServiceImage> photo,
                                                                 const std::string& error) {
            {
                GameCenterThreadAttachment attachment;
                CallGameCenterPlatformWithData(batch->friends ? "SetFriendImage" : "SetUserImage",
                                               WrapperOrNull(TextureFromPhotoResult(photo, error)), i);
            }
            if (batch->completed.fetch_add(1) + 1 == batch->total)
                TriggerCallback(batch->friends);
        });
}

// A failed request ends with the trigger alone; a list without players still clears the
// script's list first, so a later trigger never shows an earlier load's players.
void LoadUsersWithCondition(const std::vector<std::string>& ids, bool friends)
{
    GameService* service = GetGameCenterSupport().available ? GetGameService() : nullptr;
    if (!service)
    {
        TriggerCallback(friends, false);
        return;
    }
    if (ids.empty())
    {
        ProcessUsers({}, friends);
        return;
    }
    service->LoadPlayers(ids, [friends](std::vector<GameServicePlayer> players, const std::string& error) {
        if (!error.empty())
            TriggerCallback(friends, false);
        else
            ProcessUsers(players, friends);
    });
}
} // namespace

std::vector<std::string> PlayerIDArrayFromScripting(MonoArray* ids)
{
    std::vector<std::string> result;
    const int count = ids ? ScriptingArrayLength(ids) : 0;
    for (int i = 0; i < count; ++i)
        if (MonoString* id = reinterpret_cast<MonoString*>(ScriptingArrayGetObject(ids, i)))
            result.push_back(ScriptingStringToStd(id));
    return result;
}

Texture2D* TextureFromPhotoResult(const std::optional<GameServiceImage>& photo, const std::string& error)
{
    if (photo)
    {
        PlatformImage image{photo->width, photo->height, photo->png};
        if (Texture2D* texture = TextureFromPlatformImage(image))
            return texture;
    }
    // The error changes nothing more: without a usable photo the player gets the placeholder.
    (void)error;
    return CreatePlaceholderUserImage();
}

void GameCenter::LoadFriends()
{
    GameService* service = GetGameCenterSupport().available ? GetGameService() : nullptr;
    if (!service || !service->IsLocalPlayerAuthenticated())
    {
        // The platform's friends trigger, which ends every friends load, with the failure.
        CallGameCenterPlatform("TriggerFriendsCallbackWrapper", 0);
        return;
    }
    service->LoadFriendIDs([](std::vector<std::string> ids, const std::string& error) {
        if (!error.empty())
            TriggerCallback(true, false);
        else
            LoadUsersWithCondition(ids, true);
    });
}

void GameCenter::LoadUsers(MonoArray* userIDs)
{
    LoadUsersWithCondition(PlayerIDArrayFromScripting(userIDs), false);
}
