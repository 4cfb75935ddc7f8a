// The engine log lines written since the watch started, as the test host captured them.
using System.Collections.Generic;
using CorvaTests;

namespace VantrelTests
{
    public sealed class LogWatch
    {
        readonly int m_Start;

        public LogWatch()
        {
            m_Start = Native.CapturedLogCount();
        }

        public List<string> Lines
        {
            get
            {
                List<string> lines = new List<string>();
                int count = Native.CapturedLogCount();
                for (int i = m_Start; i < count; ++i)
                    lines.Add(Native.CapturedLogMessage(i));
                return lines;
            }
        }

        public int Count
        {
            get { return Native.CapturedLogCount() - m_Start; }
        }
    }
}
