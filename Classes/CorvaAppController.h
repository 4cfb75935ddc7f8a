#pragma once
// The application delegate: starts the engine without graphics at launch and with graphics on
// the first activation, pauses and resumes it, republishes notification and URL events, and
// (its rendering part) owns the display link that paces the frames.

#include <string>

#include "Platform/AppHost/Application.h"

class DisplayLink;

extern const char* const kCorvaDidReceiveLocalNotification;
extern const char* const kCorvaDidReceiveRemoteNotification;
extern const char* const kCorvaDidRegisterForRemoteNotificationsWithDeviceToken;
extern const char* const kCorvaDidFailToRegisterForRemoteNotificationsWithError;
extern const char* const kCorvaOnOpenURL;

class RenderPluginDelegate;

class CorvaAppController : public ApplicationDelegate
{
public:
    virtual ~CorvaAppController();

    bool DidFinishLaunching(const LaunchOptions& options) override;
    void DidBecomeActive() override;
    void WillResignActive() override;
    void DidEnterBackground() override;
    void WillEnterForeground() override;
    void DidReceiveMemoryWarning() override;
    void WillTerminate() override;
    void DidReceiveLocalNotification(const void* notification) override;
    void DidReceiveRemoteNotification(const void* payload) override;
    void DidRegisterForRemoteNotifications(const void* deviceToken) override;
    void DidFailToRegisterForRemoteNotifications(const void* error) override;
    bool OpenURL(const std::string& url, const std::string& sourceApplication, const std::string& annotation) override;
    int SupportedInterfaceOrientations() override { return 30; }

    void startCorva();
    // Empty hooks a subclass may fill.
    virtual void preStartCorva() {}
    virtual void shouldAttachRenderDelegate() {}
    // A plug-in's listener to the surface lifecycle; not owned.
    RenderPluginDelegate* renderDelegate = nullptr;

    // Rendering.
    void createDisplayLink();
    void repaintDisplayLink();
    void repaint();
    void FollowDeviceTurn();
    void callbackGfxInited();
    void callbackPresent();
    void callbackFramerateChange(int framesPerSecond);
    DisplayLink* displayLink() const { return m_DisplayLink; }

private:
    DisplayLink* m_DisplayLink = nullptr;
    // The engine start runs once even when two activations scheduled it.
    bool m_StartScheduled = false;
};

// The shared application's delegate when it is a CorvaAppController.
CorvaAppController* GetCorvaAppController();
// For the engine and the platform bridges: the game view's content orientation, through the
// shared application's delegate; 0 while there is none.
int ShellGetContentOrientation();

// The display link's interval: at creation from the engine's clamped rate, after a script's
// change from the rate as set.
int DisplayLinkIntervalAtCreation(int clampedRate);
int DisplayLinkIntervalForChange(int rate);
