// The front-end registered for the arcade scene. While none is, each step that needs one is skipped
// with a warning naming it.
using CorvaEngine;

public static class ArcadeFrontEnd
{
    public static IArcadeFrontEnd Current;

    // The registered front-end, or none after a warning that the step is skipped.
    public static IArcadeFrontEnd For(string step)
    {
        if (Current == null)
            Debug.LogWarning("Arcade scene: no front-end registered, skipping " + step);
        return Current;
    }
}
