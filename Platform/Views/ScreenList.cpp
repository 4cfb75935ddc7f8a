/*
 * Owns the screens and announces arrivals and departures through the default notification center,
 * with the main screen at index 0 throughout.
 */
#include "Platform/Views/ScreenList.h"

#include <algorithm>

#include "Platform/AppHost/NotificationCenter.h"

const char* const kScreenDidConnectNotification = "ScreenDidConnectNotification";
const char* const kScreenDidDisconnectNotification = "ScreenDidDisconnectNotification";

ScreenList::ScreenList(const Screen& mainScreen)
{
    m_Screens.push_back(std::make_unique<Screen>(mainScreen));
}

std::vector<Screen*> ScreenList::Screens() const
{
    std::vector<Screen*> screens;
    for (const auto& screen : m_Screens)
        screens.push_back(screen.get());
    return screens;
}

Screen* ScreenList::Connect(const Screen& screen)
{
    // Each screen has its own allocation, so its address holds when the vector grows and pointers
    // stay good until that screen is disconnected.
    m_Screens.push_back(std::make_unique<Screen>(screen));
    Screen* connected = m_Screens.back().get();
    GetDefaultNotificationCenter().Post(kScreenDidConnectNotification, connected);
    return connected;
}

void ScreenList::Disconnect(Screen* screen)
{
    // The search starts after the main screen, so that one, null and unknown pointers return
    // without a post.
    const auto found = std::find_if(m_Screens.begin() + 1, m_Screens.end(),
                                    [screen](const std::unique_ptr<Screen>& s) { return s.get() == screen; });
    if (found == m_Screens.end())
        return;
    // Observers still see the screen while they hear of its going.
    GetDefaultNotificationCenter().Post(kScreenDidDisconnectNotification, screen);
    // Searched again, because an observer that connects a screen during the post can invalidate
    // the earlier iterator.
    m_Screens.erase(std::find_if(m_Screens.begin() + 1, m_Screens.end(),
                                 [screen](const std::unique_ptr<Screen>& s) { return s.get() == screen; }));
}
