// A coroutine yielding a WWW waits for the request to be done, in the engine's real host over the
// project's test HTTP server: the step after the yield runs in the first frame whose update finds
// the request done; what the request read is there after the wait; bad data ends the request, not
// the engine; a stop during the wait drops it and its hold on the request.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using CorvaEngine;

namespace CorvaTests.WebRequests
{
    public static class WebRequestTests
    {
        // Frames of the host take no time of their own: a transfer is bounded in real time.
        const double kTransferSeconds = 20.0;
        const int kHeldBodyBytes = 1 << 20;

        static string Server()
        {
            string url = Native.StartTestHttpServer();
            Assert.True(!string.IsNullOrEmpty(url), "the test server started");
            return url;
        }

        static Waiter NewWaiter(string name)
        {
            return (Waiter)new GameObject(name).AddComponent(typeof(Waiter));
        }

        // Asked at each step between frames while frames run until the request is done: the
        // coroutine has come back exactly when the request is done, in the frame that completed it.
        static bool StillWaiting(WWW request, Waiter waiter, Stopwatch clock)
        {
            if (request.isDone)
            {
                Assert.True(waiter.resumed, "back in the frame that found the request done");
                Assert.True(waiter.doneWhenResumed, "the request was done when the step ran");
                Assert.Equal(Time.frameCount, waiter.resumedFrame, "in that frame");
                return false;
            }
            Assert.False(waiter.resumed, "back before the request is done");
            Assert.True(clock.Elapsed.TotalSeconds < kTransferSeconds, "the request ends in time");
            return true;
        }

        static int[] DecodedTexels(Texture2D texture, out int width, out int height)
        {
            byte[] rgba = Native.DecodeTestPNG(texture.EncodeToPNG(), out width, out height);
            Assert.True(rgba != null, "the texture encodes to a PNG libpng reads");
            int[] texels = new int[rgba.Length / 4];
            for (int i = 0; i < texels.Length; ++i)
                texels[i] = rgba[4 * i] << 24 | rgba[4 * i + 1] << 16 | rgba[4 * i + 2] << 8 | rgba[4 * i + 3];
            return texels;
        }

        // Before the release: "/hold" holds its body back, so the stop comes during the wait.
        [CorvaTest]
        public static IEnumerator StopAllCoroutinesDuringTheWaitDropsIt()
        {
            string url = Server();
            Waiter waiter = NewWaiter("Stopped");
            WWW request = new WWW(url + "/hold", null, null);
            Assert.Equal(1, Native.WWWReferenceCount(request), "the managed request's own reference");
            waiter.StartCoroutine(waiter.Wait(request));
            Assert.Equal(2, Native.WWWReferenceCount(request), "and the wait's");
            yield return 2;
            waiter.StopAllCoroutines();
            // The wait's cleanup releases its reference, then frees its record.
            Assert.Equal(1, Native.WWWReferenceCount(request), "the wait released the request");
            yield return 3;
            Assert.False(waiter.resumed, "a stopped wait never resumes");
            Assert.False(request.isDone, "the body is still held back");
            request.Dispose();
            Assert.Equal(-1, Native.WWWReferenceCount(request), "disposed");
        }

        [CorvaTest]
        public static IEnumerator TheCoroutineWaitsWhileTheServerHoldsTheBodyBack()
        {
            string url = Server();
            Waiter waiter = NewWaiter("Held");
            WWW request = new WWW(url + "/hold", null, new[] { "X-Script-Header", "caf\u00e9 from C#" });
            waiter.StartCoroutine(waiter.Wait(request));
            for (int frame = 1; frame <= 3; ++frame)
            {
                yield return null;
                Assert.False(waiter.resumed, "still waiting after frame " + frame);
                Assert.False(request.isDone, "held back after frame " + frame);
            }
            WWW release = new WWW(url + "/release", null, null);
            for (Stopwatch clock = Stopwatch.StartNew(); StillWaiting(request, waiter, clock);)
                yield return null;
            Assert.Equal(null, request.error, "no error");
            byte[] body = request.bytes;
            Assert.Equal(kHeldBodyBytes, body.Length, "the whole body");
            Assert.Equal(-1, Array.FindIndex(body, b => b != (byte)'h'), "every byte as served");
            Dictionary<string, string> headers = request.responseHeaders;
            Assert.Equal(kHeldBodyBytes.ToString(), headers["CONTENT-LENGTH"], "the length header");
            Assert.Equal("CorvaTestServer", headers["SERVER"].Split(' ')[0], "the server header");
            Assert.Equal("4.5.5p5", Native.TestHttpRequestHeader("/hold", "X-Corva-Version"), "the engine's version header");
            // The header map reaches the server as UTF-8 text.
            Assert.Equal("caf\u00c3\u00a9 from C#", Native.TestHttpRequestHeader("/hold", "X-Script-Header"),
                         "the script's header, as the server reads its bytes");
            release.Dispose();
            request.Dispose();
        }

        [CorvaTest]
        public static IEnumerator BytesAndTextureAreReadAfterTheWait()
        {
            string url = Server();
            byte[] data = new byte[3000];
            for (int i = 0; i < data.Length; ++i)
                data[i] = (byte)(i * 7 % 256);
            File.WriteAllBytes(Path.Combine(Native.TestHttpFilesFolder(), "data.bin"), data);
            // Three by two, top row first as PNG stores it: red, green, blue; half-transparent grey,
            // black, white.
            byte[] texels = {
                255, 0, 0, 255,  0, 255, 0, 255,  0, 0, 255, 255,
                128, 128, 128, 128,  0, 0, 0, 255,  255, 255, 255, 255,
            };
            byte[] png = Native.EncodeTestPNG(texels, 3, 2);
            Assert.True(png != null, "libpng wrote the picture");
            File.WriteAllBytes(Path.Combine(Native.TestHttpFilesFolder(), "picture.png"), png);

            Waiter bytesWaiter = NewWaiter("Bytes");
            WWW bytesRequest = new WWW(url + "/files/data.bin", null, null);
            bytesWaiter.StartCoroutine(bytesWaiter.Wait(bytesRequest));
            for (Stopwatch clock = Stopwatch.StartNew(); StillWaiting(bytesRequest, bytesWaiter, clock);)
                yield return null;
            Assert.Equal(Convert.ToBase64String(data), Convert.ToBase64String(bytesRequest.bytes), "the served bytes");

            Waiter pictureWaiter = NewWaiter("Picture");
            WWW pictureRequest = new WWW(url + "/files/picture.png", null, null);
            pictureWaiter.StartCoroutine(pictureWaiter.Wait(pictureRequest));
            for (Stopwatch clock = Stopwatch.StartNew(); StillWaiting(pictureRequest, pictureWaiter, clock);)
                yield return null;
            Texture2D texture = pictureRequest.texture;
            int width, height;
            int[] read = DecodedTexels(texture, out width, out height);
            Assert.Equal(3, width, "width");
            Assert.Equal(2, height, "height");
            int[] expected = { unchecked((int)0xff0000ff), 0x00ff00ff, 0x0000ffff,
                               unchecked((int)0x80808080), 0x000000ff, unchecked((int)0xffffffff) };
            for (int i = 0; i < expected.Length; ++i)
                Assert.Equal(expected[i].ToString("x8"), read[i].ToString("x8"), "texel " + i);
            bytesRequest.Dispose();
            pictureRequest.Dispose();
        }

        // The placeholder is a red question mark on white, 8 x 8; its top row is "WWRRRRWW".
        static void AssertPlaceholder(Texture2D texture, string what)
        {
            int width, height;
            int[] read = DecodedTexels(texture, out width, out height);
            Assert.Equal(8, width, what + ": placeholder width");
            Assert.Equal(8, height, what + ": placeholder height");
            const int white = unchecked((int)0xffffffff), red = unchecked((int)0xff0000ff);
            int[] top = { white, white, red, red, red, red, white, white };
            for (int x = 0; x < 8; ++x)
                Assert.Equal(top[x].ToString("x8"), read[x].ToString("x8"), what + ": top row at " + x);
        }

        [CorvaTest]
        public static IEnumerator TruncatedDataAndNoPictureEndInTheirError()
        {
            string url = Server();
            Waiter shortWaiter = NewWaiter("Short");
            WWW truncated = new WWW(url + "/bad/short", null, null);
            shortWaiter.StartCoroutine(shortWaiter.Wait(truncated));
            for (Stopwatch clock = Stopwatch.StartNew(); StillWaiting(truncated, shortWaiter, clock);)
                yield return null;
            Assert.True(!string.IsNullOrEmpty(truncated.error), "a body shorter than its length is an error");
            AssertPlaceholder(truncated.texture, "truncated");

            File.WriteAllText(Path.Combine(Native.TestHttpFilesFolder(), "words.png"), "these bytes are no picture");
            Waiter wordsWaiter = NewWaiter("Words");
            WWW words = new WWW(url + "/files/words.png", null, null);
            wordsWaiter.StartCoroutine(wordsWaiter.Wait(words));
            for (Stopwatch clock = Stopwatch.StartNew(); StillWaiting(words, wordsWaiter, clock);)
                yield return null;
            Assert.Equal(null, words.error, "the transfer itself succeeded");
            AssertPlaceholder(words.texture, "no picture");
            truncated.Dispose();
            words.Dispose();
        }
    }
}
