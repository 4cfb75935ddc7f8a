// What the host captured of the engine log and the console since the last Clear.
using System.Collections.Generic;

namespace CorvaTests.ApplicationTests
{
    public static class CapturedLog
    {
        public static void Clear() { Native.ClearCapturedLog(); }

        public static List<string> Entries()
        {
            List<string> entries = new List<string>();
            for (int i = 0; i < Native.CapturedLogCount(); ++i)
                entries.Add(Native.CapturedLogMessage(i));
            return entries;
        }

        // Entries with this mode among their flags, as "message".
        public static List<string> EntriesWithMode(int mode)
        {
            List<string> entries = new List<string>();
            for (int i = 0; i < Native.CapturedLogCount(); ++i)
                if ((Native.CapturedLogMode(i) & mode) != 0)
                    entries.Add(Native.CapturedLogMessage(i));
            return entries;
        }

        public static int CountContaining(string text)
        {
            int count = 0;
            foreach (string entry in Entries())
                if (entry != null && entry.Contains(text))
                    ++count;
            return count;
        }

        // Every console write since the last Clear, joined: a writer may send a line in pieces.
        public static string ConsoleText()
        {
            System.Text.StringBuilder text = new System.Text.StringBuilder();
            for (int i = 0; i < Native.CapturedConsoleCount(); ++i)
                text.Append(Native.CapturedConsoleLine(i));
            return text.ToString();
        }

        public static int ConsoleCountContaining(string text)
        {
            int count = 0;
            for (int i = 0; i < Native.CapturedConsoleCount(); ++i)
            {
                string line = Native.CapturedConsoleLine(i);
                if (line != null && line.Contains(text))
                    ++count;
            }
            return count;
        }
    }
}
