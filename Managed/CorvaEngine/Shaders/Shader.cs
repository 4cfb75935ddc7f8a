// A shader found by name, and shader property names as the integer IDs material calls take.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Shader : Object
    {
        public Shader() {}

        // Null when no shader has the name.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Shader Find(string name);
        // -1 for a null name.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int PropertyToID(string name);
    }
}
