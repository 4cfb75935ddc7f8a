// The Quendal session in the engine on the real machine core running the session test program
// (Programs/QuendalSessionProgram.asm), with RAM written through the machine's write entry point: the
// end-of-game watch as a table and the program's own game, the coin and start rules with the start
// guard, the held repeat of the pad's directions in every machine frame, the texture coordinates, the
// 20-byte table in RAM, missing and refused images; and without the machine: the stick and cabinet
// readings, the fire button, the high-score codec and the sound names.
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public class RecordingQuendal : Quendal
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

    public static class QuendalSessionTests
    {
        [DllImport("__Internal")] static extern void Quendal_ReadMemBlock(byte[] output, int address, int length);
        [DllImport("__Internal")] static extern void Quendal_WriteMemBlock(byte[] input, int address, int length);

        // The game under test.
        static readonly SessionUnderTest<RecordingQuendal> kGame =
            new SessionUnderTest<RecordingQuendal>("Quendal", Quendal.RomFiles, "CORVA_QUENDAL_SESSION_ROMS");

        // The program's working bytes: its frame counter and the complemented port 0x12 it read.
        const int kCounterAddress = 0xC001;
        const int kDirectionsAddress = 0xC011;

        static readonly Vector2[] kQuadUv = GameSessionFixture.QuadUv;

        static int Read(int address)
        {
            byte[] b = new byte[1];
            Quendal_ReadMemBlock(b, address, 1);
            return b[0];
        }

        static void Write(int address, params byte[] bytes)
        {
            Quendal_WriteMemBlock(bytes, address, bytes.Length);
        }

        static IEnumerator UntilCounter(int from, int frames)
        {
            for (int wait = 0; wait < 10 * frames && ((Read(kCounterAddress) - from) & 0xFF) < frames; ++wait)
                yield return null;
        }

        [CorvaTest]
        public static IEnumerator TheGameByteAt1BeginsAGameAndBackAt0ReportsIt()
        {
            return TheGameByteAt1BeginsAGameAndBackAt0ReportsItSteps();
        }

        static IEnumerator TheGameByteAt1BeginsAGameAndBackAt0ReportsItSteps()
        {
            kGame.InstallRoms();
            RecordingQuendal session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.machineReady, "the session program starts the machine");
            Write(Quendal.ScoreAddress, 0x45, 0x12);
            // (game byte written, in a game after, reports after): only 1 begins a game, any other value
            // keeps it until 0.
            int[,] watch = { { 0, 0, 0 }, { 2, 0, 0 }, { 0, 0, 0 }, { 1, 1, 0 }, { 1, 1, 0 }, { 2, 1, 0 }, { 0, 0, 1 },
                             { 0, 0, 1 }, { 3, 0, 1 }, { 1, 1, 1 }, { 0, 0, 2 } };
            for (int f = 0; f < watch.GetLength(0); ++f)
            {
                Write(Quendal.GameAddress, (byte)watch[f, 0]);
                session.TrackGameOver();
                Assert.Equal(watch[f, 1] == 1, session.IsGameRunning(), "in a game after step " + f);
                Assert.Equal(watch[f, 2], session.reports.Count, "reports after step " + f);
            }
            Assert.Equal(124500, session.reports[0], "0x45 0x12 at 0xD31D: 124500");
            session.reports.Clear();
            // The program's own game: 60 frames, nothing pressed.
            session.PressStart();
            int reportFrame = -1, gameFrames = 0;
            for (int f = 0; f < 80; ++f)
            {
                yield return UntilCounter(Read(kCounterAddress), 1);
                if (Read(Quendal.GameAddress) == 1)
                {
                    ++gameFrames;
                    Assert.True(session.IsGameRunning(), "followed in frame " + f);
                }
                if (session.reports.Count > 0 && reportFrame < 0)
                    reportFrame = f;
            }
            Assert.True(gameFrames >= 55, "the program's game was seen: " + gameFrames + " frames");
            Assert.Equal(1, session.reports.Count, "reported once");
            Assert.Equal(124500, session.reports[0], "the program's score");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator DestroyingTheSessionReportsAGameOnceAndAttractModeNot()
        {
            return kGame.DestroyingReportsAGameOnceAndAttractModeNot(s => s.reports, s => s.IsGameRunning(),
                                                                     n => UntilCounter(Read(kCounterAddress), n), 124500);
        }

        [CorvaTest]
        public static IEnumerator ACoinPressesStartOnlyOutsideAGameAndOutsideTheStartGuard()
        {
            return ACoinPressesStartOnlyOutsideAGameAndOutsideTheStartGuardSteps();
        }

        static IEnumerator ACoinPressesStartOnlyOutsideAGameAndOutsideTheStartGuardSteps()
        {
            kGame.InstallRoms();
            RecordingQuendal session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.False(session.startBlocked, "nothing of the session starts the guard");
            // The guard started by name blocks the start for a second.
            session.StartCoroutine(Quendal.StartGuardName);
            Assert.True(session.startBlocked, "the guard holds");
            session.AddCoin();
            yield return UntilCounter(Read(kCounterAddress), 8);
            Assert.Equal(0, Read(Quendal.GameAddress), "no start under the guard");
            float until = Time.realtimeSinceStartup + 1.5f;
            while (session.startBlocked && Time.realtimeSinceStartup < until)
                yield return null;
            Assert.False(session.startBlocked, "the guard lets go after its second");
            session.AddCoin();
            yield return UntilCounter(Read(kCounterAddress), 2);
            Assert.Equal(1, Read(Quendal.GameAddress), "the coin's start began the program's game");
            Assert.True(session.IsGameRunning(), "followed");
            // In the game, once the first start's held frames are over: the coin's input is held for its
            // frames, no start is pressed.
            yield return UntilCounter(Read(kCounterAddress), 8);
            Assert.Equal(0, Read(0xC010), "the first start let go");
            int starts = session.starts;
            session.AddCoin();
            Assert.Equal(starts + 1, session.starts, "the coin asks for a start");
            for (int f = 0; f < 6; ++f)
            {
                yield return UntilCounter(Read(kCounterAddress), 1);
                Assert.Equal(0, Read(0xC010), "no start reaches the machine in a game, frame " + f);
            }
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator AHeldDirectionIsInEveryMachineFrameUntilItsRelease()
        {
            return AHeldDirectionIsInEveryMachineFrameUntilItsReleaseSteps();
        }

        static POINTER_INFO Pointer(PointerEvent e)
        {
            POINTER_INFO p = new POINTER_INFO();
            p.pointerEvent = e;
            return p;
        }

        delegate void Handler(ref POINTER_INFO pointer);

        static IEnumerator AHeldDirectionIsInEveryMachineFrameUntilItsReleaseSteps()
        {
            kGame.InstallRoms();
            RecordingQuendal session = kGame.MakeSession();
            yield return kGame.Started(session);
            Handler[] handlers = { session.OnUpButton, session.OnDownButton, session.OnLeftButton, session.OnRightButton };
            // The bit of port 0x12 each direction is (up 0, down 1, left 2, right 3).
            int[] portBits = { 0x01, 0x02, 0x04, 0x08 };
            for (int d = 0; d < handlers.Length; ++d)
            {
                POINTER_INFO down = Pointer(PointerEvent.Down), up = Pointer(PointerEvent.UpElsewhere);
                handlers[d](ref down);
                yield return UntilCounter(Read(kCounterAddress), 1);
                for (int f = 0; f < 12; ++f)
                {
                    yield return UntilCounter(Read(kCounterAddress), 1);
                    Assert.Equal(portBits[d], Read(kDirectionsAddress) & 0x2F, "direction " + d + " held, machine frame " + f);
                }
                handlers[d](ref up);
                yield return UntilCounter(Read(kCounterAddress), 2);
                Assert.Equal(0, Read(kDirectionsAddress) & 0x2F, "direction " + d + " gone after its release");
            }
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator TheScreenShowsTheMirrored320By208CornerAndTheTableIsInRam()
        {
            return TheScreenShowsTheMirrored320By208CornerAndTheTableIsInRamSteps();
        }

        static IEnumerator TheScreenShowsTheMirrored320By208CornerAndTheTableIsInRamSteps()
        {
            kGame.InstallRoms();
            RecordingQuendal session = kGame.MakeSession();
            yield return kGame.Started(session);
            Vector2[] uv = session.GetComponent<MeshFilter>().mesh.uv;
            for (int k = 0; k < 4; ++k)
            {
                Assert.Equal((1f - kQuadUv[k].x) * 319.5f / 512f, uv[k].x, "u of vertex " + k);
                Assert.Equal(kQuadUv[k].y * 207.5f / 512f, uv[k].y, "v of vertex " + k);
            }
            Assert.Equal(-1, session.oneShotControlMask, "every bit lasts one machine frame");
            Assert.Equal(30, session.targetFrameRate, "30 frames a second");
            byte[] cleared = session.GetHighScoreTable();
            Assert.Equal(20, cleared.Length, "ten entries of two bytes");
            foreach (byte b in cleared)
                Assert.Equal(0, (int)b, "nothing stored: the table cleared");
            byte[] table = new byte[20];
            for (int i = 0; i < 20; ++i)
                table[i] = (byte)(0x11 * (i % 9));
            session.SetHighScoreTable(table);
            byte[] ram = new byte[20];
            Quendal_ReadMemBlock(ram, Quendal.TableAddress, 20);
            for (int i = 0; i < 20; ++i)
                Assert.Equal((int)table[i], (int)ram[i], "RAM 0x" + (Quendal.TableAddress + i).ToString("X4"));
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator AMissingOrRefusedImageIdlesTheSessionAndNamesTheFile()
        {
            return AMissingOrRefusedImageIdlesTheSessionAndNamesTheFileSteps();
        }

        static IEnumerator AMissingOrRefusedImageIdlesTheSessionAndNamesTheFileSteps()
        {
            object[,] cases = { { "program.bin", 0x7011 } };
            yield return kGame.MissingOrRefusedImages(cases);
            kGame.RemoveRoms();
        }

        [CorvaTest]
        public static void TheStickCabinetAndFireButtonSetTheirBits()
        {
            GameObject holder = new GameObject("QuendalControls");
            Quendal session = holder.AddComponent<Quendal>();
            session.servicesEnabled = false;
            try
            {
                // (x, y, bits): past ±0.5 only.
                object[,] sticks = { { 0.6f, 0f, 0x40 }, { -0.6f, 0f, 0x20 }, { 0f, 0.6f, 0x08 }, { 0f, -0.6f, 0x10 },
                                     { 0.5f, 0.5f, 0 }, { -0.5f, -0.5f, 0 }, { 0.7f, -0.7f, 0x50 }, { -1f, 1f, 0x28 } };
                for (int c = 0; c < sticks.GetLength(0); ++c)
                {
                    session.controlBits = 0;
                    session.ReadStick(new Vector2((float)sticks[c, 0], (float)sticks[c, 1]));
                    Assert.Equal((int)sticks[c, 2], session.controlBits, "stick " + sticks[c, 0] + ", " + sticks[c, 1]);
                }
                // (up, down, left, right, any of A-F, bits before, bits after)
                object[,] cabinet = { { true, false, false, false, false, 0, 0x08 }, { false, true, false, false, false, 0, 0x10 },
                                      { false, false, true, false, false, 0, 0x20 }, { false, false, false, true, false, 0, 0x40 },
                                      { false, false, false, false, true, 0, 0x04 }, { false, false, false, false, false, 0x04, 0 },
                                      { true, false, true, false, true, 0, 0x2C } };
                for (int c = 0; c < cabinet.GetLength(0); ++c)
                {
                    session.controlBits = (int)cabinet[c, 5];
                    session.PollCabinet((bool)cabinet[c, 0], (bool)cabinet[c, 1], (bool)cabinet[c, 2], (bool)cabinet[c, 3],
                                        (bool)cabinet[c, 4]);
                    Assert.Equal((int)cabinet[c, 6], session.controlBits, "cabinet case " + c);
                }
                // The fire button: kind 1 only sets; nothing clears (the bit lasts its machine frame).
                PointerEvent[] events = { PointerEvent.Down, PointerEvent.Up, PointerEvent.Click, PointerEvent.UpElsewhere,
                                          PointerEvent.Hover };
                foreach (PointerEvent e in events)
                    for (int set = 0; set < 2; ++set)
                    {
                        session.controlBits = set == 1 ? 0x04 : 0;
                        POINTER_INFO p = Pointer(e);
                        session.OnFireButton(ref p);
                        Assert.Equal(e == PointerEvent.Down || set == 1 ? 0x04 : 0, session.controlBits, "fire " + e + (set == 1 ? " from set" : ""));
                    }
                // The cabinet lets go of the fire its last case held; after that a touch press outlasts a
                // poll with none of the six held, so that its machine frame sees it.
                session.controlBits = 0x04;
                session.PollCabinet(false, false, false, false, false);
                Assert.Equal(0, session.controlBits, "the cabinet's fire let go");
                POINTER_INFO press = Pointer(PointerEvent.Down);
                session.OnFireButton(ref press);
                session.PollCabinet(false, false, false, false, false);
                Assert.Equal(0x04, session.controlBits, "the touch press through a poll");
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        [CorvaTest]
        public static void TheHighScoresAreTwoPackedBytesOfTheHundredsUp()
        {
            GameObject holder = new GameObject("QuendalRecords");
            Quendal session = holder.AddComponent<Quendal>();
            session.servicesEnabled = false;
            try
            {
                // (score, byte 2i, byte 2i + 1): the millions and the tens and units are dropped.
                object[,] encoded = { { 1234567u, 0x45, 0x23 }, { 124500u, 0x45, 0x12 }, { 999999u, 0x99, 0x99 },
                                      { 99u, 0x00, 0x00 }, { 100u, 0x01, 0x00 }, { 0u, 0, 0 }, { 4294967295u, 0x72, 0x96 } };
                for (int c = 0; c < encoded.GetLength(0); ++c)
                {
                    byte[] table = new byte[20];
                    session.EncodeHighScoreEntry(new HighScores.HighScoreEntry(null, "ABC", (uint)encoded[c, 0]), 3, table);
                    Assert.Equal((int)encoded[c, 1], (int)table[6], "low byte of " + encoded[c, 0]);
                    Assert.Equal((int)encoded[c, 2], (int)table[7], "high byte of " + encoded[c, 0]);
                    for (int i = 0; i < 20; ++i)
                        if (i != 6 && i != 7)
                            Assert.Equal(0, (int)table[i], "byte " + i + " untouched by " + encoded[c, 0]);
                }
                byte[] stored = new byte[20];
                stored[14] = 0x45;
                stored[15] = 0x12;
                HighScores.HighScoreEntry entry = session.DecodeHighScoreEntry(7, stored);
                Assert.Equal(124500u, entry.score, "0x45, 0x12: 124500");
                Assert.Equal("   ", entry.name, "no initials");
                Assert.Equal(0u, session.DecodeHighScoreEntry(0, stored).score, "an empty entry");
                // The sound names: numbers 0-27 by number, 50-128 by their index in the second family.
                object[,] sounds = { { 0, "file://F/Sounds/0.wav", "Sounds/Quendal/0" },
                                     { 27, "file://F/Sounds/27.wav", "Sounds/Quendal/27" },
                                     { 50, "file://F/Sounds/Quendal-2-0.wav", "Sounds/Quendal/2-0" },
                                     { 128, "file://F/Sounds/Quendal-2-78.wav", "Sounds/Quendal/2-78" } };
                for (int c = 0; c < sounds.GetLength(0); ++c)
                {
                    Assert.Equal((string)sounds[c, 1], Quendal.SoundFileAddress("F", (int)sounds[c, 0]), "file of " + sounds[c, 0]);
                    Assert.Equal((string)sounds[c, 2], Quendal.SoundResourcePath((int)sounds[c, 0]), "resource of " + sounds[c, 0]);
                }
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }
    }
}
