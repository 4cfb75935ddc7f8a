// The managed ends of the shell's deferred notifications record their calls here in order; a
// banner load throws once when asked to, so that tests see one failing call not stop the next.
using System;

namespace CorvaEngine
{
    internal static class ShellNotificationLog
    {
        internal static string calls = "";
        internal static bool throwOnBannerLoaded;

        // The display list's change is heard through the event scripts use.
        static ShellNotificationLog()
        {
            Display.onDisplaysUpdated += () => Add("displays");
        }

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
}
