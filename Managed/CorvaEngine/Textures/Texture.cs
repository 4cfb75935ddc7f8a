// The base of every texture: its size, the sampler settings scripts may change and the graphics
// API's name of the uploaded texture.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Texture : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetWidth(Texture mono);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetHeight(Texture mono);

        // Height is declared before width: that is the order of their virtual slots, which the
        // textures deriving from this one (render textures) override.
        public virtual int height { get { return Internal_GetHeight(this); } }
        public virtual int width { get { return Internal_GetWidth(this); } }

        // Mode codes pass unchanged: filter 0 point, 1 bilinear, 2 trilinear; wrap 0 repeat, 1 clamp.
        public extern int filterMode { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int wrapMode { [MethodImpl(MethodImplOptions.InternalCall)] set; }

        [MethodImpl(MethodImplOptions.InternalCall)] public extern int GetNativeTextureID();
    }
}
