// The sway kinds' shared motion: one steady sine of a number of oscillations over the duration,
// without fading; the kinds differ in what they read and write and in how they take negative settings.
using CorvaEngine;

public abstract class SwayShake : ShakeAnimation
{
    public float oscillations;
    public Vector3 current;
    public float wave;

    public void Start(GameObject subject, Vector3 magnitude, float oscillations, float duration, float delay,
                      AnimationCallback started, AnimationCallback completed)
    {
        this.oscillations = oscillations;
        StartReadingRest(subject, magnitude, duration, delay, started, completed);
    }

    public void Start(GameObject subject, Vector3 rest, Vector3 magnitude, float oscillations, float duration, float delay,
                      AnimationCallback started, AnimationCallback completed)
    {
        this.oscillations = oscillations;
        StartShake(subject, rest, magnitude, duration, delay, started, completed);
    }

    protected override void ReadOscillations(AnimationParams parms) { oscillations = parms.amount; }

    protected override Vector3 Shake(float t)
    {
        wave = Mathf.Sin(t * 6.2831855f * oscillations);
        current.x = rest.x + wave * magnitude.x;
        current.y = rest.y + wave * magnitude.y;
        current.z = rest.z + wave * magnitude.z;
        return current;
    }
}
