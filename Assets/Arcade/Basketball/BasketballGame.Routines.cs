// The hoop game's clock (the bonus points below 15 seconds, the time-up sounds, the score record and
// the blinks) and the ambient sounds every 8 seconds while the clock runs.
using System.Collections;
using CorvaEngine;

public partial class BasketballGame
{
    public const float kBlinkStep = 0.25f;
    public const int kBlinkCount = 10;
    public const float kAmbientInterval = 8.0f;
    // One wait for every frame of the clock: a frame of play allocates nothing.
    static readonly WaitForEndOfFrame s_EndOfFrame = new WaitForEndOfFrame();

    public IEnumerator ClockRoutine()
    {
        while (timeLeft > 0f)
        {
            yield return s_EndOfFrame;
            SetTimeLeft(timeLeft - Time.deltaTime);
            if (pointsPerBasket == kBasketPoints && timeLeft < kBonusTime)
            {
                SceneSound.PlayAtCamera(bonusClip);
                SetPointsPerBasket(kBonusPoints);
            }
        }
        EndGame();
        SetTimeLeft(0f);
        StopCoroutine(kAmbienceRoutine);
        SceneSound.PlayAtCamera(timeUpClipA);
        SceneSound.PlayAtCamera(timeUpClipB);
        if (ScoreRecordKeeper.Instance != null)
            ScoreRecordKeeper.Instance.RecordScore(score, leaderboardKey);
        for (int i = 0; i < kBlinkCount; ++i)
        {
            if (scoreText != null)
                scoreText.Hide(true);
            yield return new WaitForSeconds(kBlinkStep);
            if (scoreText != null)
                scoreText.Hide(false);
            yield return new WaitForSeconds(kBlinkStep);
        }
        ResetGame();
    }

    public IEnumerator AmbienceRoutine()
    {
        while (timeLeft > 0f)
        {
            yield return new WaitForSeconds(kAmbientInterval);
            Play(RandomAmbientClip());
        }
    }
}
