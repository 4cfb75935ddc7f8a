// The driver of the sound run: a looping 440 Hz tone at full volume whose volume a SoundTo takes
// to 0 over 2 s, linearly.
using CorvaEngine;

public class TweenSoundDriver : MonoBehaviour
{
    void Start()
    {
        const int rate = 44100;
        AudioClip clip = AudioClip.Create("Tone440", rate, 1, rate, false, false);
        float[] samples = new float[rate];
        for (int i = 0; i < rate; ++i)
            samples[i] = 0.5f * (float)System.Math.Sin(2.0 * System.Math.PI * 440.0 * i / rate);
        clip.SetData(samples, 0);
        AudioSource source = gameObject.AddComponent<AudioSource>();
        source.clip = clip;
        source.loop = true;
        source.volume = 1f;
        source.Play();
        Tweener.SoundTo(gameObject, 0f, 1f, 2f);
    }
}
