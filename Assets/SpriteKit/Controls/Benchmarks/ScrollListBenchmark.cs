// The scroll list per frame with 1,000 and with 10,000 list item buttons in a column (a window of
// 5.5 items), while a finger drags it 10 pixels a frame and while it coasts (Update,
// ApplyScrollPosition, ClipItems), against a plain loop in the same run that moves the mover and
// hides and shows exactly the items that enter and leave the window, read from a table of offsets
// and visible ranges worked out beforehand; and 1,000 and 2,000 items appended one by one. Goals:
// the list's frame within 2 times the plain loop, the 10,000-item frame within 1.2 times the
// 1,000-item one, no managed allocation per frame, 2,000 appends within 2.5 times 1,000.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace CorvaTests.Benchmarks
{
    // The list with its coasting start and its mover reachable.
    public class BenchmarkList : ScrollListControl
    {
        public GameObject Mover { get { return mover; } }

        public void StartCoast(float speed)
        {
            noTouch = true;
            isScrolling = true;
            autoScrolling = false;
            scrollDelta = speed;
        }

        public bool Coasting { get { return isScrolling; } }
    }

    public static partial class SpriteControlsBenchmark
    {
        const float kItem = 20f, kHalf = 55f;
        const int kDragFrames = 1000;

        sealed class ListStage
        {
            public readonly List<CorvaEngine.Object> made = new List<CorvaEngine.Object>();
            public Camera camera;
            public Material material;

            public ListStage()
            {
                GameObject eye = new GameObject("List Camera");
                made.Add(eye);
                eye.transform.position = new Vector3(0f, 0f, -10f);
                camera = (Camera)eye.AddComponent(typeof(Camera));
                camera.orthographic = true;
                camera.orthographicSize = 300f;
                camera.ResetAspect();
                // A manager of the scene, so that the items find it once instead of searching.
                GameObject holder = new GameObject("UI Manager");
                made.Add(holder);
                UIManager manager = (UIManager)holder.AddComponent(typeof(UIManager));
                manager.inputMode = PointerInputMode.MouseOnly;
                manager.logNonUIHits = false;
                manager.cameraEntries = new UICameraEntry[] { new UICameraEntry() };
                manager.cameraEntries[0].entryCamera = camera;
                Texture2D texture = SpriteHarness.SolidTexture(4, 4, new Color(0.2f, 0.6f, 0.9f, 1f));
                made.Add(texture);
                material = SpriteHarness.SpriteMaterial(texture);
                made.Add(material);
            }

            public BenchmarkList List(string name)
            {
                GameObject holder = new GameObject(name);
                made.Add(holder);
                holder.SetActive(false);
                BenchmarkList list = (BenchmarkList)holder.AddComponent(typeof(BenchmarkList));
                list.orientation = ScrollOrientation.Vertical;
                list.viewableArea = new Vector2(100f, 2f * kHalf);
                list.renderCamera = camera;
                holder.SetActive(true);
                return list;
            }

            public UIListItemButton[] Items(int count)
            {
                UIListItemButton[] items = new UIListItemButton[count];
                for (int i = 0; i < count; ++i)
                {
                    GameObject holder = new GameObject("Item " + i);
                    made.Add(holder);
                    holder.SetActive(false);
                    UIListItemButton item = (UIListItemButton)holder.AddComponent(typeof(UIListItemButton));
                    item.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
                    item.renderCamera = camera;
                    holder.SetActive(true);
                    item.Setup(100f, kItem, material);
                    items[i] = item;
                }
                return items;
            }

            public void Discard()
            {
                for (int i = made.Count - 1; i >= 0; --i)
                    if (made[i] != null)
                        CorvaEngine.Object.DestroyImmediate(made[i]);
                made.Clear();
            }
        }

        // The visible range with the mover at m: the first item whose bottom is at or below the
        // window's top, and the first after it whose bottom reaches the window's bottom.
        static void Range(float m, int count, out int first, out int last)
        {
            first = Mathf.Clamp((int)Math.Floor((m - 2f * kHalf) / kItem), 0, count - 1);
            while (first < count - 1 && kHalf - kItem * (first + 1) + m > kHalf)
                ++first;
            last = first;
            while (last < count - 1 && kHalf - kItem * (last + 1) + m > -kHalf)
                ++last;
        }

        // The plain loop's table: the mover's place each frame and the range it shows.
        sealed class Table
        {
            public Vector3[] mover;
            public int[] first, last;

            public Table(float[] offsets, int count)
            {
                mover = new Vector3[offsets.Length];
                first = new int[offsets.Length];
                last = new int[offsets.Length];
                for (int f = 0; f < offsets.Length; ++f)
                {
                    mover[f] = new Vector3(0f, offsets[f], 0f);
                    Range(offsets[f], count, out first[f], out last[f]);
                }
            }
        }

        static void Conceal(UIListItemButton item)
        {
            item.Hide(true);
            item.gameObject.SetActive(false);
        }

        static void Reveal(UIListItemButton item)
        {
            item.gameObject.SetActive(true);
            item.Hide(false);
        }

        // The frames f0 .. f1 - 1 of the table, from the range shown before f0.
        static void PlainFrames(Table table, UIListItemButton[] items, Transform mover, int oldFirst, int oldLast, int f0, int f1)
        {
            for (int f = f0; f < f1; ++f)
            {
                mover.localPosition = table.mover[f];
                int first = table.first[f], last = table.last[f];
                for (int i = oldFirst; i <= oldLast; ++i)
                    if (i < first || i > last)
                        Conceal(items[i]);
                for (int i = first; i <= last; ++i)
                    if (i < oldFirst || i > oldLast)
                        Reveal(items[i]);
                oldFirst = first;
                oldLast = last;
            }
        }

        // The list and the plain loop leave the window showing their last range; the other starts
        // from the list's own pass at the start position.
        static void ResetTo(BenchmarkList list, UIListItemButton[] items, float position, int plainFirst, int plainLast)
        {
            for (int i = plainFirst; i <= plainLast; ++i)
                Conceal(items[i]);
            list.ScrollListTo(0.5f);
            list.ScrollListTo(position);
        }

        static POINTER_INFO s_Drag;

        static double TimeListDrag(BenchmarkList list, int frames, out long allocated)
        {
            Stopwatch watch = new Stopwatch();
            long bytes = 0;
            for (int f = 0; f < frames; ++f)
            {
                long before = GC.GetAllocatedBytesForCurrentThread();
                watch.Start();
                list.ScrollDragged(s_Drag);
                list.Update();
                watch.Stop();
                bytes += GC.GetAllocatedBytesForCurrentThread() - before;
            }
            allocated = bytes;
            return watch.Elapsed.TotalSeconds;
        }

        static double TimeListCoast(BenchmarkList list, float start, float speed, int cycles, out int frames, out long allocated)
        {
            Stopwatch watch = new Stopwatch();
            long bytes = 0;
            frames = 0;
            for (int c = 0; c < cycles; ++c)
            {
                list.ScrollListTo(start);
                list.StartCoast(speed);
                while (list.Coasting)
                {
                    long before = GC.GetAllocatedBytesForCurrentThread();
                    watch.Start();
                    list.Update();
                    watch.Stop();
                    bytes += GC.GetAllocatedBytesForCurrentThread() - before;
                    ++frames;
                }
            }
            allocated = bytes;
            return watch.Elapsed.TotalSeconds;
        }

        // The coast's offsets as the list decays its speed each frame, worked out beforehand.
        static float[] CoastOffsets(float start, float speed, float extent)
        {
            List<float> offsets = new List<float>();
            float p = start, d = speed;
            while (true)
            {
                d -= d * 0.04f;
                if (Mathf.Abs(d) < 0.0001f)
                    break;
                p += d;
                offsets.Add(p * extent);
            }
            offsets.Add(p * extent);
            return offsets.ToArray();
        }

        [CorvaTest]
        public static IEnumerator ScrollListAgainstAPlainLoop()
        {
            ListStage stage = new ListStage();
            try
            {
                double[] listDragUs = new double[2];
                int[] counts = { 1000, 10000 };
                for (int n = 0; n < counts.Length; ++n)
                {
                    int count = counts[n];
                    BenchmarkList list = stage.List("List " + count);
                    UIListItemButton[] items = stage.Items(count);
                    for (int i = 0; i < count; ++i)
                        list.AddItem(items[i]);
                    yield return null;
                    float extent = list.ScrollMax;
                    Transform mover = list.Mover.transform;
                    s_Drag = new POINTER_INFO();
                    s_Drag.kind = PointerKind.Touch;
                    s_Drag.pointerEvent = PointerEvent.DownMove;
                    s_Drag.isDown = true;
                    s_Drag.previousRay = new Ray(new Vector3(0f, 0f, -10f), Vector3.forward);
                    s_Drag.currentRay = new Ray(new Vector3(0f, 10f, -10f), Vector3.forward);
                    s_Drag.movement = new Vector3(0f, 10f, 0f);

                    // Dragged: 10 pixels a frame from 200 pixels in.
                    float start = 200f / extent;
                    float[] dragOffsets = new float[kDragFrames];
                    for (int f = 0; f < kDragFrames; ++f)
                        dragOffsets[f] = 200f + 10f * (f + 1);
                    Table drag = new Table(dragOffsets, count);
                    int startFirst, startLast;
                    Range(200f, count, out startFirst, out startLast);
                    long ignored;
                    double bestList = double.MaxValue, bestPlain = double.MaxValue;
                    for (int round = 0; round < Figures.kRounds; ++round)
                    {
                        ResetTo(list, items, start, 0, -1);
                        bestList = Math.Min(bestList, TimeListDrag(list, kDragFrames, out ignored));
                        ResetTo(list, items, start, 0, -1);
                        Stopwatch watch = Stopwatch.StartNew();
                        PlainFrames(drag, items, mover, startFirst, startLast, 0, kDragFrames);
                        watch.Stop();
                        bestPlain = Math.Min(bestPlain, watch.Elapsed.TotalSeconds);
                        ResetTo(list, items, start, drag.first[kDragFrames - 1], drag.last[kDragFrames - 1]);
                    }
                    long allocated;
                    ResetTo(list, items, start, 0, -1);
                    TimeListDrag(list, kDragFrames, out allocated);
                    double listUs = bestList / kDragFrames * 1e6, plainUs = bestPlain / kDragFrames * 1e6;
                    listDragUs[n] = listUs;
                    string what = count + " items, dragged";
                    Figures.Report("SpriteControlsBenchmark: " + what + ": list " + Figures.Format(listUs) + " us a frame; plain loop " + Figures.Format(plainUs) +
                                   " us; ratio " + Figures.Format(listUs / plainUs) + "; managed bytes over " + kDragFrames + " frames: " + allocated);
                    Figures.Goal(listUs <= 2.0 * plainUs, what + ": within 2 x the plain loop");
                    Figures.Goal(allocated == 0, what + ": no managed allocation");

                    // Coasting from 60 pixels a frame, from 200 pixels in, until it stops.
                    float speed = 60f / extent;
                    float[] coastOffsets = CoastOffsets(start, speed, extent);
                    Table coast = new Table(coastOffsets, count);
                    int cycles = Math.Max(1, 1000 / coastOffsets.Length);
                    int coastFrames = 0;
                    bestList = double.MaxValue;
                    bestPlain = double.MaxValue;
                    for (int round = 0; round < Figures.kRounds; ++round)
                    {
                        ResetTo(list, items, start, 0, -1);
                        bestList = Math.Min(bestList, TimeListCoast(list, start, speed, cycles, out coastFrames, out ignored));
                        double plain = 0;
                        for (int c = 0; c < cycles; ++c)
                        {
                            ResetTo(list, items, start, c == 0 ? 0 : coast.first[coast.first.Length - 1], c == 0 ? -1 : coast.last[coast.last.Length - 1]);
                            Stopwatch watch = Stopwatch.StartNew();
                            PlainFrames(coast, items, mover, startFirst, startLast, 0, coastOffsets.Length);
                            watch.Stop();
                            plain += watch.Elapsed.TotalSeconds;
                        }
                        bestPlain = Math.Min(bestPlain, plain);
                        ResetTo(list, items, start, coast.first[coast.first.Length - 1], coast.last[coast.last.Length - 1]);
                    }
                    ResetTo(list, items, start, 0, -1);
                    TimeListCoast(list, start, speed, cycles, out coastFrames, out allocated);
                    listUs = bestList / coastFrames * 1e6;
                    plainUs = bestPlain / (cycles * coastOffsets.Length) * 1e6;
                    what = count + " items, coasting (" + coastFrames / cycles + " frames a coast)";
                    Figures.Report("SpriteControlsBenchmark: " + what + ": list " + Figures.Format(listUs) + " us a frame; plain loop " + Figures.Format(plainUs) +
                                   " us; ratio " + Figures.Format(listUs / plainUs) + "; managed bytes over " + coastFrames + " frames: " + allocated);
                    Figures.Goal(listUs <= 2.0 * plainUs, what + ": within 2 x the plain loop");
                    Figures.Goal(allocated == 0, what + ": no managed allocation");
                    CorvaEngine.Object.DestroyImmediate(list.gameObject);
                    yield return null;
                }
                Figures.Report("SpriteControlsBenchmark: a dragged frame of 10,000 items against one of 1,000: ratio " + Figures.Format(listDragUs[1] / listDragUs[0]));
                Figures.Goal(listDragUs[1] <= 1.2 * listDragUs[0], "the 10,000-item frame within 1.2 x the 1,000-item one");
            }
            finally
            {
                stage.Discard();
            }
            Figures.FailOnMissedGoals();
        }

        [CorvaTest]
        public static IEnumerator ScrollListAppends()
        {
            ListStage stage = new ListStage();
            try
            {
                // Appends one by one into an empty list.
                double[] appendSeconds = new double[2];
                int[] appends = { 1000, 2000 };
                for (int n = 0; n < appends.Length; ++n)
                {
                    double best = double.MaxValue;
                    for (int round = 0; round < 5; ++round)
                    {
                        BenchmarkList list = stage.List("Appended " + appends[n] + " " + round);
                        UIListItemButton[] items = stage.Items(appends[n]);
                        // The items' making leaves garbage; its collection is not the appends'.
                        GC.Collect();
                        GC.WaitForPendingFinalizers();
                        Stopwatch watch = Stopwatch.StartNew();
                        for (int i = 0; i < items.Length; ++i)
                            list.AddItem(items[i]);
                        watch.Stop();
                        best = Math.Min(best, watch.Elapsed.TotalSeconds);
                        CorvaEngine.Object.DestroyImmediate(list.gameObject);
                        yield return null;
                    }
                    appendSeconds[n] = best;
                    Figures.Report("SpriteControlsBenchmark: " + appends[n] + " appends: " + Figures.Format(best * 1e3) + " ms, " +
                                   Figures.Format(best / appends[n] * 1e6) + " us each");
                }
                Figures.Report("SpriteControlsBenchmark: 2,000 appends against 1,000: ratio " + Figures.Format(appendSeconds[1] / appendSeconds[0]));
                Figures.Goal(appendSeconds[1] <= 2.5 * appendSeconds[0], "2,000 appends within 2.5 x 1,000");
            }
            finally
            {
                stage.Discard();
            }
            Figures.FailOnMissedGoals();
        }
    }
}
