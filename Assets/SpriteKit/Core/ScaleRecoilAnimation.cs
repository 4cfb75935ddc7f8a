// Kicks a game object's local scale and lets it settle back.
using CorvaEngine;

public class ScaleRecoilAnimation : RecoilShake
{
    public ScaleRecoilAnimation() { type = ANIM_TYPE.SCALE_RECOIL; }

    public static ScaleRecoilAnimation Do(GameObject subject, Vector3 magnitude, float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        return DoShake<ScaleRecoilAnimation>(ANIM_TYPE.SCALE_RECOIL, subject, magnitude, duration, delay, started, completed);
    }

    protected override Vector3 ReadRest() { return subjectTransform.localScale; }
    protected override void WriteRest(Vector3 value) { subjectTransform.localScale = value; }
    protected override string ChangeMessage { get { return kScaleMessage; } }
}
