// The pool table of the arcade scene: a single-player game on a table whose balls move by the game's
// own simple physics (PoolGame.BallPhysics.cs); the shot ends when the last ball stops, and the game
// when every object ball is down or the eight ball is.
using System.Collections.Generic;
using CorvaEngine;

public partial class PoolGame : MiniGameBase
{
    public const int kCueNumber = 0;
    public const int kEightNumber = 8;

    public GameObject rackPrefab;
    public AudioClip ballClickClip;
    public AudioClip pocketClip;
    public AudioClip cushionClip;
    public AudioClip rackClip;
    public AudioClip gameEndClip;
    public AudioClip foulEndClip;
    public Collider cuePick;
    public GameObject cushionPlusZ;
    public GameObject cushionMinusZ;
    public GameObject cushionMinusX;
    public GameObject cushionPlusX;
    public Transform tableCenter;
    public Transform cameraPivot;
    public List<PoolBall> balls = new List<PoolBall>();
    public BallRack rack;
    public PoolBall cueBall;
    public PoolBall firstHitBall;
    public Transform cameraTransform;
    public float minCameraDistance = 0.5f;
    public float maxCameraDistance = 3.0f;
    public float minCameraHeight = 0.0f;
    public float maxCameraHeight = 2.0f;
    public float minCameraPitch = 30.0f;
    public float maxCameraPitch = 60.0f;
    public float cameraSettleTime = 0.5f;
    public float rackLitAlpha = 0.85f;
    public float rackDimAlpha = 0.05f;
    public float pocketDropTime = 0.2f;
    public AimIndicator aimIndicator;
    public float orbitSpeed = 100.0f;
    public float zoomSpeed = 3.0f;
    public float minShotPower = 1.0f;
    public float maxShotPower = 600.0f;
    public float shotPowerPerUnit = 400.0f;
    public bool aiming;
    public bool gameInProgress;
    public int movingBalls;

    void Start()
    {
        balls.Clear();
        foreach (Component found in gameObject.GetComponentsInChildren(typeof(PoolBall), true))
        {
            PoolBall ball = (PoolBall)found;
            balls.Add(ball);
            RegisterBall(ball);
        }
        if (cueBall != null)
            cameraPivot = cueBall.transform;
        if (aimIndicator != null)
            aimIndicator.Hide(true);
    }

    // A cue ball (number 0) and a pocket below the table, and the cue ball's pick volume.
    protected override string MissingPart()
    {
        bool cue = false;
        foreach (Component found in gameObject.GetComponentsInChildren(typeof(PoolBall), true))
            cue |= ((PoolBall)found).number == kCueNumber;
        return FirstOf(cue ? null : "cue ball (a PoolBall numbered 0)", NeedChild(ArcadeSceneNames.PoolPocket),
                       NeedField(cuePick, "cuePick"));
    }

    public void RegisterBall(PoolBall ball)
    {
        if (ball.number == kCueNumber)
            cueBall = ball;
        ball.onCollision = OnBallCollision;
        ball.onTrigger = OnBallTrigger;
    }

    public override void EndGame()
    {
        base.EndGame();
    }

    public void EndShot()
    {
        StopCoroutine(kFollowRoutine);
        SettleCamera();
        EvaluateShot();
    }

    public bool IsBallPocketed(int number)
    {
        foreach (PoolBall ball in balls)
        {
            if (ball != null && ball.number == number)
                return ball.pocketed;
        }
        Debug.LogError("PoolGame on " + gameObject.name + ": no ball numbered " + number + ".");
        return false;
    }

    public bool AllObjectBallsPocketed()
    {
        foreach (PoolBall ball in balls)
        {
            if (ball != null && ball.number != kCueNumber && !ball.IsHidden())
                return false;
        }
        return true;
    }

    // After every shot: the end rules, or the cue ball back on its spot.
    public void EvaluateShot()
    {
        if (!gameInProgress)
            return;
        bool cuePocketed = IsBallPocketed(kCueNumber);
        if (AllObjectBallsPocketed())
        {
            if (cuePocketed)
                FoulEnd();
            else
                NormalEnd();
        }
        else if (IsBallPocketed(kEightNumber))
        {
            if (cuePocketed || (firstHitBall != null && firstHitBall.number == kEightNumber))
                FoulEnd();
            else
                NormalEnd();
        }
        else if (cuePocketed && cueBall != null)
        {
            cueBall.Hide(false);
            cueBall.ResetBall();
            cameraPivot = cueBall.transform;
            SettleCamera();
        }
    }

    public void FoulEnd()
    {
        SceneSound.PlayAtCamera(foulEndClip);
        GameOver();
    }

    public void NormalEnd()
    {
        SceneSound.PlayAtCamera(gameEndClip);
        GameOver();
    }

    public void GameOver()
    {
        EndGame();
        EventTracker.EndTimedEventById(AnalyticsEventId.PoolGameTime);
        gameInProgress = false;
        if (rack != null)
            rack.FadeAll(rackDimAlpha);
        StopCoroutine(kSettleRoutine);
        cameraPivot = tableCenter;
        SettleCamera();
        int score = 0;
        // A ball is down from its pocketing on: the last shot can end before the ball's drop into the
        // pocket has hidden it.
        foreach (PoolBall ball in balls)
        {
            if (ball != null && (ball.pocketed || !ball.gameObject.activeSelf))
                score += ball.number;
        }
        if (score != 0 && ScoreRecordKeeper.Instance != null)
            ScoreRecordKeeper.Instance.RecordScore(GameUtils.UseFixedScore ? GameUtils.FixedMiniGameScore : score, leaderboardKey);
    }
}
