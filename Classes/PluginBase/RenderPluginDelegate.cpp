/*
 * Carries the shell's render events to plug-in delegates. CallRenderDelegate finds the
 * controller's delegate, asks whether it answers the message, and SendRenderPluginMessage turns
 * the enum value into the matching virtual call. When that delegate is an array, its overrides
 * turn the call back into a message and repeat the question for each element. Application
 * lifecycle notifications take a separate path: they come straight from the notification center
 * through observers added when the main display is inited.
 */
#include "Classes/PluginBase/RenderPluginDelegate.h"

#include <cstdint>

#include "Classes/CorvaAppController.h"
#include "Platform/AppHost/Application.h"
#include "Platform/AppHost/NotificationCenter.h"

RenderPluginDelegate::~RenderPluginDelegate()
{
    // The observers capture a raw pointer to this object, so they must not outlive it.
    for (int token : m_ObserverTokens)
        GetDefaultNotificationCenter().RemoveObserver(token);
}

// An override that does not call this version gets neither the stored surface nor the lifecycle
// observers.
void RenderPluginDelegate::mainDisplayInited(CorvaRenderingSurface* surface)
{
    mainDisplaySurface = surface;
    RegisterLifeCycleListener(this);
}

// Does not ask Answers itself; the callers do that first. What argument holds depends on the
// message: a surface pointer, the address of the params, an integer, or nothing.
void SendRenderPluginMessage(RenderPluginDelegate& delegate, RenderPluginMessage message, void* argument)
{
    switch (message)
    {
    case RenderPluginMessage::kMainDisplayInited:
        delegate.mainDisplayInited(static_cast<CorvaRenderingSurface*>(argument));
        break;
    case RenderPluginMessage::kOnBeforeMainDisplaySurfaceRecreate:
        delegate.onBeforeMainDisplaySurfaceRecreate(argument);
        break;
    case RenderPluginMessage::kOnAfterMainDisplaySurfaceRecreate:
        delegate.onAfterMainDisplaySurfaceRecreate();
        break;
    case RenderPluginMessage::kOnOrientationChange:
        delegate.onOrientationChange(int(reinterpret_cast<intptr_t>(argument)));
        break;
    case RenderPluginMessage::kOnFrameResolved:
        delegate.onFrameResolved();
        break;
    case RenderPluginMessage::kOnDidBecomeActive:
        delegate.onDidBecomeActive();
        break;
    case RenderPluginMessage::kOnWillResignActive:
        delegate.onWillResignActive();
        break;
    case RenderPluginMessage::kOnDidReceiveMemoryWarning:
        delegate.onDidReceiveMemoryWarning();
        break;
    case RenderPluginMessage::kOnWillTerminate:
        delegate.onWillTerminate();
        break;
    }
}

void RenderPluginArrayDelegate::callSelectorOnArray(RenderPluginMessage message)
{
    callSelectorOnArray(message, nullptr);
}

// Runs synchronously in array order and skips null entries. A delegate must not add to or remove
// from delegateArray while it is being called, since that would invalidate the loop's iterators.
void RenderPluginArrayDelegate::callSelectorOnArray(RenderPluginMessage message, void* argument)
{
    // Only render delegates can be in the array: the element type makes sure of it.
    for (RenderPluginDelegate* element : delegateArray)
        if (element != nullptr && element->Answers(message))
            SendRenderPluginMessage(*element, message, argument);
}

void RenderPluginArrayDelegate::mainDisplayInited(CorvaRenderingSurface* surface)
{
    // The array stores the surface and registers itself first; each element then does the same for
    // itself when its turn comes.
    RenderPluginDelegate::mainDisplayInited(surface);
    callSelectorOnArray(RenderPluginMessage::kMainDisplayInited, surface);
}

void RenderPluginArrayDelegate::onBeforeMainDisplaySurfaceRecreate(void* params)
{
    callSelectorOnArray(RenderPluginMessage::kOnBeforeMainDisplaySurfaceRecreate, params);
}

void RenderPluginArrayDelegate::onAfterMainDisplaySurfaceRecreate()
{
    callSelectorOnArray(RenderPluginMessage::kOnAfterMainDisplaySurfaceRecreate);
}

void RenderPluginArrayDelegate::onOrientationChange(int orientation)
{
    // The number is packed into the pointer and never dereferenced: 3 becomes the pointer value 3,
    // and SendRenderPluginMessage casts it back to 3 for each element.
    callSelectorOnArray(RenderPluginMessage::kOnOrientationChange, reinterpret_cast<void*>(intptr_t(orientation)));
}

void RenderPluginArrayDelegate::onFrameResolved()
{
    callSelectorOnArray(RenderPluginMessage::kOnFrameResolved);
}

void RenderPluginArrayDelegate::onDidBecomeActive()
{
    callSelectorOnArray(RenderPluginMessage::kOnDidBecomeActive);
}

void RenderPluginArrayDelegate::onWillResignActive()
{
    callSelectorOnArray(RenderPluginMessage::kOnWillResignActive);
}

void RenderPluginArrayDelegate::onDidReceiveMemoryWarning()
{
    callSelectorOnArray(RenderPluginMessage::kOnDidReceiveMemoryWarning);
}

void RenderPluginArrayDelegate::onWillTerminate()
{
    callSelectorOnArray(RenderPluginMessage::kOnWillTerminate);
}

// Calling this twice for one listener adds a second set of observers, and each notification would
// then arrive twice.
void RegisterLifeCycleListener(RenderPluginDelegate* listener)
{
    struct Entry
    {
        LifeCycleMessage message;
        // Address of the name constant, so the name is read when the observer is added and not
        // when the table is built.
        const char* const* name;
    };
    static const Entry kEntries[] = {
        {LifeCycleMessage::kDidFinishLaunching, &kApplicationDidFinishLaunchingNotification},
        {LifeCycleMessage::kDidBecomeActive, &kApplicationDidBecomeActiveNotification},
        {LifeCycleMessage::kWillResignActive, &kApplicationWillResignActiveNotification},
        {LifeCycleMessage::kDidEnterBackground, &kApplicationDidEnterBackgroundNotification},
        {LifeCycleMessage::kWillEnterForeground, &kApplicationWillEnterForegroundNotification},
        {LifeCycleMessage::kWillTerminate, &kApplicationWillTerminateNotification}};
    if (listener == nullptr)
        return;
    for (const Entry& entry : kEntries)
    {
        if (!listener->AnswersLifeCycle(entry.message))
            continue;
        const LifeCycleMessage message = entry.message;
        // The token is kept on the listener, whose destructor hands it back. The null argument
        // sets no sender filter.
        listener->m_ObserverTokens.push_back(GetDefaultNotificationCenter().AddObserver(
            *entry.name, nullptr, [listener, message](const Notification& n) { listener->OnLifeCycle(message, n); }));
    }
}

void CallRenderDelegateWithArg(RenderPluginMessage message, void* argument)
{
    CorvaAppController* controller = GetCorvaAppController();
    // Looked up on each call, so a delegate attached or replaced later is picked up by the next
    // message. Without a controller or a delegate the message is dropped.
    RenderPluginDelegate* delegate = controller != nullptr ? controller->renderDelegate : nullptr;
    if (delegate != nullptr && delegate->Answers(message))
        SendRenderPluginMessage(*delegate, message, argument);
}

void CallRenderDelegate(RenderPluginMessage message)
{
    CallRenderDelegateWithArg(message, nullptr);
}
