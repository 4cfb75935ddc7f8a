// The scripts' random generator, seeded and drawn in native code.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class Random
    {
        public static extern int seed { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern float value { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern float Range(float min, float max);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int RandomRangeInt(int min, int max);
        public static int Range(int min, int max) { return RandomRangeInt(min, max); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void GetRandomUnitCircle(out Vector2 output);
        public static Vector2 insideUnitCircle { get { Vector2 r; GetRandomUnitCircle(out r); return r; } }
    }
}
