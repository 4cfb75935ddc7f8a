// The rolling-ball ticket game of the arcade room: three balls a round. Each ball is put on the
// launch point after the launch delay, and the power ramps up from nothing while it waits; a tap
// rolls it up the ramp at the power reached, and it flies into a scoring hole (its points) or
// falls short into the gutter (none). The round ends when the last ball has finished; its score
// goes to the score records.
using CorvaEngine;

public partial class TicketRollGame : MiniGameBase
{
    public const int kPropState = 9;
    public const int kBallsPerRound = 3;
    const string kPowerRampRoutine = "PowerRampRoutine";

    public float launchDelay = 1.0f;
    public float power;
    public float powerStep = 0.1f;
    public float powerStepInterval = 0.1f;
    public GameObject resultLight;
    public int state;
    public Object propPrefab;
    public GameObject propInstance;
    public bool propHidden;
    public float spawnDelay;
    public float endWait;
    public int score;
    public GameObject playField;
    public AudioClip endClip;
    public bool playing;

    public GameObject ballPrefab;
    public SpriteText scoreText;
    public SpriteText ballsText;
    // Stretched along its x by the power, from a sliver to full.
    public Transform powerBar;
    const float kBarSliver = 0.01f;
    // The speed of a roll at full power and its direction in the game's space (up the ramp).
    public float maxRollSpeed = 4.0f;
    public Vector3 rollDirection = new Vector3(0f, 0.5735764f, 0.819152f);
    // A ball that has found neither a hole nor the gutter by then finishes with nothing.
    public float ballLifetime = 3.0f;
    public int ballsLeft;
    public TicketRollBall readyBall;
    public Vector3 rollOrigin;

    void Start()
    {
        Transform start = transform.FindChild(ArcadeSceneNames.TicketRollStart);
        if (start != null)
            rollOrigin = start.position;
    }

    // The launch point, the ball and a scoring hole: without them no roll can score.
    protected override string MissingPart()
    {
        return FirstOf(NeedChild(ArcadeSceneNames.TicketRollStart), NeedField(ballPrefab, "ballPrefab"),
                       NeedChild(ArcadeSceneNames.TicketRollHole));
    }

    public override void Activate()
    {
        base.Activate();
        if (UIManager.Exists)
            UIManager.Instance.AddPointerListener(OnPointer);
        ResetRound();
    }

    public override void Deactivate()
    {
        base.Deactivate();
        if (UIManager.Exists)
            UIManager.Instance.RemovePointerListener(OnPointer);
        ResetRound();
    }

    public override void StartGame()
    {
        base.StartGame();
        ResetRound();
        playing = true;
        SetBallsLeft(kBallsPerRound);
        if (playField != null)
            playField.SetActive(true);
        EventTracker.LogEventWithValue(AnalyticsEventId.RollGameStarted);
        EventTracker.StartTimedEventById(AnalyticsEventId.RollGameTime);
        timedEventOpen = true;
        StartSequence();
        LaunchAfterDelay();
    }

    // The next ball on the launch point, the power from nothing, and a tap allowed.
    public virtual void Launch()
    {
        if (!playing || ballsLeft <= 0 || readyBall != null || ballPrefab == null)
            return;
        GameObject made = (GameObject)Object.Instantiate(ballPrefab, rollOrigin, Quaternion.identity);
        made.transform.parent = transform;
        readyBall = made.GetComponent<TicketRollBall>();
        if (readyBall == null)
            readyBall = made.AddComponent<TicketRollBall>();
        readyBall.game = this;
        power = 0f;
        StartPowerRamp();
        UnlockInput();
    }

    public void LaunchAfterDelay()
    {
        StartCoroutine(LaunchDelayRoutine());
    }

    public void StartPowerRamp()
    {
        StopCoroutine(kPowerRampRoutine);
        StartCoroutine(kPowerRampRoutine);
    }

    // The start sequence's share here: the prop comes after the spawn delay.
    public void StartSequence()
    {
        StartCoroutine(PropSpawnRoutine());
    }

    public void OnPointer(POINTER_INFO pointer)
    {
        if (pointer.hitCamera == Camera.main && pointer.pointerEvent == PointerEvent.Down)
            Roll();
    }

    // The power past full rolls as full; a ramp that has not begun rolls nowhere.
    public float RollSpeed(float reached)
    {
        return Mathf.Clamp01(reached) * maxRollSpeed;
    }

    // The waiting ball rolled at the power reached; no tap counts until the next ball waits.
    public TicketRollBall Roll()
    {
        if (inputLocked || readyBall == null)
            return null;
        StopCoroutine(kPowerRampRoutine);
        TicketRollBall ball = readyBall;
        readyBall = null;
        LockInput();
        Rigidbody body = ball.GetComponent<Rigidbody>();
        if (body != null)
        {
            body.isKinematic = false;
            body.velocity = transform.TransformDirection(Vector3.Normalize(rollDirection)) * RollSpeed(power);
        }
        SetBallsLeft(ballsLeft - 1);
        ball.StartLifetime(ballLifetime);
        return ball;
    }

    // A ball's points; then the next ball, or the end of the round after the last.
    public void BallFinished(int points)
    {
        if (!playing)
            return;
        SetScore(score + points);
        if (ballsLeft > 0)
        {
            LaunchAfterDelay();
            return;
        }
        LockInput();
        EndRound();
    }

    // The end of a round: the field hidden, the game finished, the end clip, the score recorded, the
    // round's timed event ended, play off and the result light blinking.
    public void EndRound()
    {
        if (playField != null)
            playField.SetActive(false);
        EndGame();
        SceneSound.PlayAtCamera(endClip);
        if (ScoreRecordKeeper.Instance != null)
            ScoreRecordKeeper.Instance.RecordScore(score, leaderboardKey);
        EventTracker.EndTimedEventById(AnalyticsEventId.RollGameTime);
        timedEventOpen = false;
        playing = false;
        StartCoroutine(ResultBlinkRoutine());
    }

    // Cancels a launch, a ramp or a blink under way and takes the balls off without scoring them.
    public void ResetRound()
    {
        StopAllCoroutines();
        if (timedEventOpen)
            EventTracker.EndTimedEventById(AnalyticsEventId.RollGameTime);
        timedEventOpen = false;
        foreach (Component ball in gameObject.GetComponentsInChildren(typeof(TicketRollBall), true))
        {
            if (ball != null)
                ((TicketRollBall)ball).Remove();
        }
        readyBall = null;
        playing = false;
        LockInput();
        power = 0f;
        SetScore(0);
        SetBallsLeft(0);
        SetResultLightShown(false);
    }

    void Update()
    {
        if (powerBar == null)
            return;
        Vector3 scale = powerBar.localScale;
        scale.x = Mathf.Max(kBarSliver, Mathf.Clamp01(power));
        powerBar.localScale = scale;
    }

    public void SetScore(int value)
    {
        score = value;
        if (scoreText != null)
            scoreText.SetText(value.ToString());
    }

    public void SetBallsLeft(int value)
    {
        ballsLeft = value;
        if (ballsText != null)
            ballsText.SetText(value.ToString());
    }

    public void SetResultLightShown(bool shown)
    {
        if (resultLight != null)
            resultLight.SetActive(shown);
    }
}
