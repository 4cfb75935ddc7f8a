#pragma once
// The script's local-notification operations over the notification layer.

struct LocalNotificationHolder;

namespace LocalNotification
{
// A new empty platform notification in the holder, or none when the system has none.
void Create(LocalNotificationHolder& holder);
// Drops the platform notification; the caller frees the holder.
void Destroy(LocalNotificationHolder& holder);
void SetApplicationIconBadgeNumber(LocalNotificationHolder& holder, int number);
} // namespace LocalNotification

void PresentLocalNotificationNow(const LocalNotificationHolder& holder);
void CancelAllLocalNotifications();
