// The room's movie screen inside the engine, with the natives the bindings reach journaled and the
// reachability the scripts read set by the test: movies in rotation while online, the offline alert
// keeping the place, an empty first address doing nothing, feed addresses that are no web addresses
// refused, and a touch ray reaching the screen only within its reach.
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using ArcadeTests;
using VantrelTests;

namespace FrontEndTests
{
    public static class MovieStreamerTests
    {
        static readonly string[] s_Movies = { "http://127.0.0.1/a.mp4", "https://127.0.0.1/b.mp4", "http://127.0.0.1/c.mp4" };

        sealed class Screen
        {
            public MovieStreamer streamer;
            public GameObject indicator;
            public readonly List<string> natives = new List<string>();
            public AnalyticsRecorder analytics;

            public string[] Take()
            {
                string[] taken = natives.ToArray();
                natives.Clear();
                analytics.lines.Clear();
                return taken;
            }

            public int PlayedEvents()
            {
                return analytics.lines.FindAll(l => l == "LogEvent " + (AnalyticsEventId)MovieStreamer.MoviePlayedEvent + " untimed").Count;
            }
        }

        static Screen Make()
        {
            Screen screen = new Screen();
            GameObject prop = new GameObject("MovieScreen");
            screen.streamer = prop.AddComponent<MovieStreamer>();
            screen.indicator = new GameObject("MovieIndicator");
            screen.streamer.indicator = screen.indicator;
            screen.analytics = AnalyticsRecorder.Install();
            NativeBinding.journal = screen.natives.Add;
            ArcadeSceneController.Instance = null;
            return screen;
        }

        static void Finish(Screen screen)
        {
            NativeBinding.journal = null;
            NativeBinding.ClearPlatformForTests();
            EventTracker.Sink = null;
            Native.SetTestReachability(-1);
            Object.DestroyImmediate(screen.streamer.gameObject);
            Object.DestroyImmediate(screen.indicator);
        }

        static string Played(string address)
        {
            return "_PlayMovie " + address;
        }

        [CorvaTest]
        public static void OnlineTouchesPlayTheMoviesInTurnAndOfflineTheAlertKeepsThePlace()
        {
            Screen screen = Make();
            try
            {
                Native.SetTestReachability(2);
                screen.streamer.SetMovies(s_Movies);
                Assert.True(screen.indicator.GetComponent<SpriteFlicker>() != null, "the indicator shows a movie is there");
                List<string> played = new List<string>();
                for (int touch = 0; touch < 4; ++touch)
                {
                    screen.streamer.Activate();
                    played.AddRange(screen.natives);
                    screen.natives.Clear();
                }
                Assert.Equal(string.Join(", ", new[] { Played(s_Movies[0]), Played(s_Movies[1]), Played(s_Movies[2]), Played(s_Movies[0]) }),
                             string.Join(", ", played.ToArray()), "0, 1, 2, 0");
                Assert.Equal(4, screen.PlayedEvents(), "one event a movie");
                screen.Take();

                Native.SetTestReachability(0);
                screen.streamer.Activate();
                Assert.Equal("_deviceUtilityShowAlertWithTitleMessageAndButton " + MovieStreamer.OfflineTitle, string.Join(", ", screen.Take()),
                             "offline: the alert, no movie");
                Assert.Equal(1, screen.streamer.nextMovie, "the place kept");
                Native.SetTestReachability(2);
                screen.streamer.Activate();
                Assert.Equal(Played(s_Movies[1]), string.Join(", ", screen.Take()), "the same movie once online");

                // Off the phone nothing plays.
                NativeBinding.SetPlatformForTests(7);
                screen.streamer.Activate();
                Assert.Equal(0, screen.Take().Length, "off the phone");
                Assert.Equal(2, screen.streamer.nextMovie);
            }
            finally
            {
                Finish(screen);
            }
        }

        [CorvaTest]
        public static void AnEmptyFirstAddressOrAnAddressThatIsNoWebAddressPlaysNothing()
        {
            Screen screen = Make();
            try
            {
                Native.SetTestReachability(2);
                screen.streamer.SetMovies(new[] { "", s_Movies[1] });
                Assert.True(screen.indicator.GetComponent<SpriteFlicker>() == null, "an empty first address shows no indicator");
                screen.streamer.Activate();
                screen.streamer.Activate();
                Assert.Equal(0, screen.Take().Length, "every touch does nothing");
                Assert.Equal(0, screen.streamer.nextMovie);

                screen.streamer.SetMovies(null);
                screen.streamer.Activate();
                Assert.Equal(0, screen.Take().Length, "no list");

                LogWatch log = new LogWatch();
                screen.streamer.SetMovies(new[] { "file:///etc/hostname", "javascript:x" });
                screen.streamer.Activate();
                Assert.Equal(0, screen.Take().Length, "a file address from the feed plays nothing");
                int lines = 0;
                foreach (string line in log.Lines)
                    if (line.Contains(MovieStreamer.RefusedAddressLog))
                        ++lines;
                Assert.Equal(1, lines, "one line");
                Assert.Equal(0, screen.streamer.nextMovie, "nor moves on");
            }
            finally
            {
                Finish(screen);
            }
        }

        [CorvaTest]
        public static void ATouchRayPlaysOnlyWhenItHitsTheScreenWithinItsReach()
        {
            Screen screen = Make();
            try
            {
                Native.SetTestReachability(2);
                screen.streamer.gameObject.AddComponent<BoxCollider>();
                screen.streamer.SetMovies(s_Movies);
                // A unit box at the origin: a ray from 25 units away misses the 20-unit reach, from 15 it hits.
                screen.streamer.HandleTouchRay(new Ray(new Vector3(0f, 0f, -25f), Vector3.forward));
                Assert.Equal(0, screen.Take().Length, "out of reach");
                screen.streamer.HandleTouchRay(new Ray(new Vector3(0f, 5f, -15f), Vector3.forward));
                Assert.Equal(0, screen.Take().Length, "past the screen");
                screen.streamer.HandleTouchRay(new Ray(new Vector3(0f, 0f, -15f), Vector3.forward));
                Assert.Equal(Played(s_Movies[0]), string.Join(", ", screen.Take()), "within reach");
            }
            finally
            {
                Finish(screen);
            }
        }

        // The feed's display that is also a movie screen gets the movies through the front end.
        [CorvaTest]
        public static void TheFrontEndHandsTheFeedsMovieLinksToTheScreen()
        {
            FrontEndBridge bridge = new FrontEndBridge();
            Screen screen = Make();
            try
            {
                Assert.True(bridge.SetMovieLinks(screen.streamer.gameObject, s_Movies), "a movie screen takes them");
                Assert.Equal(3, screen.streamer.movieUrls.Length);
                GameObject plain = new GameObject("PlainDisplay");
                Assert.True(!bridge.SetMovieLinks(plain, s_Movies), "another display does not");
                Object.DestroyImmediate(plain);
            }
            finally
            {
                Finish(screen);
            }
        }
    }
}
