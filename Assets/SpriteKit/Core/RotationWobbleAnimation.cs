// Wobbles a game object's local rotation (Euler angles, degrees): a sine per axis that fades out.
using CorvaEngine;

public class RotationWobbleAnimation : ShakeAnimation
{
    public Vector3 oscillations;
    public Vector3 current;
    public float phase;
    public float fade;

    public RotationWobbleAnimation()
    {
        type = ANIM_TYPE.ROTATION_WOBBLE;
        pingPong = false;
    }

    public static RotationWobbleAnimation Do(GameObject subject, Vector3 magnitude, Vector3 oscillations, float duration, float delay,
                        AnimationCallback started, AnimationCallback completed)
    {
        RotationWobbleAnimation a = (RotationWobbleAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.ROTATION_WOBBLE);
        a.Start(subject, magnitude, oscillations, duration, delay, started, completed);
        return a;
    }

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

    protected override Vector3 ReadRest() { return subjectTransform.localEulerAngles; }
    protected override void WriteRest(Vector3 value) { subjectTransform.localEulerAngles = value; }
    protected override void WriteShaken(Vector3 value) { subjectTransform.localRotation = Quaternion.Euler(value); }
    protected override string ChangeMessage { get { return kRotationMessage; } }
}
