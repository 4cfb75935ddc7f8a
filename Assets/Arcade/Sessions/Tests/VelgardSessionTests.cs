// The Velgard session in the engine on the real machine core running the session test program
// (Programs/VelgardSessionProgram.asm), whose schedule writes the RAM the session watches and drives
// the lamps (the machine has no write entry point): the end-of-game watch with the skip byte and the
// end guard, the report at destruction, a lamp going dark releasing and hiding its held button, the
// gear toggling once for a long hold, the machine's own high-score table; and without the machine:
// the stick's wheel and pedal and the played-sound entries.
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public class RecordingVelgard : Velgard
    {
        public readonly List<int> reports = new List<int>();
        public bool holdGear;

        public override void ReportPlayStatistics(int score)
        {
            reports.Add(score);
        }

        // The cabinet's gear button held: the bit set again before every machine frame.
        public override void UpdateControls()
        {
            if (holdGear)
                controlBits |= GearBit;
            base.UpdateControls();
        }
    }

    public static class VelgardSessionTests
    {
        [DllImport("__Internal")] static extern void Velgard_ReadMemBlock(byte[] output, int address, int length);
        [DllImport("__Internal")] static extern int Velgard_GetGearShift();
        [DllImport("__Internal")] static extern void Velgard_GetPlayedSounds(int[] output, int max);

        // The game under test.
        static readonly SessionUnderTest<RecordingVelgard> kGame =
            new SessionUnderTest<RecordingVelgard>("Velgard", Velgard.RomFiles, "CORVA_VELGARD_SESSION_ROMS");

        const int kTicksAddress = 0xF301;

        static int ReadByte(int address)
        {
            byte[] one = new byte[1];
            Velgard_ReadMemBlock(one, address, 1);
            return one[0];
        }

        static int Ticks()
        {
            byte[] two = new byte[2];
            Velgard_ReadMemBlock(two, kTicksAddress, 2);
            return two[0] | two[1] << 8;
        }

        public static RecordingVelgard MakeSession()
        {
            SessionFixture.EnsureScene();
            GameObject screen = new GameObject("VelgardScreen");
            screen.AddComponent("MeshRenderer");
            screen.GetComponent<Renderer>().material = Native.MakeMaterial(@"Shader ""Tests/VelgardScreen"" {
    Properties { _MainTex (""Base"", 2D) = ""white"" {} }
    SubShader { Pass { SetTexture [_MainTex] { combine texture } } }
}");
            RecordingVelgard session = screen.AddComponent<RecordingVelgard>();
            session.servicesEnabled = false;
            return session;
        }

        // Engine frames until the program's tick count has reached `tick`.
        static IEnumerator UntilTick(int tick)
        {
            for (int wait = 0; wait < 1000 && Ticks() < tick; ++wait)
                yield return null;
        }

        static POINTER_INFO Pointer(PointerEvent e)
        {
            POINTER_INFO p = new POINTER_INFO();
            p.pointerEvent = e;
            return p;
        }

        [CorvaTest]
        public static IEnumerator TheWatchSkipsWhileF412Is1AndReportsOnceTheGuardIsDown()
        {
            return TheWatchSkipsWhileF412Is1AndReportsOnceTheGuardIsDownSteps();
        }

        static IEnumerator TheWatchSkipsWhileF412Is1AndReportsOnceTheGuardIsDownSteps()
        {
            kGame.InstallRoms();
            RecordingVelgard session = MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.machineReady, "the session program starts the machine");
            // Per machine frame: (tick, state, skip, guard, followed, reports), kept when it changes.
            List<string> runs = new List<string>();
            string last = "";
            int reportTick = -1;
            while (Ticks() < 100)
            {
                int tick = Ticks();
                yield return UntilTick(tick + 1);
                string now = ReadByte(Velgard.GameStateAddress) + "/" + ReadByte(Velgard.SkipWatchAddress) + "/" +
                             ReadByte(Velgard.EndGuardAddress) + "/" + (session.IsGameRunning() ? 1 : 0) + "/" +
                             session.reports.Count;
                if (now != last)
                    runs.Add(now);
                if (session.reports.Count > 0 && reportTick < 0)
                    reportTick = Ticks();
                last = now;
            }
            string seen = string.Join(" ", runs.ToArray());
            // Attract; the game; state 1 under the skip (still followed); the guard; the report.
            Assert.Equal("1/0/0/0/0 3/0/0/1/0 1/1/0/1/0 1/0/1/1/0 1/0/0/0/1", seen, "the watch's frames");
            Assert.Equal(90, reportTick, "reported in the frame the guard went down");
            Assert.Equal(1, session.reports.Count, "once");
            Assert.Equal(1234, session.reports[0], "digits 0, 0, 1, 2, 3, 4 at 0xF383");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            Assert.Equal(1, session.reports.Count, "nothing more at the end of the session");
        }

        // The program commands sound 2 at tick 120. A coin whose machine frame is tick 120 runs inside
        // the engine's frame, between two of the session's collections: the collection after the
        // session's next machine frame (tick 121) has the coin frame's sound.
        [CorvaTest]
        public static IEnumerator ASoundOfACoinsMachineFrameReachesTheNextCollection()
        {
            kGame.InstallRoms();
            RecordingVelgard session = MakeSession();
            yield return kGame.Started(session);
            Assert.True(session.machineReady, "the session program starts the machine");
            yield return UntilTick(100);
            session.paused = true;
            yield return null;
            Assert.True(Ticks() < 119, "paused before the sound's tick: " + Ticks());
            while (Ticks() < 119)
                session.RunFrame();
            int[] sounds = new int[64];
            Velgard_GetPlayedSounds(sounds, sounds.Length);
            session.AddCoin();
            Assert.Equal(120, Ticks(), "the coin ran the machine frame of tick 120");
            session.RunFrame();
            Velgard_GetPlayedSounds(sounds, sounds.Length);
            List<int> seen = new List<int>();
            for (int i = 0; i < sounds.Length && sounds[i] != -1; ++i)
                seen.Add(sounds[i]);
            // Port 4's sound 2: kind 3 (start), command 2.
            Assert.True(seen.Contains(3 << 16 | 2), "sound 2 collected after the coin: " + string.Join(",", seen.ConvertAll(e => e.ToString("X")).ToArray()));
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator DestroyingTheSessionReportsARunningGameOnceAndAnAttractModeNothing()
        {
            return DestroyingTheSessionReportsARunningGameOnceAndAnAttractModeNothingSteps();
        }

        static IEnumerator DestroyingTheSessionReportsARunningGameOnceAndAnAttractModeNothingSteps()
        {
            kGame.InstallRoms();
            RecordingVelgard idle = MakeSession();
            yield return kGame.Started(idle);
            Assert.True(Ticks() < 40, "attract mode");
            CorvaEngine.Object.DestroyImmediate(idle.gameObject);
            Assert.Equal(0, idle.reports.Count, "attract mode: nothing reported");

            RecordingVelgard session = MakeSession();
            yield return kGame.Started(session);
            yield return UntilTick(50);
            Assert.True(session.IsGameRunning(), "the game is followed");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            Assert.Equal(1, session.reports.Count, "the end of the session reports once");
            Assert.Equal(1234, session.reports[0], "the score in RAM");
        }

        [CorvaTest]
        public static IEnumerator ALampGoingDarkReleasesItsHeldButtonInTheSameFrameAndHidesIt()
        {
            return ALampGoingDarkReleasesItsHeldButtonInTheSameFrameAndHidesItSteps();
        }

        static IEnumerator ALampGoingDarkReleasesItsHeldButtonInTheSameFrameAndHidesItSteps()
        {
            kGame.InstallRoms();
            RecordingVelgard session = MakeSession();
            GameObject holder = new GameObject("VelgardLamp3");
            UIPushButton lamp3 = holder.AddComponent<UIPushButton>();
            lamp3.SetInputListener(session.OnLampButton3);
            session.lampButtons[3] = lamp3;
            yield return kGame.Started(session);
            yield return UntilTick(60);
            Assert.Equal(1, session.lampStates[3], "lamp 3 lit from tick 40");
            Assert.False(lamp3.IsHidden(), "a lit lamp's button shows");
            POINTER_INFO down = Pointer(PointerEvent.Down);
            session.OnLampButton3(ref down);
            Assert.True(session.lampButton3Held, "held");
            // Each machine frame: the lamp, the bit and the held flag after it.
            List<string> runs = new List<string>();
            string last = "";
            while (Ticks() < 104)
            {
                yield return UntilTick(Ticks() + 1);
                string now = session.lampStates[3] + "/" + ((session.controlBits & Velgard.Lamp3Bit) != 0 ? 1 : 0) + "/" +
                             (session.lampButton3Held ? 1 : 0) + "/" + (lamp3.IsHidden() ? 1 : 0);
                if (now != last)
                    runs.Add(now);
                last = now;
            }
            Assert.Equal("1/1/1/0 0/0/0/1", string.Join(" ", runs.ToArray()),
                         "held while lit; dark: released, let go and hidden in the same frame");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static IEnumerator AGearBitHeldForManyFramesTogglesTheGearOnce()
        {
            return AGearBitHeldForManyFramesTogglesTheGearOnceSteps();
        }

        static IEnumerator AGearBitHeldForManyFramesTogglesTheGearOnceSteps()
        {
            kGame.InstallRoms();
            RecordingVelgard session = MakeSession();
            yield return kGame.Started(session);
            int before = Velgard_GetGearShift();
            session.holdGear = true;
            int changes = 0, gear = before;
            for (int f = 0; f < 20; ++f)
            {
                yield return UntilTick(Ticks() + 1);
                int now = Velgard_GetGearShift();
                if (now != gear)
                    ++changes;
                gear = now;
            }
            session.holdGear = false;
            Assert.Equal(1, changes, "one toggle for the whole hold");
            Assert.True(gear != before, "the other gear");
            // Let go for a frame, then one more press: the next toggle.
            yield return UntilTick(Ticks() + 2);
            session.holdGear = true;
            yield return UntilTick(Ticks() + 3);
            session.holdGear = false;
            Assert.Equal(before, Velgard_GetGearShift(), "a new press toggles back");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        // The drive flag falls at tick 110 with the gear high: the session shifts down in the next
        // machine frame, also while its gear toggle is hidden (as before the first coin), and once.
        [CorvaTest]
        public static IEnumerator TheDriveFlagsFallShiftsDownOnceThroughAHiddenGearToggle()
        {
            return TheDriveFlagsFallShiftsDownOnceThroughAHiddenGearToggleSteps();
        }

        static IEnumerator TheDriveFlagsFallShiftsDownOnceThroughAHiddenGearToggleSteps()
        {
            kGame.InstallRoms();
            RecordingVelgard session = MakeSession();
            GameObject holder = new GameObject("VelgardGear");
            UICyclingToggle gear = holder.AddComponent<UICyclingToggle>();
            gear.SetInputListener(session.OnGearButton);
            session.gearButton = gear;
            yield return kGame.Started(session);
            gear.Hide(true);
            yield return UntilTick(60);
            Assert.Equal(1, ReadByte(Velgard.DriveFlagAddress), "driving from tick 40");
            session.holdGear = true;
            yield return UntilTick(Ticks() + 2);
            session.holdGear = false;
            Assert.Equal(1, Velgard_GetGearShift(), "the high gear");
            yield return UntilTick(109);
            Assert.Equal(1, Velgard_GetGearShift(), "still high while the flag holds");
            yield return UntilTick(111);
            Assert.Equal(0, ReadByte(Velgard.DriveFlagAddress), "the flag is down");
            Assert.Equal(0, Velgard_GetGearShift(), "shifted down");
            Assert.True(gear.IsHidden(), "through the hidden toggle");
            yield return UntilTick(120);
            Assert.Equal(0, Velgard_GetGearShift(), "and it stays low");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static IEnumerator TheMachinesOwnTableReadsAsTenRecordsOfTheBaseLayout()
        {
            return TheMachinesOwnTableReadsAsTenRecordsOfTheBaseLayoutSteps();
        }

        static IEnumerator TheMachinesOwnTableReadsAsTenRecordsOfTheBaseLayoutSteps()
        {
            kGame.InstallRoms();
            RecordingVelgard session = MakeSession();
            yield return kGame.Started(session);
            Assert.Equal(10, session.highScoreEntryCount, "ten entries");
            byte[] table = session.GetHighScoreTable();
            Assert.Equal(70, table.Length, "of seven bytes");
            // The machine's initial table: entry i "AAA" + i, 20000 - 1000 i.
            for (int i = 0; i < 10; ++i)
            {
                HighScores.HighScoreEntry entry = session.DecodeHighScoreEntry(i, table);
                Assert.Equal((uint)(20000 - 1000 * i), entry.score, "entry " + i + "'s score");
                string initials = new string((char)('A' + i), 3);
                Assert.Equal(initials, entry.name, "entry " + i + "'s initials");
            }
            // Through the machine's packed form and back.
            byte[] written = new byte[70];
            session.EncodeHighScoreEntry(new HighScores.HighScoreEntry(null, "XYZ", 12345678u), 0, written);
            session.EncodeHighScoreEntry(new HighScores.HighScoreEntry(null, "Q", 7u), 1, written);
            session.SetHighScoreTable(written);
            byte[] back = session.GetHighScoreTable();
            Assert.Equal(12345678u, session.DecodeHighScoreEntry(0, back).score, "eight digits kept");
            Assert.Equal("XYZ", session.DecodeHighScoreEntry(0, back).name, "initials kept");
            Assert.Equal("Q  ", session.DecodeHighScoreEntry(1, back).name, "a short name padded");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static void TheStickSteersLinearlyOrProgressivelyAndPushesThePedal()
        {
            GameObject holder = new GameObject("VelgardStick");
            Velgard session = holder.AddComponent<Velgard>();
            session.servicesEnabled = false;
            try
            {
                // (x, y, progressive, wheel, pedal) without a pedal button.
                object[,] sticks = {
                    { 0.5f, 0f, true, 1.0f, 0 }, { -0.3f, 0f, true, -0.75f, 0 }, { 0.2f, 0f, true, 0.5f, 0 },
                    { 0.3f, 0.1f, false, 0.3f, 1 }, { -1f, -0.4f, false, -1f, 0 }, { 0f, 0f, false, 0f, 0 },
                };
                for (int c = 0; c < sticks.GetLength(0); ++c)
                {
                    session.progressiveSteering = (bool)sticks[c, 2];
                    session.pedal = 7;
                    session.ReadStick(new Vector2((float)sticks[c, 0], (float)sticks[c, 1]));
                    Assert.True(Mathf.Abs((float)sticks[c, 3] - session.wheel) < 1e-6f,
                                "stick " + c + ": wheel " + session.wheel);
                    Assert.Equal((int)sticks[c, 4], session.pedal, "stick " + c + ": pedal");
                }
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        // The cabinet decides the wheel, the pedal and lamp 1 while it holds them and lets them go at
        // its release; a cabinet whose buttons are untouched leaves the stick's wheel and the drawn
        // pedal's and lamp 1's presses to the machine frame.
        [CorvaTest]
        public static void AnUntouchedCabinetLeavesTheStickThePedalAndLampOneToTheDrawnControls()
        {
            GameObject holder = new GameObject("VelgardCabinetPoll");
            Velgard session = holder.AddComponent<Velgard>();
            session.servicesEnabled = false;
            ControllerSnapshots cabinets = new ControllerSnapshots();
            try
            {
                iCadeController idle = cabinets.Of(new iCadeState());
                session.cabinetController = idle;
                session.wheel = 0.4f;
                session.pedal = 1;
                session.controlBits = Velgard.Lamp1Bit;
                session.PollCabinetController();
                Assert.True(Mathf.Abs(session.wheel - 0.4f) < 1e-6f, "the stick's wheel stays: " + session.wheel);
                Assert.Equal(1, session.pedal, "the drawn pedal's press stays");
                Assert.Equal(Velgard.Lamp1Bit, session.controlBits & Velgard.Lamp1Bit, "lamp 1's press stays");

                iCadeState held = new iCadeState();
                held.JoystickLeft = true;
                held.ButtonB = true;
                held.ButtonE = true;
                iCadeController holding = cabinets.Of(held);
                session.cabinetController = holding;
                session.wheel = 0.4f;
                session.pedal = 0;
                session.controlBits = 0;
                session.PollCabinetController();
                Assert.True(session.wheel == -1f, "Left held steers over the stick: " + session.wheel);
                Assert.Equal(1, session.pedal, "B held");
                Assert.Equal(Velgard.Lamp1Bit, session.controlBits & Velgard.Lamp1Bit, "E held");

                session.cabinetController = idle;
                session.wheel = 0.5f;
                session.PollCabinetController();
                Assert.True(session.wheel == 0f, "the wheel centred at Left's release: " + session.wheel);
                session.wheel = 0.25f;
                session.PollCabinetController();
                Assert.True(Mathf.Abs(session.wheel - 0.25f) < 1e-6f, "and the stick's again after it: " + session.wheel);
                Assert.Equal(0, session.pedal, "B let go");
                Assert.Equal(0, session.controlBits & Velgard.Lamp1Bit, "E let go");
            }
            finally
            {
                session.cabinetController = null;
                cabinets.Dispose();
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        [CorvaTest]
        public static void TheLampButtonsSetTheirBitsByTheEventTable()
        {
            GameObject holder = new GameObject("VelgardButtons");
            Velgard session = holder.AddComponent<Velgard>();
            session.servicesEnabled = false;
            try
            {
                session.oneShotControlMask = ~0;
                session.SetupControlMask();
                Assert.Equal(0x611, session.oneShotControlMask, "the pulse bits");
                // (button, event, bits after starting from all of 0x100, 0x800 and 0x1000 set)
                object[,] cases = {
                    { 0, PointerEvent.Up, 0x1800 }, { 0, PointerEvent.UpElsewhere, 0x1900 }, { 0, PointerEvent.Hover, 0x1900 },
                    { 3, PointerEvent.Click, 0x1100 }, { 3, PointerEvent.UpElsewhere, 0x1900 },
                    { 4, PointerEvent.UpElsewhere, 0x0900 }, { 4, PointerEvent.Up, 0x0900 }, { 4, PointerEvent.HoverLeave, 0x1900 },
                    { 1, PointerEvent.Down, 0x1B00 }, { 1, PointerEvent.Up, 0x1900 }, { 5, PointerEvent.Down, 0x1910 },
                };
                for (int c = 0; c < cases.GetLength(0); ++c)
                {
                    session.controlBits = 0x1900;
                    POINTER_INFO p = Pointer((PointerEvent)cases[c, 1]);
                    switch ((int)cases[c, 0])
                    {
                    case 0: session.OnLampButton0(ref p); break;
                    case 1: session.OnLampButton1(ref p); break;
                    case 3: session.OnLampButton3(ref p); break;
                    case 4: session.OnLampButton4(ref p); break;
                    default: session.OnGearButton(ref p); break;
                    }
                    Assert.Equal((int)cases[c, 2], session.controlBits, "case " + c);
                }
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        [CorvaTest]
        public static void TheSoundEntriesKeepTheirActionButCommand3StopsAndTakesItAway()
        {
            GameObject holder = new GameObject("VelgardSounds");
            Velgard session = holder.AddComponent<Velgard>();
            session.servicesEnabled = false;
            try
            {
                session.CreateSoundBank();
                // (entry, number, action): 0 with nothing playing is the base's; 3 is never played.
                int[,] entries = { { (3 << 16) | 0, 0, 3 }, { (10 << 16) | 3, 3, 0 }, { (3 << 16) | 3, 3, 0 },
                                   { (4 << 16) | 34, 34, 4 }, { 0x50, 0x50, 0 }, { (3 << 16) | 0x1FF, 0x1FF, 3 } };
                for (int c = 0; c < entries.GetLength(0); ++c)
                {
                    int number, action;
                    session.DecodePlayedSound(entries[c, 0], out number, out action);
                    Assert.Equal(entries[c, 1], number, "entry " + c + "'s number");
                    Assert.Equal(entries[c, 2], action, "entry " + c + "'s action");
                }
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }
    }
}
