// The physics air-hockey game of the arcade scene, on the puck: the puck moves itself by sphere
// casts against the table's colliders and tells walls, paddles and goals by their names; the
// player's paddle follows the finger and strikes along its own motion; the opponent's paddle follows
// the puck sideways. Seven lives a side; the screen turns to landscape while the game is selected.
using CorvaEngine;

public partial class AirHockeyPuck : MiniGameBase
{
    public const int kFullLives = 7;

    public AudioClip paddleHitClip;
    public AudioClip goalClip;
    public AudioClip serveClip;
    public AudioClip winClip;
    public AudioClip loseClip;
    public SpriteText playerLivesText;
    public SpriteText opponentLivesText;
    public TunnelGuard tunnelGuard;
    public AirHockeyPlayerPaddle playerPaddle;
    public float minPuckSpeed = 0.5f;
    public float maxPuckSpeed = 10.0f;
    public float friction = 0.01f;
    public float goalServeDelay = 2.0f;
    public float launchDelay = 1.0f;
    public float gameOverPause = 2.0f;
    public int playerLives;
    public int opponentLives;
    public bool strikeLocked;
    public float strikeCooldown = 0.5f;
    public float paddleRadius = 0.2f;
    public float puckRadius = 0.1f;
    public Vector3 velocity;
    public Vector3 homePosition;
    public bool inPlay;

    // The scene's two layers, by name; their masks are taken at start.
    public string castLayerName = ArcadeSceneNames.PuckCastLayer;
    public string guardLayerName = ArcadeSceneNames.PuckGuardLayer;
    public int castMask = kDefaultCastMask;
    public int guardMask;

    const int kDefaultCastMask = -5;

    void Start()
    {
        LockInput();
        tunnelGuard = GetComponent<TunnelGuard>();
        homePosition = transform.position;
        ResolveLayers();
        Transform parent = transform.parent;
        Transform paddle = parent != null ? parent.FindChild(ArcadeSceneNames.PuckPlayerPaddle) : null;
        if (paddle != null)
            playerPaddle = paddle.GetComponent<AirHockeyPlayerPaddle>();
        if (playerPaddle != null)
            playerPaddle.onTouch = StrikeWithPaddle;
    }

    // One bit per layer: the layer's number itself is no mask (number 8 would select layer 3). A
    // name no layer has leaves the cast on the default layers and the guard off, with a warning each.
    public void ResolveLayers()
    {
        castMask = LayerBits(castLayerName, kDefaultCastMask, "its casts use the default layers");
        guardMask = LayerBits(guardLayerName, 0, "the tunnel guard stays off");
    }

    int LayerBits(string layerName, int fallback, string consequence)
    {
        int layer = LayerMask.NameToLayer(layerName);
        if (layer >= 0 && layer < 32)
            return 1 << layer;
        Debug.LogWarning("AirHockeyPuck on " + gameObject.name + ": no layer is named \"" + layerName + "\"; " +
                         consequence + ".", this);
        return fallback;
    }

    public override void Activate()
    {
        base.Activate();
        ResetGame();
        OrientationManager orientation = OrientationManager.Instance;
        orientation.ApplyPlatformRotation(OrientationManager.RotationMode.LandscapeOnly);
        orientation.SetOrientation(OrientationManager.LandscapeLeft);
        SetHidden(true);
    }

    public override void Deactivate()
    {
        base.Deactivate();
        OrientationManager.Instance.ApplyPlatformRotation(OrientationManager.RotationMode.Any);
        ResetGame();
    }

    public override void StartGame()
    {
        base.StartGame();
        BeginPlay();
    }

    public void BeginPlay()
    {
        ResetGame();
        UnlockInput();
        StartServe(0f, launchDelay);
        EventTracker.LogEventWithValue(AnalyticsEventId.PuckGameStarted);
        EventTracker.StartTimedEventById(AnalyticsEventId.PuckGameTime);
        timedEventOpen = true;
    }

    // Cancels a serve or a game-over sequence under way.
    public void ResetGame()
    {
        StopAllCoroutines();
        LockInput();
        ResetPuck();
        SetPlayerLives(kFullLives);
        SetOpponentLives(kFullLives);
        strikeLocked = false;
        if (timedEventOpen)
            EventTracker.EndTimedEventById(AnalyticsEventId.PuckGameTime);
        timedEventOpen = false;
    }

    public void ResetPuck()
    {
        SetHidden(false);
        transform.position = homePosition;
        velocity = Vector3.zero;
    }

    public void SetHidden(bool hidden)
    {
        Renderer shown = GetComponent<Renderer>();
        if (shown != null)
            shown.enabled = !hidden;
    }

    public void SetPlayerLives(int lives)
    {
        playerLives = lives;
        if (playerLivesText != null)
            playerLivesText.SetText(LivesText(lives));
    }

    public void SetOpponentLives(int lives)
    {
        opponentLives = lives;
        if (opponentLivesText != null)
            opponentLivesText.SetText(LivesText(lives));
    }

    // The table game's lives texts.
    public static string LivesText(int lives)
    {
        return AirHockeyTable.LivesText(lives);
    }

    public void AfterGoal()
    {
        inPlay = false;
        if (playerLives > 0 && opponentLives > 0)
            StartServe(goalServeDelay, launchDelay);
        else
            StartCoroutine(GameOverRoutine());
    }

    public void EndStrikeCooldown()
    {
        strikeLocked = false;
    }
}
