// Timing and reporting for the benchmarks: the best of several rounds of each loop, figures in
// nanoseconds per operation printed as they are measured, and the goals, checked after every
// figure is out; and the empty internal call the engine calls are measured against.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using CorvaEngine;

namespace CorvaTests.Benchmarks
{
    public static class Figures
    {
        // Rounds per loop; the fastest counts, the others absorbing the JIT, caches and the
        // scheduler.
        public const int kRounds = 7;

        static readonly List<string> s_Missed = new List<string>();

        public static double Seconds(Action loop)
        {
            Stopwatch watch = Stopwatch.StartNew();
            loop();
            watch.Stop();
            return watch.Elapsed.TotalSeconds;
        }

        public static double NanosecondsPer(double seconds, int operations)
        {
            return seconds * 1e9 / operations;
        }

        public static void Report(string line)
        {
            Native.Report(line);
        }

        // A goal that missed is reported at once and fails the run at the end.
        public static void Goal(bool met, string what)
        {
            Report((met ? "  goal met: " : "  goal MISSED: ") + what);
            if (!met)
                s_Missed.Add(what);
        }

        // The goals missed since the last call fail the calling test.
        public static void FailOnMissedGoals()
        {
            string[] missed = s_Missed.ToArray();
            s_Missed.Clear();
            if (missed.Length > 0)
                Assert.Fail("missed " + missed.Length + " goal(s): " + string.Join("; ", missed));
        }

        public static string Format(double value)
        {
            return value.ToString(value < 10 ? "0.00" : "0.0", System.Globalization.CultureInfo.InvariantCulture);
        }

        // `count` internal calls that do nothing but hand back a vector: the cost of the call itself.
        public static float EmptyCalls(Transform t, int count)
        {
            float sum = 0;
            for (int i = 0; i < count; ++i)
            {
                Vector3 v;
                Native.EmptyCall(t, out v);
                sum += v.x;
            }
            return sum;
        }
    }
}
