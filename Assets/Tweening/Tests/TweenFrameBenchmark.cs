// The tween frame against a plain script doing the same work, in one run (not a CTest test; see
// the README; its allocation goal is also checked in CTest, by SteadyFrameTests below): N cubes
// each with one travel/goal tween of 100 s, the script update pass of a frame timed over 1,000
// frames, against one script whose Update moves the same N transforms with the same ExpoOut
// interpolation written inline; the allocations of those update passes; 1,000
// launches and disposals against 1,000 AddComponent and Destroy of an empty script; and the
// facing step's cost per call. Goals: the tween frame at most 3x the plain loop at N = 2,000, no
// allocation in a steady frame, launches at most 2x the empty script. Run it pinned to one core:
//   taskset -c 2 build/Tools/managed-test-host/managed-test-host --assembly
//     build/Assets/Assembly-CSharp-firstpass.dll build/Assets/Tweening/Tests/TweenTests.dll TweenBenchmarks.
using System;
using System.Collections;
using System.Diagnostics;
using System.Reflection;
using CorvaEngine;
using CorvaTests;

namespace TweenBenchmarks
{
    // Marks the start and the end of the script update pass: the behaviour managers run scripts
    // in the order they were added, so one made before the cubes and one after bracket them.
    public class UpdatePassStart : MonoBehaviour
    {
        public static long ticks;
        public static long allocated;
        void Update() { allocated = TweenFrameBenchmark.Allocated(); ticks = Stopwatch.GetTimestamp(); }
    }

    public class UpdatePassEnd : MonoBehaviour
    {
        public static long total;
        public static long frames;
        // Each frame's pass, for the median (the machine's other work lands in the mean).
        public static readonly long[] each = new long[2000];
        public static long allocated;
        public static bool counting;
        void Update()
        {
            long now = Stopwatch.GetTimestamp();
            long bytes = TweenFrameBenchmark.Allocated();
            if (!counting)
                return;
            total += now - UpdatePassStart.ticks;
            if (frames < each.Length)
                each[frames] = now - UpdatePassStart.ticks;
            allocated += bytes - UpdatePassStart.allocated;
            ++frames;
        }
    }

    // The baseline: the same N transforms moved with ExpoOut written inline.
    public class PlainMover : MonoBehaviour
    {
        public Transform[] targets;
        public Vector3[] starts;
        public Vector3[] ends;
        public float elapsed;
        public float seconds = 100f;

        void Update()
        {
            float t = elapsed / seconds;
            for (int i = 0; i < targets.Length; ++i)
            {
                Vector3 s = starts[i], e = ends[i];
                float k = 1f - Mathf.Pow(2f, -10f * t);
                targets[i].position = new Vector3((e.x - s.x) * k + s.x, (e.y - s.y) * k + s.y, (e.z - s.z) * k + s.z);
            }
            elapsed += Time.deltaTime;
        }
    }

    public class EmptyScript : MonoBehaviour { }

    // The baseline of the route tweens: the same curve evaluated for the same N objects, with
    // the look-ahead point of facing along the route.
    public class PlainRouteMover : MonoBehaviour
    {
        public Transform[] targets;
        public RouteCurve[] curves;
        public Vector3[] ahead;
        public float elapsed;

        void Update()
        {
            float t = elapsed / 100f;
            for (int i = 0; i < targets.Length; ++i)
            {
                targets[i].position = curves[i].Evaluate(Mathf.Clamp01(1f - Mathf.Pow(2f, -10f * t)));
                ahead[i] = curves[i].Evaluate(Mathf.Clamp01(1f - Mathf.Pow(2f, -10f * Mathf.Min(1f, t + 0.05f))));
            }
            elapsed += Time.deltaTime;
        }
    }

    // The baseline of the colour tweens: the same linear colour written to each renderer's materials.
    public class PlainColourMover : MonoBehaviour
    {
        public Renderer[] targets;
        public float elapsed;

        void Update()
        {
            float t = Mathf.Clamp01(elapsed / 100f);
            Color colour = new Color(1f - t, t, 0f, 1f);
            for (int i = 0; i < targets.Length; ++i)
            {
                Material[] materials = targets[i].materials;
                for (int m = 0; m < materials.Length; ++m)
                    materials[m].SetColor("_Color", colour);
            }
            elapsed += Time.deltaTime;
        }
    }

    // The floor of a tween's frame: a script per cube whose Update does nothing.
    public class EmptyUpdate : MonoBehaviour
    {
        void Update() { }
    }

    public static class TweenFrameBenchmark
    {
        const int kFrames = 1000;
        // Mono 6.8 counts the bytes each thread allocates; called through a delegate made once,
        // so that reading the counter allocates nothing itself.
        static readonly Func<long> s_ThreadBytes = MakeCounter();

        static Func<long> MakeCounter()
        {
            MethodInfo method = typeof(GC).GetMethod("GetAllocatedBytesForCurrentThread", BindingFlags.Public | BindingFlags.Static);
            return method == null ? null : (Func<long>)Delegate.CreateDelegate(typeof(Func<long>), method);
        }

        // Bytes allocated on this thread so far where the runtime counts them, else the heap size.
        public static long Allocated()
        {
            return s_ThreadBytes != null ? s_ThreadBytes() : GC.GetTotalMemory(false);
        }

        static double Microseconds(long ticks, long count)
        {
            return ticks * 1e6 / Stopwatch.Frequency / Math.Max(1, count);
        }

        static void Report(string line)
        {
            Native.Report("TweenFrameBenchmark: " + line);
        }

        static GameObject[] MakeCubes(int n)
        {
            GameObject[] cubes = new GameObject[n];
            for (int i = 0; i < n; ++i)
            {
                cubes[i] = new GameObject("cube " + i);
                cubes[i].transform.position = new Vector3(i % 50, i / 50, 0f);
            }
            return cubes;
        }

        // The update pass over 1,000 frames of what `setUp` made, as in Measure.
        static IEnumerator MeasurePass(System.Action setUp, double[] result)
        {
            Tweener.tweenTables.Clear();
            GameObject first = new GameObject("pass start");
            first.AddComponent<UpdatePassStart>();
            setUp();
            GameObject last = new GameObject("pass end");
            last.AddComponent<UpdatePassEnd>();
            yield return 5;
            UpdatePassEnd.total = UpdatePassEnd.frames = UpdatePassEnd.allocated = 0;
            UpdatePassEnd.counting = true;
            yield return kFrames;
            UpdatePassEnd.counting = false;
            long[] sorted = new long[Math.Min(UpdatePassEnd.frames, UpdatePassEnd.each.Length)];
            Array.Copy(UpdatePassEnd.each, sorted, sorted.Length);
            Array.Sort(sorted);
            result[0] = Microseconds(sorted[sorted.Length / 2], 1);
            result[1] = UpdatePassEnd.allocated / (double)Math.Max(1, UpdatePassEnd.frames);
            CorvaEngine.Object.DestroyImmediate(first);
            CorvaEngine.Object.DestroyImmediate(last);
        }

        static Vector3[] EightPoints(int i)
        {
            Vector3[] points = new Vector3[8];
            for (int k = 0; k < 8; ++k)
                points[k] = new Vector3(i % 50 + k, (k * 7 + i) % 5, k * (k % 3));
            return points;
        }

        [CorvaTest]
        public static IEnumerator RouteAndColourTweensAgainstPlainLoops()
        {
            yield return 2;
            const int n = 500;
            GameObject[] cubes = MakeCubes(n);
            double[] plain = new double[2], tween = new double[2];
            IEnumerator run = MeasurePass(() =>
            {
                PlainRouteMover mover = new GameObject("plain routes").AddComponent<PlainRouteMover>();
                mover.targets = new Transform[n];
                mover.curves = new RouteCurve[n];
                mover.ahead = new Vector3[n];
                for (int i = 0; i < n; ++i)
                {
                    mover.targets[i] = cubes[i].transform;
                    mover.curves[i] = new RouteCurve(Tweener.BuildRouteControls(EightPoints(i)));
                }
            }, plain);
            while (run.MoveNext())
                yield return run.Current;
            CorvaEngine.Object.DestroyImmediate(GameObject.Find("plain routes"));
            run = MeasurePass(() =>
            {
                for (int i = 0; i < n; ++i)
                {
                    cubes[i].transform.position = EightPoints(i)[0];
                    Tweener.TravelTo(cubes[i], Tweener.BuildArgTable("route", EightPoints(i), "seconds", 100f, "alongroute", true));
                }
            }, tween);
            while (run.MoveNext())
                yield return run.Current;
            Report(string.Format(System.Globalization.CultureInfo.InvariantCulture,
                "500 route tweens of eight points along their route: {0:F1} us/frame against a plain loop evaluating the same curves {1:F1} us/frame, {2:F2}x " +
                "(the late update's facing step not included); {3:F1} B/frame", tween[0], plain[0], tween[0] / plain[0], tween[1]));
            foreach (GameObject cube in cubes)
                CorvaEngine.Object.DestroyImmediate(cube);
            Tweener.tweenTables.Clear();

            GameObject[] boxes = new GameObject[n];
            for (int i = 0; i < n; ++i)
                boxes[i] = GameObject.CreatePrimitive(3);
            run = MeasurePass(() =>
            {
                PlainColourMover mover = new GameObject("plain colours").AddComponent<PlainColourMover>();
                mover.targets = new Renderer[n];
                for (int i = 0; i < n; ++i)
                    mover.targets[i] = boxes[i].GetComponent<Renderer>();
            }, plain);
            while (run.MoveNext())
                yield return run.Current;
            CorvaEngine.Object.DestroyImmediate(GameObject.Find("plain colours"));
            run = MeasurePass(() =>
            {
                foreach (GameObject box in boxes)
                    Tweener.TintTo(box, Color.green, 100f);
            }, tween);
            while (run.MoveNext())
                yield return run.Current;
            Report(string.Format(System.Globalization.CultureInfo.InvariantCulture,
                "500 colour tweens on renderers of {0} material(s): {1:F1} us/frame against a plain loop writing the same colours {2:F1} us/frame, {3:F2}x; {4:F1} B/frame",
                boxes[0].GetComponent<Renderer>().materials.Length, tween[0], plain[0], tween[0] / plain[0], tween[1]));
            foreach (GameObject box in boxes)
                CorvaEngine.Object.DestroyImmediate(box);
            Tweener.tweenTables.Clear();
        }

        // result: median us/frame, bytes allocated per frame, gen-0 collections, frames, mean us/frame.
        internal static IEnumerator Measure(bool tweens, int n, double[] result, bool empty = false)
        {
            Tweener.tweenTables.Clear();
            GameObject first = new GameObject("pass start");
            first.AddComponent<UpdatePassStart>();
            GameObject[] cubes = MakeCubes(n);
            GameObject mover = null;
            if (empty)
            {
                foreach (GameObject cube in cubes)
                    cube.AddComponent<EmptyUpdate>();
            }
            else if (tweens)
            {
                foreach (GameObject cube in cubes)
                    Tweener.TravelTo(cube, cube.transform.position + new Vector3(10f, 5f, 0f), 100f);
            }
            else
            {
                mover = new GameObject("plain mover");
                PlainMover plain = mover.AddComponent<PlainMover>();
                plain.targets = new Transform[n];
                plain.starts = new Vector3[n];
                plain.ends = new Vector3[n];
                for (int i = 0; i < n; ++i)
                {
                    plain.targets[i] = cubes[i].transform;
                    plain.starts[i] = cubes[i].transform.position;
                    plain.ends[i] = plain.starts[i] + new Vector3(10f, 5f, 0f);
                }
            }
            GameObject last = new GameObject("pass end");
            last.AddComponent<UpdatePassEnd>();
            yield return 5; // past the first pass's begin
            if (tweens && n == 2000)
                Pieces(cubes);
            UpdatePassEnd.total = UpdatePassEnd.frames = UpdatePassEnd.allocated = 0;
            int collections = GC.CollectionCount(0);
            UpdatePassEnd.counting = true;
            yield return kFrames;
            UpdatePassEnd.counting = false;
            long[] sorted = new long[Math.Min(UpdatePassEnd.frames, UpdatePassEnd.each.Length)];
            Array.Copy(UpdatePassEnd.each, sorted, sorted.Length);
            Array.Sort(sorted);
            result[0] = Microseconds(sorted[sorted.Length / 2], 1);
            result[4] = Microseconds(UpdatePassEnd.total, UpdatePassEnd.frames);
            result[1] = UpdatePassEnd.allocated / (double)Math.Max(1, UpdatePassEnd.frames);
            result[2] = GC.CollectionCount(0) - collections;
            result[3] = UpdatePassEnd.frames;
            foreach (GameObject cube in cubes)
                CorvaEngine.Object.DestroyImmediate(cube);
            CorvaEngine.Object.DestroyImmediate(first);
            CorvaEngine.Object.DestroyImmediate(last);
            if (mover != null)
                CorvaEngine.Object.DestroyImmediate(mover);
            Tweener.tweenTables.Clear();
            yield return null;
        }

        // Where a tween's frame goes: its pieces called directly, per tween.
        static void Pieces(GameObject[] cubes)
        {
            Tweener[] all = new Tweener[cubes.Length];
            for (int i = 0; i < cubes.Length; ++i)
                all[i] = (Tweener)cubes[i].GetComponent(typeof(Tweener));
            string[] names = { "apply step", "step callback", "clock step", "transform position get", "ease x3" };
            for (int piece = 0; piece < names.Length; ++piece)
            {
                Stopwatch clock = Stopwatch.StartNew();
                for (int r = 0; r < 20; ++r)
                {
                    foreach (Tweener t in all)
                    {
                        switch (piece)
                        {
                            case 0: t.applyStep(); break;
                            case 1: t.FireCallback("onstep"); break;
                            case 2: t.AdvanceClock(); break;
                            case 3: t.preStepValue = t.transform.position; break;
                            case 4: t.postStepValue.x = t.easeFunction(1f, 2f, 0.3f) + t.easeFunction(1f, 2f, 0.3f) + t.easeFunction(1f, 2f, 0.3f); break;
                        }
                    }
                }
                Report(string.Format(System.Globalization.CultureInfo.InvariantCulture, "piece {0}: {1:F3} us per tween",
                    names[piece], clock.Elapsed.TotalMilliseconds * 1000.0 / (20 * all.Length)));
            }
        }

        [CorvaTest]
        public static IEnumerator TweenFrameAgainstAPlainLoop()
        {
            yield return 2;
            Report("allocation counter: " + (s_ThreadBytes != null ? "GC.GetAllocatedBytesForCurrentThread" : "GC.GetTotalMemory (no per-thread counter)"));
            bool failed = false;
            foreach (int n in new[] { 100, 500, 2000 })
            {
                double[] tween = new double[5], plain = new double[5];
                IEnumerator run = Measure(false, n, plain);
                while (run.MoveNext())
                    yield return run.Current;
                run = Measure(true, n, tween);
                while (run.MoveNext())
                    yield return run.Current;
                double[] floor = new double[5];
                run = Measure(false, n, floor, true);
                while (run.MoveNext())
                    yield return run.Current;
                Report(string.Format(System.Globalization.CultureInfo.InvariantCulture,
                    "N = {0}: an empty Update per cube {1:F1} us/frame (median: the engine's call of each script)", n, floor[0]));
                double ratio = tween[0] / plain[0];
                Report(string.Format(System.Globalization.CultureInfo.InvariantCulture,
                    "N = {0}: tween update pass {1:F1} us/frame (median; mean {8:F1}), plain loop {2:F1} us/frame (mean {9:F1}), {3:F2}x; " +
                    "tween pass allocates {4:F1} B/frame ({5} collections over {6} frames), plain {7:F1} B/frame",
                    n, tween[0], plain[0], ratio, tween[1], tween[2], tween[3], plain[1], tween[4], plain[4]));
                if (n == 2000 && ratio > 3.0)
                {
                    Report("goal missed: at most 3x at N = 2000");
                    failed = true;
                }
                if (tween[1] > 0 || tween[2] > 0)
                {
                    Report("goal missed: a steady tween frame allocates nothing");
                    failed = true;
                }
            }

            // Launches and disposals against AddComponent and Destroy of an empty script.
            GameObject[] hosts = MakeCubes(1000);
            Tweener.tweenTables.Clear();
            Stopwatch clock = Stopwatch.StartNew();
            foreach (GameObject host in hosts)
                Tweener.TravelTo(host, Vector3.one, 1f);
            double launchOnly = clock.Elapsed.TotalMilliseconds;
            Tweener[] launched = new Tweener[hosts.Length];
            for (int i = 0; i < hosts.Length; ++i)
                launched[i] = (Tweener)hosts[i].GetComponent(typeof(Tweener));
            double lookups = clock.Elapsed.TotalMilliseconds - launchOnly;
            foreach (Tweener tween in launched)
                tween.Dispose();
            double launches = clock.Elapsed.TotalMilliseconds - lookups;
            clock = Stopwatch.StartNew();
            TweenArgTable[] tables = new TweenArgTable[hosts.Length];
            for (int i = 0; i < hosts.Length; ++i)
                tables[i] = Tweener.NormalizeArgs(Tweener.BuildArgTable("place", Vector3.one, "seconds", 1f));
            Report(string.Format(System.Globalization.CultureInfo.InvariantCulture,
                "of which: launches {0:F2} ms (building and normalising the tables alone {1:F2} ms), disposals {2:F2} ms (finding the 1000 components besides: {3:F2} ms)",
                launchOnly, clock.Elapsed.TotalMilliseconds, launches - launchOnly, lookups));
            yield return null;
            clock = Stopwatch.StartNew();
            foreach (GameObject host in hosts)
                host.AddComponent<EmptyScript>();
            foreach (GameObject host in hosts)
                CorvaEngine.Object.Destroy(host.GetComponent(typeof(EmptyScript)));
            double empties = clock.Elapsed.TotalMilliseconds;
            yield return null;
            Report(string.Format(System.Globalization.CultureInfo.InvariantCulture,
                "1000 launches and disposals {0:F2} ms, 1000 AddComponent and Destroy of an empty script {1:F2} ms, {2:F2}x",
                launches, empties, launches / empties));
            if (launches / empties > 2.0)
            {
                Report("goal missed: launches at most 2x");
                failed = true;
            }

            // The facing step, per call (no goal).
            GameObject facer = hosts[0];
            TweenArgTable table = Tweener.BuildArgTable("facetarget", new Vector3(5f, 1f, 3f), "seconds", 2f);
            const int calls = 20000;
            long before = Allocated();
            clock = Stopwatch.StartNew();
            for (int i = 0; i < calls; ++i)
                Tweener.FaceToward(facer, table);
            double perCall = clock.Elapsed.TotalMilliseconds * 1000.0 / calls;
            Report(string.Format(System.Globalization.CultureInfo.InvariantCulture,
                "facing step {0:F2} us per call, {1:F0} B allocated per call", perCall, (Allocated() - before) / (double)calls));
            foreach (GameObject host in hosts)
                CorvaEngine.Object.DestroyImmediate(host);
            Assert.False(failed, "a goal was missed (see the figures)");
        }
    }
}

namespace TweenTests
{
    // The benchmark's allocation goal as a test of its own: the update passes of a steady frame of
    // 500 travel tweens allocate nothing on the main thread and trigger no collection.
    public static class SteadyFrameTests
    {
        [CorvaTest]
        public static IEnumerator ASteadyTweenFrameAllocatesNothing()
        {
            yield return 2;
            double[] tween = new double[5];
            IEnumerator run = TweenBenchmarks.TweenFrameBenchmark.Measure(true, 500, tween);
            while (run.MoveNext())
                yield return run.Current;
            Assert.True(tween[3] > 0, "frames were counted");
            Assert.Equal(0.0, tween[1], "bytes allocated per steady frame");
            Assert.Equal(0.0, tween[2], "collections over the steady frames");
        }
    }
}
