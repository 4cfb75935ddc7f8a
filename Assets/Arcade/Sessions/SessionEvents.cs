// The sessions' and the ticket tracker's analytics, under the event tracker's names: the current
// game (the context that game event names start with), plain and timed events, and numbered events
// with parameters. Everything goes out through the analytics binding.
using System.Collections.Generic;

internal static class SessionEvents
{
    // Suffixes of the game events; a game's event is its key followed by one of them.
    public const string GameStartedSuffix = "_GameStarted";
    public const string GamePlayedSuffix = "_GamePlayed";
    public const string PausedSuffix = "_Paused";
    public const string ResumedSuffix = "_Resumed";
    public const string CabinetPausedSuffix = "_CabinetPaused";
    public const string CabinetResumedSuffix = "_CabinetResumed";
    public const string ScoreReportedSuffix = "_ScoreReported";

    // The events the sessions and the ticket tracker log by number.
    public const int ScoreRecorded = 60;
    public const int AchievementCompleted = 75;
    public const int PlayerSignedOut = 78;

    static readonly Dictionary<int, string> s_EventNames = new Dictionary<int, string>
    {
        { ScoreRecorded, "ScoreRecorded" },
        { AchievementCompleted, "AchievementCompleted" },
        { PlayerSignedOut, "PlayerSignedOut" },
    };

    // The current game: a session sets its game key when it starts.
    public static string contextText = string.Empty;

    // The name of a numbered event; a number without a name is logged as "Event" and the number.
    public static string EventName(int code)
    {
        string name;
        if (s_EventNames.TryGetValue(code, out name))
            return name;
        return "Event" + code.ToString(System.Globalization.CultureInfo.InvariantCulture);
    }

    public static string BuildContextEventName(string suffix)
    {
        return contextText + suffix;
    }

    public static void LogEvent(string eventName)
    {
        AnalyticsSessionBinding.LogEvent(eventName, false);
    }

    public static void LogEventWithValue(int code)
    {
        LogEvent(EventName(code));
    }

    // A timed event stays open until it is ended under the same name.
    public static void StartTimedEvent(string eventName)
    {
        AnalyticsSessionBinding.LogEvent(eventName, true);
    }

    public static void EndTimedEvent(string eventName)
    {
        AnalyticsSessionBinding.EndTimedEvent(eventName);
    }

    public static void LogEventWithParams(int code, string key, string value)
    {
        SendEventWithParams(EventName(code), new string[] { key }, new string[] { value });
    }

    public static void LogEventWithKeyValueArrays(int code, string[] keys, string[] values)
    {
        SendEventWithParams(EventName(code), keys, values);
    }

    // Keys and values pair up by index (the shorter array decides); a key given twice keeps its last
    // value, a null key is left out.
    public static void SendEventWithParams(string eventName, string[] keys, string[] values)
    {
        Dictionary<string, string> parameters = new Dictionary<string, string>();
        int count = System.Math.Min(keys.Length, values.Length);
        for (int i = 0; i < count; ++i)
        {
            if (keys[i] != null)
                parameters[keys[i]] = values[i];
        }
        AnalyticsSessionBinding.LogEventWithParameters(eventName, parameters, false);
    }
}
