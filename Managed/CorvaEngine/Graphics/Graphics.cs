// Drawing outside the render loops. The GUI's texture drawing fills the record; the native side
// draws it as a textured screen quad through the immediate GUI path.
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class Graphics
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DrawTexture(ref DrawTextureArguments arguments);
    }
}
