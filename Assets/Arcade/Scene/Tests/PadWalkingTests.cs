// The walking control with pads of its own, inside the engine on the GL device: the pad prefab
// chosen by the screen's shape (the tablet's for 4:3, the phone's otherwise), the turn from the
// rotate pad at 50 times its change only between two deflected frames, the move of each frame on
// a real character controller, the pads switched, hidden and ended, and prefabs that give no pads.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace PadWalkingTests
{
    public sealed class RecordingPadWalker : PadPrefabFirstPersonControl
    {
        public readonly List<Vector3> moves = new List<Vector3>();

        protected override void MoveCharacter(Vector3 motion)
        {
            moves.Add(motion);
            base.MoveCharacter(motion);
        }
    }

    public static class PadWalkingTests
    {
        const float kStand = 1.08f;
        const int kCube = 3;
        static readonly List<Object> s_Made = new List<Object>();

        static void Fresh()
        {
            foreach (Object made in s_Made)
            {
                if (made != null)
                    Object.DestroyImmediate(made);
            }
            s_Made.Clear();
            foreach (GameObject found in Object.FindObjectsOfType(typeof(GameObject)))
            {
                if (found.name.EndsWith("(Clone)"))
                    Object.DestroyImmediate(found);
            }
            Native.ClearCapturedLog();
        }

        static GameObject Make(string name)
        {
            GameObject made = new GameObject(name);
            s_Made.Add(made);
            return made;
        }

        // A pad of the prefab: a screen picture with its joystick, whose value the test sets.
        static void Pad(GameObject prefab, string name)
        {
            GameObject pad = Make(name);
            pad.transform.parent = prefab.transform;
            pad.transform.localScale = new Vector3(0f, 0f, 1f);
            pad.AddComponent(typeof(GUITexture));
            Joystick joystick = (Joystick)pad.AddComponent(typeof(Joystick));
            joystick.enabled = false;
        }

        static GameObject Prefab(string name, bool movePad, bool rotatePad)
        {
            GameObject prefab = Make(name);
            if (movePad)
                Pad(prefab, ArcadeSceneNames.MovePadChild);
            if (rotatePad)
                Pad(prefab, ArcadeSceneNames.RotatePadChild);
            return prefab;
        }

        // A walker on a floor whose control is added now: it makes its pads at once.
        static RecordingPadWalker Walker(GameObject tablet, GameObject phone)
        {
            GameObject floor = GameObject.CreatePrimitive(kCube);
            s_Made.Add(floor);
            floor.transform.position = new Vector3(0f, -0.5f, 0f);
            floor.transform.localScale = new Vector3(100f, 1f, 100f);
            GameObject walker = Make("Walker");
            walker.transform.position = new Vector3(0f, kStand, 0f);
            walker.AddComponent(typeof(CharacterController));
            // The prefabs are given before the control wakes, as the scene's data would be.
            walker.SetActive(false);
            RecordingPadWalker control = (RecordingPadWalker)walker.AddComponent(typeof(RecordingPadWalker));
            control.tabletPadPrefab = tablet;
            control.phonePadPrefab = phone;
            walker.SetActive(true);
            return control;
        }

        static string s_Model;
        static int s_Width, s_Height;

        // The device the screen class is asked of: its model (whose generation the engine's table
        // gives) and its screen; Restore brings the host's own model back.
        static void UseDevice(string model, int width, int height)
        {
            if (s_Model == null)
            {
                s_Model = Native.DeviceHardwareModel();
                s_Width = Screen.width;
                s_Height = Screen.height;
            }
            Native.SetDeviceNames(Native.DeviceSystemName(), Native.DeviceSystemVersion(), Native.DeviceName(), model);
            Native.SetScreenSize(width, height);
        }

        static void Restore()
        {
            if (s_Model != null)
                UseDevice(s_Model, s_Width, s_Height);
        }

        static string RootName(Joystick pad)
        {
            return pad == null ? "(none)" : pad.transform.parent.name;
        }

        [CorvaTest]
        public static IEnumerator TheTabletPrefabServesFourToThreeScreensAndThePhonePrefabTheOthers()
        {
            // The device, its screen, its class, the prefab expected.
            object[][] table =
            {
                new object[] { "iPad2,1", 1024, 768, 1, "TabletPads(Clone)" },
                new object[] { "iPad3,1", 1536, 2048, 1, "TabletPads(Clone)" },
                new object[] { "iPhone3,1", 640, 960, 0, "PhonePads(Clone)" },
                new object[] { "iPhone7,2", 750, 1334, 2, "PhonePads(Clone)" },
            };
            foreach (object[] row in table)
            {
                Fresh();
                UseDevice((string)row[0], (int)row[1], (int)row[2]);
                string what = row[0] + " at " + row[1] + " x " + row[2];
                Assert.Equal((int)row[3], GameUtils.GetScreenAspectClass(), "the screen class of " + what);
                RecordingPadWalker control = Walker(Prefab("TabletPads", true, true), Prefab("PhonePads", true, true));
                Assert.Equal((string)row[4], RootName(control.movePad), "move pad, " + what);
                Assert.Equal((string)row[4], RootName(control.rotatePad), "rotate pad, " + what);
                Assert.Equal(0, CapturedLog.CountContaining(ArcadeSceneNames.PadPrefabMissing), "no error, " + what);
                yield return 1;
            }
            Restore();
            Fresh();
        }

        [CorvaTest]
        public static IEnumerator TheRotatePadTurnsByFiftyTimesItsChangeBetweenDeflectedFrames()
        {
            Fresh();
            UseDevice("iPhone3,1", 640, 960);
            RecordingPadWalker control = Walker(null, Prefab("PhonePads", true, true));
            GameObject pivot = Make("Pivot");
            control.cameraPivot = pivot.transform;
            yield return 3;
            Assert.True(control.character.isGrounded, "on the floor");
            // The pad's value; the expected turn and pitch inputs.
            float[][] table =
            {
                new[] { 0.2f, 0f, 0f, 0f },      // just touched: the last position is 0
                new[] { 0.3f, 0.1f, 5f, 5f },    // 50 x (0.1, 0.1)
                new[] { 0.3f, 0.1f, 0f, 0f },    // held still
                new[] { 0f, 0f, 0f, 0f },        // let go: not deflected
                new[] { -0.1f, 0f, 0f, 0f },     // touched again from 0
                new[] { -0.2f, 0.05f, -5f, 2.5f },
            };
            foreach (float[] row in table)
            {
                control.rotatePad.value = new Vector2(row[0], row[1]);
                float yaw = control.transform.eulerAngles.y;
                float pitch = pivot.transform.localEulerAngles.x;
                yield return 1;
                float dt = Time.deltaTime;
                Assert.Near(row[2] * 50f * dt, Mathf.DeltaAngle(yaw, control.transform.eulerAngles.y), 2e-3, "turn at " + row[0]);
                Assert.Near(-row[3] * 25f * dt, Mathf.DeltaAngle(pitch, pivot.transform.localEulerAngles.x), 2e-3, "pitch at " + row[1]);
            }
            Restore();
            Fresh();
        }

        [CorvaTest]
        public static IEnumerator EachFramesMoveFollowsTheMovePad()
        {
            Fresh();
            UseDevice("iPad2,1", 1024, 768);
            RecordingPadWalker control = Walker(Prefab("TabletPads", true, false), null);
            yield return 3;
            float d = (float)System.Math.Sqrt(0.5);
            float[][] table = { new[] { 1f, 1f, d, d }, new[] { 0f, -0.5f, 0f, -0.5f }, new[] { 0f, 1f, 0f, 4f }, new[] { -1f, 0f, -1f, 0f } };
            foreach (float[] row in table)
            {
                control.movePad.value = new Vector2(row[0], row[1]);
                control.moves.Clear();
                yield return 1;
                float dt = Time.deltaTime;
                Assert.Equal(1, control.moves.Count, "one move a frame");
                Assert.Near(row[2] * dt, control.moves[0].x, 1e-5, "x, pad " + row[0] + " " + row[1]);
                Assert.Near(row[3] * dt, control.moves[0].z, 1e-5, "z, pad " + row[0] + " " + row[1]);
                Assert.Near(-9.81f * dt, control.moves[0].y, 1e-5, "y: gravity's own step on the ground");
            }
            control.SetPaused(true);
            control.moves.Clear();
            yield return 2;
            Assert.Equal(0, control.moves.Count, "paused: no move");
            Restore();
            Fresh();
        }

        [CorvaTest]
        public static IEnumerator ThePadsAreSwitchedByHidingThemAndEndedWithTheirChildren()
        {
            Fresh();
            UseDevice("iPhone3,1", 640, 960);
            RecordingPadWalker control = Walker(null, Prefab("PhonePads", true, true));
            yield return 1;
            control.SetPadsEnabled(false);
            Assert.False(control.movePad.gameObject.activeSelf, "the move pad hidden");
            Assert.False(control.rotatePad.gameObject.activeSelf, "the rotate pad hidden");
            control.SetPadsEnabled(true);
            Assert.True(control.movePad.gameObject.activeSelf, "shown again");
            Assert.True(control.rotatePad.gameObject.activeSelf, "shown again");
            control.OnEndGame();
            Assert.False(control.movePad.gameObject.activeSelf, "ended: the move pad off");
            Assert.False(control.rotatePad.gameObject.activeSelf, "ended: the rotate pad off");
            Assert.False(control.enabled, "and the control");
            Restore();
            Fresh();
        }

        // The scene controller's lock, sent by name to the rig as the tour and the close-ups send it:
        // locked, no move and the pads hidden; unlocked, both back.
        [CorvaTest]
        public static IEnumerator TheSceneControllersLockStopsTheWalkAndHidesThePads()
        {
            Fresh();
            UseDevice("iPhone3,1", 640, 960);
            RecordingPadWalker control = Walker(null, Prefab("PhonePads", true, true));
            yield return 2;
            control.movePad.value = new Vector2(0f, 1f);
            control.gameObject.SendMessage(ArcadeSceneNames.SetControlsLocked, true);
            control.moves.Clear();
            yield return 2;
            Assert.Equal(0, control.moves.Count, "locked: no move");
            Assert.False(control.movePad.gameObject.activeSelf || control.rotatePad.gameObject.activeSelf, "locked: the pads hidden");
            control.gameObject.SendMessage(ArcadeSceneNames.SetControlsLocked, false);
            yield return 1;
            Assert.True(control.moves.Count > 0 && control.moves[control.moves.Count - 1].z > 0f, "unlocked: the walk goes on");
            Assert.True(control.movePad.gameObject.activeSelf && control.rotatePad.gameObject.activeSelf, "unlocked: the pads shown");
            Restore();
            Fresh();
        }

        [CorvaTest]
        public static IEnumerator APrefabThatGivesNoMovePadLeavesThePadsAbsentAndIsReportedOnce()
        {
            // No prefab for the screen, then one without the named children.
            GameObject[] phones = { null, null };
            for (int c = 0; c < phones.Length; ++c)
            {
                Fresh();
                UseDevice("iPhone3,1", 640, 960);
                GameObject phone = c == 0 ? null : Prefab("PhonePads", false, false);
                if (c == 1)
                    Make("Elsewhere").transform.parent = phone.transform;
                RecordingPadWalker control = Walker(Prefab("TabletPads", true, true), phone);
                Assert.True(control.movePad == null && control.rotatePad == null, "no pads, case " + c);
                yield return 5;
                Assert.Equal(1, CapturedLog.CountContaining(ArcadeSceneNames.PadPrefabMissing), "reported once, case " + c);
                Assert.Equal(0, control.moves.Count, "without a move pad nothing moves, case " + c);
                control.SetPadsEnabled(false);
                control.OnEndGame();
                Assert.False(control.enabled, "ends all the same, case " + c);
            }
            Restore();
            Fresh();
        }
    }
}
