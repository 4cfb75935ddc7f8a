// The Skyrax session in the engine on the real machine core running the session test program
// (Programs/WriteSkyraxSessionRoms.cpp), whose schedule writes the RAM the session watches (the
// machine has no write entry point): the end-of-game watch held by the end guard, the coin rules,
// the facing, the texture coordinates, missing and refused images; and without the machine: the
// stick and cabinet readings by the facing, the touch handlers, sound 0 and the played-sound action,
// and the high-score records.
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public class RecordingSkyrax : Skyrax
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

    // A push button that counts the records its input entry receives, by kind.
    public class CountingButton : UIPushButton
    {
        public readonly List<PointerEvent> received = new List<PointerEvent>();

        public override void ReceivePointer(POINTER_INFO pointer)
        {
            received.Add(pointer.pointerEvent);
            base.ReceivePointer(pointer);
        }
    }

    public static class SkyraxSessionTests
    {
        [DllImport("__Internal")] static extern int Skyrax_ReadMem8(int address);

        // The game under test.
        public static readonly SessionUnderTest<RecordingSkyrax> kGame =
            new SessionUnderTest<RecordingSkyrax>("Skyrax", Skyrax.RomFiles, "CORVA_SKYRAX_SESSION_ROMS");

        // The program's working bytes.
        public const int CounterAddress = 0xA000;
        const int kStateAddress = 0xA100;

        static readonly Vector2[] kQuadUv = GameSessionFixture.QuadUv;

        // Engine frames until the program's counter has moved by `frames` from `from`.
        public static IEnumerator UntilCounter(int from, int frames)
        {
            for (int wait = 0; wait < 10 * frames && ((Skyrax_ReadMem8(CounterAddress) - from) & 0xFF) < frames; ++wait)
                yield return null;
        }

        [CorvaTest]
        public static IEnumerator AGameIsReportedOnceTheEndGuardLetsGo()
        {
            return AGameIsReportedOnceTheEndGuardLetsGoSteps();
        }

        static IEnumerator AGameIsReportedOnceTheEndGuardLetsGoSteps()
        {
            kGame.InstallRoms();
            RecordingSkyrax session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.machineReady, "the session program starts the machine");
            Assert.Equal(0, Skyrax_ReadMem8(Skyrax.GameAddress), "between games");
            session.PressStart();
            // Per machine frame: the game byte, the guard, whether the game is followed and the reports.
            List<string> trace = new List<string>();
            int guardFrames = 0, reportFrame = -1, guardEnd = -1;
            for (int f = 0; f < 90; ++f)
            {
                yield return UntilCounter(Skyrax_ReadMem8(CounterAddress), 1);
                int game = Skyrax_ReadMem8(Skyrax.GameAddress), guard = Skyrax_ReadMem8(Skyrax.EndGuardAddress);
                trace.Add(game + "/" + guard + "/" + (session.IsGameRunning() ? 1 : 0) + "/" + session.reports.Count);
                if (game == 0 && guard == 0x55)
                {
                    ++guardFrames;
                    Assert.True(session.IsGameRunning(), "the guard holds the report, frame " + f);
                    Assert.Equal(0, session.reports.Count, "nothing reported under the guard, frame " + f);
                }
                if (guardFrames > 0 && guard != 0x55 && guardEnd < 0)
                    guardEnd = f;
                if (session.reports.Count > 0 && reportFrame < 0)
                    reportFrame = f;
            }
            string seen = string.Join(" ", trace.ToArray());
            Assert.True(guardFrames >= 9, "the program's guard lasts its frames: " + seen);
            Assert.Equal(guardEnd, reportFrame, "reported in the frame the guard changed: " + seen);
            Assert.Equal(1, session.reports.Count, "once: " + seen);
            Assert.Equal(1250, session.reports[0], "the program's score, packed BCD 00 12 50");
            Assert.False(session.IsGameRunning(), "no game followed after the report");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator LeavingTheSceneDuringAGameReportsItsScoreAtDestruction()
        {
            return LeavingTheSceneDuringAGameReportsItsScoreAtDestructionSteps();
        }

        static IEnumerator LeavingTheSceneDuringAGameReportsItsScoreAtDestructionSteps()
        {
            kGame.InstallRoms();
            RecordingSkyrax session = kGame.MakeSession();
            yield return kGame.Started(session);
            session.PressStart();
            yield return UntilCounter(Skyrax_ReadMem8(CounterAddress), 3);
            Assert.True(session.IsGameRunning(), "the game is followed");
            Assert.Equal(0, session.reports.Count, "nothing reported in the game");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            Assert.Equal(1, session.reports.Count, "the end of the session reports once");
            Assert.Equal(1250, session.reports[0], "the score in RAM");
        }

        [CorvaTest]
        public static IEnumerator ACoinIsRefusedInAGameAndPressesStartOtherwise()
        {
            return ACoinIsRefusedInAGameAndPressesStartOtherwiseSteps();
        }

        static IEnumerator ACoinIsRefusedInAGameAndPressesStartOtherwiseSteps()
        {
            kGame.InstallRoms();
            RecordingSkyrax session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.machineReady, "the machine runs");
            // Between games: the coin's frame, then the start's; the program starts its game on it.
            int before = Skyrax_ReadMem8(CounterAddress);
            session.AddCoin();
            Assert.Equal(1, session.starts, "an accepted coin presses start");
            Assert.Equal((before + 2) & 0xFF, Skyrax_ReadMem8(CounterAddress), "the coin and the start each ran a frame");
            Assert.Equal(1, Skyrax_ReadMem8(Skyrax.GameAddress), "the start began the program's game");
            yield return UntilCounter(Skyrax_ReadMem8(CounterAddress), 2);
            Assert.True(session.IsGameRunning(), "the session follows the game");
            before = Skyrax_ReadMem8(CounterAddress);
            session.AddCoin();
            Assert.Equal(1, session.starts, "a coin in a game presses nothing");
            Assert.Equal(before, Skyrax_ReadMem8(CounterAddress), "and runs no frame");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator TheFacingIsTheByteAtA0BBHolding3()
        {
            return TheFacingIsTheByteAtA0BBHolding3Steps();
        }

        static IEnumerator TheFacingIsTheByteAtA0BBHolding3Steps()
        {
            kGame.InstallRoms();
            RecordingSkyrax session = kGame.MakeSession();
            yield return kGame.Started(session);
            bool sawRight = false, sawLeft = false;
            for (int f = 0; f < 70; ++f)
            {
                yield return null;
                int facing = Skyrax_ReadMem8(Skyrax.FacingAddress);
                Assert.Equal(facing == 3, session.IsFacingRight(), "facing byte " + facing);
                sawRight |= facing == 3;
                sawLeft |= facing != 3;
            }
            Assert.True(sawRight && sawLeft, "the program turns the ship every 32 frames");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator TheScreenShowsThe300By240PictureMirrored()
        {
            return TheScreenShowsThe300By240PictureMirroredSteps();
        }

        static IEnumerator TheScreenShowsThe300By240PictureMirroredSteps()
        {
            kGame.InstallRoms();
            RecordingSkyrax session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.screenTexture != null, "the screen texture");
            Assert.Equal(512, session.screenTexture.width, "512 wide");
            Assert.True(session.GetComponent<Renderer>().material.mainTexture == session.screenTexture, "the main texture");
            Vector2[] uv = session.GetComponent<MeshFilter>().mesh.uv;
            for (int k = 0; k < 4; ++k)
            {
                Assert.Equal((1f - kQuadUv[k].x) * 299.5f / 512f, uv[k].x, "u of vertex " + k);
                Assert.Equal(kQuadUv[k].y * 239.5f / 512f, uv[k].y, "v of vertex " + k);
            }
            Assert.Equal(0x110FD, session.oneShotControlMask, "only the forward bit is held");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator AMissingOrRefusedImageIdlesTheSessionAndNamesTheFile()
        {
            return AMissingOrRefusedImageIdlesTheSessionAndNamesTheFileSteps();
        }

        static IEnumerator AMissingOrRefusedImageIdlesTheSessionAndNamesTheFileSteps()
        {
            // (file, lengths the loader refuses: empty, one past its area)
            object[,] cases = { { "base.bin", 0x3001 }, { "bank.bin", 0x10001 } };
            yield return kGame.MissingOrRefusedImages(cases);
            kGame.RemoveRoms();
        }

        [CorvaTest]
        public static void TheStickAndTheCabinetTurnAPushIntoForwardOrATurnByTheFacing()
        {
            GameObject holder = new GameObject("SkyraxStick");
            Skyrax session = holder.AddComponent<Skyrax>();
            session.servicesEnabled = false;
            try
            {
                // (x, y, facing right, bits before, bits after) without forward and turn buttons.
                object[,] sticks = {
                    { 0.6f, 0f, true, 0, 0x2 }, { -0.6f, 0f, true, 0x2, 0x40 }, { 0.4f, 0f, true, 0x2, 0 },
                    { -0.6f, 0f, false, 0, 0x2 }, { 0.6f, 0f, false, 0x2, 0x40 }, { 0.5f, 0f, true, 0, 0 },
                    { 0f, -0.6f, true, 0, 0x80 }, { 0f, 0.6f, true, 0, 0x10000 }, { 0f, 0.5f, true, 0, 0 },
                    { 0.7f, -0.7f, true, 0, 0x2 | 0x80 } };
                for (int c = 0; c < sticks.GetLength(0); ++c)
                {
                    session.controlBits = (int)sticks[c, 3];
                    session.ReadStick(new Vector2((float)sticks[c, 0], (float)sticks[c, 1]), (bool)sticks[c, 2]);
                    Assert.Equal((int)sticks[c, 4], session.controlBits,
                                 "stick " + sticks[c, 0] + ", " + sticks[c, 1] + ((bool)sticks[c, 2] ? " facing right" : " facing left"));
                }
                // (up, down, left, right, facing right, bits before, bits after)
                object[,] cabinet = {
                    { false, false, true, false, false, 0, 0x2 }, { false, false, false, true, false, 0, 0x40 },
                    { false, false, true, false, true, 0, 0x40 }, { false, false, false, true, true, 0, 0x2 },
                    { false, false, true, true, true, 0, 0x40 },
                    // a forward the cabinet did not hold (a drawn button's) outlasts the poll; the one it
                    // held goes with its release
                    { false, false, false, false, true, 0x2, 0x2 },
                    { false, false, false, true, true, 0, 0x2 }, { false, false, false, false, true, 0x2, 0 },
                    { true, true, false, false, true, 0, 0x10000 }, { false, true, false, false, true, 0, 0x80 } };
                for (int c = 0; c < cabinet.GetLength(0); ++c)
                {
                    session.controlBits = (int)cabinet[c, 5];
                    session.PollCabinet((bool)cabinet[c, 0], (bool)cabinet[c, 1], (bool)cabinet[c, 2], (bool)cabinet[c, 3],
                                        (bool)cabinet[c, 4]);
                    Assert.Equal((int)cabinet[c, 6], session.controlBits, "cabinet case " + c);
                }
                session.controlBits = 0;
                session.PollCabinet(false, false, false, false, true, true);
                Assert.Equal(0x2, session.controlBits, "D holds forward");
                session.PollCabinet(false, false, false, false, true, false);
                Assert.Equal(0, session.controlBits, "and lets it go at its release");
            }
            finally
            {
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
        public static void TheTouchButtonsActOnThePressOrTheTapsEnd()
        {
            GameObject holder = new GameObject("SkyraxButtons");
            Skyrax session = holder.AddComponent<Skyrax>();
            session.servicesEnabled = false;
            try
            {
                Handler[] handlers = { session.OnForwardButton, session.OnFirstActionButton, session.OnSecondActionButton,
                                       session.OnTurnButton, session.OnThirdActionButton };
                int[] bits = { 0x2, 0x1, 0x4, 0x40, 0x8 };
                // Per event: the bit each handler leaves from a cleared word (1 set, 0 clear) and from a set
                // one; -1 leaves it as it was.
                PointerEvent[] events = { PointerEvent.Down, PointerEvent.Click, PointerEvent.Up, PointerEvent.UpElsewhere,
                                          PointerEvent.Hover, PointerEvent.HoverLeave };
                int[,] after = {
                    { 1, 1, -1, 1, -1 }, { 0, -1, 1, -1, 1 }, { 0, -1, -1, -1, -1 }, { 0, -1, -1, -1, -1 },
                    { -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1 } };
                for (int e = 0; e < events.Length; ++e)
                    for (int h = 0; h < handlers.Length; ++h)
                        foreach (bool set in new[] { false, true })
                        {
                            session.controlBits = set ? bits[h] : 0;
                            POINTER_INFO p = Pointer(events[e]);
                            handlers[h](ref p);
                            bool expected = after[e, h] < 0 ? set : after[e, h] == 1;
                            Assert.Equal(expected ? bits[h] : 0, session.controlBits, "button " + h + ", " + events[e] + (set ? " from set" : ""));
                        }
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        [CorvaTest]
        public static void SoundZeroReleasesTheForwardInputAndRaisesTheEventEachTime()
        {
            GameObject holder = new GameObject("SkyraxSounds");
            Skyrax session = holder.AddComponent<Skyrax>();
            session.servicesEnabled = false;
            int raised = 0;
            System.Action count = () => ++raised;
            Skyrax.SoundZeroPlayed += count;
            try
            {
                // Without a forward button the bit itself goes.
                session.controlBits = 0x2 | 0x1;
                session.HandleSoundZero(new[] { 0x30005, 0x30000, -1, -1 });
                Assert.Equal(0x1, session.controlBits, "sound 0 clears the forward bit only");
                Assert.Equal(1, raised, "one event");

                GameObject buttonObject = new GameObject("Forward");
                CountingButton button = buttonObject.AddComponent<CountingButton>();
                button.AddInputListener(session.OnForwardButton);
                session.forwardButton = button;
                session.controlBits = 0x2;
                raised = 0;
                // Sound 0 twice (started and stopped), another sound, empty slots: -1 matches nothing.
                session.HandleSoundZero(new[] { 0x30000, 0x50007, 0xA0000, -1, -1 });
                Assert.Equal(2, button.received.Count, "two releases delivered to the button");
                foreach (PointerEvent e in button.received)
                    Assert.Equal(PointerEvent.UpElsewhere, e, "each a release of kind 6");
                Assert.Equal(0, session.controlBits & 0x2, "the button's handler let the forward bit go");
                Assert.Equal(2, raised, "two events");
                Skyrax.SoundZeroPlayed -= count;
                session.HandleSoundZero(new[] { 0x30000, -1 });
                Assert.Equal(2, raised, "no event after the handler is removed");
                CorvaEngine.Object.DestroyImmediate(buttonObject);
            }
            finally
            {
                Skyrax.SoundZeroPlayed -= count;
                CorvaEngine.Object.DestroyImmediate(holder);
            }
            // The action is the low four bits of the kind: stop-all (16) becomes 0 and plays nothing.
            Skyrax decoder = new GameObject("SkyraxDecoder").AddComponent<Skyrax>();
            int[,] entries = { { 3, 20, 3 }, { 10, 20, 10 }, { 16, 0, 0 }, { 19, 40, 3 }, { 15, 62, 15 } };
            for (int c = 0; c < entries.GetLength(0); ++c)
            {
                int number, kind;
                decoder.DecodePlayedSound(entries[c, 0] << 16 | entries[c, 1], out number, out kind);
                Assert.Equal(entries[c, 1], number, "the number of kind " + entries[c, 0]);
                Assert.Equal(entries[c, 2], kind, "the action of kind " + entries[c, 0]);
            }
            CorvaEngine.Object.DestroyImmediate(decoder.gameObject);
        }

        static string Hex(byte[] bytes, int start, int count)
        {
            string[] parts = new string[count];
            for (int i = 0; i < count; ++i)
                parts[i] = bytes[start + i].ToString("X2");
            return string.Join(" ", parts);
        }

        [CorvaTest]
        public static void TheHighScoreRecordsAreDigitsAndCharacterNibbles()
        {
            GameObject holder = new GameObject("SkyraxRecords");
            Skyrax session = holder.AddComponent<Skyrax>();
            session.servicesEnabled = false;
            try
            {
                // (score, name, the record's twelve bytes): digits above the sixth are dropped; a name
                // shorter than three characters is padded with spaces.
                object[,] encoded = {
                    { 1234567u, "ABC", "F2 F3 F4 F5 F6 F7 F4 F1 F4 F2 F4 F3" },
                    { 1250u, "ABC", "F0 F0 F1 F2 F5 F0 F4 F1 F4 F2 F4 F3" },
                    { 0u, "   ", "F0 F0 F0 F0 F0 F0 F2 F0 F2 F0 F2 F0" },
                    { 999999u, "Z9.", "F9 F9 F9 F9 F9 F9 F5 FA F3 F9 F2 FE" },
                    { 42u, "A", "F0 F0 F0 F0 F4 F2 F4 F1 F2 F0 F2 F0" },
                    { 7u, "", "F0 F0 F0 F0 F0 F7 F2 F0 F2 F0 F2 F0" },
                    { 7u, null, "F0 F0 F0 F0 F0 F7 F2 F0 F2 F0 F2 F0" } };
                for (int c = 0; c < encoded.GetLength(0); ++c)
                {
                    byte[] table = new byte[96];
                    session.EncodeHighScoreEntry(new HighScores.HighScoreEntry(null, (string)encoded[c, 1], (uint)encoded[c, 0]), 3, table);
                    Assert.Equal((string)encoded[c, 2], Hex(table, 36, 12), "score " + encoded[c, 0] + ", name '" + encoded[c, 1] + "'");
                    Assert.Equal("00 00 00 00 00 00 00 00 00 00 00 00", Hex(table, 24, 12), "the record before untouched");
                }
                // The high nibbles do not count.
                byte[][] records = {
                    new byte[] { 0xF0, 0xF0, 0xF1, 0xF2, 0xF5, 0xF0, 0xF4, 0xF1, 0xF4, 0xF2, 0xF4, 0xF3 },
                    new byte[] { 0x00, 0x30, 0x21, 0x02, 0x75, 0xA0, 0x04, 0x91, 0x54, 0x02, 0x64, 0x03 } };
                foreach (byte[] record in records)
                {
                    byte[] table = new byte[96];
                    System.Array.Copy(record, 0, table, 12 * 7, 12);
                    HighScores.HighScoreEntry entry = session.DecodeHighScoreEntry(7, table);
                    Assert.Equal(1250u, entry.score, "the six digits " + Hex(record, 0, 12));
                    Assert.Equal("ABC", entry.name, "the three characters " + Hex(record, 0, 12));
                }
                byte[] initial = Skyrax.InitialHighScoreTable();
                Assert.Equal(96, initial.Length, "8 records of 12");
                for (int i = 0; i < 8; ++i)
                    Assert.Equal("F0 F0 F0 F0 F0 F0 F2 F0 F2 F0 F2 F0", Hex(initial, 12 * i, 12), "initial record " + i);
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }
    }
}
