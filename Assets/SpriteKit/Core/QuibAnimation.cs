// The common timing of the kit's animations: a start delay, a one-shot or endless duration,
// ping-pong reversal, pausing, and the started and completed callbacks. Instances belong to the
// animation pump, which ticks the running ones every frame on real time and keeps the idle ones
// in a free list per kind.
using CorvaEngine;

public abstract partial class QuibAnimation : IListItem<QuibAnimation>
{
    public enum ANIM_TYPE
    {
        CLIP_PLAYBACK = 0, SPRITE_COLOR, MATERIAL_COLOR, TEXT_COLOR, LOCAL_POSITION, POSITION_RECOIL,
        POSITION_JITTER, POSITION_WOBBLE, POSITION_SWAY, LOCAL_SCALE, SCALE_RECOIL, LOCAL_ROTATION,
        ROTATION_RECOIL, ROTATION_SWAY, ROTATION_WOBBLE, AUDIO_VOLUME, AUDIO_PITCH, SCREEN_POSITION,
        SPRITE_ALPHA, TEXT_ALPHA, LOCAL_EULER
    }

    public enum ANIM_MODE { BY = 0, TO = 1, FROM_TO = 2 }

    // The change messages the transform kinds broadcast after each write.
    public const string kPositionMessage = "OnAnimatedPosition";
    public const string kRotationMessage = "OnAnimatedRotation";
    public const string kScaleMessage = "OnAnimatedScale";

    protected object m_Data;
    protected AnimationCallback m_CompletedDelegate;
    protected AnimationCallback m_StartedDelegate;
    public EasingFunction interpolator;
    QuibAnimation m_Prev;
    QuibAnimation m_Next;
    public ANIM_TYPE type;
    public bool pingPong;
    public bool repeatDelay;
    public bool restartOnRepeat;
    public bool running;
    protected bool m_Paused;
    protected ANIM_MODE m_Mode;
    public float direction;
    public float time;
    protected float m_WaitLeft;
    public float delay;
    protected float m_SignedDuration;
    public float duration;
    // The list the animation is linked into (running or free): the pump unlinks only from there.
    internal QuibLinkedList<QuibAnimation> holder;

    protected QuibAnimation()
    {
        pingPong = true;
        direction = 1f;
    }

    public QuibAnimation Prev { get { return m_Prev; } set { m_Prev = value; } }
    public QuibAnimation Next { get { return m_Next; } set { m_Next = value; } }

    public virtual void OnDelayElapsed() { }
    public abstract object GetSubject();
    public virtual void OnRepeat() { }
    public virtual void End() { Finish(); }
    public virtual void Stop() { QuibAnimationPump.Instance.StopAnimation(this, false); }

    public virtual bool Tick(float elapsed)
    {
        if (m_Paused)
            return true;
        if (m_WaitLeft > 0f)
        {
            m_WaitLeft -= elapsed;
            if (m_WaitLeft >= 0f)
                return true;
            if (m_StartedDelegate != null)
                m_StartedDelegate(this);
            elapsed = -m_WaitLeft;
            OnDelayElapsed();
        }
        time += elapsed * direction;
        if (time >= 0f && time < duration)
        {
            Apply();
            return running;
        }
        if (!(m_SignedDuration < 0f))
        {
            End();
            return false;
        }
        if (pingPong)
        {
            if (time >= duration)
            {
                direction = -1f;
                time = duration - (time - duration);
            }
            else
            {
                if (repeatDelay)
                {
                    // Back past the start by -time: the delay is waited less that overshoot and the
                    // pass starts again at its beginning.
                    m_WaitLeft = delay + time;
                    time = 0f;
                }
                else
                {
                    if (m_StartedDelegate != null)
                        m_StartedDelegate(this);
                    time = -time;
                }
                direction = 1f;
            }
        }
        else
        {
            if (repeatDelay)
                m_WaitLeft = delay;
            else if (m_StartedDelegate != null)
                m_StartedDelegate(this);
            OnRepeat();
            time -= duration;
        }
        Apply();
        return running;
    }

    public abstract void Apply();
    public abstract bool StartFromParams(GameObject subject, AnimationParams parms);

    public object data { get { return m_Data; } set { m_Data = value; } }
    public float signedDuration { get { return m_SignedDuration; } }
    public float waitLeft { get { return m_WaitLeft; } }
    public bool paused { get { return m_Paused; } }
    public ANIM_MODE mode { get { return m_Mode; } }
    public AnimationCallback completedDelegate { get { return m_CompletedDelegate; } set { m_CompletedDelegate = value; } }
    public AnimationCallback startedDelegate { get { return m_StartedDelegate; } set { m_StartedDelegate = value; } }

    public void SetPaused(bool value) { m_Paused = running && value; }

    public void ClearCallbacks()
    {
        m_CompletedDelegate = null;
        m_StartedDelegate = null;
        m_Data = null;
    }

    public void Finish()
    {
        running = false;
        SetPaused(false);
        if (m_CompletedDelegate != null)
            m_CompletedDelegate(this);
    }

    public void StopAndEnd() { QuibAnimationPump.Instance.StopAnimation(this, true); }

    public void Abandon()
    {
        running = false;
        ClearCallbacks();
    }

    protected void StartTiming()
    {
        m_WaitLeft = delay;
        if (m_WaitLeft == 0f && m_StartedDelegate != null)
            m_StartedDelegate(this);
        duration = Mathf.Abs(m_SignedDuration);
        direction = 1f;
        time = 0f;
        SetPaused(false);
    }

    public void ResetForReuse()
    {
        pingPong = true;
        restartOnRepeat = false;
        m_Data = null;
        m_CompletedDelegate = null;
        m_StartedDelegate = null;
    }

    // Stores what every start operation stores before the timing starts.
    protected void StoreTiming(ANIM_MODE animMode, EasingFunction easing, float signedDur, float startDelay,
                               AnimationCallback started, AnimationCallback completed)
    {
        m_Mode = animMode;
        interpolator = easing;
        m_SignedDuration = signedDur;
        delay = startDelay;
        m_CompletedDelegate = completed;
        m_StartedDelegate = started;
    }

    // The subject's name for the error that refuses a record, whatever the subject is.
    protected static string NameOf(object subject)
    {
        CorvaEngine.Object engineObject = subject as CorvaEngine.Object;
        if (engineObject != null)
            return engineObject.name;
        return subject == null ? "(none)" : subject.ToString();
    }

    // A record with a NaN or infinite timing or value is refused: one error naming the subject and
    // the kind, and nothing is started.
    protected bool RefuseNonFinite(GameObject subject, AnimationParams parms)
    {
        if (parms.IsFinite())
            return false;
        Debug.LogError("Sprite animation " + type + " on " + NameOf(subject) + " refused: its parameters hold a value that is not finite");
        return true;
    }
}
