// The application-wide flags behind the promotions.
public static class AppFlags
{
    // Set at the first entry into the arcade in a run, when the first promotion is offered.
    public static bool ArcadeVisited;
}
