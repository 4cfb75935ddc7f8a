// What the feed tests share: the project's test HTTP server on 127.0.0.1 with files written by the
// tests, PNG pictures of known colours made here, a fresh cache component with its folders, the
// promotion state and the preferences emptied, the addresses pointed at the server, the network
// reachable, and waits bounded in real time.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using CorvaEngine;
using CorvaTests;

namespace FeedTests
{
    public static class FeedFixture
    {
        const double kWaitSeconds = 20.0;
        static readonly List<GameObject> s_Made = new List<GameObject>();
        static int s_Serial;

        public static string Server()
        {
            string url = Native.StartTestHttpServer();
            Assert.True(!string.IsNullOrEmpty(url), "the test server started");
            return url;
        }

        // The file served at the returned address.
        public static string Serve(string name, byte[] data)
        {
            string server = Server();
            File.WriteAllBytes(Path.Combine(Native.TestHttpFilesFolder(), name), data);
            return server + "/files/" + name;
        }

        public static string ServeText(string name, string text)
        {
            return Serve(name, System.Text.Encoding.UTF8.GetBytes(text));
        }

        // A name no other test of the run uses, so that the server's log tells the tests apart.
        public static string Unique(string stem)
        {
            return stem + "-" + (++s_Serial) + "-" + Guid.NewGuid().ToString("N").Substring(0, 8);
        }

        public static byte[] Png(int width, int height, Color colour)
        {
            Texture2D picture = new Texture2D(width, height);
            Color[] pixels = new Color[width * height];
            for (int i = 0; i < pixels.Length; i++)
                pixels[i] = colour;
            picture.SetPixels(pixels);
            picture.Apply();
            byte[] png = picture.EncodeToPNG();
            CorvaEngine.Object.DestroyImmediate(picture);
            return png;
        }

        // The first texel of a picture as 0xRRGGBBAA.
        public static int FirstTexel(Texture picture)
        {
            Texture2D texture = picture as Texture2D;
            Assert.True(texture != null, "a two-dimensional picture");
            int width, height;
            byte[] rgba = Native.DecodeTestPNG(texture.EncodeToPNG(), out width, out height);
            Assert.True(rgba != null && rgba.Length >= 4, "the picture encodes to a PNG");
            return rgba[0] << 24 | rgba[1] << 16 | rgba[2] << 8 | rgba[3];
        }

        public static int Texel(Color colour)
        {
            return (int)Math.Round(colour.r * 255) << 24 | (int)Math.Round(colour.g * 255) << 16
                | (int)Math.Round(colour.b * 255) << 8 | (int)Math.Round(colour.a * 255);
        }

        public static GameObject Make(string name)
        {
            GameObject made = new GameObject(name);
            s_Made.Add(made);
            return made;
        }

        // Everything of the earlier tests gone, and a new cache whose error picture comes from a file
        // of non-image bytes in the caches folder.
        public static TextureFileCache Fresh()
        {
            foreach (GameObject made in s_Made)
                if (made != null)
                    CorvaEngine.Object.DestroyImmediate(made);
            s_Made.Clear();
            Native.SetTestReachability(2);
            TextureFileCache.ClearRegistries();
            AppFlags.Promotions.Clear();
            AppFlags.PromotionStatsList.Clear();
            AppFlags.PromotionShowing = false;
            AppFlags.SkipNextResumePromotion = false;
            ArcadeSceneController.Instance = null;
            ArcadeFrontEnd.Current = null;
            foreach (string key in new[] { FeedNames.PromotionsEnabledKey, FeedNames.FeedVersionKey, FeedNames.PromotionStatsKey })
                PlayerPrefs.DeleteKey(key);
            foreach (string folder in new[] { FeedNames.ScenePictureFolder, FeedNames.PromotionPictureFolder })
            {
                string path = Path.Combine(Application.temporaryCachePath, folder);
                if (Directory.Exists(path))
                    Directory.Delete(path, true);
            }
            string reference = Path.Combine(Application.temporaryCachePath, "FeedReference.bin");
            Directory.CreateDirectory(Application.temporaryCachePath);
            File.WriteAllText(reference, "not a picture\n");
            TextureFileCache.ReferenceAddress = TextureFileCache.LocalAddress(reference);
            TextureFileCache.SceneFeedAddress = Server() + "/missing";
            TextureFileCache.AppFeedAddress = Server() + "/missing";
            return Make("Feeds").AddComponent<TextureFileCache>();
        }

        // Frames until done, at most kWaitSeconds of real time.
        public static IEnumerable Until(Func<bool> done, string what)
        {
            Stopwatch clock = Stopwatch.StartNew();
            while (!done())
            {
                Assert.True(clock.Elapsed.TotalSeconds < kWaitSeconds, "in time: " + what);
                yield return null;
            }
        }

        // Frames for a while, so that what should not happen has had the time to.
        public static IEnumerable Frames(int count)
        {
            for (int i = 0; i < count; i++)
                yield return null;
        }

        // Frames while requests run: at least the frames asked for and a quarter second of real time.
        public static IEnumerable Settle()
        {
            Stopwatch clock = Stopwatch.StartNew();
            int frames = 0;
            while (frames < 10 || clock.Elapsed.TotalSeconds < 0.25)
            {
                frames++;
                yield return null;
            }
        }

        public static List<string> ServerPaths()
        {
            string text = Native.TestHttpRequestPaths();
            return new List<string>(text.Split(new[] { '\n' }, StringSplitOptions.RemoveEmptyEntries));
        }

        public static int CountPath(List<string> paths, int from, string path)
        {
            int count = 0;
            for (int i = from; i < paths.Count; i++)
                if (paths[i] == path)
                    count++;
            return count;
        }

        public static string PathOf(string address)
        {
            int slash = address.IndexOf('/', "http://".Length);
            return address.Substring(slash);
        }

        public static bool HasLine(VantrelTests.LogWatch log, string line)
        {
            foreach (string seen in log.Lines)
                if (seen.Contains(line))
                    return true;
            return false;
        }
    }
}
