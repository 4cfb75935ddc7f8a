// Drag and drop against real colliders and a real camera: the drag begins only once the press is
// no tap, the drop candidate lies behind the dragged object, and accepted and refused drops give
// the tracker's events in order, a refused one ending with the owner back where it started.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace SpriteKitControlsTests
{
    public static class DragDropTests
    {
        static readonly Vector3 kStart = new Vector3(-2f, 0f, 0f), kTarget = new Vector3(2f, 0f, 1f);

        // The world point of a pixel on the plane z = 0 (the drag plane of an object at z = 0 facing
        // a camera looking along +z).
        static Vector3 OnDragPlane(Camera camera, Vector3 pixel)
        {
            Ray ray = camera.ScreenPointToRay(pixel);
            float distance = -ray.origin.z / ray.direction.z;
            return ray.origin + ray.direction * distance;
        }

        static IEnumerator DragOnto(ControlsScene scene, RecordingControl a, Vector3 press, Vector3 over)
        {
            ControlsScene.Mouse(press, true);
            yield return null;
            ControlsScene.Expect("A Down", "pressed");
            // Within the click limit: no drag yet.
            ControlsScene.Mouse(press + new Vector3(5f, 0f, 0f), true);
            yield return null;
            ControlsScene.Expect("A DownMove", "a press that is still a tap does not drag");
            Assert.False(a.DragActive, "not dragging");
            ControlsScene.Mouse(press + new Vector3(20f, 0f, 0f), true);
            yield return null;
            ControlsScene.Expect("A DownMove, A drag DragBegin of A", "the drag begins once the tap is lost");
            Assert.True(a.DragActive, "dragging");
            SpriteHarness.Near(kStart, a.transform.position, 1e-3, "grabbed where it lay");
            yield return null;
            ControlsScene.Expect("A drag Dragging of A", "resting under the pointer, no hover target");
            ControlsScene.Mouse(over, true);
            yield return null;
            ControlsScene.Expect("B drag OverTarget of A, A drag OverTarget of A, B drag Dragging of A, A drag Dragging of A",
                                 "moved over B, which lies behind the dragged object");
            // The grab offset keeps the object where the pointer took it, moved by the pointer.
            Vector3 moved = kStart + OnDragPlane(scene.camera, over) - OnDragPlane(scene.camera, press + new Vector3(20f, 0f, 0f));
            SpriteHarness.Near(moved, a.transform.position, 1e-3, "followed the pointer");
            ControlsScene.Mouse(over, false);
            yield return null;
        }

        [CorvaTest]
        public static IEnumerator AcceptedDrop()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                scene.Manager(PointerInputMode.MouseOnly);
                RecordingControl a = scene.Box("A", kStart, 1f);
                a.draggable = true;
                RecordingControl b = scene.Box("B", kTarget, 3f);
                b.acceptsDrops = true;
                IEnumerator drag = DragOnto(scene, a, scene.Pixel(kStart), scene.Pixel(kTarget));
                while (drag.MoveNext())
                    yield return drag.Current;
                ControlsScene.Expect("B drag Dropped of A, A drag Dropped of A", "an accepted drop ends the drag");
                Assert.False(a.DragActive, "no longer dragging");
                Assert.True(a.HoverTarget == null, "no hover target after the drop");
                Assert.False(a.DragTracker.DropDone, "no return");
            }
            finally
            {
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator RefusedDropReturnsTheOwner()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                scene.Manager(PointerInputMode.MouseOnly);
                RecordingControl a = scene.Box("A", kStart, 1f);
                a.draggable = true;
                a.dragReturnDuration = 0.2f;
                scene.Box("B", kTarget, 3f);
                IEnumerator drag = DragOnto(scene, a, scene.Pixel(kStart), scene.Pixel(kTarget));
                while (drag.MoveNext())
                    yield return drag.Current;
                ControlsScene.Expect("B drag Dropped of A, A drag Dropped of A, B drag DragCancelled of A, A drag DragCancelled of A, A UpElsewhere",
                                     "a refused drop is cancelled");
                Assert.True(a.DragTracker.DropDone, "returning");
                // A new drag during the return is ignored.
                a.RaiseDragDropEvent(new QuibDragDropParams(DragDropEvent.DragBegin, a, default(POINTER_INFO)));
                Assert.False(a.DragActive, "a DragBegin during the return is ignored");
                ControlsScene.Mouse(scene.Pixel(new Vector3(0f, 4f, 0f)), false);
                int frames = 0;
                while (a.DragTracker.DropDone && frames < 600)
                {
                    ++frames;
                    yield return null;
                }
                Assert.False(a.DragTracker.DropDone, "the return ended");
                Assert.True(RecordingControl.Log.Contains("A drag DragCancelDone of A"), "DragCancelDone: " + ControlsScene.Logged());
                SpriteHarness.Near(kStart, a.transform.localPosition, 1e-5, "back at its start");
            }
            finally
            {
                scene.Discard();
            }
        }

        // The tracker alone: hover targets, the lift, a ray that misses the drag plane, no updater.
        [CorvaTest]
        public static IEnumerator TrackerHoverLiftAndMissedPlane()
        {
            ControlsScene scene = new ControlsScene();
            try
            {
                RecordingControl a = scene.Box("A", kStart, 1f);
                RecordingControl b = scene.Box("B", kTarget, 1f);
                RecordingControl c = scene.Box("C", new Vector3(0f, 3f, 1f), 1f);
                yield return null;
                a.HoverTarget = b.gameObject;
                a.HoverTarget = b.gameObject;
                ControlsScene.Expect("B drag OverTarget of A, A drag OverTarget of A", "the same target twice raises OverTarget once");
                a.HoverTarget = c.gameObject;
                ControlsScene.Expect("B drag LeftTarget of A, A drag LeftTarget of A, C drag OverTarget of A, A drag OverTarget of A",
                                     "B to C: LeftTarget reaching B, then OverTarget");
                a.HoverTarget = a.gameObject;
                ControlsScene.Expect("", "never over itself");
                a.HoverTarget = null;
                ControlsScene.Expect("C drag LeftTarget of A, A drag LeftTarget of A", "none: only LeftTarget");

                // A lift of 1 moves the grabbed object one unit toward the camera.
                a.dragLift = 1f;
                POINTER_INFO p = default(POINTER_INFO);
                p.hitCamera = scene.camera;
                p.currentRay = scene.camera.ScreenPointToRay(scene.Pixel(kStart));
                a.RaiseDragDropEvent(new QuibDragDropParams(DragDropEvent.DragBegin, a, p));
                a.FollowPointer(p);
                SpriteHarness.Near(kStart - scene.camera.transform.forward, a.transform.position, 1e-4, "lifted toward the camera");
                // A ray parallel to the plane moves nothing.
                POINTER_INFO parallel = p;
                parallel.currentRay = new Ray(new Vector3(0f, 0f, 0f), Vector3.right);
                Vector3 before = a.transform.position;
                a.FollowPointer(parallel);
                SpriteHarness.Near(before, a.transform.position, 0.0, "a parallel ray moves nothing");
                a.DragTracker.SetPositionUpdater(null);
                a.FollowPointer(p);
                a.DragTracker.UseDefaultReturn = false;
                a.DragActive = false;
                Assert.True(a.DragTracker.DropDone, "stays returning without the built-in return");
                a.DragTracker.ClearDropDone();
                Assert.False(a.DragTracker.DropDone, "cleared");
                Assert.Throws<System.InvalidCastException>(() => a.DragTracker.AddDropListener(new DragDropHandler(delegate(QuibDragDropParams x) { })),
                                                            "a delegate of another type");
            }
            finally
            {
                scene.Discard();
            }
        }
    }
}
