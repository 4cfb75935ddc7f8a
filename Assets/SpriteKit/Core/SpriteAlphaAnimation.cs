// Fades only a sprite's alpha: r, g and b stay those taken at the start (or when the delay ran out).
// The sprite colour kind with one channel.
using CorvaEngine;

public class SpriteAlphaAnimation : SpriteColorAnimation
{
    public SpriteAlphaAnimation() { type = ANIM_TYPE.SPRITE_ALPHA; }

    public static new SpriteAlphaAnimation Do(SpriteRoot subject, ANIM_MODE mode, Color begin, Color destination, EasingFunction interpolator,
                                              float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        SpriteAlphaAnimation a = (SpriteAlphaAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.SPRITE_ALPHA);
        a.Start(subject, mode, begin, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public static new SpriteAlphaAnimation Do(SpriteRoot subject, ANIM_MODE mode, Color destination, EasingFunction interpolator,
                                              float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        SpriteAlphaAnimation a = (SpriteAlphaAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.SPRITE_ALPHA);
        a.Start(subject, mode, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    protected override bool AlphaOnly { get { return true; } }
}
