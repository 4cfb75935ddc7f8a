// Fades only a sprite text's alpha: r, g and b stay those taken at the start (or when the delay
// ran out), and every step writes them with the new alpha. The text colour kind with one channel.
using CorvaEngine;

public class TextAlphaAnimation : TextColorAnimation
{
    public TextAlphaAnimation() { type = ANIM_TYPE.TEXT_ALPHA; }

    public static new TextAlphaAnimation Do(SpriteText subject, ANIM_MODE mode, Color begin, Color destination, EasingFunction interpolator,
                                            float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        TextAlphaAnimation a = (TextAlphaAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.TEXT_ALPHA);
        a.Start(subject, mode, begin, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public static new TextAlphaAnimation Do(SpriteText subject, ANIM_MODE mode, Color destination, EasingFunction interpolator,
                                            float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        TextAlphaAnimation a = (TextAlphaAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.TEXT_ALPHA);
        a.Start(subject, mode, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    protected override bool AlphaOnly { get { return true; } }
}
