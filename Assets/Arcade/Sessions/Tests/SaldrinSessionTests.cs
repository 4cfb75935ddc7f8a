// The Saldrin session in the engine on the real machine core running the session test program
// (Programs/SaldrinSessionProgram.asm), whose schedule writes the RAM the session watches (the machine
// has no write entry point): the end-of-game watch over the game byte's 0, 3, 5, 0, the report at
// destruction, the coin's start, the left and right repeats and the one-frame up and down steps as the
// machine frames see them, the high-score records in the machine's layout, missing and refused
// images; and without the machine: the pad's tints in portrait and landscape, the stick's ±0.5
// thresholds, the cabinet controller, the digit score and the played-sound entries.
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public class RecordingSaldrin : Saldrin
    {
        public readonly List<int> reports = new List<int>();
        public readonly List<int> wordsSent = new List<int>();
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

        public override void UpdateControls()
        {
            base.UpdateControls();
            wordsSent.Add(controlBits);
        }
    }

    public static class SaldrinSessionTests
    {
        [DllImport("__Internal")] static extern void Saldrin_ReadMemBlock(byte[] output, int address, int length);
        [DllImport("__Internal")] static extern void Saldrin_GetHighScoreTable(byte[] output);
        [DllImport("__Internal")] static extern void Saldrin_SetHighScoreTable(byte[] input);

        // The game under test.
        static readonly SessionUnderTest<RecordingSaldrin> kGame =
            new SessionUnderTest<RecordingSaldrin>("Saldrin", Saldrin.RomFiles, "CORVA_SALDRIN_SESSION_ROMS");

        // The program's frame counter.
        public const int CounterAddress = 0xE100;
        const int kTableAddress = 0xE014;

        static int ReadByte(int address)
        {
            byte[] one = new byte[1];
            Saldrin_ReadMemBlock(one, address, 1);
            return one[0];
        }

        // Engine frames until the program's counter has moved by `frames` from `from`.
        public static IEnumerator UntilCounter(int from, int frames)
        {
            for (int wait = 0; wait < 10 * frames && ((ReadByte(CounterAddress) - from) & 0xFF) < frames; ++wait)
                yield return null;
        }

        static POINTER_INFO Pointer(PointerEvent e)
        {
            POINTER_INFO p = new POINTER_INFO();
            p.pointerEvent = e;
            return p;
        }

        [CorvaTest]
        public static IEnumerator TheGameBytesReturnTo0ReportsTheGameOnce()
        {
            return TheGameBytesReturnTo0ReportsTheGameOnceSteps();
        }

        static IEnumerator TheGameBytesReturnTo0ReportsTheGameOnceSteps()
        {
            kGame.InstallRoms();
            RecordingSaldrin session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.machineReady, "the session program starts the machine");
            Assert.Equal(0, ReadByte(Saldrin.GameByteAddress), "attract mode after the boot");
            Assert.False(session.IsGameRunning(), "no game followed in attract mode");
            session.PressStart();
            // The game byte's values in machine-frame order (runs of one value kept once), with the
            // reports made when each value was first seen.
            List<string> runs = new List<string>();
            int last = -1;
            for (int f = 0; f < 80; ++f)
            {
                yield return UntilCounter(ReadByte(CounterAddress), 1);
                int v = ReadByte(Saldrin.GameByteAddress);
                if (v != last)
                    runs.Add(v + ":" + session.reports.Count + ":" + session.trackedValue);
                last = v;
            }
            string seen = string.Join(" ", runs.ToArray());
            Assert.Equal("3:0:3 5:0:3 0:1:0", seen, "0 -> 3 -> 5 -> 0: followed from 3, reported when back at 0");
            Assert.Equal(1, session.reports.Count, "once");
            Assert.Equal(60 * 25, session.reports[0], "the first game's score, 25 a frame for 60 frames");
            Assert.Equal(60 * 25, session.ReadFinalScore(), "the digits at 0xE3F5 read 0, 0, 1, 5, 0, 0");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            Assert.Equal(1, session.reports.Count, "the end of the session after the game reports nothing more");
        }

        [CorvaTest]
        public static IEnumerator DestroyingTheSessionReportsARunningGameOnceAndAnAttractModeNothing()
        {
            return DestroyingTheSessionReportsARunningGameOnceAndAnAttractModeNothingSteps();
        }

        static IEnumerator DestroyingTheSessionReportsARunningGameOnceAndAnAttractModeNothingSteps()
        {
            kGame.InstallRoms();
            RecordingSaldrin idle = kGame.MakeSession();
            yield return kGame.Started(idle);
            yield return UntilCounter(ReadByte(CounterAddress), 3);
            CorvaEngine.Object.DestroyImmediate(idle.gameObject);
            Assert.Equal(0, idle.reports.Count, "attract mode: nothing reported");

            RecordingSaldrin session = kGame.MakeSession();
            yield return kGame.Started(session);
            session.PressStart();
            yield return UntilCounter(ReadByte(CounterAddress), 10);
            Assert.True(session.IsGameRunning(), "the game is followed");
            int score = session.ReadFinalScore();
            Assert.True(score > 0 && score % 25 == 0, "the program's score counts: " + score);
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            Assert.Equal(1, session.reports.Count, "the end of the session reports once");
            Assert.Equal(score, session.reports[0], "the score in RAM");
        }

        [CorvaTest]
        public static IEnumerator EveryCoinAlsoPressesStart()
        {
            return EveryCoinAlsoPressesStartSteps();
        }

        static IEnumerator EveryCoinAlsoPressesStartSteps()
        {
            kGame.InstallRoms();
            RecordingSaldrin session = kGame.MakeSession();
            yield return kGame.Started(session);
            int before = ReadByte(CounterAddress);
            session.AddCoin();
            Assert.Equal(1, session.starts, "the coin pressed start");
            Assert.Equal((before + 3) & 0xFF, ReadByte(CounterAddress), "a frame for the coin, two for the start");
            Assert.Equal(3, ReadByte(Saldrin.GameByteAddress), "the start began the program's game");
            session.AddCoin();
            Assert.Equal(2, session.starts, "a coin in a game presses start as well");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator LeftAndRightRepeatWhileHeldAndUpAndDownStepOnce()
        {
            return LeftAndRightRepeatWhileHeldAndUpAndDownStepOnceSteps();
        }

        static IEnumerator LeftAndRightRepeatWhileHeldAndUpAndDownStepOnceSteps()
        {
            kGame.InstallRoms();
            RecordingSaldrin session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.machineReady, "the machine runs");
            // (press, release, bit, machine frames the bit is in for a ten-frame hold: -1 every one)
            object[,] cases = {
                { "left", Saldrin.LeftBit, -1 }, { "right", Saldrin.RightBit, -1 },
                { "up", Saldrin.UpBit, 1 }, { "down", Saldrin.DownBit, 1 },
            };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                string name = (string)cases[c, 0];
                int bit = (int)cases[c, 1], expected = (int)cases[c, 2];
                POINTER_INFO down = Pointer(PointerEvent.Down), up = Pointer(PointerEvent.Up);
                session.wordsSent.Clear();
                if (name == "left") session.OnLeftButton(ref down);
                else if (name == "right") session.OnRightButton(ref down);
                else if (name == "up") session.OnUpButton(ref down);
                else session.OnDownButton(ref down);
                for (int f = 0; f < 10; ++f)
                    yield return null;
                List<int> held = new List<int>(session.wordsSent);
                if (name == "left") session.OnLeftButton(ref up);
                else if (name == "right") session.OnRightButton(ref up);
                else if (name == "up") session.OnUpButton(ref up);
                else session.OnDownButton(ref up);
                session.wordsSent.Clear();
                for (int f = 0; f < 5; ++f)
                    yield return null;
                int with = 0;
                foreach (int w in held)
                    if ((w & bit) != 0)
                        ++with;
                Assert.True(held.Count >= 8, name + ": the ten engine frames ran machine frames: " + held.Count);
                Assert.Equal(expected < 0 ? held.Count : expected, with, name + ": machine frames with the bit while held");
                foreach (int w in session.wordsSent)
                    Assert.Equal(0, w & bit, name + ": nothing of the bit after the release");
                Assert.True(session.wordsSent.Count >= 4, name + ": frames ran after the release");
            }
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator TheHighScoreRecordsReachTheMachinesTableAsPackedBcd()
        {
            return TheHighScoreRecordsReachTheMachinesTableAsPackedBcdSteps();
        }

        static IEnumerator TheHighScoreRecordsReachTheMachinesTableAsPackedBcdSteps()
        {
            kGame.InstallRoms();
            RecordingSaldrin session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.Equal(10, session.highScoreEntryCount, "ten entries");
            Assert.Equal(7, session.highScoreEntrySize, "of seven bytes");
            // (score, initials, the machine's six bytes: initials, then the score's six digits packed)
            object[,] cases = {
                { 123456u, "ABC", new byte[] { 0x41, 0x42, 0x43, 0x12, 0x34, 0x56 } },
                { 12345u, "XYZ", new byte[] { 0x58, 0x59, 0x5A, 0x01, 0x23, 0x45 } },
                { 0u, "   ", new byte[] { 0x20, 0x20, 0x20, 0x00, 0x00, 0x00 } },
                { 999999u, "Q-.", new byte[] { 0x51, 0x2D, 0x2E, 0x99, 0x99, 0x99 } },
            };
            byte[] table = new byte[70];
            for (int c = 0; c < cases.GetLength(0); ++c)
                session.EncodeHighScoreEntry(new HighScores.HighScoreEntry(null, (string)cases[c, 1], (uint)cases[c, 0]), c, table);
            session.SetHighScoreTable(table);
            byte[] ram = new byte[60];
            Saldrin_ReadMemBlock(ram, kTableAddress, 60);
            byte[] back = session.GetHighScoreTable();
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                byte[] want = (byte[])cases[c, 2];
                for (int k = 0; k < 6; ++k)
                    Assert.Equal(want[k], ram[6 * c + k], "entry " + c + " byte " + k + " in the machine");
                HighScores.HighScoreEntry entry = session.DecodeHighScoreEntry(c, back);
                Assert.Equal((uint)cases[c, 0], entry.score, "entry " + c + "'s score back");
                Assert.Equal((string)cases[c, 1], entry.name, "entry " + c + "'s initials back");
            }
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator AMissingOrRefusedImageIdlesTheSessionAndNamesTheFile()
        {
            return AMissingOrRefusedImageIdlesTheSessionAndNamesTheFileSteps();
        }

        static IEnumerator AMissingOrRefusedImageIdlesTheSessionAndNamesTheFileSteps()
        {
            // (file, a length its loader refuses: one past the image)
            object[,] cases = { { "tiles.bin", 0x8001 }, { "sprites.bin", 0x20001 }, { "program.bin", 0xE001 } };
            yield return kGame.MissingOrRefusedImages(cases);
            kGame.RemoveRoms();
        }

        // A pad button of the cabinet with two sprite layers, both black until the session tints them.
        static UIPushButton PadButton(GameObject cabinet, string name)
        {
            UIPushButton button = CabinetFixture.Button(cabinet, name);
            button.layers = new SpriteRoot[2];
            for (int i = 0; i < 2; ++i)
            {
                GameObject layer = new GameObject(name + "Layer" + i);
                layer.transform.parent = button.transform;
                button.layers[i] = layer.AddComponent<PixelRegionSprite>();
                button.layers[i].color = new Color(0f, 0f, 0f, 1f);
            }
            return button;
        }

        static string Colour(Color c)
        {
            return string.Format(System.Globalization.CultureInfo.InvariantCulture, "{0}/{1}/{2}/{3}", c.r, c.g, c.b, c.a);
        }

        // The cabinet's pad: a press tints every layer of the four direction buttons yellow, the release
        // white; in landscape (orientations 3 and 4) both colours are half transparent, in portrait
        // (1 and 2) opaque. The action button keeps its own colours.
        [CorvaTest]
        public static void ThePadIsTintedYellowWhilePressedAndWhiteAfterHalfTransparentInLandscape()
        {
            int keep = OrientationManager.currentOrientation;
            GameObject holder = new GameObject("SaldrinTints");
            Saldrin session = holder.AddComponent<Saldrin>();
            session.servicesEnabled = false;
            try
            {
                // (orientation, alpha)
                object[,] orientations = {
                    { OrientationManager.Portrait, 1f }, { OrientationManager.PortraitUpsideDown, 1f },
                    { OrientationManager.LandscapeLeft, 0.5f }, { OrientationManager.LandscapeRight, 0.5f },
                };
                for (int o = 0; o < orientations.GetLength(0); ++o)
                {
                    OrientationManager.currentOrientation = (int)orientations[o, 0];
                    float alpha = (float)orientations[o, 1];
                    string where = "orientation " + orientations[o, 0];
                    GameObject cabinet = new GameObject("SaldrinCabinet" + o);
                    UIPushButton action = PadButton(cabinet, Saldrin.ActionButtonName);
                    UIPushButton[] pad = {
                        PadButton(cabinet, Saldrin.UpButtonName), PadButton(cabinet, Saldrin.DownButtonName),
                        PadButton(cabinet, Saldrin.LeftButtonName), PadButton(cabinet, Saldrin.RightButtonName),
                    };
                    session.InstallCabinet(cabinet);
                    Assert.Equal(Colour(new Color(1f, 1f, 0f, alpha)), Colour(session.pressedColour), where + ": pressed");
                    Assert.Equal(Colour(new Color(1f, 1f, 1f, alpha)), Colour(session.releasedColour), where + ": released");
                    PointerInputDelegate[] handlers = {
                        session.OnUpButton, session.OnDownButton, session.OnLeftButton, session.OnRightButton,
                    };
                    for (int b = 0; b < pad.Length; ++b)
                    {
                        POINTER_INFO down = Pointer(PointerEvent.Down), up = Pointer(PointerEvent.Up);
                        handlers[b](ref down);
                        foreach (SpriteRoot layer in pad[b].layers)
                            Assert.Equal(Colour(new Color(1f, 1f, 0f, alpha)), Colour(layer.color), where + ": " + pad[b].name + " pressed");
                        handlers[b](ref up);
                        foreach (SpriteRoot layer in pad[b].layers)
                            Assert.Equal(Colour(new Color(1f, 1f, 1f, alpha)), Colour(layer.color), where + ": " + pad[b].name + " released");
                    }
                    POINTER_INFO press = Pointer(PointerEvent.Down);
                    session.OnActionButton(ref press);
                    foreach (SpriteRoot layer in action.layers)
                        Assert.Equal(Colour(new Color(0f, 0f, 0f, 1f)), Colour(layer.color), where + ": the action button is not tinted");
                }
            }
            finally
            {
                OrientationManager.currentOrientation = keep;
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        [CorvaTest]
        public static void TheStickSetsADirectionBeyondHalfADeflection()
        {
            GameObject holder = new GameObject("SaldrinStick");
            Saldrin session = holder.AddComponent<Saldrin>();
            session.servicesEnabled = false;
            try
            {
                // (x, y, bits)
                object[,] sticks = {
                    { 0.51f, 0f, Saldrin.RightBit }, { -0.51f, 0f, Saldrin.LeftBit },
                    { 0f, 0.51f, Saldrin.UpBit }, { 0f, -0.51f, Saldrin.DownBit },
                    { 0.5f, 0.5f, 0 }, { -0.5f, -0.5f, 0 }, { 0.49f, -0.2f, 0 },
                    { 0.6f, -0.6f, Saldrin.RightBit | Saldrin.DownBit }, { -1f, 1f, Saldrin.LeftBit | Saldrin.UpBit },
                };
                for (int c = 0; c < sticks.GetLength(0); ++c)
                {
                    session.controlBits = 0;
                    session.ReadStick(new Vector2((float)sticks[c, 0], (float)sticks[c, 1]));
                    Assert.Equal((int)sticks[c, 2], session.controlBits, "stick (" + sticks[c, 0] + ", " + sticks[c, 1] + ")");
                }
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        [CorvaTest]
        public static void TheActionButtonIsHeldAndOnlyItOutlastsAMachineFrame()
        {
            GameObject holder = new GameObject("SaldrinAction");
            Saldrin session = holder.AddComponent<Saldrin>();
            session.servicesEnabled = false;
            try
            {
                session.oneShotControlMask = ~0;
                session.SetupControlMask();
                Assert.Equal(~Saldrin.ActionBit, session.oneShotControlMask, "the pulse mask is every bit but 0x1000");
                // (event, bits after, starting from the action set)
                object[,] events = {
                    { PointerEvent.Down, Saldrin.ActionBit }, { PointerEvent.Hover, Saldrin.ActionBit },
                    { PointerEvent.HoverLeave, Saldrin.ActionBit }, { PointerEvent.DownMove, Saldrin.ActionBit },
                    { PointerEvent.Up, 0 },
                    { PointerEvent.Click, 0 }, { PointerEvent.UpElsewhere, 0 },
                };
                for (int e = 0; e < events.GetLength(0); ++e)
                {
                    session.controlBits = Saldrin.ActionBit;
                    POINTER_INFO p = Pointer((PointerEvent)events[e, 0]);
                    session.OnActionButton(ref p);
                    Assert.Equal((int)events[e, 1], session.controlBits, "action button, " + events[e, 0]);
                }
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        [CorvaTest]
        public static void ThePlayedSoundIsTheEntrysLowByteAndItsKindTheAction()
        {
            GameObject holder = new GameObject("SaldrinSounds");
            Saldrin session = holder.AddComponent<Saldrin>();
            session.servicesEnabled = false;
            try
            {
                // (entry, number, action)
                int[,] entries = { { (3 << 16) | 7, 7, 3 }, { (10 << 16) | 65, 65, 10 }, { (4 << 16) | 0x121, 0x21, 4 },
                                   { (3 << 16) | 0xFF00, 0, 3 }, { 0x7FFF0000 | 30, 30, 0x7FFF } };
                for (int c = 0; c < entries.GetLength(0); ++c)
                {
                    int number, action;
                    session.DecodePlayedSound(entries[c, 0], out number, out action);
                    Assert.Equal(entries[c, 1], number, "entry 0x" + entries[c, 0].ToString("X") + "'s number");
                    Assert.Equal(entries[c, 2], action, "entry 0x" + entries[c, 0].ToString("X") + "'s action");
                }
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }
    }
}
