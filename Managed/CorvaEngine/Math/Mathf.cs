// Float math of the engine.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public static class Mathf
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int ClosestPowerOfTwo(int value);
    }
}
