/*
 * Posts the main view's notifications through the default center and connects listeners to them.
 * Registering asks a listener about each message in kMessages and adds one observer for each it
 * answers; the observer tokens are kept under the listener's address so that unregistering can
 * remove them.
 */
#include "Classes/UI/MainViewNotifications.h"

#include <map>
#include <vector>

#include "Platform/AppHost/NotificationCenter.h"

const char* const kCorvaMainViewWillAppear = "kCorvaMainViewWillAppear";
const char* const kCorvaMainViewDidAppear = "kCorvaMainViewDidAppear";
const char* const kCorvaMainViewWillDisappear = "kCorvaMainViewWillDisappear";
const char* const kCorvaMainViewDidDisappear = "kCorvaMainViewDidDisappear";

namespace
{
struct MessageName
{
    MainViewMessage message;
    // Points at the name variable rather than at its text, because the variables are not constexpr
    // and only their addresses can go into a constexpr table.
    const char* const* name;
};
constexpr MessageName kMessages[] = {
    {MainViewMessage::kViewWillAppear, &kCorvaMainViewWillAppear},
    {MainViewMessage::kViewDidAppear, &kCorvaMainViewDidAppear},
    {MainViewMessage::kViewWillDisappear, &kCorvaMainViewWillDisappear},
    {MainViewMessage::kViewDidDisappear, &kCorvaMainViewDidDisappear},
};

// The observer tokens of each registered listener.
std::map<MainViewListener*, std::vector<int>>& Registrations()
{
    static std::map<MainViewListener*, std::vector<int>> registrations;
    return registrations;
}
} // namespace

void PostMainViewNotification(const char* name, const void* rootViewController)
{
    GetDefaultNotificationCenter().Post(name, rootViewController);
}

void RegisterMainViewListener(MainViewListener& listener)
{
    // Registering the same listener again appends to the same entry, and one unregister removes
    // both sets of tokens.
    std::vector<int>& tokens = Registrations()[&listener];
    for (const MessageName& entry : kMessages)
    {
        if (!listener.Answers(entry.message))
            continue;
        const MainViewMessage message = entry.message;
        // The callback holds a reference to the listener, so the listener must be unregistered
        // before it is destroyed; its base destructor does not do this.
        tokens.push_back(GetDefaultNotificationCenter().AddObserver(
            *entry.name, nullptr,
            [&listener, message](const Notification& notification) { listener.OnMainViewMessage(message, notification); }));
    }
}

void UnregisterMainViewListener(MainViewListener& listener)
{
    const auto found = Registrations().find(&listener);
    if (found == Registrations().end())
        return;
    for (int token : found->second)
        GetDefaultNotificationCenter().RemoveObserver(token);
    Registrations().erase(found);
}
