// The GUI control tests' key presses: a key by its SDL name pushed into SDL's queue with the text
// event SDL sends behind a printable key (null for none; RouteSDLEvents hands them to the GUI's
// queue), false for a name SDL does not know.
using System.Runtime.CompilerServices;

namespace CorvaTests
{
    public static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool PushSDLKey(string name, bool down, string text);
    }
}
