// What the kinds that ease one Vector3 property of a game object share (local position, Euler
// angles, scale, screen position): the start, change, end and current values, the start
// operations, the delay and repeat hooks, and the change message after every write.
using CorvaEngine;

public abstract class EasedVectorAnimation : QuibAnimation
{
    public GameObject subject;
    public Transform subjectTransform;
    public Vector3 start;
    public Vector3 change;
    public Vector3 end;
    public Vector3 current;
    // The transform the last bind asked the engine for, and its game object.
    GameObject m_BoundObject;
    Transform m_BoundTransform;

    // The property eased, on the object the kind writes to.
    protected abstract Vector3 ReadValue();
    protected abstract void WriteValue(Vector3 value);
    protected abstract string ChangeMessage { get; }

    // What the kind writes to still exists (a destroyed engine object compares equal to null).
    protected virtual bool TargetExists { get { return subjectTransform != null; } }
    // Takes the subject; false when it lacks what the kind writes to (nothing is then started). A
    // game object keeps its transform for its whole life, and the pools hand an animation back to
    // the object it last served, so the transform is asked for only when the object changes.
    protected virtual bool Bind(GameObject gameObject)
    {
        subject = gameObject;
        if (!ReferenceEquals(m_BoundObject, gameObject) || (object)m_BoundTransform == null)
        {
            m_BoundObject = gameObject;
            m_BoundTransform = gameObject.transform;
        }
        subjectTransform = m_BoundTransform;
        return true;
    }
    protected virtual Vector3 ChangeFor(Vector3 begin, Vector3 destination)
    {
        return m_Mode == ANIM_MODE.BY ? destination : destination - begin;
    }
    // The immediate write of a FROM_TO start without a delay.
    protected virtual void WriteStart() { WriteValue(start); }
    protected virtual void WriteEnd() { WriteValue(end); }
    protected virtual void Notify()
    {
        subjectTransform.BroadcastMessage(ChangeMessage, SendMessageOptions.DontRequireReceiver);
    }

    public void Start(GameObject gameObject, ANIM_MODE animMode, Vector3 begin, Vector3 destination, EasingFunction easing,
                      float signedDur, float startDelay, AnimationCallback started, AnimationCallback completed)
    {
        if (!Bind(gameObject))
            return;
        StartBound(animMode, begin, destination, easing, signedDur, startDelay, started, completed);
    }

    // The start once the subject is bound.
    void StartBound(ANIM_MODE animMode, Vector3 begin, Vector3 destination, EasingFunction easing, float signedDur, float startDelay,
                    AnimationCallback started, AnimationCallback completed)
    {
        start = begin;
        m_Mode = animMode;
        change = ChangeFor(begin, destination);
        end = start + change;
        StoreTiming(animMode, easing, signedDur, startDelay, started, completed);
        StartTiming();
        if (m_Mode == ANIM_MODE.FROM_TO && delay == 0f)
            WriteStart();
        QuibAnimationPump.Instance.AddAnimation(this);
    }

    public void Start(GameObject gameObject, ANIM_MODE animMode, Vector3 destination, EasingFunction easing,
                      float signedDur, float startDelay, AnimationCallback started, AnimationCallback completed)
    {
        if (gameObject == null || !Bind(gameObject))
            return;
        StartBound(animMode, ReadValue(), destination, easing, signedDur, startDelay, started, completed);
    }

    public virtual void Restart()
    {
        if (subject == null)
            return;
        direction = 1f;
        time = 0f;
        m_WaitLeft = delay;
        if (m_Mode == ANIM_MODE.BY && TargetExists)
        {
            start = ReadValue();
            end = start + change;
        }
        QuibAnimationPump.Instance.AddAnimation(this);
    }

    public override void OnDelayElapsed()
    {
        if (m_Mode != ANIM_MODE.FROM_TO && TargetExists)
        {
            start = ReadValue();
            end = start + change;
        }
    }

    public override object GetSubject() { return subject; }

    public override void OnRepeat()
    {
        if (m_Mode == ANIM_MODE.BY && !restartOnRepeat)
        {
            start = end;
            end = start + change;
        }
    }

    public override void End()
    {
        if (TargetExists)
        {
            WriteEnd();
            Notify();
        }
        base.End();
    }

    public override void Apply()
    {
        if (!TargetExists)
        {
            Finish();
            return;
        }
        current.x = interpolator(time, start.x, change.x, duration);
        current.y = interpolator(time, start.y, change.y, duration);
        current.z = interpolator(time, start.z, change.z, duration);
        WriteValue(current);
        Notify();
    }

    public override bool StartFromParams(GameObject gameObject, AnimationParams parms)
    {
        if (gameObject == null || RefuseNonFinite(gameObject, parms))
            return false;
        if (!Bind(gameObject))
            return false;
        pingPong = parms.pingPong;
        restartOnRepeat = parms.restartOnRepeat;
        repeatDelay = parms.repeatDelay;
        AnimationCallback completed = parms.owner != null ? parms.owner.EndedCallback : null;
        EasingFunction easing = GetEasingFunction(parms.easing);
        if (parms.mode == ANIM_MODE.FROM_TO)
            StartBound(ANIM_MODE.FROM_TO, parms.vector, parms.vector2, easing, parms.duration, parms.delay, null, completed);
        else
            StartBound(parms.mode, ReadValue(), parms.vector, easing, parms.duration, parms.delay, null, completed);
        return running;
    }
}
