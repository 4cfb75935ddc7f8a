// A sink that keeps every call the event tracker makes, one line each:
// "call name {k=v, ...} timed|untimed", the table in its enumeration order ("null" for a missing one).
using System.Collections.Generic;
using System.Text;

namespace ArcadeTests
{
    public sealed class AnalyticsRecorder : IAnalyticsSink
    {
        public readonly List<string> lines = new List<string>();

        // Installs a fresh recorder in the tracker.
        public static AnalyticsRecorder Install()
        {
            AnalyticsRecorder recorder = new AnalyticsRecorder();
            EventTracker.Sink = recorder;
            return recorder;
        }

        public static string Table(Dictionary<string, string> table)
        {
            if (table == null)
                return "null";
            StringBuilder text = new StringBuilder("{");
            foreach (KeyValuePair<string, string> pair in table)
            {
                if (text.Length > 1)
                    text.Append(", ");
                text.Append(pair.Key).Append('=').Append(pair.Value ?? "(null)");
            }
            return text.Append('}').ToString();
        }

        static string Timed(bool timed) { return timed ? "timed" : "untimed"; }

        public void StartSession(string key) { lines.Add("StartSession " + key); }
        public void SetSessionReportsOnCloseEnabled(bool enabled) { lines.Add("ReportsOnClose " + enabled); }
        public void SetSessionReportsOnPauseEnabled(bool enabled) { lines.Add("ReportsOnPause " + enabled); }
        public void InitializeAdSpaces(bool enableTestAds) { lines.Add("AdSpaces " + enableTestAds); }
        public void LogEvent(string eventName, bool timed) { lines.Add("LogEvent " + eventName + " " + Timed(timed)); }

        public void LogEventWithParameters(string eventName, Dictionary<string, string> parameters, bool timed)
        {
            lines.Add("LogEventWithParameters " + eventName + " " + Table(parameters) + " " + Timed(timed));
        }

        public void EndTimedEvent(string eventName, Dictionary<string, string> parameters)
        {
            lines.Add("EndTimedEvent " + eventName + " " + Table(parameters));
        }

        // The lines recorded since the last call, and the record emptied.
        public string[] Take()
        {
            string[] taken = lines.ToArray();
            lines.Clear();
            return taken;
        }

        public bool Holds(string line)
        {
            return lines.Contains(line);
        }
    }
}
