// The older keyboard wrapper: one native request, released by its finaliser.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class iPhoneKeyboard
    {
        internal IntPtr m_Ptr;

        ~iPhoneKeyboard() { Destroy(); }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Destroy();
    }
}
