// Interim: the base of every texture: its size, sampler settings and native name.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Texture : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetWidth(Texture mono);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetHeight(Texture mono);
        public int width { get { return Internal_GetWidth(this); } }
        public int height { get { return Internal_GetHeight(this); } }
        public extern int filterMode { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern int wrapMode { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern int GetNativeTextureID();
    }
}
