// Turns a game object by easing its local Euler angles (degrees) one by one.
using CorvaEngine;

public class LocalEulerAnimation : EasedVectorAnimation
{
    public LocalEulerAnimation() { type = ANIM_TYPE.LOCAL_EULER; }

    public static LocalEulerAnimation Do(GameObject subject, ANIM_MODE mode, Vector3 begin, Vector3 destination, EasingFunction interpolator,
                                            float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        LocalEulerAnimation a = (LocalEulerAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.LOCAL_EULER);
        a.Start(subject, mode, begin, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public static LocalEulerAnimation Do(GameObject subject, ANIM_MODE mode, Vector3 destination, EasingFunction interpolator,
                                            float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        LocalEulerAnimation a = (LocalEulerAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.LOCAL_EULER);
        a.Start(subject, mode, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    protected override Vector3 ReadValue() { return subjectTransform.localEulerAngles; }
    protected override void WriteValue(Vector3 value) { subjectTransform.localEulerAngles = value; }
    protected override string ChangeMessage { get { return kRotationMessage; } }
}
