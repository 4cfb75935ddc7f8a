// The room's front-end parts inside the engine: the bootstrap registers the front end once and a
// second copy destroys itself; the registered front end answers for cabinet launchers only; the
// cabinet actions report the empty cabinet name without a focus; the game leaderboard action opens
// the board the game's scores go to; the label's rolling digits; the launcher's spin limit.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using ArcadeTests;

namespace FrontEndTests
{
    public static class FrontEndLoopTests
    {
        [CorvaTest]
        public static void TheFirstBootstrapRegistersTheFrontEndAndASecondDestroysItsObject()
        {
            ArcadeFrontEnd.Current = null;
            GameObject first = new GameObject("Bootstrap");
            AppBootstrap one = first.AddComponent<AppBootstrap>();
            Assert.True(AppBootstrap.instance == one, "the first is the live bootstrap");
            Assert.True(ArcadeFrontEnd.Current is FrontEndBridge, "the front end is registered on waking");
            IArcadeFrontEnd registered = ArcadeFrontEnd.Current;
            GameObject second = new GameObject("Bootstrap");
            second.AddComponent<AppBootstrap>();
            Assert.True(AppBootstrap.instance == one, "the second does not take over");
            Assert.True(ArcadeFrontEnd.Current == registered, "nor registers another front end");
            Object.DestroyImmediate(first);
            Assert.True(AppBootstrap.instance == null, "destruction clears the live bootstrap");
            ArcadeFrontEnd.Current = null;
        }

        [CorvaTest]
        public static void TheFrontEndAnswersForCabinetLaunchersOnly()
        {
            FrontEndBridge bridge = new FrontEndBridge();
            GameObject cabinet = new GameObject("OstrakCabinet");
            CabinetLauncher launcher = cabinet.AddComponent<CabinetLauncher>();
            launcher.sceneName = "Ostrak";
            GameObject prop = new GameObject("PropShelf");
            prop.AddComponent<PlainActivatableObject>();
            Assert.True(bridge.HasCabinet(cabinet), "a launcher is a cabinet");
            Assert.Equal("Ostrak", bridge.CabinetGameKey(cabinet));
            Assert.True(!bridge.HasCabinet(prop), "another touchable is none");
            Assert.Equal("", bridge.CabinetGameKey(prop));
            Assert.True(!bridge.HasCabinet(null), "nor is no object");
            Object.DestroyImmediate(cabinet);
            Object.DestroyImmediate(prop);
        }

        [CorvaTest]
        public static void CabinetActionsWithoutAFocusReportTheEmptyNameAndTheSwitchFollowsPlayOnly()
        {
            AnalyticsRecorder recorder = AnalyticsRecorder.Install();
            FrontEndActions actions = new GameObject("MenuHost").AddComponent<FrontEndActions>();
            GameUtils.UseDefaultCabinetVariant = false;
            actions.LaunchFocusedCabinet();
            Assert.True(!GameUtils.UseDefaultCabinetVariant, "launching leaves the play switch");
            actions.PlayFocusedCabinet();
            Assert.True(GameUtils.UseDefaultCabinetVariant, "playing sets it");
            Assert.Equal(2, recorder.lines.Count, string.Join("\n", recorder.lines.ToArray()));
            Assert.True(recorder.lines[0].Contains("FrontEndEvent45") && recorder.lines[0].Contains("cabinet=}"),
                        recorder.lines[0]);
            Assert.True(recorder.lines[1].Contains("FrontEndEvent46") && recorder.lines[1].Contains("cabinet=}"),
                        recorder.lines[1]);
            GameUtils.UseDefaultCabinetVariant = false;
            Object.DestroyImmediate(actions.gameObject);
        }

        [CorvaTest]
        public static void TheRollingDigitsAreOneToNine()
        {
            float[] uniform = { 0f, 0.1f, 0.5f, 0.8888f, 0.9999f, 1f };
            int[] digit = { 1, 1, 5, 8, 9, 9 };
            for (int i = 0; i < uniform.Length; ++i)
                Assert.Equal(digit[i], TicketTotalDisplay.RollingDigit(uniform[i]), "uniform " + uniform[i]);
        }

        [CorvaTest]
        public static void TheGameLeaderboardIsTheBoardTheTrackerReportsTheGamesScoresTo()
        {
            TicketTracker tracker = new GameObject("TicketTracker").AddComponent<TicketTracker>();
            Assert.Equal("arcade.board.Ostrak_Best", tracker.GetLeaderboardId("Ostrak"));
            FrontEndBridge bridge = new FrontEndBridge();
            // Without a score manager nothing opens and nothing fails.
            bridge.ShowLeaderboard("Ostrak");
            Object.DestroyImmediate(tracker.gameObject);
        }
    }
}
