// The Dunvelo session in the engine on the real machine core running the session test program: the
// start and end-of-game watch through RAM written with the machine's write entry point, the report at
// the end of a session, a machine that cannot be made, missing and refused images, the two layer
// textures and the mirrored coordinates, the stick's readings, the buttons' lifetimes as the program
// saw them, and the high-score record texts.
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public class RecordingDunvelo : Dunvelo
    {
        public readonly List<int> reports = new List<int>();

        public override void ReportPlayStatistics(int score)
        {
            reports.Add(score);
        }
    }

    public static class DunveloSessionTests
    {
        [DllImport("__Internal")] static extern void Dunvelo_ReadMemBlock(System.IntPtr handle, byte[] output, int address, int length);
        [DllImport("__Internal")] static extern void Dunvelo_WriteMemBlock(System.IntPtr handle, byte[] input, int address, int length);

        // The game under test.
        static readonly SessionUnderTest<RecordingDunvelo> kGame =
            new SessionUnderTest<RecordingDunvelo>("Dunvelo", Dunvelo.RomFiles, "CORVA_DUNVELO_SESSION_ROMS", kShader);

        const string kShader = @"Shader ""Tests/DunveloScreen"" {
    Properties { _Background (""Background"", 2D) = ""white"" {} _Foreground (""Foreground"", 2D) = ""white"" {} }
    SubShader { Pass { SetTexture [_Background] { combine texture } } }
}";

        // The test program's tiles (DunveloSessionProgram.s): the code byte of tile (row, column).
        static int TileCode(int row, int column)
        {
            return 0x70000 + 4 * (row * 32 + column) + 1;
        }

        static readonly Vector2[] kQuadUv = GameSessionFixture.QuadUv;

        static void WriteByte(Dunvelo session, int address, int value)
        {
            Dunvelo_WriteMemBlock(session.machineHandle, new byte[] { (byte)value }, address, 1);
        }

        static void WriteScoreBytes(Dunvelo session, int b0, int b1, int b2, int b3)
        {
            WriteByte(session, 0x60393, b0);
            WriteByte(session, 0x60395, b1);
            WriteByte(session, 0x60373, b2);
            WriteByte(session, 0x60399, b3);
        }

        // The program's drawn byte of two tiles, one hex digit each.
        static int DrawnByte(Dunvelo session, int row, int column)
        {
            byte[] high = new byte[1], low = new byte[1];
            Dunvelo_ReadMemBlock(session.machineHandle, high, TileCode(row, column), 1);
            Dunvelo_ReadMemBlock(session.machineHandle, low, TileCode(row, column + 1), 1);
            return high[0] << 4 | low[0];
        }

        static int DrawnCounter(Dunvelo session)
        {
            return DrawnByte(session, 1, 1) << 8 | DrawnByte(session, 1, 3);
        }

        // Frames are run until the machine's counter has moved by `frames`, the session's own steps.
        static IEnumerator MachineFrames(Dunvelo session, int frames)
        {
            int from = DrawnCounter(session);
            for (int wait = 0; wait < 10 * frames && ((DrawnCounter(session) - from) & 0xFFFF) < frames; ++wait)
                yield return null;
        }

        [CorvaTest]
        public static IEnumerator TheWatchFollowsAGameFromItsStartByteToItsEndByte()
        {
            return TheWatchFollowsAGameFromItsStartByteToItsEndByteSteps();
        }

        static IEnumerator TheWatchFollowsAGameFromItsStartByteToItsEndByteSteps()
        {
            kGame.InstallRoms();
            RecordingDunvelo session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.machineReady, "the session program starts the machine");
            Assert.True(session.machineHandle != System.IntPtr.Zero, "the handle is kept in the base");
            // Per case: the start byte, the end byte, the score bytes of the second frame, and whether
            // the game is followed after the first frame and what the second reports (-1 nothing).
            int[,] cases = {
                { 1, 0, 2, 1, 0, 0, 1, 3005 },
                { 0, 1, 2, 1, 0, 0, 0, -1 },
                { 1, 0, 255, 255, 255, 255, 1, 255 * 4005 },
                { 1, 0, 0, 0, 7, 9, 1, 16000 },
            };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                string what = "case " + c;
                session.reports.Clear();
                WriteByte(session, 0x60144, cases[c, 0]);
                WriteByte(session, 0x6053E, cases[c, 1]);
                yield return MachineFrames(session, 1);
                Assert.Equal(cases[c, 6] == 1, session.IsGameRunning(), what + ": followed after the start byte");
                Assert.Equal(0, session.reports.Count, what + ": the first frame reports nothing");
                WriteByte(session, 0x60144, 0);
                WriteByte(session, 0x6053E, 1);
                WriteScoreBytes(session, cases[c, 2], cases[c, 3], cases[c, 4], cases[c, 5]);
                yield return MachineFrames(session, 3);
                if (cases[c, 7] < 0)
                    Assert.Equal(0, session.reports.Count, what + ": an end byte without a followed game reports nothing");
                else
                {
                    Assert.Equal(1, session.reports.Count, what + ": reported once");
                    Assert.Equal(cases[c, 7], session.reports[0], what + ": 1000, 1005, 1000 and 1000 a byte");
                }
                Assert.False(session.IsGameRunning(), what + ": no game is followed after the end");
                WriteByte(session, 0x6053E, 0);
            }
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
            RecordingDunvelo session = kGame.MakeSession();
            yield return kGame.Started(session);
            WriteScoreBytes(session, 2, 1, 0, 0);
            WriteByte(session, 0x60144, 1);
            yield return MachineFrames(session, 1);
            Assert.True(session.IsGameRunning(), "the start byte begins the game");
            Assert.Equal(0, session.reports.Count, "nothing reported in the game");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            Assert.Equal(1, session.reports.Count, "the end of the session reports once");
            Assert.Equal(3005, session.reports[0], "the score bytes 2, 1, 0, 0");
        }

        [CorvaTest]
        public static IEnumerator AMachineThatCannotBeMadeLoadsNothingAndSkipsTheScreen()
        {
            return AMachineThatCannotBeMadeLoadsNothingAndSkipsTheScreenSteps();
        }

        static IEnumerator AMachineThatCannotBeMadeLoadsNothingAndSkipsTheScreenSteps()
        {
            kGame.InstallRoms();
            RecordingDunvelo first = kGame.MakeSession();
            yield return kGame.Started(first);
            Assert.True(first.machineReady, "the first session runs");
            // The machine is one of a kind: while the first lives, the second gets no handle.
            Native.ClearCapturedLog();
            RecordingDunvelo second = kGame.MakeSession();
            yield return kGame.Started(second);
            Assert.True(second.machineHandle == System.IntPtr.Zero, "no handle");
            Assert.False(second.machineReady, "the second session idles");
            Assert.True(second.backgroundTexture == null && second.foregroundTexture == null, "no screen set-up");
            Assert.False(SessionFixture.LogContains("graphics.bin"), "no image is read or loaded");
            Assert.True(SessionFixture.LogContains("Dunvelo: the machine could not be made"), "the log says why");
            CorvaEngine.Object.DestroyImmediate(second.gameObject);
            int before = DrawnCounter(first);
            yield return MachineFrames(first, 2);
            Assert.True(DrawnCounter(first) != before, "the first session's machine still runs");
            CorvaEngine.Object.DestroyImmediate(first.gameObject);
        }

        [CorvaTest]
        public static IEnumerator AMissingOrRefusedImageIdlesTheSessionAndNamesTheFile()
        {
            return AMissingOrRefusedImageIdlesTheSessionAndNamesTheFileSteps();
        }

        static IEnumerator AMissingOrRefusedImageIdlesTheSessionAndNamesTheFileSteps()
        {
            // The machine takes shorter images (they fill the start of their area): refused are an
            // empty image and one longer than its area.
            int[] programLengths = { -1, 0, 0x60001 };
            int[] graphicsLengths = { -1, 0, 0x140001 };
            for (int f = 0; f < Dunvelo.RomFiles.Length; ++f)
            {
                string name = Dunvelo.RomFiles[f];
                foreach (int length in name == "program.bin" ? programLengths : graphicsLengths)
                {
                    kGame.InstallRoms();
                    if (length < 0)
                        File.Delete(kGame.RomFolder + "/" + name);
                    else
                        File.WriteAllBytes(kGame.RomFolder + "/" + name, new byte[length]);
                    Native.ClearCapturedLog();
                    RecordingDunvelo session = kGame.MakeSession();
                    yield return kGame.Started(session);
                    string what = (length < 0 ? "no " : "a " + length + "-byte ") + name;
                    Assert.False(session.machineReady, what + ": the session idles");
                    Assert.True(session.loadingOverlay == null, what + ": the popup goes");
                    Assert.True(SessionFixture.LogContains(name), what + ": the log names the file");
                    CorvaEngine.Object.DestroyImmediate(session.gameObject);
                }
            }
            kGame.RemoveRoms();
        }

        [CorvaTest]
        public static IEnumerator TheLayersGetTexturesOfTheirOwnAndTheCoordinatesAreMirrored()
        {
            return TheLayersGetTexturesOfTheirOwnAndTheCoordinatesAreMirroredSteps();
        }

        static IEnumerator TheLayersGetTexturesOfTheirOwnAndTheCoordinatesAreMirroredSteps()
        {
            kGame.InstallRoms();
            RecordingDunvelo session = kGame.MakeSession();
            yield return kGame.Started(session);
            Material material = session.GetComponent<Renderer>().material;
            Assert.True(session.backgroundTexture != null && session.foregroundTexture != null, "both layers have textures");
            Assert.True(session.backgroundTexture != session.foregroundTexture, "two textures");
            Assert.Equal(512, session.backgroundTexture.width, "512 wide");
            Assert.Equal(512, session.foregroundTexture.height, "512 high");
            Assert.True(material.GetTexture("_Background") == session.backgroundTexture, "the background property");
            Assert.True(material.GetTexture("_Foreground") == session.foregroundTexture, "the foreground property");
            Vector2[] uv = session.GetComponent<MeshFilter>().mesh.uv;
            for (int k = 0; k < 4; ++k)
            {
                Assert.Equal(1f - kQuadUv[k].x, uv[k].x, "u of vertex " + k + " mirrored");
                Assert.Equal(kQuadUv[k].y, uv[k].y, "v of vertex " + k + " unchanged");
            }
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static void TheStickSetsTheLargerAxisOrBothWithinTheDiagonalBand()
        {
            GameObject holder = new GameObject("DunveloStick");
            Dunvelo session = holder.AddComponent<Dunvelo>();
            session.servicesEnabled = false;
            // (x, y, bits)
            object[,] cases = {
                { 0.9f, 0.8f, 0x10 | 0x80 }, { 0.9f, 0.5f, 0x10 }, { -0.01f, 0f, 0x20 }, { 0f, 0f, 0 },
                { 0.3f, -0.9f, 0x40 }, { -0.5f, -0.4f, 0x20 | 0x40 }, { 0.15f, 0.3f, 0x10 | 0x80 }, { 0.1f, 0.35f, 0x80 }, { 0f, 0.5f, 0x80 },
                { -0.7f, 0.45f, 0x20 } };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                session.controlBits = 0;
                Vector2 p = new Vector2((float)cases[c, 0], (float)cases[c, 1]);
                session.ReadStick(p);
                Assert.Equal((int)cases[c, 2], session.controlBits, "stick at " + p.x + ", " + p.y);
            }
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        static POINTER_INFO Pointer(PointerEvent e)
        {
            POINTER_INFO p = new POINTER_INFO();
            p.pointerEvent = e;
            return p;
        }

        [CorvaTest]
        public static void TheTouchButtonsSetTheirBitsByTheEventKind()
        {
            GameObject holder = new GameObject("DunveloButtons");
            Dunvelo session = holder.AddComponent<Dunvelo>();
            session.servicesEnabled = false;
            // (event, first button's bit after, second button's bit after), each from a cleared word and
            // from a set one.
            object[,] cases = {
                { PointerEvent.Down, true, true }, { PointerEvent.Up, false, null }, { PointerEvent.Click, false, null },
                { PointerEvent.UpElsewhere, false, null }, { PointerEvent.Hover, null, null }, { PointerEvent.DownMove, null, null } };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                PointerEvent e = (PointerEvent)cases[c, 0];
                foreach (bool before in new[] { false, true })
                {
                    session.controlBits = before ? 0x300 : 0;
                    POINTER_INFO p = Pointer(e);
                    session.OnFirstButton(ref p);
                    bool expected = cases[c, 1] == null ? before : (bool)cases[c, 1];
                    Assert.Equal(expected, (session.controlBits & 0x200) != 0, "first button, " + e + " from " + before);
                    Assert.Equal(before, (session.controlBits & 0x100) != 0, "the first button leaves 0x100, " + e);
                    session.controlBits = before ? 0x300 : 0;
                    session.OnSecondButton(ref p);
                    expected = cases[c, 2] == null ? before : (bool)cases[c, 2];
                    Assert.Equal(expected, (session.controlBits & 0x100) != 0, "second button, " + e + " from " + before);
                    Assert.Equal(before, (session.controlBits & 0x200) != 0, "the second button leaves 0x200, " + e);
                }
            }
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        // A cabinet of the controller, the two buttons and the stick by the Kovix session's names.
        [CorvaTest]
        public static void TheCabinetControllerDrivesTheBitsAndLeavesATouchOfTheFirstButton()
        {
            GameObject holder = new GameObject("DunveloCabinetSession");
            Dunvelo session = holder.AddComponent<Dunvelo>();
            session.servicesEnabled = false;
            GameObject cabinet = new GameObject("DunveloCabinet");
            iCadeController controller = cabinet.AddComponent<iCadeController>();
            foreach (string name in new[] { Kovix.Bit2ButtonName, Kovix.Bit8ButtonName })
            {
                GameObject child = new GameObject(name);
                child.transform.parent = cabinet.transform;
                child.AddComponent<UIPushButton>();
            }
            try
            {
                session.InstallCabinet(cabinet);
                Assert.True(session.firstButton != null && session.secondButton != null, "the buttons bound by name");
                Assert.True(session.cabinetController == controller, "the cabinet's controller");
                controller.inputBlocked = false;
                // (up, down, left, right, A, B, C, D, bits before, bits after)
                object[,] cases = {
                    { true, false, false, false, false, false, false, false, 0, 0x80 },
                    { false, true, false, true, false, false, false, false, 0, 0x40 | 0x10 },
                    { false, false, true, false, false, false, false, false, 0, 0x20 },
                    { false, false, false, false, true, false, false, false, 0, 0x200 },
                    { false, false, false, false, false, true, false, false, 0, 0x200 },
                    { false, false, false, false, false, false, false, false, 0x200, 0 },
                    { false, false, false, false, false, false, true, false, 0, 0x100 },
                    // D held over a first button the cabinet let go of a case before (a drawn button's
                    // now): it stays
                    { false, false, false, false, false, false, false, true, 0x200, 0x300 } };
                for (int c = 0; c < cases.GetLength(0); ++c)
                {
                    iCadeState state = new iCadeState();
                    state.JoystickUp = (bool)cases[c, 0];
                    state.JoystickDown = (bool)cases[c, 1];
                    state.JoystickLeft = (bool)cases[c, 2];
                    state.JoystickRight = (bool)cases[c, 3];
                    state.ButtonA = (bool)cases[c, 4];
                    state.ButtonB = (bool)cases[c, 5];
                    state.ButtonC = (bool)cases[c, 6];
                    state.ButtonD = (bool)cases[c, 7];
                    controller.previous = state;
                    controller.current = state;
                    session.controlBits = (int)cases[c, 8];
                    session.PollCabinetController();
                    Assert.Equal((int)cases[c, 9], session.controlBits, "cabinet case " + c);
                }
                // A touch press of the first button outlasts the polls of a cabinet whose A and B are
                // untouched (clearing it there took it back before any machine frame saw it); its
                // release clears it. Held by A, the cabinet's release clears it too.
                controller.previous = controller.current = new iCadeState();
                session.controlBits = 0;
                POINTER_INFO down = Pointer(PointerEvent.Down);
                session.OnFirstButton(ref down);
                Assert.Equal(0x200, session.controlBits, "the touch sets the first button");
                session.PollCabinetController();
                session.PollCabinetController();
                Assert.Equal(0x200, session.controlBits, "the idle cabinet's polls leave the touch's press");
                POINTER_INFO up = Pointer(PointerEvent.Up);
                session.OnFirstButton(ref up);
                Assert.Equal(0, session.controlBits, "the touch's release clears it");
                iCadeState a = new iCadeState();
                a.ButtonA = true;
                controller.previous = controller.current = a;
                session.PollCabinetController();
                Assert.Equal(0x200, session.controlBits, "A held");
                controller.previous = controller.current = new iCadeState();
                session.PollCabinetController();
                Assert.Equal(0, session.controlBits, "A let go");
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
                CorvaEngine.Object.DestroyImmediate(cabinet);
            }
        }

        [CorvaTest]
        public static IEnumerator ASecondButtonPressLastsOneMachineFrameAndTheFirstButtonIsHeld()
        {
            return ASecondButtonPressLastsOneMachineFrameAndTheFirstButtonIsHeldSteps();
        }

        static IEnumerator ASecondButtonPressLastsOneMachineFrameAndTheFirstButtonIsHeldSteps()
        {
            kGame.InstallRoms();
            RecordingDunvelo session = kGame.MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.machineReady, "the machine runs");
            Assert.Equal(~0x200, session.oneShotControlMask, "every bit but 0x200 is a pulse");
            // The program draws the input byte it read each frame (row 3): 0x10 and 0x20 low for the
            // second and first buttons.
            POINTER_INFO down = Pointer(PointerEvent.Down);
            POINTER_INFO up = Pointer(PointerEvent.Up);
            session.OnSecondButton(ref down);
            session.OnFirstButton(ref down);
            int secondFrames = 0, firstFrames = 0;
            for (int f = 0; f < 6; ++f)
            {
                yield return MachineFrames(session, 1);
                int input = DrawnByte(session, 3, 1);
                if ((input & 0x10) == 0)
                    ++secondFrames;
                if ((input & 0x20) == 0)
                    ++firstFrames;
                if (f == 3)
                    session.OnFirstButton(ref up);
            }
            Assert.Equal(1, secondFrames, "the second button shows in one machine frame");
            Assert.True(firstFrames >= 4 && firstFrames <= 5, "the first button is held until its release: " + firstFrames);
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static void TheHighScoreRecordsAreTextsOfSevenNumbers()
        {
            GameObject holder = new GameObject("DunveloRecords");
            Dunvelo session = holder.AddComponent<Dunvelo>();
            session.servicesEnabled = false;
            int[] values = { 65, 66, 67, 0, 3, 12, 255 };
            byte[] table = new byte[800];
            for (int i = 0; i < 800; ++i)
                table[i] = (byte)(i % 2 == 1 ? 0 : 0xEE);
            for (int k = 0; k < 7; ++k)
                table[2 * 20 + 1 + 2 * k] = (byte)values[k];
            HighScores.HighScoreEntry entry = session.DecodeHighScoreEntry(2, table);
            Assert.Equal("65|66|67|0|3|12|255", entry.name, "the seven values in decimal");
            Assert.Equal(0u, entry.score, "no score");
            Assert.True(string.IsNullOrEmpty(entry.extra), "no first text");
            byte[] back = new byte[800];
            for (int i = 0; i < 800; ++i)
                back[i] = 0x5A;
            session.EncodeHighScoreEntry(entry, 2, back);
            for (int i = 0; i < 800; ++i)
            {
                int expected = i < 40 || i >= 60 ? 0x5A : (i % 2 == 1 && i - 40 <= 13 ? values[(i - 41) / 2] : 0);
                Assert.Equal(expected, (int)back[i], "byte " + i + " after encoding record 2");
            }
            Assert.Equal("0|0|0|0|0|0|0", session.DecodeHighScoreEntry(0, new byte[800]).name, "a zero record");

            // (text, values written or null for the record left as it was and an error logged)
            object[,] texts = {
                { "1|2|3", null }, { "", null }, { "1|2|3|4|5|6|7|8", null },
                { "1|x|3|4|5|6|7", new[] { 1, 0, 3, 4, 5, 6, 7 } }, { " 9 |10| 11|256|-1||+2", new[] { 9, 10, 11, 0, 0, 0, 0 } } };
            for (int c = 0; c < texts.GetLength(0); ++c)
            {
                string text = (string)texts[c, 0];
                int[] expected = (int[])texts[c, 1];
                byte[] record = new byte[20];
                for (int i = 0; i < 20; ++i)
                    record[i] = 0x77;
                Native.ClearCapturedLog();
                session.EncodeHighScoreEntry(new HighScores.HighScoreEntry(null, text, 0), 0, record);
                for (int i = 0; i < 20; ++i)
                {
                    int want = expected == null ? 0x77 : (i % 2 == 1 && i <= 13 ? expected[i / 2] : 0);
                    Assert.Equal(want, (int)record[i], "'" + text + "' byte " + i);
                }
                Assert.Equal(expected == null, SessionFixture.LogContains("not seven numbers: " + text), "'" + text + "' logged");
            }

            int a, b, cc, d;
            Dunvelo.ParseRecordText("36|36|36|7|-3|x|123456", out a, out b, out cc, out d);
            Assert.True(a == 7 && b == -3 && cc == 0 && d == 123456, "the last four values as numbers");
            Native.ClearCapturedLog();
            Dunvelo.ParseRecordText("1|2", out a, out b, out cc, out d);
            Assert.True(a == 0 && b == 0 && cc == 0 && d == 0, "a short text gives zeros");
            Assert.True(SessionFixture.LogContains("not seven numbers: 1|2"), "and is logged");

            byte[] initial = Dunvelo.InitialHighScoreTable();
            Assert.Equal(800, initial.Length, "40 records of 20 bytes");
            for (int i = 0; i < 800; ++i)
            {
                int offset = i % 20;
                int want = offset == 1 || offset == 3 || offset == 5 ? 0x24 : 0;
                Assert.Equal(want, (int)initial[i], "initial byte " + i);
            }
            CorvaEngine.Object.DestroyImmediate(holder);
        }
    }
}
