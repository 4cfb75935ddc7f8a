// The rolling-ball ticket game of the arcade room: what its routines need of it, the launch after a
// delay, the power that ramps up in steps, the result light that blinks at the end of a round and
// the prop it spawns when a round starts. How a launch throws the ball is the game's own.
using CorvaEngine;

public partial class TicketRollGame : MiniGameBase
{
    public const int kPropState = 9;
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

    // The launch itself; the routine calls it once the launch delay has passed.
    public virtual void Launch()
    {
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

    public void SetResultLightShown(bool shown)
    {
        if (resultLight != null)
            resultLight.SetActive(shown);
    }
}
