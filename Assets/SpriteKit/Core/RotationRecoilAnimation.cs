// Kicks a game object's local rotation (Euler angles, degrees) and lets it settle back.
using CorvaEngine;

public class RotationRecoilAnimation : RecoilShake
{
    public RotationRecoilAnimation() { type = ANIM_TYPE.ROTATION_RECOIL; }

    public static RotationRecoilAnimation Do(GameObject subject, Vector3 magnitude, float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        return DoShake<RotationRecoilAnimation>(ANIM_TYPE.ROTATION_RECOIL, subject, magnitude, duration, delay, started, completed);
    }

    protected override Vector3 ReadRest() { return subjectTransform.localEulerAngles; }
    protected override void WriteRest(Vector3 value) { subjectTransform.localEulerAngles = value; }
    protected override void WriteShaken(Vector3 value) { subjectTransform.localRotation = Quaternion.Euler(value); }
    protected override string ChangeMessage { get { return kRotationMessage; } }
}
