// Fades only a sprite's alpha: r, g and b stay those taken at the start (or when the delay ran out).
using CorvaEngine;

public class SpriteAlphaAnimation : EasedColorAnimation
{
    public SpriteRoot subject;
    GameObject m_FoundOn;
    SpriteRoot m_Found;

    public SpriteAlphaAnimation() { type = ANIM_TYPE.SPRITE_ALPHA; }

    public static SpriteAlphaAnimation Do(SpriteRoot subject, ANIM_MODE mode, Color begin, Color destination, EasingFunction interpolator,
                                          float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        SpriteAlphaAnimation a = (SpriteAlphaAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.SPRITE_ALPHA);
        a.Start(subject, mode, begin, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public static SpriteAlphaAnimation Do(SpriteRoot subject, ANIM_MODE mode, Color destination, EasingFunction interpolator,
                                          float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        SpriteAlphaAnimation a = (SpriteAlphaAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.SPRITE_ALPHA);
        a.Start(subject, mode, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public void Start(SpriteRoot sprite, ANIM_MODE mode, Color begin, Color destination, EasingFunction interpolator,
                      float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        StartColor(sprite, mode, begin, destination, interpolator, duration, delay, started, completed);
    }

    public void Start(SpriteRoot sprite, ANIM_MODE mode, Color destination, EasingFunction interpolator,
                      float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        StartColor(sprite, mode, sprite.color, destination, interpolator, duration, delay, started, completed);
    }

    public void Restart()
    {
        if (subject != null)
            RestartColor();
    }

    protected override bool AlphaOnly { get { return true; } }
    public override object GetSubject() { return subject; }
    protected override bool SubjectExists { get { return subject != null; } }
    protected override Color ReadColor() { return subject.color; }
    protected override void WriteColor(Color value) { subject.SetColor(value); }
    protected override void Bind(object component) { subject = (SpriteRoot)component; }
    // The pools hand an animation back to the object it last served: while the sprite found there
    // lives it is still that object's first one, and the engine's component search is skipped.
    protected override object FindSubject(GameObject gameObject)
    {
        if (ReferenceEquals(m_FoundOn, gameObject) && m_Found != null)
            return m_Found;
        SpriteRoot sprite = gameObject.GetComponent(typeof(SpriteRoot)) as SpriteRoot;
        m_FoundOn = gameObject;
        m_Found = sprite;
        return sprite != null ? sprite : null;
    }
}
