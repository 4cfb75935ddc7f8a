// The Brixom session in the engine on the real machine core running the session test program
// (Programs/WriteBrixomSessionRoms.cpp), whose schedule writes the game byte, the score and the sound
// commands (the machine has no write entry point): the end-of-game watch (only 0x30 ends a game begun
// by 0x18), the end of the session, the coin rule, the high-score table through the machine, the
// texture coordinates, missing and refused images; and without the machine: the two sticks with no
// dead zone and the cabinet table, the start button, the played-sound entries and the score digits.
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public class RecordingBrixom : Brixom
    {
        public readonly List<int> reports = new List<int>();
        public int starts;

        public override void ReportPlayStatistics(int score)
        {
            reports.Add(score);
        }

        public override void PressStart()
        {
            ++starts;
            base.PressStart();
        }
    }

    public static class BrixomSessionTests
    {
        [DllImport("__Internal")] static extern void Brixom_ReadMemBlock(byte[] output, int address, int length);

        // The game under test.
        static readonly SessionUnderTest<RecordingBrixom> kGame =
            new SessionUnderTest<RecordingBrixom>("Brixom", Brixom.RomFiles, "CORVA_BRIXOM_SESSION_ROMS");

        static readonly Tms34010Session<RecordingBrixom> kSession = new Tms34010Session<RecordingBrixom>(
            kGame, Brixom_ReadMemBlock, Brixom.GameAddress, s => s.reports, s => s.IsGameRunning());

        // The watch over one whole period of the program: the game byte goes 0, 0x18, 0x20, 0x2F,
        // 0x30, 0; the game is followed from the 0x18 frame and reported once, in the 0x30 frame, with
        // the score in RAM; the values between report nothing, nor does the return to 0.
        [CorvaTest]
        public static IEnumerator OnlyThe30AfterThe18ReportsTheScoreOnce()
        {
            return kSession.WatchOnePeriod(v => v == 0x18, v => v == 0x30, "0 24 32 47 48 0",
                                           "reported in the frame the byte became 0x30", 123456, "bytes 56 34 12 at 0xF6EA");
        }

        // Leaving the scene: during a game the score is reported once; in attract mode nothing is.
        [CorvaTest]
        public static IEnumerator DestroyingTheSessionReportsAGameInProgressOnly()
        {
            // (phase to stop at, in a game, reports at destruction)
            object[,] cases = { { 50, true, 1 }, { 70, true, 1 }, { 105, false, 0 }, { 120, false, 0 } };
            return kSession.DestroyAtPhases(cases, 123456);
        }

        // Every coin is the machine's coin frame, then a start press and its frame, in a game too.
        [CorvaTest]
        public static IEnumerator EveryCoinAlsoPressesStart()
        {
            return EveryCoinAlsoPressesStartSteps();
        }

        static IEnumerator EveryCoinAlsoPressesStartSteps()
        {
            kGame.InstallRoms();
            RecordingBrixom session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.machineReady, "the machine runs");
            kSession.TwoCoinsPressStart(session, s => s.starts, 2, "the coin's frame and the start's");
            yield return kSession.UntilPhase(50);
            yield return kSession.UntilCounter(kSession.Counter(), 1);
            Assert.True(session.IsGameRunning(), "in a game");
            int inGame = kSession.Counter();
            session.AddCoin();
            Assert.Equal(3, session.starts, "a coin in a game presses start too");
            Assert.Equal(inGame + 2, kSession.Counter(), "with its two frames");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        // The base layout through the machine: 10 records of 7 bytes (70).
        [CorvaTest]
        public static IEnumerator TheHighScoreTableIsTenBaseRecordsThroughTheMachine()
        {
            // (score written, name, score read back)
            object[,] cases = { { 123456u, "ABC", 123456u }, { 0u, "XYZ", 0u }, { 99999999u, "MAX", 99999999u },
                                { 4100u, "Q", 4100u } };
            return kSession.HighScoreTableOfBaseRecords(10, cases, new[] { 0x40, 0xE2, 0x01 },
                                                        "score 123456 little-endian: 0x0001E240");
        }

        [CorvaTest]
        public static IEnumerator TheScreenShowsThe400By256CornerMirrored()
        {
            return kSession.ScreenOnTheQuad(q => new Vector2((1f - q.x) * 399.5f / 512f, q.y * 255.5f / 512f), 0xFF, 0xFF,
                                            "every control bit lasts one frame");
        }

        // A missing or refused image idles the session and names the file; the processor is never
        // started after it (the images of the session before are still loaded, so starting it would
        // work): the memory read is refused for want of a processor.
        [CorvaTest]
        public static IEnumerator AMissingOrRefusedImageNeverStartsTheProcessor()
        {
            return AMissingOrRefusedImageNeverStartsTheProcessorSteps();
        }

        static IEnumerator AMissingOrRefusedImageNeverStartsTheProcessorSteps()
        {
            // (file, a length its loader refuses: past its area)
            object[,] cases = { { "cmos.bin", 0x4001 }, { "image.bin", 12 * 0x40000 + 1 }, { "program.bin", 0x80001 } };
            yield return kSession.MissingOrRefusedImages(cases);
            // A file of a gigabyte (sparse: nothing on disk) is refused from its length before it is
            // read: the process's peak memory stays far below it.
            {
                kGame.InstallRoms();
                using (FileStream huge = new FileStream(kGame.RomFolder + "/image.bin", FileMode.Create, FileAccess.Write))
                    huge.SetLength(1L << 30);
                Native.ClearCapturedLog();
                long before = ArcadeTests.PeakMemory.Reset();
                RecordingBrixom session = kGame.MakeSession();
                yield return kGame.Started(session);
                long grown = ArcadeTests.PeakMemory.Peak() - before;
                Assert.False(session.machineReady, "a gigabyte image.bin: the session idles");
                Assert.True(SessionFixture.LogContains("image.bin holds 1073741824 bytes, more than the 16777216 a ROM image may have"),
                            "the log names the file and its size");
                Assert.True(grown < 64L << 20, "the peak grew by " + grown + " bytes");
                CorvaEngine.Object.DestroyImmediate(session.gameObject);
            }
            kGame.RemoveRoms();
        }

        [CorvaTest]
        public static void TheSticksHaveNoDeadZone()
        {
            GameObject holder = new GameObject("BrixomSticks");
            Brixom session = holder.AddComponent<Brixom>();
            session.servicesEnabled = false;
            try
            {
                // (x, y, move bits, fire bits)
                object[,] sticks = {
                    { 1e-6f, 0f, 0x08, 0x80 }, { -1e-6f, 0f, 0x04, 0x40 }, { 0f, 1e-6f, 0x01, 0x10 }, { 0f, -1e-6f, 0x02, 0x20 },
                    { 0f, 0f, 0, 0 }, { 0.7f, -0.7f, 0x08 | 0x02, 0x80 | 0x20 }, { -1f, 1f, 0x04 | 0x01, 0x40 | 0x10 },
                    { 0.01f, 0.9f, 0x08 | 0x01, 0x80 | 0x10 } };
                for (int c = 0; c < sticks.GetLength(0); ++c)
                {
                    Vector2 p = new Vector2((float)sticks[c, 0], (float)sticks[c, 1]);
                    session.controlBits = 0;
                    session.ReadMoveStick(p);
                    Assert.Equal((int)sticks[c, 2], session.controlBits, "move stick " + sticks[c, 0] + ", " + sticks[c, 1]);
                    session.controlBits = 0;
                    session.ReadFireStick(p);
                    Assert.Equal((int)sticks[c, 3], session.controlBits, "fire stick " + sticks[c, 0] + ", " + sticks[c, 1]);
                }
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        // A cabinet controller that never polls: its two snapshots are the test's.
        static iCadeController Controller(iCadeState state)
        {
            GameObject holder = new GameObject("BrixomCabinetController");
            holder.SetActive(false);
            iCadeController controller = holder.AddComponent<iCadeController>();
            controller.inputBlocked = false;
            controller.current = state;
            controller.previous = state;
            return controller;
        }

        [CorvaTest]
        public static void TheCabinetMovesAndFires()
        {
            GameObject holder = new GameObject("BrixomCabinet");
            Brixom session = holder.AddComponent<Brixom>();
            session.servicesEnabled = false;
            try
            {
                // (held input: 0-3 up, down, left, right, 4-9 buttons A-F; bits)
                int[,] cases = {
                    { 0, 0x01 }, { 1, 0x02 }, { 2, 0x04 }, { 3, 0x08 }, { 4, 0x40 }, { 5, 0x40 }, { 6, 0x10 }, { 7, 0x20 },
                    { 8, 0x80 }, { 9, 0x80 }, { -1, 0 } };
                for (int c = 0; c < cases.GetLength(0); ++c)
                {
                    int held = cases[c, 0];
                    iCadeState state = new iCadeState();
                    state.JoystickUp = held == 0;
                    state.JoystickDown = held == 1;
                    state.JoystickLeft = held == 2;
                    state.JoystickRight = held == 3;
                    state.ButtonA = held == 4;
                    state.ButtonB = held == 5;
                    state.ButtonC = held == 6;
                    state.ButtonD = held == 7;
                    state.ButtonE = held == 8;
                    state.ButtonF = held == 9;
                    iCadeController controller = Controller(state);
                    session.cabinetController = controller;
                    session.controlBits = 0;
                    session.PollCabinetController();
                    Assert.Equal(cases[c, 1], session.controlBits, "cabinet case " + c);
                    CorvaEngine.Object.DestroyImmediate(controller.gameObject);
                }
            }
            finally
            {
                session.cabinetController = null;
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        class StartCountingBrixom : Brixom
        {
            public int starts;

            public override void PressStart()
            {
                ++starts;
            }
        }

        [CorvaTest]
        public static void TheStartButtonPressesStartOnItsPress()
        {
            GameObject holder = new GameObject("BrixomStart");
            StartCountingBrixom session = holder.AddComponent<StartCountingBrixom>();
            session.servicesEnabled = false;
            try
            {
                // (event, starts after it)
                object[,] events = {
                    { PointerEvent.Down, 1 }, { PointerEvent.Up, 1 }, { PointerEvent.Click, 1 }, { PointerEvent.UpElsewhere, 1 },
                    { PointerEvent.Hover, 1 }, { PointerEvent.Down, 2 } };
                for (int e = 0; e < events.GetLength(0); ++e)
                {
                    POINTER_INFO p = new POINTER_INFO();
                    p.pointerEvent = (PointerEvent)events[e, 0];
                    session.OnStartButton(ref p);
                    Assert.Equal((int)events[e, 1], session.starts, "after " + events[e, 0]);
                    Assert.Equal(0, session.controlBits, "no control bit");
                }
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        [CorvaTest]
        public static void PlayedSoundsCarryTheirKindAndStopsNameTheSoundBelow()
        {
            Brixom session = new GameObject("BrixomSounds").AddComponent<Brixom>();
            // (entry, number, kind)
            int[,] entries = {
                { (10 << 16) | 5, 4, 10 }, { (13 << 16) | 300, 299, 13 }, { 5, 5, 0 }, { (3 << 16) | 345, 345, 3 },
                { (14 << 16) | 7, 7, 14 }, { (10 << 16) | 11, 10, 10 } };
            for (int c = 0; c < entries.GetLength(0); ++c)
            {
                int number, kind;
                session.DecodePlayedSound(entries[c, 0], out number, out kind);
                Assert.Equal(entries[c, 1], number, "number of entry " + c);
                Assert.Equal(entries[c, 2], kind, "kind of entry " + c);
            }
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            // (bytes at 0xF6EA, score): the last byte the most significant.
            object[,] scores = {
                { new byte[] { 0x56, 0x34, 0x12 }, 123456 }, { new byte[] { 0x01, 0, 0 }, 1 }, { new byte[] { 0, 0, 0x10 }, 100000 },
                { new byte[] { 0x99, 0x99, 0x99 }, 999999 } };
            for (int c = 0; c < scores.GetLength(0); ++c)
                Assert.Equal((int)scores[c, 1], Brixom.BcdScore((byte[])scores[c, 0]), "score case " + c);
            Assert.Equal("file://F/Sounds/345.wav", Brixom.SoundFileAddress("F", 345), "the last sound's file");
            Assert.Equal(345, Brixom.LastSound - Brixom.FirstSound + 1, "345 sounds");
        }

        // Before the machine's set-up has said how many records its table holds there is no table to
        // read: the machine writes its whole table into the array it is handed, whatever its length.
        [CorvaTest]
        public static void NoHighScoreTableIsReadBeforeTheMachinesSetUp()
        {
            Brixom session = new GameObject("BrixomTableBeforeSetUp").AddComponent<Brixom>();
            session.servicesEnabled = false;
            try
            {
                Assert.Equal(0, session.highScoreEntryCount, "no records before the set-up");
                Assert.True(session.GetHighScoreTable() == null, "no table before the set-up");
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(session.gameObject);
            }
        }
    }
}
