// Scales a game object; in mode BY the destination is a factor per axis.
using CorvaEngine;

public class LocalScaleAnimation : EasedVectorAnimation
{
    public LocalScaleAnimation() { type = ANIM_TYPE.LOCAL_SCALE; }

    public static LocalScaleAnimation Do(GameObject subject, ANIM_MODE mode, Vector3 begin, Vector3 destination, EasingFunction interpolator,
                                            float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        LocalScaleAnimation a = (LocalScaleAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.LOCAL_SCALE);
        a.Start(subject, mode, begin, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public static LocalScaleAnimation Do(GameObject subject, ANIM_MODE mode, Vector3 destination, EasingFunction interpolator,
                                            float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        LocalScaleAnimation a = (LocalScaleAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.LOCAL_SCALE);
        a.Start(subject, mode, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    protected override Vector3 ReadValue() { return subjectTransform.localScale; }
    protected override void WriteValue(Vector3 value) { subjectTransform.localScale = value; }
    protected override Vector3 ChangeFor(Vector3 begin, Vector3 destination)
    {
        return m_Mode == ANIM_MODE.BY ? Vector3.Scale(begin, destination) - begin : destination - begin;
    }

    protected override string ChangeMessage { get { return kScaleMessage; } }
}
