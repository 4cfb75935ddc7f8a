// Sways a game object's local rotation (Euler angles, degrees) along one steady sine; negative settings are kept and invert the sway.
using CorvaEngine;

public class RotationSwayAnimation : SwayShake
{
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

    protected override void DrawRandomSettings() { }

    protected override Vector3 ReadRest() { return subjectTransform.localEulerAngles; }
    protected override void WriteRest(Vector3 value) { subjectTransform.localEulerAngles = value; }
    protected override void WriteShaken(Vector3 value) { subjectTransform.localRotation = Quaternion.Euler(value); }
    protected override string ChangeMessage { get { return kRotationMessage; } }
}
