/*
 * Keeps copies of scheduled notifications and hands those presented now to the shared application
 * through its run loop.
 */
#include "Platform/Notifications/LocalNotificationCenter.h"

#include "Platform/AppHost/Application.h"

void LocalNotificationCenter::Schedule(const ShellLocalNotification& notification)
{
    m_Scheduled.push_back(notification);
}

void LocalNotificationCenter::PresentNow(const ShellLocalNotification& notification)
{
    Application* application = GetSharedApplication();
    if (!application)
        return;
    // The caller's object may be gone by that turn, so the closure owns a copy; the application is
    // looked up again for the same reason.
    auto copy = std::make_shared<ShellLocalNotification>(notification);
    application->GetRunLoop().PerformAfterDelay([copy] {
        if (Application* current = GetSharedApplication())
            current->ReceiveLocalNotification(copy.get());
    });
}

LocalNotificationCenter& GetLocalNotificationCenter()
{
    static LocalNotificationCenter center;
    return center;
}
