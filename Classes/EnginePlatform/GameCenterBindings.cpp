// CorvaEngine.SocialPlatforms.GameCenter: what scripts call reaches the bridge on the main thread;
// null strings are empty texts and null arrays empty lists, as the bridge's operations take them.
#include "Classes/EnginePlatform/GameCenterBindings.h"

#include <cstdint>
#include <string>

#include "Classes/EnginePlatform/GameCenter.h"
#include "Classes/EnginePlatform/GameCenterAchievements.h"
#include "Classes/EnginePlatform/GameCenterLeaderboards.h"
#include "Classes/EnginePlatform/GameCenterPlayers.h"
#include "Classes/EnginePlatform/LeaderboardRequest.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

#include <mono/metadata/object.h>

namespace
{
// Managed bool is one byte wide.
using ManagedBool = uint8_t;

// Script reaches these functions by name through the tables below, which store their addresses as
// untyped pointers. The compiler therefore cannot check a signature against its managed
// declaration; parameter and return types must be kept in step by hand.
void Platform_Internal_Authenticate() { GameCenter::Authenticate(); }
// The result is narrowed to one byte holding exactly 0 or 1.
ManagedBool Platform_Internal_Authenticated() { return GameCenter::IsAuthenticated() ? 1 : 0; }
MonoString* Platform_Internal_UserName() { return CreateScriptingStringFromStd(GameCenter::UserName()); }
MonoString* Platform_Internal_UserID() { return CreateScriptingStringFromStd(GameCenter::UserID()); }
ManagedBool Platform_Internal_Underage() { return GameCenter::IsUnderage() ? 1 : 0; }
// This can create a texture, not just read one: UserImage makes a placeholder when it has no
// cached image to give.
MonoObject* Platform_Internal_UserImage() { return ScriptingWrapperFor(GameCenter::UserImage()); }
void Platform_Internal_LoadFriends() { GameCenter::LoadFriends(); }
// The managed array is handed on as it is; unlike the strings, it is not converted here.
void Platform_Internal_LoadUsers(MonoArray* userIDs) { GameCenter::LoadUsers(userIDs); }

void Platform_Internal_LoadAchievementDescriptions() { GameCenter::LoadAchievementDescriptions(); }
void Platform_Internal_LoadAchievements() { GameCenter::LoadAchievements(); }
// The identifier is converted to a native string, so ReportProgress can keep a copy beyond this
// call while it first loads the achievements.
void Platform_Internal_ReportProgress(MonoString* identifier, double progress)
{
    GameCenter::ReportProgress(ScriptingStringToStd(identifier), progress);
}
void Platform_Internal_ResetAllAchievements() { GameCenter::ResetAllAchievements(); }
void Platform_Internal_ShowDefaultAchievementBanner(ManagedBool show) { GameCenter::SetShowAchievementBanner(show != 0); }
void Platform_Internal_ShowAchievementsUI() { GameCenter::ShowAchievementsUI(); }
// The score stays 64 bits wide all the way to the service; a narrower parameter would cut large
// scores.
void Platform_Internal_ReportScore(int64_t score, MonoString* category)
{
    GameCenter::ReportScore(score, ScriptingStringToStd(category));
}
void Platform_Internal_LoadScores(MonoString* category) { GameCenter::LoadScores(ScriptingStringToStd(category)); }
void Platform_Internal_ShowLeaderboardUI() { GameCenter::ShowLeaderboardUI(); }
void Platform_Internal_ShowSpecificLeaderboardUI(MonoString* category, int timeScope)
{
    GameCenter::ShowSpecificLeaderboardUI(ScriptingStringToStd(category), timeScope);
}

// An instance call: self is the managed leaderboard, the same object that Loading and Dispose
// later pass to ask about or give up the request.
void Leaderboard_Internal_LoadScores(MonoObject* self, MonoString* category, int rangeStart, int rangeLength,
                                     int playerScope, int timeScope)
{
    // A named local keeps the text alive until this function returns, so the c_str pointer is
    // valid for the whole call.
    const std::string text = ScriptingStringToStd(category);
    LeaderboardRequest::LoadScores(self, text.c_str(), rangeStart, rangeLength, playerScope, timeScope);
}
void Leaderboard_Internal_LoadScoresWithUsers(MonoObject* self, MonoString* category, int timeScope,
                                              MonoArray* userIDs)
{
    const std::string text = ScriptingStringToStd(category);
    LeaderboardRequest::LoadScoresWithUsers(self, text.c_str(), timeScope, userIDs);
}
ManagedBool Leaderboard_Loading(MonoObject* self) { return LeaderboardRequest::IsLoading(self) ? 1 : 0; }
void Leaderboard_Dispose(MonoObject* self) { LeaderboardRequest::Dispose(self); }

// Builds a row from one name: Internal_UserName gives the managed name ending in
// GameCenterPlatform::Internal_UserName and the address of Platform_Internal_UserName. A native
// function must therefore be called Platform_ plus its managed name.
#define CORVA_GAMECENTER_CALL(name) {"CorvaEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" #name, \
                                     (const void*)&Platform_##name}
// A function left out of this list may still compile, but script's call to it would find no native
// target.
const InternalCallEntry kGameCenterPlatformCalls[] = {
    CORVA_GAMECENTER_CALL(Internal_Authenticate),
    CORVA_GAMECENTER_CALL(Internal_Authenticated),
    CORVA_GAMECENTER_CALL(Internal_UserName),
    CORVA_GAMECENTER_CALL(Internal_UserID),
    CORVA_GAMECENTER_CALL(Internal_Underage),
    CORVA_GAMECENTER_CALL(Internal_UserImage),
    CORVA_GAMECENTER_CALL(Internal_LoadFriends),
    CORVA_GAMECENTER_CALL(Internal_LoadUsers),
    CORVA_GAMECENTER_CALL(Internal_LoadAchievementDescriptions),
    CORVA_GAMECENTER_CALL(Internal_LoadAchievements),
    CORVA_GAMECENTER_CALL(Internal_ReportProgress),
    CORVA_GAMECENTER_CALL(Internal_ResetAllAchievements),
    CORVA_GAMECENTER_CALL(Internal_ShowDefaultAchievementBanner),
    CORVA_GAMECENTER_CALL(Internal_ShowAchievementsUI),
    CORVA_GAMECENTER_CALL(Internal_ReportScore),
    CORVA_GAMECENTER_CALL(Internal_LoadScores),
    CORVA_GAMECENTER_CALL(Internal_ShowLeaderboardUI),
    CORVA_GAMECENTER_CALL(Internal_ShowSpecificLeaderboardUI),
};
#undef CORVA_GAMECENTER_CALL

// Written out because the macro fixes both the GameCenterPlatform class name and the Platform_
// prefix, and neither fits here.
const InternalCallEntry kGcLeaderboardCalls[] = {
    {"CorvaEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores",
     (const void*)&Leaderboard_Internal_LoadScores},
    {"CorvaEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers",
     (const void*)&Leaderboard_Internal_LoadScoresWithUsers},
    {"CorvaEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading", (const void*)&Leaderboard_Loading},
    {"CorvaEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose", (const void*)&Leaderboard_Dispose},
};
} // namespace

void AddGameCenterBindings()
{
    // Makes a second call do nothing, so no name is added twice. It is a plain flag without a
    // lock, so calls must not overlap.
    static bool added = false;
    if (added)
        return;
    added = true;
    // Both tables have static storage, so their rows and names stay valid after this function
    // returns.
    AddInternalCallTable(MakeInternalCallTable(kGameCenterPlatformCalls));
    AddInternalCallTable(MakeInternalCallTable(kGcLeaderboardCalls));
}
