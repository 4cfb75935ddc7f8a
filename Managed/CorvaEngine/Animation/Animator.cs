// The state-machine animator; scripts reach it here for its name hashes only.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class Animator
    {
        // The CRC-32 of the name's UTF-8 bytes; 0 for null or empty names.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int StringToHash(string name);
    }
}
