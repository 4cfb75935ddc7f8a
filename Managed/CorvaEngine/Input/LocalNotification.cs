// A local notification: the constructor makes the native notification, the finaliser
// releases it.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class LocalNotification
    {
        internal IntPtr m_Ptr;

        public LocalNotification() { InitWrapper(); }
        ~LocalNotification() { Destroy(); }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void InitWrapper();
        public extern int applicationIconBadgeNumber { [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Destroy();
    }
}
