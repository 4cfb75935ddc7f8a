#pragma once
// Synchronous notifications: a name, a sender and a small user-info record, delivered to the
// observers of that name registered for that sender or for any sender, in registration order.

#include <functional>
#include <map>
#include <string>
#include <vector>

struct NotificationUserInfo
{
    // Text entries by key ("url", "sourceApplication", ...).
    std::map<std::string, std::string> values;
    // The platform object the notification carries (a received notification, a token), not owned.
    const void* object = nullptr;
};

struct Notification
{
    std::string name;
    const void* sender = nullptr;
    NotificationUserInfo userInfo;
};

class NotificationCenter
{
public:
    using Observer = std::function<void(const Notification&)>;
    // A null sender observes the name from any sender. Answers a token for RemoveObserver.
    int AddObserver(const std::string& name, const void* sender, Observer observer);
    void RemoveObserver(int token);
    void Post(const std::string& name, const void* sender, const NotificationUserInfo& userInfo = {});

private:
    struct Entry
    {
        int token;
        std::string name;
        const void* sender;
        Observer observer;
    };
    std::vector<Entry> m_Entries;
    int m_NextToken = 1;
};

// The application's default centre.
NotificationCenter& GetDefaultNotificationCenter();
