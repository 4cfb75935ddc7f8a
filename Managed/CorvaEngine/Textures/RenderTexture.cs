// A texture cameras render into; it reports its own size, not the texture base's.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class RenderTexture : Texture
    {
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetWidth(RenderTexture mono);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetHeight(RenderTexture mono);

        public override int height { get { return Internal_GetHeight(this); } }
        public override int width { get { return Internal_GetWidth(this); } }
    }
}
