// The game-center binding's natives. Texts come as UTF-8 (a null text as an empty one); string
// results are C-heap copies the managed marshalling frees. Lists of player identifiers come joined
// with commas. The local service keeps no challenges: their entry points send nothing.
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Assets/Editor/NativeBridges/GameCenterBridge.h"
#include "Assets/Editor/NativeBridges/NativeBridgeEntry.h"
#include "Assets/Editor/NativeBridges/NativeBridgeStrings.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/SendMessageQueue.h"
#include "Platform/GameService/GameService.h"
#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
const char kNoService[] = "the game service is not available";
const char kNoPlayer[] = "no local player is signed in";
const char kNoTitles[] = "the local game service describes no leaderboards";

// A score that did not get through. The player is not kept with it: a resend builds its payload
// from whoever is the local player then.
struct FailedReport
{
    std::string category;
    int64_t value = 0;
};

// Filled by ReportScore, at most one entry for each pair of leaderboard and value, and emptied by
// a resend or a reset. It lives in memory only.
std::vector<FailedReport> g_FailedReports;
// Screens shown and not yet finished; this bridge pauses the engine when it leaves zero and
// resumes it when it returns there.
int g_ScreensShown = 0;
// Decides whether a completed achievement is logged; only a reset clears it.
bool g_CompletionBanners = false;

using NativeBridgeStrings::CopyForManaged;
using NativeBridgeStrings::Text;

void Send(const char* message, const std::string& text)
{
    CorvaSendMessage(kGameCenterManagerObject, message, text.c_str());
}

// The service when it can be used; else null, with the failure message sent at once.
GameService* Usable(const char* failureMessage)
{
    // A caller that gets null must simply return: sending a failure of its own would report the
    // same call twice.
    GameService* service = GetGameService();
    if (!service)
    {
        Send(failureMessage, kNoService);
        return nullptr;
    }
    if (!service->IsLoaded())
    {
        const std::string reason = service->UnavailableReason();
        Send(failureMessage, reason.empty() ? std::string(kNoService) : reason);
        return nullptr;
    }
    return service;
}

// Splits at each comma and drops nothing: "p1,p2" gives two identifiers, "p1,,p2" three with an
// empty one in the middle, and "p1," ends with an empty one. An empty text gives an empty list,
// not a list of one empty identifier.
std::vector<std::string> SplitIdentifiers(const char* joined)
{
    std::vector<std::string> ids;
    const std::string text = Text(joined);
    if (text.empty())
        return ids;
    size_t start = 0;
    for (;;)
    {
        const size_t comma = text.find(',', start);
        ids.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return ids;
        start = comma + 1;
    }
}

// JSON texts as the managed records read them. Texts from the service that are not valid UTF-8
// are replaced rather than refused.
std::string Dump(const nlohmann::json& value)
{
    // The indent of -1 gives one compact line. The replace handler matters because dump throws on
    // invalid UTF-8 by default.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json PlayersJson(const std::vector<GameServicePlayer>& players)
{
    // Starting from an explicit array makes an empty list come out as [], where a
    // default-constructed value would come out as null.
    nlohmann::json list = nlohmann::json::array();
    for (const GameServicePlayer& player : players)
        list.push_back({{"playerId", player.playerID}, {"alias", player.alias}, {"displayName", player.alias},
                        {"isFriend", player.isFriend}});
    return list;
}

// Builds the message for a loaded leaderboard: the category asked for on the outside, and in each
// entry the score's own category, which can differ when the query names none. Only the local
// player's alias is at hand, so other players' identifiers stand in for theirs. The context and
// isFriend fields are constants here.
std::string ScoresResult(const std::string& category, const GameServiceLeaderboard& leaderboard,
                         const std::string& localID, const std::string& localAlias)
{
    nlohmann::json scores = nlohmann::json::array();
    for (const GameServiceScore& score : leaderboard.scores)
        scores.push_back({{"category", score.category},
                          {"formattedValue", score.formattedValue},
                          {"playerId", score.playerID},
                          {"alias", score.playerID == localID ? localAlias : score.playerID},
                          {"value", score.value},
                          {"context", 0},
                          {"rank", score.rank},
                          {"maxRange", leaderboard.maxRange},
                          {"isFriend", false},
                          {"rawDate", (int64_t)std::floor(score.date)}});
    // Pairs that each begin with a string make nlohmann build an object from these braces, not a
    // nested array.
    return Dump({{"category", category}, {"scores", scores}});
}

// Runs one query and sends either the scores or the error; the score entry points differ in the
// query and in the two message names. The callback keeps those names as bare pointers, so they
// must outlive the request, as string literals do.
void LoadScores(GameServiceLeaderboardQuery query, const char* loaded, const char* failed)
{
    GameService* service = Usable(failed);
    if (!service)
        return;
    // Read before the request starts, so the reply is matched against the player of this moment
    // even if another is signed in by the time it comes.
    const std::string localID = service->LocalPlayerID(), localAlias = service->LocalPlayerAlias();
    const std::string category = query.category;
    service->LoadScores(query, [=](GameServiceLeaderboard leaderboard, const std::string& error) {
        if (!error.empty())
            return Send(failed, error);
        Send(loaded, ScoresResult(category, leaderboard, localID, localAlias));
    });
}

// Time scopes 0 today, 1 week, 2 all time; anything else is all time.
int TimeScope(int scope)
{
    return scope >= 0 && scope <= 2 ? scope : 2;
}

// Reports one score. Each way of failing ends in the same lambda, which keeps the score, logs it
// and sends the failure with the same payload a success would carry.
void ReportScore(const std::string& category, int64_t value)
{
    GameService* service = GetGameService();
    const std::string player = service ? service->LocalPlayerID() : std::string();
    // Built before the checks, so a failure without a service still has a payload, with an empty
    // player identifier.
    const std::string payload = GameCenterScoreReportPayload(player, category, value);
    auto failed = [category, value, payload](const std::string& error) {
        // A score that fails again is kept once: two failures of 1200 on one leaderboard leave one
        // entry, while 1200 and 1300 leave two.
        bool kept = false;
        for (FailedReport& report : g_FailedReports)
            if (report.category == category && report.value == value)
                kept = true;
        if (!kept)
            g_FailedReports.push_back({category, value});
        WarningString("Game center: the score " + std::to_string(value) + " for " + category +
                      " was not reported (" + error + "); it is reported again after the next sign-in");
        Send("reportScoreDidFail", payload);
    };
    // The checks run from the service to its load state to the player, so the reason sent names
    // the first thing missing.
    if (!service || !service->IsLoaded())
        return failed(service ? service->UnavailableReason() : kNoService);
    if (!service->IsLocalPlayerAuthenticated())
        return failed(kNoPlayer);
    service->ReportScore(category, value, [failed, payload](const std::string& error) {
        if (!error.empty())
            return failed(error);
        Send("reportScoreDidFinish", payload);
    });
}

void ResendFailedReports()
{
    std::vector<FailedReport> reports;
    // The list is emptied before the loop because ReportScore can fail at once and append to it.
    // Looping over the live vector would let that growth invalidate the iteration; this way a
    // score that fails again simply goes into the new list.
    reports.swap(g_FailedReports);
    for (const FailedReport& report : reports)
        ReportScore(report.category, report.value);
}

void ScreenShown()
{
    // Only the step from 0 to 1 pauses: a second screen leaves the engine alone, and the first of
    // two to finish does not resume it.
    if (g_ScreensShown++ == 0)
        SetEnginePaused(true);
}

void ScreenFinished()
{
    // A finish that comes after a reset finds the count at zero and changes nothing. Without the
    // first test the count could fall to -1, and the next screen would then not pause the engine.
    if (g_ScreensShown > 0 && --g_ScreensShown == 0)
        SetEnginePaused(false);
}

// The service's screens are not drawn here: each is shown and finishes on a later turn.
void ShowScreen(bool achievements, const std::string& category, int timeScope)
{
    // Unlike the loading operations, a screen that cannot be shown sends no message; the log line
    // is the only trace.
    GameService* service = GetGameService();
    if (!service || !service->IsLoaded())
    {
        WarningString(std::string("Game center: no screen is shown: ") +
                      (service ? service->UnavailableReason() : std::string(kNoService)));
        return;
    }
    // Counted before the service is called, so the pause is in place however soon the finish
    // callback runs.
    ScreenShown();
    if (achievements)
        service->ShowAchievementScreen(&ScreenFinished);
    else
        service->ShowLeaderboardScreen(category, TimeScope(timeScope), &ScreenFinished);
}

// The photo's file name in the data folder: the identifier without colons, and ".png"; none for an
// identifier that would name a path elsewhere.
std::string PhotoFileName(const std::string& id)
{
    std::string name;
    for (char c : id)
        if (c != ':')
            name += c;
    name += ".png";
    // The checks run on the finished name, because removing colons can join characters: ".:./a"
    // becomes "../a.png" and is refused. An identifier ending in a dot is refused too, since "a."
    // becomes "a..png".
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos || name.find('\0') != std::string::npos)
        return std::string();
    return name;
}
} // namespace

std::string GameCenterScoreReportPayload(const std::string& player, const std::string& leaderboard, int64_t score)
{
    // Player p1, leaderboard best and score 1200 give ["p1","best",1200]. The score stays a
    // number, and the reader depends on the order.
    return Dump(nlohmann::json::array({player, leaderboard, score}));
}

int GameCenterPendingReportCount()
{
    return (int)g_FailedReports.size();
}

void ResetGameCenterBridge()
{
    g_FailedReports.clear();
    // The engine is resumed only if a screen was counted here, so a pause set elsewhere is not
    // lifted by a reset.
    if (g_ScreensShown > 0)
        SetEnginePaused(false);
    g_ScreensShown = 0;
    g_CompletionBanners = false;
}

NATIVE_BRIDGE_ENTRY void _gameCenterAuthenticateLocalPlayer()
{
    GameService* service = Usable("playerAuthenticationFailed");
    if (!service)
        return;
    // The callback holds a bare pointer to the service, which must therefore stay alive until the
    // callback has run.
    service->AuthenticateLocalPlayer([service](bool authenticated) {
        if (!authenticated)
            return Send("playerAuthenticationFailed", "the configuration names no local player");
        Send("playerDidAuthenticate", service->LocalPlayerAlias());
        // Done after the sign-in message has been sent. Each kept score goes through the whole of
        // ReportScore again and sends its own finish or failure message.
        ResendFailedReports();
    });
}

NATIVE_BRIDGE_ENTRY int _gameCenterIsPlayerAuthenticated()
{
    GameService* service = GetGameService();
    return service && service->IsLocalPlayerAuthenticated() ? 1 : 0;
}

// Null stands alike for no service, no signed-in player and an empty alias.
NATIVE_BRIDGE_ENTRY char* _gameCenterPlayerAlias()
{
    GameService* service = GetGameService();
    if (!service || !service->IsLocalPlayerAuthenticated() || service->LocalPlayerAlias().empty())
        return nullptr;
    return CopyForManaged(service->LocalPlayerAlias());
}

// None before a sign-in.
NATIVE_BRIDGE_ENTRY char* _gameCenterPlayerIdentifier()
{
    GameService* service = GetGameService();
    if (!service || !service->IsLocalPlayerAuthenticated() || service->LocalPlayerID().empty())
        return nullptr;
    return CopyForManaged(service->LocalPlayerID());
}

// With no service the answer is 0, the same as for a player who is not underage.
NATIVE_BRIDGE_ENTRY int _gameCenterIsUnderage()
{
    GameService* service = GetGameService();
    return service && service->IsLocalPlayerUnderage() ? 1 : 0;
}

NATIVE_BRIDGE_ENTRY void _gameCenterRetrieveFriends(int, int)
{
    GameService* service = Usable("loadPlayerDataDidFail");
    if (!service)
        return;
    // Two requests in a row: the identifiers first, then the players' records once those have
    // arrived. An error in either step sends the same failure message, and an empty friend list
    // still goes through the second step.
    service->LoadFriendIDs([service](std::vector<std::string> ids, const std::string& error) {
        if (!error.empty())
            return Send("loadPlayerDataDidFail", error);
        service->LoadPlayers(ids, [](std::vector<GameServicePlayer> players, const std::string& loadError) {
            if (!loadError.empty())
                return Send("loadPlayerDataDidFail", loadError);
            Send("loadPlayerDataDidLoad", Dump(PlayersJson(players)));
        });
    });
}

// The local service keeps no photos, so the image switches change nothing.
NATIVE_BRIDGE_ENTRY void _gameCenterLoadPlayerData(const char* playerIds, int, int)
{
    GameService* service = Usable("loadPlayerDataDidFail");
    if (!service)
        return;
    // The reply uses the same message names as the friends request, so the receiver cannot tell
    // the two apart by name.
    service->LoadPlayers(SplitIdentifiers(playerIds), [](std::vector<GameServicePlayer> players, const std::string& error) {
        if (!error.empty())
            return Send("loadPlayerDataDidFail", error);
        Send("loadPlayerDataDidLoad", Dump(PlayersJson(players)));
    });
}

NATIVE_BRIDGE_ENTRY void _gameCenterLoadProfilePhotoForLocalPlayer()
{
    GameService* service = Usable("loadProfilePhotoDidFail");
    if (!service)
        return;
    const std::string id = service->LocalPlayerID();
    service->LoadPlayerPhoto(id, [id](std::optional<GameServiceImage> photo, const std::string& error) {
        // The missing photo decides the failure, not the error text, which may be empty and then
        // gives way to a fixed reason.
        if (!photo)
            return Send("loadProfilePhotoDidFail", error.empty() ? std::string("the player has no photo") : error);
        const std::string name = PhotoFileName(id);
        if (name.empty())
            return Send("loadProfilePhotoDidFail", "the player identifier cannot name a photo file");
        const std::string path = AppendPathName(GetPersistentDataPath(), name);
        // Truncates, so a photo saved earlier under the same name is replaced.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(photo->png.data()), (std::streamsize)photo->png.size());
        // A stream keeps its failure state, so this one test covers a failed open, a failed write
        // and a failed flush.
        if (!out.flush())
            return Send("loadProfilePhotoDidFail", path + ": the photo could not be written");
        Send("loadProfilePhotoDidLoad", path);
    });
}

NATIVE_BRIDGE_ENTRY void _gameCenterShowGameCenterViewController(int viewState, int timeScope, const char* leaderboardId)
{
    // View state 1 is the achievements; 0 and the challenges state (none here) the leaderboards.
    ShowScreen(viewState == 1, Text(leaderboardId), timeScope);
}

NATIVE_BRIDGE_ENTRY void _gameCenterShowLeaderboardWithTimeScope(int timeScope)
{
    ShowScreen(false, std::string(), timeScope);
}

NATIVE_BRIDGE_ENTRY void _gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(int timeScope, const char* leaderboardId)
{
    ShowScreen(false, Text(leaderboardId), timeScope);
}

// The time scope passed here has no effect, as ShowScreen uses it for leaderboards only.
NATIVE_BRIDGE_ENTRY void _gameCenterShowAchievements()
{
    ShowScreen(true, std::string(), 2);
}

// Ends in a single failure message either way: the service's own reason when it cannot be used,
// the fixed one about titles when it can.
NATIVE_BRIDGE_ENTRY void _gameCenterLoadLeaderboardLeaderboardTitles()
{
    if (Usable("loadCategoryTitlesDidFail"))
        Send("loadCategoryTitlesDidFail", kNoTitles);
}

// The second argument is ignored, and score results carry a context of 0.
NATIVE_BRIDGE_ENTRY void _gameCenterReportScore(int64_t score, uint64_t, const char* leaderboardId)
{
    ReportScore(Text(leaderboardId), score);
}

NATIVE_BRIDGE_ENTRY void _gameCenterRetrieveScores(int friendsOnly, int timeScope, int rangeStart, int rangeLength)
{
    GameServiceLeaderboardQuery query;
    query.timeScope = TimeScope(timeScope);
    // Any non-zero switch counts as friends only. The range goes to the service unchanged.
    query.playerScope = friendsOnly ? 1 : 0;
    query.rangeStart = rangeStart;
    query.rangeLength = rangeLength;
    LoadScores(query, "retrieveScoresDidLoad", "retrieveScoresDidFail");
}

NATIVE_BRIDGE_ENTRY void _gameCenterRetrieveScoresForLeaderboard(int friendsOnly, int timeScope, int rangeStart,
                                                                 int rangeLength, const char* leaderboardId)
{
    GameServiceLeaderboardQuery query;
    query.category = Text(leaderboardId);
    query.timeScope = TimeScope(timeScope);
    query.playerScope = friendsOnly ? 1 : 0;
    query.rangeStart = rangeStart;
    query.rangeLength = rangeLength;
    LoadScores(query, "retrieveScoresDidLoad", "retrieveScoresDidFail");
}

// The local service has no default leaderboard: the player's scores on every leaderboard it keeps.
NATIVE_BRIDGE_ENTRY void _gameCenterRetrieveScoresForPlayerId(const char* playerId)
{
    GameServiceLeaderboardQuery query;
    // One identifier, not split at commas as the plural form does. Time scope and range are left
    // at the query's own defaults.
    query.playerIDs = std::vector<std::string>{Text(playerId)};
    LoadScores(query, "retrieveScoresForPlayerIdDidLoad", "retrieveScoresForPlayerIdDidFail");
}

NATIVE_BRIDGE_ENTRY void _gameCenterRetrieveScoresForPlayerIdAndLeaderboard(const char* playerId, const char* leaderboardId)
{
    GameServiceLeaderboardQuery query;
    query.category = Text(leaderboardId);
    query.playerIDs = std::vector<std::string>{Text(playerId)};
    LoadScores(query, "retrieveScoresForPlayerIdDidLoad", "retrieveScoresForPlayerIdDidFail");
}

NATIVE_BRIDGE_ENTRY void _gameCenterRetrieveScoresForPlayerIds(const char* playerIds, const char* leaderboardId)
{
    GameServiceLeaderboardQuery query;
    query.category = Text(leaderboardId);
    query.playerIDs = SplitIdentifiers(playerIds);
    LoadScores(query, "retrieveScoresForPlayerIdDidLoad", "retrieveScoresForPlayerIdDidFail");
}

NATIVE_BRIDGE_ENTRY void _gameCenterReportAchievement(const char* achievementId, float percentComplete)
{
    const std::string identifier = Text(achievementId);
    // Checked before the service, so a bad argument is reported as such even when no service is
    // available. NaN has to be caught here: it is neither below 0 nor above 100, so the clamp
    // below would let it through.
    if (identifier.empty() || !std::isfinite(percentComplete))
        return Send("reportAchievementDidFail", "the achievement '" + identifier + "' or its percentage is not valid");
    GameService* service = Usable("reportAchievementDidFail");
    if (!service)
        return;
    // Brings the value into 0 to 100: -5 becomes 0 and 150 becomes 100, which then counts as
    // complete.
    const double percent = percentComplete < 0 ? 0.0 : percentComplete > 100 ? 100.0 : (double)percentComplete;
    // Logged when the report is made, before the service has answered, and again for each repeated
    // report at 100.
    if (percent >= 100.0 && g_CompletionBanners)
        LogString("Game center: the achievement " + identifier + " is complete");
    service->ReportAchievement(identifier, percent, [identifier](const std::string& error) {
        if (!error.empty())
            return Send("reportAchievementDidFail", error);
        Send("reportAchievementDidFinish", identifier);
    });
}

NATIVE_BRIDGE_ENTRY void _gameCenterGetAchievements()
{
    GameService* service = Usable("loadAchievementsDidFail");
    if (!service)
        return;
    service->LoadAchievements([](std::vector<GameServiceAchievement> achievements, const std::string& error) {
        if (!error.empty())
            return Send("loadAchievementsDidFail", error);
        nlohmann::json list = nlohmann::json::array();
        // The report date is passed on as the service gives it, without the rounding down that
        // score dates get.
        for (const GameServiceAchievement& a : achievements)
            list.push_back({{"identifier", a.identifier},
                            {"completed", a.completed},
                            {"hidden", a.hidden},
                            {"lastReportedDate", a.lastReportedDate},
                            {"percentComplete", a.percentComplete}});
        Send("achievementsDidLoad", Dump(list));
    });
}

NATIVE_BRIDGE_ENTRY void _gameCenterResetAchievements()
{
    GameService* service = Usable("resetAchievementsDidFail");
    if (!service)
        return;
    service->ResetAchievements([](const std::string& error) {
        if (!error.empty())
            return Send("resetAchievementsDidFail", error);
        // Success is told by the message name alone; its text is empty.
        Send("resetAchievementsDidFinish", "");
    });
}

NATIVE_BRIDGE_ENTRY void _gameCenterRetrieveAchievementMetadata()
{
    GameService* service = Usable("retrieveAchievementsMetaDataDidFail");
    if (!service)
        return;
    service->LoadAchievementDescriptions(
        [](std::vector<GameServiceAchievementDescription> descriptions, const std::string& error) {
            if (!error.empty())
                return Send("retrieveAchievementsMetaDataDidFail", error);
            nlohmann::json list = nlohmann::json::array();
            // Both descriptions are sent whether or not the achievement is complete, so the choice
            // between them is left to the receiver.
            for (const GameServiceAchievementDescription& d : descriptions)
                list.push_back({{"identifier", d.identifier},
                                {"title", d.title},
                                {"achievedDescription", d.achievedDescription},
                                {"unachievedDescription", d.unachievedDescription},
                                {"hidden", d.hidden},
                                {"maximumPoints", d.maximumPoints}});
            Send("achievementMetadataDidLoad", Dump(list));
        });
}

// No banner is drawn here: a completed achievement is logged instead.
NATIVE_BRIDGE_ENTRY void _gameCenterShowCompletionBannerForAchievements()
{
    // Affects reports made from now on; achievements completed earlier are not logged afterwards.
    g_CompletionBanners = true;
}

// No challenges on the local service: nothing is configured, loaded or issued, and nothing is sent.
NATIVE_BRIDGE_ENTRY void _gameCenterConfigureChallengeBanners(int, int, int)
{
}

NATIVE_BRIDGE_ENTRY void _gameCenterLoadReceivedChallenges()
{
}

// The caller gets neither a success nor a failure message, so it must not wait for one.
NATIVE_BRIDGE_ENTRY void _gameCenterIssueScoreChallenge(int64_t, int64_t, const char*, const char*, const char*)
{
}

NATIVE_BRIDGE_ENTRY void _gameCenterSelectChallengeablePlayerIDsForAchievement(const char*, const char*)
{
}

NATIVE_BRIDGE_ENTRY void _gameCenterIssueAchievementChallenge(const char*, const char*, const char*)
{
}
