// A running coroutine, made only by the engine; its native record is released when the managed
// object is finalised (the release itself waits for the main thread).
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Coroutine
    {
        internal IntPtr m_Ptr = IntPtr.Zero;

        Coroutine() { }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void ReleaseCoroutine();

        ~Coroutine() { ReleaseCoroutine(); }
    }
}
