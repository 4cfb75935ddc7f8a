// The native record a handle-held managed object stands for.
using System;

namespace CorvaEngine
{
    public static class HandleRecordProbe
    {
        public static IntPtr Record(Coroutine coroutine) { return coroutine.m_Ptr; }
    }
}
