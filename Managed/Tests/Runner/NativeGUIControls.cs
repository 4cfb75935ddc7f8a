// The GUI control tests' key presses: a key by its SDL name pushed into SDL's queue with the text
// event SDL sends behind a printable key (null for none; RouteSDLEvents hands them to the GUI's
// queue), false for a name SDL does not know; and the capture of the records Graphics.DrawTexture
// receives, one a line: "screen x y w h | texture ID | source x y w h | borders l r t b |
// colour r g b a | material ID" (0 for none).
using System.Runtime.CompilerServices;

namespace CorvaTests
{
    public static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool PushSDLKey(string name, bool down, string text);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BeginTextureDrawCapture();
        // The lines noted since the capture began; the capture ends.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string TakeTextureDraws();
    }
}
