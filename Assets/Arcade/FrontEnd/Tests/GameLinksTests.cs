// Leaving for a web page after asking: offline a notice and nothing more, declining logs only 63,
// accepting logs 62, raises the flag and then opens; anything but http and https is never handed
// to the opener. A cabinet launch's analytics by the camera's close-up and the scene's state.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using ArcadeTests;

namespace FrontEndTests
{
    public static class GameLinksTests
    {
        // Notes the application flag as it stood when each event arrived.
        sealed class FlagNotingSink : IAnalyticsSink
        {
            public readonly List<string> lines = new List<string>();
            public void StartSession(string key) { }
            public void SetSessionReportsOnCloseEnabled(bool enabled) { }
            public void SetSessionReportsOnPauseEnabled(bool enabled) { }
            public void InitializeAdSpaces(bool enableTestAds) { }
            public void LogEvent(string eventName, bool timed) { lines.Add(eventName + " flag " + AppFlags.SkipNextResumePromotion); }
            public void LogEventWithParameters(string eventName, Dictionary<string, string> parameters, bool timed)
            {
                lines.Add(eventName + " " + AnalyticsRecorder.Table(parameters) + " flag " + AppFlags.SkipNextResumePromotion);
            }
            public void EndTimedEvent(string eventName, Dictionary<string, string> parameters) { }
        }

        static FlagNotingSink Begin(int reachability)
        {
            FlagNotingSink sink = new FlagNotingSink();
            EventTracker.Sink = sink;
            AppFlags.SetFlag(false);
            Native.SetTestReachability(reachability);
            Native.RecordOpenedURLs(true);
            DeviceUtilityManager.pendingAlertCallback = null;
            return sink;
        }

        static void End()
        {
            Native.RecordOpenedURLs(false);
            Native.SetTestReachability(-1);
            DeviceUtilityManager.pendingAlertCallback = null;
            AppFlags.SetFlag(false);
        }

        [CorvaTest]
        public static void ConfirmOpenUrlAsksAndOpensOnlyWhenAccepted()
        {
            try
            {
                FlagNotingSink sink = Begin(2);
                GameUtils.ConfirmOpenUrl("https://www.example.org/page", "Poster");
                Assert.True(DeviceUtilityManager.pendingAlertCallback != null, "asked");
                Assert.Equal(0, sink.lines.Count, "nothing logged before the answer");
                DeviceUtilityManager.instance.alertViewClickedButton(GameUtils.kLeaveDecline);
                Assert.Equal("FrontEndEvent63 {" + GameUtils.kLinkParameter + "=Poster} flag False", string.Join(" | ", sink.lines.ToArray()),
                    "declining logs only 63");
                Assert.Equal("", Native.TakeOpenedURLs(), "and opens nothing");
                Assert.False(AppFlags.SkipNextResumePromotion);

                sink.lines.Clear();
                GameUtils.OpenLinkWithPrompt("http://www.example.org/other", "Promotion");
                DeviceUtilityManager.instance.alertViewClickedButton(GameUtils.kLeaveAccept);
                Assert.Equal("FrontEndEvent62 {" + GameUtils.kLinkParameter + "=Promotion} flag False", string.Join(" | ", sink.lines.ToArray()),
                    "accepting logs 62 before the flag is raised");
                Assert.True(AppFlags.SkipNextResumePromotion, "then the flag");
                Assert.Equal("http://www.example.org/other\n", Native.TakeOpenedURLs(), "then the page");
            }
            finally
            {
                End();
            }
        }

        [CorvaTest]
        public static void OfflineANoticeAndNothingElse()
        {
            try
            {
                FlagNotingSink sink = Begin(0);
                GameUtils.ConfirmOpenUrl("https://www.example.org/page", "Poster");
                Assert.True(DeviceUtilityManager.pendingAlertCallback != null, "the one-button notice");
                DeviceUtilityManager.instance.alertViewClickedButton("OK");
                DeviceUtilityManager.instance.alertViewClickedButton(GameUtils.kLeaveAccept);
                Assert.Equal(0, sink.lines.Count, "nothing logged");
                Assert.Equal("", Native.TakeOpenedURLs(), "nothing opened");
                Assert.False(AppFlags.SkipNextResumePromotion);
            }
            finally
            {
                End();
            }
        }

        [CorvaTest]
        public static void OnlyWebAddressesReachTheOpener()
        {
            try
            {
                FlagNotingSink sink = Begin(2);
                string[] refused = { null, "", "-x", "--help", "ftp://host/file", "file:///etc/passwd", "javascript:alert(1)",
                                     "mailto:a@b.c", " https://www.example.org/", "httpx://host" };
                foreach (string url in refused)
                {
                    VantrelTests.LogWatch log = new VantrelTests.LogWatch();
                    GameUtils.ConfirmOpenUrl(url, "tag");
                    Assert.True(DeviceUtilityManager.pendingAlertCallback == null, "no alert for " + (url ?? "null"));
                    Assert.True(log.Lines.Exists(l => l.Contains("refused " + (url ?? "(none)"))), "a line naming it: " + url);
                }
                Assert.Equal(0, sink.lines.Count);
                Assert.Equal("", Native.TakeOpenedURLs());
                Assert.True(GameUtils.IsOpenableLink("HTTPS://www.example.org/"), "the scheme in any case");
            }
            finally
            {
                End();
            }
        }

        [CorvaTest]
        public static IEnumerator CabinetLaunchesByFocusAndState()
        {
            AnalyticsRecorder analytics = AnalyticsRecorder.Install();
            GameObject cameraObject = new GameObject("LaunchCamera");
            cameraObject.AddComponent<Camera>();
            cameraObject.tag = "MainCamera";
            CameraTouchController focus = cameraObject.AddComponent<CameraTouchController>();
            focus.enabled = false;
            GameObject sceneObject = new GameObject("LaunchScene");
            ArcadeSceneController scene = sceneObject.AddComponent<ArcadeSceneController>();
            scene.enabled = false;
            ArcadeSceneController saved = ArcadeSceneController.Instance;
            ArcadeSceneController.Instance = scene;
            GameObject launcherObject = new GameObject("Launcher");
            ActivatableObject launcher = launcherObject.AddComponent<PlainActivatableObject>();
            launcher.leaderboardKey = "Ostrak";
            yield return null;
            try
            {
                string[] expected = { "FrontEndEvent53", "FrontEndEvent29", "FrontEndEvent36", null, null };
                bool[] focused = { true, false, false, false, false };
                int[] states = { 1, 1, 2, 0, 5 };
                for (int i = 0; i < expected.Length; i++)
                {
                    focus.closeUpActive = focused[i];
                    scene.state = (ArcadeSceneController.StateEnum)states[i];
                    analytics.Take();
                    GameUtils.LogCabinetLaunch(launcher);
                    string[] lines = analytics.Take();
                    if (expected[i] == null)
                        Assert.Equal(0, lines.Length, "case " + i + ": no event");
                    else
                        Assert.Equal("LogEventWithParameters " + expected[i] + " {" + GameUtils.kLaunchParameter + "=Ostrak} untimed",
                            lines.Length == 1 ? lines[0] : string.Join(" | ", lines), "case " + i);
                }
                ArcadeSceneController.Instance = null;
                focus.closeUpActive = false;
                GameUtils.LogCabinetLaunch(launcher);
                Assert.Equal(0, analytics.Take().Length, "no scene: no event");
            }
            finally
            {
                ArcadeSceneController.Instance = saved;
                CorvaEngine.Object.Destroy(cameraObject);
                CorvaEngine.Object.Destroy(sceneObject);
                CorvaEngine.Object.Destroy(launcherObject);
            }
        }
    }
}
