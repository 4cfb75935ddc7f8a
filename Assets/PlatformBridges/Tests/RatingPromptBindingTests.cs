// The rating-prompt binding reaches its twelve natives on the phone (the bootstrap's calls among
// them) and none elsewhere: what the natives did is read back from the service's record in the
// preferences (its use and event counts) and from the URL opener (the rating page).
using CorvaEngine;
using CorvaTests;

namespace PlatformBridgeTests
{
    public static class RatingPromptBindingTests
    {
        const string RecordKey = "CorvaRatingPrompt";
        const string GameSettingsStoreId = "000000000";
        const string RatingPage = "https://store.corva-arcade.invalid/rate?app=" + GameSettingsStoreId;

        static void CallEveryOperation()
        {
            // Conditions far off, so that no counted use prompts.
            RatingPromptBinding.SetDaysUntilPrompt(1000.0);
            RatingPromptBinding.SetUsesUntilPrompt(1000);
            RatingPromptBinding.SetSignificantEventsUntilPrompt(1000);
            RatingPromptBinding.SetTimeBeforeReminding(2.5);
            RatingPromptBinding.SetDebug(false);
            RatingPromptBinding.SetAppId(GameSettingsStoreId);
            RatingPromptBinding.AppLaunched(true);
            RatingPromptBinding.AppEnteredForeground(true);
            RatingPromptBinding.UserDidSignificantEvent(false);
            RatingPromptBinding.CloseModal();
        }

        // A count of the service's record ("uses", "events"); 0 before the service wrote one.
        static int Count(string name)
        {
            string record = PlayerPrefs.GetString(RecordKey);
            string key = "\"" + name + "\":";
            int at = record.IndexOf(key);
            if (at < 0)
                return 0;
            int end = at + key.Length;
            while (end < record.Length && char.IsDigit(record[end]))
                ++end;
            return int.Parse(record.Substring(at + key.Length, end - at - key.Length),
                             System.Globalization.CultureInfo.InvariantCulture);
        }

        [CorvaTest]
        public static void EveryOperationReachesItsNativeOnThePhone()
        {
            int uses = Count("uses");
            int events = Count("events");
            Native.RecordOpenedURLs(true);
            try
            {
                CallEveryOperation();
                Assert.Equal(uses + 2, Count("uses"), "the launch and the return to the foreground are counted uses");
                Assert.Equal(events + 1, Count("events"), "the significant event is counted");
                RatingPromptBinding.RateApp();
                Assert.Equal(RatingPage, Native.TakeOpenedURLs().Trim(), "the rating page of the identifier set");
            }
            finally
            {
                Native.RecordOpenedURLs(false);
            }
        }

        [CorvaTest]
        public static void OffThePhoneNothingIsReached()
        {
            string before = PlayerPrefs.GetString(RecordKey);
            Native.RecordOpenedURLs(true);
            try
            {
                NativeBinding.SetPlatformForTests(7);
                CallEveryOperation();
                RatingPromptBinding.ShowPrompt();
                RatingPromptBinding.RateApp();
                Assert.Equal(before, PlayerPrefs.GetString(RecordKey), "nothing counted");
                Assert.Equal("", Native.TakeOpenedURLs(), "no page opened");
            }
            finally
            {
                NativeBinding.ClearPlatformForTests();
                Native.RecordOpenedURLs(false);
            }
        }
    }
}
