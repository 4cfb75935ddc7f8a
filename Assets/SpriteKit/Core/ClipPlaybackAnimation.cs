// Plays or blends a named clip on a game object's Animation component once its delay has run out,
// and ends when the component no longer plays it. It keeps no time of its own: no pausing,
// repetition or ping-pong.
using CorvaEngine;

public class ClipPlaybackAnimation : QuibAnimation
{
    public GameObject subject;
    public string clipName;
    public bool clipStarted;
    public float weight;

    public ClipPlaybackAnimation()
    {
        type = ANIM_TYPE.CLIP_PLAYBACK;
        pingPong = false;
    }

    public static ClipPlaybackAnimation Do(GameObject subject, string clipName, float weight, float duration, float delay,
                                           AnimationCallback started, AnimationCallback completed)
    {
        ClipPlaybackAnimation a = (ClipPlaybackAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.CLIP_PLAYBACK);
        a.Start(subject, clipName, weight, duration, delay, started, completed);
        return a;
    }

    public void Start(GameObject gameObject, string name, float clipWeight, float signedDur, float startDelay,
                      AnimationCallback started, AnimationCallback completed)
    {
        if (gameObject == null || !HasClips(gameObject))
            return;
        clipStarted = false;
        subject = gameObject;
        // A record without a name plays nothing and ends at its first look.
        clipName = name ?? "";
        weight = clipWeight;
        StoreTiming(ANIM_MODE.BY, interpolator, signedDur, startDelay, started, completed);
        StartTiming();
        QuibAnimationPump.Instance.AddAnimation(this);
    }

    public override object GetSubject() { return subject; }

    // The engine calls the kind makes, each on the subject's Animation component fetched again.
    protected virtual Animation ClipsOf(GameObject gameObject) { return gameObject.animation; }
    protected virtual bool HasClips(GameObject gameObject) { return gameObject.animation != null; }
    protected virtual bool IsPlaying(Animation clips, string name) { return clips.IsPlaying(name); }
    protected virtual void Play(Animation clips, string name) { clips.Play(name); }
    protected virtual void Blend(Animation clips, string name, float target, float fade) { clips.Blend(name, target, fade); }

    public override bool Tick(float elapsed)
    {
        if (m_WaitLeft > 0f)
        {
            m_WaitLeft -= elapsed;
            if (m_WaitLeft >= 0f)
                return true;
        }
        // A subject or component destroyed while the clip runs ends the animation, once.
        if (subject == null || !HasClips(subject))
        {
            End();
            return false;
        }
        Animation clips = ClipsOf(subject);
        if (!clipStarted)
        {
            if (m_SignedDuration == 0f && weight == 0f)
                Play(clips, clipName);
            else
                Blend(clips, clipName, weight, m_SignedDuration);
            clipStarted = true;
            return true;
        }
        if (IsPlaying(clips, clipName))
            return true;
        End();
        return false;
    }

    public override void Apply() { }

    public override bool StartFromParams(GameObject gameObject, AnimationParams parms)
    {
        if (gameObject == null || !HasClips(gameObject) || RefuseNonFinite(gameObject, parms))
            return false;
        pingPong = parms.pingPong;
        restartOnRepeat = parms.restartOnRepeat;
        repeatDelay = parms.repeatDelay;
        AnimationCallback completed = parms.owner != null ? parms.owner.EndedCallback : null;
        Start(gameObject, parms.clipName, parms.amount, parms.duration, parms.delay, null, completed);
        return true;
    }
}
