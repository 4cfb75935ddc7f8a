// What the front end, the game sessions and the room's games share: the game-key list, the device
// tests that choose frame rates and filtering, and the one-shot sound at the camera. The game table,
// the configuration, the stored texts and the file operations have files of their own.
using CorvaEngine;

public static partial class GameUtils
{
    // The games in table order: the twelve sessions (scene name = session class name), the room's
    // four prop games (their objects' leaderboard keys: hoop, alley roll, air hockey, pool), then the
    // room itself. Other classes index this list by position.
    public static readonly string[] gameKeys =
    {
        "Kovix", "Dunvelo", "Skyrax", "Morbrel", "MorbrelVariant", "Plenzo", "Trovel", "Ostrak",
        "Saldrin", "Velgard", "Brixom", "Quendal",
        "HoopGame", "RollingBall", "PuckTable", "PoolTable",
        "ArcadeRoom",
    };

    // One record per playable game, in the order of gameKeys (built from it, so it comes after it).
    public static GameRecord[] gameTable = BuildGameTable();

    // The screen class the editor answers (16:9).
    public static int editorScreenClass = 2;

    // Set by the front end's play actions: a starting session shows the default cabinet variant
    // instead of the stored one. Cleared at start and at every return to the foreground.
    public static bool useDefaultCabinetVariant;

    public static bool UseDefaultCabinetVariant
    {
        get { return useDefaultCabinetVariant; }
        set { useDefaultCabinetVariant = value; }
    }

    // The pool table records this fixed score in place of its own when set.
    public const int FixedMiniGameScore = 183750;
    public static bool UseFixedScore;

    public static bool IsPortraitOrientation(int orientation)
    {
        return orientation == 1 || orientation == 2;
    }

    public static bool IsLandscapeOrientation(int orientation)
    {
        return orientation == 3 || orientation == 4;
    }

    // The devices whose screens have more than one pixel per point: all but generations 1-7, 10 and
    // 15 (the editor counts, and so does an unrecognised device, generation 0).
    public static bool IsSelectedDeviceOrEditor()
    {
        if (Application.isEditor)
            return true;
        int generation = iPhone.generation;
        return !((generation >= 1 && generation <= 7) || generation == 10 || generation == 15);
    }

    // Pixels per point of the screen-space controls: 3 on generation 22, 2 on the other selected
    // devices, 1 elsewhere.
    public static int GetDisplayScale()
    {
        if (!IsSelectedDeviceOrEditor())
            return 1;
        return iPhone.generation == 22 ? 3 : 2;
    }

    // Screen classes by generation (0: 3:2, 1: 4:3, 2: 16:9); -1 where the ratio decides.
    static int ScreenClassOfGeneration(int generation)
    {
        if (generation >= 1 && generation <= 6)
            return 0;
        switch (generation)
        {
            case 7: case 10: case 12: case 15: case 16: case 10002:
                return 1;
            case 8: case 9: case 11:
                return 0;
            case 13: case 14: case 21: case 22: case 10001: case 10003:
                return 2;
        }
        return -1;
    }

    // 0 for 3:2 screens, 1 for 4:3, 2 for 16:9: by the generation where it is known, else by the
    // screen's ratio; an unknown shape is reported and taken as 4:3.
    public static int GetScreenAspectClass()
    {
        if (Application.isEditor)
            return editorScreenClass;
        int byGeneration = ScreenClassOfGeneration(iPhone.generation);
        if (byGeneration >= 0)
            return byGeneration;
        int width = Screen.width, height = Screen.height;
        float ratio = (float)width / (float)height;
        if (Mathf.Approximately(ratio, 1.3333334f) || Mathf.Approximately(ratio, 0.75f))
            return 1;
        if (Mathf.Approximately(ratio, 1.5f) || Mathf.Approximately(ratio, 0.6666667f))
            return 0;
        if (Mathf.Approximately(ratio, 1.775f) || Mathf.Approximately(ratio, 0.5633803f))
            return 2;
        System.Globalization.CultureInfo invariant = System.Globalization.CultureInfo.InvariantCulture;
        EventTracker.SendEventWithParamsById(AnalyticsEventId.ScreenShapeUnknown,
            new string[] { "model", "width", "height", "device", "os" },
            new string[] { SystemInfo.deviceModel, width.ToString(invariant), height.ToString(invariant),
                           SystemInfo.deviceName, SystemInfo.operatingSystem });
        Debug.Log("Screen shape unknown, taken as 4:3 on " + SystemInfo.deviceModel);
        return 1;
    }

    // The screen's sides as held in portrait.
    public static float GetScreenWidth()
    {
        return OrientationManager.GetPortraitScreenWidth();
    }

    public static float GetScreenHeight()
    {
        return OrientationManager.GetPortraitScreenHeight();
    }

    // Touch positions are GUI positions as they are.
    public static Vector2 ScreenToGuiPosition(Vector2 position)
    {
        return position;
    }

    public static Vector2 ScreenToGuiPosition(Vector2 position, bool flipped)
    {
        return position;
    }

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

    const string kFirstLaunchMarkerName = "FirstLaunch.marker";

    // The first-launch marker file in the persistent data folder.
    public static string PersistentPath()
    {
        return System.IO.Path.Combine(Application.persistentDataPath, kFirstLaunchMarkerName);
    }

    // The distance of p from the line through a with unit direction d.
    public static float DistanceToLine(Vector3 a, Vector3 p, Vector3 d)
    {
        Vector3 v = p - a;
        return (v - Vector3.Dot(v, d) * d).magnitude;
    }

    // The distance of p from the segment q-r: to the nearer end when the foot of the perpendicular
    // falls outside it. A zero difference normalises to zero, so p at either end passes both tests.
    public static float DistanceToSegment(Vector3 p, Vector3 q, Vector3 r)
    {
        Vector3 u = (r - q).normalized;
        Vector3 w = (p - q).normalized;
        if (Vector3.Dot(u, w) < 0f)
            return (p - q).magnitude;
        Vector3 beyond = (p - r).normalized;
        if (Vector3.Dot(-u, beyond) < 0f)
            return (p - r).magnitude;
        return DistanceToLine(q, p, u);
    }

    // The intersection of the line through p1, p2 with the line through p3, p4; two quiet NaNs
    // (bits 0xFFC00000) for parallel lines.
    public static Vector2 IntersectLines(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4)
    {
        float den = (p1.x - p2.x) * (p3.y - p4.y) - (p1.y - p2.y) * (p3.x - p4.x);
        if (den == 0f)
        {
            float nan = System.BitConverter.ToSingle(System.BitConverter.GetBytes(unchecked((int)0xFFC00000)), 0);
            return new Vector2(nan, nan);
        }
        float a = p1.x * p2.y - p1.y * p2.x;
        float b = p3.x * p4.y - p3.y * p4.x;
        return new Vector2((a * (p3.x - p4.x) - (p1.x - p2.x) * b) / den, (a * (p3.y - p4.y) - (p1.y - p2.y) * b) / den);
    }
}
