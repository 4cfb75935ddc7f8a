// Interim: an operation that finishes over later frames; its native record is held by pointer.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class AsyncOperation
    {
        internal IntPtr m_Ptr;
        [MethodImpl(MethodImplOptions.InternalCall)] internal extern void InternalDestroy();
    }
}
