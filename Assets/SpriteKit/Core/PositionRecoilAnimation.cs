// Kicks a game object's local position and lets it settle back.
using CorvaEngine;

public class PositionRecoilAnimation : RecoilShake
{
    public PositionRecoilAnimation() { type = ANIM_TYPE.POSITION_RECOIL; }

    public static PositionRecoilAnimation Do(GameObject subject, Vector3 magnitude, float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        PositionRecoilAnimation a = (PositionRecoilAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.POSITION_RECOIL);
        a.Start(subject, magnitude, duration, delay, started, completed);
        return a;
    }

    public void Start(GameObject subject, Vector3 magnitude, float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        StartReadingRest(subject, magnitude, duration, delay, started, completed);
    }

    public void Start(GameObject subject, Vector3 rest, Vector3 magnitude, float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        StartShake(subject, rest, magnitude, duration, delay, started, completed);
    }

    protected override Vector3 ReadRest() { return subjectTransform.localPosition; }
    protected override void WriteRest(Vector3 value) { subjectTransform.localPosition = value; }
    protected override string ChangeMessage { get { return kPositionMessage; } }
}
