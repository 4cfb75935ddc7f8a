// What the scripted doubles of pending calls were called with.
using System.Runtime.CompilerServices;

namespace CorvaTests
{
    public static partial class Native
    {
        // One line a call since the last take, each ended by "\n"; empties the record.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string TakeScriptedDoubleCalls();
    }
}
