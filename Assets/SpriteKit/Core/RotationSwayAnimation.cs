// Sways a game object's local rotation (Euler angles, degrees) along one steady sine; negative settings are kept and invert the sway.
using CorvaEngine;

public class RotationSwayAnimation : ShakeAnimation
{
    public float oscillations;
    public Vector3 current;
    public float wave;

    public RotationSwayAnimation()
    {
        type = ANIM_TYPE.ROTATION_SWAY;
        pingPong = false;
    }

    public static RotationSwayAnimation Do(GameObject subject, Vector3 magnitude, float oscillations, float duration, float delay,
                        AnimationCallback started, AnimationCallback completed)
    {
        RotationSwayAnimation a = (RotationSwayAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.ROTATION_SWAY);
        a.Start(subject, magnitude, oscillations, duration, delay, started, completed);
        return a;
    }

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

    protected override void DrawRandomSettings() { }

    protected override void ReadOscillations(AnimationParams parms) { oscillations = parms.amount; }

    protected override Vector3 Shake(float t)
    {
        wave = Mathf.Sin(t * 6.2831855f * oscillations);
        current.x = rest.x + wave * magnitude.x;
        current.y = rest.y + wave * magnitude.y;
        current.z = rest.z + wave * magnitude.z;
        return current;
    }

    protected override Vector3 ReadRest() { return subjectTransform.localEulerAngles; }
    protected override void WriteRest(Vector3 value) { subjectTransform.localEulerAngles = value; }
    protected override void WriteShaken(Vector3 value) { subjectTransform.localRotation = Quaternion.Euler(value); }
    protected override string ChangeMessage { get { return kRotationMessage; } }
}
