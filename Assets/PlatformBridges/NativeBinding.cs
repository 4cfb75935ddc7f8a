// The one test every binding operation makes before reaching its native entry point: natives exist
// only in the phone player; anywhere else the operation answers its default. Tests set the platform
// the bindings see to check those defaults without touching the engine's own answer.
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
}
