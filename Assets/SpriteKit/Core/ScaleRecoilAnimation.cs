// Kicks a game object's local scale and lets it settle back.
using CorvaEngine;

public class ScaleRecoilAnimation : RecoilShake
{
    public ScaleRecoilAnimation() { type = ANIM_TYPE.SCALE_RECOIL; }

    public static ScaleRecoilAnimation Do(GameObject subject, Vector3 magnitude, float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        ScaleRecoilAnimation a = (ScaleRecoilAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.SCALE_RECOIL);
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

    protected override Vector3 ReadRest() { return subjectTransform.localScale; }
    protected override void WriteRest(Vector3 value) { subjectTransform.localScale = value; }
    protected override string ChangeMessage { get { return kScaleMessage; } }
}
