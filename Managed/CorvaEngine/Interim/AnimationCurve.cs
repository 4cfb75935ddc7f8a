// Interim: an animation curve, a wrapper that keeps its native value's pointer first.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationCurve
    {
        internal IntPtr m_Ptr;
        public AnimationCurve() { m_Ptr = Internal_Create(); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern IntPtr Internal_Create();
    }
}
