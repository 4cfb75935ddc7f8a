// AudioSource.PlayClipAtPoint on the audio module: a one-shot object at the point plays the clip at
// the volume, and goes after the clip's length on the scaled clock, which delayed destruction runs
// on. At time scale 0 it stays while the clock
// stands still and goes the clip's length after time runs again; at scale 2 it goes after twice
// the length on the clock, which is the clip's length in frames, so the sound is not cut short.
using System;
using System.Collections;
using CorvaEngine;

namespace CorvaTests.AudioTests
{
    public static class PlayClipAtPointTests
    {
        const float kClipLength = 0.1f;
        const int kMostFrames = 60;

        static GameObject Play(AudioClip clip, float volume)
        {
            AudioSource.PlayClipAtPoint(clip, new Vector3(1, 2, 3), volume);
            GameObject made = GameObject.Find("One shot audio");
            Assert.True(made != null, "the one-shot object is in the scene");
            Assert.Equal(new Vector3(1, 2, 3), made.transform.position, "at the point");
            AudioSource source = (AudioSource)made.GetComponent(typeof(AudioSource));
            Assert.True(source != null, "with a source");
            Assert.True(source.clip == clip, "of the clip");
            Assert.Equal(volume, source.volume, "at the volume");
            Assert.True(source.isPlaying, "playing");
            return made;
        }

        // Frames until the object is gone; due is the clock time it must go at: it is alive on the
        // last frame before, gone on the first frame at or after (within the float rounding of the
        // delay).
        static IEnumerator Outlives(int id, double due, string what)
        {
            double before = Native.DelayedCallClock();
            for (int frame = 0; frame < kMostFrames && Native.IsObjectAlive(id); ++frame)
            {
                before = Native.DelayedCallClock();
                yield return null;
            }
            double gone = Native.DelayedCallClock();
            Assert.False(Native.IsObjectAlive(id), what + ": the object goes");
            Assert.True(before < due + 1e-7, what + ": alive until " + due + ", still there at " + before);
            Assert.True(gone >= due - 1e-7, what + ": gone at " + gone + ", not before " + due);
        }

        static IEnumerator AtScale(float scale)
        {
            Native.SetTimeScale(scale);
            AudioClip clip = AudioClip.Create("shot", 4410, 1, 44100, false, false);
            double start = Native.DelayedCallClock();
            int frameAtStart = Time.frameCount;
            GameObject made = Play(clip, 0.5f);
            IEnumerator wait = Outlives(made.GetInstanceID(), start + (double)(float)((double)kClipLength * scale), "time scale " + scale);
            while (wait.MoveNext())
                yield return wait.Current;
            // At scale 1 and 2 alike the clip's length in frames of 1/60 s passes: 6 frames.
            Assert.Near(kClipLength * 60, Time.frameCount - frameAtStart, 1.01, "time scale " + scale + ": frames the sound had");
        }

        [CorvaTest]
        public static IEnumerator AtTimeScaleOneTheObjectGoesAfterTheClip()
        {
            IEnumerator run = AtScale(1);
            while (run.MoveNext())
                yield return run.Current;
            Native.SetTimeScale(1);
        }

        [CorvaTest]
        public static IEnumerator AtTimeScaleTwoTheDelayIsTwiceTheClipOnTheFasterClock()
        {
            IEnumerator run = AtScale(2);
            while (run.MoveNext())
                yield return run.Current;
            Native.SetTimeScale(1);
        }

        [CorvaTest]
        public static IEnumerator AtTimeScaleZeroTheObjectWaitsForTimeToRun()
        {
            Native.SetTimeScale(0);
            AudioClip clip = AudioClip.Create("paused", 4410, 1, 44100, false, false);
            double start = Native.DelayedCallClock();
            GameObject made = Play(clip, 1);
            int id = made.GetInstanceID();
            for (int frame = 0; frame < 20; ++frame)
                yield return null;
            Assert.Equal(start, Native.DelayedCallClock(), "the clock stands still");
            Assert.True(Native.IsObjectAlive(id), "the object stays while time stands still");
            Native.SetTimeScale(1);
            IEnumerator wait = Outlives(id, start + kClipLength, "once time runs");
            while (wait.MoveNext())
                yield return wait.Current;
        }

        [CorvaTest]
        public static void TheShortFormsPassTheirDefaults()
        {
            Native.SetTimeScale(1);
            AudioClip clip = AudioClip.Create("defaults", 4410, 1, 44100, false, false);
            AudioSource.PlayClipAtPoint(clip, new Vector3(0, 0, 0));
            AudioSource source = (AudioSource)GameObject.Find("One shot audio").GetComponent(typeof(AudioSource));
            Assert.Equal(1.0f, source.volume, "volume 1");
            Assert.True(source.isPlaying, "playing");
            CorvaEngine.Object.DestroyImmediate(GameObject.Find("One shot audio"));
        }
    }
}
