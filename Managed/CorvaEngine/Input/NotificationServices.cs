// Presenting a local notification now, cancelling the scheduled ones and forgetting the
// received ones.
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class NotificationServices
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void PresentLocalNotificationNow(LocalNotification notification);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void CancelAllLocalNotifications();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ClearLocalNotifications();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ClearRemoteNotifications();
    }
}
