// Interim: a shader found by name, and property names as IDs.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Shader : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Shader Find(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int PropertyToID(string name);
    }
}
