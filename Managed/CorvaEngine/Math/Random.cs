// The scripts' one pseudo-random generator. Its state and arithmetic live in native code, shared
// by every script of the process; this class only forwards.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class Random
    {
        Random() { }

        // Restarts the sequence: the same calls after the same seed give the same values.
        public static extern int seed { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        // In [0, 1], both ends reachable.
        public static extern float value { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        // Either end can occur; min above max is allowed.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float Range(float min, float max);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int RandomRangeInt(int min, int max);
        // In [min, max) when min < max, in (max, min] when min > max, min when they are equal
        // (which draws nothing).
        public static int Range(int min, int max) { return RandomRangeInt(min, max); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void GetRandomUnitCircle(ref Vector2 output);
        public static Vector2 insideUnitCircle
        {
            get
            {
                Vector2 point = new Vector2(0f, 0f);
                GetRandomUnitCircle(ref point);
                return point;
            }
        }
    }
}
