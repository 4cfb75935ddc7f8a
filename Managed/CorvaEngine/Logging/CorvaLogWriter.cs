// Text written straight to the engine log.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class CorvaLogWriter
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void WriteStringToCorvaLog(string s);
    }
}
