/*
 * Passes achievement requests to the game service and turns its completions into managed records
 * or queued results. A successful load replaces a shared cache of achievements by identifier, and
 * progress reports are checked against that cache before they go out; a report that finds no cache
 * loads one first. Records with managed strings are delivered by direct calls on an attached
 * thread, while plain outcomes go through the result queue. Without an available service the two
 * loads run their own completion with an error text, so failure has one path.
 */
#include "Classes/EnginePlatform/GameCenterAchievements.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Classes/EnginePlatform/GameCenter.h"
#include "Classes/EnginePlatform/GameCenterDelivery.h"
#include "Classes/EnginePlatform/GameCenterRecords.h"
#include "Classes/EnginePlatform/GameCenterResultQueue.h"
#include "Classes/EnginePlatform/PlatformTextures.h"
#include "Platform/GameService/GameService.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
const char kUnavailable[] = "the game center is not available";

// Identifier to the player's achievement as last loaded or reported. Completions may arrive on
// any thread, so it is kept under a lock.
std::mutex g_CacheMutex;
// No cache and an empty cache differ: with none, a report first loads the achievements; with an
// empty map, the identifier counts as new and is reported at once.
std::optional<std::map<std::string, GameServiceAchievement>> g_Cache;
std::atomic<bool> g_ShowBanner{false};

GameService* AvailableService()
{
    return GetGameCenterSupport().available ? GetGameService() : nullptr;
}

// The description images of one load, counted apart from any other load's.
struct ImageBatch
{
    explicit ImageBatch(int total) : total(total) {}
    // Raised once by each finished image callback, with or without an image; atomic because
    // callbacks may run on different threads.
    std::atomic<int> completed{0};
    const int total;
};

// Sends the texts first, then requests the images, and triggers the script's callback only after
// the last image request has answered. Index i names the same description in both the record call
// and the image call.
void DeliverDescriptions(const std::vector<GameServiceAchievementDescription>& descriptions)
{
    GameService* service = GetGameService();
    const int count = (int)descriptions.size();
    {
        // The scope ends this attachment before the image requests start; their callbacks attach
        // for themselves.
        GameCenterThreadAttachment attachment;
        CallGameCenterPlatform("ClearAchievementDescriptions", count);
        for (int i = 0; i < count; ++i)
        {
            const GameServiceAchievementDescription& d = descriptions[i];
            GcAchievementDescriptionData record{};
            record.identifier = CreateScriptingStringFromStd(d.identifier);
            record.title = CreateScriptingStringFromStd(d.title);
            record.achievedDescription = CreateScriptingStringFromStd(d.achievedDescription);
            record.unachievedDescription = CreateScriptingStringFromStd(d.unachievedDescription);
            record.hidden = d.hidden ? 1 : 0;
            record.points = d.maximumPoints;
            CallGameCenterPlatformWithRecord("SetAchievementDescription", &record, i);
        }
    }
    // With no image requests there is no callback to queue the trigger, so it is queued here.
    if (count == 0 || !service)
    {
        QueueGameCenterResultNoArg("TriggerAchievementDescriptionCallback");
        return;
    }
    // Shared by the callbacks, so the count lives until the last of them is gone.
    auto batch = std::make_shared<ImageBatch>(count);
    for (int i = 0; i < count; ++i)
        service->LoadAchievementImage(descriptions[i].identifier,
                                      [batch, i](std::optional<GameServiceImage> image, const std::string&) {
                                          // A missing image is skipped but still counted below;
                                          // otherwise the batch would never reach its total.
                                          if (image)
                                          {
                                              GameCenterThreadAttachment attachment;
                                              PlatformImage platformImage{image->width, image->height, image->png};
                                              Texture2D* texture = TextureFromPlatformImage(platformImage);
                                              CallGameCenterPlatformWithData("SetAchievementDescriptionImage",
                                                                             texture ? ScriptingWrapperFor(texture) : nullptr, i);
                                          }
                                          // fetch_add returns the count before the addition. With
                                          // three images the callbacks get 0, 1 and 2, and only
                                          // the one that gets 2 finds 2 + 1 == 3 and queues the
                                          // trigger, whatever order they finish in.
                                          if (batch->completed.fetch_add(1) + 1 == batch->total)
                                              QueueGameCenterResultNoArg("TriggerAchievementDescriptionCallback");
                                      });
}

void ReportAchievement(GameService& service, const std::string& identifier, double progress)
{
    service.ReportAchievement(identifier, progress, [](const std::string& error) {
        QueueGameCenterResult("ProgressCallbackWrapper", error.empty() ? 1 : 0);
    });
}

// Lets a report through only if it advances the cached percentage. Check and update share one
// lock, so of two equal reports made at once only the first goes out. The lock is released before
// the service is called.
void ReportProgressWithCache(GameService& service, const std::string& identifier, double progress)
{
    {
        std::lock_guard<std::mutex> hold(g_CacheMutex);
        // Without a cache this iterator is only a placeholder; testing g_Cache first keeps it from
        // being compared.
        auto found = g_Cache ? g_Cache->find(identifier) : std::map<std::string, GameServiceAchievement>::iterator();
        if (g_Cache && found != g_Cache->end())
        {
            GameServiceAchievement& cached = found->second;
            // With 40 cached, 55 passes and becomes the cached value, while 40 or 25 is refused
            // with 0. Once 100 is cached every further value is refused. The negated form also
            // refuses a NaN progress, since comparisons with NaN are false.
            if (!(cached.percentComplete < 100.0 && progress > cached.percentComplete))
            {
                QueueGameCenterResult("ProgressCallbackWrapper", 0);
                return;
            }
            cached.percentComplete = progress;
        }
        else if (g_Cache)
        {
            // The first report of an identifier has nothing to be compared with, so even a
            // progress of 0 is entered and sent.
            GameServiceAchievement added;
            added.identifier = identifier;
            added.percentComplete = progress;
            (*g_Cache)[identifier] = added;
        }
    }
    // Also reached when the cache was reset after the caller looked for it; the report then goes
    // out unchecked.
    ReportAchievement(service, identifier, progress);
}

// If an identifier occurs twice in the list, the later entry wins.
std::map<std::string, GameServiceAchievement> CacheOf(const std::vector<GameServiceAchievement>& achievements)
{
    std::map<std::string, GameServiceAchievement> cache;
    for (const GameServiceAchievement& achievement : achievements)
        cache[achievement.identifier] = achievement;
    return cache;
}
} // namespace

void ResetGameCenterAchievementCache()
{
    std::lock_guard<std::mutex> hold(g_CacheMutex);
    g_Cache.reset();
}

double GameCenterCachedProgress(const std::string& identifier)
{
    std::lock_guard<std::mutex> hold(g_CacheMutex);
    if (!g_Cache)
        return -1.0;
    auto found = g_Cache->find(identifier);
    return found == g_Cache->end() ? -1.0 : found->second.percentComplete;
}

void GameCenter::LoadAchievementDescriptions()
{
    auto completion = [](std::vector<GameServiceAchievementDescription> descriptions, const std::string& error) {
        if (!error.empty())
        {
            PrintfToConsole("Failed to load achievement descriptions %s\n", error.c_str());
            QueueGameCenterResult("ClearAchievementDescriptions", 0);
            QueueGameCenterResultNoArg("TriggerAchievementDescriptionCallback");
            return;
        }
        DeliverDescriptions(descriptions);
    };
    if (GameService* service = AvailableService())
        service->LoadAchievementDescriptions(completion);
    else
        completion({}, kUnavailable);
}

void GameCenter::LoadAchievements()
{
    auto completion = [](std::vector<GameServiceAchievement> achievements, const std::string& error) {
        // Covers the error path too, because that path also makes a managed array.
        GameCenterThreadAttachment attachment;
        MonoClass* recordClass = GameCenterRecordClass("GcAchievementData");
        if (!error.empty())
        {
            PrintfToConsole("Failed to load achievements %s\n", error.c_str());
            // Script receives a failure as an array of no records, and the cache keeps what it
            // held.
            CallGameCenterPlatformWithArray("AchievementCallbackWrapper",
                                            GameCenterRecordArray(recordClass, nullptr, 0, sizeof(GcAchievementData)));
            return;
        }
        {
            // The lock covers only the replacement, so the managed calls below run without it.
            std::lock_guard<std::mutex> hold(g_CacheMutex);
            g_Cache = CacheOf(achievements);
        }
        std::vector<GcAchievementData> records(achievements.size());
        for (size_t i = 0; i < achievements.size(); ++i)
        {
            const GameServiceAchievement& a = achievements[i];
            PrintfToConsole("Nr %d: %s - %d - %.0f\n", (int)i, a.identifier.c_str(), a.completed ? 1 : 0,
                            a.lastReportedDate);
            records[i].identifier = CreateScriptingStringFromStd(a.identifier);
            records[i].percentCompleted = a.percentComplete;
            records[i].completed = a.completed ? 1 : 0;
            records[i].hidden = a.hidden ? 1 : 0;
            records[i].lastReportedDate = GameCenterDateSeconds(a.lastReportedDate);
        }
        CallGameCenterPlatformWithArray(
            "AchievementCallbackWrapper",
            GameCenterRecordArray(recordClass, records.data(), (int)records.size(), sizeof(GcAchievementData)));
    };
    if (GameService* service = AvailableService())
        service->LoadAchievements(completion);
    else
        completion({}, kUnavailable);
}

void GameCenter::ReportProgress(const std::string& identifier, double progress)
{
    GameService* service = AvailableService();
    if (!service)
    {
        QueueGameCenterResult("ProgressCallbackWrapper", 0);
        return;
    }
    bool cached;
    {
        // Only the question is asked under the lock. ReportProgressWithCache takes the same mutex,
        // which is not recursive, so calling it from inside this scope would deadlock.
        std::lock_guard<std::mutex> hold(g_CacheMutex);
        cached = g_Cache.has_value();
    }
    if (cached)
    {
        ReportProgressWithCache(*service, identifier, progress);
        return;
    }
    // Identifier and progress are captured by value because the load may complete after this
    // method has returned.
    service->LoadAchievements([identifier, progress](std::vector<GameServiceAchievement> achievements,
                                                     const std::string& error) {
        // Fetched again instead of capturing the pointer above, which may no longer be current
        // when the load completes.
        GameService* service = GetGameService();
        // The script still hears that nothing was reported.
        if (!error.empty() || !service)
        {
            QueueGameCenterResult("ProgressCallbackWrapper", 0);
            return;
        }
        {
            std::lock_guard<std::mutex> hold(g_CacheMutex);
            // Two early reports can each start a load. The one that completes second keeps the
            // existing cache, and with it the progress the first has already entered.
            if (!g_Cache)
                g_Cache = CacheOf(achievements);
        }
        ReportProgressWithCache(*service, identifier, progress);
    });
}

void GameCenter::ResetAllAchievements()
{
    GameService* service = AvailableService();
    if (!service)
    {
        QueueGameCenterResult("TriggerResetAchievementCallback", 0);
        return;
    }
    service->ResetAchievements([](const std::string& error) {
        if (error.empty())
        {
            // Every achievement is back at nothing: an old percentage must not hold back a report.
            std::lock_guard<std::mutex> hold(g_CacheMutex);
            // Emptied, not dropped: the next report finds a cache without its identifier and goes
            // out without another load.
            if (g_Cache)
                g_Cache->clear();
        }
        QueueGameCenterResult("TriggerResetAchievementCallback", error.empty() ? 1 : 0);
    });
}

void GameCenter::SetShowAchievementBanner(bool show)
{
    g_ShowBanner = show;
}

bool GameCenter::GetShowAchievementBanner()
{
    return g_ShowBanner;
}

void GameCenter::ShowAchievementsUI()
{
    // The screen is the service's; it finishes on its own and script hears nothing of it.
    if (GameService* service = AvailableService())
        service->ShowAchievementScreen([] {});
}
