// The clock held buttons and scrollbar arrows repeat by: milliseconds that only move forward, so
// that a change of the time of day neither stalls nor races the repeat. Tests put their own
// source in its place.
using System;
using System.Diagnostics;

namespace CorvaEngine
{
    internal static class GUIRepeatClock
    {
        static Func<long> s_Source = MonotonicMilliseconds;

        internal static long now { get { return s_Source(); } }

        // Null puts the monotonic clock back.
        internal static void Replace(Func<long> source) { s_Source = source ?? MonotonicMilliseconds; }

        static long MonotonicMilliseconds()
        {
            long ticksPerMillisecond = Stopwatch.Frequency / 1000;
            return ticksPerMillisecond > 0 ? Stopwatch.GetTimestamp() / ticksPerMillisecond : Stopwatch.GetTimestamp() * 1000 / Stopwatch.Frequency;
        }
    }
}
