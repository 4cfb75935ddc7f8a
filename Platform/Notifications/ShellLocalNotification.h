#pragma once
// One local notification as the notification layer keeps it: copied when scheduled, presented or
// received, like the platform object it stands for.

#include <string>

class ShellLocalNotification
{
public:
    std::string alertBody;
    std::string alertAction;
    std::string soundName;
    // Seconds on the notification layer's clock; 0 means at once.
    double fireDate = 0.0;
    int applicationIconBadgeNumber = 0;
};
