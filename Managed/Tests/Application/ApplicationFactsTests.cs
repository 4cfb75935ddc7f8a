// The platform facts and the debug log's levels and null messages.
using CorvaEngine;

namespace CorvaTests.ApplicationTests
{
    public static class ApplicationFactsTests
    {
        // The bits of the script log's mode flags that tell its three levels apart.
        const int kLogModeError = 0x100, kLogModeLog = 0x400, kLogModeWarning = 0x200;

        [CorvaTest]
        public static void ThePlayerOnThisPlatform()
        {
            Assert.Equal(8, Application.platform, "platform");
            Assert.False(Application.isEditor, "isEditor");
            Assert.True(Application.isPlayer, "isPlayer");
        }

        // Each level reaches the log with its mode; a null message prints the same placeholder at
        // every level (a warning used to raise instead).
        [CorvaTest]
        public static void DebugLevelsAndNullMessages()
        {
            var rows = new[] {
                new { log = (System.Action<object>)Debug.Log, mode = kLogModeLog, name = "Log" },
                new { log = (System.Action<object>)Debug.LogWarning, mode = kLogModeWarning, name = "LogWarning" },
                new { log = (System.Action<object>)((object m) => Debug.LogWarning(m, null)), mode = kLogModeWarning, name = "LogWarning with context" },
                new { log = (System.Action<object>)Debug.LogError, mode = kLogModeError, name = "LogError" },
            };
            foreach (var row in rows)
            {
                CapturedLog.Clear();
                row.log(12.5);
                row.log(null);
                Assert.Equal("12.5|Null", string.Join("|", CapturedLog.EntriesWithMode(row.mode).ToArray()), row.name);
                Assert.Equal(2, Native.CapturedLogCount(), row.name + ": entries in all");
            }
        }
    }
}
