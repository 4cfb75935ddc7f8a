#pragma once
// What a native plug-in attaches to the application delegate to hear the main display's surface
// lifecycle, orientation changes and frame resolves. Every message but mainDisplayInited is optional:
// Answers says whether the object takes it, and the shell sends only what is answered.

#include <vector>

struct CorvaRenderingSurface;
struct Notification;

enum class RenderPluginMessage
{
    kMainDisplayInited,
    kOnBeforeMainDisplaySurfaceRecreate,
    kOnAfterMainDisplaySurfaceRecreate,
    kOnOrientationChange,
    kOnFrameResolved,
    kOnDidBecomeActive,
    kOnWillResignActive,
    kOnDidReceiveMemoryWarning,
    kOnWillTerminate
};

// The application's lifecycle notifications a delegate may listen to.
enum class LifeCycleMessage
{
    kDidFinishLaunching,
    kDidBecomeActive,
    kWillResignActive,
    kDidEnterBackground,
    kWillEnterForeground,
    kWillTerminate
};

class RenderPluginDelegate
{
public:
    RenderPluginDelegate() = default;
    virtual ~RenderPluginDelegate();
    RenderPluginDelegate(const RenderPluginDelegate&) = delete;
    RenderPluginDelegate& operator=(const RenderPluginDelegate&) = delete;

    virtual bool Answers(RenderPluginMessage message) const { return message == RenderPluginMessage::kMainDisplayInited; }
    virtual bool AnswersLifeCycle(LifeCycleMessage) const { return false; }

    // Keeps the surface and listens to the lifecycle notifications it answers.
    virtual void mainDisplayInited(CorvaRenderingSurface* surface);
    // The argument is the address of the RenderingSurfaceParams about to be applied.
    virtual void onBeforeMainDisplaySurfaceRecreate(void*) {}
    virtual void onAfterMainDisplaySurfaceRecreate() {}
    virtual void onOrientationChange(int) {}
    virtual void onFrameResolved() {}
    virtual void onDidBecomeActive() {}
    virtual void onWillResignActive() {}
    virtual void onDidReceiveMemoryWarning() {}
    virtual void onWillTerminate() {}
    virtual void OnLifeCycle(LifeCycleMessage, const Notification&) {}

    CorvaRenderingSurface* mainDisplaySurface = nullptr;

private:
    friend void RegisterLifeCycleListener(RenderPluginDelegate* listener);
    // Given back at destruction, so no notification reaches a gone delegate.
    std::vector<int> m_ObserverTokens;
};

// Sends the message with its argument (the orientation travels as the argument's integer value).
void SendRenderPluginMessage(RenderPluginDelegate& delegate, RenderPluginMessage message, void* argument);

// Fans every message out to its delegates, in order, each only with what it answers.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    bool Answers(RenderPluginMessage) const override { return true; }
    void mainDisplayInited(CorvaRenderingSurface* surface) override;
    void onBeforeMainDisplaySurfaceRecreate(void* params) override;
    void onAfterMainDisplaySurfaceRecreate() override;
    void onOrientationChange(int orientation) override;
    void onFrameResolved() override;
    void onDidBecomeActive() override;
    void onWillResignActive() override;
    void onDidReceiveMemoryWarning() override;
    void onWillTerminate() override;

    void callSelectorOnArray(RenderPluginMessage message);
    void callSelectorOnArray(RenderPluginMessage message, void* argument);

    // Not owned.
    std::vector<RenderPluginDelegate*> delegateArray;
};

// For each lifecycle notification the listener answers, observes it from any sender.
void RegisterLifeCycleListener(RenderPluginDelegate* listener);
// The application delegate's render delegate, when it answers the message; nothing without one.
void CallRenderDelegate(RenderPluginMessage message);
void CallRenderDelegateWithArg(RenderPluginMessage message, void* argument);
