// The application-wide flags behind the promotions.
public static class AppFlags
{
    // Set at the first entry into the arcade in a run, when the first promotion is offered.
    public static bool ArcadeVisited;

    // Raised before a service screen opens, so that the pause it brings is known for one.
    static bool s_ServiceScreenFlag;

    public static void RaiseFlag()
    {
        s_ServiceScreenFlag = true;
    }

    public static bool IsFlagRaised()
    {
        return s_ServiceScreenFlag;
    }

    public static void SetFlag(bool raised)
    {
        s_ServiceScreenFlag = raised;
    }
}
