// What the end-to-end drivers register as the analytics sink and the score keeper: each report
// becomes a log line after the driver's own prefix, so that the test reads them from the log.
using System.Collections.Generic;
using CorvaEngine;

public class LoggedAnalytics : IAnalyticsSink
{
    readonly string m_Prefix;

    public LoggedAnalytics(string prefix) { m_Prefix = prefix; }

    void Record(string line) { Debug.Log(m_Prefix + ": recorded " + line); }

    public void StartSession(string key) { }
    public void SetSessionReportsOnCloseEnabled(bool enabled) { }
    public void SetSessionReportsOnPauseEnabled(bool enabled) { }
    public void InitializeAdSpaces(bool enableTestAds) { }
    public void LogEvent(string eventName, bool timed) { Record("LogEvent " + eventName + (timed ? " timed" : "")); }
    public void LogEventWithParameters(string eventName, Dictionary<string, string> parameters, bool timed) { Record("LogEvent " + eventName + (timed ? " timed" : "")); }
    public void EndTimedEvent(string eventName, Dictionary<string, string> parameters) { Record("EndTimedEvent " + eventName); }
}

// A score with its key and the frame it came in.
public class LoggedScores : IScoreRecordKeeper
{
    readonly string m_Prefix;

    public LoggedScores(string prefix) { m_Prefix = prefix; }

    public void RecordScore(int score, string key)
    {
        Debug.Log(m_Prefix + ": recorded score " + score + " " + key + " at frame " + Time.frameCount);
    }
}
