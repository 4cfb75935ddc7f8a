// Sways a game object's local position along one steady sine, without fading.
using CorvaEngine;

public class PositionSwayAnimation : ShakeAnimation
{
    public float oscillations;
    public Vector3 current;
    public float wave;

    public PositionSwayAnimation()
    {
        type = ANIM_TYPE.POSITION_SWAY;
        pingPong = false;
    }

    public static PositionSwayAnimation Do(GameObject subject, Vector3 magnitude, float oscillations, float duration, float delay,
                        AnimationCallback started, AnimationCallback completed)
    {
        PositionSwayAnimation a = (PositionSwayAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.POSITION_SWAY);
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

    protected override void DrawRandomSettings()
    {
        base.DrawRandomSettings();
        oscillations = RandomiseNegative(oscillations);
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

    protected override Vector3 ReadRest() { return subjectTransform.localPosition; }
    protected override void WriteRest(Vector3 value) { subjectTransform.localPosition = value; }
    protected override string ChangeMessage { get { return kPositionMessage; } }
}
