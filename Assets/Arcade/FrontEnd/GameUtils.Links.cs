// Leaving the application for a web page after asking, and a cabinet launch's analytics. The
// system's opener runs a program with the address as its argument, so only http and https
// addresses are ever handed to it, and never a text that could read as an option.
using System;
using CorvaEngine;

public static partial class GameUtils
{
    public const string kLinkParameter = "link";
    public const string kLaunchParameter = "cabinet";
    const string kOfflineTitle = "No connection";
    const string kOfflineMessage = "Connect to the internet to open this page.";
    const string kOfflineButton = "OK";
    const string kLeaveTitle = "Leave the arcade?";
    const string kLeaveMessage = "This opens a page in your browser.";
    public const string kLeaveDecline = "Stay";
    public const string kLeaveAccept = "Open";

    // Only an http or https address, never one that starts with "-".
    public static bool IsOpenableLink(string url)
    {
        if (IsNullOrEmpty(url) || url.StartsWith("-", StringComparison.Ordinal))
            return false;
        return url.StartsWith("http://", StringComparison.OrdinalIgnoreCase)
            || url.StartsWith("https://", StringComparison.OrdinalIgnoreCase);
    }

    // Asks before opening: offline, a one-button notice and nothing more; else "Stay" logs event 63,
    // "Open" logs 62, raises the application flag and then opens the address.
    public static void ConfirmOpenUrl(string url, string tag)
    {
        if (!IsOpenableLink(url))
        {
            Debug.LogWarning("Links: only http and https addresses are opened; refused " + (url ?? "(none)"));
            return;
        }
        if (Application.internetReachability == 0)
        {
            DeviceUtilityBinding.ShowAlertWithCallback(kOfflineTitle, kOfflineMessage, kOfflineButton, null);
            return;
        }
        DeviceUtilityBinding.ShowAlertWithButtonsAndCallbacks(kLeaveTitle, kLeaveMessage, kLeaveDecline, kLeaveAccept,
            () => EventTracker.LogEventWithParams(AnalyticsEventId.FrontEndEvent63, kLinkParameter, tag),
            () =>
            {
                EventTracker.LogEventWithParams(AnalyticsEventId.FrontEndEvent62, kLinkParameter, tag);
                AppFlags.RaiseFlag();
                Application.OpenURL(url);
            });
    }

    // The game scripts' name for the same.
    public static void OpenLinkWithPrompt(string url, string tag)
    {
        ConfirmOpenUrl(url, tag);
    }

    // Event 53 while the camera is close up on a cabinet; else by the scene's state: 1 gives 29,
    // 2 gives 36, any other none.
    public static void LogCabinetLaunch(ActivatableObject launcher)
    {
        string identifier = launcher == null ? string.Empty : launcher.leaderboardKey;
        Camera main = Camera.main;
        CameraTouchController focus = main == null ? null : main.gameObject.GetComponent<CameraTouchController>();
        if (focus != null && focus.closeUpActive)
        {
            EventTracker.LogEventWithParams(AnalyticsEventId.FrontEndEvent53, kLaunchParameter, identifier);
            return;
        }
        ArcadeSceneController scene = ArcadeSceneController.Instance;
        if (scene == null)
            return;
        if ((int)scene.state == 1)
            EventTracker.LogEventWithParams(AnalyticsEventId.FrontEndEvent29, kLaunchParameter, identifier);
        else if ((int)scene.state == 2)
            EventTracker.LogEventWithParams(AnalyticsEventId.FrontEndEvent36, kLaunchParameter, identifier);
    }
}
