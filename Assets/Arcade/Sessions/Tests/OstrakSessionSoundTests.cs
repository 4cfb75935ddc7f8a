// The Ostrak session's sounds and steps on the real machine: the sound files in the ROM folder load
// over file:// URLs and play when the test program sends their numbers, a number without a file
// plays nothing, pausing stops the machine and its sounds, and a machine step allocates nothing.
using System;
using System.Collections;
using System.IO;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public static class OstrakSessionSoundTests
    {
        static byte[] Wav(int samples, double period)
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
                writer.Write((short)(8000.0 * Math.Sin(2 * Math.PI * i / period)));
            writer.Flush();
            return stream.ToArray();
        }

        static IEnumerator UntilTick(int tick)
        {
            for (int frame = 0; frame < 400 && SessionFixture.Ticks() < tick; ++frame)
                yield return null;
            Assert.True(SessionFixture.Ticks() >= tick, "the program reached tick " + tick);
        }

        [CorvaTest]
        public static IEnumerator TheRomFoldersSoundsPlayWhenTheProgramSendsTheirNumbers()
        {
            SessionFixture.InstallRoms();
            string sounds = SessionFixture.RomFolder + "/Sounds";
            Directory.CreateDirectory(sounds);
            // Two seconds each, longer than the 48 frames between the program's commands.
            File.WriteAllBytes(sounds + "/8.wav", Wav(44100, 50));
            File.WriteAllBytes(sounds + "/57.wav", Wav(44100, 70));
            File.WriteAllBytes(sounds + "/115.wav", Wav(44100, 90));
            RecordingOstrak session = SessionFixture.MakeSession<RecordingOstrak>();
            // The program sends 8 at tick 40, 115 (outside the table) at 88 and 57 at 136.
            IEnumerator run = UntilTick(40);
            while (run.MoveNext())
                yield return run.Current;
            Assert.True(session.soundBank.Lookup(8) != null, "8 was loaded from the folder by then");
            Assert.Equal(44100, session.soundBank.Lookup(8).clip.samples, "its clip is the file's");
            Assert.True(session.soundBank.playing.ContainsKey(8), "8 plays at tick 40");
            Assert.True(session.soundBank.playing[8].isPlaying, "on a playing source");
            run = UntilTick(88);
            while (run.MoveNext())
                yield return run.Current;
            Assert.True(session.soundBank.Lookup(115) == null, "115 is outside the session's numbers");
            Assert.False(session.soundBank.playing.ContainsKey(115), "and plays nothing");
            run = UntilTick(136);
            while (run.MoveNext())
                yield return run.Current;
            Assert.True(session.soundBank.playing.ContainsKey(57), "57 plays at tick 136");
            Assert.True(session.soundBank.playing[57].clip == session.soundBank.Lookup(57).clip, "with its own clip");
            Assert.Equal(2, session.soundBank.sounds.Count, "only the folder's files of 8-114 are registered");
            SessionFixture.End(session);
            Directory.Delete(sounds, true);
        }

        [CorvaTest]
        public static IEnumerator APausedSessionRunsNoMachineFramesAndResumesWhereItStopped()
        {
            SessionFixture.InstallRoms();
            RecordingOstrak session = SessionFixture.MakeSession<RecordingOstrak>();
            IEnumerator run = UntilTick(35);
            while (run.MoveNext())
                yield return run.Current;
            session.SetPaused(true);
            int steps = session.framesRun;
            int ticks = SessionFixture.Ticks();
            yield return 10;
            Assert.Equal(steps, session.framesRun, "no machine step while paused");
            Assert.Equal(ticks, SessionFixture.Ticks(), "the machine stands still");
            session.SetPaused(false);
            yield return 3;
            Assert.True(session.framesRun > steps, "resuming runs the machine again");
            Assert.True(SessionFixture.Ticks() - ticks <= 3, "from where it stopped");
            SessionFixture.End(session);
        }

        [CorvaTest]
        public static IEnumerator AMachineStepAllocatesNothing()
        {
            SessionFixture.InstallRoms();
            RecordingOstrak session = SessionFixture.MakeSession<RecordingOstrak>();
            IEnumerator run = UntilTick(35);
            while (run.MoveNext())
                yield return run.Current;
            session.SetPaused(true);
            // Warm: every path of the step has run once (sounds, the watch's reads, the upload).
            for (int i = 0; i < 3; ++i)
                session.MachineStep();
            long before = GC.GetAllocatedBytesForCurrentThread();
            // Through game 1's start, loss and continue: the watch reads and holds, no report yet.
            for (int i = 0; i < 60; ++i)
                session.MachineStep();
            long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
            Assert.Equal(0L, allocated, "bytes allocated by 60 machine steps");
            Assert.True(session.inGame, "the steps ran the program into its first game");
            SessionFixture.End(session);
        }
    }
}
