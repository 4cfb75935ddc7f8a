// Eases an audio source's volume.
using CorvaEngine;

public class AudioVolumeAnimation : EasedAudioAnimation
{
    public AudioVolumeAnimation() { type = ANIM_TYPE.AUDIO_VOLUME; }

    public static AudioVolumeAnimation Do(AudioSource source, ANIM_MODE mode, float begin, float destination, EasingFunction interpolator,
                                          float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        AudioVolumeAnimation a = (AudioVolumeAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.AUDIO_VOLUME);
        a.Start(source, mode, begin, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    public static AudioVolumeAnimation Do(AudioSource source, ANIM_MODE mode, float destination, EasingFunction interpolator,
                                          float duration, float delay, AnimationCallback started, AnimationCallback completed)
    {
        AudioVolumeAnimation a = (AudioVolumeAnimation)QuibAnimationPump.Instance.GetAnimation(ANIM_TYPE.AUDIO_VOLUME);
        a.Start(source, mode, destination, interpolator, duration, delay, started, completed);
        return a;
    }

    protected override float ReadValue() { return source.volume; }
    protected override void WriteValue(float value) { source.volume = value; }
}
