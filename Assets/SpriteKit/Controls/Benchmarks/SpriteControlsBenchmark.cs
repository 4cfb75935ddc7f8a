// UIManager.Update per frame with 100 and 1,000 UI objects on box colliders in a grid, one
// hovering mouse and then five moving fingers, through one camera and through two (the first
// sees no UI, so every pointer is routed through both), against a plain loop in the same run that
// makes the same ray casts, component lookups and ReceivePointer calls. The input is set outside
// the timed part of each frame. Goal: within 1.5 times the plain loop, and no managed allocation
// over 10,000 frames without drags.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using CorvaEngine;
using CorvaTests;

namespace CorvaTests.Benchmarks
{
    public static partial class SpriteControlsBenchmark
    {
        const int kFrames = 1000;
        const int kAllocationFrames = 10000;
        const int kFingers = 5;

        sealed class Scene
        {
            public readonly List<CorvaEngine.Object> made = new List<CorvaEngine.Object>();
            public Camera grid, empty;
            public UIManager manager;
            public int columns;

            public Camera MakeCamera(string name, Vector3 position)
            {
                GameObject holder = new GameObject(name);
                made.Add(holder);
                holder.transform.position = position;
                Camera camera = (Camera)holder.AddComponent(typeof(Camera));
                camera.orthographic = true;
                camera.orthographicSize = 5f;
                camera.nearClipPlane = 0.5f;
                camera.farClipPlane = 100f;
                camera.ResetAspect();
                return camera;
            }

            // count objects in a square grid filling the grid camera's view.
            public void Grid(int count)
            {
                columns = (int)Math.Ceiling(Math.Sqrt(count));
                float cell = 8f / columns;
                for (int i = 0; i < count; ++i)
                {
                    GameObject holder = new GameObject("Cell " + i);
                    made.Add(holder);
                    holder.transform.position = new Vector3(-4f + cell * (i % columns + 0.5f), -4f + cell * (i / columns + 0.5f), 0f);
                    BoxCollider box = (BoxCollider)holder.AddComponent(typeof(BoxCollider));
                    box.size = new Vector3(cell * 0.9f, cell * 0.9f, 0.1f);
                    holder.AddComponent(typeof(CountingControl));
                }
            }

            public void Manager(PointerInputMode mode, bool twoCameras)
            {
                GameObject holder = new GameObject("UI Manager");
                made.Add(holder);
                manager = (UIManager)holder.AddComponent(typeof(UIManager));
                manager.inputMode = mode;
                manager.logNonUIHits = false;
                Camera[] cameras = twoCameras ? new[] { empty, grid } : new[] { grid };
                manager.cameraEntries = new UICameraEntry[cameras.Length];
                for (int i = 0; i < cameras.Length; ++i)
                {
                    manager.cameraEntries[i] = new UICameraEntry();
                    manager.cameraEntries[i].entryCamera = cameras[i];
                }
                UIManager.Instance.Start();
            }

            public void DropManager()
            {
                if (manager != null)
                    CorvaEngine.Object.DestroyImmediate(manager.gameObject);
                manager = null;
            }
        }

        // The pointer positions of frame f: the mouse, or the fingers, wandering over the grid.
        static Vector3 Position(Camera camera, int frame, int finger)
        {
            float t = frame * 0.013f + finger * 1.3f;
            Vector3 world = new Vector3(3.5f * Mathf.Sin(t), 3.5f * Mathf.Cos(t * 0.7f), 0f);
            return camera.WorldToScreenPoint(world);
        }

        static Vector3 Point(Vector3 pixel)
        {
            return new Vector3(pixel.x / Screen.width * 320f, (1f - pixel.y / Screen.height) * 480f, 0f);
        }

        static void SetInput(Scene scene, bool touches, int frame)
        {
            if (!touches)
            {
                Vector3 p = Position(scene.grid, frame, 0);
                Native.SetMousePosition(p.x, p.y);
                return;
            }
            for (int f = 0; f < kFingers; ++f)
            {
                Vector3 point = Point(Position(scene.grid, frame, f));
                Native.TouchEvent(f + 1, frame == 0 ? 0 : 1, point.x, point.y, 1);
            }
            Native.EndTouchFrame();
        }

        // What the manager's routing does per pointer, written out: one ray per camera until one
        // finds UI, the lookup, the event.
        static POINTER_INFO s_Record;
        static void PlainFrame(Scene scene, bool twoCameras, bool touches)
        {
            int pointers = touches ? Math.Min(kFingers, Input.touchCount) : 1;
            for (int k = 0; k < pointers; ++k)
            {
                Vector3 position = touches ? (Vector3)Input.GetTouch(k).position : Input.mousePosition;
                for (int c = 0; c < (twoCameras ? 2 : 1); ++c)
                {
                    Camera camera = twoCameras && c == 0 ? scene.empty : scene.grid;
                    Ray ray = camera.ScreenPointToRay(position);
                    RaycastHit hit;
                    if (!Physics.Raycast(ray, out hit, float.PositiveInfinity, -1))
                        continue;
                    IUIObject target = hit.collider.GetComponent(typeof(IUIObject)) as IUIObject;
                    if (target == null)
                        continue;
                    s_Record.position = position;
                    s_Record.currentRay = ray;
                    s_Record.lastHit = hit;
                    s_Record.target = target;
                    target.ReceivePointer(s_Record);
                    break;
                }
            }
        }

        static double TimeFrames(Scene scene, bool twoCameras, bool touches, bool manager, int first, out long allocated, int frames)
        {
            Stopwatch watch = new Stopwatch();
            long bytes = 0;
            for (int f = 0; f < frames; ++f)
            {
                SetInput(scene, touches, first + f);
                long before = GC.GetAllocatedBytesForCurrentThread();
                watch.Start();
                if (manager)
                {
                    scene.manager.PollAgainThisFrame();
                    scene.manager.Update();
                }
                else
                    PlainFrame(scene, twoCameras, touches);
                watch.Stop();
                bytes += GC.GetAllocatedBytesForCurrentThread() - before;
            }
            allocated = bytes;
            return watch.Elapsed.TotalSeconds;
        }

        [CorvaTest]
        public static IEnumerator UpdateAgainstAPlainRoutingLoop()
        {
            foreach (int count in new[] { 100, 1000 })
            {
                Scene scene = new Scene();
                try
                {
                    scene.grid = scene.MakeCamera("Grid Camera", new Vector3(0f, 0f, -10f));
                    scene.empty = scene.MakeCamera("Empty Camera", new Vector3(1000f, 0f, -10f));
                    scene.Grid(count);
                    yield return null;
                    foreach (bool touches in new[] { false, true })
                        foreach (bool twoCameras in new[] { false, true })
                        {
                            Native.ClearTouches();
                            scene.Manager(touches ? PointerInputMode.TouchOnly : PointerInputMode.MouseOnly, twoCameras);
                            long ignored;
                            TimeFrames(scene, twoCameras, touches, true, 0, out ignored, 50);
                            TimeFrames(scene, twoCameras, touches, false, 0, out ignored, 50);
                            double bestManager = double.MaxValue, bestPlain = double.MaxValue;
                            for (int round = 0; round < Figures.kRounds; ++round)
                            {
                                int first = 50 + round * kFrames;
                                bestManager = Math.Min(bestManager, TimeFrames(scene, twoCameras, touches, true, first, out ignored, kFrames));
                                bestPlain = Math.Min(bestPlain, TimeFrames(scene, twoCameras, touches, false, first, out ignored, kFrames));
                            }
                            // Once over the same frames to reach every path (a first use may
                            // allocate), then counted.
                            long allocated;
                            TimeFrames(scene, twoCameras, touches, true, 50, out allocated, kAllocationFrames);
                            TimeFrames(scene, twoCameras, touches, true, 50, out allocated, kAllocationFrames);
                            double managerUs = bestManager / kFrames * 1e6, plainUs = bestPlain / kFrames * 1e6;
                            string what = count + " objects, " + (touches ? "five moving fingers" : "one hovering mouse") + ", " +
                                          (twoCameras ? "two cameras" : "one camera");
                            Figures.Report("SpriteControlsBenchmark: " + what + ": UIManager.Update " + Figures.Format(managerUs) +
                                           " us a frame; plain loop " + Figures.Format(plainUs) + " us; ratio " +
                                           Figures.Format(managerUs / plainUs) + "; managed bytes over " + kAllocationFrames + " frames: " + allocated);
                            Figures.Goal(managerUs <= 1.5 * plainUs, what + ": within 1.5 x the plain loop");
                            Figures.Goal(allocated == 0, what + ": no managed allocation");
                            scene.DropManager();
                        }
                }
                finally
                {
                    Native.ClearTouches();
                    scene.DropManager();
                    for (int i = scene.made.Count - 1; i >= 0; --i)
                        if (scene.made[i] != null)
                            CorvaEngine.Object.DestroyImmediate(scene.made[i]);
                }
            }
            Figures.FailOnMissedGoals();
        }
    }
}
