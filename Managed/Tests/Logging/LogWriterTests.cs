// Console output routed into the engine's console log: after Init each Write reaches it as one
// piece, unchanged (format characters included, no line break added), read back from what the
// host captured.
using System;
using System.IO;
using CorvaEngine;

namespace CorvaTests.LoggingTests
{
    public static class LogWriterTests
    {
        static string[] Captured()
        {
            string[] lines = new string[Native.CapturedConsoleCount()];
            for (int i = 0; i < lines.Length; ++i)
                lines[i] = Native.CapturedConsoleLine(i);
            return lines;
        }

        [CorvaTest]
        public static void ConsoleWritesReachTheEngineLogUnchanged()
        {
            TextWriter before = Console.Out;
            try
            {
                CorvaLogWriter.Init();
                string[] texts = { "%s%n", "100% done %d\n", "\u00e9\u20ac \U0001F600", " " };
                foreach (string text in texts)
                {
                    Native.ClearCapturedLog();
                    Console.Write(text);
                    string[] captured = Captured();
                    Assert.Equal(1, captured.Length, "one piece for '" + text + "'");
                    Assert.Equal(text, captured[0], "the text as written");
                }
                Native.ClearCapturedLog();
                Console.Write('%');
                Assert.Equal("%", string.Join("|", Captured()), "one character");
                Native.ClearCapturedLog();
                Console.Write((string)null);
                CorvaLogWriter.WriteStringToCorvaLog(null);
                Assert.Equal(0, Captured().Length, "a null text writes nothing");
            }
            finally
            {
                Console.SetOut(before);
            }
        }

        // The engine routes the console at start-up (ConsoleSetup); a console set to the process's
        // own output instead keeps text out of the engine log until Init routes it again.
        [CorvaTest]
        public static void ConsoleOutputReachesTheEngineLogOnlyThroughTheWriter()
        {
            TextWriter before = Console.Out;
            try
            {
                Native.ClearCapturedLog();
                Console.Out.Write("at start-up");
                Assert.Equal("at start-up", string.Join("|", Captured()), "the engine routed the console at start-up");
                Console.SetOut(new StreamWriter(Console.OpenStandardOutput()) { AutoFlush = true });
                Native.ClearCapturedLog();
                Console.Out.Write("not routed\n");
                Assert.Equal(0, Captured().Length, "nothing captured");
                CorvaLogWriter.Init();
                Console.Out.Write("routed");
                Assert.Equal("routed", string.Join("|", Captured()), "routed after Init");
            }
            finally
            {
                Console.SetOut(before);
            }
        }
    }
}
