// The wobble kinds' shared motion: a sine per axis, with its own number of oscillations, that fades
// out over the duration; the kinds differ in what they read and write.
using CorvaEngine;

public abstract class WobbleAnimation : ShakeAnimation
{
    public Vector3 oscillations;
    public Vector3 current;
    public float phase;
    public float fade;

    public void Start(GameObject subject, Vector3 magnitude, Vector3 oscillations, float duration, float delay,
                      AnimationCallback started, AnimationCallback completed)
    {
        this.oscillations = oscillations;
        StartReadingRest(subject, magnitude, duration, delay, started, completed);
    }

    public void Start(GameObject subject, Vector3 rest, Vector3 magnitude, Vector3 oscillations, float duration, float delay,
                      AnimationCallback started, AnimationCallback completed)
    {
        this.oscillations = oscillations;
        StartShake(subject, rest, magnitude, duration, delay, started, completed);
    }

    protected override void DrawRandomSettings()
    {
        base.DrawRandomSettings();
        oscillations = RandomiseNegatives(oscillations);
    }

    protected override void ReadOscillations(AnimationParams parms) { oscillations = parms.vector2; }

    protected override Vector3 Shake(float t)
    {
        fade = 1f - t;
        phase = t * 6.2831855f;
        current.x = rest.x + Mathf.Sin(phase * oscillations.x) * magnitude.x * fade;
        current.y = rest.y + Mathf.Sin(phase * oscillations.y) * magnitude.y * fade;
        current.z = rest.z + Mathf.Sin(phase * oscillations.z) * magnitude.z * fade;
        return current;
    }
}
