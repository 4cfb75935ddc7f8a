// Fades only a sprite text's alpha: r, g and b stay those taken at the start (or when the delay
// ran out), and every step writes them with the new alpha.
using CorvaEngine;

public class TextAlphaAnimation : EasedColorAnimation
{
    public SpriteText subject;

    public TextAlphaAnimation() { type = ANIM_TYPE.TEXT_ALPHA; }

    public static TextAlphaAnimation Do(SpriteText subject, ANIM_MODE mode, Color begin, Color destination, EasingFunction interpolator,
                                        float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        TextAlphaAnimation a = (TextAlphaAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.TEXT_ALPHA);
        a.Start(subject, mode, begin, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public static TextAlphaAnimation Do(SpriteText subject, ANIM_MODE mode, Color destination, EasingFunction interpolator,
                                        float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        TextAlphaAnimation a = (TextAlphaAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.TEXT_ALPHA);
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

    protected override bool AlphaOnly { get { return true; } }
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
