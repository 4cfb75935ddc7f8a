#pragma once
// The local notifications of this application, kept by the layer: scheduled ones stay until
// cancelled; one presented now reaches the application delegate's did-receive on a later run-loop
// turn, as the platform delivers it to an application in the foreground. There is no
// remote-notification source on this system: payloads, device tokens and registration errors
// come in through the application's entries.

#include <memory>
#include <vector>

#include "Platform/Notifications/ShellLocalNotification.h"

class Application;

class LocalNotificationCenter
{
public:
    // False stands for a system without local notifications: nothing can be created.
    void SetAvailable(bool available) { m_Available = available; }
    bool IsAvailable() const { return m_Available; }
    // False stands for a system whose application cannot list its scheduled notifications.
    void SetListsScheduled(bool lists) { m_ListsScheduled = lists; }
    bool ListsScheduled() const { return m_ListsScheduled; }

    void Schedule(const ShellLocalNotification& notification);
    const std::vector<ShellLocalNotification>& GetScheduled() const { return m_Scheduled; }
    void CancelAll() { m_Scheduled.clear(); }
    // Delivered to the shared application on a later turn of its run loop; nothing without one.
    void PresentNow(const ShellLocalNotification& notification);

private:
    std::vector<ShellLocalNotification> m_Scheduled;
    bool m_Available = true;
    bool m_ListsScheduled = true;
};

LocalNotificationCenter& GetLocalNotificationCenter();
