// The shell's interstitial notification, recorded.
namespace CorvaEngine
{
    public sealed class ADInterstitialAd
    {
        static void FireInterstitialWasLoaded() { ShellNotificationLog.Add("interstitial"); }
    }
}
