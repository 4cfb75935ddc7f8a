// The promotion view: the fit of the picture to the screen as one table, the analytics of showing,
// taking and closing, what taking an item does by its link, the return to the application after a
// link, and the cross-promotion buttons hidden while it lives.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;
using ArcadeTests;

namespace PromotionTests
{
    public static class PromotionViewTests
    {
        struct FitCase
        {
            public string what;
            public float w, h, screenW, screenH, width, height;
        }

        [CorvaTest]
        public static void FitToScreenShrinksKeepingTheShapeAndNeverEnlarges()
        {
            FitCase[] cases =
            {
                // W = 1024 / 768 x 1024 = 1365.33: 2730.67 x 1365.33, then 2048 x 1024, then the width.
                new FitCase { what = "2048 x 1024 on 1024 x 768", w = 2048, h = 1024, screenW = 1024, screenH = 768, width = 1365.333f, height = 682.667f },
                new FitCase { what = "a small picture: its pixels scaled by 1024 / 768", w = 300, h = 150, screenW = 1024, screenH = 768, width = 400f, height = 200f },
                new FitCase { what = "a tall picture: the height clamped, the width following", w = 512, h = 2048, screenW = 1024, screenH = 768, width = 256f, height = 1024f },
                new FitCase { what = "exactly the screen", w = 1024, h = 768, screenW = 1024, screenH = 768, width = 1365.333f, height = 1024f },
                new FitCase { what = "portrait screen, wide picture", w = 1000, h = 500, screenW = 768, screenH = 1024, width = 768f, height = 384f },
            };
            foreach (FitCase c in cases)
            {
                Vector2 size = PromotionView.FitSize(c.w, c.h, c.screenW, c.screenH);
                Assert.True(Math.Abs(size.x - c.width) < 0.01f && Math.Abs(size.y - c.height) < 0.01f,
                    c.what + ": " + size.x + " x " + size.y);
            }
            Assert.Equal(1024f, PromotionView.PromotionViewHeight);
        }

        static Texture2D Picture(int w, int h)
        {
            return new Texture2D(w, h);
        }

        sealed class ViewFixture
        {
            public AnalyticsRecorder analytics;
            public RecordingFrontEnd frontEnd;
            public NewsFeedDef item;
            public PromotionView view;
            public GameObject viewObject;
            public Texture2D portrait;
            public Texture2D landscape;
        }

        static ViewFixture Build(string link, bool crossPromotionVisible)
        {
            FeedTests.FeedFixture.Fresh();
            ViewFixture f = new ViewFixture();
            f.analytics = AnalyticsRecorder.Install();
            f.frontEnd = RecordingFrontEnd.Install();
            f.frontEnd.crossPromotionVisible = crossPromotionVisible;
            f.item = new NewsFeedDef();
            f.item.key = "spring";
            f.item.link = link;
            AppFlags.AddPromotion(f.item);
            AppFlags.EnsurePromotionStats();
            f.viewObject = FeedTests.FeedFixture.Make("PromotionView");
            f.viewObject.AddComponent<PixelRegionSprite>();
            f.view = f.viewObject.AddComponent<PromotionView>();
            f.portrait = Picture(200, 300);
            f.landscape = Picture(600, 200);
            return f;
        }

        [CorvaTest]
        public static IEnumerator ShowingRecordsAndFitsThePictureOfTheOrientation()
        {
            ViewFixture f = Build("https://www.example.org/spring", true);
            yield return null;
            Assert.True(AppFlags.PromotionShowing, "showing from start-up");
            Assert.Equal(false, f.frontEnd.crossPromotionVisible, "the buttons hidden");
            Assert.Equal(1, f.frontEnd.Count("HideCrossPromotionButton"));
            OrientationManager.currentOrientation = OrientationManager.LandscapeLeft;
            f.view.Show(f.portrait, f.landscape, f.item, NewsFeedPhase.ResumeInArcade);
            Assert.True(f.analytics.Holds("LogEventWithParameters PromotionShown {key=spring} untimed"), string.Join(" | ", f.analytics.lines.ToArray()));
            Assert.Equal(1, AppFlags.FindPromotionStats("spring").showCounts[1], "the show is recorded at its occasion");
            Assert.True(f.view.currentTexture == f.landscape, "landscape");
            Vector2 expected = PromotionView.FitSize(600, 200, Screen.width, Screen.height);
            SpriteRoot sprite = f.viewObject.GetComponent<SpriteRoot>();
            Assert.True(Math.Abs(sprite.width - expected.x) < 0.01f && Math.Abs(sprite.height - expected.y) < 0.01f,
                "the sprite sized: " + sprite.width + " x " + sprite.height);
            OrientationManager.Instance.RaiseOrientationChanged(OrientationManager.Portrait);
            Assert.True(f.view.currentTexture == f.portrait, "turned: the portrait picture");
            f.view.Dismiss();
            Assert.True(f.analytics.Holds("LogEventWithParameters PromotionDismissed {key=spring} untimed"));
            Assert.Equal(1, AppFlags.FindPromotionStats("spring").TotalShowCount(), "closing changes no statistics");
            Assert.Equal(0, AppFlags.FindPromotionStats("spring").acceptCount);
            yield return null;
            Assert.True(f.viewObject == null, "closed");
            Assert.False(AppFlags.PromotionShowing, "not showing after destruction");
            Assert.True(f.portrait == null && f.landscape == null, "both pictures destroyed with the view");
            Assert.Equal(true, f.frontEnd.crossPromotionVisible, "the buttons come back");
            Assert.Equal(1, f.frontEnd.Count("ShowCrossPromotionButton"), "and show, the network being reachable");
            OrientationManager.currentOrientation = OrientationManager.Portrait;
        }

        [CorvaTest]
        public static IEnumerator HiddenButtonsStayHidden()
        {
            ViewFixture f = Build("", false);
            yield return null;
            f.view.Show(f.portrait, f.landscape, f.item, NewsFeedPhase.ArcadeEntry);
            f.view.Accept();
            Assert.True(f.analytics.Holds("LogEventWithParameters PromotionAccepted {key=spring} untimed"));
            Assert.Equal(1, AppFlags.FindPromotionStats("spring").acceptCount, "counted");
            yield return null;
            Assert.True(f.viewObject == null, "an empty link closes the view");
            Assert.Equal(0, f.frontEnd.Count("ShowCrossPromotionButton"), "they were not visible");
            Assert.Equal(false, f.frontEnd.crossPromotionVisible);
        }

        [CorvaTest]
        public static IEnumerator AnInsideLinkMovesTheSceneToItsPanel()
        {
            ViewFixture f = Build("panel:news", true);
            GameObject sceneObject = FeedTests.FeedFixture.Make("SceneController");
            ArcadeSceneController scene = sceneObject.AddComponent<ArcadeSceneController>();
            scene.enabled = false;
            ArcadeSceneController.Instance = scene;
            yield return null;
            f.view.Show(f.portrait, f.landscape, f.item, NewsFeedPhase.ArcadeEntry);
            f.view.Accept();
            f.view.Accept();
            Assert.Equal(1, AppFlags.FindPromotionStats("spring").acceptCount, "twice counts once");
            Assert.Equal(1, f.analytics.lines.FindAll(l => l.Contains("PromotionAccepted")).Count);
            Assert.Equal(ArcadeSceneController.StateEnum.MenuPanel5, scene.state, "state 5");
            Assert.False(AppFlags.SkipNextResumePromotion, "nothing outside: no flag");
            yield return null;
            Assert.True(f.viewObject != null, "the view stays");
        }

        [CorvaTest]
        public static IEnumerator AnOutsideLinkRaisesTheFlagAsksAndClosesOnReturn()
        {
            ViewFixture f = Build("https://www.example.org/spring", true);
            yield return null;
            DeviceUtilityManager.pendingAlertCallback = null;
            f.view.Show(f.portrait, f.landscape, f.item, NewsFeedPhase.ArcadeEntry);
            f.view.Accept();
            Assert.True(AppFlags.SkipNextResumePromotion, "the flag raised");
            Assert.True(DeviceUtilityManager.pendingAlertCallback != null, "the link is asked about");
            Native.RecordOpenedURLs(true);
            DeviceUtilityManager.instance.alertViewClickedButton(GameUtils.kLeaveAccept);
            Assert.Equal("https://www.example.org/spring\n", Native.TakeOpenedURLs(), "opened when accepted");
            Native.RecordOpenedURLs(false);
            yield return null;
            Assert.True(f.viewObject != null, "the view waits for the return");
            f.viewObject.SendMessage("OnApplicationFocus", false);
            Assert.True(f.viewObject != null);
            f.viewObject.SendMessage("OnApplicationPause", false);
            yield return null;
            Assert.True(f.viewObject == null, "back in focus after taking it: closed");
        }

        [CorvaTest]
        public static IEnumerator FocusWithoutTakingKeepsTheView()
        {
            ViewFixture f = Build("https://www.example.org/spring", true);
            yield return null;
            f.view.Show(f.portrait, f.landscape, f.item, NewsFeedPhase.ArcadeEntry);
            f.viewObject.SendMessage("OnApplicationFocus", true);
            yield return null;
            Assert.True(f.viewObject != null, "not taken: stays");
            CorvaEngine.Object.DestroyImmediate(f.viewObject);
        }
    }
}
