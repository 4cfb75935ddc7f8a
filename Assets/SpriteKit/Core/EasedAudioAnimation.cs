// What the audio kinds share: one float of an audio source (volume or pitch) eased from a start to
// an end. The source itself is the subject, so stopping a game object's animations leaves them.
using CorvaEngine;

public abstract class EasedAudioAnimation : QuibAnimation
{
    public AudioSource source;
    public float start;
    public float change;
    public float end;

    protected abstract float ReadValue();
    protected abstract void WriteValue(float value);

    public void Start(AudioSource audioSource, ANIM_MODE animMode, float begin, float destination, EasingFunction easing,
                      float signedDur, float startDelay, AnimationCallback started, AnimationCallback completed)
    {
        source = audioSource;
        start = begin;
        m_Mode = animMode;
        change = animMode == ANIM_MODE.BY ? destination : destination - start;
        end = start + change;
        StoreTiming(animMode, easing, signedDur, startDelay, started, completed);
        StartTiming();
        if (m_Mode == ANIM_MODE.FROM_TO && delay == 0f)
            WriteValue(start);
        QuibAnimationPump.Instance.AddAnimation(this);
    }

    public void Start(AudioSource audioSource, ANIM_MODE animMode, float destination, EasingFunction easing,
                      float signedDur, float startDelay, AnimationCallback started, AnimationCallback completed)
    {
        source = audioSource;
        Start(audioSource, animMode, ReadValue(), destination, easing, signedDur, startDelay, started, completed);
    }

    public override void OnDelayElapsed()
    {
        if (m_Mode != ANIM_MODE.FROM_TO && source != null)
        {
            start = ReadValue();
            end = start + change;
        }
    }

    public override object GetSubject() { return source; }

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
        if (source != null)
            WriteValue(end);
        base.End();
    }

    public override void Apply()
    {
        if (source == null)
        {
            Finish();
            return;
        }
        WriteValue(interpolator(time, start, change, duration));
    }

    public override bool StartFromParams(GameObject gameObject, AnimationParams parms)
    {
        if (gameObject == null)
            return false;
        AudioSource found = gameObject.GetComponent(typeof(AudioSource)) as AudioSource;
        if (found == null || RefuseNonFinite(gameObject, parms))
            return false;
        pingPong = parms.pingPong;
        restartOnRepeat = parms.restartOnRepeat;
        repeatDelay = parms.repeatDelay;
        AnimationCallback completed = parms.owner != null ? parms.owner.EndedCallback : null;
        EasingFunction easing = GetEasingFunction(parms.easing);
        source = found;
        if (parms.mode == ANIM_MODE.FROM_TO)
            Start(found, ANIM_MODE.FROM_TO, parms.amount, parms.amount2, easing, parms.duration, parms.delay, null, completed);
        else
            Start(found, parms.mode, ReadValue(), parms.amount, easing, parms.duration, parms.delay, null, completed);
        return true;
    }
}
