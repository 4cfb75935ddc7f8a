// The event tracker's reports on their way to the analytics session and ad-space bindings.
using System.Collections.Generic;

public sealed class BindingAnalyticsSink : IAnalyticsSink
{
    public void StartSession(string key) { AnalyticsSessionBinding.StartSession(key); }
    public void SetSessionReportsOnCloseEnabled(bool enabled) { AnalyticsSessionBinding.SetSessionReportsOnCloseEnabled(enabled); }
    public void SetSessionReportsOnPauseEnabled(bool enabled) { AnalyticsSessionBinding.SetSessionReportsOnPauseEnabled(enabled); }
    public void InitializeAdSpaces(bool enableTestAds) { AdSpacesBinding.Initialize(enableTestAds); }
    public void LogEvent(string eventName, bool timed) { AnalyticsSessionBinding.LogEvent(eventName, timed); }

    public void LogEventWithParameters(string eventName, Dictionary<string, string> parameters, bool timed)
    {
        AnalyticsSessionBinding.LogEventWithParameters(eventName, parameters, timed);
    }

    public void EndTimedEvent(string eventName, Dictionary<string, string> parameters)
    {
        AnalyticsSessionBinding.EndTimedEvent(eventName, parameters);
    }
}
