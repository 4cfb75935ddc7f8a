// Interim: a GUI style, a wrapper that keeps its native value's pointer first.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GUIStyle
    {
        internal IntPtr m_Ptr;
        public GUIStyle() { m_Ptr = Internal_Create(); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern IntPtr Internal_Create();
    }
}
