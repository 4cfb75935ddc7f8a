// The puck's routines: the serve (the guard off while the puck is put back), the game over with its
// score, and the flash of a lives text.
using System.Collections;
using CorvaEngine;

public partial class AirHockeyPuck
{
    public const float kFlashStep = 0.1f;
    public const int kFlashCount = 5;
    public const int kWinScore = 500;
    public const int kLoseScore = 100;

    public void StartServe(float delay, float wait)
    {
        StartCoroutine(ServeRoutine(delay, wait));
    }

    public IEnumerator ServeRoutine(float delay, float wait)
    {
        yield return StartCoroutine(PrepareServe(delay));
        yield return new WaitForSeconds(wait);
        inPlay = isActive;
        if (tunnelGuard != null)
            tunnelGuard.layerMask = guardMask;
        if (inPlay)
        {
            Vector2 push = Random.insideUnitCircle;
            velocity = new Vector3(push.x, 0f, push.y);
        }
    }

    public IEnumerator PrepareServe(float delay)
    {
        inPlay = false;
        if (tunnelGuard != null)
            tunnelGuard.layerMask = 0;
        yield return new WaitForSeconds(delay);
        ResetPuck();
        SceneSound.PlayAtCamera(serveClip);
    }

    // Ends with the replay button, as the table game does, so that a new game needs no reselection.
    public IEnumerator GameOverRoutine()
    {
        timedEventOpen = false;
        EventTracker.EndTimedEventById(AnalyticsEventId.PuckGameTime);
        LockInput();
        if (opponentLives == 0)
        {
            SceneSound.PlayAtCamera(winClip);
            if (ScoreRecordKeeper.Instance != null)
                ScoreRecordKeeper.Instance.RecordScore(kWinScore, leaderboardKey);
        }
        else if (playerLives == 0)
        {
            SceneSound.PlayAtCamera(loseClip);
            if (ScoreRecordKeeper.Instance != null)
                ScoreRecordKeeper.Instance.RecordScore(kLoseScore, leaderboardKey);
        }
        EndGame();
        StartCoroutine(FlashTextRoutine(playerLivesText));
        yield return StartCoroutine(FlashTextRoutine(opponentLivesText));
        yield return new WaitForSeconds(gameOverPause);
    }

    public IEnumerator FlashTextRoutine(SpriteText text)
    {
        for (int i = 0; i < kFlashCount; ++i)
        {
            if (text != null)
                text.Hide(true);
            yield return new WaitForSeconds(kFlashStep);
            if (text != null)
                text.Hide(false);
            yield return new WaitForSeconds(kFlashStep);
        }
    }
}
