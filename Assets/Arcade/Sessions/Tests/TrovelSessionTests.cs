// The Trovel session in the engine on the real machine core running the session test program
// (Programs/WriteTrovelSessionRoms.cpp), whose schedule writes the game byte, the score and the sound
// commands (the machine has no write entry point): the end-of-game watch, the end of the session, the
// coin rule, the high-score table through the machine, the texture coordinates, missing and refused
// images; and without the machine: the stick and cabinet tables, the touch handlers, the played-sound
// entries and the two sound families.
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public class RecordingTrovel : Trovel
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

    public static class TrovelSessionTests
    {
        [DllImport("__Internal")] static extern void Trovel_ReadMemBlock(byte[] output, int address, int length);

        // The game under test.
        static readonly SessionUnderTest<RecordingTrovel> kGame =
            new SessionUnderTest<RecordingTrovel>("Trovel", Trovel.RomFiles, "CORVA_TROVEL_SESSION_ROMS");

        static readonly Tms34010Session<RecordingTrovel> kSession = new Tms34010Session<RecordingTrovel>(
            kGame, Trovel_ReadMemBlock, Trovel.GameAddress, s => s.reports, s => s.IsGameRunning());

        // The watch over one whole period of the program: the game byte goes 0, 1, 2 (still a game),
        // 0; the game is followed from the first non-zero frame and reported once, in the frame it
        // returns to 0, with the score in RAM; the change from 1 to 2 reports nothing.
        [CorvaTest]
        public static IEnumerator TheGameByteBackAtZeroReportsTheScoreOnce()
        {
            return kSession.WatchOnePeriod(v => v != 0, v => v == 0, "0 1 2 0", "reported in the frame the byte went back to 0",
                                           12345678, "bytes 78 56 34 12 at 0x16DA");
        }

        // Leaving the scene: during a game the score is reported once; in attract mode nothing is.
        [CorvaTest]
        public static IEnumerator DestroyingTheSessionReportsAGameInProgressOnly()
        {
            // (phase to stop at, in a game, reports at destruction)
            object[,] cases = { { 50, true, 1 }, { 110, false, 0 } };
            return kSession.DestroyAtPhases(cases, 12345678);
        }

        // A coin is a start press only: one machine frame (the start entry point's), never the coin's.
        [CorvaTest]
        public static IEnumerator ACoinOnlyPressesStart()
        {
            return ACoinOnlyPressesStartSteps();
        }

        static IEnumerator ACoinOnlyPressesStartSteps()
        {
            kGame.InstallRoms();
            RecordingTrovel session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.machineReady, "the machine runs");
            kSession.TwoCoinsPressStart(session, s => s.starts, 1, "the start's one frame and no coin frame");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        // The base layout through the machine: 20 records of 7 bytes (140), the score's eight digits
        // kept by the machine's table, more digits dropped from the top.
        [CorvaTest]
        public static IEnumerator TheHighScoreTableIsTwentyBaseRecordsThroughTheMachine()
        {
            // (score written, name, score read back)
            object[,] cases = { { 12345678u, "ABC", 12345678u }, { 0u, "XYZ", 0u }, { 99999999u, "MAX", 99999999u },
                                { 123456789u, "TOP", 23456789u }, { 4100u, "Q", 4100u } };
            return kSession.HighScoreTableOfBaseRecords(20, cases, new[] { 0x4E, 0x61, 0xBC },
                                                        "score 12345678 little-endian: 0x00BC614E");
        }

        [CorvaTest]
        public static IEnumerator TheScreenShowsThe512By400PictureMirrored()
        {
            return kSession.ScreenOnTheQuad(q => new Vector2(1f - q.x, q.y * 399.5f / 512f), unchecked((int)0xFFFFCFCF), ~0,
                                            "0x10 and 0x20 held");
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
            object[,] cases = { { "cmos.bin", 0x4001 }, { "image.bin", 0x800001 }, { "program.bin", 0x80001 } };
            yield return kSession.MissingOrRefusedImages(cases);
            kGame.RemoveRoms();
        }

        [CorvaTest]
        public static void TheStickReadsBothAxesWithinTheDiagonalBand()
        {
            GameObject holder = new GameObject("TrovelStick");
            Trovel session = holder.AddComponent<Trovel>();
            session.servicesEnabled = false;
            try
            {
                // (x, y, bits)
                object[,] sticks = {
                    { 0.5f, 0.4f, 0x8 | 0x1 }, { 0.5f, 0.2f, 0x8 }, { 0.2f, 0.5f, 0x1 }, { 0f, 0f, 0 },
                    { -0.5f, -0.4f, 0x4 | 0x2 }, { -0.6f, 0.1f, 0x4 }, { 0.1f, -0.6f, 0x2 }, { 0.3f, 0.15f, 0x8 | 0x1 },
                    { 0.5f, 0.25f, 0x8 }, { 0f, 0.15f, 0x1 } };
                for (int c = 0; c < sticks.GetLength(0); ++c)
                {
                    session.controlBits = 0;
                    session.ReadStick(new Vector2((float)sticks[c, 0], (float)sticks[c, 1]));
                    Assert.Equal((int)sticks[c, 2], session.controlBits, "stick " + sticks[c, 0] + ", " + sticks[c, 1]);
                }
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        // A cabinet controller that never polls: its two snapshots are the test's.
        internal static iCadeController Controller(iCadeState state)
        {
            GameObject holder = new GameObject("TrovelCabinetController");
            holder.SetActive(false);
            iCadeController controller = holder.AddComponent<iCadeController>();
            controller.inputBlocked = false;
            controller.current = state;
            controller.previous = state;
            return controller;
        }

        [CorvaTest]
        public static void TheCabinetSetsTheDirectionsAndDecidesTheHeldBits()
        {
            GameObject holder = new GameObject("TrovelCabinet");
            Trovel session = holder.AddComponent<Trovel>();
            session.servicesEnabled = false;
            try
            {
                // (held input 0-7: up, down, left, right, A, B, C, D; -1 none), bits before, bits after
                int[,] bits = {
                    { 0, 0, 0x1 }, { 1, 0, 0x2 }, { 2, 0, 0x4 }, { 3, 0, 0x8 }, { 4, 0, 0x80 }, { 5, 0, 0x20 },
                    { 6, 0, 0x40 }, { 7, 0, 0x10 },
                    // nothing held right after D: the 0x10 D held let go; 0x20 (B let go a case before, so
                    // a drawn button's now) and the one-frame bits left
                    { -1, 0x10 | 0x20 | 0x40, 0x20 | 0x40 }, { -1, 0x1, 0x1 },
                    // B held, then nothing: B's 0x20 let go
                    { 5, 0, 0x20 }, { -1, 0x20, 0 } };
                for (int c = 0; c < bits.GetLength(0); ++c)
                {
                    int held = bits[c, 0];
                    iCadeState state = new iCadeState();
                    state.JoystickUp = held == 0;
                    state.JoystickDown = held == 1;
                    state.JoystickLeft = held == 2;
                    state.JoystickRight = held == 3;
                    state.ButtonA = held == 4;
                    state.ButtonB = held == 5;
                    state.ButtonC = held == 6;
                    state.ButtonD = held == 7;
                    iCadeController controller = Controller(state);
                    session.cabinetController = controller;
                    session.controlBits = bits[c, 1];
                    session.PollCabinetController();
                    Assert.Equal(bits[c, 2], session.controlBits, "cabinet case " + c);
                    CorvaEngine.Object.DestroyImmediate(controller.gameObject);
                }
                // With a cabinet whose D is untouched, a tap of the third button and a press of the first
                // outlast its polls (clearing them there would take them back before any machine frame).
                iCadeController idle = Controller(new iCadeState());
                session.cabinetController = idle;
                session.controlBits = 0;
                POINTER_INFO down = Pointer(PointerEvent.Down);
                session.OnThirdButton(ref down);
                session.OnFirstButton(ref down);
                Assert.Equal(0x30, session.controlBits, "the tap set 0x10, the press 0x20");
                session.PollCabinetController();
                Assert.Equal(0x30, session.controlBits, "D and B untouched leave them");
                CorvaEngine.Object.DestroyImmediate(idle.gameObject);
                // D held decides 0x10, and its release takes the tap's toggle with it.
                iCadeState pressed = new iCadeState();
                pressed.ButtonD = true;
                iCadeController holding = Controller(pressed);
                session.cabinetController = holding;
                session.controlBits = 0;
                session.PollCabinetController();
                Assert.Equal(0x10, session.controlBits, "D held");
                CorvaEngine.Object.DestroyImmediate(holding.gameObject);
                iCadeController released = Controller(new iCadeState());
                session.cabinetController = released;
                session.OnThirdButton(ref down);
                session.OnThirdButton(ref down);
                session.PollCabinetController();
                Assert.Equal(0, session.controlBits, "D let go decides 0x10");
                CorvaEngine.Object.DestroyImmediate(released.gameObject);
            }
            finally
            {
                session.cabinetController = null;
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        static POINTER_INFO Pointer(PointerEvent e)
        {
            POINTER_INFO p = new POINTER_INFO();
            p.pointerEvent = e;
            return p;
        }

        delegate void Handler(ref POINTER_INFO pointer);

        [CorvaTest]
        public static void TheTouchButtonsHoldPressOrToggleTheirBits()
        {
            GameObject holder = new GameObject("TrovelButtons");
            Trovel session = holder.AddComponent<Trovel>();
            session.servicesEnabled = false;
            try
            {
                Handler[] handlers = { session.OnFirstButton, session.OnSecondButton, session.OnThirdButton, session.OnFourthButton };
                int[] bits = { 0x20, 0x40, 0x10, 0x80 };
                // Per event: the bit each handler leaves from a cleared word and from a set one
                // (1 set, 0 clear, 2 toggled, -1 as it was).
                PointerEvent[] events = { PointerEvent.Down, PointerEvent.Up, PointerEvent.Click, PointerEvent.UpElsewhere,
                                          PointerEvent.Hover, PointerEvent.HoverLeave };
                int[,] after = {
                    { 1, 1, 2, 1 }, { 0, -1, -1, -1 }, { 0, -1, -1, -1 }, { 0, -1, -1, -1 },
                    { -1, -1, -1, -1 }, { -1, -1, -1, -1 } };
                for (int e = 0; e < events.Length; ++e)
                    for (int h = 0; h < handlers.Length; ++h)
                        foreach (bool set in new[] { false, true })
                        {
                            session.controlBits = set ? bits[h] : 0;
                            POINTER_INFO p = Pointer(events[e]);
                            handlers[h](ref p);
                            bool expected = after[e, h] == 2 ? !set : after[e, h] < 0 ? set : after[e, h] == 1;
                            Assert.Equal(expected ? bits[h] : 0, session.controlBits, "button " + h + ", " + events[e] + (set ? " from set" : ""));
                        }
                // Two taps of the third button leave 0x10 as it was.
                foreach (int start in new[] { 0, 0x10 })
                {
                    session.controlBits = start;
                    POINTER_INFO tap = Pointer(PointerEvent.Down);
                    session.OnThirdButton(ref tap);
                    session.OnThirdButton(ref tap);
                    Assert.Equal(start, session.controlBits, "two taps from " + start);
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
            Trovel session = new GameObject("TrovelSounds").AddComponent<Trovel>();
            // (entry, number, kind)
            int[,] entries = {
                { (10 << 16) | 5, 4, 10 }, { (13 << 16) | 300, 299, 13 }, { 5, 5, 0 }, { (3 << 16) | 208, 208, 3 },
                { (14 << 16) | 263, 263, 14 }, { (16 << 16), 0, 16 }, { (10 << 16) | 264, 263, 10 } };
            for (int c = 0; c < entries.GetLength(0); ++c)
            {
                int number, kind;
                session.DecodePlayedSound(entries[c, 0], out number, out kind);
                Assert.Equal(entries[c, 1], number, "number of entry " + c);
                Assert.Equal(entries[c, 2], kind, "kind of entry " + c);
            }
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            Assert.Equal(4, Trovel.BcdScore(new byte[] { 4, 0, 0, 0 }), "one digit");
            Assert.Equal(12345678, Trovel.BcdScore(new byte[] { 0x78, 0x56, 0x34, 0x12 }), "least significant byte first");
            Assert.Equal(99999999, Trovel.BcdScore(new byte[] { 0x99, 0x99, 0x99, 0x99 }), "eight nines");
        }

        // 209 sounds by number and 216 by index (256 + 2 .. 256 + 217): 425 file names.
        [CorvaTest]
        public static void TheSecondFamilyIsNamedByItsIndex()
        {
            // (number, file name)
            object[,] names = { { 0, "0" }, { 208, "208" }, { 258, "Trovel-2-2" }, { 263, "Trovel-2-7" }, { 473, "Trovel-2-217" } };
            for (int c = 0; c < names.GetLength(0); ++c)
            {
                Assert.Equal((string)names[c, 1], Trovel.SoundFileName((int)names[c, 0]), "sound " + names[c, 0]);
                Assert.Equal("file://F/Sounds/" + names[c, 1] + ".wav", Trovel.SoundFileAddress("F", (int)names[c, 0]), "address " + names[c, 0]);
                Assert.Equal("Sounds/Trovel/" + names[c, 1], Trovel.SoundResourcePath((int)names[c, 0]), "resource " + names[c, 0]);
            }
            int count = (Trovel.FirstFamilyLast + 1) + (Trovel.SecondFamilyLastIndex - Trovel.SecondFamilyFirstIndex + 1);
            Assert.Equal(425, count, "425 sounds");
        }
    }
}
