// How often one promotion was shown at each occasion, when last (UTC, 100 ns intervals since
// 1601-01-01) and how often the player took it; with its text form for the preferences.
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using CorvaEngine;

public class PromotionStats
{
    public string key;
    public int[] showCounts = new int[3];
    public long[] lastShown = new long[3];
    public int acceptCount;

    public static string[] KeyValueSeparator;
    public static string[] FieldSeparator;
    public static string[] RecordSeparator;

    static PromotionStats()
    {
        KeyValueSeparator = new string[] { FeedNames.KeyValueSeparator };
        FieldSeparator = new string[] { FeedNames.FieldSeparator };
        RecordSeparator = new string[] { FeedNames.RecordSeparator };
    }

    public PromotionStats()
    {
    }

    public PromotionStats(string key)
    {
        this.key = key;
    }

    public int GetShowCount(int i)
    {
        return i >= 0 && i < 3 ? showCounts[i] : 0;
    }

    public void SetShowCount(int i, int value)
    {
        if (i >= 0 && i < 3)
            showCounts[i] = value;
    }

    public int TotalShowCount()
    {
        return showCounts[0] + showCounts[1] + showCounts[2];
    }

    public long GetLastShown(int i)
    {
        return i >= 0 && i < 3 ? lastShown[i] : 0L;
    }

    // The times are 64-bit counts: a 32-bit setter would cut every real time.
    public void SetLastShown(int i, long value)
    {
        if (i >= 0 && i < 3)
            lastShown[i] = value;
    }

    // A key that holds none of the separators keeps the text readable.
    public static bool IsStorableKey(string key)
    {
        return !string.IsNullOrEmpty(key) && key.IndexOf(FeedNames.KeyValueSeparator, System.StringComparison.Ordinal) < 0
            && key.IndexOf(FeedNames.FieldSeparator, System.StringComparison.Ordinal) < 0
            && key.IndexOf(FeedNames.RecordSeparator, System.StringComparison.Ordinal) < 0;
    }

    public override string ToString()
    {
        return string.Format(CultureInfo.InvariantCulture, FeedNames.RecordTemplate, FeedNames.KeyValueSeparator,
            FeedNames.FieldSeparator, key, showCounts[0], showCounts[1], showCounts[2], lastShown[0], lastShown[1],
            lastShown[2], acceptCount);
    }

    public static string SerializeList(List<PromotionStats> list)
    {
        if (list == null || list.Count == 0)
            return null;
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < list.Count; i++)
        {
            if (i > 0)
                text.Append(FeedNames.RecordSeparator);
            text.Append(list[i].ToString());
        }
        return text.ToString();
    }

    static int ParseInt(string value)
    {
        int number;
        return int.TryParse(value, NumberStyles.Integer, CultureInfo.InvariantCulture, out number) ? number : 0;
    }

    static long ParseLong(string value)
    {
        long number;
        return long.TryParse(value, NumberStyles.Integer, CultureInfo.InvariantCulture, out number) ? number : 0L;
    }

    // What can be read of one record; an unknown field is warned about and skipped, a bad number is 0.
    public static PromotionStats Parse(string text)
    {
        if (string.IsNullOrEmpty(text))
            return null;
        PromotionStats record = new PromotionStats();
        foreach (string part in text.Split(FieldSeparator, System.StringSplitOptions.None))
        {
            string[] pieces = part.Split(KeyValueSeparator, System.StringSplitOptions.None);
            if (pieces.Length < 2)
                continue;
            string name = pieces[0];
            string value = pieces[1];
            if (name == FeedNames.FieldKey)
            {
                record.key = value;
                continue;
            }
            if (name == FeedNames.FieldAccepts)
            {
                record.acceptCount = ParseInt(value);
                continue;
            }
            int shows = System.Array.IndexOf(FeedNames.FieldShows, name);
            if (shows >= 0)
            {
                record.showCounts[shows] = ParseInt(value);
                continue;
            }
            int last = System.Array.IndexOf(FeedNames.FieldLastShown, name);
            if (last >= 0)
            {
                record.lastShown[last] = ParseLong(value);
                continue;
            }
            Debug.LogWarning(FeedNames.UnknownFieldPrefix + name + FeedNames.KeyValueSeparator + value);
        }
        return record;
    }

    public static List<PromotionStats> ParseList(string text)
    {
        if (string.IsNullOrEmpty(text))
            return null;
        List<PromotionStats> list = new List<PromotionStats>();
        foreach (string part in text.Split(RecordSeparator, System.StringSplitOptions.RemoveEmptyEntries))
        {
            PromotionStats record = Parse(part);
            if (record != null)
                list.Add(record);
        }
        return list;
    }
}
