// The Kovix session in the engine on the real machine core running its session test program: the
// finished-game watch through the machine's RAM (written through its entry point), what the program
// reads of the session's control bits, wheel and pedal and the game they play, the end of a session
// with a score not yet reported, missing and refused images, the layer textures and mirrored
// coordinates, the steering readings, tunes, and the bezel stretch.
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public class RecordingKovix : Kovix
    {
        public readonly List<int> reports = new List<int>();
        public int collections;

        public override void CollectPlayedSounds()
        {
            ++collections;
            base.CollectPlayedSounds();
        }

        public override void ReportPlayStatistics(int score)
        {
            reports.Add(score);
        }
    }

    public static class KovixSessionTests
    {
        [DllImport("__Internal")] static extern void Kovix_ReadMemBlock(byte[] output, int address, int length);
        [DllImport("__Internal")] static extern void Kovix_WriteMem8(byte value, int address);

        // The game under test.
        static readonly SessionUnderTest<RecordingKovix> kGame =
            new SessionUnderTest<RecordingKovix>("Kovix", Kovix.RomFiles, "CORVA_KOVIX_SESSION_ROMS", kShader);

        const string kShader = @"Shader ""Tests/KovixScreen"" {
    Properties { _Layer0 (""Layer 0"", 2D) = ""white"" {} _Layer1 (""Layer 1"", 2D) = ""white"" {} _Layer2 (""Layer 2"", 2D) = ""white"" {} }
    SubShader { Pass { SetTexture [_Layer0] { combine texture } } }
}";

        static void WriteScore(int score)
        {
            Kovix_WriteMem8((byte)(score & 0xFF), 0x0D8C);
            Kovix_WriteMem8((byte)((score >> 8) & 0xFF), 0x0D8D);
            Kovix_WriteMem8((byte)((score >> 16) & 0xFF), 0x0D8E);
        }

        static int ScoreBytes()
        {
            byte[] three = new byte[3];
            Kovix_ReadMemBlock(three, 0x0D8C, 3);
            return three[0] | three[1] << 8 | three[2] << 16;
        }

        static readonly Vector2[] kQuadUv = GameSessionFixture.QuadUv;

        [CorvaTest]
        public static IEnumerator AFinishedGameReportsItsScoreOnceAndClearsIt()
        {
            kGame.InstallRoms();
            RecordingKovix session = kGame.MakeSession(kQuadUv);
            yield return 4;
            for (int wait = 0; wait < 20 && session.loadingOverlay != null; ++wait)
                yield return null;
            Assert.True(session.machineReady, "the test ROM set starts the machine");
            // (state, score, reports expected, score bytes left)
            int[,] cases = { { 10, 0x012345, 74565, 0 }, { 10, 0, -1, 0 }, { 9, 0x000102, -1, 0x000102 }, { 10, 0xFFFFFF, 16777215, 0 } };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                session.reports.Clear();
                Kovix_WriteMem8((byte)cases[c, 0], 0x0E04);
                WriteScore(cases[c, 1]);
                yield return null;
                yield return null;
                string what = "state " + cases[c, 0] + ", score " + cases[c, 1];
                if (cases[c, 2] < 0)
                    Assert.Equal(0, session.reports.Count, what + ": nothing reported");
                else
                {
                    Assert.Equal(1, session.reports.Count, what + ": reported once over two frames");
                    Assert.Equal(cases[c, 2], session.reports[0], what + ": the reported score");
                }
                Assert.Equal(cases[c, 3], ScoreBytes(), what + ": the score bytes left");
                Kovix_WriteMem8(0, 0x0E04);
                WriteScore(0);
            }
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator LeavingTheSceneReportsAScoreNotYetReported()
        {
            kGame.InstallRoms();
            RecordingKovix session = kGame.MakeSession(kQuadUv);
            yield return 4;
            for (int wait = 0; wait < 20 && session.loadingOverlay != null; ++wait)
                yield return null;
            Assert.True(session.machineReady, "the machine runs");
            Kovix_WriteMem8(3, 0x0E04);
            WriteScore(1234);
            yield return null;
            Assert.Equal(0, session.reports.Count, "a game in play reports nothing");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            Assert.Equal(1, session.reports.Count, "the end of the session reports once");
            Assert.Equal(1234, session.reports[0], "the score in RAM");
        }

        // At the application's quit the objects go in the registry's order, the ticket tracker possibly
        // first: the session ends at the quit message, while the tracker still keeps the list.
        [CorvaTest]
        public static IEnumerator TheSessionEndsAtQuitWhileTheTicketTrackerStillKeepsTheHighScores()
        {
            const string key = TicketTracker.AnonymousPlayerId + "Kovix_HighScores";
            kGame.InstallRoms();
            SessionFixture.EnsureTracker();
            PlayerPrefs.DeleteKey(key);
            RecordingKovix session = kGame.MakeSession(kQuadUv);
            session.servicesEnabled = true;
            for (int wait = 0; wait < 20 && (session.loadingOverlay != null || !session.machineReady); ++wait)
                yield return null;
            Assert.True(session.machineReady, "the machine runs");
            Assert.False(PlayerPrefs.HasKey(key), "nothing is stored at the start");
            byte[] table = session.GetHighScoreTable();
            session.EncodeHighScoreEntry(new HighScores.HighScoreEntry(null, "QAZ", 987654), 0, table);
            session.SetHighScoreTable(table);
            session.gameObject.SendMessage("OnApplicationQuit", SendMessageOptions.DontRequireReceiver);
            CorvaEngine.Object.DestroyImmediate(TicketTracker.instance.gameObject);
            Native.ClearCapturedLog();
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            Assert.True(PlayerPrefs.GetString(key, "").StartsWith("[\"QAZ\", 987654, "),
                        "the new entry is stored: " + PlayerPrefs.GetString(key, "none"));
            Assert.False(SessionFixture.LogContains("High scores of Kovix"), "the session's end ran once, at the quit");
            PlayerPrefs.DeleteKey(key);
            kGame.RemoveRoms();
        }

        [CorvaTest]
        public static IEnumerator TheLayersGetTexturesOfTheirOwnAndTheCoordinatesAreMirrored()
        {
            kGame.InstallRoms();
            RecordingKovix session = kGame.MakeSession(kQuadUv);
            yield return 4;
            for (int wait = 0; wait < 20 && session.loadingOverlay != null; ++wait)
                yield return null;
            Material material = session.GetComponent<Renderer>().material;
            for (int i = 0; i < 3; ++i)
            {
                Assert.True(session.layerTextures[i] != null, "layer " + i + " has its texture");
                Assert.Equal(512, session.layerTextures[i].width, "layer " + i + " width");
                Assert.True(material.GetTexture("_Layer" + i) == session.layerTextures[i], "layer " + i + " is on the material");
            }
            Assert.True(session.layerTextures[0] != session.layerTextures[1], "the layers are separate textures");
            Vector2[] uv = session.GetComponent<MeshFilter>().mesh.uv;
            float[] expected = { 383f / 512f, 0f, 383f / 512f, 0f };
            for (int k = 0; k < 4; ++k)
            {
                Assert.True(Mathf.Abs(uv[k].x - expected[k]) < 1e-6f, "u of vertex " + k + ": " + uv[k].x);
                Assert.Equal(kQuadUv[k].y, uv[k].y, "v of vertex " + k + " unchanged");
            }
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
        }

        [CorvaTest]
        public static IEnumerator AMissingOrRefusedImageIdlesTheSessionAndNamesTheFile()
        {
            // The machine takes shorter images (they fill the start of their area), so a refused image is
            // an empty one or one longer than every area of the board (2 MB + 1).
            int[] lengths = { -1, 0, 2 * 1024 * 1024 + 1 };
            foreach (string name in Kovix.RomFiles)
            {
                foreach (int length in lengths)
                {
                    kGame.InstallRoms();
                    if (length < 0)
                        File.Delete(kGame.RomFolder + "/" + name);
                    else
                        File.WriteAllBytes(kGame.RomFolder + "/" + name, new byte[length]);
                    Native.ClearCapturedLog();
                    RecordingKovix session = kGame.MakeSession(kQuadUv);
                    yield return 4;
                    for (int wait = 0; wait < 20 && session.loadingOverlay != null; ++wait)
                        yield return null;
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
        public static void SteeringReadsLinearlyOrProgressively()
        {
            // (x, progressive, wheel): 0.5 x 2.5 = 1.25 -> 1, 0.2 x 2.5 = 0.5 -> 0 (to the even
            // neighbour), 0.6 x 2.5 = 1.5 -> 2, 16^0.5 = 4, 16^1 = 16.
            object[,] cases = {
                { 0.5f, false, 1 }, { 0.2f, false, 0 }, { 1.0f, false, 2 }, { -1.0f, false, -2 }, { 0.6f, false, 2 },
                { 0.0f, false, 0 }, { 0.5f, true, 4 }, { -0.5f, true, -4 }, { 1.0f, true, 16 }, { 0.0f, true, 0 },
                { 0.01f, true, 1 } };
            for (int c = 0; c < cases.GetLength(0); ++c)
            {
                float x = (float)cases[c, 0];
                bool progressive = (bool)cases[c, 1];
                Assert.Equal((int)cases[c, 2], Kovix.SteeringWheelValue(x, progressive),
                             "x " + x + (progressive ? " progressive" : " linear"));
            }
        }

        [CorvaTest]
        public static void ATuneReplacesTheOneBeforeAndStopAllForgetsIt()
        {
            GameObject holder = new GameObject("KovixTunes");
            Kovix session = holder.AddComponent<Kovix>();
            session.servicesEnabled = false;
            int number, kind;
            // (entry number, entry kind, decoded kind, current tune after)
            int[,] steps = { { 40, 14, 3, 40 }, { 41, 14, 3, 41 }, { 50, 2, 2, 41 }, { 41, 10, 10, 0 },
                             { 42, 14, 3, 42 }, { 0, 16, 16, 0 }, { 43, 14, 3, 43 }, { 43, 15, 15, 0 },
                             { 44, 14, 3, 44 }, { 40, 13, 13, 44 } };
            for (int s = 0; s < steps.GetLength(0); ++s)
            {
                session.DecodePlayedSound(steps[s, 1] << 16 | steps[s, 0], out number, out kind);
                Assert.Equal(steps[s, 0], number, "step " + s + ": the number");
                Assert.Equal(steps[s, 2], kind, "step " + s + ": the kind");
                Assert.Equal(steps[s, 3], session.currentTune, "step " + s + ": the current tune");
            }
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static void TheBezelStretchesItsMiddleToTheScreenWidth()
        {
            // A bezel 3 wide (x -1.5 .. 1.5), 2 high, coordinates 0.1 .. 0.9 by 0.2 .. 0.8; h = 2.
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-1.5f, -1, 0), new Vector3(1.5f, -1, 0), new Vector3(-1.5f, 1, 0), new Vector3(1.5f, 1, 0) };
            mesh.uv = new Vector2[] { new Vector2(0.1f, 0.2f), new Vector2(0.9f, 0.2f), new Vector2(0.1f, 0.8f), new Vector2(0.9f, 0.8f) };
            mesh.triangles = new int[] { 0, 2, 1, 1, 2, 3 };
            Kovix.StretchBezel(mesh, 2f);
            Vector3[] v = mesh.vertices;
            Vector2[] uv = mesh.uv;
            Assert.Equal(8, v.Length, "four columns of two vertices");
            float w = 3f;
            float[] columns = { -2f, -2f + 119f / 512f * w, 2f - (w - 787f / 1024f * w), 2f };
            float[] us = { 0.1f, 0.1f + 119f / 512f * 0.8f, 0.1f + 787f / 1024f * 0.8f, 0.9f };
            for (int c = 0; c < 4; ++c)
            {
                for (int r = 0; r < 2; ++r)
                {
                    Vector3 p = v[2 * c + r];
                    Vector2 t = uv[2 * c + r];
                    string what = "column " + c + (r == 0 ? " top" : " bottom");
                    Assert.True(Mathf.Abs(p.x - columns[c]) < 1e-5f, what + " x " + p.x + " against " + columns[c]);
                    Assert.Equal(r == 0 ? 1f : -1f, p.y, what + " y");
                    Assert.Equal(0f, p.z, what + " z");
                    Assert.True(Mathf.Abs(t.x - us[c]) < 1e-5f, what + " u " + t.x);
                    Assert.True(Mathf.Abs(t.y - (r == 0 ? 0.8f : 0.2f)) < 1e-6f, what + " v " + t.y);
                }
            }
            int[] triangles = mesh.triangles;
            Assert.Equal(18, triangles.Length, "three quads");
            // The outer parts keep their width: 119/512 of w on the left, w - 787/1024 w on the right.
            Assert.True(Mathf.Abs((columns[1] - columns[0]) - 119f / 512f * w) < 1e-5f, "left part keeps its width");
        }

        // The cabinet decides the wheel, the pedal and the bits 0x8 and 0x2 while it holds them and
        // lets them go at its release; a cabinet whose buttons are untouched leaves the drawn controls'
        // values to the machine frame.
        [CorvaTest]
        public static void AnUntouchedCabinetLeavesTheDrawnWheelPedalAndButtons()
        {
            GameObject holder = new GameObject("KovixCabinetPoll");
            Kovix session = holder.AddComponent<Kovix>();
            session.servicesEnabled = false;
            ControllerSnapshots cabinets = new ControllerSnapshots();
            try
            {
                iCadeController idle = cabinets.Of(new iCadeState());
                session.cabinetController = idle;
                session.wheel = 2;
                session.pedal = 0.3f;
                session.controlBits = 0x8 | 0x2;
                session.ReadCabinetControls();
                Assert.Equal(2, session.wheel, "the drawn wheel's value stays");
                Assert.Equal(0.3f, session.pedal, "the drawn pedal stays");
                Assert.Equal(0x8 | 0x2, session.controlBits, "the drawn buttons' bits stay");

                iCadeState held = new iCadeState();
                held.JoystickRight = true;
                held.ButtonB = true;
                held.ButtonD = true;
                held.ButtonF = true;
                iCadeController holding = cabinets.Of(held);
                session.cabinetController = holding;
                session.wheel = 0;
                session.pedal = 0f;
                session.controlBits = 0;
                session.ReadCabinetControls();
                Assert.Equal(4, session.wheel, "Right held");
                Assert.Equal(0.3f, session.pedal, "B held");
                Assert.Equal(0x8 | 0x2, session.controlBits, "D and F held");

                session.cabinetController = idle;
                session.ReadCabinetControls();
                Assert.Equal(0, session.wheel, "Right let go");
                Assert.Equal(0f, session.pedal, "B let go");
                Assert.Equal(0, session.controlBits, "D and F let go");
            }
            finally
            {
                session.cabinetController = null;
                cabinets.Dispose();
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        static GameObject Child(GameObject parent, string name)
        {
            GameObject o = new GameObject(name);
            o.transform.parent = parent.transform;
            return o;
        }

        // A cabinet with the four buttons, the steering control (a stick visual, the companion that
        // makes the pedal follow its pressed state, when asked) and a bezel 3 wide.
        static GameObject Cabinet(bool withThrottleButton, bool stickVisual)
        {
            GameObject cabinet = new GameObject("KovixCabinet");
            foreach (string name in new[] { Kovix.Bit2ButtonName, Kovix.Bit8ButtonName, Kovix.Bit4ButtonName })
                Child(cabinet, name).AddComponent<UIPushButton>();
            if (withThrottleButton)
                Child(cabinet, Kovix.ThrottleButtonName).AddComponent<UIPushButton>();
            GameObject steering = Child(cabinet, Kovix.SteeringName);
            if (stickVisual)
                steering.AddComponent<StickVisual>();
            else
                steering.AddComponent<InputControlBase>();
            GameObject bezel = Child(cabinet, Kovix.BezelName);
            MeshFilter filter = bezel.AddComponent("MeshFilter") as MeshFilter;
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { new Vector3(-1.5f, -1, 0), new Vector3(1.5f, -1, 0), new Vector3(-1.5f, 1, 0), new Vector3(1.5f, 1, 0) };
            mesh.uv = kQuadUv;
            mesh.triangles = new int[] { 0, 2, 1, 1, 2, 3 };
            filter.sharedMesh = mesh;
            return cabinet;
        }

        static POINTER_INFO Pointer(PointerEvent e)
        {
            POINTER_INFO p = new POINTER_INFO();
            p.pointerEvent = e;
            return p;
        }

        [CorvaTest]
        public static void TheCabinetButtonsSteeringAndPedalDriveTheControls()
        {
            GameObject holder = new GameObject("KovixControls");
            Kovix session = holder.AddComponent<Kovix>();
            session.servicesEnabled = false;
            session.InstallCabinet(Cabinet(true, false));
            Assert.True(session.bit2Button != null && session.bit8Button != null && session.bit4Button != null &&
                        session.throttleButton != null, "the four buttons are bound by name");
            Assert.True(session.steeringControl != null, "the steering control is found");
            Assert.False(session.throttleIsButton, "no companion on the steering object");

            // (event, bit left set): a press sets, up, click and up-elsewhere clear, the rest leave it.
            object[,] events = { { PointerEvent.Down, true }, { PointerEvent.Hover, true }, { PointerEvent.DownMove, true },
                                 { PointerEvent.Up, false }, { PointerEvent.Down, true }, { PointerEvent.Click, false },
                                 { PointerEvent.Down, true }, { PointerEvent.UpElsewhere, false }, { PointerEvent.HoverLeave, false } };
            int[] bits = { 0x2, 0x8, 0x4 };
            for (int b = 0; b < bits.Length; ++b)
            {
                session.controlBits = 0;
                for (int e = 0; e < events.GetLength(0); ++e)
                {
                    POINTER_INFO p = Pointer((PointerEvent)events[e, 0]);
                    if (b == 0) session.OnBit2Button(ref p);
                    else if (b == 1) session.OnBit8Button(ref p);
                    else session.OnBit4Button(ref p);
                    Assert.Equal((bool)events[e, 1] ? bits[b] : 0, session.controlBits,
                                 "bit 0x" + bits[b].ToString("X") + " after " + events[e, 0]);
                }
            }
            POINTER_INFO down = Pointer(PointerEvent.Down), hover = Pointer(PointerEvent.Hover), up = Pointer(PointerEvent.UpElsewhere);
            session.OnThrottleButton(ref down);
            Assert.Equal(0.3f, session.pedal, "the throttle button presses the pedal");
            session.OnThrottleButton(ref hover);
            Assert.Equal(0.3f, session.pedal, "a hover leaves it");
            session.OnThrottleButton(ref up);
            Assert.Equal(0f, session.pedal, "a release lets it go");

            // With the throttle button the touch steering leaves the pedal alone.
            session.steeringControl.value = new Vector2(0.5f, 0.8f);
            session.SetPedal(0.25f);
            session.ReadTouchControls();
            Assert.Equal(1, session.wheel, "linear steering 0.5 gives 1");
            Assert.Equal(0.25f, session.pedal, "the pedal is the throttle button's");
            session.progressiveSteering = true;
            session.ReadTouchControls();
            Assert.Equal(4, session.wheel, "progressive steering 0.5 gives 4");

            // Without it the stick's y above 0 is the pedal (0.3 y), with the companion its pressed state.
            session.InstallCabinet(Cabinet(false, false));
            session.progressiveSteering = false;
            session.steeringControl.value = new Vector2(0f, 0.5f);
            session.ReadTouchControls();
            Assert.Equal(0, session.wheel, "x 0 gives wheel 0");
            Assert.True(Mathf.Abs(session.pedal - 0.15f) < 1e-6f, "pedal 0.3 x 0.5: " + session.pedal);
            session.steeringControl.value = new Vector2(0f, -0.5f);
            session.ReadTouchControls();
            Assert.Equal(0f, session.pedal, "the stick pulled back gives no pedal");
            session.InstallCabinet(Cabinet(false, true));
            Assert.True(session.throttleIsButton, "the stick visual beside the steering control");
            session.steeringControl.value = new Vector2(0f, 1f);
            session.SetPedal(0.3f);
            session.ReadTouchControls();
            Assert.Equal(0f, session.pedal, "an unpressed control lets the pedal go whatever its y");
            CorvaEngine.Object.DestroyImmediate(session.cabinet);
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static void TheBezelStretchesOnlyOnAWideLandscapeScreen()
        {
            string system = Native.DeviceSystemName(), version = Native.DeviceSystemVersion();
            string name = Native.DeviceName(), model = Native.DeviceHardwareModel();
            int oldWidth = CorvaEngine.Screen.width, oldHeight = CorvaEngine.Screen.height;
            int oldOrientation = OrientationManager.currentOrientation;
            SessionFixture.EnsureScene();
            Camera.main.orthographicSize = 1.125f;
            // (model, width, height, orientation, stretched): 16:9 in both landscapes only.
            object[,] cases = { { "iPhone5,1", 1136, 640, 3, true }, { "iPhone5,1", 1136, 640, 4, true },
                                { "iPhone5,1", 640, 1136, 1, false }, { "iPad2,5", 1024, 768, 3, false },
                                { "iPhone3,1", 960, 640, 4, false } };
            GameObject holder = new GameObject("KovixBezel");
            Kovix session = holder.AddComponent<Kovix>();
            session.servicesEnabled = false;
            try
            {
                for (int c = 0; c < cases.GetLength(0); ++c)
                {
                    Native.SetDeviceNames(system, version, name, (string)cases[c, 0]);
                    Native.SetScreenSize((int)cases[c, 1], (int)cases[c, 2]);
                    OrientationManager.currentOrientation = (int)cases[c, 3];
                    session.InstallCabinet(Cabinet(true, false));
                    Mesh mesh = session.FindInCabinet(Kovix.BezelName).GetComponent<MeshFilter>().sharedMesh;
                    string what = cases[c, 0] + " " + cases[c, 1] + " x " + cases[c, 2] + " orientation " + cases[c, 3];
                    Vector3[] v = mesh.vertices;
                    if ((bool)cases[c, 4])
                    {
                        Assert.Equal(8, v.Length, what + ": stretched into four columns");
                        // h = 1.125 x 16 / 9 = 2: the edges at -2 and +2.
                        Assert.True(Mathf.Abs(v[0].x + 2f) < 1e-5f && Mathf.Abs(v[6].x - 2f) < 1e-5f, what + ": edges " + v[0].x + ", " + v[6].x);
                    }
                    else
                    {
                        Assert.Equal(4, v.Length, what + ": unchanged");
                        Assert.Equal(-1.5f, v[0].x, what + ": unchanged");
                    }
                }
            }
            finally
            {
                Native.SetDeviceNames(system, version, name, model);
                Native.SetScreenSize(oldWidth, oldHeight);
                OrientationManager.currentOrientation = oldOrientation;
                if (session.cabinet != null)
                    CorvaEngine.Object.DestroyImmediate(session.cabinet);
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        // The first machine frame's sounds are collected and dispatched inside RunFrame, before the
        // second frame; the base's step collects the second's.
        [CorvaTest]
        public static IEnumerator EachStepCollectsTheSoundsOfBothMachineFrames()
        {
            kGame.InstallRoms();
            RecordingKovix session = kGame.MakeSession(kQuadUv);
            session.servicesEnabled = true;
            yield return 4;
            for (int wait = 0; wait < 20 && session.loadingOverlay != null; ++wait)
                yield return null;
            Assert.True(session.machineReady, "the machine runs");
            Assert.True(session.soundBank != null, "with services the session has its sound bank");
            int before = session.collections;
            yield return null;
            Assert.Equal(before + 2, session.collections, "two collections a step");
            session.collections = 0;
            session.servicesEnabled = false;
            session.MachineStep();
            Assert.Equal(0, session.collections, "none without services");
            session.servicesEnabled = true;
            session.MachineStep();
            Assert.Equal(2, session.collections, "two in one machine step");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            kGame.RemoveRoms();
        }

        static int ProgramWord(int address)
        {
            byte[] two = new byte[2];
            Kovix_ReadMemBlock(two, address, 2);
            return two[0] | two[1] << 8;
        }

        // The test program's RAM: control bits it read, steering sum, pedal, frames with 0x2 and with
        // 0x8, its game state (see Programs/WriteKovixSessionRoms.cpp).
        const int kProgramInputs = 0x0C02, kProgramSteering = 0x0C06, kProgramPedal = 0x0C08, kProgramHeld2 = 0x0C0A,
                  kProgramHeld8 = 0x0C0C;

        // Each step passes the control word, wheel and pedal once and runs two machine frames: a held
        // bit counts twice a step, a one-shot bit lasts the step and is gone after it, the wheel's turn
        // is read once a step, the pedal 0.3 reads 254 - 0.3 x 254 truncated (177), at rest 254. The
        // machine applies wheel and pedal with the control word, which the session passes before them,
        // so they reach the board a step later. The game 0x8 starts scores 5000 and 100 a frame of 0x2,
        // and its end reports that once.
        [CorvaTest]
        public static IEnumerator TheProgramReadsTheSessionsBitsWheelAndPedalAndPlaysTheirGame()
        {
            kGame.InstallRoms();
            RecordingKovix session = kGame.MakeSession(kQuadUv);
            yield return 4;
            for (int wait = 0; wait < 20 && session.loadingOverlay != null; ++wait)
                yield return null;
            Assert.True(session.machineReady, "the machine runs");
            // All within one frame, so that the frame loop's own steps do not come between.
            session.controlBits = 0;
            session.MachineStep();
            Assert.Equal(0, ProgramWord(kProgramHeld8) + ProgramWord(kProgramHeld2), "nothing held yet");
            session.controlBits = 0x8;
            session.MachineStep();
            session.MachineStep();
            Assert.Equal(4, ProgramWord(kProgramHeld8), "0x8 held two steps: four machine frames");
            byte[] state = new byte[1];
            Kovix_ReadMemBlock(state, 0x0E04, 1);
            Assert.Equal(1, (int)state[0], "the game runs");
            session.controlBits = 0x2 | 0x1;
            session.MachineStep();
            Assert.Equal(0x3, ProgramWord(kProgramInputs), "the one-shot bit in the step's frames");
            Assert.Equal(0x2, session.controlBits, "and cleared after the step, the held bit kept");
            session.MachineStep();
            session.MachineStep();
            Assert.Equal(0x2, ProgramWord(kProgramInputs), "the one-shot bit gone");
            Assert.Equal(6, ProgramWord(kProgramHeld2), "0x2 held three steps");
            session.controlBits = 0;
            session.wheel = -4;
            for (int i = 0; i < 3; ++i)
                session.MachineStep();
            session.wheel = 4;
            session.MachineStep();
            session.wheel = 0;
            session.MachineStep();
            Assert.Equal(0xFFFF & (-4 * 3 + 4), ProgramWord(kProgramSteering), "the wheel's turns added up once a step");
            session.pedal = 0.3f;
            session.MachineStep();
            Assert.Equal(254, ProgramWord(kProgramPedal), "the pressed pedal is not on the board yet");
            session.MachineStep();
            Assert.Equal(177, ProgramWord(kProgramPedal), "the pedal pressed");
            session.pedal = 0f;
            session.MachineStep();
            session.MachineStep();
            Assert.Equal(254, ProgramWord(kProgramPedal), "the pedal at rest");
            Assert.Equal(0, session.reports.Count, "nothing reported during the game");
            // The game's 120 frames end 60 steps after its start (14 of them so far).
            for (int i = 0; i < 48; ++i)
                session.MachineStep();
            Assert.Equal(1, session.reports.Count, "the end reported");
            Assert.Equal(5000 + 6 * 100, session.reports[0], "5000 and six frames of 0x2");
            Assert.Equal(0, ScoreBytes(), "the score bytes cleared");
            for (int i = 0; i < 10; ++i)
                session.MachineStep();
            Assert.Equal(1, session.reports.Count, "once");
            CorvaEngine.Object.DestroyImmediate(session.gameObject);
            kGame.RemoveRoms();
        }
    }
}
