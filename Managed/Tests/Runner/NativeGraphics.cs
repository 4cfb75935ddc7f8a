// Test calls of the font, gizmo, gradient and texture-drawing topic: the lines the recording
// double of the draw call wrote since the last take ("Graphics.DrawTexture"), the last record
// Graphics.DrawTexture received (false when none; take it into a local,
// as the native side writes the references without the collector's barrier), and the font's
// texture-rebuilt callback called by name through the engine's method cache (false without one),
// and the native gradients not yet freed (a finaliser's release is counted once the main thread
// has run it); a dynamic font over DejaVu Sans (size 16, the given ascent, a 256 x 256 alpha
// texture kept as a pixel copy), a texel of its texture (-1 outside), and FreeType's own glyph
// (metrics: width, rows, left, top, 26.6 advance; coverage rows top to bottom).
using System.Runtime.CompilerServices;
using CorvaEngine;

namespace CorvaTests
{
    public static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool InvokeFontTextureRebuilt(Font font);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int LiveGradientCount();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int MaxTextureSize();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Font MakeDynamicFont(float ascent);
        // The same over DejaVu Sans Mono.
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Font MakeMonospaceFont(float ascent);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int FontTexel(Font font, int x, int y);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern byte[] FreeTypeGlyph(char c, int size, int[] metrics);
    }
}
