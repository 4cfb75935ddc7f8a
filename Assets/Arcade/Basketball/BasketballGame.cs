// The hoop game of the arcade scene: a 60-second game of throws, each basket 2 points and 3 in the
// last 15 seconds; the player drags a ball in the plane facing the hoop and lets go to throw it, and
// a new ball follows each throw while time is left. The final score goes to the score records.
using CorvaEngine;

public partial class BasketballGame : MiniGameBase
{
    public const float kGameTime = 60.0f;
    public const float kBonusTime = 15.0f;
    public const int kBasketPoints = 2;
    public const int kBonusPoints = 3;
    public const string kTimeFormat = "{0}";
    public const string kScoreFormat = "{0}";
    const string kClockRoutine = "ClockRoutine";
    const string kAmbienceRoutine = "AmbienceRoutine";

    public GameObject ballPrefab;
    public AudioClip[] rimClips;
    public AudioClip[] ambientClips;
    public AudioClip[] scoreClips;
    public AudioClip bounceClip;
    public AudioClip grabClip;
    public AudioClip timeUpClipA;
    public AudioClip timeUpClipB;
    public AudioClip bonusClip;
    public SpriteText scoreText;
    public SpriteText pointsText;
    public SpriteText timeText;
    public Vector3 throwSpin;
    public float spawnJitter = 0.3f;
    public Vector3 spawnPoint;
    public bool clockRunning;
    public int pointsPerBasket = kBasketPoints;
    public int score;
    public float timeLeft = kGameTime;

    // Taken before anything can spawn a ball.
    void Awake()
    {
        Transform spawn = transform.FindChild(ArcadeSceneNames.BallSpawnPoint);
        if (spawn != null)
            spawnPoint = spawn.position;
    }

    void Start()
    {
        DestroyBalls();
    }

    // The spawn point, the ball and the basket's scoring trigger: without them no throw can score.
    protected override string MissingPart()
    {
        return FirstOf(NeedChild(ArcadeSceneNames.BallSpawnPoint), NeedField(ballPrefab, "ballPrefab"),
                       NeedChild(ArcadeSceneNames.BasketScoreTrigger));
    }

    public override void Activate()
    {
        base.Activate();
        DestroyBalls();
        ResetGame();
    }

    public override void Deactivate()
    {
        base.Deactivate();
        DestroyBalls();
        ResetGame();
    }

    public override void StartGame()
    {
        base.StartGame();
        ResetGame();
        SpawnBall();
        BeginPlay();
    }

    public override void EndGame()
    {
        base.EndGame();
    }

    public void ResetGame()
    {
        if (timedEventOpen)
            EventTracker.EndTimedEventById(AnalyticsEventId.HoopGameTime);
        timedEventOpen = false;
        DestroyBalls();
        SetTimeLeft(kGameTime);
        SetPointsPerBasket(kBasketPoints);
        SetScore(0);
        StopCoroutine(kClockRoutine);
        StopCoroutine(kAmbienceRoutine);
        clockRunning = false;
        if (scoreText != null)
            scoreText.Hide(false);
    }

    public void BeginPlay()
    {
        EventTracker.LogEventWithValue(AnalyticsEventId.HoopGameStarted);
        EventTracker.StartTimedEventById(AnalyticsEventId.HoopGameTime);
        timedEventOpen = true;
        clockRunning = true;
        StartCoroutine(kClockRoutine);
        StartCoroutine(kAmbienceRoutine);
    }

    // Inactive balls too: a template kept under the game is one of them only if it is a clone's.
    public void DestroyBalls()
    {
        foreach (Component ball in gameObject.GetComponentsInChildren(typeof(Basketball), true))
        {
            if (ball != null)
                Destroy(ball.gameObject);
        }
    }

    public void SetTimeLeft(float value)
    {
        timeLeft = value;
        if (timeText != null)
            timeText.SetText(string.Format(kTimeFormat, Mathf.RoundToInt(value * 10f)));
    }

    public void SetPointsPerBasket(int value)
    {
        pointsPerBasket = value;
        if (pointsText != null)
            pointsText.SetText(value.ToString());
    }

    public void SetScore(int value)
    {
        score = value;
        if (scoreText != null)
            scoreText.SetText(string.Format(kScoreFormat, value));
    }

    // Null for an empty or missing list: nothing to play.
    public static AudioClip RandomClip(AudioClip[] clips)
    {
        if (clips == null || clips.Length == 0)
            return null;
        return clips[Random.Range(0, clips.Length)];
    }

    public AudioClip RandomScoreClip() { return RandomClip(scoreClips); }
    public AudioClip RandomRimClip() { return RandomClip(rimClips); }
    public AudioClip RandomAmbientClip() { return RandomClip(ambientClips); }

    static void Play(AudioClip clip)
    {
        if (clip != null)
            SceneSound.PlayAtCamera(clip);
    }
}
