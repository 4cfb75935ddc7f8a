#pragma once
// The shared application: its delegate, run loop and notification centre, the status bar, and
// the entries through which the host's backend delivers lifecycle, URL and notification events.
// Each lifecycle event reaches the delegate first and is then posted as its notification.

#include <string>

#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/AppHost/RunLoop.h"

struct LaunchOptions
{
    // Not owned; null when the launch did not come from one.
    const void* localNotification = nullptr;
    const void* remoteNotification = nullptr;
};

class ApplicationDelegate
{
public:
    virtual bool DidFinishLaunching(const LaunchOptions& options) = 0;
    virtual void DidBecomeActive() = 0;
    virtual void WillResignActive() = 0;
    virtual void DidEnterBackground() = 0;
    virtual void WillEnterForeground() = 0;
    virtual void DidReceiveMemoryWarning() = 0;
    virtual void WillTerminate() = 0;
    virtual void DidReceiveLocalNotification(const void* notification) = 0;
    virtual void DidReceiveRemoteNotification(const void* payload) = 0;
    virtual void DidRegisterForRemoteNotifications(const void* deviceToken) = 0;
    virtual void DidFailToRegisterForRemoteNotifications(const void* error) = 0;
    // Empty texts stand for absent values.
    virtual bool OpenURL(const std::string& url, const std::string& sourceApplication,
                         const std::string& annotation) = 0;
    virtual int SupportedInterfaceOrientations() = 0;

protected:
    ~ApplicationDelegate() = default;
};

// The lifecycle notification names the host posts after the delegate's method.
extern const char* const kApplicationDidFinishLaunchingNotification;
extern const char* const kApplicationDidBecomeActiveNotification;
extern const char* const kApplicationWillResignActiveNotification;
extern const char* const kApplicationDidEnterBackgroundNotification;
extern const char* const kApplicationWillEnterForegroundNotification;
extern const char* const kApplicationWillTerminateNotification;
// Posted by the application, as sender, when the status bar's orientation changes.
extern const char* const kApplicationDidChangeStatusBarOrientationNotification;

class Application
{
public:
    explicit Application(ApplicationDelegate& delegate) : m_Delegate(delegate) {}

    ApplicationDelegate& GetDelegate() { return m_Delegate; }
    RunLoop& GetRunLoop() { return m_RunLoop; }
    NotificationCenter& GetNotificationCenter() { return GetDefaultNotificationCenter(); }

    // Events from the backend.
    void Launch(const LaunchOptions& options = {});
    void Activate();
    void Resign();
    void EnterBackground();
    void EnterForeground();
    void ReceiveMemoryWarning();
    void Terminate();
    void OpenURL(const std::string& url, const std::string& sourceApplication = std::string(),
                 const std::string& annotation = std::string());
    void ReceiveLocalNotification(const void* notification);
    // There is no remote-notification source on this system: these entries are its stand-in.
    void ReceiveRemoteNotification(const void* payload);
    void RegisterForRemoteNotifications(const void* deviceToken);
    void FailToRegisterForRemoteNotifications(const void* error);

    // The status bar of the main screen.
    void SetStatusBarHidden(bool hidden) { m_StatusBarHidden = hidden; }
    bool IsStatusBarHidden() const { return m_StatusBarHidden; }
    // A change posts kApplicationDidChangeStatusBarOrientationNotification.
    void SetStatusBarOrientation(int orientation);
    int GetStatusBarOrientation() const { return m_StatusBarOrientation; }
    // Points; 0 while hidden.
    int GetStatusBarHeight() const { return m_StatusBarHidden ? 0 : 20; }
    // The status bar's network-activity indicator.
    void SetNetworkActivityIndicatorVisible(bool visible) { m_NetworkActivityIndicatorVisible = visible; }
    bool IsNetworkActivityIndicatorVisible() const { return m_NetworkActivityIndicatorVisible; }

    // The loop of the backend ends after the current turn.
    void RequestStop() { m_StopRequested = true; }
    bool IsStopRequested() const { return m_StopRequested; }

private:
    void PostLifecycle(const char* name);

    ApplicationDelegate& m_Delegate;
    RunLoop m_RunLoop;
    bool m_StatusBarHidden = false;
    int m_StatusBarOrientation = 1;
    bool m_NetworkActivityIndicatorVisible = false;
    bool m_StopRequested = false;
};

// The shared application while RunApplication (or a test's fake host) runs; null otherwise.
Application* GetSharedApplication();
void SetSharedApplication(Application* application);

class AppHostEventPump;

// Real host: launch, then activation; each turn on CLOCK_MONOTONIC with a refresh every 1/60 s;
// SIGINT or SIGTERM give resign, then terminate, and end the loop. A window backend's pump (not
// owned; null headless) delivers its events once each turn. Unpaced, each refresh follows the last
// turn at once (for a clock that does not come from the wall). Answers 0.
int RunApplication(int argc, char** argv, ApplicationDelegate& delegate, AppHostEventPump* pump = nullptr,
                   bool paced = true);
