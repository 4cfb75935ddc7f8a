// Fades a sprite text's colour, all four channels; the text lays itself out again with each
// colour (its colour tags multiply it).
using CorvaEngine;

public class TextColorAnimation : EasedColorAnimation
{
    public SpriteText subject;

    public TextColorAnimation() { type = ANIM_TYPE.TEXT_COLOR; }

    public static TextColorAnimation Do(SpriteText subject, ANIM_MODE mode, Color begin, Color destination, EasingFunction interpolator,
                                        float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        TextColorAnimation a = (TextColorAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.TEXT_COLOR);
        a.Start(subject, mode, begin, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public static TextColorAnimation Do(SpriteText subject, ANIM_MODE mode, Color destination, EasingFunction interpolator,
                                        float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        TextColorAnimation a = (TextColorAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.TEXT_COLOR);
        a.Start(subject, mode, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public void Start(SpriteText text, ANIM_MODE mode, Color begin, Color destination, EasingFunction interpolator,
                      float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        StartColor(text, mode, begin, destination, interpolator, duration, delay, started, completed);
    }

    public void Start(SpriteText text, ANIM_MODE mode, Color destination, EasingFunction interpolator,
                      float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        StartColor(text, mode, text.color, destination, interpolator, duration, delay, started, completed);
    }

    public override object GetSubject() { return subject; }
    protected override bool SubjectExists { get { return subject != null; } }
    protected override Color ReadColor() { return subject.color; }
    protected override void WriteColor(Color value) { subject.SetColor(value); }
    protected override void Bind(object component) { subject = (SpriteText)component; }
    protected override object FindSubject(GameObject gameObject)
    {
        SpriteText found = gameObject.GetComponent(typeof(SpriteText)) as SpriteText;
        return found != null ? found : null;
    }
}
