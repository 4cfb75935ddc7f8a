// The application's notifications as the sessions and the bootstrap clear them.
using CorvaEngine;

public static class NotificationSettings
{
    // Delivered local and remote notifications go, and so do the scheduled local ones.
    public static void ClearNotifications()
    {
        NotificationServices.ClearLocalNotifications();
        NotificationServices.ClearRemoteNotifications();
        NotificationServices.CancelAllLocalNotifications();
    }
}
