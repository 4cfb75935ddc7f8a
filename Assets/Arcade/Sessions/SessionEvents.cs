// The sessions' and the ticket tracker's analytics, under the event tracker's names: the current
// game (the context that game event names start with), plain and timed events, and numbered events
// with parameters. Each call is the event tracker's, so the sessions report wherever it sends.
internal static class SessionEvents
{
    // Suffixes of the game events; a game's event is its key followed by one of them.
    public static readonly string GameStartedSuffix = GameEventSuffixes.Suffix(GameEventSuffixes.GameStarted);
    public static readonly string GamePlayedSuffix = GameEventSuffixes.Suffix(GameEventSuffixes.GamePlayed);
    public static readonly string PausedSuffix = GameEventSuffixes.Suffix(9);
    public static readonly string ResumedSuffix = GameEventSuffixes.Suffix(10);
    public static readonly string CabinetPausedSuffix = GameEventSuffixes.Suffix(11);
    public static readonly string CabinetResumedSuffix = GameEventSuffixes.Suffix(12);
    public static readonly string ScoreReportedSuffix = GameEventSuffixes.Suffix(GameEventSuffixes.ScoreReported);

    // The events the sessions and the ticket tracker log by number.
    public const int ScoreRecorded = (int)AnalyticsEventId.ScoreRecorded;
    public const int AchievementCompleted = (int)AnalyticsEventId.AchievementCompleted;
    public const int PlayerSignedOut = (int)AnalyticsEventId.PlayerSignedOut;

    // The current game: a session sets its game key when it starts.
    public static string contextText
    {
        get { return EventTracker.GamePrefix; }
        set { EventTracker.GamePrefix = value; }
    }

    public static string BuildContextEventName(string suffix)
    {
        return contextText + suffix;
    }

    public static void LogEvent(string eventName)
    {
        EventTracker.LogEvent(eventName);
    }

    public static void LogEventWithValue(int code)
    {
        EventTracker.LogEventWithValue((AnalyticsEventId)code);
    }

    // A timed event stays open until it is ended under the same name.
    public static void StartTimedEvent(string eventName)
    {
        EventTracker.StartTimedEvent(eventName);
    }

    public static void EndTimedEvent(string eventName)
    {
        EventTracker.EndTimedEvent(eventName);
    }

    public static void LogEventWithParams(int code, string key, string value)
    {
        EventTracker.LogEventWithParams((AnalyticsEventId)code, key, value);
    }

    public static void LogEventWithKeyValueArrays(int code, string[] keys, string[] values)
    {
        EventTracker.SendEventWithParamsById((AnalyticsEventId)code, keys, values);
    }

    public static void SendEventWithParams(string eventName, string[] keys, string[] values)
    {
        EventTracker.SendEventWithParams(eventName, keys, values);
    }
}
