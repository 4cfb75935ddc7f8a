// The Plenzo session in the engine on the real machine core running the session test program
// (Programs/WritePlenzoSessionRoms.cpp), whose schedule writes the RAM the session watches (the machine
// has no write entry point): the end-of-game watch, the coin rule, the texture coordinates, the 260-byte
// table through the machine, missing and refused images; and without the machine: the watch as a table,
// the stick, cabinet and touch readings, and the high-score codec with its alphabet.
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public class RecordingPlenzo : Plenzo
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

    public static class PlenzoSessionTests
    {
        [DllImport("__Internal")] static extern int Plenzo_ReadMem8(int address);

        // The game under test.
        static readonly SessionUnderTest<RecordingPlenzo> kGame =
            new SessionUnderTest<RecordingPlenzo>("Plenzo", Plenzo.RomFiles, "CORVA_PLENZO_SESSION_ROMS");

        public const int CounterAddress = 0xA000;

        static readonly Vector2[] kQuadUv = GameSessionFixture.QuadUv;

        public static IEnumerator UntilCounter(int from, int frames)
        {
            for (int wait = 0; wait < 10 * frames && ((Plenzo_ReadMem8(CounterAddress) - from) & 0xFF) < frames; ++wait)
                yield return null;
        }

        [CorvaTest]
        public static IEnumerator TheGameBytesReturnTo0ReportsOnceAndTransitionsAreIgnored()
        {
            return TheGameBytesReturnTo0ReportsOnceAndTransitionsAreIgnoredSteps();
        }

        static IEnumerator TheGameBytesReturnTo0ReportsOnceAndTransitionsAreIgnoredSteps()
        {
            kGame.InstallRoms();
            RecordingPlenzo session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.machineReady, "the session program starts the machine");
            // The watch as a table, five frames: (game byte, tracked value after, reports after).
            int[,] watch = { { 0, 0, 0 }, { 0x80, 0, 0 }, { 0xFF, 0xFF, 0 }, { 0x80, 0xFF, 0 }, { 0, 0, 1 },
                             { 0x80, 0, 1 }, { 0x7F, 0, 1 }, { 0, 0, 1 } };
            for (int f = 0; f < watch.GetLength(0); ++f)
            {
                session.TrackGameOver(watch[f, 0]);
                Assert.Equal(watch[f, 1], session.trackedValue, "tracked value after frame " + (f + 1));
                Assert.Equal(watch[f, 2], session.reports.Count, "reports after frame " + (f + 1));
            }
            session.reports.Clear();
            // The program's own game: 0x80 one frame, 0xFF, 0x80 one frame, then 0.
            Assert.Equal(0, Plenzo_ReadMem8(Plenzo.GameAddress), "between games");
            session.PressStart();
            List<string> trace = new List<string>();
            int startFrame = -1, reportFrame = -1, lastFrame = -1;
            for (int f = 0; f < 75; ++f)
            {
                yield return UntilCounter(Plenzo_ReadMem8(CounterAddress), 1);
                int game = Plenzo_ReadMem8(Plenzo.GameAddress);
                trace.Add(game.ToString("X2") + "/" + session.trackedValue.ToString("X2") + "/" + session.reports.Count);
                if (game == 0xFF && startFrame < 0)
                    startFrame = f;
                if (game == 0x80 && startFrame >= 0)
                {
                    lastFrame = f;
                    Assert.Equal(0xFF, session.trackedValue, "the transition keeps the game, frame " + f);
                }
                if (session.reports.Count > 0 && reportFrame < 0)
                    reportFrame = f;
            }
            string seen = string.Join(" ", trace.ToArray());
            Assert.True(startFrame >= 0 && lastFrame > startFrame, "the program's game was seen: " + seen);
            Assert.Equal(lastFrame + 1, reportFrame, "reported when the byte went to 0: " + seen);
            Assert.Equal(1, session.reports.Count, "once: " + seen);
            Assert.Equal(12345, session.reports[0], "the program's score, packed BCD 01 23 45, nothing pressed");
            Assert.False(session.IsGameRunning(), "no game after the report");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator DestroyingTheSessionReportsAGameOnceAndAttractModeNot()
        {
            return kGame.DestroyingReportsAGameOnceAndAttractModeNot(s => s.reports, s => s.IsGameRunning(),
                                                                     n => UntilCounter(Plenzo_ReadMem8(CounterAddress), n), 12345);
        }

        [CorvaTest]
        public static IEnumerator EveryCoinPressesStartInAGameToo()
        {
            return EveryCoinPressesStartInAGameTooSteps();
        }

        static IEnumerator EveryCoinPressesStartInAGameTooSteps()
        {
            kGame.InstallRoms();
            RecordingPlenzo session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.machineReady, "the machine runs");
            // The machine's coin holds its coin input for ten frames; the start runs one more.
            int before = Plenzo_ReadMem8(CounterAddress);
            session.AddCoin();
            Assert.Equal(1, session.starts, "a coin presses start");
            Assert.Equal((before + 11) & 0xFF, Plenzo_ReadMem8(CounterAddress), "the coin's ten frames and the start's");
            Assert.Equal(0x80, Plenzo_ReadMem8(Plenzo.GameAddress), "the start began the program's game");
            yield return UntilCounter(Plenzo_ReadMem8(CounterAddress), 2);
            Assert.True(session.IsGameRunning(), "the session follows the game");
            before = Plenzo_ReadMem8(CounterAddress);
            session.AddCoin();
            Assert.Equal(2, session.starts, "a coin in a game presses start as well");
            Assert.Equal((before + 11) & 0xFF, Plenzo_ReadMem8(CounterAddress), "and runs its frames");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator TheScreenShowsThe308By240PictureMirroredAndTheTableIs260Bytes()
        {
            return TheScreenShowsThe308By240PictureMirroredAndTheTableIs260BytesSteps();
        }

        static IEnumerator TheScreenShowsThe308By240PictureMirroredAndTheTableIs260BytesSteps()
        {
            kGame.InstallRoms();
            RecordingPlenzo session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.screenTexture != null, "the screen texture");
            Assert.Equal(512, session.screenTexture.width, "512 wide");
            Assert.True(session.GetComponent<Renderer>().material.mainTexture == session.screenTexture, "the main texture");
            Vector2[] uv = session.GetComponent<MeshFilter>().mesh.uv;
            for (int k = 0; k < 4; ++k)
            {
                Assert.Equal((1f - kQuadUv[k].x) * 307.5f / 512f, uv[k].x, "u of vertex " + k);
                Assert.Equal(kQuadUv[k].y * 239.5f / 512f, uv[k].y, "v of vertex " + k);
            }
            Assert.Equal(unchecked((int)0xFFFFFBFF), session.oneShotControlMask, "only the action bit is held");
            // Nothing stored: the machine holds the seeded table, 260 bytes through its cells.
            byte[] table = session.GetHighScoreTable();
            Assert.Equal(260, table.Length, "40 records of 6 and the 20-character text");
            Assert.Equal(Hex(session.InitialHighScoreTable(), 0, 260), Hex(table, 0, 260), "the seeded table read back");
            HighScores.HighScoreEntry first = session.DecodeHighScoreEntry(0, table);
            Assert.Equal("ACE", first.name, "record 0's name");
            Assert.Equal(4100u, first.score, "record 0's score");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator AMissingOrRefusedImageIdlesTheSessionAndNamesTheFile()
        {
            return AMissingOrRefusedImageIdlesTheSessionAndNamesTheFileSteps();
        }

        static IEnumerator AMissingOrRefusedImageIdlesTheSessionAndNamesTheFileSteps()
        {
            object[,] cases = { { "base.bin", 0x3001 }, { "bank.bin", 0x9001 } };
            yield return kGame.MissingOrRefusedImages(cases);
            kGame.RemoveRoms();
        }

        static POINTER_INFO Pointer(PointerEvent e)
        {
            POINTER_INFO p = new POINTER_INFO();
            p.pointerEvent = e;
            return p;
        }

        [CorvaTest]
        public static void TheStickCabinetAndActionButtonSetLeftRightAndTheHeldAction()
        {
            GameObject holder = new GameObject("PlenzoControls");
            Plenzo session = holder.AddComponent<Plenzo>();
            session.servicesEnabled = false;
            try
            {
                // (x, y, bits after from 0): no dead zone, the vertical never read.
                object[,] sticks = { { 0.01f, 0f, 0x200 }, { -0.01f, 0f, 0x100 }, { 0f, 0f, 0 }, { 0f, 1f, 0 },
                                     { 0f, -1f, 0 }, { 1f, 1f, 0x200 }, { -1f, -1f, 0x100 } };
                for (int c = 0; c < sticks.GetLength(0); ++c)
                {
                    session.controlBits = 0;
                    session.ReadStick(new Vector2((float)sticks[c, 0], (float)sticks[c, 1]));
                    Assert.Equal((int)sticks[c, 2], session.controlBits, "stick " + sticks[c, 0] + ", " + sticks[c, 1]);
                }
                // (left, right, any of A-F, bits before, bits after)
                object[,] cabinet = { { true, false, false, 0, 0x100 }, { false, true, false, 0, 0x200 },
                                      { true, true, false, 0, 0x300 }, { false, false, true, 0, 0x400 },
                                      { false, false, false, 0x400, 0 }, { false, false, true, 0x400, 0x400 },
                                      { false, false, false, 0x300, 0x300 } };
                for (int c = 0; c < cabinet.GetLength(0); ++c)
                {
                    session.controlBits = (int)cabinet[c, 3];
                    session.PollCabinet((bool)cabinet[c, 0], (bool)cabinet[c, 1], (bool)cabinet[c, 2]);
                    Assert.Equal((int)cabinet[c, 4], session.controlBits, "cabinet case " + c);
                }
                // (event, from a cleared word, from a set word)
                object[,] touches = { { PointerEvent.Down, 0x400, 0x400 }, { PointerEvent.Up, 0, 0 }, { PointerEvent.Click, 0, 0 },
                                      { PointerEvent.UpElsewhere, 0, 0 }, { PointerEvent.Hover, 0, 0x400 },
                                      { PointerEvent.HoverLeave, 0, 0x400 } };
                for (int c = 0; c < touches.GetLength(0); ++c)
                    for (int set = 0; set < 2; ++set)
                    {
                        session.controlBits = set == 1 ? 0x400 : 0;
                        POINTER_INFO p = Pointer((PointerEvent)touches[c, 0]);
                        session.OnActionButton(ref p);
                        Assert.Equal((int)touches[c, 1 + set], session.controlBits, touches[c, 0] + (set == 1 ? " from set" : ""));
                    }
                // A touch press released while cabinet button C is held: the cabinet keeps the action.
                session.controlBits = 0;
                POINTER_INFO down = Pointer(PointerEvent.Down), up = Pointer(PointerEvent.Up);
                session.OnActionButton(ref down);
                session.PollCabinet(false, false, true);
                session.OnActionButton(ref up);
                session.PollCabinet(false, false, true);
                Assert.Equal(0x400, session.controlBits, "held by button C");
                session.PollCabinet(false, false, false);
                Assert.Equal(0, session.controlBits, "gone with button C");
                // A touch press with none of the cabinet's buttons touched outlasts the poll, so that the
                // machine frame after it sees the action; the release ends it.
                session.OnActionButton(ref down);
                session.PollCabinet(false, false, false);
                Assert.Equal(0x400, session.controlBits, "the touch press through a poll");
                session.OnActionButton(ref up);
                session.PollCabinet(false, false, false);
                Assert.Equal(0, session.controlBits, "and its release");
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        static string Hex(byte[] bytes, int start, int count)
        {
            string[] parts = new string[count];
            for (int i = 0; i < count; ++i)
                parts[i] = bytes[start + i].ToString("X2");
            return string.Join(" ", parts);
        }

        static string Repeat(string item, int count)
        {
            string[] parts = new string[count];
            for (int i = 0; i < count; ++i)
                parts[i] = item;
            return string.Join(" ", parts);
        }

        [CorvaTest]
        public static void TheHighScoreTableIs260BytesOfCodesAndPackedDigits()
        {
            GameObject holder = new GameObject("PlenzoRecords");
            Plenzo session = holder.AddComponent<Plenzo>();
            session.servicesEnabled = false;
            try
            {
                Assert.Equal(' ', session.alphabet[0x20], "code 0x20 is the space");
                Assert.Equal('A', session.alphabet[0x41], "code 0x41 is A");
                Assert.Equal((byte)0x20, session.IndexOfChar(' '), "the space's code");
                // (score, name, record 2's six bytes): digits above the sixth are dropped; a name
                // shorter than three characters is padded with spaces; a character outside the
                // alphabet is stored as 0xFF.
                object[,] records = {
                    { 1234567u, "ABC", "41 42 43 23 45 67" }, { 12345u, "XYZ", "58 59 5A 01 23 45" },
                    { 999999u, "a.9", "61 2E 39 99 99 99" }, { 0u, "   ", "20 20 20 00 00 00" },
                    { 42u, "A", "41 20 20 00 00 42" }, { 7u, "", "20 20 20 00 00 07" }, { 7u, null, "20 20 20 00 00 07" },
                    { 100u, "A\u00E9\u4E2D", "41 FF FF 00 01 00" }, { 5u, "ABCD", "41 42 43 00 00 05" } };
                for (int c = 0; c < records.GetLength(0); ++c)
                {
                    byte[] table = new byte[260];
                    session.EncodeHighScoreEntry(new HighScores.HighScoreEntry(null, (string)records[c, 1], (uint)records[c, 0]), 2, table);
                    Assert.Equal((string)records[c, 2], Hex(table, 12, 6), "score " + records[c, 0] + ", name '" + records[c, 1] + "'");
                    Assert.Equal(Repeat("00", 12), Hex(table, 0, 12), "records 0 and 1 untouched");
                    Assert.Equal(Repeat("00", 242), Hex(table, 18, 242), "the rest untouched");
                }
                // Entry 40: the text, 20 codes, spaces after it, the score not stored.
                object[,] texts = {
                    { "AB", "41 42 " + Repeat("20", 18) }, { "ABCDEFGHIJKLMNOPQRSTUVWXY", "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 54" },
                    { "", Repeat("20", 20) }, { null, Repeat("20", 20) }, { "A\u00E9", "41 FF " + Repeat("20", 18) } };
                for (int c = 0; c < texts.GetLength(0); ++c)
                {
                    byte[] table = new byte[260];
                    session.EncodeHighScoreEntry(new HighScores.HighScoreEntry(null, (string)texts[c, 0], 999999u), 40, table);
                    Assert.Equal((string)texts[c, 1], Hex(table, 240, 20), "text '" + texts[c, 0] + "'");
                    Assert.Equal(Repeat("00", 240), Hex(table, 0, 240), "the records untouched by text '" + texts[c, 0] + "'");
                }
                // Decoding: (record bytes, name, score); codes past the alphabet (0xFF its encoder writes,
                // 0x80, 0xC8) read as spaces.
                object[,] decoded = {
                    { new byte[] { 0x41, 0x42, 0x43, 0x01, 0x23, 0x45 }, "ABC", 12345u },
                    { new byte[] { 0x41, 0xFF, 0xC8, 0x99, 0x99, 0x99 }, "A  ", 999999u },
                    { new byte[] { 0x80, 0x7E, 0x30, 0x00, 0x00, 0x00 }, " ~0", 0u } };
                for (int c = 0; c < decoded.GetLength(0); ++c)
                {
                    byte[] table = new byte[260];
                    System.Array.Copy((byte[])decoded[c, 0], 0, table, 6 * 7, 6);
                    HighScores.HighScoreEntry entry = session.DecodeHighScoreEntry(7, table);
                    Assert.Equal((string)decoded[c, 1], entry.name, "name of case " + c);
                    Assert.Equal((uint)decoded[c, 2], entry.score, "score of case " + c);
                }
                byte[] text = new byte[260];
                for (int k = 0; k < 20; ++k)
                    text[240 + k] = k == 3 ? (byte)0xFF : (byte)(0x41 + k);
                HighScores.HighScoreEntry last = session.DecodeHighScoreEntry(40, text);
                Assert.Equal("ABC EFGHIJKLMNOPQRST", last.name, "the text entry, 0xFF as a space");
                Assert.Equal(0u, last.score, "the text entry has no score");
                // The seeded table: default initials with 4100 down to 200; the text the first initials.
                byte[] seeded = session.InitialHighScoreTable();
                Assert.Equal(260, seeded.Length, "the seeded table's length");
                for (int i = 0; i < 40; ++i)
                {
                    HighScores.HighScoreEntry entry = session.DecodeHighScoreEntry(i, seeded);
                    Assert.Equal((uint)(100 * (41 - i)), entry.score, "seeded score " + i);
                    Assert.Equal(session.defaultInitials[i % 10], entry.name, "seeded name " + i);
                }
                Assert.Equal("41 43 45 " + Repeat("20", 17), Hex(seeded, 240, 20), "the text is ACE and spaces");
                Assert.Equal("41 43 45 00 41 00", Hex(seeded, 0, 6), "record 0: ACE 4100");
                Assert.Equal("4A 41 59 00 02 00", Hex(seeded, 234, 6), "record 39: JAY 200");
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }
    }
}
