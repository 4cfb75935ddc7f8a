// The alley roll of the arcade scene: nine balls a game, each rolled by an upward swipe on the lane;
// a ramp at the lane's end throws the ball up and it drops into a scoring hole. The game is over when
// the last ball has finished; the score goes to the score records.
using System.Collections;
using CorvaEngine;

public partial class AlleyRollGame : MiniGameBase
{
    public const int kBallsPerGame = 9;
    public const float kFullSwipeRise = 0.15f;
    public const float kSideSwipeUnit = 0.12f;
    public const float kBlinkStep = 0.25f;
    public const int kBlinkCount = 6;

    public GameObject ballPrefab;
    public GameObject trayPrefab;
    public AudioClip startClip;
    public AudioClip throwClip;
    public AudioClip throwVoiceA;
    public AudioClip throwVoiceB;
    public AudioClip gameOverClip;
    public GameObject hintPrefab;
    public GameObject hint;
    public SpriteText scoreText;
    public SpriteText ballsText;
    public GameObject tray;
    public Vector3 throwSpin;
    public float laneHalfWidth = 0.25f;
    public float minThrowForce = 0f;
    public float maxThrowForce = 1000f;
    public float sideForceScale = 100f;
    public float hintDelay = 3.0f;
    public bool menuHidden;
    public Vector3 laneOrigin;
    public float aimX;
    public int ballsLeft;
    public int score;
    public Vector3 throwDirection = new Vector3(0f, 0.0949476f, 0.9954823f);
    public int ballsInPlay;
    public Vector3 pressRayOrigin;

    void Start()
    {
        Transform start = transform.FindChild(ArcadeSceneNames.AlleyLaneStart);
        if (start != null)
            laneOrigin = start.position;
    }

    // The lane's start, the ball and a scoring hole: without them no roll can score.
    protected override string MissingPart()
    {
        return FirstOf(NeedChild(ArcadeSceneNames.AlleyLaneStart), NeedField(ballPrefab, "ballPrefab"),
                       NeedChild(ArcadeSceneNames.AlleyHoleTrigger));
    }

    public override void Activate()
    {
        base.Activate();
        if (UIManager.Exists)
            UIManager.Instance.AddPointerListener(OnPointer);
        ResetGame();
    }

    public override void Deactivate()
    {
        base.Deactivate();
        if (UIManager.Exists)
            UIManager.Instance.RemovePointerListener(OnPointer);
        ResetGame();
    }

    public override void StartGame()
    {
        base.StartGame();
        NewGame();
    }

    public override void EndGame()
    {
        base.EndGame();
    }

    public override void UpdateHudButtons(bool hideAll)
    {
        base.UpdateHudButtons(hideAll);
        menuHidden = hideAll;
        if (tray != null)
            tray.SetActive(!hideAll);
        if (hint != null)
            hint.SetActive(!hideAll);
    }

    public void SetBallsLeft(int value)
    {
        ballsLeft = value;
        if (ballsText != null)
            ballsText.SetText(value.ToString());
    }

    public void SetScore(int value)
    {
        score = value;
        if (scoreText != null)
            scoreText.SetText(string.Format(BasketballGame.kTimeFormat, value));
    }

    public void BallFinished()
    {
        ballsInPlay -= 1;
        if (ballsInPlay == 0 && ballsLeft == 0)
            GameOver();
    }

    public void DestroyTray()
    {
        if (tray != null)
            Destroy(tray);
    }

    public void ResetGame()
    {
        if (timedEventOpen)
            EventTracker.EndTimedEventById(AnalyticsEventId.RollGameTime);
        timedEventOpen = false;
        StopAllCoroutines();
        if (hint != null)
            Destroy(hint);
        hint = null;
        foreach (Component ball in gameObject.GetComponentsInChildren(typeof(AlleyBall), true))
        {
            if (ball != null)
                ((AlleyBall)ball).RemoveBall();
        }
        DestroyTray();
        StopAllCoroutines();
        if (scoreText != null)
            scoreText.Hide(false);
        LockInput();
        SetBallsLeft(0);
        SetScore(0);
    }

    public void NewGame()
    {
        ResetGame();
        SetBallsLeft(kBallsPerGame);
        UnlockInput();
        StartCoroutine(HintRoutine());
        if (trayPrefab != null)
        {
            tray = (GameObject)Object.Instantiate(trayPrefab);
            tray.transform.parent = transform;
        }
        EventTracker.LogEventWithValue(AnalyticsEventId.RollGameStarted);
        EventTracker.StartTimedEventById(AnalyticsEventId.RollGameTime);
        timedEventOpen = true;
        SceneSound.PlayAtCamera(startClip);
    }

    public IEnumerator HintRoutine()
    {
        yield return new WaitForSeconds(hintDelay);
        if (ballsLeft == kBallsPerGame && hintPrefab != null)
        {
            hint = (GameObject)Object.Instantiate(hintPrefab);
            hint.SetActive(!menuHidden);
        }
    }

    public void GameOver()
    {
        EndGame();
        LockInput();
        SceneSound.PlayAtCamera(gameOverClip);
        if (ScoreRecordKeeper.Instance != null)
            ScoreRecordKeeper.Instance.RecordScore(score, leaderboardKey);
        StartCoroutine(ScoreBlinkRoutine());
        EventTracker.EndTimedEventById(AnalyticsEventId.RollGameTime);
        timedEventOpen = false;
    }

    public IEnumerator ScoreBlinkRoutine()
    {
        for (int i = 0; i < kBlinkCount; ++i)
        {
            if (scoreText != null)
                scoreText.Hide(true);
            yield return new WaitForSeconds(kBlinkStep);
            if (scoreText != null)
                scoreText.Hide(false);
            yield return new WaitForSeconds(kBlinkStep);
        }
    }
}
