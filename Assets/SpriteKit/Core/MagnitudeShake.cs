// The shakes set by a magnitude alone (recoil and jitter): one pair of starts, with the rest read
// from the subject or given, and the pump's Do that takes a pooled shake of a kind and starts it.
using CorvaEngine;

public abstract class MagnitudeShake : ShakeAnimation
{
    protected static T DoShake<T>(ANIM_TYPE kind, GameObject subject, Vector3 magnitude, float duration, float delay,
                                  AnimationCallback started, AnimationCallback completed) where T : MagnitudeShake
    {
        T a = (T)QuibAnimationPump.Instance.GetAnimation(kind);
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
}
