// Every name the arcade scene and its scripts share: objects and children found by name, the
// messages sent by name, the trigger, the tour's stops and dolly nodes, and the analytics keys. The
// scene's bundle is written from the same list.
public static class ArcadeSceneNames
{
    // Touch messages, each with one world-space ray.
    public const string TouchBegan = "TouchBegan";
    public const string TouchHeld = "TouchHeld";
    public const string TouchEnded = "TouchEnded";

    // Messages broadcast to the selected object (answered by ActivatableObject and MiniGameBase).
    public const string ActivateMessage = "Activate";
    public const string DeactivateMessage = "Deactivate";
    public const string UpdateHudButtonsMessage = "UpdateHudButtons";
    // Sent to the camera rig and pivot with a bool.
    public const string SetControlsLocked = "SetControlsLocked";

    // The walking control of the pad prefabs: where a walker starts, the children of a pad prefab
    // that carry its pads, and what it reports of a prefab that gives no move pad.
    public const string WalkerSpawnPoint = "WalkerSpawn";
    public const string MovePadChild = "MovePad";
    public const string RotatePadChild = "RotatePad";
    public const string PadPrefabMissing = "PadPrefabFirstPersonControl: no pad prefab with a move pad for this screen";

    // Scene objects.
    public const string CameraObject = "ArcadeCamera";
    public const string CameraRig = "CameraRig";
    public const string SceneRoot = "ArcadeRoom";
    public const string Dolly = "TourDolly";
    public const string AmbientSource = "AmbientSound";
    // The bundle's name of the front end's scene, the room.
    public const string ArcadeSceneName = "Arcade";

    // Children of a stop object.
    public const string ViewPoint = "ViewPoint";
    public const string ViewTarget = "ViewTarget";
    public const string AlternativeViewPoint = "AltViewPoint";
    // The trigger collider's object that free walking runs into.
    public const string Trigger = "SelectTrigger";

    // Children of the panels and the heads-up.
    public const string PanelButtonsA = "ButtonsLeft";
    public const string PanelButtonsB = "ButtonsRight";
    public const string SceneOverlayA = "OverlayTop";
    public const string SceneOverlayB = "OverlayBottom";
    public const string SocialBadge = "SocialBadge";
    public const string BestScoreLabel = "BestScore";
    public const string StartButton = "StartButton";
    public const string ReplayButton = "ReplayButton";
    public const string PromptRemovedChild = "LaunchButton";
    public const string PromptMessage = "PlaySelected";
    public static readonly string[] MainMenuButtons =
    {
        "MenuButton0", "MenuButton1", "MenuButton2", "MenuButton3",
        "MenuButton4", "MenuButton5", "MenuButton6", "MenuButton7",
    };

    // The tour: 18 stops, each named by its stop object, and the dolly's node names that the leg
    // clips are named by ("from" + LegSeparator + "to").
    public const int HomeStopIndex = 5;
    public const int EighthStopIndex = 7;
    public const int FirstStopIndex = 8;
    public const string LegSeparator = "_to_";
    public static readonly string[] StopIds =
    {
        "Entrance", "KovixCabinet", "DunveloCabinet", "SkyraxCabinet", "MorbrelCabinet", "HomeView",
        "PlenzoCabinet", "TrovelCabinet", "OstrakCabinet", "SaldrinCabinet", "VelgardCabinet", "PropShelf",
        "PoolTable", "BrixomCabinet", "HoopGame", "QuendalCabinet", "PuckTable", "Jukebox",
    };
    public static readonly string[] StopNodes =
    {
        "Entrance", "KovixAisle", "DunveloAisle", "SkyraxAisle", "MorbrelAisle", "HomeSpot",
        "PlenzoAisle", "TrovelCabinet", "OstrakCabinet", "SaldrinCabinet", "VelgardCabinet", "PropAisle",
        "PoolAisle", "BrixomCabinet", "HoopAisle", "QuendalCabinet", "PuckAisle", "Jukebox",
    };
    // The clip lengths carry the timing: every leg plays at its own pace.
    public static readonly float[] LegSpeeds =
    {
        1f, 1f, 1f, 1f, 1f, 1f, 1f, 1f, 1f, 1f, 1f, 1f, 1f, 1f, 1f, 1f, 1f, 1f,
    };

    public static string LegClip(int from)
    {
        int count = StopNodes.Length;
        return StopNodes[from] + LegSeparator + StopNodes[(from + 1) % count];
    }

    // The physics air-hockey table: collider names the puck tells its hits by, the two layers (the
    // puck's casts and the tunnel guard's), both compared exactly.
    public const string PuckWall = "PuckWall";
    public const string PuckGoal = "PuckGoal";
    public const string PuckPlayerPaddle = "PuckPlayerPaddle";
    public const string PuckOpponentPaddle = "PuckOpponentPaddle";
    public const string PuckCastLayer = "PuckTable";
    public const string PuckGuardLayer = "PuckGuard";

    // The hoop game: the child of the game where balls appear, and the basket's four triggers told
    // apart by their objects' names.
    public const string BallSpawnPoint = "BallSpawn";
    public const string BasketScoreTrigger = "BasketScore";
    public const string BasketCountTrigger = "BasketCount";
    public const string BasketResetTrigger = "BasketReset";
    public const string BasketQuietZone = "BasketQuiet";

    // The pool table: its pockets' objects, and its camera.
    public const string PoolPocket = "PoolPocket";
    public const string PoolCamera = "PoolCamera";

    // The alley roll: the game's lane-start child, the lane's five trigger zones, and the tray's slots
    // (the format applied to 0 to 8).
    public const string AlleyLaneStart = "LaneStart";
    public const string AlleyHoleTrigger = "AlleyHole";
    public const string AlleyPullZone = "AlleyPull";
    public const string AlleyRamp = "AlleyRamp";
    public const string AlleyBackstop = "AlleyBackstop";
    public const string AlleyReturnZone = "AlleyReturn";
    public const string AlleyTraySlotFormat = "TraySlot{0}";

    // The ticket roll: the game's launch-point child, its scoring holes (each with its points) and
    // the gutter under them that takes a ball that scored nothing.
    public const string TicketRollStart = "RollStart";
    public const string TicketRollHole = "RollHole";
    public const string TicketRollGutter = "RollGutter";

    // Analytics parameters.
    public const string GameKeyParam = "game";
    public const string StopParam = "stop";
    public const string ViewModeParam = "view_mode";
    public const string RouteParam = "route";
    public const string DirectionParam = "direction";
    public const string Forward = "forward";
    public const string Backward = "backward";
    public const string CloseUpModeName = "CloseUp";
}
