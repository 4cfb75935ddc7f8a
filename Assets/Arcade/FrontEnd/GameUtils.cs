// What the front end, the game sessions and the room's games share: the game-key list, the device
// tests that choose frame rates and filtering, and the one-shot sound at the camera.
using CorvaEngine;

public static class GameUtils
{
    // The games in table order: the twelve sessions (scene name = session class name), the room's
    // four prop games, then the room itself. Other classes index this list by position.
    public static readonly string[] gameKeys =
    {
        "Kovix", "Dunvelo", "Skyrax", "Morbrel", "MorbrelVariant", "Plenzo", "Trovel", "Ostrak",
        "Saldrin", "Velgard", "Brixom", "Quendal",
        "PuckTable", "HoopGame", "PoolTable", "RollingBall",
        "ArcadeRoom",
    };

    // Anywhere but the phone player every device counts as selected; on the phone, the devices
    // before generation 10 do not.
    public static bool IsSelectedDeviceOnIos()
    {
        if (NativeBinding.Platform != NativeBinding.PhonePlayer)
            return true;
        int generation = iPhone.generation;
        return !(generation >= 1 && generation <= 9);
    }

    // The first six generations (the oldest phones and players); never in the editor.
    public static bool IsEarlyDeviceGeneration()
    {
        if (Application.isEditor)
            return false;
        int generation = iPhone.generation;
        return generation >= 1 && generation <= 6;
    }

    // Plays the clip once where the main camera is; without a clip or a main camera, nothing.
    public static void PlaySoundAtCamera(AudioClip clip)
    {
        if (clip == null)
            return;
        Camera camera = Camera.main;
        if (camera == null)
            return;
        AudioSource.PlayClipAtPoint(clip, camera.transform.position);
    }

    // The analytics session's key. This build is configured with none: the session starts without a
    // key, and the key is never written into the program.
    public static string AnalyticsSessionKey()
    {
        return string.Empty;
    }

    const string kFirstLaunchMarkerName = "FirstLaunch.marker";

    // The first-launch marker file in the persistent data folder.
    public static string PersistentPath()
    {
        return System.IO.Path.Combine(Application.persistentDataPath, kFirstLaunchMarkerName);
    }
}
