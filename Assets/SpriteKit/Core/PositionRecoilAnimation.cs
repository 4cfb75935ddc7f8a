// Kicks a game object's local position and lets it settle back.
using CorvaEngine;

public class PositionRecoilAnimation : RecoilShake
{
    public PositionRecoilAnimation() { type = ANIM_TYPE.POSITION_RECOIL; }

    public static PositionRecoilAnimation Do(GameObject subject, Vector3 magnitude, float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        return DoShake<PositionRecoilAnimation>(ANIM_TYPE.POSITION_RECOIL, subject, magnitude, duration, delay, started, completed);
    }

    protected override Vector3 ReadRest() { return subjectTransform.localPosition; }
    protected override void WriteRest(Vector3 value) { subjectTransform.localPosition = value; }
    protected override string ChangeMessage { get { return kPositionMessage; } }
}
