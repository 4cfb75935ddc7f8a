// What Graphics.DrawTexture draws, read by native code in place: 72 bytes on 64-bit, the two
// references on their own alignment (texture at 16, material at 64), the source rectangle at 24,
// the borders at 40 and the byte colour at 56.
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct DrawTextureArguments
    {
        // Where to draw, in GUI screen coordinates.
        public Rect screenRect;
        public Texture texture;
        // The part of the texture to draw, in 0..1 texture coordinates.
        public Rect sourceRect;
        // Pixels at each edge that are not stretched.
        public int leftBorder;
        public int rightBorder;
        public int topBorder;
        public int bottomBorder;
        public Color32 color;
        public Material material;
    }
}
