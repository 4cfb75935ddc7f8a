// The Morbrel sessions (the standard game and the later program) in the engine on the real machine core
// running the session test program (MorbrelSessionProgram.s): the end-of-game watch at both address
// sets, the coin rules, the control word for the four players, the stick and arrow keys, the stored
// player, the high-score records, missing and refused images, the sound table from the ROM folder and
// the queued speech samples.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    // What a session reported: the score and the two report values read as it was reported.
    public static class MorbrelReports
    {
        public static readonly List<int[]> reports = new List<int[]>();

        public static void Record(Morbrel session, int score)
        {
            reports.Add(new int[] { score, session.ReadReportValue1(), session.ReadReportValue2() });
        }
    }

    public class RecordingMorbrel : Morbrel
    {
        public override void ReportPlayStatistics(int score)
        {
            MorbrelReports.Record(this, score);
        }
    }

    public class RecordingMorbrelVariant : MorbrelVariant
    {
        public override void ReportPlayStatistics(int score)
        {
            MorbrelReports.Record(this, score);
        }
    }

    // A later-program session without a machine, for its sound table and speech queue alone.
    public class QuietMorbrelVariant : MorbrelVariant
    {
        public override bool InitializeMachine()
        {
            return false;
        }
    }

    public static class MorbrelSessionTests
    {
        // The test program's working state.
        const int kGameAddress = 0x800102;
        const int kCreditsAddress = 0x800108;
        const int kInputsAddress = 0x803000;
        // A game: 120 frames of 123 points.
        const int kGameScore = 120 * 123;

        static readonly Vector2[] kQuadUv = GameSessionFixture.QuadUv;

        static string RomFolder(string game)
        {
            return GameSessionFixture.RomFolder(game);
        }

        // Every image of the session test program's folder.
        static void InstallRoms(string game)
        {
            string source = game == "Morbrel" ? "CORVA_MORBREL_SESSION_ROMS" : "CORVA_MORBREL_VARIANT_SESSION_ROMS";
            string[] files = Directory.GetFiles(Environment.GetEnvironmentVariable(source));
            for (int i = 0; i < files.Length; ++i)
                files[i] = Path.GetFileName(files[i]);
            GameSessionFixture.InstallRoms(game, files, source);
        }

        static void RemoveRoms(string game)
        {
            GameSessionFixture.RemoveRoms(game);
        }

        static Morbrel MakeSession(bool variant)
        {
            SessionFixture.EnsureScene();
            // A failed test leaves its session (and machine) behind: it goes first.
            for (GameObject left = GameObject.Find("MorbrelScreen"); left != null; left = GameObject.Find("MorbrelScreen"))
                CorvaEngine.Object.DestroyImmediate(left);
            return variant ? (Morbrel)GameSessionFixture.MakeSession<RecordingMorbrelVariant>("Morbrel")
                           : GameSessionFixture.MakeSession<RecordingMorbrel>("Morbrel");
        }

        // Until the set-up is over and the frame loop has sent the controls (the program takes a start
        // only after a released input).
        static IEnumerator WaitReady(Morbrel session)
        {
            yield return 4;
            for (int wait = 0; wait < 20 && (session.loadingOverlay != null || !session.machineReady); ++wait)
                yield return null;
            yield return 2;
        }

        static void End(Morbrel session)
        {
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        // (variant, player): the standard game reads set A, the later program set B; the reports come
        // with the player's report values (set A: 7 for all and 2 + p; set B: 7 + p and 2 + p).
        [CorvaTest]
        public static IEnumerator TheWatchReportsAFollowedGameOnceAndNothingInTheAttractLoop()
        {
            object[,] cases = { { false, 0 }, { false, 2 }, { true, 1 } };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                bool variant = (bool)cases[c, 0];
                int player = (int)cases[c, 1];
                string what = (variant ? "later program" : "standard game") + ", player " + player;
                InstallRoms(variant ? "MorbrelVariant" : "Morbrel");
                MorbrelReports.reports.Clear();
                Morbrel session = MakeSession(variant);
                IEnumerator ready = WaitReady(session);
                while (ready.MoveNext())
                    yield return ready.Current;
                Assert.True(session.machineReady, what + ": the machine runs");
                session.playerIndex = player;
                int watched = session.ReadMachineWord(0x904F76);
                yield return 140;
                Assert.True(session.ReadMachineWord(0x904F76) >= watched + 2, what + ": the attract loop changes the watched word");
                Assert.Equal(0, MorbrelReports.reports.Count, what + ": changes outside a game report nothing");
                Assert.False(session.inGame, what + ": no game is followed");

                session.PressStart();
                yield return 1;
                Assert.Equal(1, session.ReadMachineWord(kGameAddress), what + ": the start press starts the demo's game");
                Assert.True(session.inGame, what + ": the change with the player's state 1 starts following");
                Assert.Equal(0, MorbrelReports.reports.Count, what + ": and reports nothing");
                yield return 130;
                Assert.Equal(1, MorbrelReports.reports.Count, what + ": the end of the game is reported once");
                Assert.Equal(kGameScore, MorbrelReports.reports[0][0], what + ": the player's score");
                Assert.Equal(variant ? 7 + player : 7, MorbrelReports.reports[0][1], what + ": the first report value");
                Assert.Equal(2 + player, MorbrelReports.reports[0][2], what + ": the second report value");
                Assert.False(session.inGame, what + ": the game is no longer followed");
                Assert.Equal(kGameScore, session.ReadPlayerScore(), what + ": the score stays in RAM");
                yield return 140;
                Assert.Equal(1, MorbrelReports.reports.Count, what + ": the attract loop's changes do not report the score again");
                End(session);
            }
        }

        [CorvaTest]
        public static IEnumerator LeavingTheSceneMidGameReportsTheScoreSoFar()
        {
            InstallRoms("Morbrel");
            MorbrelReports.reports.Clear();
            Morbrel session = MakeSession(false);
            IEnumerator ready = WaitReady(session);
            while (ready.MoveNext())
                yield return ready.Current;
            session.PressStart();
            yield return 30;
            Assert.True(session.inGame, "a game is followed");
            int score = session.ReadPlayerScore();
            Assert.True(score > 0 && score < kGameScore, "the game is under way: " + score);
            End(session);
            Assert.Equal(1, MorbrelReports.reports.Count, "the end of the session reports once");
            Assert.Equal(score, MorbrelReports.reports[0][0], "the score so far");
        }

        [CorvaTest]
        public static IEnumerator OutsideAGameACoinIsFollowedByAStartInAGameEveryRequestIsACoin()
        {
            InstallRoms("Morbrel");
            Morbrel session = MakeSession(false);
            IEnumerator ready = WaitReady(session);
            while (ready.MoveNext())
                yield return ready.Current;
            int credits = session.ReadMachineWord(kCreditsAddress);
            session.AddCoin();
            Assert.True(session.coinPending, "the first request inserts a coin and waits for the start");
            Assert.Equal(0, session.ReadMachineWord(kGameAddress), "no game yet");
            session.AddCoin();
            Assert.False(session.coinPending, "the second presses start");
            session.AddCoin();
            Assert.True(session.coinPending, "the third, still outside a followed game, is a coin again");
            yield return 2;
            Assert.Equal(credits + 2, session.ReadMachineWord(kCreditsAddress), "two coins reached the machine");
            Assert.Equal(1, session.ReadMachineWord(kGameAddress), "the start began the demo's game");
            Assert.True(session.inGame, "and the session follows it");
            session.AddCoin();
            session.AddCoin();
            yield return 2;
            Assert.Equal(credits + 4, session.ReadMachineWord(kCreditsAddress), "in a game every request is a coin");
            Assert.True(session.coinPending, "the pending start is left as it was");
            End(session);
        }

        [CorvaTest]
        public static IEnumerator TheControlWordGoesToAllFourPlayersAndOnlyTheActionBitIsHeld()
        {
            InstallRoms("Morbrel");
            Morbrel session = MakeSession(false);
            IEnumerator ready = WaitReady(session);
            while (ready.MoveNext())
                yield return ready.Current;
            session.playerIndex = 2;
            session.controlBits = 0x82;
            yield return 1;
            for (int p = 0; p < 4; ++p)
                Assert.Equal(0x7D, session.ReadMachineWord(kInputsAddress + 2 * p) & 0xFF,
                             "player " + p + " gets NOT (up | action)");
            Assert.Equal(0x2, session.controlBits, "the pulse bits are cleared after the frame, the action bit held");
            yield return 1;
            for (int p = 0; p < 4; ++p)
                Assert.Equal(0xFD, session.ReadMachineWord(kInputsAddress + 2 * p) & 0xFF, "player " + p + ": the action alone");
            End(session);
        }

        [CorvaTest]
        public static IEnumerator TheStickAndTheArrowKeysSetTheDirectionBits()
        {
            GameObject holder = new GameObject("MorbrelStick");
            Morbrel session = holder.AddComponent<QuietMorbrelVariant>();
            session.servicesEnabled = false;
            // (x, y, bits): within 0.2 of each other both axes count, otherwise the larger; no dead zone.
            object[,] cases = { { 0.9f, 0.8f, 0x90 }, { 0.9f, 0.5f, 0x10 }, { -0.01f, 0f, 0x20 }, { 0f, 0f, 0 },
                                { 0.1f, -0.9f, 0x40 }, { -0.5f, -0.6f, 0x60 }, { 0f, 0.3f, 0x80 } };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                session.controlBits = 0;
                session.ReadStick(new Vector2((float)cases[c, 0], (float)cases[c, 1]));
                Assert.Equal((int)cases[c, 2], session.controlBits, "stick (" + cases[c, 0] + ", " + cases[c, 1] + ")");
            }
            // (key code, bit): right, left, down, up.
            int[,] keys = { { 275, 0x10 }, { 276, 0x20 }, { 274, 0x40 }, { 273, 0x80 } };
            for (int k = 0; k < keys.GetLength(0); ++k)
            {
                session.controlBits = 0;
                Native.SetKeyState(keys[k, 0], true);
                yield return 1;
                session.ReadArrowKeys();
                Native.SetKeyState(keys[k, 0], false);
                Assert.Equal(keys[k, 1], session.controlBits, "key " + keys[k, 0] + " held");
                yield return 1;
                session.controlBits = 0;
                session.ReadArrowKeys();
                Assert.Equal(0, session.controlBits, "key " + keys[k, 0] + " released");
            }
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        static POINTER_INFO Pointer(PointerEvent e)
        {
            POINTER_INFO p = new POINTER_INFO();
            p.pointerEvent = e;
            return p;
        }

        // The cabinet layout's first button holds the action bit, its second presses start, its steering
        // child is the stick; all three hide while a menu covers the game or no coin went in yet.
        [CorvaTest]
        public static void TheCabinetLayoutsButtonsAndStickAreBoundAndHideWithTheMenu()
        {
            GameObject holder = new GameObject("MorbrelLayout");
            Morbrel session = holder.AddComponent<QuietMorbrelVariant>();
            session.servicesEnabled = false;
            GameObject cabinet = new GameObject("MorbrelLayoutCabinet");
            foreach (string name in new[] { Kovix.Bit2ButtonName, Kovix.Bit8ButtonName })
            {
                GameObject button = new GameObject(name);
                button.transform.parent = cabinet.transform;
                button.AddComponent<UIPushButton>();
            }
            GameObject steering = new GameObject(Kovix.SteeringName);
            steering.transform.parent = cabinet.transform;
            steering.AddComponent<Joystick>();
            session.InstallCabinet(cabinet);
            Assert.True(session.actionButton != null && session.startButton != null && session.stick != null,
                        "the two buttons and the stick are bound by name");
            // (event, action bit left): a press holds, up, click and up-elsewhere let go, the rest leave it.
            object[,] events = { { PointerEvent.Down, true }, { PointerEvent.Hover, true }, { PointerEvent.DownMove, true },
                                 { PointerEvent.Up, false }, { PointerEvent.Down, true }, { PointerEvent.Click, false },
                                 { PointerEvent.Down, true }, { PointerEvent.UpElsewhere, false } };
            for (int e = 0; e < events.GetLength(0); ++e)
            {
                POINTER_INFO p = Pointer((PointerEvent)events[e, 0]);
                session.OnActionButton(ref p);
                Assert.Equal((bool)events[e, 1] ? 0x2 : 0, session.controlBits, "after " + events[e, 0]);
            }
            session.firstCoinPending = false;
            session.AnimateScreenEffect(false);
            Assert.False(session.actionButton.IsHidden(), "shown once a coin went in");
            Assert.False(session.startButton.IsHidden(), "the start button too");
            session.AnimateScreenEffect(true);
            Assert.True(session.actionButton.IsHidden() && session.startButton.IsHidden(), "hidden under a menu");
            session.firstCoinPending = true;
            session.AnimateScreenEffect(false);
            Assert.True(session.actionButton.IsHidden(), "hidden before the first coin");
            CorvaEngine.Object.DestroyImmediate(session.cabinet);
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        // A cabinet controller that never polls: its two snapshots are the test's.
        static iCadeController Controller(bool up, bool down, bool left, bool right, bool a, bool b, bool c)
        {
            GameObject holder = new GameObject("MorbrelCabinetController");
            holder.SetActive(false);
            iCadeController controller = holder.AddComponent<iCadeController>();
            controller.inputBlocked = false;
            iCadeState state = new iCadeState();
            state.JoystickUp = up;
            state.JoystickDown = down;
            state.JoystickLeft = left;
            state.JoystickRight = right;
            state.ButtonA = a;
            state.ButtonB = b;
            state.ButtonC = c;
            controller.current = state;
            controller.previous = new iCadeState();
            return controller;
        }

        // The cabinet poll: the directions set their pulse bits, the first two buttons hold the action
        // bit and their release clears it, the third presses the machine's start. An action bit the
        // cabinet did not hold (a drawn button's) outlasts its polls.
        [CorvaTest]
        public static IEnumerator TheCabinetPollSetsTheBitsAndItsThirdButtonPressesStart()
        {
            GameObject holder = new GameObject("MorbrelCabinet");
            Morbrel probe = holder.AddComponent<QuietMorbrelVariant>();
            probe.servicesEnabled = false;
            // (up, down, left, right, A, B, bits before, bits after)
            object[,] cases = { { true, false, false, false, false, false, 0, 0x80 }, { false, true, false, false, false, false, 0, 0x40 },
                                { false, false, true, false, false, false, 0, 0x20 }, { false, false, false, true, false, false, 0, 0x10 },
                                { false, false, false, false, true, false, 0, 0x2 }, { false, false, false, false, false, true, 0, 0x2 },
                                { false, false, false, false, false, false, 0x2, 0 }, { true, false, true, false, false, false, 0x2, 0xA2 } };
            for (int k = 0; k < cases.GetLength(0); ++k)
            {
                iCadeController controller = Controller((bool)cases[k, 0], (bool)cases[k, 1], (bool)cases[k, 2],
                                                        (bool)cases[k, 3], (bool)cases[k, 4], (bool)cases[k, 5], false);
                probe.cabinetController = controller;
                probe.controlBits = (int)cases[k, 6];
                probe.UpdateControls();
                Assert.Equal((int)cases[k, 7], probe.controlBits, "case " + k);
                CorvaEngine.Object.DestroyImmediate(controller.gameObject);
            }
            // A drawn action button's press through two polls of an untouched cabinet, then its release.
            iCadeController idle = Controller(false, false, false, false, false, false, false);
            probe.cabinetController = idle;
            probe.controlBits = 0;
            POINTER_INFO press = Pointer(PointerEvent.Down);
            probe.OnActionButton(ref press);
            probe.UpdateControls();
            probe.UpdateControls();
            Assert.Equal(0x2, probe.controlBits, "the drawn button's press outlasts the polls");
            POINTER_INFO release = Pointer(PointerEvent.Up);
            probe.OnActionButton(ref release);
            Assert.Equal(0, probe.controlBits, "its release clears it");
            CorvaEngine.Object.DestroyImmediate(idle.gameObject);
            probe.cabinetController = null;
            CorvaEngine.Object.DestroyImmediate(holder);

            InstallRoms("Morbrel");
            Morbrel session = MakeSession(false);
            IEnumerator ready = WaitReady(session);
            while (ready.MoveNext())
                yield return ready.Current;
            iCadeController start = Controller(false, false, false, false, false, false, true);
            session.cabinetController = start;
            yield return 2;
            Assert.Equal(1, session.ReadMachineWord(kGameAddress), "the third button pressed start");
            session.cabinetController = null;
            CorvaEngine.Object.DestroyImmediate(start.gameObject);
            End(session);
        }

        // A stored player outside 0-3 is clamped, so that the reads of the player's values work.
        [CorvaTest]
        public static void TheStoredPlayerIsKeptUnderTheGameKeyAndClampedToTheFourPositions()
        {
            GameObject holder = new GameObject("MorbrelOption");
            Morbrel session = holder.AddComponent<Morbrel>();
            session.servicesEnabled = false;
            int[,] cases = { { 2, 2 }, { 3, 3 }, { 7, 3 }, { -2, 0 }, { int.MinValue, 0 } };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                PlayerPrefs.SetInt("Morbrel_Player", cases[c, 0]);
                session.LoadGameOption();
                Assert.Equal(cases[c, 1], session.playerIndex, "stored " + cases[c, 0]);
            }
            session.playerIndex = 1;
            session.SaveGameOption();
            Assert.Equal(1, PlayerPrefs.GetInt("Morbrel_Player", -1), "saved under the game key");
            PlayerPrefs.DeleteKey("Morbrel_Player");
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static void TheHighScoreRecordsHoldA16BitScoreAndTheNamePackedInBase40()
        {
            GameObject holder = new GameObject("MorbrelCodec");
            Morbrel session = holder.AddComponent<Morbrel>();
            session.servicesEnabled = false;
            // Alphabet " ABC...Z0123456789.-!": A = 1, B = 2, C = 3, Z = 26, 9 = 36, ! = 39.
            // (name, score, bytes 1-4 of the record, decoded name, decoded score)
            object[,] cases = {
                { "ABC", 4660u, new byte[] { 0x12, 0x34, 0x06, 0x93 }, "ABC", 4660u },
                { "AB", 5u, new byte[] { 0x00, 0x05, 0x06, 0x90 }, "AB ", 5u },
                { "", 7u, new byte[] { 0x00, 0x07, 0x00, 0x00 }, "   ", 7u },
                { null, 0u, new byte[] { 0x00, 0x00, 0x00, 0x00 }, "   ", 0u },
                { "Z9!", 70000u, new byte[] { 0x11, 0x70, 0xA8, 0x47 }, "Z9!", 4464u },
                { "ABCD", 65535u, new byte[] { 0xFF, 0xFF, 0x06, 0x93 }, "ABC", 65535u } };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                byte[] table = new byte[200];
                for (int i = 0; i < table.Length; ++i)
                    table[i] = 0xEE;
                string name = (string)cases[c, 0];
                session.EncodeHighScoreEntry(new HighScores.HighScoreEntry(null, name, (uint)cases[c, 1]), 3, table);
                byte[] expected = (byte[])cases[c, 2];
                string what = "\"" + name + "\" " + cases[c, 1];
                Assert.Equal(0, (int)table[15], what + ": the first byte is 0");
                for (int k = 0; k < 4; ++k)
                    Assert.Equal((int)expected[k], (int)table[16 + k], what + ": byte " + (k + 1));
                Assert.Equal(0xEE, (int)table[14], what + ": the record before is untouched");
                Assert.Equal(0xEE, (int)table[20], what + ": the record after is untouched");
                HighScores.HighScoreEntry back = session.DecodeHighScoreEntry(3, table);
                Assert.Equal((string)cases[c, 3], back.name, what + ": the name read back");
                Assert.Equal((uint)cases[c, 4], back.score, what + ": the score read back");
            }
            // A record 00 12 34 xx yy: 4660.
            byte[] record = { 0x00, 0x12, 0x34, 0x00, 0x29 };
            HighScores.HighScoreEntry entry = session.DecodeHighScoreEntry(0, record);
            Assert.Equal(4660u, entry.score, "00 12 34 is 4660");
            Assert.Equal(" AA", entry.name, "0x0029 = 41 = 0 x 1600 + 1 x 40 + 1");
            // A character outside the alphabet: logged, the name bytes left as they were.
            byte[] odd = { 0x00, 0x00, 0x00, 0x12, 0x34 };
            Native.ClearCapturedLog();
            session.EncodeHighScoreEntry(new HighScores.HighScoreEntry(null, "a#c", 9u), 0, odd);
            Assert.Equal(9, (int)odd[2], "the score is written");
            Assert.Equal(0x12, (int)odd[3], "the name's first byte is left");
            Assert.Equal(0x34, (int)odd[4], "and its second");
            Assert.True(SessionFixture.LogContains("is not in the alphabet"), "the character is logged");
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        // Stored names are outside input: a short one is padded, one with a character outside the
        // alphabet is logged and leaves the record's name bytes as the cleared table had them.
        [CorvaTest]
        public static IEnumerator StoredNamesThatAreShortOrOutsideTheAlphabetReachTheMachineSafely()
        {
            const string key = TicketTracker.AnonymousPlayerId + "Morbrel_HighScores";
            InstallRoms("Morbrel");
            SessionFixture.EnsureTracker();
            PlayerPrefs.SetString(key, "[\"AB\", 5, \"\", 7, \"a#c\", 9, \"ZZ9\", 70000]");
            Native.ClearCapturedLog();
            Morbrel session = MakeSession(false);
            session.servicesEnabled = true;
            IEnumerator ready = WaitReady(session);
            while (ready.MoveNext())
                yield return ready.Current;
            Assert.True(session.machineReady, "the stored list does not stop the start");
            byte[] table = session.GetHighScoreTable();
            // (record, bytes 0-4)
            int[,] records = { { 0, 0x00, 0x00, 0x05, 0x06, 0x90 }, { 1, 0x00, 0x00, 0x07, 0x00, 0x00 },
                               { 2, 0x00, 0x00, 0x09, 0x00, 0x00 }, { 3, 0x00, 0x11, 0x70, 0xA6, 0xB4 } };
            for (int r = 0; r < records.GetLength(0); ++r)
                for (int k = 0; k < 5; ++k)
                    Assert.Equal(records[r, k + 1], (int)table[5 * records[r, 0] + k], "record " + records[r, 0] + " byte " + k);
            Assert.True(SessionFixture.LogContains("is not in the alphabet"), "the odd name is logged");
            End(session);
            PlayerPrefs.DeleteKey(key);
        }

        static string[] StandardFiles
        {
            get { return new string[] { Morbrel.TilesFile, Morbrel.AlphaFile, Morbrel.EepromFile, Morbrel.ProgramFile }; }
        }

        [CorvaTest]
        public static IEnumerator AMissingOrRefusedImageIdlesTheSessionAndNamesTheFile()
        {
            // (file, bad lengths): -1 missing; an empty image, and one past the area (tiles, characters)
            // or short of it (program, EEPROM).
            object[,] cases = { { Morbrel.TilesFile, new int[] { -1, 0, 0xC0001 } },
                                { Morbrel.AlphaFile, new int[] { -1, 0, 0x8001 } },
                                { Morbrel.EepromFile, new int[] { -1, 0, 0xFFF } },
                                { Morbrel.ProgramFile, new int[] { -1, 0, 0x5FFFF } } };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                string name = (string)cases[c, 0];
                foreach (int length in (int[])cases[c, 1])
                {
                    InstallRoms("Morbrel");
                    if (length < 0)
                        File.Delete(RomFolder("Morbrel") + "/" + name);
                    else
                        File.WriteAllBytes(RomFolder("Morbrel") + "/" + name, new byte[length]);
                    Native.ClearCapturedLog();
                    Morbrel session = MakeSession(false);
                    IEnumerator ready = WaitReady(session);
                    while (ready.MoveNext())
                        yield return ready.Current;
                    string what = (length < 0 ? "no " : "a " + length + "-byte ") + name;
                    Assert.False(session.machineReady, what + ": the session idles");
                    Assert.True(session.loadingOverlay == null, what + ": the popup goes");
                    Assert.True(SessionFixture.LogContains(name), what + ": the log names the file");
                    End(session);
                }
            }
            // Program choice 0 is the other program file.
            InstallRoms("Morbrel");
            File.Delete(RomFolder("Morbrel") + "/" + Morbrel.ProgramFile);
            Morbrel chosen = MakeSession(false);
            chosen.programRomChoice = 0;
            IEnumerator start = WaitReady(chosen);
            while (start.MoveNext())
                yield return start.Current;
            Assert.True(chosen.machineReady, "choice 0 loads " + Morbrel.AlternativeProgramFile);
            End(chosen);
            RemoveRoms("Morbrel");
        }

        // The machine allows one live Morbrel board: a second session gets no handle, loads nothing, makes
        // no screen and leaves the first one's machine alone when it goes.
        [CorvaTest]
        public static IEnumerator AZeroHandleLoadsNothingAndSkipsTheScreenSetUp()
        {
            InstallRoms("Morbrel");
            Morbrel first = MakeSession(false);
            IEnumerator ready = WaitReady(first);
            while (ready.MoveNext())
                yield return ready.Current;
            Assert.True(first.machineReady, "the first session runs");
            GameObject other = new GameObject("SecondMorbrel");
            other.AddComponent("MeshRenderer");
            other.GetComponent<Renderer>().material = Native.MakeMaterial(GameSessionFixture.ScreenShader("Morbrel"));
            Morbrel second = other.AddComponent<RecordingMorbrel>();
            second.servicesEnabled = false;
            Native.ClearCapturedLog();
            IEnumerator wait = WaitReady(second);
            while (wait.MoveNext())
                yield return wait.Current;
            Assert.True(second.machineHandle == IntPtr.Zero, "no handle");
            Assert.False(second.machineReady, "the second session idles");
            Assert.True(second.ScreenTexture == null, "and makes no screen");
            Assert.True(SessionFixture.LogContains("RecordingMorbrel: the machine could not be made"), "the log says why");
            Assert.False(SessionFixture.LogContains("ROM files"), "no image is read");
            CorvaEngine.Object.DestroyImmediate(other);
            int counter = first.ReadMachineWord(0x800100);
            yield return 3;
            Assert.True(first.ReadMachineWord(0x800100) > counter, "the first machine runs on");
            End(first);
        }

        [CorvaTest]
        public static IEnumerator TheScreenTextureIsMirroredAndScaledToThePicture()
        {
            InstallRoms("Morbrel");
            Morbrel session = MakeSession(false);
            IEnumerator ready = WaitReady(session);
            while (ready.MoveNext())
                yield return ready.Current;
            Assert.True(session.ScreenTexture != null && session.ScreenTexture.width == 512, "a 512 x 512 texture");
            Assert.True(session.GetComponent<Renderer>().material.mainTexture == session.ScreenTexture, "on the material");
            Vector2[] uv = session.GetComponent<MeshFilter>().mesh.uv;
            for (int k = 0; k < 4; ++k)
            {
                Assert.True(Mathf.Abs(uv[k].x - (1f - kQuadUv[k].x) * 335.5f / 512f) < 1e-6f, "u of vertex " + k + ": " + uv[k].x);
                Assert.True(Mathf.Abs(uv[k].y - kQuadUv[k].y * 239.5f / 512f) < 1e-6f, "v of vertex " + k + ": " + uv[k].y);
            }
            End(session);
        }

        // A 16-bit mono PCM WAV of the given length in samples at 22,050 Hz.
        static void WriteWav(string path, int samples)
        {
            using (BinaryWriter w = new BinaryWriter(File.Create(path)))
            {
                w.Write(System.Text.Encoding.ASCII.GetBytes("RIFF"));
                w.Write(36 + 2 * samples);
                w.Write(System.Text.Encoding.ASCII.GetBytes("WAVEfmt "));
                w.Write(16);
                w.Write((short)1);
                w.Write((short)1);
                w.Write(22050);
                w.Write(44100);
                w.Write((short)2);
                w.Write((short)16);
                w.Write(System.Text.Encoding.ASCII.GetBytes("data"));
                w.Write(2 * samples);
                for (int i = 0; i < samples; ++i)
                    w.Write((short)(i % 100 * 100));
            }
        }

        static IEnumerator LoadedTable(Morbrel session, int lastNumber)
        {
            IEnumerator ready = WaitReady(session);
            while (ready.MoveNext())
                yield return ready.Current;
            for (int wait = 0; wait < 900 && session.soundBank != null && session.soundBank.Lookup(lastNumber) == null; ++wait)
                yield return null;
            yield return 5;
        }

        static float Length(Morbrel session, int number)
        {
            EmuGameBase.Sound sound = session.soundBank.Lookup(number);
            return sound == null ? -1f : sound.clip == null ? 0f : sound.clip.length;
        }

        // The numbered files come first; a number whose file is missing takes its shared file; the
        // looped and stop-only definitions carry their kinds.
        [CorvaTest]
        public static IEnumerator TheSoundTableTakesTheNumberedFilesThenTheSharedOnesAndTheDefinitions()
        {
            InstallRoms("Morbrel");
            string sounds = RomFolder("Morbrel") + "/Sounds/";
            Directory.CreateDirectory(sounds);
            WriteWav(sounds + "35.wav", 2205);
            WriteWav(sounds + "37.wav", 2205);
            WriteWav(sounds + "shared-1-a.wav", 6615);
            WriteWav(sounds + "shared-1.wav", 8820);
            WriteWav(sounds + "shared-4-a.wav", 11025);
            WriteWav(sounds + "220.wav", 2205);
            Morbrel session = MakeSession(false);
            session.servicesEnabled = true;
            // 36 is list A's last file to come: after the numbered files, among the shared ones.
            IEnumerator load = LoadedTable(session, 36);
            while (load.MoveNext())
                yield return load.Current;
            Assert.Near(0.1, Length(session, 35), 1e-3, "35: its own file");
            Assert.Near(0.3, Length(session, 36), 1e-3, "36: no file of its own, shared file 1 with the suffix");
            Assert.Near(0.1, Length(session, 37), 1e-3, "37: its own file");
            Assert.Equal(-1f, Length(session, 40), "40: neither its file nor shared file 2");
            Assert.Near(0.5, Length(session, 47), 1e-3, "47: shared file 4 with the suffix");
            Assert.Equal(4, session.soundBank.Lookup(47).kind, "47 loops");
            Assert.Equal(10, session.soundBank.Lookup(51).kind, "51 stops");
            Assert.True(session.soundBank.Lookup(51).clip == null, "without a clip");
            Assert.Equal(10, session.soundBank.Lookup(54).kind, "54 stops");
            int number, kind;
            session.DecodePlayedSound(51, out number, out kind);
            Assert.Equal(50, number, "51 stops the sound one below");
            session.DecodePlayedSound(90, out number, out kind);
            Assert.Equal(3, kind, "the standard game plays 90 itself");
            End(session);
            RemoveRoms("Morbrel");
        }

        [CorvaTest]
        public static IEnumerator TheLaterProgramsTableHasItsLoopsAndStopsAndNoFolderMeansTheResources()
        {
            InstallRoms("MorbrelVariant");
            string sounds = RomFolder("MorbrelVariant") + "/Sounds/";
            Directory.CreateDirectory(sounds);
            WriteWav(sounds + "loop-1.wav", 4410);
            WriteWav(sounds + "loop-2.wav", 6615);
            WriteWav(sounds + "213.wav", 2205);
            WriteWav(sounds + "32.wav", 2205);
            Morbrel session = MakeSession(true);
            session.servicesEnabled = true;
            IEnumerator load = LoadedTable(session, 213);
            while (load.MoveNext())
                yield return load.Current;
            Assert.Equal(1, session.isVariant, "the later program's flag");
            Assert.Near(0.2, Length(session, 32), 1e-3, "32: the first looped file, before the numbered ones");
            Assert.Equal(4, session.soundBank.Lookup(32).kind, "32 loops");
            Assert.Near(0.3, Length(session, 55), 1e-3, "55: the second looped file");
            foreach (int n in new int[] { 33, 47, 60 })
                Assert.Equal(10, session.soundBank.Lookup(n).kind, n + " stops");
            End(session);
            RemoveRoms("MorbrelVariant");
            Native.ClearCapturedLog();
            // The resources hold a clip for every number and the looped file: the definitions come first.
            // (The resource manager keeps its paths lower-cased.)
            AudioClip loop = Clip("loop-1", 8820);
            string[] paths = { "sounds/morbrelvariant/32", "sounds/morbrelvariant/33", "sounds/morbrelvariant/loop-1" };
            Native.AddResource(paths[0], Clip("thirty-two", 4410));
            Native.AddResource(paths[1], Clip("thirty-three", 4410));
            Native.AddResource(paths[2], loop);
            GameObject holder = new GameObject("MorbrelResources");
            QuietMorbrelVariant resources = holder.AddComponent<QuietMorbrelVariant>();
            resources.servicesEnabled = false;
            resources.isVariant = 1;
            resources.CreateSoundBank();
            resources.LoadSoundTable();
            Assert.True(SessionFixture.LogContains("QuietMorbrelVariant: no data folder"), "the missing folder is logged");
            Assert.Equal(10, resources.soundBank.Lookup(33).kind, "33 is the stop, not its numbered clip");
            Assert.True(resources.soundBank.Lookup(33).clip == null, "without a clip");
            Assert.Equal(4, resources.soundBank.Lookup(32).kind, "32 is the loop");
            Assert.True(resources.soundBank.Lookup(32).clip == loop, "of the looped resource");
            Assert.True(resources.soundBank.Lookup(55) == null, "a loop whose resource is missing is not registered");
            foreach (string path in paths)
                Native.RemoveResource(path);
            foreach (AudioSource source in resources.soundBank.sources)
                CorvaEngine.Object.DestroyImmediate(source.gameObject);
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        // The program's schedule through the session's dispatch: what starts and stops playing, in
        // order, with the frame it did. Standard game: 12, 36, 100, the loop 50 (shared file 4 without
        // the suffix), its stop 51, 200. Later program: 12, the speech samples 90 and 91
        // (91 sent two machine frames after 90 waits for 90's half second), the loop 32 (its looped file),
        // its stop 33, 190.
        [CorvaTest]
        public static IEnumerator TheProgramsScheduledSoundsPlayAndStopInOrder()
        {
            object[,] cases = {
                { false, new string[] { "12", "36", "100", "50=shared-4", "200" }, "+12 +36 +100 +50 -50 +200" },
                { true, new string[] { "12", "90", "91", "32=loop-1", "190" }, "+12 +90 +91 +32 -32 +190" } };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                bool variant = (bool)cases[c, 0];
                string game = variant ? "MorbrelVariant" : "Morbrel";
                InstallRoms(game);
                string sounds = RomFolder(game) + "/Sounds/";
                Directory.CreateDirectory(sounds);
                foreach (string file in (string[])cases[c, 1])
                {
                    string[] parts = file.Split('=');
                    // Half a second each; the looped ones a tenth, so that a loop is seen to repeat.
                    WriteWav(sounds + parts[parts.Length - 1] + ".wav", parts.Length > 1 ? 2205 : 11025);
                }
                Morbrel session = MakeSession(variant);
                session.servicesEnabled = true;
                IEnumerator ready = WaitReady(session);
                while (ready.MoveNext())
                    yield return ready.Current;
                Assert.True(session.machineReady, game + ": the machine runs");
                var events = new List<string>();
                var frames = new Dictionary<string, int>();
                var playing = new HashSet<int>();
                for (int frame = 0; frame < 660; ++frame)
                {
                    yield return null;
                    foreach (int n in session.soundBank.playing.Keys)
                        if (playing.Add(n))
                        {
                            events.Add("+" + n);
                            frames["+" + n] = frame;
                        }
                    // A finished sound's source may go to the next one; only the loops' ends are stops.
                    playing.RemoveWhere(n => {
                        if (session.soundBank.playing.ContainsKey(n))
                            return false;
                        if (n == 50 || n == 32)
                            events.Add("-" + n);
                        return true;
                    });
                }
                Assert.Equal((string)cases[c, 2], string.Join(" ", events.ToArray()), game + ": the sounds in order");
                if (variant)
                    Assert.True(frames["+91"] - frames["+90"] >= 30, "91 waited for 90's half second: " +
                                (frames["+91"] - frames["+90"]) + " frames");
                else
                    Assert.True(session.soundBank.Lookup(50).kind == 4, "50 is the loop of shared file 4");
                End(session);
                RemoveRoms(game);
            }
        }

        static AudioClip Clip(string name, int samples)
        {
            AudioClip clip = AudioClip.Create(name, samples, 1, 44100, false, false);
            clip.SetData(new float[samples], 0);
            return clip;
        }

        // The later program's speech samples play one after another: the second waits for the first
        // clip's length.
        [CorvaTest]
        public static IEnumerator TheLaterProgramQueuesItsSpeechSamples()
        {
            SessionFixture.EnsureScene();
            GameObject holder = new GameObject("MorbrelSpeech");
            QuietMorbrelVariant session = holder.AddComponent<QuietMorbrelVariant>();
            session.servicesEnabled = false;
            session.isVariant = 1;
            session.speechQueue = new Queue<QueuedSound>();
            session.CreateSoundBank();
            session.soundBank.sounds[90] = new EmuGameBase.Sound(Clip("ninety", 11025), 3);
            session.soundBank.sounds[91] = new EmuGameBase.Sound(Clip("ninety-one", 4410), 3);
            session.soundBank.sounds[84] = new EmuGameBase.Sound(Clip("eighty-four", 4410), 3);
            int number, kind;
            session.DecodePlayedSound(84, out number, out kind);
            Assert.Equal(3, kind, "84 is no speech sample: played by the base");
            session.DecodePlayedSound(90, out number, out kind);
            Assert.Equal(0, kind, "90 is queued, not played by the base");
            Assert.Equal(1, session.speechQueue.Count, "one sample waits");
            yield return 2;
            Assert.True(session.soundBank.playing.ContainsKey(90), "with the queue empty before, 90 plays at once");
            session.DecodePlayedSound(91, out number, out kind);
            Assert.Equal(0, kind, "91 is queued");
            yield return 10;
            Assert.False(session.soundBank.playing.ContainsKey(91), "91 waits while 90's quarter second lasts");
            yield return 8;
            Assert.True(session.soundBank.playing.ContainsKey(91), "91 plays when 90's length has passed");
            yield return 10;
            Assert.Equal(0, session.speechQueue.Count, "and the queue empties after it");
            session.soundBank.StopAll();
            foreach (AudioSource source in session.soundBank.sources)
                CorvaEngine.Object.DestroyImmediate(source.gameObject);
            CorvaEngine.Object.DestroyImmediate(holder);
        }
    }
}
