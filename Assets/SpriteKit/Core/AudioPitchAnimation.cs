// Eases an audio source's pitch.
using CorvaEngine;

public class AudioPitchAnimation : EasedAudioAnimation
{
    public AudioPitchAnimation() { type = ANIM_TYPE.AUDIO_PITCH; }

    public static AudioPitchAnimation Do(AudioSource source, ANIM_MODE mode, float begin, float destination, EasingFunction interpolator,
                                          float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        AudioPitchAnimation a = (AudioPitchAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.AUDIO_PITCH);
        a.Start(source, mode, begin, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public static AudioPitchAnimation Do(AudioSource source, ANIM_MODE mode, float destination, EasingFunction interpolator,
                                          float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        AudioPitchAnimation a = (AudioPitchAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.AUDIO_PITCH);
        a.Start(source, mode, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    protected override float ReadValue() { return source.pitch; }
    protected override void WriteValue(float value) { source.pitch = value; }
}
