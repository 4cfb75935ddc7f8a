// The settings file: members taken from "settings", every missing or wrong one at its default, and
// no built-in session key.
using System;
using System.IO;
using CorvaTests;

namespace FrontEndTests
{
    public static class GameSettingsTests
    {
        static GameSettings LoadText(string text)
        {
            string path = Path.Combine(Path.GetTempPath(), "corva-settings-" + Guid.NewGuid().ToString("N") + ".json");
            File.WriteAllText(path, text);
            try
            {
                return GameSettings.Load(path);
            }
            finally
            {
                File.Delete(path);
            }
        }

        [CorvaTest]
        public static void MembersComeFromTheSettingsSection()
        {
            GameSettings settings = LoadText("{\"device\": {}, \"settings\": {\"storeAppId\": \"123456789\", " +
                "\"analyticsAppId\": 4503599627370497, \"analyticsSessionKey\": \"K3Y\", " +
                "\"firstFeedAddress\": \"http://127.0.0.1:1/a.xml\", \"secondFeedAddress\": \"http://127.0.0.1:1/b.xml\", " +
                "\"ratingPageAddress\": \"http://127.0.0.1:1/rate\"}}");
            Assert.Equal("123456789", settings.storeAppId);
            Assert.Equal(4503599627370497L, settings.analyticsAppId);
            Assert.Equal("K3Y", settings.analyticsSessionKey);
            Assert.Equal("http://127.0.0.1:1/a.xml", settings.firstFeedAddress);
            Assert.Equal("http://127.0.0.1:1/b.xml", settings.secondFeedAddress);
            Assert.Equal("http://127.0.0.1:1/rate", settings.ratingPageAddress);
        }

        [CorvaTest]
        public static void MissingOrWrongMembersKeepTheirDefaults()
        {
            GameSettings defaults = new GameSettings();
            Assert.Equal("", defaults.analyticsSessionKey, "no key is built in");
            string[] texts =
            {
                "{}", "", "[1]", "{\"settings\": 3}", "{\"settings\": {}}",
                "{\"settings\": {\"storeAppId\": 5, \"analyticsAppId\": \"7\", \"firstFeedAddress\": null}}",
                "{\"settings\": {\"analyticsAppId\": 1.5}}", "{\"settings\": {\"analyticsAppId\": -1}}",
            };
            foreach (string text in texts)
            {
                GameSettings settings = LoadText(text);
                Assert.Equal(defaults.storeAppId, settings.storeAppId, text);
                Assert.Equal(0L, settings.analyticsAppId, text);
                Assert.Equal(defaults.firstFeedAddress, settings.firstFeedAddress, text);
                Assert.Equal(defaults.ratingPageAddress, settings.ratingPageAddress, text);
            }
            GameSettings missing = GameSettings.Load(Path.Combine(Path.GetTempPath(), "corva-no-such-settings.json"));
            Assert.Equal(defaults.secondFeedAddress, missing.secondFeedAddress);
        }

        // The prompt's rating page is the settings' address with the store identifier appended,
        // and the default address is the one the native prompt had built in.
        [CorvaTest]
        public static void TheRatingPromptOpensThePageOfTheSettings()
        {
            Assert.Equal("https://store.corva-arcade.invalid/rate?app=", new GameSettings().ratingPageAddress, "the one default");
            GameSettings settings = LoadText("{\"settings\": {\"storeAppId\": \"987654321\", " +
                "\"ratingPageAddress\": \"http://127.0.0.1:1/review?id=\"}}");
            Native.RecordOpenedURLs(true);
            try
            {
                AppBootstrap.ConfigureRatingPrompt(settings);
                RatingPromptBinding.RateApp();
                Assert.Equal("http://127.0.0.1:1/review?id=987654321\n", Native.TakeOpenedURLs());
                AppBootstrap.ConfigureRatingPrompt(new GameSettings());
                RatingPromptBinding.RateApp();
                Assert.Equal("https://store.corva-arcade.invalid/rate?app=000000000\n", Native.TakeOpenedURLs());
            }
            finally
            {
                Native.RecordOpenedURLs(false);
            }
        }

        [CorvaTest]
        public static void TheUtilitiesAnswerTheBundlesSettings()
        {
            Assert.Equal(GameSettings.Current.storeAppId, GameUtils.StoreAppId());
            Assert.Equal(GameSettings.Current.analyticsAppId, GameUtils.AnalyticsAppId());
            Assert.Equal(GameSettings.Current.analyticsSessionKey, GameUtils.AnalyticsSessionKey());
            Assert.Equal(GameSettings.Current.firstFeedAddress, GameUtils.FirstFeedAddress());
            Assert.Equal(GameSettings.Current.secondFeedAddress, GameUtils.SecondFeedAddress());
        }
    }
}
