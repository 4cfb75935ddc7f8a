// The game network: sign-in of the local player, identity, players, the service's screens, scores,
// achievements and challenges. Each operation reaches its native only on the phone player and
// answers its default elsewhere; outcomes come back later as messages to GameCenterManager. Lists
// of player identifiers cross as one text joined with commas, which the native side splits again.
using System;
using System.Runtime.InteropServices;
using System.Text;

public static class GameCenterBinding
{
    [DllImport("__Internal")] static extern void _gameCenterAuthenticateLocalPlayer();
    [DllImport("__Internal")] static extern bool _gameCenterIsPlayerAuthenticated();
    [DllImport("__Internal")] static extern string _gameCenterPlayerAlias();
    [DllImport("__Internal")] static extern string _gameCenterPlayerIdentifier();
    [DllImport("__Internal")] static extern bool _gameCenterIsUnderage();
    [DllImport("__Internal")] static extern void _gameCenterRetrieveFriends(bool loadProfileImages, bool loadLargeProfileImages);
    [DllImport("__Internal")] static extern void _gameCenterLoadPlayerData(string playerIds, bool loadProfileImages, bool loadLargeProfileImages);
    [DllImport("__Internal")] static extern void _gameCenterLoadProfilePhotoForLocalPlayer();
    [DllImport("__Internal")] static extern void _gameCenterShowGameCenterViewController(int viewState, int timeScope, string leaderboardId);
    [DllImport("__Internal")] static extern void _gameCenterShowLeaderboardWithTimeScope(int timeScope);
    [DllImport("__Internal")] static extern void _gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(int timeScope, string leaderboardId);
    [DllImport("__Internal")] static extern void _gameCenterShowAchievements();
    [DllImport("__Internal")] static extern void _gameCenterLoadLeaderboardLeaderboardTitles();
    [DllImport("__Internal")] static extern void _gameCenterReportScore(long score, ulong context, string leaderboardId);
    [DllImport("__Internal")] static extern void _gameCenterRetrieveScores(bool friendsOnly, int timeScope, int rangeStart, int rangeLength);
    [DllImport("__Internal")] static extern void _gameCenterRetrieveScoresForLeaderboard(bool friendsOnly, int timeScope, int rangeStart, int rangeLength, string leaderboardId);
    [DllImport("__Internal")] static extern void _gameCenterRetrieveScoresForPlayerId(string playerId);
    [DllImport("__Internal")] static extern void _gameCenterRetrieveScoresForPlayerIdAndLeaderboard(string playerId, string leaderboardId);
    [DllImport("__Internal")] static extern void _gameCenterRetrieveScoresForPlayerIds(string playerIds, string leaderboardId);
    [DllImport("__Internal")] static extern void _gameCenterReportAchievement(string achievementId, float percentComplete);
    [DllImport("__Internal")] static extern void _gameCenterGetAchievements();
    [DllImport("__Internal")] static extern void _gameCenterResetAchievements();
    [DllImport("__Internal")] static extern void _gameCenterRetrieveAchievementMetadata();
    [DllImport("__Internal")] static extern void _gameCenterShowCompletionBannerForAchievements();
    [DllImport("__Internal")] static extern void _gameCenterConfigureChallengeBanners(bool showForLocallyCompleted, bool showForLocallyReceived, bool showForRemotelyCompleted);
    [DllImport("__Internal")] static extern void _gameCenterLoadReceivedChallenges();
    [DllImport("__Internal")] static extern void _gameCenterIssueScoreChallenge(long score, long context, string leaderboardId, string playerIds, string message);
    [DllImport("__Internal")] static extern void _gameCenterSelectChallengeablePlayerIDsForAchievement(string achievementId, string playerIds);
    [DllImport("__Internal")] static extern void _gameCenterIssueAchievementChallenge(string achievementId, string playerIds, string message);

    // The identifiers in order with one comma between neighbours (a null element adds nothing
    // between its commas). A null array, or an identifier holding a comma (which would split into
    // two on the native side), is an argument error before anything is called.
    public static string JoinPlayerIds(string[] playerIds)
    {
        if (playerIds == null)
            throw new ArgumentNullException("playerIds", "GameCenterBinding: the player identifiers are null");
        StringBuilder joined = new StringBuilder();
        for (int i = 0; i < playerIds.Length; i++)
        {
            string id = playerIds[i];
            if (id != null && id.IndexOf(',') >= 0)
                throw new ArgumentException("GameCenterBinding: the player identifier \"" + id + "\" (element " + i +
                                            ") holds a comma, which separates identifiers", "playerIds");
            if (i > 0)
                joined.Append(',');
            joined.Append(id);
        }
        return joined.ToString();
    }

    public static bool IsPlatformSupported()
    {
        return NativeBinding.OnPhone;
    }

    public static void AuthenticateLocalPlayer()
    {
        if (NativeBinding.OnPhone)
            _gameCenterAuthenticateLocalPlayer();
    }

    public static bool IsPlayerAuthenticated()
    {
        return NativeBinding.OnPhone && _gameCenterIsPlayerAuthenticated();
    }

    // Null on the phone when there is none.
    public static string PlayerAlias()
    {
        return NativeBinding.OnPhone ? _gameCenterPlayerAlias() : "";
    }

    // Null on the phone before a sign-in.
    public static string PlayerIdentifier()
    {
        return NativeBinding.OnPhone ? _gameCenterPlayerIdentifier() : "";
    }

    public static bool IsUnderage()
    {
        return NativeBinding.OnPhone && _gameCenterIsUnderage();
    }

    public static void RetrieveFriends(bool loadProfileImages, bool loadLargeProfileImages)
    {
        if (NativeBinding.OnPhone)
            _gameCenterRetrieveFriends(loadProfileImages, loadLargeProfileImages);
    }

    public static void LoadPlayerData(string[] playerIds, bool loadProfileImages, bool loadLargeProfileImages)
    {
        if (NativeBinding.OnPhone)
            _gameCenterLoadPlayerData(JoinPlayerIds(playerIds), loadProfileImages, loadLargeProfileImages);
    }

    public static void LoadProfilePhotoForLocalPlayer()
    {
        if (NativeBinding.OnPhone)
            _gameCenterLoadProfilePhotoForLocalPlayer();
    }

    public static void ShowGameCenterViewController(int viewState, int timeScope, string leaderboardId)
    {
        if (NativeBinding.OnPhone)
            _gameCenterShowGameCenterViewController(viewState, timeScope, leaderboardId);
    }

    // All time, the default leaderboard.
    public static void ShowGameCenterViewController(int viewState)
    {
        ShowGameCenterViewController(viewState, 2, null);
    }

    public static void ShowLeaderboardWithTimeScope(int timeScope)
    {
        if (NativeBinding.Reach("_gameCenterShowLeaderboardWithTimeScope", timeScope))
            _gameCenterShowLeaderboardWithTimeScope(timeScope);
    }

    public static void ShowLeaderboardWithTimeScopeAndLeaderboardId(int timeScope, string leaderboardId)
    {
        if (NativeBinding.Reach("_gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId", leaderboardId))
            _gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId(timeScope, leaderboardId);
    }

    public static void ShowAchievements()
    {
        if (NativeBinding.Reach("_gameCenterShowAchievements"))
            _gameCenterShowAchievements();
    }

    public static void LoadLeaderboardLeaderboardTitles()
    {
        if (NativeBinding.OnPhone)
            _gameCenterLoadLeaderboardLeaderboardTitles();
    }

    public static void ReportScore(long score, string leaderboardId)
    {
        ReportScoreWithContext(score, 0, leaderboardId);
    }

    public static void ReportScoreWithContext(long score, ulong context, string leaderboardId)
    {
        if (NativeBinding.OnPhone)
            _gameCenterReportScore(score, context, leaderboardId);
    }

    public static void RetrieveScores(bool friendsOnly, int timeScope, int rangeStart, int rangeLength)
    {
        if (NativeBinding.OnPhone)
            _gameCenterRetrieveScores(friendsOnly, timeScope, rangeStart, rangeLength);
    }

    public static void RetrieveScoresForLeaderboard(bool friendsOnly, int timeScope, int rangeStart, int rangeLength, string leaderboardId)
    {
        if (NativeBinding.OnPhone)
            _gameCenterRetrieveScoresForLeaderboard(friendsOnly, timeScope, rangeStart, rangeLength, leaderboardId);
    }

    public static void RetrieveScoresForPlayerId(string playerId)
    {
        if (NativeBinding.OnPhone)
            _gameCenterRetrieveScoresForPlayerId(playerId);
    }

    public static void RetrieveScoresForPlayerIdAndLeaderboard(string playerId, string leaderboardId)
    {
        if (NativeBinding.OnPhone)
            _gameCenterRetrieveScoresForPlayerIdAndLeaderboard(playerId, leaderboardId);
    }

    public static void RetrieveScoresForPlayerIds(string[] playerIds, string leaderboardId)
    {
        if (NativeBinding.OnPhone)
            _gameCenterRetrieveScoresForPlayerIds(JoinPlayerIds(playerIds), leaderboardId);
    }

    // A percentage, 0 to 100.
    public static void ReportAchievement(string achievementId, float percentComplete)
    {
        if (NativeBinding.OnPhone)
            _gameCenterReportAchievement(achievementId, percentComplete);
    }

    public static void GetAchievements()
    {
        if (NativeBinding.OnPhone)
            _gameCenterGetAchievements();
    }

    public static void ResetAchievements()
    {
        if (NativeBinding.OnPhone)
            _gameCenterResetAchievements();
    }

    public static void RetrieveAchievementMetadata()
    {
        if (NativeBinding.OnPhone)
            _gameCenterRetrieveAchievementMetadata();
    }

    public static void ShowCompletionBannerForAchievements()
    {
        if (NativeBinding.OnPhone)
            _gameCenterShowCompletionBannerForAchievements();
    }

    public static void ConfigureChallengeBanners(bool showForLocallyCompleted, bool showForLocallyReceived, bool showForRemotelyCompleted)
    {
        if (NativeBinding.OnPhone)
            _gameCenterConfigureChallengeBanners(showForLocallyCompleted, showForLocallyReceived, showForRemotelyCompleted);
    }

    public static void LoadReceivedChallenges()
    {
        if (NativeBinding.OnPhone)
            _gameCenterLoadReceivedChallenges();
    }

    public static void IssueScoreChallenge(long score, long context, string leaderboardId, string[] playerIds, string message)
    {
        if (NativeBinding.OnPhone)
            _gameCenterIssueScoreChallenge(score, context, leaderboardId, JoinPlayerIds(playerIds), message);
    }

    public static void SelectChallengeablePlayerIDsForAchievement(string achievementId, string[] playerIds)
    {
        if (NativeBinding.OnPhone)
            _gameCenterSelectChallengeablePlayerIDsForAchievement(achievementId, JoinPlayerIds(playerIds));
    }

    public static void IssueAchievementChallenge(string achievementId, string[] playerIds, string message)
    {
        if (NativeBinding.OnPhone)
            _gameCenterIssueAchievementChallenge(achievementId, JoinPlayerIds(playerIds), message);
    }
}
