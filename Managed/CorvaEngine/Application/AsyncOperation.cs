// Work that finishes over later frames (a level load, an authorisation request); the native
// operation is held by pointer and given back when the managed object is finalised.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public class AsyncOperation
    {
        internal IntPtr m_Ptr;

        [MethodImpl(MethodImplOptions.InternalCall)] internal extern void InternalDestroy();

        // An object the engine never filled (a request made with new) holds nothing to give back;
        // the native call would raise on it on the finaliser thread.
        ~AsyncOperation()
        {
            if (m_Ptr != IntPtr.Zero)
                InternalDestroy();
        }
    }
}
