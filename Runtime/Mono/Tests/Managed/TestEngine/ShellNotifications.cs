// The managed ends of the shell's deferred notifications: each call is recorded in order, and a
// banner load throws once when asked to, so that tests see one failing call not stop the next.
using System;

namespace CorvaEngine
{
    internal static class ShellNotificationLog
    {
        internal static string calls = "";
        internal static bool throwOnBannerLoaded;

        internal static void Add(string name)
        {
            calls = calls.Length == 0 ? name : calls + "," + name;
        }

        static string TakeCalls()
        {
            string taken = calls;
            calls = "";
            return taken;
        }

        static void ThrowOnNextBannerLoaded()
        {
            throwOnBannerLoaded = true;
        }
    }

    public sealed partial class Display
    {
        static void FireDisplaysUpdated() { ShellNotificationLog.Add("displays"); }

        // The last list the shell sent and how many it has sent.
        internal static IntPtr[] lastList = new IntPtr[0];
        internal static int recreateCalls;

        static void RecreateDisplayList(IntPtr[] list)
        {
            lastList = list;
            recreateCalls++;
        }

        static int TakeRecreateCalls()
        {
            int calls = recreateCalls;
            recreateCalls = 0;
            return calls;
        }

        static int ListLength() { return lastList.Length; }

        static long ListEntry(int index) { return lastList[index].ToInt64(); }
    }

    public sealed class ADBannerView
    {
        static void FireBannerWasClicked() { ShellNotificationLog.Add("clicked"); }

        static void FireBannerWasLoaded()
        {
            ShellNotificationLog.Add("loaded");
            if (ShellNotificationLog.throwOnBannerLoaded)
            {
                ShellNotificationLog.throwOnBannerLoaded = false;
                throw new InvalidOperationException("banner load failed in the script");
            }
        }
    }

    public sealed class ADInterstitialAd
    {
        static void FireInterstitialWasLoaded() { ShellNotificationLog.Add("interstitial"); }
    }
}
