// The per-frame mouse dispatch over a camera's real GUI layer: sequences of frames (pointer
// position, button 0 held or not, the GUI taking the mouse) with the messages the elements'
// scripts receive, in order. The engine calls the dispatch by name; the test calls it the same way.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.MouseEventTests
{
    // Records every dispatch message its object receives as "object:message".
    public class MessageRecorder : MonoBehaviour
    {
        public static readonly List<string> received = new List<string>();

        void Note(string message) { received.Add(gameObject.name + ":" + message); }
        void PointerPressed() { Note("down"); }
        void PointerClicked() { Note("button"); }
        void PointerReleased() { Note("up"); }
        void PointerDragged() { Note("drag"); }
        void PointerEntered() { Note("enter"); }
        void PointerOver() { Note("over"); }
        void PointerLeft() { Note("exit"); }
    }

    // A script whose press handler fails.
    public class FailingPress : MonoBehaviour
    {
        void PointerPressed() { throw new InvalidOperationException("press handler failed"); }
    }

    public static class MouseDispatchTests
    {
        const int kMouseButton0 = 323;

        static readonly MethodInfo s_Dispatch =
            typeof(SendMouseEvents).GetMethod("DoSendMouseEvents", BindingFlags.Static | BindingFlags.NonPublic);
        static readonly FieldInfo s_Cameras =
            typeof(SendMouseEvents).GetField("m_Cameras", BindingFlags.Static | BindingFlags.NonPublic);

        static Vector3 V(float x, float y, float z) { return new Vector3(x, y, z); }

        // A fixed-size texture element (scale 0) at the inset, with a recording script.
        static GameObject MakeElement(string name, Rect inset)
        {
            GameObject gameObject = new GameObject(name);
            gameObject.transform.localScale = V(0, 0, 1);
            GUITexture element = (GUITexture)gameObject.AddComponent("GUITexture");
            element.pixelInset = inset;
            gameObject.AddComponent(typeof(MessageRecorder));
            return gameObject;
        }

        // One frame: the pointer at (x, y), button 0 pressed or released as the shell reports it,
        // the dispatch, then the close of the frame's input. Gives the messages of the frame.
        static string Frame(float x, float y, bool held, bool mouseUsed)
        {
            Native.SetMousePosition(x, y);
            Native.SetKeyState(kMouseButton0, held);
            MessageRecorder.received.Clear();
            s_Dispatch.Invoke(null, new object[] { mouseUsed ? 1 : 0, 1 });
            Native.EndInputFrame();
            return string.Join(" ", MessageRecorder.received.ToArray());
        }

        struct Step
        {
            public float x, y;
            public bool held, mouseUsed;
            public string expected;
            public Step(float x, float y, bool held, string expected, bool mouseUsed = false)
            {
                this.x = x; this.y = y; this.held = held; this.expected = expected; this.mouseUsed = mouseUsed;
            }
        }

        // A at 0..50 by 0..50, B at 100..150 by 0..50; (75, 10) is over neither.
        static readonly Step[][] s_Sequences = {
            // Press and release over one object in two frames.
            new[] { new Step(10, 10, true, "A:down A:enter A:over"), new Step(10, 10, false, "A:button A:up A:over"),
                    new Step(75, 10, false, "A:exit") },
            // Press on A, drag onto B, release there: A drags and gets up without the button message.
            new[] { new Step(10, 10, true, "A:down A:enter A:over"), new Step(20, 20, true, "A:drag A:over"),
                    new Step(110, 10, true, "A:drag A:exit B:enter B:over"), new Step(110, 10, true, "A:drag B:over"),
                    new Step(110, 10, false, "A:up B:over"), new Step(75, 10, false, "B:exit") },
            // A press that began over nothing is not followed: no drag, no up.
            new[] { new Step(75, 10, true, ""), new Step(10, 10, true, "A:enter A:over"), new Step(10, 10, false, "A:over"),
                    new Step(75, 10, false, "A:exit") },
            // The GUI takes the mouse: the last target leaves, the press ends with up only.
            new[] { new Step(10, 10, true, "A:down A:enter A:over"), new Step(10, 10, true, "A:drag A:exit", true),
                    new Step(10, 10, false, "A:up", true), new Step(10, 10, false, "A:enter A:over"),
                    new Step(75, 10, false, "A:exit") },
            // The half-open rectangle: the right edge of A is outside it.
            new[] { new Step(0, 0, false, "A:enter A:over"), new Step(50, 10, false, "A:exit"), new Step(49.5f, 49.5f, false, "A:enter A:over"),
                    new Step(75, 10, false, "A:exit") },
        };

        [CorvaTest]
        public static IEnumerator FrameSequencesGiveTheirMessagesInOrder()
        {
            GameObject holder = new GameObject("dispatch camera");
            Camera camera = (Camera)holder.AddComponent("Camera");
            holder.AddComponent("GUILayer");
            GameObject a = MakeElement("A", new Rect(0, 0, 50, 50));
            GameObject b = MakeElement("B", new Rect(100, 0, 50, 50));
            // The layer answers once a frame has drawn it.
            yield return 1;
            Assert.True(camera.pixelRect.Contains(V(150, 50, 0)), "the camera's rectangle holds both elements");
            try
            {
                for (int s = 0; s < s_Sequences.Length; ++s)
                {
                    Step[] steps = s_Sequences[s];
                    for (int i = 0; i < steps.Length; ++i)
                        Assert.Equal(steps[i].expected, Frame(steps[i].x, steps[i].y, steps[i].held, steps[i].mouseUsed),
                                     "sequence " + s + ", frame " + i);
                }
            }
            finally
            {
                Native.SetKeyState(kMouseButton0, false);
                Native.EndInputFrame();
                CorvaEngine.Object.DestroyImmediate(a);
                CorvaEngine.Object.DestroyImmediate(b);
                CorvaEngine.Object.DestroyImmediate(holder);
            }
            Native.TakeScriptedDoubleCalls();
        }

        // A target destroyed between frames gets nothing, neither up nor exit, and the press it
        // held is not carried to the next object.
        [CorvaTest]
        public static IEnumerator ADestroyedTargetGetsNothing()
        {
            GameObject holder = new GameObject("dispatch camera");
            holder.AddComponent("Camera");
            holder.AddComponent("GUILayer");
            GameObject a = MakeElement("A", new Rect(0, 0, 50, 50));
            GameObject b = MakeElement("B", new Rect(100, 0, 50, 50));
            yield return 1;
            try
            {
                Assert.Equal("A:down A:enter A:over", Frame(10, 10, true, false), "pressed over A");
                CorvaEngine.Object.DestroyImmediate(a);
                Assert.Equal("", Frame(10, 10, true, false), "held over the destroyed A");
                Assert.Equal("", Frame(10, 10, false, false), "released over the destroyed A");
                Assert.Equal("B:enter B:over", Frame(110, 10, false, false), "B as usual");
                Assert.Equal("B:exit", Frame(75, 10, false, false), "B left");
            }
            finally
            {
                Native.SetKeyState(kMouseButton0, false);
                Native.EndInputFrame();
                if (a != null)
                    CorvaEngine.Object.DestroyImmediate(a);
                CorvaEngine.Object.DestroyImmediate(b);
                CorvaEngine.Object.DestroyImmediate(holder);
            }
            Native.TakeScriptedDoubleCalls();
        }

        // A 2D box (side 1) with a recording script, its centre at the camera ray's point t along it.
        static GameObject MakeBox2D(string name, Ray ray, float t)
        {
            GameObject box = new GameObject(name);
            box.transform.position = ray.origin + ray.direction * t;
            box.AddComponent("BoxCollider2D");
            box.AddComponent(typeof(MessageRecorder));
            return box;
        }

        // The ray from the camera through the pointer, cast into the 2D colliders for the clip
        // range divided by the world z of its direction, on the layers both masks allow but layer
        // 2, into a one-record buffer: the nearest collider along the ray is the target. The depth
        // range of the 2D query is the ray's z over that length, o.z + 40 here, so a box at 0.99
        // of the length is found and one at 1.01 is not (its square still covers the cast's end).
        [CorvaTest]
        public static void TheRayQueriesTakeTheClipRangeOverTheDirectionsZ()
        {
            GameObject holder = new GameObject("ray camera");
            Camera camera = (Camera)holder.AddComponent("Camera");
            camera.nearClipPlane = 0.5f;
            camera.farClipPlane = 40.5f;
            holder.transform.Rotate(20, 30, 0);
            Vector3 mouse = V(30, 20, 0);
            Ray ray = camera.ScreenPointToRay(mouse);
            float length = Math.Abs(40.0f / ray.direction.z);
            var made = new List<GameObject>();
            try
            {
                Assert.True(ray.direction.z > 0.5f, "the ray runs toward +z: " + ray.direction.z);
                made.Add(MakeBox2D("beyond", ray, length * 1.01f));
                Assert.Equal("", Frame(mouse.x, mouse.y, false, false), "a box past the clip range");
                made.Add(MakeBox2D("far", ray, length * 0.99f));
                Assert.Equal("far:enter far:over", Frame(mouse.x, mouse.y, false, false), "a box inside the clip range");
                made.Add(MakeBox2D("near", ray, length * 0.5f));
                Assert.Equal("far:exit near:enter near:over", Frame(mouse.x, mouse.y, false, false), "the nearest box");
                // Layer 2 is never cast against.
                made[2].layer = 2;
                Assert.Equal("near:exit far:enter far:over", Frame(mouse.x, mouse.y, false, false), "the near box on layer 2");
                // A box under a 2D body: the body's object is the target, reached through the collider.
                GameObject body = new GameObject("body");
                made.Add(body);
                body.AddComponent("Rigidbody2D");
                body.AddComponent(typeof(MessageRecorder));
                made[2].layer = 0;
                made[2].transform.parent = body.transform;
                Assert.Equal("far:exit body:enter body:over", Frame(mouse.x, mouse.y, false, false), "the box's body");

                // A viewport that leaves the pointer out: no query for that camera.
                Native.SetCameraViewport(camera, 0.5f, 0, 0.5f, 1);
                Assert.Equal("body:exit", Frame(mouse.x, mouse.y, false, false), "pointer outside the camera's rectangle");
                Native.SetCameraViewport(camera, 0, 0, 1, 1);
                Assert.Equal("body:enter body:over", Frame(mouse.x, mouse.y, false, false), "inside again");
                // A camera drawing into a texture is skipped, as the engine asks.
                Native.SetCameraTargetTexture(camera, 64, 64);
                Assert.Equal("body:exit", Frame(mouse.x, mouse.y, false, false), "render-texture camera");
            }
            finally
            {
                foreach (GameObject gameObject in made)
                    if (gameObject != null)
                        CorvaEngine.Object.DestroyImmediate(gameObject);
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }

        // Steady frames, the pointer held over an element, allocate nothing managed: the arrays are
        // kept and the messages are constant texts. The dispatch is called as the engine calls it,
        // without a reflective argument array.
        [CorvaTest]
        public static IEnumerator TenThousandSteadyFramesAllocateNothing()
        {
            GameObject holder = new GameObject("steady camera");
            holder.AddComponent("Camera");
            holder.AddComponent("GUILayer");
            GameObject element = new GameObject("steady element");
            element.transform.localScale = V(0, 0, 1);
            ((GUITexture)element.AddComponent("GUITexture")).pixelInset = new Rect(0, 0, 50, 50);
            yield return 1;
            var dispatch = (Action<int, int>)Delegate.CreateDelegate(typeof(Action<int, int>), s_Dispatch);
            try
            {
                Native.SetMousePosition(10, 10);
                Native.SetKeyState(kMouseButton0, true);
                for (int i = 0; i < 10; ++i)
                {
                    dispatch(0, 1);
                    Native.EndInputFrame();
                }
                long before = GC.GetAllocatedBytesForCurrentThread();
                for (int i = 0; i < 10000; ++i)
                {
                    dispatch(0, 1);
                    Native.EndInputFrame();
                }
                long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
                Assert.Equal(0L, allocated, "bytes allocated by 10,000 frames");
            }
            finally
            {
                Native.SetKeyState(kMouseButton0, false);
                Native.EndInputFrame();
                dispatch(0, 1);
                CorvaEngine.Object.DestroyImmediate(element);
                CorvaEngine.Object.DestroyImmediate(holder);
            }
            Native.TakeScriptedDoubleCalls();
        }

        // A script that throws is reported and the frame's other messages still arrive: the
        // object's other script and the other slots.
        [CorvaTest]
        public static IEnumerator AThrowingScriptIsLoggedAndTheDispatchGoesOn()
        {
            GameObject holder = new GameObject("dispatch camera");
            holder.AddComponent("Camera");
            holder.AddComponent("GUILayer");
            GameObject a = MakeElement("A", new Rect(0, 0, 50, 50));
            a.AddComponent(typeof(FailingPress));
            yield return 1;
            try
            {
                Native.ClearCapturedLog();
                Assert.Equal("A:down A:enter A:over", Frame(10, 10, true, false), "every message of the frame");
                int exceptions = 0;
                for (int i = 0; i < Native.CapturedLogCount(); ++i)
                    if (Native.CapturedLogMessage(i).Contains("press handler failed"))
                        ++exceptions;
                Assert.Equal(1, exceptions, "the failure logged once");
                Assert.Equal("A:button A:up A:over", Frame(10, 10, false, false), "the press was followed");
            }
            finally
            {
                Native.SetKeyState(kMouseButton0, false);
                Native.EndInputFrame();
                CorvaEngine.Object.DestroyImmediate(a);
                CorvaEngine.Object.DestroyImmediate(holder);
            }
            Native.TakeScriptedDoubleCalls();
        }

        // The camera array is kept while the count stays and replaced, once, when it changes.
        [CorvaTest]
        public static void TheCameraArrayChangesOnlyWithTheCameraCount()
        {
            GameObject first = new GameObject("first camera");
            first.AddComponent("Camera");
            Frame(75, 10, false, false);
            Camera[] kept = (Camera[])s_Cameras.GetValue(null);
            Assert.Equal(Camera.allCamerasCount, kept.Length, "sized to the count");
            for (int i = 0; i < 100; ++i)
                Frame(75, 10, false, false);
            Assert.True(ReferenceEquals(kept, s_Cameras.GetValue(null)), "steady frames keep the array");
            GameObject second = new GameObject("second camera");
            second.AddComponent("Camera");
            Frame(75, 10, false, false);
            Camera[] grown = (Camera[])s_Cameras.GetValue(null);
            Assert.False(ReferenceEquals(kept, grown), "a new array for the new count");
            Assert.Equal(kept.Length + 1, grown.Length, "one camera more");
            Frame(75, 10, false, false);
            Assert.True(ReferenceEquals(grown, s_Cameras.GetValue(null)), "and kept again");
            CorvaEngine.Object.DestroyImmediate(first);
            CorvaEngine.Object.DestroyImmediate(second);
            Native.TakeScriptedDoubleCalls();
        }
    }
}
