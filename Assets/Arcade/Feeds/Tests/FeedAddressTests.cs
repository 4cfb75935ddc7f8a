// The feed addresses a user points the cache at: an empty one asks for nothing and says nothing;
// one web requests refuse (another scheme, a file outside the application's folders) is logged
// once, with the address, and leaves the posters as they are; a server that takes the request and
// never answers leaves them blank while the frames go on.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Net;
using System.Net.Sockets;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace FeedTests
{
    public static class FeedAddressTests
    {
        const double kLongestFrameSeconds = 2.0;

        static LinkObject Poster(string name)
        {
            GameObject poster = FeedFixture.Make(name);
            poster.AddComponent<MeshRenderer>().sharedMaterial = Native.MakeMaterial(DisplayAndPosterTests.kPictureShader);
            return poster.AddComponent<LinkObject>();
        }

        static int LinesWith(LogWatch log, string text)
        {
            return log.Lines.FindAll(line => line.Contains(text)).Count;
        }

        [CorvaTest]
        public static IEnumerator EmptyAddressesFetchNothingAndSayNothing()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            LinkObject poster = Poster("PosterLeft");
            yield return null;
            TextureFileCache.SceneFeedAddress = "";
            TextureFileCache.AppFeedAddress = "";
            int mark = FeedFixture.ServerPaths().Count;
            LogWatch log = new LogWatch();
            cache.StartLoading();
            foreach (object step in FeedFixture.Settle()) yield return step;
            cache.Reload();
            foreach (object step in FeedFixture.Settle()) yield return step;
            Assert.Equal("", string.Join(" | ", log.Lines.ToArray()), "nothing said on the start-up load and the reload");
            Assert.Equal(mark, FeedFixture.ServerPaths().Count, "nothing asked of the server");
            Assert.True(cache.sceneFeedText == null && cache.appFeedText == null, "no feed text");
            Assert.True(poster.texture == null && !poster.hasOwnMaterial, "the poster as it was");
        }

        // (address, what the line names besides the address)
        [CorvaTest]
        public static IEnumerator AnAddressWebRequestsRefuseIsLoggedOnceWithIt()
        {
            string[,] cases =
            {
                { "ftp://127.0.0.1/feeds/scene.xml", "scheme 'ftp'" },
                { "gopher://127.0.0.1/scene.xml", "scheme 'gopher'" },
                { "file:///etc/hostname", "outside the application's folders" },
            };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                TextureFileCache cache = FeedFixture.Fresh();
                LinkObject poster = Poster("PosterLeft");
                yield return null;
                string address = cases[c, 0];
                TextureFileCache.SceneFeedAddress = address;
                TextureFileCache.AppFeedAddress = "";
                LogWatch log = new LogWatch();
                cache.StartLoading();
                foreach (object step in FeedFixture.Until(() => LinesWith(log, FeedNames.NoFeedText) > 0, "the apply of " + address)) yield return step;
                foreach (object step in FeedFixture.Settle()) yield return step;
                List<string> naming = log.Lines.FindAll(line => line.Contains(address));
                Assert.Equal(1, naming.Count, address + " named once: " + string.Join(" | ", log.Lines.ToArray()));
                Assert.True(naming[0].Contains(cases[c, 1]), address + ": the line says why: " + naming[0]);
                Assert.True(cache.sceneFeedText == null, address + ": no feed text");
                Assert.True(poster.texture == null && !poster.hasOwnMaterial, address + ": the poster as it was");
            }
        }

        // A listener on 127.0.0.1 that takes the connection and never answers: the poster stays blank
        // and the frames go on, a second's worth of them, while the request waits. No frame from the
        // start of the load on is held while the request waits: a fetch that waited for its answer in
        // the frame (until some time-out) would hold one for seconds; the bound is far above a loaded
        // machine's frame.
        [CorvaTest]
        public static IEnumerator AFeedThatNeverAnswersLeavesThePostersBlankAndTheFramesGoOn()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            LinkObject poster = Poster("PosterLeft");
            yield return null;
            TcpListener silent = new TcpListener(IPAddress.Loopback, 0);
            silent.Start();
            List<TcpClient> taken = new List<TcpClient>();
            try
            {
                int port = ((IPEndPoint)silent.LocalEndpoint).Port;
                TextureFileCache.SceneFeedAddress = "http://127.0.0.1:" + port + "/scene.xml";
                TextureFileCache.AppFeedAddress = "";
                System.Diagnostics.Stopwatch sinceLoad = System.Diagnostics.Stopwatch.StartNew();
                double lastFrame = 0.0, longestFrame = 0.0;
                cache.StartLoading();
                while (!silent.Pending())
                {
                    Assert.True(sinceLoad.Elapsed.TotalSeconds < 30.0, "the request reaching the silent server in time");
                    yield return null;
                    longestFrame = Math.Max(longestFrame, sinceLoad.Elapsed.TotalSeconds - lastFrame);
                    lastFrame = sinceLoad.Elapsed.TotalSeconds;
                }
                taken.Add(silent.AcceptTcpClient());
                int firstFrame = Time.frameCount;
                float firstTime = Time.time;
                System.Diagnostics.Stopwatch clock = System.Diagnostics.Stopwatch.StartNew();
                while (clock.Elapsed.TotalSeconds < 1.0 || Time.frameCount - firstFrame < 30)
                {
                    yield return null;
                    longestFrame = Math.Max(longestFrame, sinceLoad.Elapsed.TotalSeconds - lastFrame);
                    lastFrame = sinceLoad.Elapsed.TotalSeconds;
                }
                Assert.True(longestFrame < kLongestFrameSeconds, "no frame held by the waiting request: the longest took " + longestFrame + " s");
                Assert.True(Time.frameCount - firstFrame >= 30, "the frames went on");
                Assert.True(Time.time > firstTime, "the engine's clock went on");
                Assert.True(cache.sceneFeedText == null, "no feed text");
                Assert.True(poster.texture == null && !poster.hasOwnMaterial, "the poster stays blank");
            }
            finally
            {
                foreach (TcpClient client in taken)
                    client.Close();
                silent.Stop();
                cache.StopAllCoroutines();
            }
        }
    }
}
