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

        // The entries from `from` on that contain the text, counted.
        public static int CountContaining(string text, int from = 0)
        {
            int count = 0;
            for (int i = from; i < Native.CapturedLogCount(); ++i)
                if (Holds(i, text))
                    ++count;
            return count;
        }

        // The first entry from `from` on that contains the text; -1 when none does.
        public static int IndexOf(string text, int from = 0)
        {
            for (int i = from; i < Native.CapturedLogCount(); ++i)
                if (Holds(i, text))
                    return i;
            return -1;
        }

        public static bool Contains(string text, int from = 0)
        {
            return IndexOf(text, from) >= 0;
        }

        static bool Holds(int entry, string text)
        {
            string message = Native.CapturedLogMessage(entry);
            return message != null && message.Contains(text);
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
