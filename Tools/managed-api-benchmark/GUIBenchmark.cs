// The managed GUI's most frequent reads inside a real GUI pass, against the engine's internal call
// each ends in, called bare under a second name, in one run: Event.current.type, Event.shift,
// GUI.color, a style's margin.left and GUIUtility.GetControlID(FocusType.Passive). Goal: each within
// 1.2x its bare call, with nothing allocated on the managed heap.
using System;
using System.Collections;
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests.Benchmarks
{
    static class GUIBareCalls
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern EventType EventType(Event self);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern EventModifiers Modifiers(Event self);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Color(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int Left(RectOffset self);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int ControlID(int hint, FocusType focus);

        static void Alias(string engineCall, string alias)
        {
            Assert.True(Native.AliasInternalCall(engineCall, "CorvaTests.Benchmarks.GUIBareCalls::" + alias), engineCall);
        }

        public static void Bind()
        {
            Alias("CorvaEngine.Event::get_type", "EventType");
            Alias("CorvaEngine.Event::get_modifiers", "Modifiers");
            Alias("CorvaEngine.GUI::INTERNAL_get_color", "Color");
            Alias("CorvaEngine.RectOffset::get_left", "Left");
            Alias("CorvaEngine.GUIUtility::GetControlID", "ControlID");
        }
    }

    // Runs the benchmark's body once, in the first repaint it sees.
    public class GUIBenchmarkPass : MonoBehaviour
    {
        public static Action body;

        void OnGUI()
        {
            if (Event.current.type != EventType.Repaint || body == null)
                return;
            Action run = body;
            body = null;
            run();
        }
    }

    public static class GUIBenchmark
    {
        const int kCount = 1000000;
        const double kGoal = 1.2;

        // Where each loop leaves its sum, so that no loop is optimised away.
        internal static int s_Sink;

        static double Best(Func<double> round)
        {
            double best = double.MaxValue;
            for (int r = 0; r < Figures.kRounds; ++r)
                best = Math.Min(best, round());
            return best;
        }

        static double Time(Action loop) { return Best(() => Figures.NanosecondsPer(Figures.Seconds(loop), kCount)); }

        static void Pair(string what, Action wrapped, Action bare) { Pair(what, "bare", kGoal, kCount, wrapped, bare); }

        // A loop of a GUI call against its bare counterpart: the best of the rounds of each, ns per
        // operation, their ratio within the goal, and nothing allocated by the call's loop.
        internal static void Pair(string what, string bareWhat, double goal, int operations, Action wrapped, Action bare)
        {
            wrapped();
            bare();
            // The loop alone, after its first run compiled it.
            long before = GC.GetTotalMemory(false);
            wrapped();
            long allocated = GC.GetTotalMemory(false) - before;
            double wrappedNs = Best(() => Figures.NanosecondsPer(Figures.Seconds(wrapped), operations));
            double bareNs = Best(() => Figures.NanosecondsPer(Figures.Seconds(bare), operations));
            Figures.Report("  " + what + " " + Figures.Format(wrappedNs) + " ns, " + bareWhat + " " + Figures.Format(bareNs) + " ns: " +
                           Figures.Format(wrappedNs / bareNs) + "x, " + allocated + " bytes allocated");
            Figures.Goal(wrappedNs <= goal * bareNs, what + " within " + goal + "x " + (bareWhat == "bare" ? "its bare call" : bareWhat));
            Figures.Goal(allocated <= 0, what + " allocates nothing");
        }

        static void Measure()
        {
            Event current = Event.current;
            GUIStyle style = new GUIStyle();
            RectOffset margin = style.margin;
            Figures.Report("GUI reads in a repaint, ns per call, best of " + Figures.kRounds + " rounds of " + kCount + ":");
            Pair("Event.current.type", () =>
            {
                int sum = 0;
                for (int i = 0; i < kCount; ++i)
                    sum += (int)Event.current.type;
                s_Sink = sum;
            }, () =>
            {
                int sum = 0;
                for (int i = 0; i < kCount; ++i)
                    sum += (int)GUIBareCalls.EventType(current);
                s_Sink = sum;
            });
            Pair("Event.shift", () =>
            {
                int sum = 0;
                for (int i = 0; i < kCount; ++i)
                    sum += current.shift ? 1 : 0;
                s_Sink = sum;
            }, () =>
            {
                int sum = 0;
                for (int i = 0; i < kCount; ++i)
                    sum += (GUIBareCalls.Modifiers(current) & EventModifiers.Shift) != 0 ? 1 : 0;
                s_Sink = sum;
            });
            Pair("GUI.color", () =>
            {
                float sum = 0;
                for (int i = 0; i < kCount; ++i)
                    sum += GUI.color.r;
                s_Sink = (int)sum;
            }, () =>
            {
                float sum = 0;
                for (int i = 0; i < kCount; ++i)
                {
                    Color c;
                    GUIBareCalls.Color(out c);
                    sum += c.r;
                }
                s_Sink = (int)sum;
            });
            Pair("GUIStyle.margin.left", () =>
            {
                int sum = 0;
                for (int i = 0; i < kCount; ++i)
                    sum += style.margin.left;
                s_Sink = sum;
            }, () =>
            {
                int sum = 0;
                for (int i = 0; i < kCount; ++i)
                    sum += GUIBareCalls.Left(margin);
                s_Sink = sum;
            });
            Pair("GUIUtility.GetControlID(FocusType.Passive)", () =>
            {
                int sum = 0;
                for (int i = 0; i < kCount; ++i)
                    sum += GUIUtility.GetControlID(FocusType.Passive);
                s_Sink = sum;
            }, () =>
            {
                int sum = 0;
                for (int i = 0; i < kCount; ++i)
                    sum += GUIBareCalls.ControlID(0, FocusType.Passive);
                s_Sink = sum;
            });
        }

        [CorvaTest]
        public static IEnumerator GUIReadsAgainstTheirBareInternalCalls()
        {
            GUIBareCalls.Bind();
            return MeasureInARepaint("GUIBenchmark", Measure);
        }

        // Runs the measuring in the first repaint of a GUI pass, then fails on the goals it missed.
        internal static IEnumerator MeasureInARepaint(string owner, Action measure)
        {
            GameObject holder = new GameObject(owner);
            holder.AddComponent(typeof(GUIBenchmarkPass));
            bool ran = false;
            GUIBenchmarkPass.body = () => { measure(); ran = true; };
            try
            {
                yield return 2;
                Assert.True(ran, "the measuring ran in a repaint");
                Figures.FailOnMissedGoals();
            }
            finally
            {
                GUIBenchmarkPass.body = null;
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }
    }
}
