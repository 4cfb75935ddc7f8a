// The one owner of the application's traffic with the game service: it signs the local player in,
// reports scores and achievement progress, opens the service's screens, asks for the player's
// scores and achievements, and keeps per player the results whose delivery is not confirmed, to
// send them again at the next sign-in. The bookkeeping follows the paired events of
// GameCenterManager; each handler catches and logs its own failure, so that one bad message does
// not end the delivery to the other listeners. Pending lists are stored in the preferences as one
// flat JSON array of alternating keys and values: scores under the player's identifier, achievements
// under it plus a suffix.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using CorvaEngine;

public class ScoreManager : MonoBehaviour
{
    const string kObjectName = "ScoreManager";
    // At most 17 characters; never empty, since it separates a player's two lists.
    public const string AchievementsSuffix = "_PendingAchieve";
    const string kPlayerParameter = "player";
    const string kLog = "ScoreManager: ";
    const string kListFailed = "ScoreManager: the stored list ";
    const string kParseFailed = "ScoreManager: the score report payload cannot be read (";
    const string kHandlerFailed = "ScoreManager: the handler of ";

    static ScoreManager instance;

    public Dictionary<string, long> pendingScores;
    public Dictionary<string, float> pendingAchievements;

    bool m_Subscribed;
    // The player whose lists are in memory, as the binding named them when they were loaded.
    string m_ListsPlayer;

    public static ScoreManager Instance
    {
        get
        {
            if (instance == null)
                new GameObject(kObjectName).AddComponent<ScoreManager>();
            return instance;
        }
    }

    public void Awake()
    {
        if (instance != null && instance != this)
        {
            Destroy(gameObject);
            return;
        }
        instance = this;
        pendingScores = new Dictionary<string, long>();
        pendingAchievements = new Dictionary<string, float>();
        Application.DontDestroyOnLoad(gameObject);
        if (GameCenterBinding.IsPlatformSupported())
            GameCenterBinding.AuthenticateLocalPlayer();
    }

    public void OnEnable()
    {
        if (instance != this || m_Subscribed)
            return;
        m_Subscribed = true;
        GameCenterManager.loadPlayerDataDidFailPairedEvent += OnLoadPlayerDataFailed;
        GameCenterManager.loadPlayerDataDidLoadPairedEvent += OnPlayerDataLoaded;
        GameCenterManager.playerDidAuthenticatePairedEvent += OnLocalPlayerAuthenticated;
        GameCenterManager.playerAuthenticationFailedPairedEvent += OnLocalPlayerAuthenticationFailed;
        GameCenterManager.playerDidLogOutPairedEvent += OnLocalPlayerLoggedOut;
        GameCenterManager.loadCategoryTitlesDidFailPairedEvent += OnCategoryTitlesFailed;
        GameCenterManager.categoriesDidLoadPairedEvent += OnCategoriesLoaded;
        GameCenterManager.reportScoreDidFailPairedEvent += OnScoreReportFailed;
        GameCenterManager.reportScoreDidFinishPairedEvent += OnScoreReported;
        GameCenterManager.retrieveScoresDidFailPairedEvent += OnRetrieveScoresFailed;
        GameCenterManager.retrieveScoresDidLoadPairedEvent += OnScoresLoaded;
        GameCenterManager.retrieveScoresForPlayerIdDidFailPairedEvent += OnRetrievePlayerScoresFailed;
        GameCenterManager.retrieveScoresForPlayerIdDidLoadPairedEvent += OnPlayerScoresLoaded;
        GameCenterManager.reportAchievementDidFailPairedEvent += OnAchievementReportFailed;
        GameCenterManager.reportAchievementDidFinishPairedEvent += OnAchievementReported;
        GameCenterManager.loadAchievementsDidFailPairedEvent += OnLoadAchievementsFailed;
        GameCenterManager.achievementsDidLoadPairedEvent += OnAchievementsLoaded;
        GameCenterManager.resetAchievementsDidFailPairedEvent += OnResetAchievementsFailed;
        GameCenterManager.resetAchievementsDidFinishPairedEvent += OnAchievementsReset;
        GameCenterManager.retrieveAchievementsMetaDataDidFailPairedEvent += OnAchievementMetadataFailed;
        GameCenterManager.achievementMetadataDidLoadPairedEvent += OnAchievementMetadataLoaded;
    }

    public void OnDisable()
    {
        if (!m_Subscribed)
            return;
        m_Subscribed = false;
        GameCenterManager.loadPlayerDataDidFailPairedEvent -= OnLoadPlayerDataFailed;
        GameCenterManager.loadPlayerDataDidLoadPairedEvent -= OnPlayerDataLoaded;
        GameCenterManager.playerDidAuthenticatePairedEvent -= OnLocalPlayerAuthenticated;
        GameCenterManager.playerAuthenticationFailedPairedEvent -= OnLocalPlayerAuthenticationFailed;
        GameCenterManager.playerDidLogOutPairedEvent -= OnLocalPlayerLoggedOut;
        GameCenterManager.loadCategoryTitlesDidFailPairedEvent -= OnCategoryTitlesFailed;
        GameCenterManager.categoriesDidLoadPairedEvent -= OnCategoriesLoaded;
        GameCenterManager.reportScoreDidFailPairedEvent -= OnScoreReportFailed;
        GameCenterManager.reportScoreDidFinishPairedEvent -= OnScoreReported;
        GameCenterManager.retrieveScoresDidFailPairedEvent -= OnRetrieveScoresFailed;
        GameCenterManager.retrieveScoresDidLoadPairedEvent -= OnScoresLoaded;
        GameCenterManager.retrieveScoresForPlayerIdDidFailPairedEvent -= OnRetrievePlayerScoresFailed;
        GameCenterManager.retrieveScoresForPlayerIdDidLoadPairedEvent -= OnPlayerScoresLoaded;
        GameCenterManager.reportAchievementDidFailPairedEvent -= OnAchievementReportFailed;
        GameCenterManager.reportAchievementDidFinishPairedEvent -= OnAchievementReported;
        GameCenterManager.loadAchievementsDidFailPairedEvent -= OnLoadAchievementsFailed;
        GameCenterManager.achievementsDidLoadPairedEvent -= OnAchievementsLoaded;
        GameCenterManager.resetAchievementsDidFailPairedEvent -= OnResetAchievementsFailed;
        GameCenterManager.resetAchievementsDidFinishPairedEvent -= OnAchievementsReset;
        GameCenterManager.retrieveAchievementsMetaDataDidFailPairedEvent -= OnAchievementMetadataFailed;
        GameCenterManager.achievementMetadataDidLoadPairedEvent -= OnAchievementMetadataLoaded;
    }

    public void OnDestroy()
    {
        if (instance != this)
            return;
        SavePendingLists();
        instance = null;
    }

    // The binding's player identifier; empty before a sign-in.
    static string CurrentPlayer()
    {
        return GameCenterBinding.PlayerIdentifier() ?? "";
    }

    public void ReportScore(long score, string leaderboardId)
    {
        Debug.Log(kLog + "reporting (" + CurrentPlayer() + ", " + leaderboardId + ", " + score + ")");
        GameCenterBinding.ReportScore(score, leaderboardId);
    }

    public void ReportAchievement(string achievementId, float percentComplete)
    {
        Debug.Log(kLog + "reporting (" + CurrentPlayer() + ", " + achievementId + ", " +
                  percentComplete.ToString(CultureInfo.InvariantCulture) + ")");
        StoreIfGreater(pendingAchievements, achievementId, percentComplete);
        GameCenterBinding.ReportAchievement(achievementId, percentComplete);
    }

    public void ShowLeaderboards(int timeScope)
    {
        AppFlags.RaiseFlag();
        GameCenterBinding.ShowLeaderboardWithTimeScope(timeScope);
    }

    public void ShowLeaderboard(int timeScope, string leaderboardId)
    {
        AppFlags.RaiseFlag();
        GameCenterBinding.ShowLeaderboardWithTimeScopeAndLeaderboardId(timeScope, leaderboardId);
    }

    public void ShowAchievements()
    {
        AppFlags.RaiseFlag();
        GameCenterBinding.ShowAchievements();
    }

    public void RetrievePlayerScores(string leaderboardId)
    {
        GameCenterBinding.RetrieveScoresForPlayerIdAndLeaderboard(GameCenterBinding.PlayerIdentifier(), leaderboardId);
    }

    public void RetrieveAllPlayerScores()
    {
        GameCenterBinding.RetrieveScoresForPlayerId(GameCenterBinding.PlayerIdentifier());
    }

    public void RetrieveAchievements()
    {
        GameCenterBinding.GetAchievements();
    }

    void LoadPendingLists()
    {
        string id = CurrentPlayer();
        LoadDictionary(pendingScores, id);
        LoadDictionary(pendingAchievements, id.Length == 0 ? "" : id + AchievementsSuffix);
        m_ListsPlayer = id;
    }

    // Under the player whose lists these are.
    void SavePendingLists()
    {
        string id = m_ListsPlayer ?? CurrentPlayer();
        SaveDictionary(pendingScores, id);
        SaveDictionary(pendingAchievements, id.Length == 0 ? "" : id + AchievementsSuffix);
    }

    void ClearPendingLists()
    {
        pendingScores.Clear();
        pendingAchievements.Clear();
        m_ListsPlayer = null;
    }

    public static bool StoreIfGreater<T>(Dictionary<string, T> dictionary, string key, T value)
    {
        T stored;
        if (dictionary.TryGetValue(key, out stored) && Comparer.Default.Compare(value, stored) <= 0)
            return false;
        dictionary[key] = value;
        return true;
    }

    // Nothing is kept for no player: an empty identifier is no key of its own.
    public static void SaveDictionary<T>(Dictionary<string, T> dictionary, string key)
    {
        if (dictionary == null || string.IsNullOrEmpty(key))
            return;
        if (dictionary.Count == 0)
        {
            PlayerPrefs.DeleteKey(key);
            PlayerPrefs.Save();
            return;
        }
        ArrayList alternating = new ArrayList();
        foreach (KeyValuePair<string, T> pair in dictionary)
        {
            alternating.Add(pair.Key);
            alternating.Add(pair.Value is float ? (object)(double)(float)(object)pair.Value : pair.Value);
        }
        PlayerPrefs.SetString(key, JsonCodec.Encode(alternating));
        PlayerPrefs.Save();
    }

    // The stored text is outside input: a list that breaks off (a key that is no text, a value that
    // is no number or does not fit, a key without a value) is read up to there and the failure logged.
    public static void LoadDictionary<T>(Dictionary<string, T> dictionary, string key)
    {
        dictionary.Clear();
        if (string.IsNullOrEmpty(key))
            return;
        string text = PlayerPrefs.GetString(key, "");
        if (text.Length == 0)
            return;
        try
        {
            ArrayList list = JsonCodec.Decode(text) as ArrayList;
            if (list == null)
                throw new FormatException("the text is not a JSON array");
            for (int i = 0; i < list.Count; i += 2)
            {
                string name = list[i] as string;
                if (name == null)
                    throw new FormatException("element " + i + " is not a text key");
                if (i + 1 >= list.Count)
                    throw new FormatException("the key \"" + name + "\" has no value");
                if (!(list[i + 1] is double))
                    throw new FormatException("the value of \"" + name + "\" is not a number");
                T value = (T)Convert.ChangeType((double)list[i + 1], typeof(T), CultureInfo.InvariantCulture);
                if (value is float && float.IsInfinity((float)(object)value))
                    throw new OverflowException("the value of \"" + name + "\" does not fit a float");
                dictionary[name] = value;
            }
        }
        catch (Exception failure)
        {
            Debug.LogError(kListFailed + key + " is read as far as it is readable: " + failure.Message);
        }
    }

    void ResendPendingScores()
    {
        Debug.Log(kLog + "sending the pending scores of " + CurrentPlayer() + " again");
        foreach (KeyValuePair<string, long> pair in new List<KeyValuePair<string, long>>(pendingScores))
        {
            GameCenterBinding.ReportScore(pair.Value, pair.Key);
            Debug.Log(kLog + "sent again: " + pair.Key + " " + pair.Value);
        }
    }

    void ResendPendingAchievements()
    {
        Debug.Log(kLog + "sending the pending achievements of " + CurrentPlayer() + " again");
        foreach (KeyValuePair<string, float> pair in new List<KeyValuePair<string, float>>(pendingAchievements))
        {
            GameCenterBinding.ReportAchievement(pair.Key, pair.Value);
            Debug.Log(kLog + "sent again: " + pair.Key + " " + pair.Value.ToString(CultureInfo.InvariantCulture));
        }
    }

    // [player, leaderboard, score]; the score truncated toward zero to 64 bits.
    public static bool ParseScoreReport(string payload, out string player, out string leaderboard, out long score)
    {
        player = "";
        leaderboard = "";
        score = 0;
        try
        {
            ArrayList list = JsonCodec.Decode(payload) as ArrayList;
            if (list == null)
                throw new FormatException("not a JSON array");
            if (list.Count < 3)
                throw new FormatException("fewer than three elements");
            string readPlayer = list[0] as string, readLeaderboard = list[1] as string;
            if (readPlayer == null || readLeaderboard == null || !(list[2] is double))
                throw new FormatException("the elements are not a text, a text and a number");
            double number = Math.Truncate((double)list[2]);
            if (!(number >= -9.2233720368547758e18 && number < 9.2233720368547758e18))
                throw new OverflowException("the score does not fit 64 bits");
            player = readPlayer;
            leaderboard = readLeaderboard;
            score = (long)number;
            return true;
        }
        catch (Exception failure)
        {
            Debug.LogError(kParseFailed + failure.Message + "): " + payload);
            return false;
        }
    }

    static void Failed(string handler, Exception failure)
    {
        Debug.LogError(kHandlerFailed + handler + " failed: " + failure);
    }

    static void LogList<T>(string header, List<T> list, Func<T, string> line)
    {
        Debug.Log(kLog + header);
        if (list == null)
            return;
        foreach (T element in list)
            Debug.Log(line(element));
    }

    void OnLocalPlayerAuthenticated()
    {
        try
        {
            Debug.Log(kLog + "signed in");
            LoadPendingLists();
            EventTracker.LogEventWithParams(AnalyticsEventId.FrontEndEvent76, kPlayerParameter, CurrentPlayer());
            ResendPendingScores();
            ResendPendingAchievements();
        }
        catch (Exception failure)
        {
            Failed("the sign-in", failure);
        }
    }

    void OnLocalPlayerAuthenticationFailed(string error)
    {
        try
        {
            Debug.Log(kLog + "sign-in failed: " + error);
            LoadPendingLists();
            string id = GameCenterBinding.PlayerIdentifier();
            if (!string.IsNullOrEmpty(id))
                EventTracker.LogEventWithParams(AnalyticsEventId.FrontEndEvent77, kPlayerParameter, id);
        }
        catch (Exception failure)
        {
            Failed("the failed sign-in", failure);
        }
    }

    void OnLocalPlayerLoggedOut()
    {
        try
        {
            Debug.Log(kLog + "signed out");
            SavePendingLists();
            ClearPendingLists();
        }
        catch (Exception failure)
        {
            Failed("the sign-out", failure);
        }
    }

    void OnScoreReportFailed(string payload)
    {
        try
        {
            Debug.Log(kLog + "score report failed: " + payload);
            string player, leaderboard;
            long score;
            string current = CurrentPlayer();
            if (!ParseScoreReport(payload, out player, out leaderboard, out score) ||
                !string.Equals(player, current, StringComparison.Ordinal) || leaderboard.Length == 0)
                return;
            if (StoreIfGreater(pendingScores, leaderboard, score))
                SaveDictionary(pendingScores, current);
        }
        catch (Exception failure)
        {
            Failed("a failed score report", failure);
        }
    }

    void OnScoreReported(string payload)
    {
        try
        {
            Debug.Log(kLog + "score reported: " + payload);
            string player, leaderboard;
            long score;
            string current = CurrentPlayer();
            if (!ParseScoreReport(payload, out player, out leaderboard, out score) ||
                !string.Equals(player, current, StringComparison.Ordinal))
                return;
            long pending;
            if (pendingScores.TryGetValue(leaderboard, out pending) && pending == score)
            {
                pendingScores.Remove(leaderboard);
                SaveDictionary(pendingScores, current);
            }
        }
        catch (Exception failure)
        {
            Failed("a score report", failure);
        }
    }

    void OnAchievementReported(string identifier)
    {
        try
        {
            Debug.Log(kLog + "achievement reported: " + identifier);
            if (identifier != null)
                pendingAchievements.Remove(identifier);
            string current = CurrentPlayer();
            SaveDictionary(pendingAchievements, current.Length == 0 ? "" : current + AchievementsSuffix);
        }
        catch (Exception failure)
        {
            Failed("an achievement report", failure);
        }
    }

    void OnAchievementsReset()
    {
        Debug.Log(kLog + "achievements reset");
        pendingAchievements.Clear();
    }

    void OnLoadPlayerDataFailed(string error) { Debug.Log(kLog + "players not loaded: " + error); }
    void OnCategoryTitlesFailed(string error) { Debug.Log(kLog + "leaderboard titles not loaded: " + error); }
    void OnCategoriesLoaded(List<GameCenterLeaderboard> leaderboards) { Debug.Log(kLog + "leaderboard titles loaded"); }
    void OnRetrieveScoresFailed(string error) { Debug.Log(kLog + "scores not loaded: " + error); }
    void OnRetrievePlayerScoresFailed(string error) { Debug.Log(kLog + "the player's scores not loaded: " + error); }
    void OnAchievementReportFailed(string error) { Debug.Log(kLog + "achievement report failed: " + error); }
    void OnLoadAchievementsFailed(string error) { Debug.Log(kLog + "achievements not loaded: " + error); }
    void OnAchievementsLoaded(List<GameCenterAchievement> achievements) { Debug.Log(kLog + "achievements loaded"); }
    void OnResetAchievementsFailed(string error) { Debug.Log(kLog + "achievements not reset: " + error); }
    void OnAchievementMetadataFailed(string error) { Debug.Log(kLog + "achievement descriptions not loaded: " + error); }

    void OnPlayerDataLoaded(List<GameCenterPlayer> players)
    {
        LogList("players loaded:", players, p => p == null ? "null" : p.ToString());
    }

    void OnScoresLoaded(List<GameCenterScore> scores)
    {
        LogList("scores loaded:", scores, s => s == null ? "null" : s.ToString());
    }

    void OnPlayerScoresLoaded(List<GameCenterScore> scores)
    {
        LogList("the player's scores loaded:", scores, s => s == null ? "null" : s.ToString());
    }

    void OnAchievementMetadataLoaded(List<GameCenterAchievementMetadata> descriptions)
    {
        LogList("achievement descriptions loaded:", descriptions, d => "achievement " + (d == null ? "null" : d.identifier));
    }
}
