/*
 * Carries the scripts' operations on a holder's platform notification to the notification center.
 * A holder may be empty, because the center was not available at Create or because Destroy has
 * run, so the badge and present calls check it first and then do nothing.
 */
#include "Classes/EnginePlatform/LocalNotification.h"

#include "Classes/EnginePlatform/ReceivedNotifications.h"
#include "Platform/Notifications/LocalNotificationCenter.h"

void LocalNotification::Create(LocalNotificationHolder& holder)
{
    if (GetLocalNotificationCenter().IsAvailable())
        holder.notification = std::make_unique<ShellLocalNotification>();
}

void LocalNotification::Destroy(LocalNotificationHolder& holder)
{
    holder.notification.reset();
}

void LocalNotification::SetApplicationIconBadgeNumber(LocalNotificationHolder& holder, int number)
{
    if (holder.notification)
        holder.notification->applicationIconBadgeNumber = number;
}

void PresentLocalNotificationNow(const LocalNotificationHolder& holder)
{
    if (holder.notification)
        GetLocalNotificationCenter().PresentNow(*holder.notification);
}

void CancelAllLocalNotifications()
{
    // Cancelling goes ahead only when the center reports that it lists scheduled notifications.
    LocalNotificationCenter& center = GetLocalNotificationCenter();
    if (center.ListsScheduled())
        center.CancelAll();
}
