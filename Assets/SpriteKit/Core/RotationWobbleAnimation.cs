// Wobbles a game object's local rotation (Euler angles, degrees): a sine per axis that fades out.
using CorvaEngine;

public class RotationWobbleAnimation : WobbleAnimation
{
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

    protected override Vector3 ReadRest() { return subjectTransform.localEulerAngles; }
    protected override void WriteRest(Vector3 value) { subjectTransform.localEulerAngles = value; }
    protected override void WriteShaken(Vector3 value) { subjectTransform.localRotation = Quaternion.Euler(value); }
    protected override string ChangeMessage { get { return kRotationMessage; } }
}
