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

        [CorvaTest]
        public static void BeforeInitConsoleOutputDoesNotReachTheEngineLog()
        {
            Native.ClearCapturedLog();
            Console.Out.Write("not routed");
            Console.Out.Flush();
            Assert.Equal(0, Captured().Length, "nothing captured");
        }
    }
}
