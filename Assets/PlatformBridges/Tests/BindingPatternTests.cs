// The platform test of the bindings: off the phone each operation answers its default without
// reaching a native; on the phone (the engine's answer here) it reaches the application's natives.
using CorvaEngine;
using CorvaTests;

namespace PlatformBridgeTests
{
    public static class BindingPatternTests
    {
        [CorvaTest]
        public static void TheBindingsSeeTheEnginesPlatformUnlessATestSetsOne()
        {
            Assert.Equal(Application.platform, NativeBinding.Platform, "no override: the engine's answer");
            Assert.Equal(NativeBinding.PhonePlayer, Application.platform, "the engine reports the phone player");
            try
            {
                NativeBinding.SetPlatformForTests(7);
                Assert.False(NativeBinding.OnPhone, "another platform");
                Assert.Equal(7, NativeBinding.Platform, "the test's value");
            }
            finally
            {
                NativeBinding.ClearPlatformForTests();
            }
            Assert.True(NativeBinding.OnPhone, "cleared: the engine's answer again");
        }

        [CorvaTest]
        public static void TheMusicPlayerIsNotPlayingUntilAsked()
        {
            Assert.False(MediaPlayerBinding.IsPlaying(), "the native answers 0: nothing was picked or played");
        }

        // Off the phone the cross-promotion binding reaches no native: the like button's login reads
        // false and the button and list operations return at once, with no panel made.
        [CorvaTest]
        public static void OffThePhoneTheCrossPromotionBindingDoesNothing()
        {
            try
            {
                NativeBinding.SetPlatformForTests(7);
                FennowickBinding.InitCrossSell();
                FennowickBinding.ShowButton(1);
                FennowickBinding.ShowFBLikeButton(1);
                FennowickBinding.OpenCrossPromo();
                FennowickBinding.HideButton();
                FennowickBinding.HideFBLikeButton();
                FennowickBinding.FBLogOut();
                Assert.False(FennowickBinding.IsFBLoggedIn(), "not logged in off the phone");
            }
            finally
            {
                NativeBinding.ClearPlatformForTests();
            }
            Assert.False(FennowickBinding.IsFBLoggedIn(), "the native's answer: nobody logged in");
        }
    }
}
