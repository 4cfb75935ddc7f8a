// The shell's banner notifications, recorded.
using System;

namespace CorvaEngine
{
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
}
