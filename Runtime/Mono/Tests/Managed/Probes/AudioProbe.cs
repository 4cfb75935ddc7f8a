// Clip and source calls by name, or the exception's type and message; the clip's private native
// calls reached by reflection, with arguments the public Create would refuse before they got there.
using System;
using System.Reflection;

namespace CorvaEngine
{
    public static class AudioProbe
    {
        static string Caught(Exception e) { return e.GetType().Name + ":" + e.Message; }

        public static float[] Shape(AudioClip c)
        {
            return new float[] { c.length, c.samples, c.channels, c.frequency, c.isReadyToPlay ? 1 : 0 };
        }

        public static string GetData(AudioClip c, float[] data, int offset)
        {
            try { c.GetData(data, offset); return "ok"; }
            catch (Exception e) { return Caught(e); }
        }

        public static string SetData(AudioClip c, float[] data, int offset)
        {
            try { c.SetData(data, offset); return "ok"; }
            catch (Exception e) { return Caught(e); }
        }

        // Construct_Internal, then Init_Internal with these values as they are.
        public static AudioClip MakeRaw(string name, int length, int channels, int frequency, bool is3D, bool stream)
        {
            AudioClip clip = (AudioClip)typeof(AudioClip).GetMethod("Construct_Internal", BindingFlags.NonPublic | BindingFlags.Static).Invoke(null, null);
            typeof(AudioClip).GetMethod("Init_Internal", BindingFlags.NonPublic | BindingFlags.Instance).Invoke(clip, new object[] { name, length, channels, frequency, is3D, stream });
            return clip;
        }

        // Construct_Internal alone: a clip with no sound and no channels.
        public static AudioClip MakeRawUninitialised()
        {
            return (AudioClip)typeof(AudioClip).GetMethod("Construct_Internal", BindingFlags.NonPublic | BindingFlags.Static).Invoke(null, null);
        }

        public static string Source(AudioSource s, string what, float value, AudioClip clip)
        {
            try
            {
                switch (what)
                {
                    case "volume": return s.volume.ToString(System.Globalization.CultureInfo.InvariantCulture);
                    case "setVolume": s.volume = value; return "ok";
                    case "pitch": return s.pitch.ToString(System.Globalization.CultureInfo.InvariantCulture);
                    case "setPitch": s.pitch = value; return "ok";
                    case "clip": { AudioClip c = s.clip; return (object)c == null ? "<null>" : c.name; }
                    case "setClip": s.clip = clip; return "ok";
                    case "play": s.Play((ulong)value); return "ok";
                    case "stop": s.Stop(); return "ok";
                    case "pause": s.Pause(); return "ok";
                    case "isPlaying": return s.isPlaying ? "true" : "false";
                    case "playOneShot": s.PlayOneShot(clip, value); return "ok";
                    case "setLoop": s.loop = value != 0; return "ok";
                    case "setPlayOnAwake": s.playOnAwake = value != 0; return "ok";
                    case "setBypassEffects": s.bypassEffects = value != 0; return "ok";
                }
                return "unknown";
            }
            catch (Exception e) { return Caught(e); }
        }

        public static string Clip(AudioClip c, string what)
        {
            try
            {
                switch (what)
                {
                    case "length": return c.length.ToString(System.Globalization.CultureInfo.InvariantCulture);
                    case "samples": return c.samples.ToString();
                    case "channels": return c.channels.ToString();
                    case "frequency": return c.frequency.ToString();
                    case "isReadyToPlay": return c.isReadyToPlay ? "true" : "false";
                }
                return "unknown";
            }
            catch (Exception e) { return Caught(e); }
        }
    }
}
