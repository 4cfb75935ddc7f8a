// The GUI tests' capture of style draws, which only the managed test host registers: from
// BeginStyleDrawCapture on, every style draw of a repaint is noted, before culling or clipping, as
// a line "x,y,width,height|text|hover active on focus" (screen pixels; flags 0 or 1), in order;
// BeginStyleLookCapture adds "|font style r g b a" to each line (the style's font style, the GUI's
// content colour at the draw).
using System.Runtime.CompilerServices;

namespace CorvaTests
{
    public static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BeginStyleDrawCapture();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BeginStyleLookCapture();
        // The lines noted since the capture began, each ended by a line feed; the capture ends.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string TakeStyleDraws();
    }
}
