/*
 * Keeps observers in one list in the order they were added and runs the matching ones inside Post,
 * on the poster's call stack.
 */
#include "Platform/AppHost/NotificationCenter.h"

#include <algorithm>

int NotificationCenter::AddObserver(const std::string& name, const void* sender, Observer observer)
{
    // Tokens count up from 1 and are not reused after a removal, so an old token cannot remove a
    // newer observer.
    const int token = m_NextToken++;
    m_Entries.push_back(Entry{token, name, sender, std::move(observer)});
    return token;
}

void NotificationCenter::RemoveObserver(int token)
{
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                   [token](const Entry& entry) { return entry.token == token; }),
                    m_Entries.end());
}

void NotificationCenter::Post(const std::string& name, const void* sender, const NotificationUserInfo& userInfo)
{
    const Notification notification{name, sender, userInfo};
    // Observers may add or remove observers while the post runs: deliver to those present now.
    std::vector<Entry> matching;
    // A post with a null sender reaches only the observers registered for any sender.
    for (const Entry& entry : m_Entries)
        if (entry.name == name && (entry.sender == nullptr || entry.sender == sender))
            matching.push_back(entry);
    for (const Entry& entry : matching)
    {
        // The copy in matching keeps the function alive even when an observer removes itself while
        // it runs.
        const bool stillObserving = std::any_of(m_Entries.begin(), m_Entries.end(),
                                                [&](const Entry& live) { return live.token == entry.token; });
        if (stillObserving)
            entry.observer(notification);
    }
}

NotificationCenter& GetDefaultNotificationCenter()
{
    static NotificationCenter center;
    return center;
}
