// Fades a sprite's colour, all four channels.
using CorvaEngine;

public class SpriteColorAnimation : EasedColorAnimation
{
    public SpriteRoot subject;
    GameObject m_FoundOn;
    SpriteRoot m_Found;

    public SpriteColorAnimation() { type = ANIM_TYPE.SPRITE_COLOR; }

    public static SpriteColorAnimation Do(SpriteRoot subject, ANIM_MODE mode, Color begin, Color destination, EasingFunction interpolator,
                                          float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        SpriteColorAnimation a = (SpriteColorAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.SPRITE_COLOR);
        a.Start(subject, mode, begin, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public static SpriteColorAnimation Do(SpriteRoot subject, ANIM_MODE mode, Color destination, EasingFunction interpolator,
                                          float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        SpriteColorAnimation a = (SpriteColorAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.SPRITE_COLOR);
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
