// The base of the renderer components: whether it draws, its material slots and its world bounds.
// material and materials answer the renderer's own copies, made on first access in place of the
// shared ones; sharedMaterial answers slot 0 as it is.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Renderer : Component
    {
        public extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Material material { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Material sharedMaterial { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern Material[] materials { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Bounds bounds { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
