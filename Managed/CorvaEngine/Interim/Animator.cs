// Interim: animator names as hashes.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class Animator
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int StringToHash(string name);
    }
}
