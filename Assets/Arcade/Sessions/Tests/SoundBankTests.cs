// The session's sounds on the engine's audio: the dispatch of one frame's played-sound entries kind
// by kind, a number's source reused, the 65th busy sound dropped, pausing and resuming, a finished
// source handed to another number, the file loader over file:// URLs, and a dispatch that allocates
// nothing.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    // A session without a machine: the tests fill its played sounds themselves. Kinds in bits 16-31
    // are taken as reported when kindsReported is set (as the games whose machines report them do).
    public class DispatchProbe : EmuGameBase
    {
        public bool kindsReported;

        public override void Start() { }

        public override void DecodePlayedSound(int entry, out int soundNumber, out int kind)
        {
            if (!kindsReported || (entry >> 16) == 0)
            {
                base.DecodePlayedSound(entry, out soundNumber, out kind);
                return;
            }
            soundNumber = entry & 0xFFFF;
            kind = entry >> 16;
        }

        public void Dispatch(params int[] entries)
        {
            for (int i = 0; i < playedSounds.Length; ++i)
                playedSounds[i] = i < entries.Length ? entries[i] : -1;
            PlayCollectedSounds();
        }
    }

    public static class SoundBankTests
    {
        static AudioClip s_Long;
        static AudioClip s_Short;

        // Ten seconds: plays through any test; a hundredth of a second: over within a few frames.
        static void MakeClips()
        {
            if (s_Long != null)
                return;
            s_Long = MakeClip("long", 441000);
            s_Short = MakeClip("short", 441);
        }

        static AudioClip MakeClip(string name, int samples)
        {
            AudioClip clip = AudioClip.Create(name, samples, 1, 44100, false, false);
            float[] data = new float[samples];
            for (int i = 0; i < samples; ++i)
                data[i] = 0.25f * (float)Math.Sin(2 * Math.PI * i / 100.0);
            clip.SetData(data, 0);
            return clip;
        }

        static DispatchProbe MakeProbe()
        {
            SessionFixture.EnsureScene();
            MakeClips();
            DispatchProbe probe = new GameObject("SoundProbe").AddComponent<DispatchProbe>();
            probe.CreateSoundBank();
            return probe;
        }

        static void End(DispatchProbe probe)
        {
            probe.soundBank.StopAll();
            foreach (AudioSource source in probe.soundBank.sources)
                CorvaEngine.Object.DestroyImmediate(source.gameObject);
            CorvaEngine.Object.DestroyImmediate(probe.gameObject);
        }

        static void Register(DispatchProbe probe, int number, AudioClip clip, int kind)
        {
            probe.soundBank.sounds[number] = new EmuGameBase.Sound(clip, kind);
        }

        static bool Playing(DispatchProbe probe, int number)
        {
            AudioSource source;
            return probe.soundBank.playing.TryGetValue(number, out source) && source.isPlaying;
        }

        [CorvaTest]
        public static void EachKindDoesWhatTheDispatchTableSays()
        {
            int[] plays = { 2, 3, 6, 8, 9, 4, 14 };
            int[] stopsOneBelow = { 10, 13 };
            int[] stopsItself = { 11, 15 };
            int[] logsOnly = { 12, 17, 18 };
            int[] nothing = { 0, 1, 5, 7, 19, 40 };
            foreach (int kind in plays)
            {
                DispatchProbe probe = MakeProbe();
                Register(probe, 30, s_Long, kind);
                probe.Dispatch(30);
                Assert.True(Playing(probe, 30), "kind " + kind + " plays its clip");
                Assert.True(probe.soundBank.playing[30].clip == s_Long, "kind " + kind + ": the registered clip");
                End(probe);
            }
            foreach (int kind in stopsOneBelow)
            {
                DispatchProbe probe = MakeProbe();
                Register(probe, 29, s_Long, 3);
                Register(probe, 30, null, kind);
                probe.Dispatch(29);
                Assert.True(Playing(probe, 29), "kind " + kind + ": the sound below plays");
                AudioSource source = probe.soundBank.playing[29];
                probe.Dispatch(30);
                Assert.False(probe.soundBank.playing.ContainsKey(29), "kind " + kind + " stops the number below it");
                Assert.False(source.isPlaying, "kind " + kind + ": its source is stopped");
                End(probe);
            }
            foreach (int kind in stopsItself)
            {
                DispatchProbe probe = MakeProbe();
                Register(probe, 30, s_Long, kind);
                probe.soundBank.Play(30, s_Long, false);
                Native.ClearCapturedLog();
                probe.Dispatch(30);
                Assert.False(probe.soundBank.playing.ContainsKey(30), "kind " + kind + " stops its own number");
                Assert.Equal(kind == 15, SessionFixture.LogContains("kind 15"), "kind " + kind + ": the diagnostic line");
                End(probe);
            }
            foreach (int kind in logsOnly)
            {
                DispatchProbe probe = MakeProbe();
                Register(probe, 20, s_Long, 3);
                Register(probe, 30, s_Long, kind);
                probe.Dispatch(20);
                Native.ClearCapturedLog();
                probe.Dispatch(30);
                Assert.True(SessionFixture.LogContains("kind " + kind), "kind " + kind + " writes its line");
                Assert.False(probe.soundBank.playing.ContainsKey(30), "kind " + kind + " plays nothing");
                Assert.True(Playing(probe, 20), "kind " + kind + " stops nothing");
                End(probe);
            }
            foreach (int kind in nothing)
            {
                DispatchProbe probe = MakeProbe();
                Register(probe, 20, s_Long, 3);
                Register(probe, 30, s_Long, kind);
                probe.Dispatch(20, 30);
                Assert.False(probe.soundBank.playing.ContainsKey(30), "kind " + kind + " plays nothing");
                Assert.True(Playing(probe, 20), "kind " + kind + " stops nothing");
                End(probe);
            }
        }

        [CorvaTest]
        public static void UnregisteredNumbersPlayNothingButAReportedKind16StopsEverything()
        {
            DispatchProbe probe = MakeProbe();
            probe.kindsReported = true;
            Register(probe, 20, s_Long, 3);
            Register(probe, 21, s_Long, 3);
            probe.Dispatch(20, 21, 99);
            Assert.Equal(2, probe.soundBank.playing.Count, "an unregistered number is skipped");
            AudioSource first = probe.soundBank.playing[20];
            probe.Dispatch(16 << 16 | 99);
            Assert.Equal(0, probe.soundBank.playing.Count, "kind 16 stops all, its number unregistered");
            Assert.False(first.isPlaying, "the sources are stopped");
            End(probe);
        }

        [CorvaTest]
        public static void ANumberReusesItsSourceAndThe65thBusySoundIsDropped()
        {
            DispatchProbe probe = MakeProbe();
            Register(probe, 20, s_Long, 3);
            probe.Dispatch(20, 20);
            Assert.Equal(1, probe.soundBank.playing.Count, "two entries of one number: one source");
            AudioSource source = probe.soundBank.playing[20];
            probe.Dispatch(20);
            Assert.True(probe.soundBank.playing[20] == source, "the next frame restarts it on the same source");
            for (int n = 100; n < 163; ++n)
                Register(probe, n, s_Long, 3);
            Register(probe, 200, s_Long, 3);
            for (int n = 100; n < 163; ++n)
                probe.Dispatch(n);
            Assert.Equal(64, probe.soundBank.playing.Count, "64 sources busy");
            Assert.True(probe.soundBank.FindIdleSource() == null, "none idle");
            probe.Dispatch(200);
            Assert.False(probe.soundBank.playing.ContainsKey(200), "the 65th is not played");
            Assert.Equal(64, probe.soundBank.playing.Count, "and takes nothing from the others");
            End(probe);
        }

        static IEnumerator UntilFinished(AudioSource source)
        {
            for (int frame = 0; frame < 120 && source.isPlaying; ++frame)
                yield return null;
            Assert.False(source.isPlaying, "the short clip ends");
        }

        [CorvaTest]
        public static IEnumerator PausingDropsFinishedSoundsAndResumingStartsOnlyThePausedOnes()
        {
            DispatchProbe probe = MakeProbe();
            Register(probe, 20, s_Long, 3);
            Register(probe, 21, s_Short, 3);
            probe.Dispatch(20, 21);
            AudioSource held = probe.soundBank.playing[20];
            AudioSource ended = probe.soundBank.playing[21];
            IEnumerator wait = UntilFinished(ended);
            while (wait.MoveNext())
                yield return wait.Current;
            probe.SetPaused(true);
            Assert.True(probe.paused, "the session is paused");
            Assert.False(probe.soundBank.playing.ContainsKey(21), "the finished sound is dropped");
            Assert.True(probe.soundBank.playing.ContainsKey(20), "the paused one is kept");
            Assert.False(held.isPlaying, "and paused");
            probe.SetPaused(false);
            Assert.True(held.isPlaying, "resuming plays it again");
            Assert.False(ended.isPlaying, "the dropped one stays silent");
            End(probe);
        }

        [CorvaTest]
        public static IEnumerator AFinishedSourceTakenByAnotherNumberIsNoLongerTheOldNumbers()
        {
            DispatchProbe probe = MakeProbe();
            Register(probe, 21, s_Short, 3);
            Register(probe, 22, s_Long, 3);
            probe.Dispatch(21);
            AudioSource source = probe.soundBank.playing[21];
            IEnumerator wait = UntilFinished(source);
            while (wait.MoveNext())
                yield return wait.Current;
            Assert.True(probe.soundBank.playing.ContainsKey(21), "a finished sound stays assigned");
            probe.Dispatch(22);
            Assert.True(probe.soundBank.playing[22] == source, "the first idle source is the finished one");
            Assert.False(probe.soundBank.playing.ContainsKey(21), "the old number lets go of it");
            probe.soundBank.Stop(21);
            Assert.True(source.isPlaying, "stopping the old number leaves the new sound playing");
            End(probe);
        }

        static byte[] Wav(int samples)
        {
            MemoryStream stream = new MemoryStream();
            BinaryWriter writer = new BinaryWriter(stream);
            writer.Write(new[] { (byte)'R', (byte)'I', (byte)'F', (byte)'F' });
            writer.Write(36 + samples * 2);
            writer.Write(new[] { (byte)'W', (byte)'A', (byte)'V', (byte)'E', (byte)'f', (byte)'m', (byte)'t', (byte)' ' });
            writer.Write(16);
            writer.Write((short)1);
            writer.Write((short)1);
            writer.Write(22050);
            writer.Write(22050 * 2);
            writer.Write((short)2);
            writer.Write((short)16);
            writer.Write(new[] { (byte)'d', (byte)'a', (byte)'t', (byte)'a' });
            writer.Write(samples * 2);
            for (int i = 0; i < samples; ++i)
                writer.Write((short)(8000.0 * Math.Sin(2 * Math.PI * i / 50.0)));
            writer.Flush();
            return stream.ToArray();
        }

        [CorvaTest]
        public static IEnumerator TheFileLoaderRegistersWhatLoadsAndSkipsRegisteredAndFailedNumbers()
        {
            string folder = Path.Combine(SessionFixture.RomFolder, "Sounds with space");
            Directory.CreateDirectory(folder);
            File.WriteAllBytes(Path.Combine(folder, "8.wav"), Wav(2205));
            File.WriteAllBytes(Path.Combine(folder, "9.wav"), Wav(1000));
            string prefix = "file://" + folder.Replace("%", "%25").Replace(" ", "%20") + "/";
            DispatchProbe probe = MakeProbe();
            Register(probe, 9, s_Short, 6);
            List<KeyValuePair<int, string>> files = new List<KeyValuePair<int, string>>
            {
                new KeyValuePair<int, string>(8, prefix + "8.wav"),
                new KeyValuePair<int, string>(9, prefix + "9.wav"),
                new KeyValuePair<int, string>(10, prefix + "10.wav"),
            };
            Native.ClearCapturedLog();
            Coroutine loading = probe.StartCoroutine(probe.soundBank.LoadSoundFiles(files));
            Assert.True(loading != null, "the loader runs");
            for (int frame = 0; frame < 600 && !SessionFixture.LogContains("10.wav"); ++frame)
                yield return null;
            Assert.True(probe.soundBank.Lookup(8) != null, "8 loaded");
            Assert.Equal(2205, probe.soundBank.Lookup(8).clip.samples, "8's clip is the WAV");
            Assert.Equal(3, probe.soundBank.Lookup(8).kind, "loaded sounds play with kind 3");
            Assert.True(probe.soundBank.Lookup(9).clip == s_Short, "9 was registered: not requested again");
            Assert.Equal(6, probe.soundBank.Lookup(9).kind, "and keeps its kind");
            Assert.True(probe.soundBank.Lookup(10) == null, "a missing file leaves 10 unregistered");
            End(probe);
            Directory.Delete(folder, true);
        }

        [CorvaTest]
        public static void ADispatchAllocatesNothing()
        {
            DispatchProbe probe = MakeProbe();
            Register(probe, 20, s_Long, 3);
            Register(probe, 21, s_Long, 4);
            Register(probe, 23, null, 10);
            int[] entries = { 20, 21, -1, 22, 23, 20 };
            probe.Dispatch(entries);
            probe.Dispatch(entries);
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int step = 0; step < 1000; ++step)
                probe.PlayCollectedSounds();
            long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
            Assert.Equal(0L, allocated, "bytes allocated by 1,000 dispatches");
            End(probe);
        }
    }
}
