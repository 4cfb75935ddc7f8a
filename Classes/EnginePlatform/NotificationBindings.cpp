// CorvaEngine.LocalNotification (a handle object whose first field holds the holder of its platform
// notification) and CorvaEngine.NotificationServices. A handle whose holder is gone (destroyed, or
// never made) does nothing: presenting it presents nothing, and setting its badge changes nothing.
#include "Classes/EnginePlatform/NotificationBindings.h"

#include <atomic>

#include "Classes/EnginePlatform/LocalNotification.h"
#include "Classes/EnginePlatform/ReceivedNotifications.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// The holder is allocated and deleted under this one label; the two must stay the same.
constexpr MemoryLabel kHolderLabel = kMemDefault;

LocalNotificationHolder* Holder(MonoObject* self)
{
    // Null for a null object as well as for a handle whose holder was taken out, so callers need a
    // single check.
    return self ? static_cast<LocalNotificationHolder*>(GetHandleObjectRecord(self)) : nullptr;
}

// Atomic because the counts can be raised and read on different threads.
std::atomic<int> g_HoldersReleased{0};
std::atomic<int> g_HoldersReleasedOffMainThread{0};

// The notification center is the main thread's; a finaliser's release waits for it there.
void ReleaseHolder(void* record)
{
    ++g_HoldersReleased;
    if (!Thread::CurrentThreadIsMainThread())
        ++g_HoldersReleasedOffMainThread;
    LocalNotificationHolder* holder = static_cast<LocalNotificationHolder*>(record);
    // Drops the platform notification first; the holder's own memory goes after it.
    LocalNotification::Destroy(*holder);
    DeleteObjectWithLabel(holder, kHolderLabel);
}

void LocalNotification_InitWrapper(MonoObject* self)
{
    if (!self)
        return;
    LocalNotificationHolder* holder = NewObjectWithLabel<LocalNotificationHolder>(kHolderLabel);
    LocalNotification::Create(*holder);
    // The holder is stored even when Create left it empty. Later calls then find a holder without
    // a notification and do nothing, and Destroy still frees it.
    SetHandleObjectRecord(self, holder);
}

void LocalNotification_set_applicationIconBadgeNumber(MonoObject* self, int number)
{
    if (LocalNotificationHolder* holder = Holder(self))
        LocalNotification::SetApplicationIconBadgeNumber(*holder, number);
}

// Takes the holder out of the handle first, so that a second Destroy finds nothing to release.
void LocalNotification_Destroy(MonoObject* self)
{
    LocalNotificationHolder* holder = Holder(self);
    if (!holder)
        return;
    SetHandleObjectRecord(self, nullptr);
    // The handle is already empty here, so until the release runs this pointer is the way to the
    // holder; nothing else may free it.
    ReleaseOnMainThread(&ReleaseHolder, holder);
}

void NotificationServices_PresentLocalNotificationNow(MonoObject* notification)
{
    // A null argument raises in the script, while a handle without a holder is passed over
    // silently.
    if (!notification)
        RaiseNullReferenceException("(null)");
    if (const LocalNotificationHolder* holder = Holder(notification))
        PresentLocalNotificationNow(*holder);
}

void NotificationServices_CancelAllLocalNotifications()
{
    CancelAllLocalNotifications();
}

void NotificationServices_ClearLocalNotifications()
{
    ClearReceivedLocalNotifications();
}

void NotificationServices_ClearRemoteNotifications()
{
    ClearReceivedRemoteNotifications();
}

// The names tie each function to its managed method, and the casts to a plain pointer remove the
// compiler's check of the signatures. A change to a parameter list here has to be matched in the
// managed declaration.
const InternalCallEntry kNotificationCalls[] = {
    {"CorvaEngine.LocalNotification::InitWrapper", (const void*)&LocalNotification_InitWrapper},
    {"CorvaEngine.LocalNotification::set_applicationIconBadgeNumber",
     (const void*)&LocalNotification_set_applicationIconBadgeNumber},
    {"CorvaEngine.LocalNotification::Destroy", (const void*)&LocalNotification_Destroy},
    {"CorvaEngine.NotificationServices::PresentLocalNotificationNow",
     (const void*)&NotificationServices_PresentLocalNotificationNow},
    {"CorvaEngine.NotificationServices::CancelAllLocalNotifications",
     (const void*)&NotificationServices_CancelAllLocalNotifications},
    {"CorvaEngine.NotificationServices::ClearLocalNotifications",
     (const void*)&NotificationServices_ClearLocalNotifications},
    {"CorvaEngine.NotificationServices::ClearRemoteNotifications",
     (const void*)&NotificationServices_ClearRemoteNotifications},
};
} // namespace

int GetNotificationHoldersReleased()
{
    // Counts holders whose release has run; one still waiting in the main thread's queue is not
    // included.
    return g_HoldersReleased.load();
}

int GetNotificationHoldersReleasedOffMainThread()
{
    // These releases are counted in the total as well.
    return g_HoldersReleasedOffMainThread.load();
}

void AddNotificationBindings()
{
    // Keeps a repeated call from adding the same table twice.
    static bool added = false;
    if (added)
        return;
    added = true;
    AddInternalCallTable(MakeInternalCallTable(kNotificationCalls));
}
