// The one way the scripts report usage to the analytics service: the session start, plain events,
// events with parameters and timed events, named by text or by AnalyticsEventId, each sent through
// Sink and, when EchoToConsole is set, echoed as one console line.
using System.Collections.Generic;
using System.Text;
using CorvaEngine;

public static class EventTracker
{
    const string kSessionLabel = "Analytics session: ";
    const string kEventLabel = "Analytics event: ";
    const string kTimedStartLabel = "Analytics timed event start: ";
    const string kTimedEndLabel = "Analytics timed event end: ";
    const string kSeparator = " with ";
    const string kClosing = ".";
    const string kListSeparator = ", ";
    // The key is a secret: the echo shows only enough of its end to tell two keys apart.
    const int kKeyCharactersShown = 4;
    const string kHiddenKey = "...";

    static IAnalyticsSink s_Sink = new BindingAnalyticsSink();

    public static bool EchoToConsole;

    public static string GamePrefix { get; set; }
    public static string MenuContextA { get; set; }
    public static string MenuContextB { get; set; }

    // Where the reports go; the analytics bindings unless a test put its recorder here (null puts
    // the bindings back).
    public static IAnalyticsSink Sink
    {
        get { return s_Sink; }
        set { s_Sink = value ?? new BindingAnalyticsSink(); }
    }

    public static void StartSession()
    {
        StartSession(GameUtils.AnalyticsSessionKey());
    }

    internal static void StartSession(string key)
    {
        s_Sink.StartSession(key);
        s_Sink.SetSessionReportsOnCloseEnabled(true);
        s_Sink.SetSessionReportsOnPauseEnabled(true);
        s_Sink.InitializeAdSpaces(false);
        if (EchoToConsole)
            Debug.Log(kSessionLabel + MaskedKey(key) + kClosing);
    }

    static string MaskedKey(string key)
    {
        if (key == null || key.Length <= kKeyCharactersShown)
            return kHiddenKey;
        return kHiddenKey + key.Substring(key.Length - kKeyCharactersShown);
    }

    // Events named by text.

    public static void LogEvent(string eventName)
    {
        s_Sink.LogEvent(eventName, false);
        Echo(kEventLabel, eventName);
    }

    public static void SendEventWithParams(string eventName, string[] keys, string[] values)
    {
        s_Sink.LogEventWithParameters(eventName, BuildParams(keys, values, eventName), false);
        Echo(kEventLabel, eventName, keys, values);
    }

    public static void SendEventWithTable(string eventName, Dictionary<string, string> table)
    {
        s_Sink.LogEventWithParameters(eventName, table, false);
        Echo(kEventLabel, eventName, table);
    }

    public static void LogEventWithParamArray(string eventName, string key1, string value1)
    {
        SendEventWithParams(eventName, new[] { key1 }, new[] { value1 });
    }

    public static void LogEventWithParamArray(string eventName, string key1, string value1, string key2, string value2)
    {
        SendEventWithParams(eventName, new[] { key1, key2 }, new[] { value1, value2 });
    }

    public static void LogEventWithParamArray(string eventName, string key1, string value1, string key2, string value2,
                                              string key3, string value3)
    {
        SendEventWithParams(eventName, new[] { key1, key2, key3 }, new[] { value1, value2, value3 });
    }

    public static void StartTimedEvent(string eventName)
    {
        s_Sink.LogEvent(eventName, true);
        Echo(kTimedStartLabel, eventName);
    }

    public static void SendTimedEventWithParams(string eventName, string[] keys, string[] values)
    {
        s_Sink.LogEventWithParameters(eventName, BuildParams(keys, values, eventName), true);
        Echo(kTimedStartLabel, eventName, keys, values);
    }

    public static void SendTimedEventWithTable(string eventName, Dictionary<string, string> table)
    {
        s_Sink.LogEventWithParameters(eventName, table, true);
        Echo(kTimedStartLabel, eventName, table);
    }

    public static void StartTimedEventWithParamArray(string eventName, string key1, string value1)
    {
        SendTimedEventWithParams(eventName, new[] { key1 }, new[] { value1 });
    }

    public static void StartTimedEventWithParamArray(string eventName, string key1, string value1, string key2, string value2)
    {
        SendTimedEventWithParams(eventName, new[] { key1, key2 }, new[] { value1, value2 });
    }

    public static void StartTimedEventWithParamArray(string eventName, string key1, string value1, string key2, string value2,
                                                     string key3, string value3)
    {
        SendTimedEventWithParams(eventName, new[] { key1, key2, key3 }, new[] { value1, value2, value3 });
    }

    public static void EndTimedEvent(string eventName)
    {
        s_Sink.EndTimedEvent(eventName, new Dictionary<string, string>());
        Echo(kTimedEndLabel, eventName);
    }

    public static void SendEndTimedEventWithParams(string eventName, string[] keys, string[] values)
    {
        s_Sink.EndTimedEvent(eventName, BuildParams(keys, values, eventName));
        Echo(kTimedEndLabel, eventName, keys, values);
    }

    public static void SendEndTimedEventWithTable(string eventName, Dictionary<string, string> table)
    {
        s_Sink.EndTimedEvent(eventName, table);
        Echo(kTimedEndLabel, eventName, table);
    }

    public static void EndTimedEventWithParamArray(string eventName, string key1, string value1)
    {
        SendEndTimedEventWithParams(eventName, new[] { key1 }, new[] { value1 });
    }

    public static void EndTimedEventWithParamArray(string eventName, string key1, string value1, string key2, string value2)
    {
        SendEndTimedEventWithParams(eventName, new[] { key1, key2 }, new[] { value1, value2 });
    }

    public static void EndTimedEventWithParamArray(string eventName, string key1, string value1, string key2, string value2,
                                                   string key3, string value3)
    {
        SendEndTimedEventWithParams(eventName, new[] { key1, key2, key3 }, new[] { value1, value2, value3 });
    }

    // Events named by identifier: the member's name is the event's.

    public static void LogEventWithValue(AnalyticsEventId id)
    {
        LogEvent(id.ToString());
    }

    public static void SendEventWithParamsById(AnalyticsEventId id, string[] keys, string[] values)
    {
        SendEventWithParams(id.ToString(), keys, values);
    }

    public static void LogEventWithParams(AnalyticsEventId id, string key1, string value1)
    {
        SendEventWithParams(id.ToString(), new[] { key1 }, new[] { value1 });
    }

    public static void LogEventWithParams(AnalyticsEventId id, string key1, string value1, string key2, string value2)
    {
        SendEventWithParams(id.ToString(), new[] { key1, key2 }, new[] { value1, value2 });
    }

    public static void StartTimedEventById(AnalyticsEventId id)
    {
        StartTimedEvent(id.ToString());
    }

    public static void StartTimedEventWithParamsById(AnalyticsEventId id, string key, string value)
    {
        SendTimedEventWithParams(id.ToString(), new[] { key }, new[] { value });
    }

    public static void EndTimedEventById(AnalyticsEventId id)
    {
        EndTimedEvent(id.ToString());
    }

    public static void EndTimedEventWithParamsById(AnalyticsEventId id, string key, string value)
    {
        SendEndTimedEventWithParams(id.ToString(), new[] { key }, new[] { value });
    }

    // Parameters and names.

    public static Dictionary<string, string> BuildParams(string[] keys, string[] values)
    {
        return BuildParams(keys, values, null);
    }

    // Pairs keys and values by position. Arrays of unequal length pair up to the shorter one, and of
    // a key given twice (or a missing key) only the first usable pair is kept, so that a slip of a
    // caller costs its extra pairs, not the whole report; one warning names the event.
    static Dictionary<string, string> BuildParams(string[] keys, string[] values, string eventName)
    {
        int keyCount = keys == null ? 0 : keys.Length;
        int valueCount = values == null ? 0 : values.Length;
        int count = System.Math.Min(keyCount, valueCount);
        Dictionary<string, string> table = new Dictionary<string, string>(count);
        List<string> problems = null;
        if (keyCount != valueCount)
            problems = new List<string> { keyCount + " keys and " + valueCount + " values, only " + count + " pairs sent" };
        for (int i = 0; i < count; ++i)
        {
            string key = keys[i];
            if (key != null && !table.ContainsKey(key))
            {
                table.Add(key, values[i]);
                continue;
            }
            if (problems == null)
                problems = new List<string>();
            problems.Add(key == null ? "no key at position " + i + ", left out"
                                     : "key \"" + key + "\" repeated at position " + i + ", its first value kept");
        }
        if (problems != null)
            Debug.LogWarning("Analytics event \"" + eventName + "\": " + string.Join("; ", problems.ToArray()));
        return table;
    }

    public static string DescribeParamArrays(string[] keys, string[] values)
    {
        if (keys == null || values == null || keys.Length != values.Length)
            return string.Empty;
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < keys.Length; ++i)
            AppendPair(text, keys[i], values[i]);
        return text.ToString();
    }

    public static string DescribeParams(Dictionary<string, string> table)
    {
        if (table == null)
            return string.Empty;
        StringBuilder text = new StringBuilder();
        foreach (KeyValuePair<string, string> pair in table)
            AppendPair(text, pair.Key, pair.Value);
        return text.ToString();
    }

    static void AppendPair(StringBuilder text, string key, string value)
    {
        if (text.Length > 0)
            text.Append(kListSeparator);
        text.Append(key).Append('=').Append(value);
    }

    public static string GameEventName(int index)
    {
        return GamePrefix + GameEventSuffixes.Suffix(index);
    }

    static void Echo(string label, string eventName)
    {
        if (EchoToConsole)
            Debug.Log(label + eventName + kClosing);
    }

    static void Echo(string label, string eventName, string[] keys, string[] values)
    {
        if (EchoToConsole)
            Debug.Log(label + eventName + kSeparator + DescribeParamArrays(keys, values) + kClosing);
    }

    static void Echo(string label, string eventName, Dictionary<string, string> table)
    {
        if (EchoToConsole)
            Debug.Log(label + eventName + kSeparator + DescribeParams(table) + kClosing);
    }
}
