// Player preferences through the engine's bindings: both kinds, the "@" key rule, and keys and
// values of any content, each read back exactly as given or refused with the old value kept.
using System;
using System.Text;
using CorvaEngine;

namespace CorvaTests.PreferencesTests
{
    public static class PlayerPrefsTests
    {
        static string Show(string text)
        {
            StringBuilder shown = new StringBuilder();
            int limit = Math.Min(text.Length, 40);
            for (int i = 0; i < limit; ++i)
                shown.Append(text[i] < 0x20 || text[i] > 0x7E ? "\\u" + ((int)text[i]).ToString("X4") : text[i].ToString());
            return shown + (text.Length > limit ? "... (" + text.Length + " units)" : "");
        }

        // False when the write raised PlayerPrefsException.
        static bool Stored(Action write)
        {
            try
            {
                write();
                return true;
            }
            catch (PlayerPrefsException)
            {
                return false;
            }
        }

        [CorvaTest]
        public static void IntegersAndTextsReadBackAsStored()
        {
            PlayerPrefs.DeleteAll();
            int[] numbers = { 0, 1, -1, int.MaxValue, int.MinValue, 123456789 };
            foreach (int number in numbers)
            {
                PlayerPrefs.SetInt("number", number);
                Assert.Equal(number, PlayerPrefs.GetInt("number"), "GetInt(key) of " + number);
                Assert.Equal(number, PlayerPrefs.GetInt("number", 77), "GetInt(key, 77) of " + number);
            }
            PlayerPrefs.SetString("text", "Ada");
            Assert.Equal("Ada", PlayerPrefs.GetString("text"));
            PlayerPrefs.SetString("text", "");
            Assert.Equal("", PlayerPrefs.GetString("text", "fallback"), "an empty text is a text");
            Assert.True(PlayerPrefs.HasKey("text"));
        }

        [CorvaTest]
        public static void MissingKeysAndOtherKindsGiveTheDefault()
        {
            PlayerPrefs.DeleteAll();
            Assert.Equal(0, PlayerPrefs.GetInt("missing"));
            Assert.Equal(-5, PlayerPrefs.GetInt("missing", -5));
            Assert.Equal("", PlayerPrefs.GetString("missing"));
            string fallback = "fallback";
            Assert.True(object.ReferenceEquals(fallback, PlayerPrefs.GetString("missing", fallback)), "the default object itself");
            Assert.Equal(null, PlayerPrefs.GetString("missing", null));
            PlayerPrefs.SetString("text", "12");
            Assert.Equal(9, PlayerPrefs.GetInt("text", 9), "a text is not read as an integer");
            PlayerPrefs.SetInt("number", 12);
            Assert.Equal("none", PlayerPrefs.GetString("number", "none"), "an integer is not read as a text");
            Assert.False(PlayerPrefs.HasKey("missing"));
        }

        [CorvaTest]
        public static void AtSignsAndUnderscoresNameOneEntry()
        {
            PlayerPrefs.DeleteAll();
            PlayerPrefs.SetInt("score@level@1", 5);
            Assert.Equal(5, PlayerPrefs.GetInt("score_level_1"));
            Assert.Equal(5, PlayerPrefs.GetInt("score@level_1"));
            PlayerPrefs.SetString("name_1", "first");
            PlayerPrefs.SetString("name@1", "second");
            Assert.Equal("second", PlayerPrefs.GetString("name_1"), "the later write replaced the shared entry");
            Assert.True(PlayerPrefs.HasKey("name@1"));
            PlayerPrefs.DeleteKey("score_level@1");
            Assert.False(PlayerPrefs.HasKey("score@level@1"));
            Assert.True(PlayerPrefs.HasKey("name_1"), "other keys stay");
            PlayerPrefs.DeleteAll();
            Assert.False(PlayerPrefs.HasKey("name_1"));
        }

        // Every pair either comes back exactly, or the setter raises PlayerPrefsException and the
        // key keeps what it held before.
        [CorvaTest]
        public static void AnyKeyAndValueReadBackAsGivenOrAreRefused()
        {
            string[] texts = {
                "", "@", "@@_@", "_", "nul\0inside", "\0", "'); DROP TABLE prefs; --", "\" OR 1=1 --",
                "caf\u00e9 \u20ac \U0001D11E", "lone \uD800 high", "lone \uDC00 low", "\uDBFF", new string('k', 100000),
                new string('v', 1 << 20) + "\0end",
            };
            int refused = 0;
            foreach (string key in texts)
            {
                foreach (string value in texts)
                {
                    PlayerPrefs.DeleteAll();
                    string what = "key " + Show(key) + ", value " + Show(value);
                    if (!Stored(delegate { PlayerPrefs.SetInt(key, 41); }))
                    {
                        // A key that cannot be kept refuses every write and holds nothing.
                        ++refused;
                        Assert.Throws<PlayerPrefsException>(delegate { PlayerPrefs.SetString(key, value); }, what);
                        Assert.False(PlayerPrefs.HasKey(key), what);
                        continue;
                    }
                    try
                    {
                        PlayerPrefs.SetString(key, value);
                    }
                    catch (PlayerPrefsException)
                    {
                        ++refused;
                        Assert.Equal(41, PlayerPrefs.GetInt(key), "refused write kept the old value: " + what);
                        continue;
                    }
                    string back = PlayerPrefs.GetString(key, "?");
                    Assert.True(back == value, what + " came back as " + Show(back));
                    // The stored "@" rule applies to the key alone: the value keeps its "@".
                    Assert.True(PlayerPrefs.HasKey(key.Replace('@', '_')), what);
                }
            }
            Assert.True(refused > 0, "texts with unpaired surrogates have no exact stored form and are refused");
        }

        [CorvaTest]
        public static void IntegersUnderAnyKeyReadBackOrAreRefused()
        {
            string[] keys = { "", "nul\0inside", "@", "'; DELETE FROM prefs; --", "lone \uD800", new string('k', 100000) };
            foreach (string key in keys)
            {
                PlayerPrefs.DeleteAll();
                if (!Stored(delegate { PlayerPrefs.SetString(key, "old"); }))
                {
                    Assert.Throws<PlayerPrefsException>(delegate { PlayerPrefs.SetInt(key, -7); }, "key " + Show(key));
                    Assert.False(PlayerPrefs.HasKey(key), "key " + Show(key));
                    continue;
                }
                try
                {
                    PlayerPrefs.SetInt(key, -7);
                }
                catch (PlayerPrefsException)
                {
                    Assert.Equal("old", PlayerPrefs.GetString(key), "refused write kept the old value: key " + Show(key));
                    continue;
                }
                Assert.Equal(-7, PlayerPrefs.GetInt(key), "key " + Show(key));
            }
        }
    }
}
