/*
 * Hands each backend event straight to the delegate, inside the caller's own call, and keeps no
 * record of the application's state. The order of launch, activation, resigning and termination
 * therefore rests with the host that calls these methods. Six lifecycle events are also posted to
 * the default notification centre with this application as sender; memory warnings, URLs, local
 * and remote notifications and registration results reach the delegate alone.
 */
#include "Platform/AppHost/Application.h"

const char* const kApplicationDidFinishLaunchingNotification = "ApplicationDidFinishLaunchingNotification";
const char* const kApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
const char* const kApplicationWillResignActiveNotification = "ApplicationWillResignActiveNotification";
const char* const kApplicationDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
const char* const kApplicationWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
const char* const kApplicationWillTerminateNotification = "ApplicationWillTerminateNotification";
const char* const kApplicationDidChangeStatusBarOrientationNotification =
    "ApplicationDidChangeStatusBarOrientationNotification";

void Application::SetStatusBarOrientation(int orientation)
{
    // Setting the value already held posts nothing: from the initial 1, a call with 1 is silent
    // and a call with 3 posts once.
    if (orientation == m_StatusBarOrientation)
        return;
    // Stored before the post, because observers run inside Post and the notification carries no
    // orientation: they read the new value from the sender.
    m_StatusBarOrientation = orientation;
    GetNotificationCenter().Post(kApplicationDidChangeStatusBarOrientationNotification, this);
}

namespace
{
// Not owned: the host that sets it must clear it before its application is destroyed.
Application* g_SharedApplication = nullptr;
} // namespace

void Application::PostLifecycle(const char* name)
{
    GetNotificationCenter().Post(name, this);
}

void Application::Launch(const LaunchOptions& options)
{
    // The delegate's answer does not change what follows; the notification is posted either way.
    m_Delegate.DidFinishLaunching(options);
    PostLifecycle(kApplicationDidFinishLaunchingNotification);
}

void Application::Activate()
{
    m_Delegate.DidBecomeActive();
    PostLifecycle(kApplicationDidBecomeActiveNotification);
}

void Application::Resign()
{
    m_Delegate.WillResignActive();
    PostLifecycle(kApplicationWillResignActiveNotification);
}

void Application::EnterBackground()
{
    m_Delegate.DidEnterBackground();
    PostLifecycle(kApplicationDidEnterBackgroundNotification);
}

void Application::EnterForeground()
{
    m_Delegate.WillEnterForeground();
    PostLifecycle(kApplicationWillEnterForegroundNotification);
}

void Application::ReceiveMemoryWarning()
{
    m_Delegate.DidReceiveMemoryWarning();
}

void Application::Terminate()
{
    m_Delegate.WillTerminate();
    PostLifecycle(kApplicationWillTerminateNotification);
}

void Application::OpenURL(const std::string& url, const std::string& sourceApplication, const std::string& annotation)
{
    m_Delegate.OpenURL(url, sourceApplication, annotation);
}

void Application::ReceiveLocalNotification(const void* notification)
{
    m_Delegate.DidReceiveLocalNotification(notification);
}

void Application::ReceiveRemoteNotification(const void* payload)
{
    m_Delegate.DidReceiveRemoteNotification(payload);
}

void Application::RegisterForRemoteNotifications(const void* deviceToken)
{
    m_Delegate.DidRegisterForRemoteNotifications(deviceToken);
}

void Application::FailToRegisterForRemoteNotifications(const void* error)
{
    m_Delegate.DidFailToRegisterForRemoteNotifications(error);
}

Application* GetSharedApplication()
{
    return g_SharedApplication;
}

void SetSharedApplication(Application* application)
{
    g_SharedApplication = application;
}
