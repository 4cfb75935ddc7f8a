// The manager's slots and settings: the editor-slot mode outside the editor, finger ids past the
// slots, the pointing button, early queries, camera edits, a second manager, and bad settings.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitControlsTests
{
    public static class SlotAndSettingTests
    {
        // Outside the editor TouchWithEditorSlot is TouchOnly: 5 slots, 11 on the eleven-finger
        // device; the editor path keeps 12 with the mouse in the last; the mouse modes have 1.
        [CorvaTest]
        public static IEnumerator SlotCounts()
        {
            string model = Native.DeviceHardwareModel();
            string[] names = { Native.DeviceSystemName(), Native.DeviceSystemVersion(), Native.DeviceName() };
            object[][] rows =
            {
                new object[] { PointerInputMode.TouchWithEditorSlot, false, "iPhone5,2", PointerInputMode.TouchOnly, 5 },
                new object[] { PointerInputMode.TouchWithEditorSlot, false, UIManager.kElevenTouchDeviceModel, PointerInputMode.TouchOnly, 11 },
                new object[] { PointerInputMode.TouchAndPointing, false, UIManager.kElevenTouchDeviceModel, PointerInputMode.TouchAndPointing, 11 },
                new object[] { PointerInputMode.TouchWithEditorSlot, true, UIManager.kElevenTouchDeviceModel, PointerInputMode.TouchWithEditorSlot, 12 },
                new object[] { PointerInputMode.MouseOnly, false, "iPhone5,2", PointerInputMode.MouseOnly, 1 },
                new object[] { PointerInputMode.PointingOnly, false, "iPhone5,2", PointerInputMode.PointingOnly, 1 },
            };
            try
            {
                foreach (object[] row in rows)
                {
                    Native.SetDeviceNames(names[0], names[1], names[2], (string)row[2]);
                    ControlsScene scene = new ControlsScene();
                    try
                    {
                        UIManager manager = (bool)row[1] ? scene.Manager<EditorUIManager>((PointerInputMode)row[0])
                                                         : scene.Manager((PointerInputMode)row[0]);
                        yield return null;
                        string what = row[0] + " on " + row[2] + ((bool)row[1] ? " in the editor" : "");
                        Assert.Equal((PointerInputMode)row[3], manager.inputMode, what + ": mode");
                        Assert.Equal((int)row[4], manager.PointerSlotCount, what + ": slots");
                    }
                    finally
                    {
                        scene.Discard();
                    }
                }
            }
            finally
            {
                Native.SetDeviceNames(names[0], names[1], names[2], model);
            }
        }

        // Five slots read at most five touches; a finger whose id is past the slots shares the last
        // slot with the others past it. Six fingers, then the first lifted: ids 1 to 5 remain,
        // and ids 4 and 5 both land in slot 4, the later one last.
        [CorvaTest]
        public static IEnumerator FingersPastTheSlotsShareTheLast()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                UIManager manager = scene.Manager(PointerInputMode.TouchOnly);
                scene.Box("A", Vector3.zero, 8f);
                yield return null;
                Assert.Equal(5, manager.PointerSlotCount, "five slots");
                for (int finger = 0; finger < 6; ++finger)
                    ControlsScene.Finger(finger + 1, 0, scene.Pixel(new Vector3(finger * 0.5f - 1.5f, 0f, 0f)));
                yield return null;
                Assert.Equal(6, Input.touchCount, "six fingers in the table");
                Assert.Equal(5, RecordingControl.Log.Count, "five of them are read: " + ControlsScene.Logged());
                ControlsScene.Finger(1, 3, scene.Pixel(new Vector3(-1.5f, 0f, 0f)));
                yield return null;
                yield return null;
                Assert.Equal(5, Input.touchCount, "five fingers left");
                POINTER_INFO record;
                Assert.False(manager.CopyPointerRecord(0, 0, out record), "slot 0 is not active");
                for (int slot = 1; slot < 5; ++slot)
                    Assert.True(manager.CopyPointerRecord(slot, 0, out record), "slot " + slot + " is active");
                manager.CopyPointerRecord(4, 0, out record);
                Assert.Near(scene.Pixel(new Vector3(1f, 0f, 0f)).x, record.position.x, 0.01, "the last slot holds the sixth finger");
            }
            finally
            {
                scene.Discard();
            }
        }

        // The pointing button written by code: 1 presses for one frame (Down, then Click) and reads
        // 0 afterwards; an unlimited ray's positions are not finite, so the press stays a tap.
        [CorvaTest]
        public static IEnumerator PointingButtonOneFramePress()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                UIManager manager = scene.Manager(PointerInputMode.PointingOnly);
                manager.pointingButton = "";
                scene.Box("A", new Vector3(0f, 0f, 0f), 2f);
                yield return null;
                RecordingControl.Log.Clear();
                manager.PointingButtonState = 1;
                yield return null;
                Assert.Equal(0, manager.PointingButtonState, "read back to 0");
                ControlsScene.Expect("A Down", "one frame pressed");
                yield return null;
                ControlsScene.Expect("A Click", "then released as a click");
                Assert.True(manager.IsPointerOverUI(-1), "the pointing record has a target");
                manager.PointingButtonState = 2;
                yield return null;
                scene.camera.transform.position = new Vector3(0.5f, 0f, -10f);
                yield return null;
                ControlsScene.Expect("A Down, A DownMove", "held by a state of 2");
                manager.PointingButtonState = 0;
                yield return null;
                ControlsScene.Expect("A Click", "an unlimited ray's press never stops being a tap");
            }
            finally
            {
                scene.Discard();
            }
        }

        // After a camera edit every record is new: a held button is a fresh Down. A second call of
        // Update in the same frame polls nothing; the queries clamp their slots.
        [CorvaTest]
        public static IEnumerator CameraEditAndOncePerFrame()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                UIManager manager = scene.Manager(PointerInputMode.MouseOnly);
                scene.Box("A", Vector3.zero, 2f);
                ControlsScene.Mouse(scene.Pixel(Vector3.zero), true);
                yield return null;
                ControlsScene.Expect("A Down", "pressed");
                manager.InsertCameraEntry(scene.camera, -1, float.PositiveInfinity, 99);
                manager.DeleteCameraEntry(-5);
                Assert.Equal(1, manager.cameraEntries.Length, "inserted at the end, deleted at the front");
                yield return null;
                ControlsScene.Expect("A Down", "a fresh Down after the edit");
                manager.Update();
                ControlsScene.Expect("", "the frame was polled");
                Assert.True(manager.IsAnyPointerOverUI(), "over UI");
                Assert.True(manager.IsPointerOverUI(int.MaxValue), "slots are clamped");
                Assert.True(manager.IsPointerOverUI(int.MinValue), "slots are clamped below");
                yield return null;
                ControlsScene.Expect("A Idle", "held without moving: the pressed object hears Idle");
                manager.DeleteCameraEntry(0);
                manager.DeleteCameraEntry(0);
                manager.SetEntryCamera(3, scene.camera);
                Assert.Equal(0, manager.cameraEntries.Length, "the edits of an empty list do nothing");
                yield return null;
                ControlsScene.Expect("", "no camera, no event");
            }
            finally
            {
                scene.Discard();
            }
        }

        // Bad settings: an input mode outside 0-5 logs one error and polls nothing; a destroyed or
        // missing camera, NaN and negative limits and lengths throw nothing out of Update, and the
        // live cameras' records go on working. A second manager delivers nothing.
        [CorvaTest]
        public static IEnumerator BadSettings()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                CapturedLog.Clear();
                scene.Manager((PointerInputMode)9);
                scene.Box("A", Vector3.zero, 2f);
                ControlsScene.Mouse(scene.Pixel(Vector3.zero), true);
                yield return null;
                yield return null;
                Assert.Equal(1, CapturedLog.CountContaining("input mode 9"), "one error");
                ControlsScene.Expect("", "nothing polled");
            }
            finally
            {
                scene.Discard();
            }
            scene = new ControlsScene();
            try
            {
                Camera doomed = scene.MakeCamera("Doomed", new Vector3(50f, 0f, -10f));
                UIManager manager = scene.Manager(PointerInputMode.MouseOnly, scene.camera, doomed, null);
                manager.cameraEntries[2].entryCamera = null;
                manager.cameraEntries[2].rayLength = float.NaN;
                manager.tapMoveLimit = float.NaN;
                manager.InsertCameraEntry(scene.camera, 0, -1f, 1);
                scene.Box("A", Vector3.zero, 2f);
                GameObject second = scene.stage.Made("Second Manager");
                UIManager other = second.AddComponent(typeof(UIManager)) as UIManager;
                other.inputMode = PointerInputMode.MouseOnly;
                CapturedLog.Clear();
                other.Initialize();
                Assert.Equal(1, CapturedLog.CountContaining("A second UIManager"), "the second manager is refused");
                CorvaEngine.Object.DestroyImmediate(doomed.gameObject);
                ControlsScene.Mouse(scene.Pixel(Vector3.zero), true);
                yield return null;
                ControlsScene.Expect("", "deleting the dead entries rebuilt the records");
                Assert.Equal(2, manager.cameraEntries.Length, "the entries without a camera are gone");
                yield return null;
                ControlsScene.Expect("A Down", "the live camera's record works, once");
                ControlsScene.Mouse(scene.Pixel(Vector3.zero), false);
                yield return null;
                ControlsScene.Expect("A Click", "no comparison with a NaN limit cancels a click");
                Assert.True(UIManager.Instance == manager, "the first manager stays the scene's");
            }
            finally
            {
                scene.Discard();
            }
            // The touch reader too: a destroyed camera's entry is deleted, an inactive one skipped.
            scene = new ControlsScene();
            try
            {
                Camera doomed = scene.MakeCamera("Doomed", new Vector3(50f, 0f, -10f));
                Camera resting = scene.MakeCamera("Resting", new Vector3(70f, 0f, -10f));
                UIManager manager = scene.Manager(PointerInputMode.TouchOnly, scene.camera, doomed, resting);
                scene.Box("A", Vector3.zero, 2f);
                scene.Box("R", new Vector3(70f, 0f, 0f), 20f);
                yield return null;
                resting.gameObject.SetActive(false);
                CorvaEngine.Object.DestroyImmediate(doomed.gameObject);
                ControlsScene.Finger(3, 0, scene.Pixel(new Vector3(3f, 0f, 0f)));
                yield return null;
                Assert.Equal(2, manager.cameraEntries.Length, "the destroyed camera's entry is gone");
                ControlsScene.Finger(3, 3, scene.Pixel(new Vector3(3f, 0f, 0f)));
                yield return null;
                ControlsScene.Expect("", "the inactive camera's UI is not hit");
                ControlsScene.Finger(4, 0, scene.Pixel(Vector3.zero));
                yield return null;
                ControlsScene.Expect("A Down", "the live camera's records work");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
