#pragma once
// The platform's screens, the main one first. The real backend has the main screen only; tests
// connect and disconnect external screens, and each change is posted as its notification with the
// screen as the object.

#include <memory>
#include <vector>

#include "Platform/Views/Screen.h"

extern const char* const kScreenDidConnectNotification;
extern const char* const kScreenDidDisconnectNotification;

class ScreenList
{
public:
    explicit ScreenList(const Screen& mainScreen);
    ScreenList(const ScreenList&) = delete;
    ScreenList& operator=(const ScreenList&) = delete;

    Screen* MainScreen() const { return m_Screens.front().get(); }
    // In the platform's order, the main screen first.
    std::vector<Screen*> Screens() const;

    // Posts kScreenDidConnectNotification; answers the connected screen, owned by the list.
    Screen* Connect(const Screen& screen);
    // Posts kScreenDidDisconnectNotification, then forgets the screen. The main screen stays.
    void Disconnect(Screen* screen);

private:
    std::vector<std::unique_ptr<Screen>> m_Screens;
};
