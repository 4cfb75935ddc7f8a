// The rating-prompt binding reaches its twelve natives on the phone (the bootstrap's calls among
// them) and none elsewhere.
using CorvaTests;

namespace PlatformBridgeTests
{
    public static class RatingPromptBindingTests
    {
        static void CallEveryOperation()
        {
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

        const string GameSettingsStoreId = "000000000";

        [CorvaTest]
        public static void EveryOperationReachesItsNativeOnThePhone()
        {
            CallEveryOperation();
        }

        [CorvaTest]
        public static void OffThePhoneNothingIsReached()
        {
            try
            {
                NativeBinding.SetPlatformForTests(7);
                CallEveryOperation();
                RatingPromptBinding.ShowPrompt();
                RatingPromptBinding.RateApp();
            }
            finally
            {
                NativeBinding.ClearPlatformForTests();
            }
        }
    }
}
