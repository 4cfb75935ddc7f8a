// Interim: a running coroutine; the native record it stands for is released by its finaliser.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Coroutine
    {
        internal IntPtr m_Ptr = IntPtr.Zero;
        [MethodImpl(MethodImplOptions.InternalCall)] extern void ReleaseCoroutine();
        ~Coroutine() { ReleaseCoroutine(); }
    }
}
