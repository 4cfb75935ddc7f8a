// The application's configuration as the services are handed it (GameSettings: the bundle's
// settings with fixed defaults), and the arcade scene's starting target.
public static partial class GameUtils
{
    public static string StoreAppId()
    {
        return GameSettings.Current.storeAppId;
    }

    public static long AnalyticsAppId()
    {
        return GameSettings.Current.analyticsAppId;
    }

    // Empty unless configured: the session then starts without a key. Never logged.
    public static string AnalyticsSessionKey()
    {
        return GameSettings.Current.analyticsSessionKey;
    }

    public static string FirstFeedAddress()
    {
        return GameSettings.Current.firstFeedAddress;
    }

    public static string SecondFeedAddress()
    {
        return GameSettings.Current.secondFeedAddress;
    }

    public static string RatingPageAddress()
    {
        return GameSettings.Current.ratingPageAddress;
    }

    public static int InitialSceneTarget()
    {
        return 8;
    }
}
