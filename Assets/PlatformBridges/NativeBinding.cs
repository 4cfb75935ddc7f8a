// The one test every binding operation makes before reaching its native entry point: natives exist
// only in the phone player; anywhere else the operation answers its default. Tests set the platform
// the bindings see to check those defaults without touching the engine's own answer.
using System;
using CorvaEngine;

public static class NativeBinding
{
    // The engine's value for the phone player.
    public const int PhonePlayer = 8;

    static bool s_PlatformOverridden;
    static int s_PlatformOverride;

    // True when the bindings may call their natives.
    public static bool OnPhone
    {
        get { return Platform == PhonePlayer; }
    }

    // The platform the bindings see: the test's value while one is set, else the engine's.
    public static int Platform
    {
        get { return s_PlatformOverridden ? s_PlatformOverride : Application.platform; }
    }

    public static void SetPlatformForTests(int platform)
    {
        s_PlatformOverride = platform;
        s_PlatformOverridden = true;
    }

    public static void ClearPlatformForTests()
    {
        s_PlatformOverridden = false;
    }

    // While a test holds a journal here, every native a binding reaches is handed to it as it is
    // reached, as its entry point's name and its argument ("_showButton 1").
    public static Action<string> journal;

    // OnPhone, and the call written to the journal when it is reached.
    public static bool Reach(string entry)
    {
        if (!OnPhone)
            return false;
        if (journal != null)
            journal(entry);
        return true;
    }

    public static bool Reach(string entry, int argument)
    {
        if (!OnPhone)
            return false;
        if (journal != null)
            journal(entry + " " + argument);
        return true;
    }

    public static bool Reach(string entry, bool argument)
    {
        if (!OnPhone)
            return false;
        if (journal != null)
            journal(entry + " " + (argument ? "true" : "false"));
        return true;
    }

    public static bool Reach(string entry, string argument)
    {
        if (!OnPhone)
            return false;
        if (journal != null)
            journal(entry + " " + argument);
        return true;
    }
}
