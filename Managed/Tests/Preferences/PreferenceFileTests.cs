// Preferences in a real file, across processes: one run of the host writes them and exits, a later
// run reads them back. The file is named by CORVA_PREFERENCE_FILE, which both runs share.
using System;
using System.IO;
using CorvaEngine;

namespace CorvaTests.PreferencesTests
{
    public static class PreferenceFileTests
    {
        static readonly string[] kKeys = { "score@1", "nul\0key", "'); DROP TABLE prefs; --", "caf\u00e9 \U0001D11E" };
        static readonly string kLongText = new string('t', 300000) + "\0tail";

        static string Open(bool fresh)
        {
            string path = Environment.GetEnvironmentVariable("CORVA_PREFERENCE_FILE");
            Assert.True(!string.IsNullOrEmpty(path), "CORVA_PREFERENCE_FILE names the shared file");
            if (fresh)
            {
                Directory.CreateDirectory(Path.GetDirectoryName(path));
                foreach (string suffix in new[] { "", "-wal", "-shm" })
                    File.Delete(path + suffix);
            }
            else
                Assert.True(File.Exists(path), path + " was written by the earlier run");
            string error = Native.UsePreferenceFile(path);
            Assert.Equal(null, error, "opening " + path);
            return path;
        }

        [CorvaTest]
        public static void WriterStoresValuesAndExits()
        {
            Open(true);
            for (int i = 0; i < kKeys.Length; ++i)
            {
                PlayerPrefs.SetInt(kKeys[i], -1000 * i - 1);
                PlayerPrefs.SetString(kKeys[i] + " text", kLongText + i);
            }
            PlayerPrefs.SetString("replaced", "first");
            PlayerPrefs.SetString("replaced", "second");
            PlayerPrefs.SetString("guarded text", "old");
            PlayerPrefs.SetInt("guarded number", 5);
            PlayerPrefs.SetInt("deleted", 3);
            PlayerPrefs.DeleteKey("deleted");
            PlayerPrefs.Save();
        }

        [CorvaTest]
        public static void ReaderFindsWhatTheWriterStored()
        {
            Open(false);
            for (int i = 0; i < kKeys.Length; ++i)
            {
                Assert.Equal(-1000 * i - 1, PlayerPrefs.GetInt(kKeys[i].Replace('@', '_'), 7), "integer " + i);
                Assert.True(PlayerPrefs.GetString(kKeys[i] + " text") == kLongText + i, "text " + i);
            }
            Assert.Equal("second", PlayerPrefs.GetString("replaced"));
            Assert.False(PlayerPrefs.HasKey("deleted"));
        }

        // Another process holding the file's write lock before this one wrote anything: the
        // setters raise and every key keeps what the earlier run stored.
        [CorvaTest]
        public static void LockedFileRefusesWritesAndKeepsTheOldValues()
        {
            string path = Open(false);
            Assert.True(Native.LockPreferenceFile(path), "a second connection takes the write lock");
            try
            {
                Assert.Throws<PlayerPrefsException>(delegate { PlayerPrefs.SetString("guarded text", "new"); }, "SetString");
                Assert.Throws<PlayerPrefsException>(delegate { PlayerPrefs.SetInt("guarded number", 6); }, "SetInt");
                Assert.Throws<PlayerPrefsException>(delegate { PlayerPrefs.SetInt("guarded fresh", 1); }, "SetInt of a new key");
            }
            finally
            {
                Native.ReleasePreferenceFileLock();
            }
            Assert.Equal("old", PlayerPrefs.GetString("guarded text"));
            Assert.Equal(5, PlayerPrefs.GetInt("guarded number"));
            Assert.False(PlayerPrefs.HasKey("guarded fresh"));
        }
    }
}
