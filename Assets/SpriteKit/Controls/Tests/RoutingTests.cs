// Routing scenarios: each a sequence of frames with the calls every recording object must get.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitControlsTests
{
    public static class RoutingTests
    {
        static readonly Vector3 kLeft = new Vector3(-2f, 0f, 0f), kRight = new Vector3(2f, 0f, 0f);

        // Press A, drag to B and release: A gets UpElsewhere, B gets Up; the mouse then hovers B,
        // a finger hovers nothing.
        [CorvaTest]
        public static IEnumerator PressOnOneReleaseOverAnother()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                scene.Manager(PointerInputMode.MouseOnly);
                scene.Box("A", kLeft, 2f);
                scene.Box("B", kRight, 2f);
                ControlsScene.Mouse(scene.Pixel(kLeft), true);
                yield return null;
                ControlsScene.Expect("A Down", "pressed on A");
                ControlsScene.Mouse(scene.Pixel(kRight), true);
                yield return null;
                ControlsScene.Expect("A DownMove", "moving reaches the pressed object only");
                ControlsScene.Mouse(scene.Pixel(kRight), false);
                yield return null;
                ControlsScene.Expect("A UpElsewhere, B Up", "released over B");
                yield return null;
                ControlsScene.Expect("B Hover", "the mouse keeps B as its hovered target");
            }
            finally
            {
                scene.Discard();
            }
            scene = new ControlsScene();
            try
            {
                scene.Manager(PointerInputMode.TouchOnly);
                scene.Box("A", kLeft, 2f);
                scene.Box("B", kRight, 2f);
                ControlsScene.Finger(1, 0, scene.Pixel(kLeft));
                yield return null;
                ControlsScene.Finger(1, 1, scene.Pixel(kRight));
                yield return null;
                ControlsScene.Finger(1, 3, scene.Pixel(kRight));
                yield return null;
                ControlsScene.Expect("A Down, A DownMove, A UpElsewhere, B Up", "a finger's press and release");
                yield return null;
                ControlsScene.Expect("", "a lifted finger keeps no target");
            }
            finally
            {
                scene.Discard();
            }
        }

        // A tap (no movement beyond the limit) released over another object clicks the pressed one.
        [CorvaTest]
        public static IEnumerator TapReleasedOverAnotherClicksThePressedOne()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                scene.Manager(PointerInputMode.MouseOnly);
                scene.Box("A", new Vector3(-0.05f, 0f, 0f), 0.1f);
                scene.Box("B", new Vector3(0.05f, 0f, 0f), 0.1f);
                Vector3 a = scene.Pixel(new Vector3(-0.02f, 0f, 0f));
                Vector3 b = scene.Pixel(new Vector3(0.02f, 0f, 0f));
                Assert.True(b.x - a.x <= 8f, "the two points lie within the click limit (" + (b.x - a.x) + " pixels)");
                ControlsScene.Mouse(a, true);
                yield return null;
                ControlsScene.Mouse(b, false);
                yield return null;
                ControlsScene.Expect("A Down, A Click", "B gets nothing");
            }
            finally
            {
                scene.Discard();
            }
        }

        // The second camera's UI is hit only when the first camera's ray finds none; the records of
        // both cameras reach the pointer listener with their own camera.
        [CorvaTest]
        public static IEnumerator SecondCameraOnlyWhenTheFirstFindsNoUI()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                Camera second = scene.MakeCamera("Second Camera", new Vector3(100f, 0f, -10f));
                UIManager manager = scene.Manager(PointerInputMode.MouseOnly, scene.camera, second);
                scene.Box("Near", Vector3.zero, 2f);
                scene.Box("Far", new Vector3(100f, 0f, 0f), 2f);
                scene.Box("FarRight", new Vector3(103f, 0f, 0f), 2f);
                System.Collections.Generic.List<string> heard = new System.Collections.Generic.List<string>();
                PointerListener listener = delegate(POINTER_INFO p) { heard.Add(p.hitCamera.name + " " + p.pointerEvent); };
                manager.AddPointerListener(listener);
                // The middle of the screen: both cameras' rays hit their box; only the first is routed.
                ControlsScene.Mouse(scene.Pixel(Vector3.zero), true);
                yield return null;
                ControlsScene.Expect("Near Down", "the first camera's UI wins");
                Assert.Equal("UI Camera Down", string.Join(", ", heard.ToArray()), "the listener hears the first camera only");
                heard.Clear();
                ControlsScene.Mouse(scene.Pixel(Vector3.zero), false);
                yield return null;
                RecordingControl.Log.Clear();
                heard.Clear();
                // Three units right: the first camera's ray hits nothing, the second's hits FarRight.
                ControlsScene.Mouse(scene.Pixel(new Vector3(3f, 0f, 0f)), true);
                yield return null;
                ControlsScene.Expect("FarRight Down", "the second camera's UI");
                Assert.Equal("UI Camera Down, Second Camera Down", string.Join(", ", heard.ToArray()), "both cameras' records");
                manager.RemovePointerListener(listener);
            }
            finally
            {
                scene.Discard();
            }
        }

        // Blocked: a press delivers nothing and takes the earlier target away with UpElsewhere.
        // The poller forgets the first camera's target at a press, so the earlier target is the
        // one a second camera's record kept. UnblockRouting below 1 keeps the count at 0.
        [CorvaTest]
        public static IEnumerator BlockedRouting()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                Camera second = scene.MakeCamera("Second Camera", new Vector3(100f, 0f, -10f));
                UIManager manager = scene.Manager(PointerInputMode.MouseOnly, scene.camera, second);
                scene.Box("A", kLeft + new Vector3(100f, 0f, 0f), 2f);
                ControlsScene.Mouse(scene.Pixel(kLeft), false);
                yield return null;
                ControlsScene.Expect("A Hover", "hovered before the block");
                manager.BlockRouting();
                yield return null;
                ControlsScene.Expect("", "a blocked hover delivers nothing");
                ControlsScene.Mouse(scene.Pixel(kLeft), true);
                yield return null;
                ControlsScene.Expect("A UpElsewhere", "the blocked press takes the target away");
                manager.UnblockRouting();
                manager.UnblockRouting();
                manager.BlockRouting();
                ControlsScene.Mouse(scene.Pixel(kLeft), false);
                yield return null;
                ControlsScene.Expect("", "one block is in force again after the extra unblock");
                manager.UnblockRouting();
                yield return null;
                ControlsScene.Expect("A Hover", "unblocked");
            }
            finally
            {
                scene.Discard();
            }
        }

        // A listener that edits the camera list ends that frame's routing; the next frame routes
        // the new records. A UI object that throws is logged and the next frame routes normally.
        [CorvaTest]
        public static IEnumerator EditsAndThrowsDuringRouting()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                UIManager manager = scene.Manager(PointerInputMode.MouseOnly);
                RecordingControl a = scene.Box("A", kLeft, 2f);
                bool edit = true;
                PointerListener editor = delegate(POINTER_INFO p)
                {
                    if (edit)
                    {
                        edit = false;
                        manager.SetEntryCamera(0, scene.camera);
                    }
                };
                manager.AddPointerListener(editor);
                ControlsScene.Mouse(scene.Pixel(kLeft), true);
                yield return null;
                ControlsScene.Expect("A Down", "the edit comes after the record was routed");
                yield return null;
                ControlsScene.Expect("A Down", "the new record makes a fresh press");
                manager.RemovePointerListener(editor);
                a.throwOnPointer = true;
                ControlsScene.Mouse(scene.Pixel(kLeft), false);
                yield return null;
                a.throwOnPointer = false;
                RecordingControl.Log.Clear();
                yield return null;
                ControlsScene.Expect("A Hover", "routing goes on after an object threw");
            }
            finally
            {
                scene.Discard();
            }
        }

        // The non-UI listeners: at most one call per slot per frame, the record of the camera that
        // hit; a frame whose routing a throwing listener ended leaves nothing queued for the next.
        [CorvaTest]
        public static IEnumerator NonUIHitsAfterAThrowingListener()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                Camera second = scene.MakeCamera("Second Camera", new Vector3(100f, 0f, -10f));
                UIManager manager = scene.Manager(PointerInputMode.MouseOnly, scene.camera, second);
                scene.PlainBox("P", kLeft, 2f);
                scene.PlainBox("Q", kLeft + new Vector3(100f, 0f, 0f), 2f);
                System.Collections.Generic.List<string> plain = new System.Collections.Generic.List<string>();
                manager.SetNonUIHitListener(delegate(POINTER_INFO p) { plain.Add(p.hitCamera.name + " " + p.pointerEvent); });
                bool throwOnce = true;
                PointerListener thrower = delegate(POINTER_INFO p)
                {
                    if (throwOnce)
                    {
                        throwOnce = false;
                        throw new System.InvalidOperationException("a listener throws");
                    }
                };
                manager.AddPointerListener(thrower);
                ControlsScene.Mouse(scene.Pixel(kLeft), false);
                yield return null;
                Assert.Equal(0, plain.Count, "the thrown frame notified nothing");
                yield return null;
                Assert.Equal("UI Camera Idle", string.Join(", ", plain.ToArray()), "one call for the slot (resting: Idle), the first camera's record");
                plain.Clear();
                ControlsScene.Mouse(scene.Pixel(kLeft), true);
                yield return null;
                Assert.Equal("UI Camera Down", string.Join(", ", plain.ToArray()), "a press on plain colliders");
                manager.RemovePointerListener(thrower);
            }
            finally
            {
                scene.Discard();
            }
        }

        // Objects and listeners that call back during routing: a pressed object that takes itself
        // away hears nothing of its release; a listener that moves the focus does so at once, and a
        // later press on nothing ends it.
        [CorvaTest]
        public static IEnumerator CallsBackDuringRouting()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                UIManager manager = scene.Manager(PointerInputMode.MouseOnly);
                RecordingControl a = scene.Box("A", kLeft, 2f);
                GameObject holder = scene.stage.Made("F");
                holder.transform.position = new Vector3(0f, 4f, 0f);
                RecordingField field = holder.AddComponent(typeof(RecordingField)) as RecordingField;
                a.onPointer = delegate(POINTER_INFO p)
                {
                    if (p.pointerEvent == PointerEvent.Down)
                        manager.ClearTarget(a);
                };
                ControlsScene.Mouse(scene.Pixel(kLeft), true);
                yield return null;
                ControlsScene.Mouse(scene.Pixel(kLeft), false);
                yield return null;
                ControlsScene.Expect("A Down", "taken away at its press, A hears no click");
                a.onPointer = null;
                PointerListener focuser = delegate(POINTER_INFO p)
                {
                    if (p.pointerEvent == PointerEvent.Hover && manager.KeyboardFocus == null)
                        manager.MoveFocus(field);
                };
                manager.AddPointerListener(focuser);
                ControlsScene.Mouse(scene.Pixel(kLeft + new Vector3(0.1f, 0f, 0f)), false);
                yield return null;
                Assert.True(manager.KeyboardFocus == (IUIObject)field, "the listener moved the focus");
                ControlsScene.Expect("A Hover, F BeginTextEntry", "the hover, then the focus");
                manager.RemovePointerListener(focuser);
                ControlsScene.Mouse(scene.Pixel(new Vector3(0f, -4f, 0f)), true);
                yield return null;
                Assert.True(manager.KeyboardFocus == null, "a press on nothing ends the focus");
                // The poller forgot the hovered target at the press, so A hears nothing.
                ControlsScene.Expect("F FocusLost", "the focus lost");
            }
            finally
            {
                scene.Discard();
            }
        }

        // Targets taken away: ReleasePointerTarget sends UpElsewhere (nothing for a slot outside
        // the slots); ClearTarget and FindPointerFor.
        [CorvaTest]
        public static IEnumerator TakingTargetsAway()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                UIManager manager = scene.Manager(PointerInputMode.MouseOnly);
                RecordingControl a = scene.Box("A", kLeft, 2f);
                ControlsScene.Mouse(scene.Pixel(kLeft), true);
                yield return null;
                RecordingControl.Log.Clear();
                POINTER_INFO found;
                Assert.True(manager.FindPointerFor(a, out found), "A's pointer is found");
                Assert.Equal(0, found.slot, "the mouse slot");
                foreach (int slot in new[] { -1, 1, 99, int.MinValue })
                    manager.ReleasePointerTarget(slot);
                ControlsScene.Expect("", "slots outside the pointer slots release nothing");
                manager.ReleasePointerTarget(0);
                Assert.False(RecordingControl.Records[0].tapCandidate, "the release is no tap");
                ControlsScene.Expect("A UpElsewhere", "released");
                Assert.False(manager.FindPointerFor(a, out found), "no pointer holds A");
                Assert.True(found.target == null && found.slot == 0 && found.hitCamera == null, "an all-zero record");
                POINTER_INFO copied;
                Assert.True(manager.CopyPointerRecord(0, 0, out copied), "the mouse record");
                Assert.False(manager.CopyPointerRecord(0, 1, out copied), "no second camera");
                Assert.False(manager.CopyPointerRecord(1, 0, out copied), "no second slot");
                Assert.False(manager.CopyPointerRecord(-1, -1, out copied), "negative indexes");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
