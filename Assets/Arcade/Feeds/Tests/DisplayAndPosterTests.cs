// Picture displays: the index from the engine's time and rate, rate 0 and negative rates, Apply with
// no settings, the first picture on the material at once, releasing keeps the default picture. Link
// posters: a second picture replaces the first and destroys only the poster's material, a poster
// destroyed before any picture destroys nothing, and a tap opens the link only at the home view.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;
using ArcadeTests;
using VantrelTests;

namespace FeedTests
{
    public static class DisplayAndPosterTests
    {
        public const string kPictureShader = @"Shader ""Tests/Poster"" {
    Properties { _MainTex (""Picture"", 2D) = ""white"" {} _Overlay (""Overlay"", 2D) = ""black"" {} }
    SubShader { Pass { SetTexture [_MainTex] { combine texture } } }
}";

        [CorvaTest]
        public static void TheIndexFollowsTimeTimesRate()
        {
            int[,] cases =
            {
                // time in tenths, rate in tenths, pictures, index
                { 0, 10, 3, 0 }, { 9, 10, 3, 0 }, { 10, 10, 3, 1 }, { 25, 10, 3, 2 }, { 30, 10, 3, 0 },
                { 4, 25, 4, 1 }, { 79, 25, 4, 3 }, { 80, 25, 4, 0 }, { 1234, 0, 5, 0 }, { 50, 10, 1, 0 },
            };
            for (int i = 0; i < cases.GetLength(0); i++)
                Assert.Equal(cases[i, 3], PictureDisplay.IndexAt(cases[i, 0] / 10.0, cases[i, 1] / 10f, cases[i, 2]), "case " + i);
            Assert.Equal(0, PictureDisplay.IndexAt(1e300, 1e30f, 3), "beyond any count");
            Assert.Equal(0, PictureDisplay.IndexAt(5.0, float.NaN, 3));
            Assert.Equal(0, PictureDisplay.IndexAt(5.0, 1f, 0), "no pictures");
        }

        static PictureDisplay MakeDisplay(string name, out Texture2D defaultPicture)
        {
            GameObject screen = FeedFixture.Make(name);
            screen.AddComponent<MeshRenderer>().sharedMaterial = Native.MakeMaterial(kPictureShader);
            PictureDisplay display = screen.AddComponent<PictureDisplay>();
            defaultPicture = new Texture2D(2, 2);
            display.defaultPicture = defaultPicture;
            return display;
        }

        static Texture Shown(PictureDisplay display)
        {
            return display.GetComponent<Renderer>().sharedMaterial.GetTexture(FeedNames.DisplayTextureProperty);
        }

        [CorvaTest]
        public static IEnumerator DisplaysCycleAndOwnTheirPictures()
        {
            FeedFixture.Fresh();
            Texture2D fallback;
            PictureDisplay display = MakeDisplay("Screen", out fallback);
            yield return null;
            Assert.True(TextureFileCache.displays["Screen"] == display, "registered at start-up under its name");

            Texture2D sceneLook = new Texture2D(2, 2);
            display.GetComponent<Renderer>().sharedMaterial.SetTexture(FeedNames.DisplayTextureProperty, sceneLook);
            display.Apply(new PictureDisplaySettings(new[] { "http://h/one.png" }, new string[0], 1f));
            Assert.True(Shown(display) == fallback, "the first picture on the material at Apply");
            display.GetComponent<Renderer>().sharedMaterial.SetTexture(FeedNames.DisplayTextureProperty, sceneLook);
            display.Apply(null);
            Assert.Equal(1, display.pictures.Length, "none: one slot");
            Assert.True(display.pictures[0] == fallback && Shown(display) == fallback, "the default picture");

            Texture2D only = new Texture2D(4, 4);
            display.Apply(new PictureDisplaySettings(new[] { "http://h/only.png" }, new string[0], 1f));
            display.SetPicture(0, only);
            Assert.True(Shown(display) == only, "a single picture is shown: the index never changes");

            Texture2D a = new Texture2D(4, 4), b = new Texture2D(4, 4), c = new Texture2D(4, 4);
            display.Apply(new PictureDisplaySettings(new[] { "1", "2", "3" }, new string[0], 2f));
            yield return null;
            Assert.True(only == null, "a new Apply destroys the pictures it owned");
            Assert.True(fallback != null, "but never the default");
            display.SetPicture(0, a);
            display.SetPicture(1, b);
            display.SetPicture(2, c);
            display.SetPicture(3, new Texture2D(1, 1));
            display.SetPicture(-1, new Texture2D(1, 1));
            Assert.Equal(3, display.pictures.Length, "outside the array: ignored");
            for (int frame = 0; frame < 40; frame++)
            {
                yield return null;
                int expected = PictureDisplay.IndexAt(Time.time, 2f, 3);
                Assert.True(Shown(display) == display.pictures[expected], "frame " + frame + " at " + Time.time + ": picture " + expected);
            }

            LogWatch log = new LogWatch();
            display.Apply(new PictureDisplaySettings(new[] { "1", "2" }, new string[0], -3f));
            Assert.Equal(0f, display.rate, "a negative rate counts as 0");
            Assert.True(FeedDownloadTests.Logged(log, FeedNames.NegativeRatePrefix + "Screen"), "with a warning");
            yield return null;
            Assert.True(a == null && b == null && c == null, "released");
            Texture2D d = new Texture2D(2, 2);
            display.SetPicture(1, d);
            for (int frame = 0; frame < 20; frame++)
            {
                yield return null;
                Assert.True(Shown(display) == fallback, "rate 0: always the first");
            }
            display.Apply(new PictureDisplaySettings(new string[0], new string[0], 1f));
            Assert.Equal(0, display.pictures.Length, "no pictures: an empty array");
            yield return 3;
            display.ReleasePictures();
            yield return null;
            Assert.True(d == null && fallback != null, "releasing destroys the owned pictures and keeps the default");
            Assert.True(display.Describe().Contains("Screen"));
        }

        [CorvaTest]
        public static IEnumerator ApplyHandsTheMovieLinksToTheFrontEnd()
        {
            FeedFixture.Fresh();
            RecordingFrontEnd frontEnd = RecordingFrontEnd.Install();
            Texture2D fallback;
            PictureDisplay display = MakeDisplay("MovieScreen", out fallback);
            TextureScroller scroller = display.gameObject.AddComponent<TextureScroller>();
            yield return null;
            display.Apply(new PictureDisplaySettings(new string[0], new[] { "https://m/1.mp4", "https://m/2.mp4" }, 1f));
            Assert.Equal(1, frontEnd.Count("SetMovieLinks MovieScreen https://m/1.mp4|https://m/2.mp4"));
            Assert.False(scroller.enabled, "the texture scroller stops");
        }

        static LinkObject MakePoster(string name, Material shared)
        {
            GameObject poster = FeedFixture.Make(name);
            poster.AddComponent<MeshRenderer>().sharedMaterial = shared;
            poster.AddComponent<BoxCollider>();
            return poster.AddComponent<LinkObject>();
        }

        static ArcadeSceneController MakeScene(Material template, Texture overlay)
        {
            GameObject sceneObject = FeedFixture.Make("SceneController");
            ArcadeSceneController scene = sceneObject.AddComponent<ArcadeSceneController>();
            // Only its data and home-view test are used: it never starts.
            scene.enabled = false;
            ArcadeSceneController.Instance = scene;
            scene.linkMaterialTemplate = template;
            scene.linkOverlayTexture = overlay;
            return scene;
        }

        [CorvaTest]
        public static IEnumerator PostersOwnTheirMaterialOnly()
        {
            FeedFixture.Fresh();
            Material template = Native.MakeMaterial(kPictureShader);
            Texture2D overlay = new Texture2D(2, 2);
            MakeScene(template, overlay);
            Material shared = Native.MakeMaterial(kPictureShader);
            LinkObject first = MakePoster("PosterA", shared);
            LinkObject second = MakePoster("PosterB", shared);
            yield return null;
            Assert.True(TextureFileCache.linkObjects["PosterA"] == first, "registered under its name");

            Texture2D picture = new Texture2D(4, 4);
            first.SetTexture(picture);
            second.SetTexture(picture);
            Material firstMaterial = first.material;
            Assert.True(first.hasOwnMaterial && firstMaterial != null && firstMaterial != template, "a copy of the template");
            Assert.True(first.GetComponent<Renderer>().sharedMaterial == firstMaterial, "on the renderer");
            Assert.True(firstMaterial.GetTexture(FeedNames.LinkPictureProperty) == picture, "the picture");
            Assert.True(firstMaterial.GetTexture(FeedNames.LinkOverlayProperty) == overlay, "the overlay");
            Assert.True(shared.GetTexture(FeedNames.LinkPictureProperty) != picture, "the shared material is left alone");

            Texture2D replacement = new Texture2D(4, 4);
            first.SetTexture(replacement);
            yield return null;
            Assert.True(firstMaterial == null, "the first material destroyed");
            Assert.True(picture != null, "the picture is the cache's: another poster shows it");
            Assert.True(second.material.GetTexture(FeedNames.LinkPictureProperty) == picture);
            Material secondMaterial = second.material;
            CorvaEngine.Object.Destroy(second.gameObject);
            yield return null;
            Assert.True(secondMaterial == null && picture != null, "destroyed with its material, not the picture");

            LinkObject bare = MakePoster("PosterC", shared);
            yield return null;
            CorvaEngine.Object.Destroy(bare.gameObject);
            yield return null;
            Assert.True(shared != null && template != null && overlay != null, "a poster with no picture destroys nothing");
            TextureFileCache.DeliverLinkTexture("PosterB", replacement);
            Assert.False(TextureFileCache.linkObjects.ContainsKey("PosterB"), "a destroyed poster's entry goes when met");
        }

        [CorvaTest]
        public static IEnumerator ATapAtTheHomeViewAsksToOpenTheLink()
        {
            FeedFixture.Fresh();
            AnalyticsRecorder analytics = AnalyticsRecorder.Install();
            ArcadeSceneController scene = MakeScene(Native.MakeMaterial(kPictureShader), null);
            LinkObject poster = MakePoster("PosterTap", Native.MakeMaterial(kPictureShader));
            poster.transform.position = new Vector3(0f, 0f, 5f);
            yield return null;
            Ray hitting = new Ray(Vector3.zero, Vector3.forward);
            Ray missing = new Ray(Vector3.zero, new Vector3(0f, 0f, -1f));
            DeviceUtilityManager.pendingAlertCallback = null;

            scene.currentStop = ArcadeSceneNames.HomeStopIndex;
            poster.link = "";
            poster.SendMessage("TouchEnded", hitting);
            poster.link = null;
            poster.SendMessage("TouchEnded", hitting);
            Assert.Equal(0, analytics.lines.Count, "no link: nothing");
            poster.link = "https://www.example.org/poster";
            poster.SendMessage("TouchEnded", missing);
            Assert.Equal(0, analytics.lines.Count, "released off the poster: nothing");
            scene.currentStop = ArcadeSceneNames.HomeStopIndex + 1;
            poster.SendMessage("TouchEnded", hitting);
            Assert.Equal(0, analytics.lines.Count, "away from the home view: nothing");
            Assert.True(DeviceUtilityManager.pendingAlertCallback == null, "and nothing asked");

            scene.currentStop = ArcadeSceneNames.HomeStopIndex;
            poster.SendMessage("TouchEnded", hitting);
            Assert.True(analytics.Holds("LogEventWithParameters LinkTouched {" + FeedNames.LinkParameter + "=PosterTap} untimed"),
                string.Join(" | ", analytics.lines.ToArray()));
            Assert.True(DeviceUtilityManager.pendingAlertCallback != null, "asked to open the link");
            DeviceUtilityManager.pendingAlertCallback = null;
        }
    }
}
