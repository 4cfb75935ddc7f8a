// The table air-hockey game of the arcade scene: the player drags a paddle on the half at larger x,
// a computer paddle guards the other, and the puck slides under the game's own stepping (no engine
// physics). While selected the game owns the main camera, which looks down on the table in
// orthographic projection, and the sprite UI's pointer events. Each side has seven lives.
using CorvaEngine;

public partial class AirHockeyTable : MiniGameBase
{
    public const float kHalfLength = 1.6f;
    public const float kHalfWidth = 0.75f;
    public const float kPaddleInset = 0.2f;
    public const int kFullLives = 7;

    public Transform tableRoot;
    public SpriteText playerLivesText;
    public SpriteText opponentLivesText;
    public TablePaddle playerPaddle;
    public TablePaddle opponentPaddle;
    public TablePuck puck;
    public AudioClip paddleHitClip;
    public AudioClip wallHitClip;
    public AudioClip goalClip;
    public AudioClip startClip;
    public AudioClip winClip;
    public AudioClip loseClip;
    public float maxPuckSpeed = 10f;
    public float serveDelay = 1f;
    public float aiReturnSpeed = 1f;
    public float aiAttackSpeed = 4.5f;

    // Computed at Engage from the table's centre: (x, z) corners of the two halves.
    public Vector2 playerHalfMax;
    public Vector2 playerHalfMin;
    public Vector2 opponentHalfMax;
    public Vector2 opponentHalfMin;
    public Vector3 tableCenter;
    [System.NonSerialized] public Plane tablePlane;
    public Vector3 touchPoint;
    public int playerLives;
    public int opponentLives;
    public bool playing;
    public bool engaged;
    public bool dragging;
    public float savedNearClip;
    public float savedFarClip;
    public Vector3 aiTarget;
    public bool aiReady;
    public float aiMoveSpeed;

    static readonly string[] kLivesTexts = { "0", "1", "2", "3", "4", "5", "6", "7" };

    // The frame step: strikes by either paddle, then the puck's step.
    void Update()
    {
        if (!engaged || !playing)
            return;
        if (playerPaddle != null && PaddleTouchesPuck(playerPaddle))
            StrikePuck(playerPaddle);
        if (opponentPaddle != null && PaddleTouchesPuck(opponentPaddle))
            StrikePuck(opponentPaddle);
        StepPuck();
    }

    protected override string MissingPart()
    {
        return FirstOf(NeedField(tableRoot, "tableRoot"), NeedField(playerPaddle, "playerPaddle"),
                       NeedField(opponentPaddle, "opponentPaddle"), NeedField(puck, "puck"));
    }

    public override void Activate()
    {
        base.Activate();
        Engage();
        OrientationManager.OrientationChanged += UpdateCameraSize;
        UpdateCameraSize(OrientationManager.currentOrientation);
    }

    public override void Deactivate()
    {
        base.Deactivate();
        OrientationManager.OrientationChanged -= UpdateCameraSize;
        Disengage();
    }

    // A new game from full lives in any state; an open timed event of a game in play ends first.
    public override void StartGame()
    {
        if (playing)
            EventTracker.EndTimedEventById(AnalyticsEventId.PuckGameTime);
        EventTracker.LogEventWithValue(AnalyticsEventId.PuckGameStarted);
        EventTracker.StartTimedEventById(AnalyticsEventId.PuckGameTime);
        base.StartGame();
        UnlockInput();
        StartPlay();
    }

    public override void EndGame()
    {
        base.EndGame();
    }

    public void Engage()
    {
        engaged = true;
        ResetTable();
        if (puck != null)
            puck.SetHidden(true);
        RegisterPointerListener();
        ApplyGameCamera();
        if (tableRoot != null)
            tableCenter = tableRoot.position;
        tablePlane = new Plane(Vector3.up, tableCenter);
        playerHalfMax = new Vector2(tableCenter.x + kHalfLength, tableCenter.z + kHalfWidth);
        playerHalfMin = new Vector2(tableCenter.x, tableCenter.z - kHalfWidth);
        opponentHalfMax = new Vector2(tableCenter.x, tableCenter.z + kHalfWidth);
        opponentHalfMin = new Vector2(tableCenter.x - kHalfLength, tableCenter.z - kHalfWidth);
    }

    public void Disengage()
    {
        engaged = false;
        ResetTable();
        RestoreCamera();
        UnregisterPointerListener();
    }

    // A serve or a goal under way ends too: left running, it would serve again into the new game
    // (or into no game) and put the puck back home in mid-play.
    public void ResetTable()
    {
        StopAi();
        StopCoroutine("ServeRoutine");
        StopCoroutine("GoalRoutine");
        SetPlayerLives(kFullLives);
        SetOpponentLives(kFullLives);
        if (playerPaddle != null)
            playerPaddle.ResetPaddle();
        if (opponentPaddle != null)
            opponentPaddle.ResetPaddle();
        if (puck != null)
        {
            puck.ResetPuck();
            puck.SetHidden(false);
        }
        dragging = false;
        playing = false;
    }

    public void StartPlay()
    {
        SceneSound.PlayAtCamera(startClip);
        ResetTable();
        RestartAi();
        StartCoroutine(FlashTextRoutine(playerLivesText));
        StartCoroutine(FlashTextRoutine(opponentLivesText));
        Serve();
    }

    // By name, so that a table reset can stop it.
    public void Serve()
    {
        StartCoroutine("ServeRoutine");
    }

    // Side 0 is the opponent's goal, side 1 the player's.
    public void Goal(int side)
    {
        playing = false;
        StartCoroutine("GoalRoutine", side);
    }

    public void GameOver()
    {
        EndGame();
        playing = false;
        EventTracker.EndTimedEventById(AnalyticsEventId.PuckGameTime);
        LockInput();
        StopAi();
        if (opponentLives == 0)
        {
            SceneSound.PlayAtCamera(winClip);
            if (ScoreRecordKeeper.Instance != null)
                ScoreRecordKeeper.Instance.RecordScore(200, leaderboardKey);
        }
        else if (playerLives == 0)
        {
            SceneSound.PlayAtCamera(loseClip);
            if (ScoreRecordKeeper.Instance != null)
                ScoreRecordKeeper.Instance.RecordScore(100, leaderboardKey);
        }
        StartCoroutine(FlashTextRoutine(playerLivesText));
        StartCoroutine(FlashTextRoutine(opponentLivesText));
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

    public static string LivesText(int lives)
    {
        return lives >= 0 && lives < kLivesTexts.Length ? kLivesTexts[lives] : kLivesTexts[0];
    }

    // ---- camera ----

    public void ApplyGameCamera()
    {
        Camera camera = Camera.main;
        if (camera == null)
            return;
        savedNearClip = camera.nearClipPlane;
        savedFarClip = camera.farClipPlane;
        camera.orthographic = true;
        camera.orthographicSize = 1.4f;
        camera.nearClipPlane = -2f;
        camera.farClipPlane = 5f;
    }

    public void RestoreCamera()
    {
        Camera camera = Camera.main;
        if (camera == null)
            return;
        camera.orthographic = false;
        camera.nearClipPlane = savedNearClip;
        camera.farClipPlane = savedFarClip;
    }

    // The orientation handed in is not used: the size follows the screen's class and whether the
    // screen is in landscape now.
    public void UpdateCameraSize(int orientation)
    {
        Camera camera = Camera.main;
        if (camera == null)
            return;
        camera.orthographicSize = CameraSizeFor(GameUtils.GetScreenAspectClass(), OrientationManager.IsLandscape());
    }

    public static float CameraSizeFor(int screenClass, bool landscape)
    {
        switch (screenClass)
        {
            case 0:
                return landscape ? 1.24f : 2.8f;
            case 2:
                return landscape ? 1.24f : 3.3f;
            default:
                return landscape ? 1.4f : 2.49f;
        }
    }

    // Editor lines only: the walls in red, the goal mouths in blue.
    void OnDrawGizmos()
    {
        Vector3 c = tableCenter;
        Color red = new Color(1f, 0f, 0f, 1f), blue = new Color(0f, 0f, 1f, 1f);
        Debug.DrawLine(c + new Vector3(-1.5f, 0f, 0.65f), c + new Vector3(1.5f, 0f, 0.65f), red);
        Debug.DrawLine(c + new Vector3(-1.5f, 0f, -0.65f), c + new Vector3(1.5f, 0f, -0.65f), red);
        Debug.DrawLine(c + new Vector3(-1.5f, 0f, -0.65f), c + new Vector3(-1.5f, 0f, 0.65f), red);
        Debug.DrawLine(c + new Vector3(1.5f, 0f, -0.65f), c + new Vector3(1.5f, 0f, 0.65f), red);
        Debug.DrawLine(c + new Vector3(-1.5f, 0f, -kGoalMouth), c + new Vector3(-1.5f, 0f, kGoalMouth), blue);
        Debug.DrawLine(c + new Vector3(1.5f, 0f, -kGoalMouth), c + new Vector3(1.5f, 0f, kGoalMouth), blue);
    }
}
