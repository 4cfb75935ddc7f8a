#pragma once
// An application delegate that takes every event and does nothing with it: the base of hosts and
// tests that need a delegate for only some events, which they override.

#include <string>

#include "Platform/AppHost/Application.h"

class QuietApplicationDelegate : public ApplicationDelegate
{
public:
    // `orientations`: the supported orientations mask it reports.
    explicit QuietApplicationDelegate(int orientations = 0) : m_Orientations(orientations) {}

    bool DidFinishLaunching(const LaunchOptions&) override { return true; }
    void DidBecomeActive() override {}
    void WillResignActive() override {}
    void DidEnterBackground() override {}
    void WillEnterForeground() override {}
    void DidReceiveMemoryWarning() override {}
    void WillTerminate() override {}
    void DidReceiveLocalNotification(const void*) override {}
    void DidReceiveRemoteNotification(const void*) override {}
    void DidRegisterForRemoteNotifications(const void*) override {}
    void DidFailToRegisterForRemoteNotifications(const void*) override {}
    bool OpenURL(const std::string&, const std::string&, const std::string&) override { return false; }
    int SupportedInterfaceOrientations() override { return m_Orientations; }

protected:
    ~QuietApplicationDelegate() = default;

private:
    int m_Orientations;
};
