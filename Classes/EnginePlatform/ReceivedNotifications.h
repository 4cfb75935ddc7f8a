#pragma once
// What the application received for scripts: local notifications (copies), remote notifications
// (engine records), the last remote-notification device token and registration error. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RemoteNotification;
class ShellLocalNotification;

// The native side of one managed local notification: the platform notification it owns, or none
// when the system has no local notifications.
struct LocalNotificationHolder
{
    std::unique_ptr<ShellLocalNotification> notification;
    LocalNotificationHolder();
    ~LocalNotificationHolder();
};

const std::vector<std::unique_ptr<LocalNotificationHolder>>& GetReceivedLocalNotifications();
const std::vector<std::unique_ptr<RemoteNotification>>& GetReceivedRemoteNotifications();
// Null before a token came.
const std::vector<uint8_t>* GetRemoteNotificationDeviceToken();
const std::string& GetRemoteNotificationRegistrationError();

void ClearReceivedLocalNotifications();
void ClearReceivedRemoteNotifications();
