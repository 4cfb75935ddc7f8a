// Local notifications over the notification center and the received lists the shell fills.
using System;
using System.Collections;
using CorvaEngine;

namespace CorvaTests.InputTests
{
    public static class NotificationTests
    {
        [CorvaTest]
        public static void BadgeReachesThePlatformNotification()
        {
            var n = new LocalNotification();
            Assert.Equal(0, Native.NotificationBadge(n), "a new notification");
            n.applicationIconBadgeNumber = 7;
            Assert.Equal(7, Native.NotificationBadge(n), "set from C#");
            n.Destroy();
            n.Destroy();
            Assert.Equal(-1, Native.NotificationBadge(n), "released");
            // A destroyed handle has no record: nothing to set or present.
            n.applicationIconBadgeNumber = 9;
            NotificationServices.PresentLocalNotificationNow(n);
        }

        // The center hands it to the application on a later turn of the run loop, which files it
        // among the received ones.
        [CorvaTest]
        public static IEnumerator APresentedNotificationArrivesOnALaterTurn()
        {
            NotificationServices.ClearLocalNotifications();
            var n = new LocalNotification();
            n.applicationIconBadgeNumber = 42;
            NotificationServices.PresentLocalNotificationNow(n);
            Assert.Equal(0, Native.ReceivedLocalNotificationCount(), "not in the same turn");
            yield return null;
            Assert.Equal(1, Native.ReceivedLocalNotificationCount(), "received after the next turn");
            Assert.Equal(42, Native.ReceivedLocalNotificationBadge(0), "with its badge number");
            n.Destroy();
            NotificationServices.ClearLocalNotifications();
        }

        [CorvaTest]
        public static void PresentingNullRaises()
        {
            NullReferenceException e = Assert.Throws<NullReferenceException>(
                () => NotificationServices.PresentLocalNotificationNow(null), "null");
            Assert.Equal("(null)", e.Message, "message");
        }

        [CorvaTest]
        public static void CancelAllEmptiesTheScheduledList()
        {
            Native.ScheduleTestNotification(1);
            Native.ScheduleTestNotification(2);
            Assert.True(Native.ScheduledNotificationCount() >= 2, "scheduled");
            NotificationServices.CancelAllLocalNotifications();
            Assert.Equal(0, Native.ScheduledNotificationCount(), "cancelled");
        }

        [CorvaTest]
        public static void ClearCallsEmptyTheReceivedLists()
        {
            Native.ReceiveTestNotifications(3);
            Native.ReceiveTestNotifications(4);
            Assert.True(Native.ReceivedLocalNotificationCount() >= 2, "local received");
            Assert.True(Native.ReceivedRemoteNotificationCount() >= 2, "remote received");
            NotificationServices.ClearLocalNotifications();
            NotificationServices.ClearLocalNotifications();
            Assert.Equal(0, Native.ReceivedLocalNotificationCount(), "local cleared");
            Assert.True(Native.ReceivedRemoteNotificationCount() >= 2, "remote kept");
            NotificationServices.ClearRemoteNotifications();
            NotificationServices.ClearRemoteNotifications();
            Assert.Equal(0, Native.ReceivedRemoteNotificationCount(), "remote cleared");
        }
    }
}
