// Moves a game object's local position.
using CorvaEngine;

public class LocalPositionAnimation : EasedVectorAnimation
{
    public LocalPositionAnimation() { type = ANIM_TYPE.LOCAL_POSITION; }

    public static LocalPositionAnimation Do(GameObject subject, ANIM_MODE mode, Vector3 begin, Vector3 destination, EasingFunction interpolator,
                                            float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        LocalPositionAnimation a = (LocalPositionAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.LOCAL_POSITION);
        a.Start(subject, mode, begin, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public static LocalPositionAnimation Do(GameObject subject, ANIM_MODE mode, Vector3 destination, EasingFunction interpolator,
                                            float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        LocalPositionAnimation a = (LocalPositionAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.LOCAL_POSITION);
        a.Start(subject, mode, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    protected override Vector3 ReadValue() { return subjectTransform.localPosition; }
    protected override void WriteValue(Vector3 value) { subjectTransform.localPosition = value; }
    protected override string ChangeMessage { get { return kPositionMessage; } }
}
