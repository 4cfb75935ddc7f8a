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
        public static void TheMusicPlayerIsNeverPlayingHere()
        {
            Assert.False(MediaPlayerBinding.IsPlaying(), "the native answers 0: no music player on this platform");
        }
    }
}
