// "file" URLs: files of the application's folders are read from disk (a cached picture, a sound in
// the ROM folder beside Documents, spaces escaped), anything else is refused with an error and no
// bytes.
using System;
using System.Collections;
using System.Diagnostics;
using System.IO;
using CorvaEngine;

namespace CorvaTests.WebRequests
{
    public static class FileUrlTests
    {
        const double kTransferSeconds = 20.0;

        static string FileUrl(string path)
        {
            return "file://" + path.Replace("%", "%25").Replace(" ", "%20");
        }

        // A mono 16-bit WAV of the samples.
        static byte[] Wav(short[] samples, int rate)
        {
            MemoryStream stream = new MemoryStream();
            BinaryWriter writer = new BinaryWriter(stream);
            writer.Write(new[] { (byte)'R', (byte)'I', (byte)'F', (byte)'F' });
            writer.Write(36 + samples.Length * 2);
            writer.Write(new[] { (byte)'W', (byte)'A', (byte)'V', (byte)'E', (byte)'f', (byte)'m', (byte)'t', (byte)' ' });
            writer.Write(16);
            writer.Write((short)1);
            writer.Write((short)1);
            writer.Write(rate);
            writer.Write(rate * 2);
            writer.Write((short)2);
            writer.Write((short)16);
            writer.Write(new[] { (byte)'d', (byte)'a', (byte)'t', (byte)'a' });
            writer.Write(samples.Length * 2);
            foreach (short sample in samples)
                writer.Write(sample);
            writer.Flush();
            return stream.ToArray();
        }

        [CorvaTest]
        public static IEnumerator ASoundInTheRomFolderLoadsAsAClip()
        {
            string documents = Application.persistentDataPath;
            Assert.True(documents != "", "the Documents folder");
            string sounds = Path.Combine(Path.Combine(Path.Combine(Path.GetDirectoryName(documents), "Roms"), "Ostrak"), "Sounds");
            Directory.CreateDirectory(sounds);
            // A 441 Hz tone at 22,050 Hz: 50 samples a period, a tenth of a second.
            short[] samples = new short[2205];
            for (int i = 0; i < samples.Length; ++i)
                samples[i] = (short)(12000.0 * Math.Sin(2 * Math.PI * i / 50.0));
            string path = Path.Combine(sounds, "8 spoken.wav");
            File.WriteAllBytes(path, Wav(samples, 22050));

            WWW request = new WWW(FileUrl(path));
            Assert.True(request.url.Contains("8%20spoken.wav"), "the URL as given: " + request.url);
            for (Stopwatch clock = Stopwatch.StartNew(); !request.isDone;)
            {
                Assert.True(clock.Elapsed.TotalSeconds < kTransferSeconds, "the read ends in time");
                yield return null;
            }
            Assert.Equal(null, request.error, "read from the ROM folder");
            AudioClip clip = request.GetAudioClip(false);
            Assert.True(clip != null, "a clip of the WAV");
            Assert.Equal(2205, clip.samples, "its samples");
            Assert.Equal(1, clip.channels, "its channels");
            Assert.Equal(22050, clip.frequency, "its rate");
            Assert.Near(0.1, clip.length, 1e-6, "its length");
            float[] read = new float[samples.Length];
            clip.GetData(read, 0);
            for (int i = 0; i < samples.Length; ++i)
                if (Math.Abs(read[i] - samples[i] / 32768.0f) > 1e-6f)
                    Assert.Fail("sample " + i + ": " + read[i] + " for " + samples[i]);
            CorvaEngine.Object.DestroyImmediate(clip);
            request.Dispose();
        }

        [CorvaTest]
        public static IEnumerator ACachedFileIsServedAndOutsideFilesAreRefused()
        {
            string caches = Application.temporaryCachePath;
            Assert.True(caches != "", "the Caches folder");
            byte[] cached = { 0, 1, 2, 250, 255, 37, 32 };
            string path = Path.Combine(caches, "picture cache.bin");
            File.WriteAllBytes(path, cached);
            string[,] refused = {
                { "file:///etc/passwd", "'/etc/passwd' is outside the application's folders" },
                { FileUrl(caches) + "/%2E%2E/%2E%2E/%2E%2E/%2E%2E/%2E%2E/%2E%2E/%2E%2E/%2E%2E/%2E%2E/%2E%2E/%2E%2E/%2E%2E/etc/passwd", "'/etc/passwd' is outside the application's folders" },
                { "ftp://127.0.0.1:9/etc/passwd", "the scheme 'ftp' is not loaded" },
            };
            WWW served = new WWW(FileUrl(path));
            WWW[] refusals = new WWW[refused.GetLength(0)];
            for (int i = 0; i < refusals.Length; ++i)
                refusals[i] = new WWW(refused[i, 0]);
            for (Stopwatch clock = Stopwatch.StartNew(); !served.isDone || !Array.TrueForAll(refusals, r => r.isDone);)
            {
                Assert.True(clock.Elapsed.TotalSeconds < kTransferSeconds, "the reads end in time");
                yield return null;
            }
            Assert.Equal(null, served.error, "the cached file");
            Assert.Equal(Convert.ToBase64String(cached), Convert.ToBase64String(served.bytes), "its bytes");
            Assert.Equal("7", served.responseHeaders["CONTENT-LENGTH"], "its length header");
            for (int i = 0; i < refusals.Length; ++i)
            {
                string error = refusals[i].error;
                Assert.True(error != null && error.Contains(refused[i, 1]), refused[i, 0] + ": " + error);
                Assert.Equal(0, refusals[i].bytes.Length, refused[i, 0] + ": no bytes");
                refusals[i].Dispose();
            }
            served.Dispose();
        }
    }
}
