// The rolling-ball ticket game's routines: the launch delay, the power ramp, the result light's six
// blinks and the prop spawned for state 9.
using System.Collections;
using CorvaEngine;

public partial class TicketRollGame
{
    public const int kResultBlinks = 6;
    public const float kResultBlinkStep = 0.25f;
    public const float kFullPower = 1.0f;

    public IEnumerator LaunchDelayRoutine()
    {
        yield return new WaitForSeconds(launchDelay);
        Launch();
    }

    // Until the power is past full: one step after each interval (a power that starts past full
    // takes none).
    public IEnumerator PowerRampRoutine()
    {
        while (power <= kFullPower)
        {
            yield return new WaitForSeconds(powerStepInterval);
            power += powerStep;
        }
    }

    public IEnumerator ResultBlinkRoutine()
    {
        for (int i = 0; i < kResultBlinks; ++i)
        {
            SetResultLightShown(true);
            yield return new WaitForSeconds(kResultBlinkStep);
            SetResultLightShown(false);
            yield return new WaitForSeconds(kResultBlinkStep);
        }
    }

    // The prop only in state 9, and only from a game-object template; shown with its children unless
    // the hide flag is set.
    public IEnumerator PropSpawnRoutine()
    {
        yield return new WaitForSeconds(spawnDelay);
        if (state != kPropState)
            yield break;
        GameObject made = propPrefab == null ? null : Object.Instantiate(propPrefab) as GameObject;
        if (made == null)
        {
            Debug.LogWarning("Ticket roll: the prop template is no game object, nothing spawned");
            yield break;
        }
        propInstance = made;
        made.SetActiveRecursively(!propHidden);
    }
}
