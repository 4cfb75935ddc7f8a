// The GUI control tests' capture of the native style drawing: each draw as
// "x y width height 'text' HAOF" (hover, active, on, keyboard focus; '.' for a flag not set), in
// the order drawn, from the begin of a capture to its end; and a key by its SDL name pushed into
// SDL's queue with the text event SDL sends behind a printable key (null for none; RouteSDLEvents
// hands them to the GUI's queue), false for a name SDL does not know.
using System.Runtime.CompilerServices;

namespace CorvaTests
{
    public static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BeginStyleDrawCapture();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void EndStyleDrawCapture();
        // The draws since the begin or the last take; the list starts empty again.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string[] TakeStyleDraws();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool PushSDLKey(string name, bool down, string text);
    }
}
