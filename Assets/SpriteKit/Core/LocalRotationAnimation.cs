// Turns a game object by spherical interpolation from the start rotation to the end rotation.
// The quaternions' components are added and subtracted one by one, so repeated BY passes make an
// end off unit length; the transform's rotation setter normalises what it is given, so the
// transform always holds a rotation.
using CorvaEngine;

public class LocalRotationAnimation : QuibAnimation
{
    public GameObject subject;
    public Transform subjectTransform;
    public Quaternion current;
    public Quaternion change;
    public Quaternion start;
    public Quaternion end;

    public LocalRotationAnimation() { type = ANIM_TYPE.LOCAL_ROTATION; }

    public static LocalRotationAnimation Do(GameObject subject, ANIM_MODE mode, Vector3 begin, Vector3 destination, EasingFunction interpolator,
                                            float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        LocalRotationAnimation a = (LocalRotationAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.LOCAL_ROTATION);
        a.Start(subject, mode, begin, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public static LocalRotationAnimation Do(GameObject subject, ANIM_MODE mode, Vector3 destination, EasingFunction interpolator,
                                            float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        LocalRotationAnimation a = (LocalRotationAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.LOCAL_ROTATION);
        a.Start(subject, mode, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    static Quaternion Add(Quaternion a, Quaternion b) { return new Quaternion(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
    static Quaternion Sub(Quaternion a, Quaternion b) { return new Quaternion(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }

    void Write(Quaternion q)
    {
        subjectTransform.localRotation = q;
    }

    public void Start(GameObject gameObject, ANIM_MODE animMode, Vector3 begin, Vector3 destination, EasingFunction easing,
                      float signedDur, float startDelay, AnimationCallback started, AnimationCallback completed)
    {
        subject = gameObject;
        subjectTransform = gameObject.transform;
        start = Quaternion.Euler(begin);
        m_Mode = animMode;
        Quaternion q = animMode == ANIM_MODE.BY ? Quaternion.Euler(begin + destination) : Quaternion.Euler(destination);
        change = Sub(q, start);
        end = Add(start, change);
        StoreTiming(animMode, easing, signedDur, startDelay, started, completed);
        StartTiming();
        if (m_Mode == ANIM_MODE.FROM_TO && delay == 0f)
            Write(start);
        QuibAnimationPump.Instance.AddAnimation(this);
    }

    public void Start(GameObject gameObject, ANIM_MODE animMode, Vector3 destination, EasingFunction easing,
                      float signedDur, float startDelay, AnimationCallback started, AnimationCallback completed)
    {
        if (gameObject == null)
            return;
        Start(gameObject, animMode, gameObject.transform.localEulerAngles, destination, easing, signedDur, startDelay, started, completed);
    }

    public void Restart()
    {
        if (subject == null)
            return;
        direction = 1f;
        time = 0f;
        m_WaitLeft = delay;
        if (m_Mode == ANIM_MODE.BY && subjectTransform != null)
        {
            start = subjectTransform.localRotation;
            end = Add(start, change);
        }
        QuibAnimationPump.Instance.AddAnimation(this);
    }

    public override void OnDelayElapsed()
    {
        if (m_Mode != ANIM_MODE.FROM_TO && subjectTransform != null)
        {
            start = subjectTransform.localRotation;
            end = Add(start, change);
        }
    }

    public override object GetSubject() { return subject; }

    public override void OnRepeat()
    {
        if (m_Mode == ANIM_MODE.BY && !restartOnRepeat)
        {
            start = end;
            end = Add(start, change);
        }
    }

    public override void End()
    {
        if (subjectTransform != null)
        {
            Write(end);
            subjectTransform.BroadcastMessage(kRotationMessage, SendMessageOptions.DontRequireReceiver);
        }
        base.End();
    }

    public override void Apply()
    {
        if (subjectTransform == null)
        {
            Finish();
            return;
        }
        float s = interpolator(time, 0f, 1f, duration);
        current = Quaternion.Slerp(start, end, s);
        Write(current);
        subjectTransform.BroadcastMessage(kRotationMessage, SendMessageOptions.DontRequireReceiver);
    }

    public override bool StartFromParams(GameObject gameObject, AnimationParams parms)
    {
        if (gameObject == null || RefuseNonFinite(gameObject, parms))
            return false;
        pingPong = parms.pingPong;
        restartOnRepeat = parms.restartOnRepeat;
        repeatDelay = parms.repeatDelay;
        AnimationCallback completed = parms.owner != null ? parms.owner.EndedCallback : null;
        EasingFunction easing = GetEasingFunction(parms.easing);
        if (parms.mode == ANIM_MODE.FROM_TO)
            Start(gameObject, ANIM_MODE.FROM_TO, parms.vector, parms.vector2, easing, parms.duration, parms.delay, null, completed);
        else
            Start(gameObject, parms.mode, gameObject.transform.localEulerAngles, parms.vector, easing, parms.duration, parms.delay, null, completed);
        return true;
    }
}
