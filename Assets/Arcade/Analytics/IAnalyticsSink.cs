// Where the event tracker's reports go: the analytics session's calls and the ad service's start.
// The application sends them to the bindings; tests put a recorder in their place.
using System.Collections.Generic;

public interface IAnalyticsSink
{
    void StartSession(string key);
    void SetSessionReportsOnCloseEnabled(bool enabled);
    void SetSessionReportsOnPauseEnabled(bool enabled);
    void InitializeAdSpaces(bool enableTestAds);
    void LogEvent(string eventName, bool timed);
    void LogEventWithParameters(string eventName, Dictionary<string, string> parameters, bool timed);
    void EndTimedEvent(string eventName, Dictionary<string, string> parameters);
}
