// The ticket tracker's share of the game service: it follows the sign-in through six paired events
// of GameCenterManager, so that every stored value belongs to the signed-in player, adopts a larger
// overall ticket score and larger game scores that the service holds for that player (a score of
// another player, as a leaderboard page holds them, is passed over), and merges the service's
// achievement progress. Each handler catches and logs its own failure, so that a bad message does
// not end the delivery to the other listeners.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

public partial class TicketTracker
{
    // The leaderboard prefix ends with it; a game's key follows it in a leaderboard identifier.
    const string kLeaderboardMarker = "board.";
    const string kPlayerParameter = "player";
    const string kServiceFailed = "Tickets: the handler of ";

    bool m_ServiceSubscribed;
    // The service answers the sign-in a frame or more after the scene has started, and a session
    // earns its played-game achievement as it starts: what the anonymous player earns before the
    // run's first sign-in outcome is kept here and becomes the progress of the player that outcome
    // names, reported to the service for a signed-in one.
    bool m_SignInSettled;
    readonly Dictionary<string, float> m_EarnedBeforeSignIn = new Dictionary<string, float>();

    public string OverallLeaderboardId
    {
        get { return kOverallLeaderboard; }
    }

    public void OnEnable()
    {
        if (m_ServiceSubscribed || (s_Instance != null && s_Instance != this))
            return;
        m_ServiceSubscribed = true;
        GameCenterManager.playerDidAuthenticatePairedEvent += OnPlayerAuthenticated;
        GameCenterManager.playerAuthenticationFailedPairedEvent += OnPlayerAuthenticationFailed;
        GameCenterManager.playerDidLogOutPairedEvent += OnPlayerLoggedOut;
        GameCenterManager.retrieveScoresForPlayerIdDidLoadPairedEvent += OnPlayerScoresReceived;
        GameCenterManager.retrieveScoresDidLoadPairedEvent += OnScoresReceived;
        GameCenterManager.achievementsDidLoadPairedEvent += OnAchievementsReceived;
    }

    public void OnDisable()
    {
        if (!m_ServiceSubscribed)
            return;
        m_ServiceSubscribed = false;
        GameCenterManager.playerDidAuthenticatePairedEvent -= OnPlayerAuthenticated;
        GameCenterManager.playerAuthenticationFailedPairedEvent -= OnPlayerAuthenticationFailed;
        GameCenterManager.playerDidLogOutPairedEvent -= OnPlayerLoggedOut;
        GameCenterManager.retrieveScoresForPlayerIdDidLoadPairedEvent -= OnPlayerScoresReceived;
        GameCenterManager.retrieveScoresDidLoadPairedEvent -= OnScoresReceived;
        GameCenterManager.achievementsDidLoadPairedEvent -= OnAchievementsReceived;
    }

    public void ShowGameLeaderboard(string gameKey)
    {
        ScoreManager.Instance.ShowLeaderboard(1, GetLeaderboardId(gameKey));
    }

    // The game key inside a game's leaderboard identifier; null when it holds none.
    public static string GameKeyOfLeaderboard(string leaderboardId)
    {
        if (leaderboardId == null)
            return null;
        int marker = leaderboardId.IndexOf(kLeaderboardMarker, StringComparison.Ordinal);
        if (marker < 0)
            return null;
        int start = marker + kLeaderboardMarker.Length;
        int end = leaderboardId.IndexOf(kBestScoreSuffix, start, StringComparison.Ordinal);
        if (end <= start)
            return null;
        return leaderboardId.Substring(start, end - start);
    }

    void KeepUntilSignIn(string identifier, float percent)
    {
        if (m_SignInSettled)
            return;
        float kept;
        if (!m_EarnedBeforeSignIn.TryGetValue(identifier, out kept) || kept < percent)
            m_EarnedBeforeSignIn[identifier] = percent;
    }

    // Once per run, after the first sign-in outcome has loaded its player's progress: what was
    // earned before it that this player has not reached is stored, and reported when signed in.
    void CarryEarnedBeforeSignIn()
    {
        m_SignInSettled = true;
        if (m_EarnedBeforeSignIn.Count == 0)
            return;
        List<KeyValuePair<string, float>> reached = new List<KeyValuePair<string, float>>();
        foreach (KeyValuePair<string, float> earned in m_EarnedBeforeSignIn)
            if (UpdateProgress(earned.Key, earned.Value))
                reached.Add(earned);
        m_EarnedBeforeSignIn.Clear();
        if (reached.Count == 0)
            return;
        SaveAchievementProgress();
        PlayerPrefs.Save();
        if (playerId != AnonymousPlayerId)
            StartCoroutine(ReportAfterSignIn(reached, playerId));
    }

    // A frame later: the score manager loads its pending lists in its own sign-in handler, which may
    // run after this one, and an entry added before that load would be dropped from its list and
    // never sent again should the report fail.
    IEnumerator ReportAfterSignIn(List<KeyValuePair<string, float>> reached, string player)
    {
        yield return null;
        if (playerId != player)
            yield break;
        foreach (KeyValuePair<string, float> earned in reached)
        {
            Debug.Log("Tickets: " + earned.Key + ", earned before the sign-in, is " + player + "'s");
            ScoreManager.Instance.ReportAchievement(earned.Key, earned.Value);
        }
    }

    static void ServiceFailed(string handler, Exception failure)
    {
        Debug.LogError(kServiceFailed + handler + " failed: " + failure);
    }

    void OnPlayerAuthenticated()
    {
        try
        {
            string id = GameCenterBinding.PlayerIdentifier();
            playerId = string.IsNullOrEmpty(id) ? AnonymousPlayerId : id;
            ResetProgress();
            LoadProgress();
            Debug.Log("Tickets: signed in as " + playerId + " with " + ticketTotal + " tickets");
            CarryEarnedBeforeSignIn();
            ScoreManager scores = ScoreManager.Instance;
            scores.RetrievePlayerScores(kOverallLeaderboard);
            scores.RetrieveAchievements();
            scores.RetrieveAllPlayerScores();
        }
        catch (Exception failure)
        {
            ServiceFailed("the sign-in", failure);
        }
    }

    void OnPlayerAuthenticationFailed(string error)
    {
        try
        {
            string id = GameCenterBinding.PlayerIdentifier();
            playerId = string.IsNullOrEmpty(id) ? AnonymousPlayerId : id;
            ResetProgress();
            LoadProgress();
            Debug.Log("Tickets: the sign-in failed (" + error + "); playing as " + playerId);
            CarryEarnedBeforeSignIn();
        }
        catch (Exception failure)
        {
            ServiceFailed("the failed sign-in", failure);
        }
    }

    void OnPlayerLoggedOut()
    {
        try
        {
            if (!string.IsNullOrEmpty(playerId))
                SessionEvents.LogEventWithParams(SessionEvents.PlayerSignedOut, kPlayerParameter, playerId);
            playerId = AnonymousPlayerId;
            Debug.Log("Tickets: signed out");
            ResetProgress();
            LoadProgress();
        }
        catch (Exception failure)
        {
            ServiceFailed("the sign-out", failure);
        }
    }

    // A score that names another player is not this player's: a leaderboard page holds everyone's.
    bool IsAnotherPlayers(GameCenterScore score)
    {
        return !string.IsNullOrEmpty(score.playerId) && !string.Equals(score.playerId, playerId, StringComparison.Ordinal);
    }

    // A larger overall ticket score than the total is adopted and told.
    void AdoptOverall(GameCenterScore score)
    {
        if (score.value <= ticketTotal)
            return;
        ticketTotal = score.value;
        SaveTicketTotal();
        RaiseTicketTotalChanged();
    }

    void OnPlayerScoresReceived(List<GameCenterScore> scores)
    {
        try
        {
            if (scores == null)
                return;
            foreach (GameCenterScore score in scores)
            {
                if (score == null || IsAnotherPlayers(score))
                    continue;
                if (score.category == kOverallLeaderboard)
                {
                    AdoptOverall(score);
                    continue;
                }
                string gameKey = GameKeyOfLeaderboard(score.category);
                if (gameKey == null)
                    continue;
                // Compared in 64 bits, kept in the 32 bits of the entry.
                if (score.value > GetBestScore(gameKey))
                    PlayerPrefs.SetInt(GetBestScoreKey(gameKey), unchecked((int)score.value));
                PlayerPrefs.Save();
            }
        }
        catch (Exception failure)
        {
            ServiceFailed("the player's scores", failure);
        }
    }

    void OnScoresReceived(List<GameCenterScore> scores)
    {
        try
        {
            if (scores == null)
                return;
            foreach (GameCenterScore score in scores)
                if (score != null && !IsAnotherPlayers(score) && score.category == kOverallLeaderboard)
                    AdoptOverall(score);
        }
        catch (Exception failure)
        {
            ServiceFailed("the scores", failure);
        }
    }

    void OnAchievementsReceived(List<GameCenterAchievement> achievements)
    {
        try
        {
            Debug.Log("Tickets: the service's achievements arrived");
            if (achievements == null)
                return;
            foreach (GameCenterAchievement achievement in achievements)
                if (achievement != null && achievement.identifier != null)
                    UpdateProgress(achievement.identifier, achievement.percentComplete);
            SaveAchievementProgress();
        }
        catch (Exception failure)
        {
            ServiceFailed("the achievements", failure);
        }
    }
}
