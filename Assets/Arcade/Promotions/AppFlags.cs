// The application-wide state behind the promotions: the current feed's items, their statistics kept
// in the preferences, the promotions switch, the stored feed version, the three in-memory flags, and
// the rule that picks what to show.
using System;
using System.Collections.Generic;
using CorvaEngine;

public static class AppFlags
{
    static List<NewsFeedDef> s_Promotions;
    static List<PromotionStats> s_PromotionStatsList;

    // Set at the first entry into the arcade in a run, when the first promotion is offered.
    public static bool ArcadeVisited;
    // True while a promotion view exists.
    public static bool PromotionShowing;
    // Raised just before the game hands the screen to something outside itself; the next resume
    // offer consumes it.
    public static bool SkipNextResumePromotion;

    static AppFlags()
    {
        if (s_Promotions == null)
            s_Promotions = new List<NewsFeedDef>();
        if (s_PromotionStatsList == null)
            s_PromotionStatsList = new List<PromotionStats>();
    }

    public static List<NewsFeedDef> Promotions
    {
        get { return s_Promotions; }
        set { s_Promotions = value; }
    }

    public static List<PromotionStats> PromotionStatsList
    {
        get { return s_PromotionStatsList; }
        set { s_PromotionStatsList = value; }
    }

    public static bool GetArcadeVisited() { return ArcadeVisited; }
    public static void SetArcadeVisited(bool value) { ArcadeVisited = value; }
    public static bool GetPromotionShowing() { return PromotionShowing; }
    public static void SetPromotionShowing(bool value) { PromotionShowing = value; }
    public static bool GetFlag() { return SkipNextResumePromotion; }
    public static void SetFlag(bool value) { SkipNextResumePromotion = value; }

    public static void RaiseFlag()
    {
        SetFlag(true);
    }

    public static bool IsFlagRaised() { return GetFlag(); }

    public static bool IsPromotionEnabled()
    {
        return PlayerPrefs.GetInt(FeedNames.PromotionsEnabledKey, 1) != 0;
    }

    public static int GetFeedVersion()
    {
        return PlayerPrefs.GetInt(FeedNames.FeedVersionKey, -1);
    }

    public static void SetFeedVersion(int version)
    {
        PlayerPrefs.SetInt(FeedNames.FeedVersionKey, version);
        PlayerPrefs.Save();
    }

    public static void ClearPromotions()
    {
        s_Promotions.Clear();
    }

    public static void AddPromotion(NewsFeedDef item)
    {
        s_Promotions.Add(item);
    }

    public static void ResetPromotionStats()
    {
        PlayerPrefs.DeleteKey(FeedNames.PromotionStatsKey);
        PlayerPrefs.Save();
        s_PromotionStatsList.Clear();
    }

    public static void SavePromotionStats()
    {
        string text = PromotionStats.SerializeList(s_PromotionStatsList);
        PlayerPrefs.SetString(FeedNames.PromotionStatsKey, text ?? string.Empty);
        PlayerPrefs.Save();
    }

    public static void LoadPromotionStats()
    {
        string text = PlayerPrefs.GetString(FeedNames.PromotionStatsKey, null);
        List<PromotionStats> parsed = PromotionStats.ParseList(text);
        if (parsed == null || parsed.Count == 0)
            s_PromotionStatsList.Clear();
        else
            s_PromotionStatsList = parsed;
    }

    public static void EnsurePromotionStats()
    {
        foreach (NewsFeedDef item in s_Promotions)
            if (FindPromotionStats(item.key) == null)
                s_PromotionStatsList.Add(new PromotionStats(item.key));
    }

    public static PromotionStats FindPromotionStats(string key)
    {
        foreach (PromotionStats record in s_PromotionStatsList)
            if (string.Equals(record.key, key, StringComparison.Ordinal))
                return record;
        return null;
    }

    // The first never-shown eligible item; else the least shown Repeat item not yet accepted (the
    // earlier on a tie); else none.
    public static NewsFeedDef PickPromotion(int occasion)
    {
        if (!IsPromotionEnabled())
            return null;
        NewsFeedDef candidate = null;
        int candidateTotal = 0;
        foreach (NewsFeedDef item in s_Promotions)
        {
            PromotionEligibility eligibility = item.GetEligibility(occasion);
            if (eligibility == PromotionEligibility.Never)
                continue;
            PromotionStats record = FindPromotionStats(item.key);
            if (record == null)
                continue;
            int total = record.TotalShowCount();
            if (total == 0)
                return item;
            if (eligibility == PromotionEligibility.Repeat && record.acceptCount == 0
                && (candidate == null || total < candidateTotal))
            {
                candidate = item;
                candidateTotal = total;
            }
        }
        return candidate;
    }

    // The current UTC time in 100 ns intervals since 1601-01-01.
    public static long NowFileTime()
    {
        return DateTime.UtcNow.ToFileTimeUtc();
    }

    public static void RecordPromotionEvent(NewsFeedDef item, int occasion)
    {
        PromotionStats record = item == null ? null : FindPromotionStats(item.key);
        if (record != null && occasion >= 0 && occasion <= 2)
        {
            record.showCounts[occasion]++;
            record.lastShown[occasion] = NowFileTime();
        }
        SavePromotionStats();
    }
}
