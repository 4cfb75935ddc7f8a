// The rating prompt: it asks the user to rate the application in the store once the conditions set
// here are met. The bootstrap sets the rating page's address and the store identifier appended to it,
// and counts the launch; every return to the foreground is counted too. The other operations have no caller in the application.
using System.Runtime.InteropServices;

public static class RatingPromptBinding
{
    [DllImport("__Internal")]
    static extern void _ratingPromptSetDaysUntilPrompt(double days);

    [DllImport("__Internal")]
    static extern void _ratingPromptSetUsesUntilPrompt(int uses);

    [DllImport("__Internal")]
    static extern void _ratingPromptSetSignificantEventsUntilPrompt(int events);

    [DllImport("__Internal")]
    static extern void _ratingPromptSetTimeBeforeReminding(double days);

    [DllImport("__Internal")]
    static extern void _ratingPromptSetDebug(bool debug);

    [DllImport("__Internal")]
    static extern void _ratingPromptSetAppId(string appId);

    [DllImport("__Internal")]
    static extern void _ratingPromptSetRatingPageAddress(string address);

    [DllImport("__Internal")]
    static extern void _ratingPromptAppLaunched(bool canPrompt);

    [DllImport("__Internal")]
    static extern void _ratingPromptAppEnteredForeground(bool canPrompt);

    [DllImport("__Internal")]
    static extern void _ratingPromptUserDidSignificantEvent(bool canPrompt);

    [DllImport("__Internal")]
    static extern void _ratingPromptShowPrompt();

    [DllImport("__Internal")]
    static extern void _ratingPromptRateApp();

    [DllImport("__Internal")]
    static extern void _ratingPromptCloseModal();

    public static void SetDaysUntilPrompt(double days)
    {
        if (NativeBinding.OnPhone)
            _ratingPromptSetDaysUntilPrompt(days);
    }

    public static void SetUsesUntilPrompt(int uses)
    {
        if (NativeBinding.OnPhone)
            _ratingPromptSetUsesUntilPrompt(uses);
    }

    public static void SetSignificantEventsUntilPrompt(int events)
    {
        if (NativeBinding.OnPhone)
            _ratingPromptSetSignificantEventsUntilPrompt(events);
    }

    public static void SetTimeBeforeReminding(double days)
    {
        if (NativeBinding.OnPhone)
            _ratingPromptSetTimeBeforeReminding(days);
    }

    public static void SetDebug(bool debug)
    {
        if (NativeBinding.OnPhone)
            _ratingPromptSetDebug(debug);
    }

    public static void SetAppId(string appId)
    {
        if (NativeBinding.Reach("_ratingPromptSetAppId", appId))
            _ratingPromptSetAppId(appId);
    }

    // The page the prompt opens is this address with the store identifier appended.
    public static void SetRatingPageAddress(string address)
    {
        if (NativeBinding.Reach("_ratingPromptSetRatingPageAddress", address))
            _ratingPromptSetRatingPageAddress(address);
    }

    public static void AppLaunched(bool canPrompt)
    {
        if (NativeBinding.Reach("_ratingPromptAppLaunched", canPrompt))
            _ratingPromptAppLaunched(canPrompt);
    }

    public static void AppEnteredForeground(bool canPrompt)
    {
        if (NativeBinding.Reach("_ratingPromptAppEnteredForeground", canPrompt))
            _ratingPromptAppEnteredForeground(canPrompt);
    }

    public static void UserDidSignificantEvent(bool canPrompt)
    {
        if (NativeBinding.OnPhone)
            _ratingPromptUserDidSignificantEvent(canPrompt);
    }

    public static void ShowPrompt()
    {
        if (NativeBinding.OnPhone)
            _ratingPromptShowPrompt();
    }

    public static void RateApp()
    {
        if (NativeBinding.OnPhone)
            _ratingPromptRateApp();
    }

    public static void CloseModal()
    {
        if (NativeBinding.OnPhone)
            _ratingPromptCloseModal();
    }
}
