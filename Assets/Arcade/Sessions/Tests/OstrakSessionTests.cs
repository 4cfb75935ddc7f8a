// The Ostrak session in the engine through its frames, on the real machine running the session test
// program (OstrakSessionProgram.asm): start-up order, ROM failures, the frame rate, the end-of-game
// watch over the program's two games, the first coin, and the end of a session during a game.
using System.Collections;
using System.IO;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public static class OstrakSessionTests
    {
        // The program counts 29 frames during the boot skip (its first frame arms the interrupt).
        const int kTicksAfterBoot = 29;
        // Game 1 starts at tick 50: its player gives up at 165 (score 80 x 37), game 2 (from 200) ends at
        // 260 with 40 x 37.
        const int kGiveUpTick = 165;
        const int kSecondGameEndTick = 260;

        static IEnumerator FramesUntilTick(Ostrak session, int tick, int most)
        {
            for (int frame = 0; frame < most && SessionFixture.Ticks() < tick; ++frame)
                yield return null;
            Assert.True(SessionFixture.Ticks() >= tick, "the program reached tick " + tick);
        }

        [CorvaTest]
        public static IEnumerator StartUpShowsThePopupUntilTheMachineIsReadyAndRunsItOnlyAfter()
        {
            SessionFixture.InstallRoms();
            RecordingOstrak session = SessionFixture.MakeSession<RecordingOstrak>();
            yield return null;
            Assert.True(session.loadingOverlay != null, "frame 1: the popup is up");
            Assert.False(session.machineReady, "frame 1: the machine is not set up yet");
            Assert.Equal(0, session.framesRun, "frame 1: no machine step");
            int overlayFrames = 1;
            while (session.loadingOverlay != null && overlayFrames < 10)
            {
                Assert.Equal(0, session.framesRun, "no machine step while the popup is up");
                ++overlayFrames;
                yield return null;
            }
            Assert.True(session.loadingOverlay == null, "the popup goes with the end of the set-up");
            Assert.True(session.machineReady, "the machine is ready");
            Assert.True(GameObject.Find("LoadingPopup(Clone)") == null, "the popup object is destroyed");
            int ticks = SessionFixture.Ticks();
            Assert.True(ticks - kTicksAfterBoot <= 1, "at most the first step has run when the popup went: " + ticks);
            for (int frame = 0; frame < 5; ++frame)
            {
                int before = SessionFixture.Ticks();
                int steps = session.framesRun;
                yield return null;
                Assert.Equal(steps + 1, session.framesRun, "one machine step a frame");
                Assert.Equal(before + 1, SessionFixture.Ticks(), "one machine frame a step");
            }
            SessionFixture.End(session);
        }

        [CorvaTest]
        public static IEnumerator AMissingRomFolderIdlesTheLoopAndStillRemovesThePopup()
        {
            SessionFixture.RemoveRoms();
            SessionFixture.EnsureTracker();
            string key = TicketTracker.AnonymousPlayerId + "Ostrak_HighScores";
            PlayerPrefs.DeleteKey(key);
            Native.ClearCapturedLog();
            RecordingOstrak session = SessionFixture.MakeSession<RecordingOstrak>();
            yield return 4;
            Assert.False(session.machineReady, "no ROMs, no machine");
            Assert.True(session.loadingOverlay == null, "the popup still goes");
            Assert.Equal(0, session.framesRun, "the loop idles");
            Assert.True(SessionFixture.LogContains("tiles.bin"), "the log names the file");
            Assert.True(SessionFixture.LogContains("Roms/Ostrak/tiles"), "and the resource it tried instead");
            SessionFixture.End(session);
            Assert.False(PlayerPrefs.HasKey(key), "a machine that never started stores no table");
        }

        [CorvaTest]
        public static IEnumerator ATruncatedRomIdlesTheLoopAndNamesTheFile()
        {
            SessionFixture.InstallRoms();
            string program = SessionFixture.RomFolder + "/program.bin";
            byte[] bytes = File.ReadAllBytes(program);
            byte[] shorter = new byte[1000];
            System.Array.Copy(bytes, shorter, shorter.Length);
            File.WriteAllBytes(program, shorter);
            Native.ClearCapturedLog();
            RecordingOstrak session = SessionFixture.MakeSession<RecordingOstrak>();
            yield return 4;
            Assert.False(session.machineReady, "a short program image fails the set-up");
            Assert.True(session.loadingOverlay == null, "the popup goes");
            Assert.Equal(0, session.framesRun, "the loop idles");
            Assert.True(SessionFixture.LogContains("program.bin (1000 bytes)"), "the log names the file and its size");
            SessionFixture.End(session);
            SessionFixture.InstallRoms();
        }

        [CorvaTest]
        public static IEnumerator TheSessionAsksForThirtyFramesAndEndSessionForSixty()
        {
            SessionFixture.InstallRoms();
            Application.targetFrameRate = 60;
            RecordingOstrak session = SessionFixture.MakeSession<RecordingOstrak>();
            yield return 4;
            Assert.Equal(30, Application.targetFrameRate, "the Ostrak session runs at 30 off the phone's early generations");
            SessionFixture.End(session);
            Assert.Equal(60, Application.targetFrameRate, "the end of the session sets 60");
        }

        [CorvaTest]
        public static IEnumerator TheWatchReportsTheGivenUpScoreAndTheSecondGamesEndButNotTheContinue()
        {
            SessionFixture.InstallRoms();
            PlayerPrefs.DeleteKey("Ostrak_Player");
            RecordingOstrak session = SessionFixture.MakeSession<RecordingOstrak>();
            IEnumerator run = FramesUntilTick(session, kSecondGameEndTick + 2, 400);
            while (run.MoveNext())
                yield return run.Current;
            // Game 1: a loss at 90 holds 1480, the continue at 105 drops it (the score stayed), the loss
            // at 150 holds 2960 and the score returning to 0 at 165 reports it; game 1's end at 180
            // finds score 0. Game 2: the loss at 240 holds 1480, the game's end at 260 reports it.
            Assert.Equal(2, session.reports.Count, "two reports");
            Assert.Equal(80 * 37, session.reports[0], "game 1's score when its player gave up");
            Assert.Equal(kGiveUpTick, session.reportTicks[0], "reported in the frame the score went to 0");
            Assert.Equal(40 * 37, session.reports[1], "game 2's score at its end");
            Assert.Equal(kSecondGameEndTick, session.reportTicks[1], "reported in the frame the game ended");
            Assert.False(session.inGame, "the watch is out of the game");
            SessionFixture.End(session);
            Assert.Equal(2, session.reports.Count, "ending between games reports nothing more");
        }

        [CorvaTest]
        public static IEnumerator AnotherPlayersWatchSeesNoLossAndAStoredOptionIsClamped()
        {
            SessionFixture.InstallRoms();
            PlayerPrefs.SetInt("Ostrak_Player", 1);
            RecordingOstrak session = SessionFixture.MakeSession<RecordingOstrak>();
            IEnumerator run = FramesUntilTick(session, kSecondGameEndTick + 2, 400);
            while (run.MoveNext())
                yield return run.Current;
            Assert.Equal(1, session.playerIndex, "the stored player");
            Assert.Equal(0, session.reports.Count, "player 1 never loses and never scores");
            SessionFixture.End(session);

            PlayerPrefs.SetInt("Ostrak_Player", 7);
            session = SessionFixture.MakeSession<RecordingOstrak>();
            yield return 4;
            Assert.Equal(2, session.playerIndex, "a stored 7 is clamped to the last player");
            SessionFixture.End(session);
            Assert.Equal(2, PlayerPrefs.GetInt("Ostrak_Player", -1), "and saved as such at the end");
            PlayerPrefs.DeleteKey("Ostrak_Player");
        }

        [CorvaTest]
        public static IEnumerator ReleasingTheMachineDuringAGameReportsItsScoreOnce()
        {
            SessionFixture.InstallRoms();
            PlayerPrefs.DeleteKey("Ostrak_Player");
            RecordingOstrak session = SessionFixture.MakeSession<RecordingOstrak>();
            IEnumerator run = FramesUntilTick(session, 70, 200);
            while (run.MoveNext())
                yield return run.Current;
            Assert.True(session.IsGameRunning(), "game 1 runs");
            int score = SessionFixture.Score();
            Assert.Equal((SessionFixture.Ticks() - 50) * 37, score, "37 a frame since tick 50");
            SessionFixture.End(session);
            Assert.Equal(1, session.reports.Count, "one report");
            Assert.Equal(score, session.reports[0], "of the score so far");
        }

        [CorvaTest]
        public static IEnumerator TheFirstCoinJoinsThePlayerThreeFramesLaterAndASecondCoinOnlyCoins()
        {
            SessionFixture.InstallRoms();
            PlayerPrefs.DeleteKey("Ostrak_Player");
            RecordingOstrak session = SessionFixture.MakeSession<RecordingOstrak>();
            IEnumerator run = FramesUntilTick(session, 32, 20);
            while (run.MoveNext())
                yield return run.Current;
            session.AddCoin();
            Assert.Equal(0x1, session.controlBits, "the coin bit at once");
            Assert.False(session.firstCoinPending, "the first coin is taken");
            int coinTick = SessionFixture.Ticks();
            int startTick = -1;
            for (int frame = 0; frame < 8 && startTick < 0; ++frame)
            {
                yield return null;
                if (SessionFixture.ReadByte(SessionFixture.GameActiveAddress) != 0)
                    startTick = SessionFixture.Ticks();
            }
            // The start bit is set at the end of the third frame and goes to the machine with the next step.
            Assert.True(startTick >= coinTick + 2 && startTick <= coinTick + 5,
                        "the game starts on the player's start bit about three frames after the coin: coin " + coinTick +
                        ", start " + startTick);
            Assert.True(startTick < 50, "long before the demo would start it itself");
            session.AddCoin();
            Assert.Equal(0x1, session.controlBits & 0x1, "a second coin sets the coin bit");
            yield return 5;
            Assert.Equal(0, session.controlBits, "and nothing else: every bit lasts one machine frame");
            SessionFixture.End(session);
        }
    }
}
