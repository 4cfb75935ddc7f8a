// The benchmarks' internal calls that only the managed test host registers, beside the math and
// transform ones in Native.cs.
using System.Runtime.CompilerServices;

namespace CorvaTests
{
    public static partial class Native
    {
        // Registers the function behind the engine's registered call (full name, as in the engine's
        // tables) under the alias as well; false when the engine has no such call. Call it before
        // the first call of the aliased method.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool AliasInternalCall(string engineCall, string alias);
        // The shape of Input.GetTouch (an index in, a touch record out), doing nothing.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern CorvaEngine.Touch EmptyTouchCall(int index);
    }
}
