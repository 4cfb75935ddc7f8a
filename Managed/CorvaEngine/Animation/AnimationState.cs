// One clip's playback state inside an animation component: a handle on the native state, which
// the component owns; alive while that pointer is not 0.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class AnimationState : NativeReference
    {
        public extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float weight { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern float normalizedTime { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        // A null receiver raises the null-reference exception before native code runs.
        public extern float speed { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern AnimationClip clip { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern string name { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
