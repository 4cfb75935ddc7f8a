// The analytics session: starting it under the application's key, named events (plain, with
// parameters, timed), user properties and when sessions are reported. Parameters cross to the
// native side as the JSON text of an object; a missing dictionary is an empty one on every platform.
using System.Collections.Generic;
using System.Runtime.InteropServices;

public static class AnalyticsSessionBinding
{
    [DllImport("__Internal")]
    static extern void _analyticsStartSession(string apiKey);

    [DllImport("__Internal")]
    static extern void _analyticsLogEvent(string eventName, bool timed);

    [DllImport("__Internal")]
    static extern void _analyticsLogEventWithParameters(string eventName, string parametersJson, bool timed);

    [DllImport("__Internal")]
    static extern void _analyticsEndTimedEvent(string eventName, string parametersJson);

    [DllImport("__Internal")]
    static extern void _analyticsSetAge(int age);

    [DllImport("__Internal")]
    static extern void _analyticsSetGender(string gender);

    [DllImport("__Internal")]
    static extern void _analyticsSetUserId(string userId);

    [DllImport("__Internal")]
    static extern void _analyticsSetSessionReportsOnCloseEnabled(bool enabled);

    [DllImport("__Internal")]
    static extern void _analyticsSetSessionReportsOnPauseEnabled(bool enabled);

    public static void StartSession(string apiKey)
    {
        if (NativeBinding.OnPhone)
            _analyticsStartSession(apiKey);
    }

    public static void LogEvent(string eventName, bool timed)
    {
        if (NativeBinding.OnPhone)
            _analyticsLogEvent(eventName, timed);
    }

    public static void LogEventWithParameters(string eventName, Dictionary<string, string> parameters, bool timed)
    {
        if (parameters == null)
            parameters = new Dictionary<string, string>();
        if (NativeBinding.OnPhone)
            _analyticsLogEventWithParameters(eventName, parameters.ToJson(), timed);
    }

    public static void EndTimedEvent(string eventName)
    {
        EndTimedEvent(eventName, new Dictionary<string, string>());
    }

    public static void EndTimedEvent(string eventName, Dictionary<string, string> parameters)
    {
        if (parameters == null)
            parameters = new Dictionary<string, string>();
        if (NativeBinding.OnPhone)
            _analyticsEndTimedEvent(eventName, parameters.ToJson());
    }

    public static void SetAge(int age)
    {
        if (NativeBinding.OnPhone)
            _analyticsSetAge(age);
    }

    public static void SetGender(string gender)
    {
        if (NativeBinding.OnPhone)
            _analyticsSetGender(gender);
    }

    public static void SetUserId(string userId)
    {
        if (NativeBinding.OnPhone)
            _analyticsSetUserId(userId);
    }

    public static void SetSessionReportsOnCloseEnabled(bool enabled)
    {
        if (NativeBinding.OnPhone)
            _analyticsSetSessionReportsOnCloseEnabled(enabled);
    }

    public static void SetSessionReportsOnPauseEnabled(bool enabled)
    {
        if (NativeBinding.OnPhone)
            _analyticsSetSessionReportsOnPauseEnabled(enabled);
    }
}
