// What the colour kinds share (a sprite's or a material's colour, or only its alpha): the start,
// change, end and current colours, the start operations and the delay and repeat hooks. Colours
// are summed component by component without clamping, so a repeating BY pass may leave 0 to 1.
using CorvaEngine;

public abstract class EasedColorAnimation : QuibAnimation
{
    public Color start;
    public Color change;
    public Color end;
    public Color current;

    static Color Difference(Color a, Color b) { return new Color(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a); }

    protected abstract bool SubjectExists { get; }
    protected abstract Color ReadColor();
    protected abstract void WriteColor(Color value);
    // Takes the subject component; the caller has found it.
    protected abstract void Bind(object component);
    // The subject component of a game object, or null when it has none.
    protected abstract object FindSubject(GameObject gameObject);
    protected virtual bool AlphaOnly { get { return false; } }

    protected void StartColor(object component, ANIM_MODE animMode, Color begin, Color destination, EasingFunction easing,
                              float signedDur, float startDelay, AnimationCallback started, AnimationCallback completed)
    {
        Bind(component);
        m_Mode = animMode;
        if (AlphaOnly)
        {
            start = ReadColor();
            start.a = begin.a;
            change = new Color(0f, 0f, 0f, animMode == ANIM_MODE.BY ? destination.a : destination.a - start.a);
        }
        else
        {
            start = begin;
            change = animMode == ANIM_MODE.BY ? destination : Difference(destination, start);
        }
        end = start + change;
        if (AlphaOnly)
            current = start;
        StoreTiming(animMode, easing, signedDur, startDelay, started, completed);
        StartTiming();
        if (m_Mode == ANIM_MODE.FROM_TO && delay == 0f)
            WriteColor(start);
        QuibAnimationPump.Instance.AddAnimation(this);
    }

    protected void RestartColor()
    {
        direction = 1f;
        time = 0f;
        m_WaitLeft = delay;
        if (m_Mode == ANIM_MODE.BY)
        {
            start = ReadColor();
            end = start + change;
        }
        QuibAnimationPump.Instance.AddAnimation(this);
    }

    public override void OnDelayElapsed()
    {
        if (m_Mode != ANIM_MODE.FROM_TO && SubjectExists)
        {
            start = ReadColor();
            end = start + change;
        }
        if (AlphaOnly)
            current = start;
    }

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
        if (SubjectExists)
            WriteColor(end);
        base.End();
    }

    public override void Apply()
    {
        if (!SubjectExists)
        {
            Finish();
            return;
        }
        if (!AlphaOnly)
        {
            current.r = interpolator(time, start.r, change.r, duration);
            current.g = interpolator(time, start.g, change.g, duration);
            current.b = interpolator(time, start.b, change.b, duration);
        }
        current.a = interpolator(time, start.a, change.a, duration);
        WriteColor(current);
    }

    public override bool StartFromParams(GameObject gameObject, AnimationParams parms)
    {
        if (gameObject == null)
            return false;
        object found = FindSubject(gameObject);
        if (found == null || RefuseNonFinite(gameObject, parms))
            return false;
        pingPong = parms.pingPong;
        restartOnRepeat = parms.restartOnRepeat;
        repeatDelay = parms.repeatDelay;
        AnimationCallback completed = parms.owner != null ? parms.owner.EndedCallback : null;
        EasingFunction easing = GetEasingFunction(parms.easing);
        Bind(found);
        if (parms.mode == ANIM_MODE.FROM_TO)
            StartColor(found, ANIM_MODE.FROM_TO, parms.color, parms.color2, easing, parms.duration, parms.delay, null, completed);
        else
            StartColor(found, parms.mode, ReadColor(), parms.color, easing, parms.duration, parms.delay, null, completed);
        return true;
    }
}
