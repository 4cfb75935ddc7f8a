// The arcade pays in tickets: each finished game's score becomes tickets at the game's rate, added to
// a lifetime total kept per player in the preferences, with each game's best score and the player's
// achievement progress. One tracker lives across scene loads; while it lives it is the room's score
// keeper, so the mini-games' final scores come here too.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using CorvaEngine;

public partial class TicketTracker : MonoBehaviour, IScoreRecordKeeper
{
    public delegate void TicketTotalChangedHandler(long total);

    public const string AnonymousPlayerId = "anonymous";
    const string kTicketTotalSuffix = "_Tickets";
    // The total as decimal text: the 32-bit entry loses totals above 2,147,483,647.
    const string kTicketTotalTextSuffix = "_TicketsText";
    const string kAchievementsSuffix = "Achievements";
    const string kBestScoreSuffix = "_Best";
    const string kLeaderboardPrefix = "arcade.board.";
    const string kOverallLeaderboard = "arcade.tickets";
    const int kTicketStep = 25;

    static TicketTracker s_Instance;

    public static event TicketTotalChangedHandler TicketTotalChanged;

    public AudioClip achievementSound;
    public Dictionary<string, float> achievementProgress;
    public GameObject ticketBanner;
    public Dictionary<string, float> rewardRates;
    public Dictionary<long, string> milestones;
    public string playerId = AnonymousPlayerId;

    long m_TicketTotal;

    public static TicketTracker instance
    {
        get { return s_Instance; }
        set { s_Instance = value; }
    }

    public long ticketTotal
    {
        get { return m_TicketTotal; }
        set { m_TicketTotal = value; }
    }

    public TicketTracker()
    {
        rewardRates = new Dictionary<string, float>();
        string[] keys = GameUtils.gameKeys;
        for (int i = 0; i < 12 && i < keys.Length; ++i)
            rewardRates[keys[i]] = i == 7 ? 0.04f : 0.01f;
        rewardRates["Bonus"] = 0.25f;
        rewardRates["PuckTable"] = 2.0f;
        rewardRates["HoopGame"] = 1.0f;
        rewardRates["RollingBall"] = 5.0f;
        milestones = new Dictionary<long, string>();
        for (int n = 0; n < 17; ++n)
        {
            long total = 150 + 675L * n * (n + 1);
            milestones[total] = "tickets_" + total.ToString(CultureInfo.InvariantCulture);
        }
        achievementProgress = new Dictionary<string, float>();
    }

    public void Awake()
    {
        if (s_Instance != null && s_Instance != this)
        {
            Destroy(gameObject);
            return;
        }
        s_Instance = this;
        ScoreRecordKeeper.Instance = this;
        Application.DontDestroyOnLoad(gameObject);
        playerId = AnonymousPlayerId;
        achievementProgress = new Dictionary<string, float>();
        LoadProgress();
    }

    public void OnDestroy()
    {
        if (s_Instance != this)
            return;
        SaveProgress();
        s_Instance = null;
        if (ReferenceEquals(ScoreRecordKeeper.Instance, this))
            ScoreRecordKeeper.Instance = null;
    }

    public void RecordScore(int score, string gameKey)
    {
        // A negative score would take tickets away and lower the best score's meaning: refused.
        if (score < 0)
        {
            Debug.LogWarning("Tickets: the negative score " + Decimal(score) + " in " + gameKey + " is refused");
            return;
        }
        Debug.Log("Tickets: score " + score + " in " + gameKey);
        UpdateBestScore(score, gameKey);
        long previous = ticketTotal;
        long tickets = 0;
        float rate;
        if (rewardRates.TryGetValue(gameKey, out rate))
        {
            tickets = (long)((double)rate * score);
            if (tickets % kTicketStep != 0)
                tickets += kTicketStep - tickets % kTicketStep;
        }
        else
        {
            // A game without a rate earns nothing instead of failing the report.
            Debug.LogError("Tickets: no reward rate for the game \"" + gameKey + "\", no tickets awarded");
        }
        ticketTotal = previous + tickets;
        SessionEvents.LogEventWithKeyValueArrays(SessionEvents.ScoreRecorded,
            new string[] { "game", "score", "score_power", "total", "total_power" },
            new string[] { gameKey, Decimal(score), Decimal(ClosestPowerOfTwo(score)), Decimal(ticketTotal),
                           Decimal(ClosestPowerOfTwo((int)ticketTotal)) });
        ReportScoreIfSignedIn(ticketTotal, kOverallLeaderboard);
        ReportScoreIfSignedIn(score, GetLeaderboardId(gameKey));
        CheckMilestones();
        SaveProgress();
        // A missing watcher or list (the room not loaded yet, or gone while a game runs) counts as
        // no unlock.
        if (!UnlockWatcher.CheckUnlocksOnInstance(previous, ticketTotal) && ticketBanner == null)
        {
            Debug.Log("Tickets: " + Decimal(tickets) + " tickets awarded, no cabinet unlocked");
            MenuPrefabRegistry registry = MenuPrefabRegistry.Instance;
            if (registry == null)
                return;
            ticketBanner = registry.CreateTicketBanner(tickets);
            if (ticketBanner != null)
                registry.SlideBanner(ticketBanner, kBannerSlideSeconds, kBannerHoldSeconds);
        }
    }

    const float kBannerSlideSeconds = 3.0f;
    const float kBannerHoldSeconds = 1.0f;

    static string Decimal(long value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    // The power of two nearest the value (the lower one on a tie); 0 for values below 1.
    static long ClosestPowerOfTwo(int value)
    {
        if (value < 1)
            return 0;
        long lower = 1;
        while (lower * 2 <= value)
            lower *= 2;
        long upper = lower * 2;
        return value - lower <= upper - value ? lower : upper;
    }

    // Stores a new identifier or a higher percent; answers whether anything was stored.
    bool UpdateProgress(string identifier, float percent)
    {
        float stored;
        if (achievementProgress.TryGetValue(identifier, out stored) && stored >= percent)
            return false;
        achievementProgress[identifier] = percent;
        return true;
    }

    public void ReportAchievementProgress(string identifier, float percent, bool quiet)
    {
        if (!UpdateProgress(identifier, percent))
            return;
        StoreAchievementProgress(identifier, percent);
        if (percent >= 100.0f)
        {
            SessionEvents.LogEventWithParams(SessionEvents.AchievementCompleted, "achievement", identifier);
            GameUtils.PlaySoundAtCamera(achievementSound);
        }
        if (quiet)
            return;
        MenuPrefabRegistry registry = MenuPrefabRegistry.Instance;
        GameObject banner = registry != null ? registry.CreateAchievementBanner(identifier) : null;
        if (banner != null)
            registry.SlideBanner(banner, kBannerSlideSeconds, kBannerHoldSeconds);
    }

    // The service hears of it only from a signed-in player, through the score manager.
    public void StoreAchievementProgress(string identifier, float percent)
    {
        achievementProgress[identifier] = percent;
        if (playerId != AnonymousPlayerId)
            ScoreManager.Instance.ReportAchievement(identifier, percent);
        else
            KeepUntilSignIn(identifier, percent);
    }

    public int GetBestScore(string gameKey)
    {
        return PlayerPrefs.GetInt(GetBestScoreKey(gameKey), 0);
    }

    public void UpdateBestScore(int score, string gameKey)
    {
        if (score > GetBestScore(gameKey))
            PlayerPrefs.SetInt(GetBestScoreKey(gameKey), score);
        PlayerPrefs.Save();
    }

    public string GetBestScoreKey(string gameKey)
    {
        return playerId + gameKey + kBestScoreSuffix;
    }

    public string GetLeaderboardId(string gameKey)
    {
        return kLeaderboardPrefix + gameKey + kBestScoreSuffix;
    }

    // Only a signed-in player reports to the leaderboards, through the score manager.
    public void ReportScoreIfSignedIn(long score, string leaderboardId)
    {
        if (playerId == AnonymousPlayerId)
            return;
        ScoreManager.Instance.ReportScore(score, leaderboardId);
    }

    public void LoadProgress()
    {
        ticketTotal = LoadTicketTotal();
        achievementProgress = LoadAchievementProgress();
    }

    long LoadTicketTotal()
    {
        string text = PlayerPrefs.GetString(playerId + kTicketTotalTextSuffix, "");
        long total;
        if (text.Length > 0 && long.TryParse(text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out total))
            return total;
        return PlayerPrefs.GetInt(playerId + kTicketTotalSuffix, 0);
    }

    Dictionary<string, float> LoadAchievementProgress()
    {
        Dictionary<string, float> progress = new Dictionary<string, float>();
        string key = playerId + kAchievementsSuffix;
        if (!PlayerPrefs.HasKey(key))
            return progress;
        ArrayList list = JsonCodec.Decode(PlayerPrefs.GetString(key, "")) as ArrayList;
        bool readable = list != null;
        for (int i = 0; readable && i + 1 < list.Count; i += 2)
        {
            string identifier = list[i] as string;
            if (identifier == null || !(list[i + 1] is double))
            {
                readable = false;
                break;
            }
            progress[identifier] = (float)(double)list[i + 1];
        }
        if (!readable)
        {
            Debug.LogWarning("Tickets: the stored achievement progress of " + playerId + " is unreadable, starting empty");
            return new Dictionary<string, float>();
        }
        return progress;
    }

    public void SaveProgress()
    {
        SaveTicketTotal();
        SaveAchievementProgress();
        PlayerPrefs.Save();
    }

    public void SaveTicketTotal()
    {
        PlayerPrefs.SetInt(playerId + kTicketTotalSuffix, unchecked((int)ticketTotal));
        PlayerPrefs.SetString(playerId + kTicketTotalTextSuffix, Decimal(ticketTotal));
        PlayerPrefs.Save();
    }

    public void SaveAchievementProgress()
    {
        string key = playerId + kAchievementsSuffix;
        if (achievementProgress.Count == 0)
        {
            PlayerPrefs.DeleteKey(key);
            return;
        }
        ArrayList list = new ArrayList();
        foreach (KeyValuePair<string, float> pair in achievementProgress)
        {
            list.Add(pair.Key);
            list.Add((double)pair.Value);
        }
        PlayerPrefs.SetString(key, JsonCodec.Encode(list));
    }

    public void ResetProgress()
    {
        achievementProgress.Clear();
        ticketTotal = 0;
    }

    // Milestones in ascending order up to the total; each reached one not yet in the progress is
    // reported quietly.
    public void CheckMilestones()
    {
        foreach (KeyValuePair<long, string> milestone in milestones)
        {
            if (milestone.Key > ticketTotal)
                break;
            if (!achievementProgress.ContainsKey(milestone.Value))
                ReportAchievementProgress(milestone.Value, 100.0f, true);
        }
    }

    public void RaiseTicketTotalChanged()
    {
        Debug.Log("Tickets: the total is now " + ticketTotal);
        TicketTotalChangedHandler handler = TicketTotalChanged;
        if (handler != null)
            handler(ticketTotal);
    }
}
