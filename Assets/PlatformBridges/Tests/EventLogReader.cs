// The local analytics service's event log, as the bindings' tests read it: the lines added since the
// reader was made.
using System.Collections.Generic;
using System.IO;
using CorvaEngine;

namespace PlatformBridgeTests
{
    public sealed class EventLogReader
    {
        readonly string m_Path = Path.Combine(Application.persistentDataPath, "AnalyticsEvents.log");
        readonly int m_Skipped;

        public EventLogReader()
        {
            m_Skipped = AllLines().Count;
        }

        List<string> AllLines()
        {
            List<string> lines = new List<string>();
            if (File.Exists(m_Path))
                lines.AddRange(File.ReadAllLines(m_Path));
            return lines;
        }

        public string[] NewLines()
        {
            List<string> lines = AllLines();
            return lines.GetRange(m_Skipped, lines.Count - m_Skipped).ToArray();
        }
    }
}
