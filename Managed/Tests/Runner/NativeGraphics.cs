// Test calls of the font, gizmo, gradient and texture-drawing topic: the lines the recording
// doubles of the font and draw calls wrote since the last take ("Font.GetCharacterInfo(U+0041,
// 12, 0)"), the last record Graphics.DrawTexture received (false when none; take it into a local,
// as the native side writes the references without the collector's barrier), and the font's
// texture-rebuilt callback called by name through the engine's method cache (false without one),
// and the native gradients not yet freed (a finaliser's release is counted once the main thread
// has run it).
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests
{
    public static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string[] TakeDoubleCalls();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool LastDrawTexture(out DrawTextureArguments arguments);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool InvokeFontTextureRebuilt(Font font);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int LiveGradientCount();
    }
}
