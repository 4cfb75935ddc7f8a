// The device's generation code (0 for a model the engine does not know).
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class iPhone
    {
        public static extern int generation { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
