// A sound player on a game object: the clip, its volume and pitch, playing, pausing and one-shots,
// and the static one-shot that plays a clip at a point from an object of its own.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class AudioSource : Behaviour
    {
        // The name of the game object PlayClipAtPoint makes.
        const string kOneShotObjectName = "One shot audio";

        public extern float volume { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float pitch { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern AudioClip clip { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool isPlaying { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool loop { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool playOnAwake { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool bypassEffects { [MethodImpl(MethodImplOptions.InternalCall)] set; }

        // A delay other than 0 (in samples at 44,100 Hz) is deprecated: the native side warns and
        // still plays it.
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Play(ulong delay);
        public void Play() { Play(0); }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Stop();
        public void Pause() { INTERNAL_CALL_Pause(this); }

        // A null clip does nothing.
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void PlayOneShot(AudioClip clip, float volumeScale);
        public void PlayOneShot(AudioClip clip) { PlayOneShot(clip, 1.0f); }

        public static void PlayClipAtPoint(AudioClip clip, Vector3 position)
        {
            PlayClipAtPoint(clip, position, 1.0f);
        }

        // The object removes itself once the clip has played. The delay runs on the scaled clock,
        // so it is the clip's length times the time scale: at scale 2 the clock runs twice as fast
        // and twice the length passes on it while the clip plays at its own speed. At scale 0 the
        // product would be 0 and destroy the object before the clip was heard: there the clip's
        // length is the delay, and the object goes once time runs again.
        public static void PlayClipAtPoint(AudioClip clip, Vector3 position, float volume)
        {
            GameObject gameObject = new GameObject(kOneShotObjectName);
            gameObject.transform.position = position;
            AudioSource source = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
            source.clip = clip;
            source.volume = volume;
            source.Play();
            float timeScale = Time.timeScale;
            double lifetime = timeScale == 0.0f ? (double)clip.length : (double)clip.length * timeScale;
            Object.Destroy(gameObject, (float)lifetime);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Pause(AudioSource self);
    }
}
