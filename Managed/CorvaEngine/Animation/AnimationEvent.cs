// An event of an animation clip. The native event comes first; the flag after it says whether this
// object owns the event (and frees it when finalised) or only looks at one a clip owns.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationEvent
    {
        internal IntPtr m_Ptr;
        internal int m_OwnsData;

        ~AnimationEvent()
        {
            if (m_OwnsData != 0)
                Destroy();
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Destroy();
    }
}
