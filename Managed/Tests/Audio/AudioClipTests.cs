// AudioClip.Create's checks, in order and before any native clip exists, and the clip's two
// callbacks as the audio engine invokes them (by name, from a thread of its own), on the audio
// module; a created clip read back from it.
using System;
using System.Threading;
using CorvaEngine;

namespace CorvaTests.AudioTests
{
    public static class AudioClipTests
    {
        // A sample buffer of length x channels floats must stay under 2^31 bytes: 536,870,911 samples.
        const int kMostSamples = int.MaxValue / sizeof(float);

        struct Refusal
        {
            public string name; public int length, channels, frequency; public Type exception; public string word;
            public Refusal(string name, int length, int channels, int frequency, Type exception, string word)
            {
                this.name = name; this.length = length; this.channels = channels; this.frequency = frequency;
                this.exception = exception; this.word = word;
            }
        }

        [CorvaTest]
        public static void CreateChecksItsArgumentsInOrderBeforeAnyNativeCall()
        {
            Refusal[] cases = {
                new Refusal(null, 0, 0, 0, typeof(NullReferenceException), null),
                new Refusal("clip", 0, 0, 0, typeof(ArgumentException), "Length"),
                new Refusal("clip", -5, 1, 44100, typeof(ArgumentException), "Length"),
                new Refusal("clip", 10, 0, 0, typeof(ArgumentException), "channels"),
                new Refusal("clip", 10, -1, 44100, typeof(ArgumentException), "channels"),
                new Refusal("clip", 10, 1, 0, typeof(ArgumentException), "Frequency"),
                new Refusal("clip", 10, 1, int.MinValue, typeof(ArgumentException), "Frequency"),
                new Refusal("clip", kMostSamples + 1, 1, 44100, typeof(ArgumentException), "32 bits"),
                new Refusal("clip", (kMostSamples + 1) / 2, 2, 44100, typeof(ArgumentException), "32 bits"),
                new Refusal("clip", int.MaxValue, int.MaxValue, 44100, typeof(ArgumentException), "32 bits"),
            };
            foreach (Refusal c in cases)
            {
                string what = (c.name ?? "null") + " " + c.length + " " + c.channels + " " + c.frequency;
                int clipsBefore = Native.LiveAudioClipCount();
                Exception raised = null;
                try { AudioClip.Create(c.name, c.length, c.channels, c.frequency, false, false); }
                catch (Exception e) { raised = e; }
                Assert.True(raised != null && raised.GetType() == c.exception, what + ": " + (raised == null ? "nothing" : raised.GetType().Name) + " raised");
                if (c.word != null)
                    Assert.True(raised.Message.Contains(c.word), what + ": the message names the argument: " + raised.Message);
                Assert.Equal(clipsBefore, Native.LiveAudioClipCount(), what + ": no native clip");
            }

            // The largest buffer that fits is made, as a stream read from its callbacks.
            int before = Native.LiveAudioClipCount();
            AudioClip big = AudioClip.Create("big", kMostSamples, 1, 44100, false, true);
            Assert.True((object)big != null, "the largest clip");
            Assert.Equal(before + 1, Native.LiveAudioClipCount(), "the native clip is made");
            Assert.Equal("big", big.name, "named");
            Assert.Equal(kMostSamples, big.samples, "with every frame");
        }

        [CorvaTest]
        public static void TheCallbacksGivenToCreateAreInvokedByNameFromTheMixingThread()
        {
            int mainThread = Thread.CurrentThread.ManagedThreadId;
            int readerThread = mainThread, readerCalls = 0, position = -1;
            AudioClip.PCMReaderCallback reader = data =>
            {
                ++readerCalls;
                readerThread = Thread.CurrentThread.ManagedThreadId;
                for (int i = 0; i < data.Length; ++i)
                    data[i] = 0.25f * i;
            };
            AudioClip.PCMSetPositionCallback setPosition = p => position = p;

            AudioClip clip = AudioClip.Create("tone", 100, 2, 22050, true, false, reader, setPosition);
            Assert.Equal(2, clip.channels, "the clip is initialised with the callbacks in place");
            // A clip that is not a stream reads its samples once as it is made, on this thread.
            Assert.True(readerCalls > 0, "the samples were read as the clip was made");
            Assert.Equal(mainThread, readerThread, "there on the calling thread");
            readerCalls = 0;
            float[] samples = new float[4];
            Assert.True(Native.InvokeClipReader(clip, samples), "the reader is invoked");
            Assert.Equal(1, readerCalls, "once");
            Assert.NotEqual(mainThread, readerThread, "on the mixing thread");
            Assert.Equal("0 0.25 0.5 0.75", string.Join(" ", Array.ConvertAll(samples, s => s.ToString(System.Globalization.CultureInfo.InvariantCulture))), "the samples written into the engine's array");
            Assert.True(Native.InvokeClipSetPosition(clip, 4410), "the position callback is invoked");
            Assert.Equal(4410, position, "with the new position");

            // The reader alone: the position callback is not set, and invoking it does nothing.
            readerCalls = 0;
            position = -1;
            AudioClip readerOnly = AudioClip.Create("reader", 100, 1, 22050, false, true, reader);
            readerCalls = 0;
            Assert.True(Native.InvokeClipSetPosition(readerOnly, 7), "no position callback: nothing runs, nothing raises");
            Assert.Equal(-1, position, "no position callback was given");
            Assert.True(Native.InvokeClipReader(readerOnly, samples), "the reader");
            Assert.Equal(1, readerCalls, "the reader given alone");
        }

        [CorvaTest]
        public static void WithoutHandlersTheCallbacksDoNothing()
        {
            AudioClip clip = AudioClip.Create("silent", 100, 1, 22050, false, false);
            float[] samples = { 1, 2, 3 };
            Assert.True(Native.InvokeClipReader(clip, samples), "no reader: nothing raises");
            Assert.Equal("1 2 3", string.Join(" ", Array.ConvertAll(samples, s => s.ToString())), "the array is left as it was");
            Assert.True(Native.InvokeClipSetPosition(clip, 3), "no position callback: nothing raises");
        }

        [CorvaTest]
        public static void TheEventsAddAndRemoveHandlers()
        {
            AudioClip clip = new AudioClip();
            string calls = "";
            AudioClip.PCMReaderCallback first = data => calls += "first ";
            AudioClip.PCMReaderCallback second = data => calls += "second ";
            AudioClip.PCMSetPositionCallback moved = p => calls += "moved " + p + " ";
            float[] samples = new float[1];

            clip.pcmReaderCallback += first;
            clip.pcmReaderCallback += second;
            clip.pcmSetPositionCallback += moved;
            Native.InvokeClipReader(clip, samples);
            Native.InvokeClipSetPosition(clip, 9);
            Assert.Equal("first second moved 9 ", calls, "both readers in the order added, and the position callback");

            calls = "";
            clip.pcmReaderCallback -= first;
            Native.InvokeClipReader(clip, samples);
            Assert.Equal("second ", calls, "the first removed");

            calls = "";
            clip.pcmReaderCallback -= second;
            clip.pcmSetPositionCallback -= moved;
            clip.pcmReaderCallback -= second;
            Assert.True(Native.InvokeClipReader(clip, samples), "all removed, and one removed twice");
            Assert.True(Native.InvokeClipSetPosition(clip, 1), "the position callback removed");
            Assert.Equal("", calls, "nothing runs");
        }

        // 22,050 samples at 44,100 Hz last half a second.
        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.AudioClip::Construct_Internal")]
        [NeedsInternalCall("CorvaEngine.AudioClip::get_samples")]
        public static void ACreatedClipHasTheGivenShape()
        {
            AudioClip clip = AudioClip.Create("shape", 22050, 2, 44100, false, false);
            Assert.Equal(22050, clip.samples, "samples");
            Assert.Equal(2, clip.channels, "channels");
            Assert.Equal(44100, clip.frequency, "frequency");
            Assert.Near(0.5, clip.length, 1e-6, "length");
            float[] written = { 0.5f, -0.5f, 0.25f, -0.25f };
            clip.SetData(written, 10);
            float[] read = new float[4];
            clip.GetData(read, 10);
            Assert.Equal(string.Join(" ", Array.ConvertAll(written, s => s.ToString())), string.Join(" ", Array.ConvertAll(read, s => s.ToString())), "the samples set");
        }
    }
}
