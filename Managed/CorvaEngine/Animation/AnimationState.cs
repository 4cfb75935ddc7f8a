// One clip's playback state inside an animation component: a handle on the native state, which
// the component owns; alive while that pointer is not 0.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    // Until the engine's base of native handles lands, the state holds its pointer itself.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationState
    {
        internal IntPtr m_Ptr;

        public static implicit operator bool(AnimationState exists) { return (object)exists != null && exists.m_Ptr != IntPtr.Zero; }

        public extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float weight { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float normalizedTime { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        // A null receiver raises the null-reference exception before native code runs.
        public extern float speed { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern AnimationClip clip { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern string name { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
